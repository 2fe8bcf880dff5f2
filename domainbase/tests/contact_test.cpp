// The contact model: contacts in their container, addresses, connections and bank accounts below a
// contact, their names, copies and the visitor walk; and the media object's file name and copy.

#include "model_test_support.h"

#include "modCIM.h"
#include "modMedia.h"

#include <gtest/gtest.h>

using namespace core;
using namespace domain;

namespace {

// GoogleTest builds a new fixture for each test, so Cim starts without contacts every time. Cim
// serves as both parent and owner of the contacts made here; the classes below a contact take the
// contact as parent and Cim as owner. As a member it outlives the locals of a test body that point
// to it.
struct TContactFixture : ::testing::Test {
    TModelCIM Cim;

    // Gives up ownership with release() after the insertion, so the returned pointer is for use
    // only and the tests never delete it. EXPECT_TRUE records a failed insertion but does not
    // stop, so a pointer comes back in that case too.
    TModelContact* NewContact()
    {
        auto contact = std::make_unique<TModelContact>(&Cim, &Cim);
        EXPECT_TRUE(contact->InsertObject());
        return contact.release();
    }
    // A refused child is destroyed by its unique_ptr and the caller gets null. Tests that chain a
    // call onto the result therefore rely on the insertion succeeding.
    template <class T>
    T* NewChild(TModelContact* contact)
    {
        auto child = std::make_unique<T>(contact, &Cim);
        if (!child->InsertObject())
            return nullptr;
        return child.release();
    }
};

TEST_F(TContactFixture, ContainerRegistersNowhere)
{
    EXPECT_FALSE(Cim.InsertObject());
    EXPECT_EQ(Cim.GetContacts()->Count(), 0);
}

TEST_F(TContactFixture, DeletingAContactDeletesItsChildren)
{
    // Made first so that a second contact survives the deletion; it must then be the one at index
    // 0.
    TModelContact* other = NewContact();
    TModelContact* contact = NewContact();
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(NewChild<TModelAddress>(contact));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(NewChild<TModelConnect>(contact));
    // Added to the list directly, because InsertObject returns false for bank accounts and
    // NewChild would yield null.
    contact->GetBankAccounts()->Add(std::make_unique<TModelBankAccount>(contact, &Cim));

    EXPECT_TRUE(contact->DeleteObject());
    // ASSERT ends the test on a wrong count, before GetItem(0) can reach into an empty list.
    ASSERT_EQ(Cim.GetContacts()->Count(), 1);
    EXPECT_EQ(Cim.GetContacts()->GetItem(0), other);
}

TEST_F(TContactFixture, DuplicateAddressIsRefused)
{
    TModelContact* contact = NewContact();
    TModelAddress* address = NewChild<TModelAddress>(contact);
    auto twin = std::make_unique<TModelAddress>(contact, &Cim);
    // The UUID is what makes the twin a duplicate: same parent, same owner, same identifier. After
    // the refusal the unique_ptr still owns it and frees it.
    twin->SetUUID(address->GetUUID());
    EXPECT_FALSE(twin->InsertObject());
    EXPECT_EQ(contact->GetAddresses()->Count(), 1);
}

TEST_F(TContactFixture, ReinitializedConnectionGetsTheNextFreeName)
{
    TModelContact* contact = NewContact();
    NewChild<TModelConnect>(contact)->SetLongDescription(QStringLiteral("Verbindungen"));
    NewChild<TModelConnect>(contact)->SetLongDescription(QStringLiteral("Verbindungen(2)"));
    // With "Verbindungen" and "Verbindungen(2)" taken, the next free name is "Verbindungen(3)".
    // Number and Texts[3] are filled first so that their reset by Reinitialize can be seen.
    TModelConnect* third = NewChild<TModelConnect>(contact);
    third->Number = 5;
    third->Texts[3] = QStringLiteral("0711 123");
    third->Reinitialize();
    EXPECT_EQ(third->GetLongDescription(), "Verbindungen(3)");
    EXPECT_EQ(third->Number, 0);
    EXPECT_TRUE(third->Texts[3].isEmpty());
}

TEST_F(TContactFixture, BankAccountsJoinAndLeaveNoList)
{
    TModelContact* contact = NewContact();
    // Can live on the stack because no list takes it over.
    TModelBankAccount account(contact, &Cim);
    EXPECT_FALSE(account.InsertObject());
    EXPECT_FALSE(account.DeleteObject());
    EXPECT_EQ(contact->GetBankAccounts()->Count(), 0);
}

TEST_F(TContactFixture, AddressUnderTheContainerFailsTheParentTest)
{
    // The owner is right and only the parent is wrong, which separates this case from the owner
    // test below. FAIL is reached only when nothing is thrown.
    TModelAddress address(&Cim, &Cim);
    try {
        address.InsertObject();
        FAIL() << "no exception";
    } catch (const EModelParentUnexpectedException& e) {
        EXPECT_EQ(e.GetErrorNumber(), 1005);
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("TModelContact"));
    }
}

TEST_F(TContactFixture, ContactOutsideAContainerFailsTheOwnerTest)
{
    // Used twice: without an owner its own insertion throws, and afterwards it is the owner that
    // is not a container for the second contact. It is declared first, so it is destroyed after
    // the contact that refers to it.
    TModelContact wrong(&Cim, nullptr);
    EXPECT_THROW(wrong.InsertObject(), EModelInsertException);
    TModelContact contact(&Cim, &wrong);
    try {
        contact.InsertObject();
        FAIL() << "no exception";
    } catch (const EModelOwnerUnexpectedException& e) {
        EXPECT_EQ(e.GetErrorNumber(), 2205);
    }
}

// Writes one entry per visit. Addresses and connections add their description, so that the order
// among siblings shows up as well.
class TRecordingContactVisitor : public TModelContactVisitor {
public:
    QStringList Visits;
    void VisitContact(TModelContact*) override { Visits << "contact"; }
    void VisitAddress(TModelAddress* a) override { Visits << "address " + a->GetLongDescription(); }
    void VisitConnect(TModelConnect* c) override { Visits << "connect " + c->GetLongDescription(); }
    void VisitBankAccount(TModelBankAccount*) override { Visits << "bank"; }
};

TEST_F(TContactFixture, AcceptWalksTheChildrenInListOrder)
{
    TModelContact* contact = NewContact();
    NewChild<TModelAddress>(contact)->SetLongDescription("A1");
    NewChild<TModelAddress>(contact)->SetLongDescription("A2");
    NewChild<TModelConnect>(contact)->SetLongDescription("C1");
    contact->GetBankAccounts()->Add(std::make_unique<TModelBankAccount>(contact, &Cim));

    TRecordingContactVisitor visitor;
    contact->Accept(&visitor);
    EXPECT_EQ(visitor.Visits, QStringList({"contact", "address A1", "address A2", "connect C1", "bank"}));

    // Accept must also cope with a visitor that is not a contact visitor, and with null.
    TModelVisitor other;
    contact->Accept(&other);
    contact->Accept(nullptr);
    EXPECT_EQ(visitor.Visits.size(), 5);
}

TEST_F(TContactFixture, CopyKeepsTheSecondText)
{
    TModelContact* source = NewContact();
    TModelContact* target = NewContact();
    // The prefix shows where a text came from after the copy: index 0 becomes "s0", while index 1
    // keeps the target's "t1".
    for (int i = 0; i < TModelContact::TextCount; ++i) {
        source->Texts[i] = QStringLiteral("s%1").arg(i);
        target->Texts[i] = QStringLiteral("t%1").arg(i);
    }
    source->Number = 42;
    source->GetGender()->SetType(gctFemale);
    source->GetContactType()->SetType(cceOwner);

    EXPECT_TRUE(target->Copy(source));
    EXPECT_EQ(target->Texts[0], "s0");
    EXPECT_EQ(target->Texts[1], "t1");
    EXPECT_EQ(target->Texts[9], "s9");
    EXPECT_EQ(target->Number, 42);
    EXPECT_EQ(target->GetGender()->GetID(), 1);
    EXPECT_EQ(target->GetContactType()->GetID(), 7);

    TModelAddress address(source, &Cim);
    EXPECT_THROW(target->Copy(&address), EModelCopyException);
}

TEST(MediaObject, FileNameFromLinkNameAndType)
{
    // Link, name and extension are joined as they stand, with only the dot added: "/daten/plaene"
    // without its closing slash gives "/daten/plaeneHaus.pdf". An empty link, an empty name or
    // metNone each make the whole result empty.
    const struct {
        const char* Link;
        const char* Name;
        TMediaType Type;
        const char* FileName;
    } cases[] = {
        {"/daten/plaene/", "Haus", metAcad, "/daten/plaene/Haus.dwg"},
        {"/daten/plaene/", "Haus", metMpeg, "/daten/plaene/Haus.mp2"},
        {"/daten/plaene", "Haus", metPdf, "/daten/plaeneHaus.pdf"},
        {"", "Haus", metPdf, ""},
        {"/daten/", "", metPdf, ""},
        {"/daten/", "Haus", metNone, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.FileName);
        TModelMedia media;
        media.SetMediaLink(QString::fromUtf8(c.Link));
        media.SetMediaName(QString::fromUtf8(c.Name));
        media.GetMediaType()->SetType(c.Type);
        EXPECT_EQ(media.GetFileName(), QString::fromUtf8(c.FileName));
    }
}

TEST(MediaObject, CopyTakesTypeAndTextsAndRefusesOtherClasses)
{
    TModelMedia source;
    source.GetMediaType()->SetType(metPng);
    source.SetMediaName("Ansicht");
    source.SetMediaLink("/bilder/");
    source.Note = "n";
    source.Source = "q";
    TModelMedia target;
    EXPECT_TRUE(target.Copy(&source));
    // The file name is built from link, name and type, so one comparison covers all three copied
    // values.
    EXPECT_EQ(target.GetFileName(), "/bilder/Ansicht.png");
    EXPECT_EQ(target.Note, "n");
    EXPECT_EQ(target.Source, "q");

    // A foreign class raises EModelCastException here, where the contact's Copy raises
    // EModelCopyException.
    TModelCIM notMedia;
    EXPECT_THROW(target.Copy(&notMedia), EModelCastException);
}

} // namespace
