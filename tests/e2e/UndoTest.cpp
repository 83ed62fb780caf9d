// Start keeps a journal of what it adds and replaces; undo takes the last
// Start back from it, companion records and copied values included, and
// refuses where a record it wrote was changed since.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FormFixture.h"
#include "database/DemoSchema.h"
#include "import/JournalFile.h"
#include "import/UndoRun.h"
#include "mapping/Catalogue.h"

namespace {

using Mapping = QList<QPair<QString, QString>>;
using Tables = QMap<QString, QList<QStringList>>;

struct Import {
    QString sheet;
    QString table;
    Mapping map;
};

struct Scenario {
    const char* name;
    QList<TestSheet> sheets;
    QList<Import> imports;  // in order, each Verify then Start
    QStringList seed;       // statements run first
};

const Mapping kItemMap{{"Code", "ITEMCODE"},       {"Name", "ITEMNAME"},   {"Plu", "PLUCODE"},
                       {"Desc", "POSDESCRIPTION"}, {"Price", "UNITPRICE"}, {"When", "DATECREATED"}};

const Mapping kBomMap{{"Group", "BOMGROUPCODE"},
                      {"Item", "ITEMCODE"},
                      {"Type", "TYPE"},
                      {"Comp", "BOMITEMCODE"},
                      {"Qty", "SERVEQTY"}};

const Mapping kPluMap{{"Plu", "PLUCODE"},
                      {"Item", "ITEMCODE"},
                      {"Desc", "POSDESCRIPTION"},
                      {"Uom", "UOMQTY"},
                      {"Price", "UNITPRICE"}};

const QList<QVariantList> kItems{
    {"Code", "Name", "Plu", "Desc", "Price", "When"},
    {"I1", "Apple", "P1", "Apple plu", 1.5, QDate(2024, 1, 31)},
    {"I2", "Bread", "P2", "Bread plu", 2, QVariant()},
    {"1002", "Numeric code", 1002, "Numbers", 5, QVariant()},
};

// A price list a month later: one price changed, one item new.
const QList<QVariantList> kItemsAgain{
    {"Code", "Name", "Plu", "Desc", "Price", "When"},
    {"I1", "Apple", "P1", "Apple plu", 1.75, QDate(2024, 1, 31)},
    {"I5", "Egg", "P5", "Egg plu", 0.5, QDate(2025, 6, 1)},
};

// Stored items with base-unit PLUs whose prices the item sheet copies over.
const QStringList kStoredItems{
    "Insert Into MT_ITEM (ITEMCODE, ITEMNAME, POSDESCRIPTION, UNITPRICE) Values ('I1', 'Apple', "
    "'Apple old', 1.2)",
    "Insert Into MT_PLU (PLUCODE, ITEMCODE, UOMQTY, POSDESCRIPTION, UNITPRICE) Values ('P1', "
    "'I1', 1, 'Apple old', 1.2), ('P1X', 'I1', 1, 'Apple other', 1.2), ('P1-6', 'I1', 6, 'Six "
    "apples', 6)"};

const QString kComponents =
    "Insert Into INVT_MT_ITEM (ITEMCODE, ITEMNAME, PORTIONUNITPRICE) Values ('C1', 'One', 1.5), "
    "('C2', 'Two', 0.25), ('C3', 'Three', 2)";

// A stored bill with a line the sheets leave alone (C3) and one they change
// (C1), its totals as an earlier roll-up left them.
const QStringList kStoredBill{
    kComponents,
    "Insert Into INVT_MT_BOMMASTER (BOMGROUPCODE, ITEMCODE, ACTUALTOTALBOMCOST, TOTALBOMCOST, "
    "LASTUPDATE) Values ('G1', 'F1', 7.5, 7.5, '2020-02-03')",
    "Insert Into INVT_MT_BOM (BOMGROUPCODE, ITEMCODE, BOMITEMCODE, SERVEQTY, SERVEUNITCOST, "
    "SERVETOTALCOST) Values ('G1', 'F1', 'C3', 3, 2, 6), ('G1', 'F1', 'C1', 1, 1.5, 1.5)"};

const QList<QVariantList> kBills{
    {"Group", "Item", "Type", "Comp", "Qty"},
    {"G1", "F1", "D", "C1", 2},
    {"G1", "F1", "D", "C2", 3},
    {"G2", "F1", "D", "C3", 1},
};

// A line's quantity changed and one added to a bill the first sheet made.
const QList<QVariantList> kBillsAgain{
    {"Group", "Item", "Type", "Comp", "Qty"},
    {"G1", "F1", "D", "C2", 4},
    {"G2", "F1", "D", "C1", 1},
};

const Scenario kScenarios[] = {
    {"items on fresh tables, then a price list changing one and adding one",
     {{"Items", kItems}, {"Again", kItemsAgain}},
     {{"Items", Table::kItem, kItemMap}, {"Again", Table::kItem, kItemMap}},
     {}},
    {"items over stored items and their base-unit PLUs",
     {{"Items", kItems}, {"Again", kItemsAgain}},
     {{"Items", Table::kItem, kItemMap}, {"Again", Table::kItem, kItemMap}},
     kStoredItems},
    {"bill lines over a stored bill, then changed and added to",
     {{"Bom", kBills}, {"Again", kBillsAgain}},
     {{"Bom", Table::kBom, kBomMap}, {"Again", Table::kBom, kBomMap}},
     kStoredBill},
    {"PLUs, one of a stored item it gives its price, one of an item it creates",
     {{"Plus",
       {{"Plu", "Item", "Desc", "Uom", "Price"},
        {"P1", "I1", "Apple new", 1, 1.9},
        {"P9", "I9", "Fig", 1, 3}}}},
     {{"Plus", Table::kPlu, kPluMap}},
     kStoredItems},
    {"members with dates and empty cells",
     {{"Members",
       {{"No", "Name", "Born"}, {"M1", "Ann", QDate(1990, 5, 17)}, {"M2", "Bob", QVariant()}}}},
     {{"Members",
       Table::kMember,
       {{"No", "MEMBERCODE"}, {"Name", "MEMBERNAME"}, {"Born", "BIRTHDATE"}}}},
     {"Insert Into CLUB_MT_MEMBER (MEMBERCODE, MEMBERNAME) Values ('M1', 'Ann stored')"}},
};

class UndoTest : public FormFixture {
protected:
    void Seed(const QStringList& statements) {
        for (const QString& statement : statements) db->Execute(statement);
    }

    void Start(const Scenario& s, const Import& import) {
        LoadSheet(s.sheets, import.sheet);
        ChooseTable(import.table);
        Map(import.map);
        VerifyAndStart();
    }

    // Takes the last Start back, answering Yes.
    bool Undo(bool force = false, const QString& run = {}) {
        op.yesNoAnswers = {true};
        return form->UndoStart(run, force);
    }

    QList<JournalRun> Runs() { return ListJournalRuns(home, form->ConnectedTarget); }
};

// Each Start of a scenario, written as a set and one record at a time, is
// taken back in turn, the last first: the tables are as they were before
// it, companion records, copied prices and bill totals included. The
// journal holds as many added target records as Start inserted.
TEST_P(UndoTest, EachStartIsTakenBackToTheTablesBeforeIt) {
    for (const Scenario& s : kScenarios) {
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
    const Scenario& s = kScenarios[0];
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
    const Scenario& s = kScenarios[0];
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
    const Scenario& s = kScenarios[0];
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
    const Scenario& s = kScenarios[0];
    Start(s, s.imports[0]);
    Start(s, s.imports[0]);
    EXPECT_EQ(form->InsertTotals.updated, 3);
    EXPECT_EQ(Runs().size(), 1);
}

INSTANTIATE_ON_ENGINES(UndoTest);

}  // namespace
