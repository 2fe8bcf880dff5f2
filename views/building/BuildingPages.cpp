/*
 * Adapts five frames of the building views to the main window's page interface, so the window can
 * pass on node objects, commit requests and name changes without knowing the frame classes. Each
 * Create function builds a frame, initialises it and wraps it in a page; the matching Frame
 * function casts a page back and hands out the typed frame. The page classes forward calls to
 * their frame and keep no other state. The project page also reaches another page: its two
 * callbacks open the address book through the main window.
 */
#include "BuildingPages.h"

#include "vBauteil.h"
#include "vContact.h"
#include "vGebaeudedaten.h"
#include "vProjekt.h"
#include "vRaum.h"

#include "Main.h"
#include "fraTreeView.h"

#include "modBuilding.h"
#include "modVirProject.h"
#include "modVirRoom.h"

#include <QPointer>
#include <QTabWidget>

namespace views {

namespace {

// The window owns the page object and, through its slot, the frame; the page only refers to it.
template <class TFrame> class TFramePage : public mainwindow::IMainPage {
public:
    explicit TFramePage(TFrame* frame) : Frame(frame) {}
    QWidget* Widget() override { return Frame; }
    // Becomes null by itself when the frame is destroyed, which can happen while the page still
    // exists. That is why the derived pages test it before each use.
    QPointer<TFrame> Frame;
};

class TProjectPage : public TFramePage<TfrProjekt> {
public:
    using TFramePage::TFramePage;
    void ShowObject(const mainwindow::TNodeObject& object, calc::TModelVirCore*) override
    {
        if (Frame)
            Frame->ShowProject(object.As<calc::TModelVirProject>());
    }
    void NameChanged() override
    {
        if (Frame)
            Frame->RefreshSubtitle();
    }
};

class TRoomPage : public TFramePage<TFrRaum> {
public:
    using TFramePage::TFramePage;
    void ShowObject(const mainwindow::TNodeObject& object, calc::TModelVirCore*) override
    {
        if (Frame)
            Frame->ShowRoom(object.As<calc::TModelVirRoom>());
    }
    // Without a frame the answer is false, so a page whose widget is gone reports no missing
    // input.
    bool MissingInputBeforeNext() const override { return Frame && Frame->MissingHeatLoad(); }
    void NameChanged() override
    {
        if (Frame)
            Frame->RefreshSubtitle();
    }
};

class TElementPage : public TFramePage<TfraTabellen> {
public:
    using TFramePage::TFramePage;
    // The window frees its pages before the data module and the module before the widgets.
    ~TElementPage() override
    {
        // Must run while the frame still exists; if the widget went first, the pointer is null and
        // there is nothing left to detach.
        if (Frame)
            Frame->Detach();
    }
    void ShowObject(const mainwindow::TNodeObject& object, calc::TModelVirCore*) override
    {
        if (!Frame)
            return;
        auto* list = object.As<mainwindow::TTreeItemBauteil>();
        // An object that is not an element list gives a null list here, and the frame is then
        // called with a null room instead of keeping the previous one.
        Frame->ShowRoomElements(list ? list->Room : nullptr);
    }
    void CommitEdits() override
    {
        if (Frame)
            Frame->dbgExit();
    }
    void NameChanged() override
    {
        if (Frame)
            Frame->RefreshSubtitle();
    }
};

class TBuildingPage : public TFramePage<TfrGebDaten> {
public:
    using TFramePage::TFramePage;
    void ShowObject(const mainwindow::TNodeObject& object, calc::TModelVirCore*) override
    {
        if (Frame)
            Frame->ShowBuilding(object.As<calc::TModelVirBuilding>());
    }
    void CommitEdits() override
    {
        if (Frame)
            Frame->NumEditBaujahrExit();
    }
    // The tab widget belongs to the frame, so a caller must not hold the pointer longer than the
    // frame lives.
    QTabWidget* SubPageControl() override { return Frame ? Frame->PageContrGeb : nullptr; }
    QList<QWidget*> WizardSubTabs() override
    {
        // These are plain pointers into the frame, in the order address, typology, plant, TabWEZ;
        // without a frame the list is empty, not a list of nulls.
        return Frame ? QList<QWidget*>{Frame->tabAdresse, Frame->tabTypol, Frame->tabAnlage, Frame->TabWEZ} : QList<QWidget*>{};
    }
    void NameChanged() override
    {
        if (Frame)
            Frame->UpdateSubtitle();
    }
};

class TContactsPage : public TFramePage<TfrContacts> {
public:
    using TFramePage::TFramePage;
    // The address book is filled when it is opened, not by the tree.
    void ShowObject(const mainwindow::TNodeObject&, calc::TModelVirCore*) override {}
};

// Fills the address book and shows it in the window's contact panel; nullptr without one.
TfrContacts* OpenAddressBook(mainwindow::TVireltoMainForm& form)
{
    // Looked up anew on each call, so the contacts page may be created after the callbacks that
    // lead here. A null page and a page of another type both end in nullptr.
    TfrContacts* book = ContactsFrame(form.Page(mainwindow::TPageSlot::Contacts));
    if (!book)
        return nullptr;
    // Filling comes before showing, and before the return, so a caller can select an entry in the
    // result at once.
    book->ShowContacts();
    form.ShowContactPanel();
    // The window's page was hidden with the focus in it; the focus goes where the user starts.
    book->FocusStart();
    return book;
}

} // namespace

std::unique_ptr<mainwindow::IMainPage> CreateContactsPage(mainwindow::TVireltoMainForm&)
{
    // The frame has no parent yet and the returned pointer frees just the page, so the caller has
    // to take over Widget() as well.
    auto* frame = new TfrContacts;
    frame->Initialize();
    return std::make_unique<TContactsPage>(frame);
}

TfrContacts* ContactsFrame(mainwindow::IMainPage* page)
{
    // The cast tells the page types apart at run time and also accepts a null page, for which it
    // yields null.
    auto* p = dynamic_cast<TContactsPage*>(page);
    return p ? p->Frame.data() : nullptr;
}

std::unique_ptr<mainwindow::IMainPage> CreateBuildingPage(mainwindow::TVireltoMainForm&)
{
    auto* frame = new TfrGebDaten;
    frame->Initialize();
    return std::make_unique<TBuildingPage>(frame);
}

TfrGebDaten* BuildingFrame(mainwindow::IMainPage* page)
{
    auto* p = dynamic_cast<TBuildingPage*>(page);
    return p ? p->Frame.data() : nullptr;
}

std::unique_ptr<mainwindow::IMainPage> CreateProjectPage(mainwindow::TVireltoMainForm& form)
{
    auto* frame = new TfrProjekt;
    frame->Initialize();
    // Both callbacks hold the form by reference, so the form must outlive every call the frame
    // makes through them.
    frame->OnShowAddressBook = [&form] { OpenAddressBook(form); };
    frame->OnShowAddressBookAt = [&form](const QString& guid) {
        // Selecting needs the filled book, so it happens after OpenAddressBook has returned and is
        // skipped when there is none.
        if (TfrContacts* book = OpenAddressBook(form))
            book->SelectContact(guid);
    };
    return std::make_unique<TProjectPage>(frame);
}

std::unique_ptr<mainwindow::IMainPage> CreateRoomPage(mainwindow::TVireltoMainForm&)
{
    auto* frame = new TFrRaum;
    frame->Initialize();
    return std::make_unique<TRoomPage>(frame);
}

std::unique_ptr<mainwindow::IMainPage> CreateElementPage(mainwindow::TVireltoMainForm&)
{
    auto* frame = new TfraTabellen;
    frame->Initialize();
    return std::make_unique<TElementPage>(frame);
}

TfrProjekt* ProjectFrame(mainwindow::IMainPage* page)
{
    auto* p = dynamic_cast<TProjectPage*>(page);
    return p ? p->Frame.data() : nullptr;
}

TFrRaum* RoomFrame(mainwindow::IMainPage* page)
{
    auto* p = dynamic_cast<TRoomPage*>(page);
    return p ? p->Frame.data() : nullptr;
}

TfraTabellen* ElementFrame(mainwindow::IMainPage* page)
{
    auto* p = dynamic_cast<TElementPage*>(page);
    return p ? p->Frame.data() : nullptr;
}

} // namespace views
