/*
 * Holds the sheets, heading-to-column mappings and seed statements that the end-to-end tests
 * replay. Each Scenario gives sheets, then the imports run on them in order, then the SQL run
 * before them, then the setup file text, with empty meaning no file. kScenarios covers items,
 * stock items, members and bills of material, fresh and over stored records. kJournalScenarios
 * adds scenarios whose Starts copy values into records that are already stored. A test that loops
 * over one of these lists runs any scenario added to it, so a change to a shared sheet or mapping
 * alters the outcome of every scenario that uses it.
 */
#include "ImportScenarios.h"

#include "mapping/Catalogue.h"

// Each pair is a sheet heading, then the table column it fills. The item sheets of both scenario
// lists share this mapping, so adding or dropping a pair changes every item scenario at once.
const Mapping kItemMap{{"Code", "ITEMCODE"},       {"Name", "ITEMNAME"},   {"Plu", "PLUCODE"},
                       {"Desc", "POSDESCRIPTION"}, {"Price", "UNITPRICE"}, {"When", "DATECREATED"}};

// A bill's lines: the TYPE column keeps only the D rows, which name the
// component and how much of it a serving takes.
const Mapping kBomMap{{"Group", "BOMGROUPCODE"},
                      {"Item", "ITEMCODE"},
                      {"Type", "TYPE"},
                      {"Comp", "BOMITEMCODE"},
                      {"Qty", "SERVEQTY"}};

// The code 3003 is stored as text so that the bill row whose component comes from the number cell
// 3003 finds this item and its price of 4.
const QString kComponents =
    "Insert Into INVT_MT_ITEM (ITEMCODE, ITEMNAME, PORTIONUNITPRICE) Values ('C1', 'One', 1.5), "
    "('C2', 'Two', 0.25), ('C3', 'Three', 2), ('3003', 'Numbered', 4)";

// The header totals agree with its lines: C3 costs 3 × 2 = 6 and C1 costs 1 × 1.5 = 1.5, so 7.5. A
// later roll-up can be checked against these figures.
const QStringList kStoredBill{
    kComponents,
    "Insert Into INVT_MT_BOMMASTER (BOMGROUPCODE, ITEMCODE, ACTUALTOTALBOMCOST, TOTALBOMCOST, "
    "LASTUPDATE) Values ('G1', 'F1', 7.5, 7.5, '2020-02-03')",
    "Insert Into INVT_MT_BOM (BOMGROUPCODE, ITEMCODE, BOMITEMCODE, SERVEQTY, SERVEUNITCOST, "
    "SERVETOTALCOST) Values ('G1', 'F1', 'C3', 3, 2, 6), ('G1', 'F1', 'C1', 1, 1.5, 1.5)"};

namespace {

// The first row is the heading that the mapping names. The rows after it exercise a PLU that two
// items share, a row with empty cells and an empty-text price, a duplicated key, a code with a
// blank, and number cells used as codes.
const QList<QVariantList> kItems{
    {"Code", "Name", "Plu", "Desc", "Price", "When"},
    {"I1", "Apple", "P1", "Apple plu", 1.5, QDate(2024, 1, 31)},
    {"I2", "Bread", "P1", "Shared plu", 2, QVariant()},  // P1 again: the first row makes it
    {"I3", "Cake", QVariant(), QVariant(), "", QVariant()},
    {"I3", "Cake again", "P3", "Dup", 3, QVariant()},  // repeated key: rejected
    {"I 4", "Bad code", "P4", "Bad", 4, QVariant()},   // a blank in a code: rejected
    {"1002", "Numeric code", 1002, "Numbers", 5, QVariant()},
};

// As a second import, this renames I1 and moves it to PLU P9, which makes it an update of what the
// first import wrote. It also adds I5 as a new record.
const QList<QVariantList> kItemsAgain{
    {"Code", "Name", "Plu", "Desc", "Price", "When"},
    // Texts a journal must keep as they are: quotes, a backslash, a line
    // break and a letter beyond ASCII.
    {"I1", "Apple \"renamed\" \\ Caf\u00e9\nnew", "P9", "New plu", 9, QVariant()},
    {"I5", "Egg", "P5", "Egg plu", 0.5, QDate(2025, 6, 1)},
};

// The H row is kept out by the TYPE column. The G1/F1 lines go to components that kComponents
// prices. C4 is no item, and C3 on G2 has no quantity, so both exercise missing values. The last
// row's codes arrive as numbers.
const QList<QVariantList> kBills{
    {"Group", "Item", "Type", "Comp", "Qty"},
    {"G1", "F1", "H", QVariant(), QVariant()},
    {"G1", "F1", "D", "C1", 2},
    {"G1", "F1", "D", "C2", 3},
    {"G1", "F2", "D", "C1", 1},  // the same group, another item: a bill of its own
    {"G2", "F1", "D", "C4", 5},
    {"G2", "F1", "D", "C3", QVariant()},
    {40, 5005, "D", 3003, 2.5},  // codes read from number cells
};

// Run after kBills, this changes the quantity of the stored G1/F1 line for C2 from 3 to 4, and
// adds C1 to G2/F1.
const QList<QVariantList> kBillsAgain{
    {"Group", "Item", "Type", "Comp", "Qty"},
    {"G1", "F1", "D", "C2", 4},
    {"G2", "F1", "D", "C1", 1},
};

}  // namespace

// Each entry follows the Scenario field order: name, sheets, imports, seed, setup file. The stock
// scenario imports the same sheet twice. Its S2 appears twice, and its 60-character name is longer
// than the description columns that take it.
const QList<Scenario> kScenarios = {
    {"items with shared and numeric PLUs, then again with an update",
     {{"Items", kItems}, {"Again", kItemsAgain}},
     {{"Items", Table::kItem, kItemMap}, {"Again", Table::kItem, kItemMap}},
     {},
     {}},
    {"items over stored items and PLUs",
     {{"Items", kItems}},
     {{"Items", Table::kItem, kItemMap}},
     {"Insert Into MT_PLU (PLUCODE, ITEMCODE, UOMQTY, POSDESCRIPTION) Values ('P1', 'I1', 1, "
      "'stored')"},
     {}},
    {"stock items with defaults from the setup file, twice",
     {{"Stock",
       {{"Code", "Name"}, {"S1", QString("L").repeated(60)}, {"S2", "Short"}, {"S2", "Twice"}}}},
     {{"Stock", Table::kStockItem, {{"Code", "ITEMCODE"}, {"Name", "ITEMNAME"}}},
      {"Stock", Table::kStockItem, {{"Code", "ITEMCODE"}, {"Name", "ITEMNAME"}}}},
     {},
     "[DEFAULTDEFCODE]\r\nTax=T1\r\nGeneral='G1'\r\n"},
    {"members with dates and empty cells",
     {{"Members",
       {{"No", "Name", "Born", "Phone"},
        {"M1", "Ann", QDate(1990, 5, 17), QVariant()},
        {"M2", "Bob", QVariant(), "555"},
        {"M3", "", QVariant(), ""}}}},
     {{"Members",
       Table::kMember,
       {{"No", "MEMBERCODE"}, {"Name", "MEMBERNAME"}, {"Born", "BIRTHDATE"}, {"Phone", "PHONE"}}}},
     {},
     {}},
    {"bills of material, new, then changed and added to",
     {{"Bom", kBills}, {"Again", kBillsAgain}},
     {{"Bom", Table::kBom, kBomMap}, {"Again", Table::kBom, kBomMap}},
     {kComponents},
     {}},
    {"bill lines over a stored bill with a line not on the sheet",
     {{"Bom", kBills}},
     {{"Bom", Table::kBom, kBomMap}},
     kStoredBill,
     {}},
    {"a bill line given twice, the second written over the first",
     {{"Bom",
       {{"Group", "Item", "Type", "Comp", "Qty"},
        {"G1", "F1", "D", "C1", 2},
        {"G1", "F1", "D", "C1", 3}}}},
     {{"Bom", Table::kBom, kBomMap}},
     kStoredBill,
     {}},
};

namespace {

// This is a PLU sheet's mapping: UOMQTY takes the unit count, and 1 marks a base-unit PLU.
const Mapping kPluMap{{"Plu", "PLUCODE"},
                      {"Item", "ITEMCODE"},
                      {"Desc", "POSDESCRIPTION"},
                      {"Uom", "UOMQTY"},
                      {"Price", "UNITPRICE"}};

// Stored items with base-unit PLUs whose prices an item sheet copies over.
const QStringList kStoredItems{
    "Insert Into MT_ITEM (ITEMCODE, ITEMNAME, POSDESCRIPTION, UNITPRICE) Values ('I1', 'Apple', "
    "'Apple old', 1.2)",
    "Insert Into MT_PLU (PLUCODE, ITEMCODE, UOMQTY, POSDESCRIPTION, UNITPRICE) Values ('P1', "
    "'I1', 1, 'Apple old', 1.2), ('P1X', 'I1', 1, 'Apple other', 1.2), ('P1-6', 'I1', 6, 'Six "
    "apples', 6)"};

}  // namespace

// Adds four scenarios to kScenarios. They cover an item sheet whose price reaches a stored
// base-unit PLU, and a PLU sheet that updates stored I1 and creates I9. They also cover an item
// whose PLU code P1X is already held by I1, with the price 2.12345 rounded to its column, and bill
// lines given twice, where the later row of each pair is the one kept.
const QList<Scenario> kJournalScenarios =
    kScenarios +
    QList<Scenario>{
        {"an item sheet over stored items and their base-unit PLUs",
         {{"Prices",
           {{"Code", "Name", "Plu", "Desc", "Price", "When"},
            {"I1", "Apple", "P1", "Apple plu", 1.75, QDate(2024, 1, 31)},
            {"I5", "Egg", "P5", "Egg plu", 0.5, QVariant()}}}},
         {{"Prices", Table::kItem, kItemMap}},
         kStoredItems,
         {}},
        {"PLUs, one of a stored item it gives its price, one of an item it creates",
         {{"Plus",
           {{"Plu", "Item", "Desc", "Uom", "Price"},
            {"P1", "I1", "Apple new", 1, 1.9},
            {"P9", "I9", "Fig", 1, 3}}}},
         {{"Plus", Table::kPlu, kPluMap}},
         kStoredItems,
         {}},
        {"items with a rejected row, a price as stored, a PLU code another item holds and a "
         "price rounded to its column",
         {{"Items",
           {{"Code", "Name", "Plu", "Desc", "Price", "When"},
            {"I1", "Apple", "P1", "Apple old", 1.2, QVariant()},
            {"B 1", "Bad code", "PB", "Bad", 1, QVariant()},
            {"I7", "Seven", "P1X", "Seven plu", 2.12345, QDate(2025, 2, 3)}}}},
         {{"Items", Table::kItem, kItemMap}},
         kStoredItems,
         {}},
        {"a bill giving a stored line twice and a new line twice, each later over the earlier",
         {{"Bom",
           {{"Group", "Item", "Type", "Comp", "Qty"},
            {"G1", "F1", "D", "C1", 2},
            {"G1", "F1", "D", "C1", 5},
            {"G3", "F3", "D", "C2", 1},
            {"G3", "F3", "D", "C2", 2}}}},
         {{"Bom", Table::kBom, kBomMap}},
         kStoredBill,
         {}},
    };
