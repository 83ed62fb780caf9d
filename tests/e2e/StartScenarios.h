#pragma once

// Sheets imported one after another over seeded tables, each Verified then
// Started: items, bills of material, PLUs and members, fresh and over stored
// records. Undo takes them back; Verify foresees what each Start does.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "FormFixture.h"
#include "TestWorkbook.h"
#include "import/JournalFile.h"
#include "mapping/Catalogue.h"

using Mapping = QList<QPair<QString, QString>>;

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

inline const Mapping kItemMap{{"Code", "ITEMCODE"},   {"Name", "ITEMNAME"},
                              {"Plu", "PLUCODE"},     {"Desc", "POSDESCRIPTION"},
                              {"Price", "UNITPRICE"}, {"When", "DATECREATED"}};

inline const Mapping kBomMap{{"Group", "BOMGROUPCODE"},
                             {"Item", "ITEMCODE"},
                             {"Type", "TYPE"},
                             {"Comp", "BOMITEMCODE"},
                             {"Qty", "SERVEQTY"}};

inline const Mapping kPluMap{{"Plu", "PLUCODE"},
                             {"Item", "ITEMCODE"},
                             {"Desc", "POSDESCRIPTION"},
                             {"Uom", "UOMQTY"},
                             {"Price", "UNITPRICE"}};

inline const QList<QVariantList> kItems{
    {"Code", "Name", "Plu", "Desc", "Price", "When"},
    {"I1", "Apple", "P1", "Apple plu", 1.5, QDate(2024, 1, 31)},
    {"I2", "Bread", "P2", "Bread plu", 2, QVariant()},
    {"1002", "Numeric code", 1002, "Numbers", 5, QVariant()},
};

// A price list a month later: one price changed, one item new.
inline const QList<QVariantList> kItemsAgain{
    {"Code", "Name", "Plu", "Desc", "Price", "When"},
    {"I1", "Apple", "P1", "Apple plu", 1.75, QDate(2024, 1, 31)},
    {"I5", "Egg", "P5", "Egg plu", 0.5, QDate(2025, 6, 1)},
};

// Stored items with base-unit PLUs whose prices the item sheet copies over.
inline const QStringList kStoredItems{
    "Insert Into MT_ITEM (ITEMCODE, ITEMNAME, POSDESCRIPTION, UNITPRICE) Values ('I1', 'Apple', "
    "'Apple old', 1.2)",
    "Insert Into MT_PLU (PLUCODE, ITEMCODE, UOMQTY, POSDESCRIPTION, UNITPRICE) Values ('P1', "
    "'I1', 1, 'Apple old', 1.2), ('P1X', 'I1', 1, 'Apple other', 1.2), ('P1-6', 'I1', 6, 'Six "
    "apples', 6)"};

inline const QString kComponents =
    "Insert Into INVT_MT_ITEM (ITEMCODE, ITEMNAME, PORTIONUNITPRICE) Values ('C1', 'One', 1.5), "
    "('C2', 'Two', 0.25), ('C3', 'Three', 2)";

// A stored bill with a line the sheets leave alone (C3) and one they change
// (C1), its totals as an earlier roll-up left them.
inline const QStringList kStoredBill{
    kComponents,
    "Insert Into INVT_MT_BOMMASTER (BOMGROUPCODE, ITEMCODE, ACTUALTOTALBOMCOST, TOTALBOMCOST, "
    "LASTUPDATE) Values ('G1', 'F1', 7.5, 7.5, '2020-02-03')",
    "Insert Into INVT_MT_BOM (BOMGROUPCODE, ITEMCODE, BOMITEMCODE, SERVEQTY, SERVEUNITCOST, "
    "SERVETOTALCOST) Values ('G1', 'F1', 'C3', 3, 2, 6), ('G1', 'F1', 'C1', 1, 1.5, 1.5)"};

inline const QList<QVariantList> kBills{
    {"Group", "Item", "Type", "Comp", "Qty"},
    {"G1", "F1", "D", "C1", 2},
    {"G1", "F1", "D", "C2", 3},
    {"G2", "F1", "D", "C3", 1},
};

// A line's quantity changed and one added to a bill the first sheet made.
inline const QList<QVariantList> kBillsAgain{
    {"Group", "Item", "Type", "Comp", "Qty"},
    {"G1", "F1", "D", "C2", 4},
    {"G2", "F1", "D", "C1", 1},
};

inline const Scenario kStartScenarios[] = {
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
    {"items with a rejected row, a price as stored, a PLU code another item holds and a price "
     "rounded to its column",
     {{"Items",
       {{"Code", "Name", "Plu", "Desc", "Price", "When"},
        {"I1", "Apple", "P1", "Apple old", 1.2, QVariant()},
        {"B 1", "Bad code", "PB", "Bad", 1, QVariant()},
        {"I7", "Seven", "P1X", "Seven plu", 2.12345, QDate(2025, 2, 3)}}}},
     {{"Items", Table::kItem, kItemMap}},
     kStoredItems},
    {"a bill giving a stored line twice and a new line twice, each later over the earlier",
     {{"Bom",
       {{"Group", "Item", "Type", "Comp", "Qty"},
        {"G1", "F1", "D", "C1", 2},
        {"G1", "F1", "D", "C1", 5},
        {"G3", "F3", "D", "C2", 1},
        {"G3", "F3", "D", "C2", 2}}}},
     {{"Bom", Table::kBom, kBomMap}},
     kStoredBill},
};

// The form over a fresh demo database, for the scenarios.
class ScenarioFixture : public FormFixture {
protected:
    void Seed(const QStringList& statements) {
        for (const QString& statement : statements) db->Execute(statement);
    }
    // Chooses the import's sheet and table and maps its columns.
    void Prepare(const Scenario& s, const Import& import) {
        LoadSheet(s.sheets, import.sheet);
        ChooseTable(import.table);
        Map(import.map);
    }
    // The Starts journaled on the database, the latest first.
    QList<JournalRun> Runs() { return ListJournalRuns(home, form->ConnectedTarget); }
};
