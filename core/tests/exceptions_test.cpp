// The exception families and their log lines, and the report list.

#include "model_test_support.h"

#include <gtest/gtest.h>

using namespace core;
using namespace modeltest;

namespace {

// Each case throws from a lambda so that one loop can check every constructor. The message-only
// form keeps number 0 and logs nothing; the forms with classes log "(number) - Class." followed by
// each further class and the message in parentheses.
TEST(ModelException, ConstructorsSetNumberAndLogLine)
{
    const struct {
        std::function<void()> Raise;
        int Number;
        QString LogLine;  // empty: no log line
    } cases[] = {
        {[] { throw EModelCoreException(QStringLiteral("schlicht")); }, 0, ""},
        {[] { throw EModelCoreException(typeid(TModelCore), QStringLiteral("m"), 7); }, 7, "(7) - TModelCore.(m)"},
        {[] { throw EModelCastException(typeid(TModelCore), typeid(TModelCoreList), QStringLiteral("m"), 8); }, 8,
         "(8) - TModelCore.(TModelCoreList) (m)"},
        {[] {
             throw EModelDeleteException(typeid(TProbeRoom), typeid(TProbeContainer), typeid(TProbeStorey),
                                         QStringLiteral("m"), 9);
         },
         9, "(9) - TProbeRoom.(TProbeContainer) (TProbeStorey) (m)"},
    };
    for (const auto& c : cases) {
        // A fresh recorder per case must exist before the throw, because the line is written while
        // the exception is constructed. One shared recorder would carry lines over and break the
        // count of one.
        TRecordingModelLog log;
        try {
            c.Raise();
            ADD_FAILURE() << "no exception";
        } catch (const EModelCoreException& e) {
            EXPECT_EQ(e.GetErrorNumber(), c.Number);
        }
        if (c.LogLine.isEmpty()) {
            EXPECT_TRUE(log.Lines.empty());
        } else {
            // The assert ends the test on a missing line, since Lines[0] on an empty vector would
            // be undefined behaviour.
            ASSERT_EQ(log.Lines.size(), 1u);
            EXPECT_EQ(log.Lines[0].Text, c.LogLine);
            EXPECT_EQ(log.Lines[0].Kind, mlkError);
        }
    }
}

TEST(ModelException, UnexpectedLinksBuildTheGermanSentence)
{
    TRecordingModelLog log;
    // Constructed but not thrown, so both recorded lines come from the constructors alone. The
    // classes are passed in the order object, link found, link expected.
    const EModelParentUnexpectedException parent(typeid(TProbeRoom), typeid(TProbeContainer), typeid(TProbeStorey),
                                                 QString(), 1005);
    // The extra text is appended after the sentence and its blank, so an empty one leaves the
    // trailing blank in place.
    EXPECT_EQ(MessageOf(parent),
              "Fehlernummer [1005] - Parent für TProbeRoom = TProbeContainer. Erwartet wurde TProbeStorey. ");
    const EModelOwnerUnexpectedException owner(typeid(TProbeRoom), typeid(TProbeStorey), typeid(TProbeContainer),
                                               QStringLiteral("Zusatz"), 2205);
    EXPECT_EQ(MessageOf(owner),
              "Fehlernummer [2205] - Owner für TProbeRoom = TProbeStorey. Erwartet wurde TProbeContainer. Zusatz");
    ASSERT_EQ(log.Lines.size(), 2u);
    // The number appears twice in the log line: once as its own prefix and once inside the
    // finished sentence, which serves as the message.
    EXPECT_TRUE(log.Lines[0].Text.startsWith("(1005) - TProbeRoom.(Fehlernummer [1005] - Parent"));
    EXPECT_TRUE(log.Lines[1].Text.startsWith("(2205) - "));
}

TEST(ModelException, FamiliesCatchAsTheirBases)
{
    // EXPECT_THROW also accepts classes derived from the named one, so each line pins one
    // inheritance link that catch blocks depend on.
    EXPECT_THROW(throw EModelIteratorListNilException(QString()), EModelIteratorException);
    EXPECT_THROW(throw EModelIteratorListCountChangedException(QString()), EModelCoreException);
    EXPECT_THROW(throw EModelListDALNotExistsException(QString()), EModelListException);
    EXPECT_THROW(throw EModelParentUnexpectedException(QString()), EModelParentException);
    EXPECT_THROW(throw EModelOwnerUnexpectedException(QString()), EModelOwnerException);
    EXPECT_THROW(throw EModelCoreException(QString()), EModelException);
    EXPECT_THROW(throw EModelException(QString()), std::runtime_error);
    EXPECT_THROW(throw EModelMetaError(QString()), std::runtime_error);
    EXPECT_THROW(throw EModelClassException(QString()), std::runtime_error);
    EXPECT_THROW(throw EDalCoreDalNotFoundException(QString()), EDalCoreException);
    EXPECT_THROW(throw EDalCoreException(QString()), std::runtime_error);
}

TEST(ModelException, DataAccessExceptionsCarryTheirCode)
{
    const EDalCoreLoadException load(QStringLiteral("ModelList = nil"));
    EXPECT_EQ(load.GetCode(), 0);
    EXPECT_EQ(MessageOf(load), "ModelList = nil");
    // The order is data access class, class passed in, class expected.
    const EDalCoreCastException cast(typeid(TRecordingDal), typeid(TProbeRoom), typeid(TProbeStorey));
    EXPECT_EQ(MessageOf(cast), "Falsches Parameterobjekt in \"TRecordingDal\". Klasse \"TProbeRoom\" wurde "
                               "übergeben. Klasse \"TProbeStorey\" erwartet!");
}

TEST(ModelReport, ReportsKeepTextLevelCodeAndTime)
{
    // Taken before any report exists, as a lower bound. The check uses >= because both clock
    // readings can fall into the same millisecond.
    const QDateTime before = QDateTime::currentDateTime();
    TReportList list;
    list.Add("Speichern fehlgeschlagen", 1, rcSave);
    list.Add(std::make_unique<TReport>("Laden", 1, rcLoad));
    ASSERT_EQ(list.Count(), 2);
    const TReport* first = list.GetItem(0);
    EXPECT_EQ(first->GetText(), "Speichern fehlgeschlagen");
    EXPECT_EQ(first->GetLevel(), 1);
    EXPECT_EQ(first->GetCode(), 14);
    EXPECT_GE(first->GetTime(), before);
    EXPECT_EQ(list.GetItem(1)->GetCode(), 15);
    // Index 2 is one past the end and answers null instead of raising.
    EXPECT_EQ(list.GetItem(2), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(int(rcDelete) + rcInsert + rcNewID, 12 + 13 + 16);
}

} // namespace
