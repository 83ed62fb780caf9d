// Start keeps a journal of what it adds and replaces; undo takes the last
// Start back from it, companion records and copied values included, and
// refuses where a record it wrote was changed since.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ImportScenarios.h"
#include "ScenarioFixture.h"
#include "database/DemoSchema.h"
#include "import/JournalFile.h"
#include "import/UndoRun.h"
#include "mapping/Catalogue.h"

namespace {

using Tables = QMap<QString, QList<QStringList>>;

// Three items on fresh tables.
Scenario ThreeItems() {
    return {"three items",
            {{"Items",
              {{"Code", "Name", "Plu", "Desc", "Price", "When"},
               {"I1", "Apple", "P1", "Apple plu", 1.5, QVariant()},
               {"I2", "Bread", "P2", "Bread plu", 2, QVariant()},
               {"1002", "Numeric code", 1002, "Numbers", 5, QVariant()}}}},
            {{"Items", Table::kItem, kItemMap}},
            {},
            {}};
}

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
// it, companion records, copied prices, defaults and bill totals included.
// The journal holds as many added target records as Start inserted.
TEST_P(UndoTest, EachStartIsTakenBackToTheTablesBeforeIt) {
    for (const Scenario& s : kJournalScenarios) {
        for (const bool asSet : {true, false}) {
            SCOPED_TRACE(std::string(s.name) + (asSet ? ", as a set" : ", record by record"));
            Fresh(s, asSet);
            // The tables before each Start that changed something: one that
            // changed nothing keeps no journal.
            QList<Tables> before;
            for (const Import& import : s.imports) {
                const Tables tables = DumpAll(*db);
                const qsizetype runs = Runs().size();
                Start(s, import);
                if (Runs().size() == runs) {
                    EXPECT_EQ(DumpAll(*db), tables);
                    continue;
                }
                before << tables;
                int added = 0;
                for (const JournalEntry& e : ReadJournalEntries(Runs()[0].path))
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

// Records the Start wrote and someone changed since (a price it wrote, a
// column of a new PLU it left empty) stop the undo before anything
// changes, and are named; with force the rest is taken back, the item's
// PLU too, and those records are left as they are.
TEST_P(UndoTest, ARecordChangedSinceStopsTheUndoUnlessForced) {
    const Scenario s = ThreeItems();
    const Tables fresh = DumpAll(*db);
    Start(s, s.imports[0]);
    db->Execute("Update MT_ITEM Set UNITPRICE = 9 Where ITEMCODE = 'I2'");
    db->Execute("Update MT_PLU Set UOM = 'BOX' Where PLUCODE = '1002'");
    const Tables changed = DumpAll(*db);
    EXPECT_FALSE(Undo());
    EXPECT_EQ(DumpAll(*db), changed);
    QStringList conflicts;
    for (const UndoConflict& c : form->LastUndo.conflicts)
        conflicts << c.table + " " + c.key + ": " + c.why;
    conflicts.sort();
    EXPECT_EQ(conflicts, (QStringList{"MT_ITEM I2: UNITPRICE is now \"9\", Start wrote \"2\"",
                                      "MT_PLU 1002: UOM is now \"BOX\", Start left it empty"}));
    EXPECT_TRUE(op.LastMessage().startsWith(
        "Nothing was taken back: 2 records this Start wrote changed since."))
        << op.LastMessage().toStdString();
    ASSERT_TRUE(Undo(true));
    EXPECT_EQ(Query("Select ITEMCODE, UNITPRICE From MT_ITEM"), (QList<QStringList>{{"I2", "9"}}));
    EXPECT_EQ(Query("Select PLUCODE From MT_PLU"), (QList<QStringList>{{"1002"}}));
    EXPECT_NE(DumpAll(*db), fresh);
}

// A Start taken back is marked so: named again, it is refused, and the
// database stays as the undo left it.
TEST_P(UndoTest, AStartTakenBackIsNotTakenBackTwice) {
    const Scenario s = ThreeItems();
    Start(s, s.imports[0]);
    const QString run = QFileInfo(Runs()[0].path).fileName();
    ASSERT_TRUE(Undo(false, run));
    EXPECT_FALSE(form->CStart.enabled);  // Verify again first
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
    const Scenario s = ThreeItems();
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
    const Scenario s = ThreeItems();
    Start(s, s.imports[0]);
    Start(s, s.imports[0]);
    EXPECT_EQ(form->InsertTotals.updated, 3);
    EXPECT_EQ(Runs().size(), 1);
}

INSTANTIATE_ON_ENGINES(UndoTest);

}  // namespace
