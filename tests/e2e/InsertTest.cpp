/*
 * Runs end-to-end tests of the import form on each database engine. Each test loads a sheet,
 * chooses a table, maps headings to columns, then runs Verify and Start through FormFixture
 * helpers. It checks the stored rows by SQL, together with the form's totals, result line,
 * progress and messages. The tests cover new keys against existing keys, the PLU and item records
 * that one import creates or feeds in the other table, setup-file defaults, bill cost roll-ups, a
 * record that fails mid-pass, how numeric and quoted codes are stored, and the rule that a change
 * after Verify disables Start until the next Verify.
 */
#include <QFile>
#include <functional>

#include "FormFixture.h"
#include "base/ValueText.h"

namespace {

using InsertTest = FormFixture;

// Stored timestamps are compared on their first ten characters, so this yields the same yyyy-MM-dd
// form.
QString Today() { return QDate::currentDate().toString("yyyy-MM-dd"); }

// What Verify and Start showed (rejected rows, totals, the result line)
// belongs to the workbook, sheet, table and database they ran on: a change
// of any of them clears it, so that no old result stands beside new input.
TEST_P(InsertTest, AChangeOfWorkbookSheetTableOrDatabaseClearsTheLastResults) {
    // The A1 key appears twice, so Verify rejects both of those rows. That gives the result grid
    // two rows to clear.
    const QList<TestSheet> sheets{
        {"Items", {{"Code", "Name"}, {"A1", "Apple"}, {"A1", "Twice"}, {"B2", "Bread"}}},
        {"Other", {{"Code", "Name"}, {"C3", "Cake"}}}};
    // Each change pairs a trace label with the action that makes it, so a single loop can test
    // them all.
    const struct {
        const char* change;
        std::function<void()> make;
    } kChanges[] = {
        {"another sheet", [&] { LoadSheet(sheets, "Other"); }},
        {"another workbook", [&] { LoadSheet(sheets, "Items", "Other.xls"); }},
        {"another table", [&] { ChooseTable("CLUB_MT_MEMBER"); }},
        {"the database again", [&] { form->ConnectTarget(target); }},
    };
    // Every pass first imports the Items sheet again. This ensures there are results for the
    // change to clear, whatever the previous pass left.
    for (const auto& c : kChanges) {
        SCOPED_TRACE(c.change);
        LoadSheet(sheets, "Items");
        ChooseTable("MT_ITEM");
        Map({{"Code", "ITEMCODE"}, {"Name", "ITEMNAME"}});
        VerifyAndStart();
        // The two A1 rows are the only rejections: the first A1 row and its duplicate.
        ASSERT_EQ(form->SC[Minsert::kResultGrid]->Rows(), 2);
        ASSERT_FALSE(form->LblResult.caption.isEmpty());
        // The rejected tab is shown because rows were rejected. After the change, the preview tab
        // must take its place.
        ASSERT_EQ(form->ResultTabs.listIndex, Minsert::kRejectedTab);
        c.make();
        EXPECT_EQ(form->SC[Minsert::kResultGrid]->Rows(), 0);
        EXPECT_EQ(form->ResultTabs.listIndex, Minsert::kPreviewTab);
        for (int total : {Minsert::kTotalLines, Minsert::kOkLines, Minsert::kErrorLines})
            EXPECT_EQ(form->TxtField[total].text, "");
        EXPECT_EQ(form->LblResult.caption, "");
        // The rows it rejected are forgotten: Start waits for a new Verify,
        // or it would write them.
        EXPECT_FALSE(form->CStart.enabled);
    }
}

TEST_P(InsertTest, NewKeysAreAddedExistingKeysUpdatedAndRejectedRowsSkipped) {
    // The A1 row and its duplicate are both rejected, so 2 of the 4 rows are written. B2's price "
    // 12 " is stored as 12, and C3's empty price as 0.
    LoadSheet({{"Items",
                {{"Code", "Name", "Price"},
                 {"A1", "Apple", "1.5"},
                 {"A1", "Apple twice", "9"},  // duplicate: both rejected
                 {"B2", "Bread", " 12 "},
                 {"C3", "Cake", ""}}}},
              "Items");
    ChooseTable("MT_ITEM");
    Map({{"Code", "ITEMCODE"}, {"Name", "ITEMNAME"}, {"Price", "UNITPRICE"}});
    VerifyAndStart();
    // The confirmation question counts the rows to write and the rows to skip, taken from the last
    // Verify.
    EXPECT_EQ(op.questions, QStringList{"Confirm to Start Insert Data WITHOUT Error Data ?\n\n"
                                        "2 rows will be written, 2 skipped."});
    EXPECT_EQ(Query("Select ITEMCODE, ITEMNAME, UNITPRICE From MT_ITEM Order By ITEMCODE"),
              (QList<QStringList>{{"B2", "Bread", "12"}, {"C3", "Cake", "0"}}));
    EXPECT_EQ(form->InsertTotals.inserted, 2);
    EXPECT_EQ(form->InsertTotals.skipped, 2);
    EXPECT_EQ(form->LblResult.caption,
              "Inserted 2, Updated 0, Skipped 2. Verdict files in the EXCEL folder: "
              "Book_Migrate_DUPLICATEVALUE.txt, Book_Migrate_OK.txt");
    // The progress text counts against all 4 sheet rows, rejected rows included.
    EXPECT_TRUE(op.progress.contains("Insert Data... 1 of 4"));
    // Both the last progress report and the label are empty, so nothing stale is shown after the
    // pass.
    EXPECT_EQ(op.progress.last(), "");
    EXPECT_EQ(form->LblProgress.caption, "");

    // The same keys again update in place, defaults rewritten, no second record.
    db->Execute("Update MT_ITEM Set DATECREATED=NULL");
    // This Start runs again without a new Verify, on the lists of the last one. B2 and C3 now
    // exist, so both are counted as updates.
    form->CStart_Click();
    EXPECT_EQ(form->InsertTotals.updated, 2);
    EXPECT_TRUE(form->LblResult.caption.startsWith("Inserted 0, Updated 2, Skipped 2."));
    EXPECT_EQ(Query("Select Count(*) From MT_ITEM"), (QList<QStringList>{{"2"}}));
    // DATECREATED was set to NULL just before, so today's date here shows that an update rewrites
    // this default.
    EXPECT_EQ(Query("Select DATECREATED From MT_ITEM Where ITEMCODE='B2'")[0][0].left(10), Today());
}

TEST_P(InsertTest, AnItemGetsItsPluAndThePluTheNewItemsTexts) {
    // A 50-character name is longer than both the 40-character and the 20-character text columns,
    // so any cutting becomes visible.
    const QString name50 = QString("N").repeated(50);
    LoadSheet({{"Items",
                {{"Code", "Name", "Plu", "Desc", "Uom", "Price"},
                 {"I1", name50, "P1", "Plu one", "PCS", 2.5},
                 {"I2", "Two", QVariant(), QVariant(), "BOX", 4}}},
               {"NoPlu", {{"Code", "Name"}, {"I3", name50}}}},
              "Items");
    ChooseTable("MT_ITEM");
    Map({{"Code", "ITEMCODE"},
         {"Name", "ITEMNAME"},
         {"Plu", "PLUCODE"},
         {"Desc", "POSDESCRIPTION"},
         {"Uom", "UOM"},
         {"Price", "UNITPRICE"}});
    // I2 maps no PLU code, and this test checks only I1's PLU, which takes the sheet's P1 and Plu
    // one.
    VerifyAndStart();
    // The PLU is made from the sheet, then takes the new item's texts and prices.
    EXPECT_EQ(Query("Select ITEMCODE, PLUCODE, POSDESCRIPTION, POSDESCRIPTION3, BUTTONDESC, UOM, "
                    "UNITPRICE, UOMQTY From MT_PLU Where ITEMCODE='I1'"),
              (QList<QStringList>{
                  {"I1", "P1", "Plu one", name50.left(40), name50.left(20), "PCS", "2.5", "1"}}));
    // A stored item the sheet writes again is copied to its PLU again.
    db->Execute("Update MT_PLU Set UOM='CTN' Where ITEMCODE='I1'");
    // The second Start puts back the UOM that the sheet gave, PCS, over the CTN stored in between.
    form->CStart_Click();
    EXPECT_EQ(Query("Select UOM From MT_PLU Where ITEMCODE='I1'"), (QList<QStringList>{{"PCS"}}));

    // Without a PLU code mapped, the item code is the PLU code, texts cut to 40 and 20.
    ASSERT_TRUE(form->ChooseSheet("NoPlu"));
    // The mapping now lacks PLU and description, so the item code has to serve as the PLU code.
    Map({{"Code", "ITEMCODE"}, {"Name", "ITEMNAME"}});
    VerifyAndStart();
    EXPECT_EQ(Query("Select PLUCODE, POSDESCRIPTION, BUTTONDESC From MT_PLU Where ITEMCODE='I3'"),
              (QList<QStringList>{{"I3", name50.left(40), name50.left(20)}}));
    EXPECT_EQ(Query("Select ITEMTYPE, REFCODE, POSDESCRIPTION, BUTTONDESC From MT_ITEM Where "
                    "ITEMCODE='I3'"),
              (QList<QStringList>{{"I", "DEF", name50.left(40), name50.left(20)}}));
}

TEST_P(InsertTest, APluCreatesAMinimalItemAndABasePluFeedsTheStoredItem) {
    // Stored item I9 and its base PLU P9 let the sheet's P9 line update existing records.
    db->Execute(
        "Insert Into MT_ITEM (ITEMCODE, ITEMNAME, POSDESCRIPTION) Values ('I9', 'Old', 'Old')");
    db->Execute(
        "Insert Into MT_PLU (PLUCODE, ITEMCODE, POSDESCRIPTION, BUTTONDESC, UOM, UOMQTY, "
        "UNITPRICE) "
        "Values ('P9', 'I9', 'Stored base', 'Stored', 'EA', 1, 3)");
    // P1 names item NEW1, which does not exist, so Start has to create it from the line.
    LoadSheet({{"Plu",
                {{"Plu", "Item", "Desc", "Qty"},
                 {"P1", "NEW1", "A new item with a long name", 1},
                 {"P9", "I9", "Sheet base", 1}}}},
              "Plu");
    ChooseTable("MT_PLU");
    Map({{"Plu", "PLUCODE"}, {"Item", "ITEMCODE"}, {"Desc", "POSDESCRIPTION"}, {"Qty", "UOMQTY"}});
    VerifyAndStart();
    // DATECREATED is left out by mid(0, 3) because its value varies with the day the test runs.
    EXPECT_EQ(Query("Select ITEMNAME, ITEMTYPE, REFCODE, DATECREATED From MT_ITEM Where "
                    "ITEMCODE='NEW1'")[0]
                  .mid(0, 3),
              (QStringList{"A new item with a long name", "I", "DEF"}));
    // The PLU's unmapped texts come from its description.
    EXPECT_EQ(Query("Select POSDESCRIPTION1, POSDESCRIPTION3, BUTTONDESC From MT_PLU Where "
                    "PLUCODE='P1'"),
              (QList<QStringList>{{"A new item with a long name", "A new item with a long name",
                                   "A new item with a lo"}}));
    // The item takes the base PLU as this sheet line saved it: the sheet's
    // description, and the stored values of the columns the sheet leaves alone.
    EXPECT_EQ(
        Query("Select POSDESCRIPTION, BUTTONDESC, UOM, UNITPRICE From MT_ITEM Where ITEMCODE='I9'"),
        (QList<QStringList>{{"Sheet base", "Sheet base", "EA", "3"}}));
    // The PLU row itself keeps the sheet's description.
    EXPECT_EQ(Query("Select POSDESCRIPTION From MT_PLU Where PLUCODE='P9'"),
              (QList<QStringList>{{"Sheet base"}}));
}

// A PLU sheet line of a base-unit PLU (UOMQTY 1), stored or new, gives its
// stored item the texts, unit and price it writes, so that the item sells
// at the price the till charges; a PLU of two leaves the item alone.
TEST_P(InsertTest, ABaseUnitPluLineGivesItsItemTheValuesItWrites) {
    // Each case names a sheet line, then the item's values afterwards. The PLU of two, the stored
    // one priced 4.2 and a new one, must leave the item at Coffee, CUP and 2.2.
    const struct {
        const char* name;
        QVariantList line;  // Plu, Item, Desc, Qty, Uom, Price
        QStringList item;   // POSDESCRIPTION, BUTTONDESC, UOM, UNITPRICE afterwards
    } kCases[] = {
        {"the stored base-unit PLU",
         {"COF-001", "COF-001", "Coffee large", 1, "MUG", 2.4},
         {"Coffee large", "Coffee large", "MUG", "2.4"}},
        {"a new base-unit PLU",
         {"5000001", "COF-001", "Coffee to go", 1, "CUP", 2.5},
         {"Coffee to go", "Coffee to go", "CUP", "2.5"}},
        {"the stored PLU of two",
         {"COF-002", "COF-001", "Two coffees", 2, "CUP", 4.4},
         {"Coffee", "Coffee", "CUP", "2.2"}},
        {"a new PLU of two",
         {"5000002", "COF-001", "Two to go", 2, "CUP", 4.6},
         {"Coffee", "Coffee", "CUP", "2.2"}},
    };
    // Both tables are emptied and seeded again for each case, so no case sees what an earlier one
    // wrote.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        db->Execute("Delete From MT_PLU");
        db->Execute("Delete From MT_ITEM");
        db->Execute(
            "Insert Into MT_ITEM (ITEMCODE, ITEMNAME, POSDESCRIPTION, BUTTONDESC, UOM, UNITPRICE) "
            "Values ('COF-001', 'Coffee', 'Coffee', 'Coffee', 'CUP', 2.2)");
        db->Execute(
            "Insert Into MT_PLU (PLUCODE, ITEMCODE, POSDESCRIPTION, BUTTONDESC, UOM, UOMQTY, "
            "UNITPRICE) Values ('COF-001', 'COF-001', 'Coffee', 'Coffee', 'CUP', 1, 2.2), "
            "('COF-002', 'COF-001', 'Two coffees', 'Two coffees', 'CUP', 2, 4.2)");
        LoadSheet({{"Plu", {{"Plu", "Item", "Desc", "Qty", "Uom", "Price"}, c.line}}}, "Plu");
        ChooseTable("MT_PLU");
        Map({{"Plu", "PLUCODE"},
             {"Item", "ITEMCODE"},
             {"Desc", "POSDESCRIPTION"},
             {"Qty", "UOMQTY"},
             {"Uom", "UOM"},
             {"Price", "UNITPRICE"}});
        VerifyAndStart();
        ASSERT_TRUE(op.errors.isEmpty()) << op.errors[0].ErrDescription.toStdString();
        EXPECT_EQ(Query("Select POSDESCRIPTION, BUTTONDESC, UOM, UNITPRICE From MT_ITEM"),
                  QList<QStringList>{c.item});
        // The PLU itself always takes the line's price, formatted as ValueText prints it, in both
        // the base-unit and the two-unit cases.
        EXPECT_EQ(
            Query("Select UNITPRICE From MT_PLU Where PLUCODE = '" + c.line[0].toString() + "'"),
            (QList<QStringList>{{ValueText(c.line[5])}}));
    }
}

TEST_P(InsertTest, ItemDefaultsComeFromTheSetupFileOrTheirFallbacks) {
    // The setup file is read from the home folder, and this test removes it again before its last
    // Start.
    const QString ini = home + "/GSETUP.ini";
    {
        // The file is written inside its own block, so it is closed, with its contents on disk,
        // before Verify and Start run.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[DEFAULTDEFCODE]\r\nTax=T1\r\nGeneral='G1'\r\n");
    }
    const QString name60 = QString("L").repeated(60);
    // A 60-character name tests the POS descriptions, which here keep all 60 characters.
    LoadSheet({{"Stock", {{"Code", "Name"}, {"S1", name60}}}}, "Stock");
    ChooseTable("INVT_MT_ITEM");
    Map({{"Code", "ITEMCODE"}, {"Name", "ITEMNAME"}});
    VerifyAndStart();
    // T1 and G1 come from the file, with the quotes around G1 gone. K1, NON-SERV, NON-DISC and NON
    // are the fallbacks used when no key gives them.
    EXPECT_EQ(
        Query("Select REFTAXCODE, REFPOSCODE, REFPRINTERGROUPCODE, REFCHARGECODE, "
              "REFDISCOUNTCODE, REFSEASONCODE, POSDESCRIPTION, POSDESCRIPTION10 From "
              "INVT_MT_ITEM"),
        (QList<QStringList>{{"T1", "G1", "K1", "NON-SERV", "NON-DISC", "NON", name60, name60}}));
    // Stock items get a PLU of their own, whose code is the item code.
    EXPECT_EQ(Query("Select ITEMCODE, PLUCODE From INVT_MT_PLU"),
              (QList<QStringList>{{"S1", "S1"}}));
    QFile::remove(ini);
    // This Start runs without the setup file, so the tax code falls back to NON-TAX.
    form->CStart_Click();
    EXPECT_EQ(Query("Select REFTAXCODE From INVT_MT_ITEM"), (QList<QStringList>{{"NON-TAX"}}));
}

TEST_P(InsertTest, AMemberWithoutANameIsNamedByItsCode) {
    LoadSheet({{"Members", {{"No", "Name"}, {"M1", "Ann"}}}}, "Members");
    ChooseTable("CLUB_MT_MEMBER");
    Map({{"No", "MEMBERCODE"}, {"Name", "MEMBERNAME"}});
    VerifyAndStart();
    // Verify wants the name mapped, and Start only writes what Verify
    // checked: the default is reached by the pass alone, which keeps the
    // lists of the last Verify.
    Map({{"Name", ""}});
    EXPECT_FALSE(form->CStart.enabled);
    // InsertData is called directly, bypassing the disabled button. It runs the pass on the last
    // Verify's lists, which lets MEMBERNAME fall back to the code.
    form->InsertData();
    EXPECT_EQ(Query("Select MEMBERCODE, MEMBERNAME From CLUB_MT_MEMBER"),
              (QList<QStringList>{{"M1", "M1"}}));
}

TEST_P(InsertTest, BillOfMaterialLinesRollUpTheirCosts) {
    // Only C1 is an item with a portion price, so C2 ends up costing 0.
    db->Execute(
        "Insert Into INVT_MT_ITEM (ITEMCODE, ITEMNAME, PORTIONUNITPRICE) Values ('C1', 'One', "
        "1.5)");
    // TYPE stands between two mapped columns; the columns after it still fit.
    LoadSheet({{"Bom",
                {{"Group", "Item", "Type", "Comp", "Qty"},
                 {"G1", "F1", "H", QVariant(), QVariant()},
                 {"G1", "F1", "D", "C1", 2},
                 {"G1", "F1", "D", "C2", 3}}}},
              "Bom");
    ChooseTable("INVT_MT_BOM");
    Map({{"Group", "BOMGROUPCODE"},
         {"Item", "ITEMCODE"},
         {"Type", "TYPE"},
         {"Comp", "BOMITEMCODE"},
         {"Qty", "SERVEQTY"}});
    VerifyAndStart();
    const QString lines =
        "Select BOMITEMCODE, SERVEQTY, SERVEUNITCOST, SERVETOTALCOST From INVT_MT_BOM Order By "
        "BOMITEMCODE";
    // C1 costs 2 × 1.5 = 3, and C2 costs 3 × 0 = 0.
    EXPECT_EQ(Query(lines), (QList<QStringList>{{"C1", "2", "1.5", "3"}, {"C2", "3", "0", "0"}}));
    const QString header =
        "Select BOMGROUPCODE, ITEMCODE, ACTUALTOTALBOMCOST, TOTALBOMCOST From INVT_MT_BOMMASTER";
    // The header totals the lines: 3 + 0 = 3.
    EXPECT_EQ(Query(header), (QList<QStringList>{{"G1", "F1", "3", "3"}}));
    // Running the same bill again keeps two lines and a total of 3, not 6. This shows that lines
    // already stored are not added twice.
    form->CStart_Click();  // a re-import counts each line once
    EXPECT_EQ(Query(lines).size(), 2);
    EXPECT_EQ(Query(header), (QList<QStringList>{{"G1", "F1", "3", "3"}}));
    EXPECT_EQ(Query("Select LASTUPDATE From INVT_MT_BOMMASTER")[0][0].left(10), Today());
}

// A line's total is made of its unit cost as the column keeps it: a
// portion price finer than the unit cost's scale is rounded there first,
// whether the sheet goes as a set or line by line.
TEST_P(InsertTest, ALineTotalIsMadeOfItsStoredUnitCost) {
    // Only PostgreSQL enforces a column's scale, so the test is skipped on other engines.
    if (GetParam() != "postgres") GTEST_SKIP() << "SQLite keeps no scale";
    // Widening the portion price to six decimals keeps 1.23456 as stored. The line's unit cost
    // column then rounds it to 1.2346.
    db->Execute("Alter Table INVT_MT_ITEM Alter Column PORTIONUNITPRICE Type numeric(18,6)");
    db->Execute(
        "Insert Into INVT_MT_ITEM (ITEMCODE, ITEMNAME, PORTIONUNITPRICE) Values ('C1', 'One', "
        "1.23456)");
    for (const bool asSet : {true, false}) {
        SCOPED_TRACE(asSet ? "as a set" : "line by line");
        db->Execute("Delete From INVT_MT_BOM");
        // The same line is written both as a set and line by line, and each way must reach the
        // same rounded figures.
        form->WriteSheetAsSet = asSet;
        LoadSheet({{"Bom", {{"Group", "Item", "Type", "Comp", "Qty"}, {"G1", "F1", "D", "C1", 3}}}},
                  "Bom");
        ChooseTable("INVT_MT_BOM");
        Map({{"Group", "BOMGROUPCODE"},
             {"Item", "ITEMCODE"},
             {"Type", "TYPE"},
             {"Comp", "BOMITEMCODE"},
             {"Qty", "SERVEQTY"}});
        VerifyAndStart();
        // The total comes from the rounded unit cost: 3 × 1.2346 = 3.7038. From the raw price it
        // would be 3 × 1.23456 = 3.70368.
        EXPECT_EQ(Query("Select SERVEUNITCOST, SERVETOTALCOST From INVT_MT_BOM"),
                  (QList<QStringList>{{"1.2346", "3.7038"}}));
        EXPECT_EQ(Query("Select TOTALBOMCOST From INVT_MT_BOMMASTER"),
                  (QList<QStringList>{{"3.7038"}}));
    }
}

TEST_P(InsertTest, AFailingRecordStopsThePassKeepingWhatWasSavedAndNothingOfIt) {
    // Verify cannot know the table's own rules: a second item named Apple
    // is refused by the database when it is written.
    db->Execute("Create Unique Index XL_ONE_NAME On MT_ITEM (ITEMNAME)");
    // B2 has the same name as A1, so the unique index refuses it when it is written, after Verify
    // has let it through.
    LoadSheet({{"Items",
                {{"Code", "Name", "Plu", "Desc", "When"},
                 {"A1", "Apple", "PA", "Apple", {QDate(2024, 1, 31)}},
                 {"B2", "Apple", "PB", "Bread", QVariant()},
                 {"C3", "Cake", "PC", "Cake", QVariant()}}}},
              "Items");
    ChooseTable("MT_ITEM");
    Map({{"Code", "ITEMCODE"},
         {"Name", "ITEMNAME"},
         {"Plu", "PLUCODE"},
         {"Desc", "POSDESCRIPTION"},
         {"When", "DATECREATED"}});
    form->CVerify_Click();
    // Start is clicked without answering any question here. The single error expected below has to
    // come from the refused B2 row.
    form->CStart_Click();
    ASSERT_EQ(op.errors.size(), 1);
    EXPECT_EQ(op.errors[0].ErrProcName, "CStart_Click");
    // Row 3 counts the heading as row 1, so it is B2.
    EXPECT_TRUE(op.errors[0].ErrDescription.contains("Row 3"))
        << op.errors[0].ErrDescription.toStdString();
    // A1 stays as saved, date included. C3, after the failure, is never written.
    EXPECT_EQ(Query("Select ITEMCODE, DATECREATED From MT_ITEM"),
              (QList<QStringList>{{"A1", "2024-01-31"}}));
    // The PLU made for the failing row before its item was refused is gone with it.
    EXPECT_EQ(Query("Select PLUCODE From MT_PLU"), (QList<QStringList>{{"PA"}}));
    // The pass stopped, so the done message must not be the last message shown.
    EXPECT_NE(op.LastMessage(), "Insert Done.");
}

TEST_P(InsertTest, QuotesInKeysAndValuesAreStoredAsTyped) {
    // A single quote and a double quote test how texts are passed to SQL.
    LoadSheet({{"Members", {{"No", "Name"}, {"M1", "O'Neil"}, {"M2", "Quote \" here"}}}},
              "Members");
    ChooseTable("CLUB_MT_MEMBER");
    Map({{"No", "MEMBERCODE"}, {"Name", "MEMBERNAME"}});
    VerifyAndStart();
    // A second Start has to find M1 and M2 by the same keys and update them in place.
    form->CStart_Click();
    EXPECT_EQ(Query("Select MEMBERCODE, MEMBERNAME From CLUB_MT_MEMBER Order By MEMBERCODE"),
              (QList<QStringList>{{"M1", "O'Neil"}, {"M2", "Quote \" here"}}));
}

TEST_P(InsertTest, AnEmptyCellWritesAnEmptyTextAndAnEmptyDateStaysNull) {
    // Each case names a table with its code, name, a text column and a date column.
    static const struct {
        const char* table;
        const char* code;
        const char* name;
        const char* text;  // a text column the empty cell is mapped to
        const char* date;
    } kCases[] = {
        {"CLUB_MT_MEMBER", "MEMBERCODE", "MEMBERNAME", "ADDRESS1", "BIRTHDATE"},
        {"INVT_MT_ITEM", "ITEMCODE", "ITEMNAME", "REFSEASONCODE", "DATECREATED"},
        {"MT_ITEM", "ITEMCODE", "ITEMNAME", "REMARK", "DATECREATED"},
        {"INVT_MT_ITEMGROUP", "ITEMGROUPCODE", "ITEMGROUPNAME", "PARENTGROUPCODE", "LASTUPDATE"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.table);
        // The data row fills only Code and Name, so the Text and Date cells are empty.
        LoadSheet({{"Sheet", {{"Code", "Name", "Text", "Date"}, {"K1", "One"}}}}, "Sheet");
        ChooseTable(c.table);
        Map({{"Code", c.code}, {"Name", c.name}, {"Text", c.text}, {"Date", c.date}});
        // This counts the rows whose text is an empty string and whose date is NULL. The expected
        // count is 1.
        const QString empty = QString("Select Count(*) From %1 Where %2 = '' And %3 Is Null")
                                  .arg(c.table, c.text, c.date);
        VerifyAndStart();
        EXPECT_EQ(Query(empty), (QList<QStringList>{{"1"}}));
        // An update empties a stored text the same way.
        db->Execute(QString("Update %1 Set %2 = 'x'").arg(c.table, c.text));
        // The stored x is written over with the empty text on this update.
        form->CStart_Click();
        EXPECT_EQ(form->InsertTotals.updated, 1);
        EXPECT_EQ(Query(empty), (QList<QStringList>{{"1"}}));
    }
}

TEST_P(InsertTest, NumericCodesAreStoredAndFoundAgainAsTheirText) {
    // A 13-digit barcode, as shops use for PLU codes.
    const double barcode = 5012345678901.0;
    // Item 4004 has a portion price of 1.5, so the bill case costs 2 × 1.5 = 3.
    db->Execute(
        "Insert Into INVT_MT_ITEM (ITEMCODE, ITEMNAME, PORTIONUNITPRICE) Values ('4004', 'Salt', "
        "1.5)");
    struct Case {
        QString table;
        QList<QVariantList> rows;  // the heading first
        QList<QPair<QString, QString>> map;
        QString stored;
        QList<QStringList> expected;
    };
    // Each case's query joins the record with its companion, so a code must be stored as the same
    // text on both sides to match.
    const Case cases[] = {
        {"MT_ITEM",
         {{"Code", "Name", "Plu", "Desc"},
          {1002, "Tea", barcode, "Tea"},
          {1003, "Milk", 1003, "Milk"}},
         {{"Code", "ITEMCODE"},
          {"Name", "ITEMNAME"},
          {"Plu", "PLUCODE"},
          {"Desc", "POSDESCRIPTION"}},
         "Select I.ITEMCODE, P.PLUCODE From MT_ITEM I Join MT_PLU P On P.ITEMCODE = I.ITEMCODE "
         "Order By I.ITEMCODE, P.PLUCODE",
         {{"1002", "5012345678901"}, {"1003", "1003"}}},
        {"MT_PLU",
         {{"Plu", "Item", "Desc", "Qty"}, {barcode + 1, 2002, "Jam", 1}},
         {{"Plu", "PLUCODE"}, {"Item", "ITEMCODE"}, {"Desc", "POSDESCRIPTION"}, {"Qty", "UOMQTY"}},
         "Select P.PLUCODE, I.ITEMCODE, I.ITEMNAME From MT_PLU P Join MT_ITEM I On I.ITEMCODE = "
         "P.ITEMCODE Where I.ITEMCODE = '2002'",
         {{"5012345678902", "2002", "Jam"}}},
        {"INVT_MT_ITEM",
         {{"Code", "Name"}, {3003, "Rice"}},
         {{"Code", "ITEMCODE"}, {"Name", "ITEMNAME"}},
         "Select I.ITEMCODE, P.PLUCODE From INVT_MT_ITEM I Join INVT_MT_PLU P On P.ITEMCODE = "
         "I.ITEMCODE",
         {{"3003", "3003"}}},
        {"INVT_MT_BOM",
         {{"Group", "Item", "Type", "Comp", "Qty"}, {40, 3003, "D", 4004, 2}},
         {{"Group", "BOMGROUPCODE"},
          {"Item", "ITEMCODE"},
          {"Type", "TYPE"},
          {"Comp", "BOMITEMCODE"},
          {"Qty", "SERVEQTY"}},
         "Select B.BOMGROUPCODE, B.ITEMCODE, B.BOMITEMCODE, B.SERVETOTALCOST, M.TOTALBOMCOST From "
         "INVT_MT_BOM B Join INVT_MT_BOMMASTER M On M.BOMGROUPCODE = B.BOMGROUPCODE And "
         "M.ITEMCODE = B.ITEMCODE",
         {{"40", "3003", "4004", "3", "3"}}},
    };
    // Each table is imported, then the same sheet is imported again. The second Start must find
    // every key.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        LoadSheet({{"Codes", c.rows}}, "Codes");
        ChooseTable(c.table);
        Map(c.map);
        VerifyAndStart();
        // The same sheet again finds every record and companion it wrote.
        form->CStart_Click();
        ASSERT_TRUE(op.errors.isEmpty()) << op.errors[0].ErrDescription.toStdString();
        EXPECT_EQ(form->InsertTotals.inserted, 0);
        // Every data row is updated and none is inserted. The heading row is not counted.
        EXPECT_EQ(form->InsertTotals.updated, c.rows.size() - 1);
        EXPECT_EQ(Query(c.stored), c.expected);
    }
}

TEST_P(InsertTest, AnyChangeAfterVerifyDisablesStartUntilTheNextVerify) {
    // Each entry is a change made after a successful Verify that must disable Start.
    const struct {
        const char* change;
        std::function<void()> apply;
    } kChanges[] = {
        {"workbook", [&] { form->TxtField_Validate(Minsert::kWorkbookPath); }},
        {"sheet", [&] { form->ChooseSheet("Bad"); }},
        {"table", [&] { form->ChooseTable("MT_PLU"); }},
        {"mapping",
         [&] {
             Map({{"Name", ""}});
         }},
        {"match file",
         [&] {
             form->TxtField[Minsert::kMatchName].text = "saved";
             form->TxtField_Validate(Minsert::kMatchName);
         }},
    };
    for (const auto& c : kChanges) {
        SCOPED_TRACE(c.change);
        // A clean sheet verified, and one whose code Verify would reject.
        LoadSheet({{"Good", {{"Code", "Name"}, {"G1", "Good"}}},
                   {"Bad", {{"Code", "Name"}, {"B 1", "Bad"}, {QVariant(), "Blank"}}}},
                  "Good");
        ChooseTable("MT_ITEM");
        Map({{"Code", "ITEMCODE"}, {"Name", "ITEMNAME"}});
        // A match file is saved under this name before Verify, and the match-file change validates
        // the same name again.
        form->TxtField[Minsert::kMatchName].text = "saved";
        form->CSave_Click();
        form->CVerify_Click();
        ASSERT_TRUE(form->CStart.enabled);
        c.apply();
        EXPECT_FALSE(form->CStart.enabled);
        op.messages.clear();
        // Clicking the disabled Start must neither show a message nor write a row.
        form->CStart_Click();
        EXPECT_TRUE(op.messages.isEmpty());
        EXPECT_EQ(Query("Select Count(*) From MT_ITEM"), (QList<QStringList>{{"0"}}));
        // The match name is cleared, so the next case begins without one.
        form->TxtField[Minsert::kMatchName].text.clear();
    }
    // Verify enables Start again, on what it checked.
    form->ChooseSheet("Bad");
    Map({{"Code", "ITEMCODE"}, {"Name", "ITEMNAME"}});
    // Verify enables Start even when it rejects rows. The grid then lists the two rows of Bad.
    form->CVerify_Click();
    EXPECT_TRUE(form->CStart.enabled);
    EXPECT_EQ(form->SC[Minsert::kResultGrid]->Rows(), 2);
}

TEST_P(InsertTest, AnXlsxWorkbookImportsAsTheSameXlsDoes) {
    // Row 1002 uses a number cell as its code, and C 3 has a blank in its code, so it is rejected
    // in both formats.
    const QList<TestSheet> sheets{{"Items",
                                   {{"Code", "Name", "Price", "When", "Remark"},
                                    {"A1", "Apple", 1.5, QDate(2024, 1, 31), "ripe"},
                                    {1002, "Bread", 12, QDate(1999, 12, 31), QVariant()},
                                    {"C 3", "Cake", 3, QVariant(), "rejected"}}}};
    const QString written =
        "Select ITEMCODE, ITEMNAME, UNITPRICE, DATECREATED, REMARK From MT_ITEM Order By ITEMCODE";
    QList<QList<QStringList>> results;
    QList<QByteArray> verdicts;
    for (const QString file : {"Book.xls", "Book.xlsx"}) {
        SCOPED_TRACE(file.toStdString());
        db->Execute("Delete From MT_PLU");
        db->Execute("Delete From MT_ITEM");
        // The verdict files are removed first, so the files read afterwards were written by this
        // run alone.
        for (const char* verdict : {"OK", "STRINGERROR"})
            QFile::remove(home + "/EXCEL/Book_Migrate_" + verdict + ".txt");
        LoadSheet(sheets, "Items", file);
        ChooseTable("MT_ITEM");
        Map({{"Code", "ITEMCODE"},
             {"Name", "ITEMNAME"},
             {"Price", "UNITPRICE"},
             {"When", "DATECREATED"},
             {"Remark", "REMARK"}});
        VerifyAndStart();
        results << Query(written);
        verdicts << VerdictFile("OK") + VerdictFile("STRINGERROR");
    }
    // 1002 is stored as text and sorts before A1. The empty remark cell is stored as an empty
    // text.
    EXPECT_EQ(results[0], (QList<QStringList>{{"1002", "Bread", "12", "1999-12-31", ""},
                                              {"A1", "Apple", "1.5", "2024-01-31", "ripe"}}));
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(verdicts[1], verdicts[0]);
}

INSTANTIATE_ON_ENGINES(InsertTest);

}  // namespace
