// Start keeps a journal of what it adds and replaces; undo takes the last
// Start back from it, companion records and copied values included, and
// refuses where a record it wrote was changed since.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FormFixture.h"
#include "StartScenarios.h"
#include "database/DemoSchema.h"
#include "import/UndoRun.h"
#include "mapping/Catalogue.h"

namespace {

using Tables = QMap<QString, QList<QStringList>>;

class UndoTest : public ScenarioFixture {
protected:
    void Start(const Scenario& s, const Import& import) {
        Prepare(s, import);
        VerifyAndStart();
    }

    // Takes the last Start back, answering Yes.
    bool Undo(bool force = false, const QString& run = {}) {
        op.yesNoAnswers = {true};
        return form->UndoStart(run, force);
    }
};

// Each Start of a scenario, written as a set and one record at a time, is
// taken back in turn, the last first: the tables are as they were before
// it, companion records, copied prices and bill totals included. The
// journal holds as many added target records as Start inserted.
TEST_P(UndoTest, EachStartIsTakenBackToTheTablesBeforeIt) {
    for (const Scenario& s : kStartScenarios) {
        for (const bool asSet : {true, false}) {
            SCOPED_TRACE(std::string(s.name) + (asSet ? ", as a set" : ", record by record"));
            DropDemoSchema(*db);
            CreateDemoSchema(*db);
            Seed(s.seed);
            QDir(JournalFolder(home)).removeRecursively();
            form->ConnectTarget(target);
            form->WriteSheetAsSet = asSet;
            QList<Tables> before;
            for (const Import& import : s.imports) {
                before << DumpAll(*db);
                Start(s, import);
                const QList<JournalRun> runs = Runs();
                ASSERT_FALSE(runs.isEmpty());
                int added = 0;
                for (const JournalEntry& e : ReadJournalEntries(runs[0].path))
                    if (e.table == import.table && e.kind == JournalEntry::Kind::Added) ++added;
                EXPECT_EQ(added, form->InsertTotals.inserted);
            }
            for (qsizetype i = before.size() - 1; i >= 0; --i) {
                ASSERT_TRUE(Undo()) << op.LastMessage().toStdString();
                EXPECT_EQ(DumpAll(*db), before[i]) << "undo of Start " << i + 1;
            }
            EXPECT_FALSE(Undo());
            EXPECT_EQ(op.LastMessage(), "No Start on this database is left to take back.");
            EXPECT_TRUE(op.errors.isEmpty()) << op.errors.value(0).ErrDescription.toStdString();
        }
    }
}

// A record the Start wrote and someone changed since stops the undo before
// anything changes, and is named; with force the rest is taken back, the
// item's PLU too, and that record is left as it is.
TEST_P(UndoTest, ARecordChangedSinceStopsTheUndoUnlessForced) {
    const Scenario& s = kStartScenarios[0];
    const Tables fresh = DumpAll(*db);
    Start(s, s.imports[0]);
    db->Execute("Update MT_ITEM Set UNITPRICE = 9 Where ITEMCODE = 'I2'");
    const Tables changed = DumpAll(*db);
    EXPECT_FALSE(Undo());
    EXPECT_EQ(DumpAll(*db), changed);
    ASSERT_EQ(form->LastUndo.conflicts.size(), 1);
    EXPECT_EQ(form->LastUndo.conflicts[0].table, "MT_ITEM");
    EXPECT_EQ(form->LastUndo.conflicts[0].key, "I2");
    EXPECT_TRUE(
        op.LastMessage().startsWith("Nothing was taken back: 1 record this Start wrote "
                                    "changed since."))
        << op.LastMessage().toStdString();
    ASSERT_TRUE(Undo(true));
    EXPECT_EQ(Query("Select ITEMCODE, UNITPRICE From MT_ITEM"), (QList<QStringList>{{"I2", "9"}}));
    EXPECT_EQ(Query("Select Count(*) From MT_PLU"), (QList<QStringList>{{"0"}}));
    EXPECT_NE(DumpAll(*db), fresh);
}

// A Start taken back is marked so: named again, it is refused, and the
// database stays as the undo left it.
TEST_P(UndoTest, AStartTakenBackIsNotTakenBackTwice) {
    const Scenario& s = kStartScenarios[0];
    Start(s, s.imports[0]);
    const QString run = QFileInfo(Runs()[0].path).fileName();
    ASSERT_TRUE(Undo(false, run));
    const Tables undone = DumpAll(*db);
    EXPECT_FALSE(Undo(false, run));
    EXPECT_TRUE(op.LastMessage().contains("was taken back already"))
        << op.LastMessage().toStdString();
    EXPECT_EQ(DumpAll(*db), undone);
    EXPECT_TRUE(op.errors.isEmpty());
}

// Where the journal cannot be written, Start does not begin: the error
// names the journal, and nothing reaches the tables.
TEST_P(UndoTest, AStartThatCannotKeepItsJournalDoesNotBegin) {
    QDir().mkpath(home + "/LOG");
    QFile blocker(JournalFolder(home));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Scenario& s = kStartScenarios[0];
    LoadSheet(s.sheets, "Items");
    ChooseTable(Table::kItem);
    Map(kItemMap);
    form->CVerify_Click();
    form->CStart_Click();
    ASSERT_EQ(op.errors.size(), 1);
    EXPECT_TRUE(
        op.errors[0].ErrDescription.startsWith("The journal of this Start cannot be written"))
        << op.errors[0].ErrDescription.toStdString();
    EXPECT_EQ(Query("Select Count(*) From MT_ITEM"), (QList<QStringList>{{"0"}}));
}

// A Start that changed nothing keeps no journal: undo then takes back the
// one before it.
TEST_P(UndoTest, AStartThatChangedNothingKeepsNoJournal) {
    const Scenario& s = kStartScenarios[0];
    Start(s, s.imports[0]);
    Start(s, s.imports[0]);
    EXPECT_EQ(form->InsertTotals.updated, 3);
    EXPECT_EQ(Runs().size(), 1);
}

INSTANTIATE_ON_ENGINES(UndoTest);

}  // namespace
