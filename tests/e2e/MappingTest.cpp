/*
 * Drives the import form end to end through FormFixture: a sheet is loaded, a table chosen, its
 * columns mapped, and a match file saved under home's EXCEL folder is applied again when another
 * sheet is chosen or a match name is typed. The checks read the mapping grid's column 1, which
 * holds the TILL field for each sheet column, along with UsedFieldList, TABLENAME and the messages
 * recorded by op. MappingTest cases run once per engine. CompanyPick and SheetPreview build their
 * own Minsert over a temporary directory.
 */
#include <QFile>
#include <QTextStream>

#include "FormFixture.h"
#include "TestWorkbook.h"
#include "base/LineField.h"
#include "workbook/SheetConnection.h"
#include "workbook/SheetDump.h"

namespace {

using MappingTest = FormFixture;

// Writes a file whole (a match file, as a user or another program left it).
void WriteFile(const QString& path, const QByteArray& text) {
    // ASSERT_* inside a void helper returns only from this helper, so the calling test keeps
    // running after a failed write.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(text), text.size());
}

// Gives one entry per sheet column, in row order, with the text of column 1; an empty entry means
// that column is unmapped.
QStringList TillFields(const Grid& mapping) {
    QStringList fields;
    for (int r = 0; r < mapping.Rows(); ++r) fields << mapping.CellText(r, 1);
    return fields;
}

// The two sheets share no column name, so only position can carry the mapping from Twelve over to
// Ten.
TEST_P(MappingTest, AMatchFileWithoutNamesReappliesToTheNextSheetByPosition) {
    QVariantList twelve, ten;
    for (int i = 1; i <= 12; ++i) twelve << "C" + QString::number(i);
    for (int i = 1; i <= 10; ++i) ten << "D" + QString::number(i);
    LoadSheet({{"Twelve", {twelve}}, {"Ten", {ten}}}, "Twelve");
    ChooseTable("MT_ITEM");
    // Maps positions 1, 3 and 12, so the saved file holds Field_1 to Field_12, with empty quotes
    // for each unmapped position.
    Map({{"C1", "ITEMCODE"}, {"C3", "UNITPRICE"}, {"C12", "UOM"}});
    form->TxtField[Minsert::kMatchName].text = "items";
    form->CSave_Click();
    EXPECT_EQ(op.LastMessage(), "Save Completed.");
    QFile saved(home + "/EXCEL/items.ini");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Each key goes on its own CRLF-ended line and each value is single-quoted, with Field_2
    // written even though it is empty.
    EXPECT_TRUE(saved.readAll().startsWith(
        "[MatchField]\r\nTableName='MT_ITEM'\r\nField_1='ITEMCODE'\r\nField_2=''\r\n"
        "Field_3='UNITPRICE'\r\n"));

    // A lower-case table name in the file still finds its catalogue entry,
    // and a file saved before the sheet's column names were kept maps by
    // position whatever the names.
    saved.close();
    QByteArray text = [&] {
        QFile f(saved.fileName());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // A lower-case table name must still be found, and it must reach the stored name in upper case
    // (see the TABLENAME check).
    text.replace("'MT_ITEM'", "'mt_plu'");
    // Cutting the file at the first Name_ key leaves only TableName and Field_ lines, so no column
    // names are there to match by.
    text.truncate(text.indexOf("Name_1="));
    WriteFile(saved.fileName(), text);

    ASSERT_TRUE(form->ChooseSheet("Ten"));
    // By position, C1 gives ITEMCODE to row 0 and C3 gives UNITPRICE to row 2. C12's UOM has no
    // twelfth row on a ten-column sheet, so it is dropped.
    const QStringList expected{"ITEMCODE", "", "UNITPRICE", "", "", "", "", "", "", ""};
    EXPECT_EQ(TillFields(*form->SC[Minsert::kMappingGrid]), expected);
    EXPECT_EQ(form->TABLENAME.text, "MT_PLU");
    EXPECT_EQ(form->LCombo[Minsert::kTableList].Text(), "[Ver 8.0] Multi Plu");
    // The used fields are quoted, comma-joined and in row order, with unmapped rows skipped.
    EXPECT_EQ(form->UsedFieldList, "'ITEMCODE','UNITPRICE'");
}

TEST_P(MappingTest, AMatchFileOnASheetOfOtherColumnsMapsByNameAndSaysWhatDidNotMatch) {
    // "item code " has a trailing space and "ITEM NAME" differs in case, yet both map below, so
    // name matching ignores case and surrounding spaces.
    LoadSheet({{"Items", {{"Item Code", "Item Name", "PLU Code", "Price"}}},
               {"Stock", {{"item code ", "Portion Price", "ITEM NAME"}}}},
              "Items");
    ChooseTable("MT_ITEM");
    Map({{"Item Code", "ITEMCODE"},
         {"Item Name", "ITEMNAME"},
         {"PLU Code", "PLUCODE"},
         {"Price", "UNITPRICE"}});
    form->TxtField[Minsert::kMatchName].text = "items";
    form->CSave_Click();
    QFile saved(home + "/EXCEL/items.ini");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains(
        "Name_1='Item Code'\r\nName_2='Item Name'\r\nName_3='PLU Code'\r\nName_4='Price'\r\n"));

    op.messages.clear();
    ASSERT_TRUE(form->ChooseSheet("Stock"));
    // Portion Price has no entry in the file, so its row stays empty.
    EXPECT_EQ(TillFields(*form->SC[Minsert::kMappingGrid]),
              (QStringList{"ITEMCODE", "", "ITEMNAME"}));
    EXPECT_EQ(form->UsedFieldList, "'ITEMCODE','ITEMNAME'");
    // The message names the sheet columns missing from the file first, then the file's columns
    // missing from the sheet, each one quoted.
    const QString told =
        "The sheet's columns differ from those the match file items was saved with: columns "
        "were matched by name. Not in the match file, left unmapped: 'Portion Price'. In the "
        "match file but not in the sheet: 'PLU Code', 'Price'.";
    ASSERT_EQ(op.messages.size(), 1);
    EXPECT_EQ(op.messages[0].text, told);
    EXPECT_EQ(op.messages[0].icon, MsgIcon::Exclamation);
    // MatchMisfit keeps the same text that was shown.
    EXPECT_EQ(form->MatchMisfit, told);

    // The sheet it was saved from fits again, silently.
    op.messages.clear();
    // The names match exactly here, so no message is raised and MatchMisfit is cleared.
    ASSERT_TRUE(form->ChooseSheet("Items"));
    EXPECT_EQ(TillFields(*form->SC[Minsert::kMappingGrid]),
              (QStringList{"ITEMCODE", "ITEMNAME", "PLUCODE", "UNITPRICE"}));
    EXPECT_TRUE(op.messages.isEmpty());
    EXPECT_EQ(form->MatchMisfit, "");

    // Naming the file before any sheet is chosen has no columns to fit.
    form->ChooseWorkbook(home + "/EXCEL/Book.xls");
    form->TxtField_Validate(Minsert::kMatchName);
    EXPECT_TRUE(op.messages.isEmpty());
    EXPECT_EQ(form->MatchMisfit, "");
}

TEST_P(MappingTest, AMatchNameThatLeavesTheExcelFolderIsRefused) {
    LoadSheet({{"Items", {{"Code"}}}}, "Items");
    ChooseTable("MT_ITEM");
    // This name climbs out of the EXCEL folder.
    form->TxtField[Minsert::kMatchName].text = "../outside";
    form->CSave_Click();
    EXPECT_TRUE(op.LastMessage().startsWith("Invalid Match File Name"));
    // Nothing may be written one level above EXCEL.
    EXPECT_FALSE(QFile::exists(home + "/outside.ini"));
}

TEST_P(MappingTest, TheDropDownOffersTheTablesUnusedColumnsButNeverId) {
    LoadSheet({{"Items", {{"Code", "Name"}}}}, "Items");
    ChooseTable("MT_ITEM");
    Map({{"Code", "ITEMCODE"}});
    // Opens the editor on row 1 (Name), which is unmapped while row 0 holds ITEMCODE.
    form->SC_BeforeEdit(Minsert::kMappingGrid, 1, 1);
    const QStringList offered = form->SC[Minsert::kMappingGrid]->ComboItems();
    // The first entry is empty so that a row can be unmapped.
    EXPECT_EQ(offered.value(0), "");
    EXPECT_TRUE(offered.contains("ITEMNAME"));
    EXPECT_TRUE(offered.contains("UOMQTY"));  // the PLU table's columns too
    // A field mapped by another row is not offered again.
    EXPECT_FALSE(offered.contains("ITEMCODE"));
    EXPECT_FALSE(offered.contains("ID"));
    // The row has no field, so the empty entry is the one selected.
    EXPECT_EQ(form->SC[Minsert::kMappingGrid]->ListIndex(), 0);
}

TEST_P(MappingTest, ANewMatchNameKeepsTheMappingAndSavingOverAFileAsksFirst) {
    LoadSheet({{"Items", {{"Code", "Name"}}}}, "Items");
    ChooseTable("MT_ITEM");
    Map({{"Code", "ITEMCODE"}, {"Name", "ITEMNAME"}});
    // Typing a name of no file yet and leaving the box applies nothing.
    form->TxtField[Minsert::kMatchName].text = "fresh";
    // A name that has no file behind it leaves the grid, the used fields and the table untouched.
    form->TxtField_Validate(Minsert::kMatchName);
    EXPECT_EQ(TillFields(*form->SC[Minsert::kMappingGrid]), (QStringList{"ITEMCODE", "ITEMNAME"}));
    EXPECT_EQ(form->UsedFieldList, "'ITEMCODE','ITEMNAME'");
    EXPECT_EQ(form->TABLENAME.text, "MT_ITEM");
    form->CSave_Click();
    EXPECT_EQ(op.LastMessage(), "Save Completed.");
    // No file existed, so the save asks nothing.
    EXPECT_TRUE(op.questions.isEmpty());
    const QString path = home + "/EXCEL/fresh.ini";
    const auto saved = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_TRUE(saved().contains("Field_1='ITEMCODE'\r\nField_2='ITEMNAME'"));

    // Replacing it asks; No keeps the file as it was.
    Map({{"Name", ""}});
    // The queued answer No is given to the next yes/no question.
    op.yesNoAnswers = {false};
    form->CSave_Click();
    EXPECT_EQ(op.questions, QStringList{"Confirm to Replace the Match File fresh ?"});
    EXPECT_EQ(op.LastMessage(), "Save Cancel.");
    // The file still holds the earlier mapping.
    EXPECT_TRUE(saved().contains("Field_2='ITEMNAME'"));
    op.yesNoAnswers = {true};
    form->CSave_Click();
    EXPECT_EQ(op.LastMessage(), "Save Completed.");
    EXPECT_TRUE(saved().contains("Field_2=''"));
}

// A match file typed in the match-name box is applied whole or not at all:
// one that cannot be leaves the table and the mapping as they were, and the
// operator is told which file, table or field is the matter.
TEST_P(MappingTest, AMatchFileThatCannotBeAppliedLeavesTheMappingAndSaysWhy) {
    // Each case writes a match file under its own name, validates that name, and expects one
    // message and the earlier state kept.
    const struct {
        const char* name;
        const char* text;  // the file's; nullptr: no file
        MsgIcon icon;
        const char* told;  // after the file's path
    } kCases[] = {
        {"none", nullptr, MsgIcon::Exclamation, " does not exist: the mapping is left as it is."},
        {"old", "[MatchField]\r\nTableName='MT_ITEMS_OLD'\r\nField_1='UOM'\r\nField_2='UOM'\r\n",
         MsgIcon::Critical,
         " names the table \"MT_ITEMS_OLD\", which is not in the catalogue: the file was not "
         "applied !!!"},
        {"unknown", "[MatchField]\r\nTableName='MT_PLU'\r\nField_1='PLUCODE'\r\nField_2='COST'\r\n",
         MsgIcon::Critical,
         " was not applied: COST is not a TILL field of MT_PLU (Excel field Name) !!!"},
        {"twice",
         "[MatchField]\r\nTableName='MT_PLU'\r\nField_1='plucode'\r\nField_2=' PLUCODE '\r\n",
         MsgIcon::Critical,
         " was not applied: TILL field PLUCODE is mapped from two Excel fields, Code and Name !!!"},
    };
    LoadSheet({{"Items", {{"Code", "Name"}}}}, "Items");
    ChooseTable("MT_ITEM");
    Map({{"Code", "ITEMCODE"}, {"Name", "ITEMNAME"}});
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const QString path = home + "/EXCEL/" + c.name + ".ini";
        // The "none" case writes no file, so the path is missing.
        if (c.text) WriteFile(path, c.text);
        // Messages are cleared per case so that the size check counts only this case's message.
        op.messages.clear();
        form->TxtField[Minsert::kMatchName].text = c.name;
        form->TxtField_Validate(Minsert::kMatchName);
        ASSERT_EQ(op.messages.size(), 1);
        EXPECT_EQ(op.messages[0].text, "Match file " + path + c.told);
        EXPECT_EQ(op.messages[0].icon, c.icon);
        EXPECT_EQ(form->MatchNotApplied, "Match file " + path + c.told);
        // A rejected file leaves the table, its list entry and the grid as they were.
        EXPECT_EQ(form->TABLENAME.text, "MT_ITEM");
        EXPECT_EQ(form->LCombo[Minsert::kTableList].Text(), "[Ver 8.0] Item");
        EXPECT_EQ(TillFields(*form->SC[Minsert::kMappingGrid]),
                  (QStringList{"ITEMCODE", "ITEMNAME"}));
    }
    // A file that can be is applied, in the table's own spelling of its names.
    WriteFile(home + "/EXCEL/spaced.ini",
              "[MatchField]\r\nTableName=' mt_plu '\r\nField_1=' plucode '\r\n"
              "Field_2='ItemCode'\r\n");
    form->TxtField[Minsert::kMatchName].text = "spaced";
    // The spaced and lower-case names are trimmed and put in the table's own spelling: MT_PLU,
    // PLUCODE and ITEMCODE.
    form->TxtField_Validate(Minsert::kMatchName);
    // A file that applies clears MatchNotApplied.
    EXPECT_EQ(form->MatchNotApplied, "");
    EXPECT_EQ(form->TABLENAME.text, "MT_PLU");
    EXPECT_EQ(TillFields(*form->SC[Minsert::kMappingGrid]), (QStringList{"PLUCODE", "ITEMCODE"}));
}

// A match file applied before the database was connected could not be held
// to its table's fields: Verify holds the mapping to them before any row.
TEST_P(MappingTest, VerifyRefusesAMappedFieldTheTableLacks) {
    // A second form with no database, so the match file cannot be checked against table fields
    // when it is applied.
    Minsert unconnected(op, home);
    unconnected.CheckExistFolder();
    unconnected.LoadLCombo();
    WriteWorkbook(home + "/EXCEL/Book.xls",
                  {{"Items", {{"Code", "Name", "Cost"}, {"A1", "Apple", 2}}}});
    WriteFile(home + "/EXCEL/items.ini",
              "[MatchField]\r\nTableName='MT_ITEM'\r\nField_1='ITEMCODE'\r\n"
              "Field_2='ITEMNAME'\r\nField_3='COST'\r\n");
    // The name is set before the workbook, so choosing the sheet applies the file.
    unconnected.TxtField[Minsert::kMatchName].text = "items";
    unconnected.ChooseWorkbook(home + "/EXCEL/Book.xls");
    ASSERT_TRUE(unconnected.ChooseSheet("Items"));
    // Without a connection COST is accepted and the file counts as applied.
    ASSERT_EQ(unconnected.MatchNotApplied, "");
    unconnected.ConnectTarget(target);
    ASSERT_TRUE(unconnected.Connected());
    // Once connected, Verify finds COST missing from MT_ITEM and stops before reading any row, so
    // the total is 0 and Start stays disabled.
    unconnected.CVerify_Click();
    EXPECT_EQ(op.LastMessage(), "COST is not a TILL field of MT_ITEM (Excel field Cost) !!!");
    EXPECT_FALSE(unconnected.CStart.enabled);
    EXPECT_EQ(unconnected.VerifyResult.total, 0);
    EXPECT_TRUE(op.errors.isEmpty());
}

TEST_P(MappingTest, TheEditorOpensOnTheCellsOwnColumn) {
    LoadSheet({{"Items", {{"Code", "Name"}}}}, "Items");
    ChooseTable("MT_ITEM");
    Map({{"Code", "ITEMCODE"}});
    const Grid& mapping = *form->SC[Minsert::kMappingGrid];
    // Row 0 holds ITEMCODE, so that field appears once in the list and is the one selected.
    form->SC_BeforeEdit(Minsert::kMappingGrid, 0, 1);
    EXPECT_EQ(mapping.ComboItems().value(mapping.ListIndex()), "ITEMCODE");
    EXPECT_EQ(mapping.ComboItems().count("ITEMCODE"), 1);
    // On row 1, ITEMCODE is taken by row 0, so it is left out and the empty entry is selected.
    form->SC_BeforeEdit(Minsert::kMappingGrid, 1, 1);
    EXPECT_EQ(mapping.ListIndex(), 0);
    EXPECT_FALSE(mapping.ComboItems().contains("ITEMCODE"));
}

// Instantiates the MappingTest cases once per engine; GetParam gives the engine's name.
INSTANTIATE_ON_ENGINES(MappingTest);

// The company directory of the program folder fills the connection fields.
TEST(CompanyPick, ADoubleClickFillsTheDatabaseDetails) {
    QTemporaryDir dir;
    // Form_Load reads the company list from this file in the form's program folder.
    ASSERT_TRUE(QFile::copy(QString(XLSLOAD_SOURCE_DIR) + "/tests/support/companies/CompFile.mdb",
                            dir.filePath("CompFile.mdb")));
    RecordingOperator op;
    Minsert form(op, dir.path());
    form.Form_Load();
    ASSERT_EQ(form.SC[Minsert::kCompanyList]->Rows(), 10);
    // Row -1 is the header row.
    EXPECT_EQ(form.SC[Minsert::kCompanyList]->CellText(-1, 0), "Code");
    // An ASSERT inside the lambda returns only from the lambda, and the test keeps going.
    const auto pick = [&](const QString& code) { ASSERT_TRUE(form.PickCompany(code)); };
    pick("C002");
    EXPECT_EQ(form.TxtField[Minsert::kServerName].text, "srv-north");
    EXPECT_EQ(form.TxtField[Minsert::kDatabaseName].text, "TILLNORTH");
    EXPECT_EQ(form.TxtField[Minsert::kUserId].text, "admin");
    EXPECT_EQ(form.TxtField[Minsert::kPassword].text, "p@ss;word");
    pick("C009");  // NULL server and user keep the previous texts
    EXPECT_EQ(form.TxtField[Minsert::kServerName].text, "srv-north");
    EXPECT_EQ(form.TxtField[Minsert::kDatabaseName].text, "DB9");
    EXPECT_EQ(form.TxtField[Minsert::kPassword].text, "nine");
    // A code containing a quote must still be found.
    pick("O'NEIL");
    EXPECT_EQ(form.TxtField[Minsert::kServerName].text, "srv8");
    EXPECT_EQ(form.TxtField[Minsert::kPassword].text, "q");
    pick("C007");  // decrypts without the marker: no usable password
    EXPECT_EQ(form.TxtField[Minsert::kPassword].text, "");
    EXPECT_TRUE(op.errors.isEmpty());
    // Filling in the details does not enable Verify.
    EXPECT_FALSE(form.CVerify.enabled);
}

// The sheet is shown as the program reads it, before any mapping: its
// first hundred rows are the first lines of the dump (dates as dates, codes
// as text), numbered as the sheet numbers them; another workbook clears it.
TEST(SheetPreview, TheFirstRowsAreTheDumpsAndGoWithTheWorkbook) {
    QTemporaryDir dir;
    QList<QVariantList> rows{{"Code", "Name", "Price", "Since"}};
    // The 150 data rows carry five-digit zero-padded codes that must stay text, names holding a
    // tab, and date serials given a date format.
    for (int i = 1; i <= 150; ++i)
        rows << QVariantList{QString("%1").arg(i, 5, 10, QChar('0')), "Item\t" + QString::number(i),
                             i * 1.25,
                             QVariant::fromValue(FormattedNumber{44000.0 + i, "yyyy-mm-dd"})};
    const QString path = dir.filePath("Items.xls");
    WriteWorkbook(path, {{"Items", rows}, {"Few", {{"Code"}, {"A1"}}}});
    RecordingOperator op;
    Minsert form(op, dir.path());
    form.Form_Load();
    form.ChooseWorkbook(path);
    ASSERT_TRUE(form.ChooseSheet("Items"));

    QString dump;
    {
        QTextStream out(&dump);
        WriteSheetDump(*SheetConnection::OpenWorkbook(path), "Items", out);
    }
    const QStringList lines = dump.split('\n');
    const Grid& preview = *form.SheetPreview;
    ASSERT_EQ(preview.Rows(), Minsert::kPreviewRows);
    const auto line = [&](int row) {
        QStringList cells;
        for (int c = 0; c < preview.Cols(); ++c) cells << LineField(preview.CellText(row, c));
        return cells.join('\t');
    };
    for (int r = -1; r < preview.Rows(); ++r) EXPECT_EQ(line(r), lines[r + 1]) << r;
    EXPECT_EQ(preview.CellText(0, 0), "00001");
    EXPECT_EQ(preview.CellText(0, 3), "2020-06-19");
    // Column -1 numbers rows as the sheet does: data row 0 is sheet row 2 because the header is
    // row 1, so row 99 is 101.
    EXPECT_EQ(preview.CellText(0, -1), "2");
    EXPECT_EQ(preview.CellText(99, -1), "101");
    // Only kPreviewRows of the 150 rows are shown, and the tab text gives both counts.
    EXPECT_EQ(form.ResultTabs.Text(), "Sheet (first 100 of 150 rows)");
    EXPECT_EQ(form.ResultTabs.listIndex, Minsert::kPreviewTab);

    ASSERT_TRUE(form.ChooseSheet("Few"));
    // Few has one data row under its header, and the tab uses the singular.
    EXPECT_EQ(preview.Rows(), 1);
    EXPECT_EQ(form.ResultTabs.Text(), "Sheet (1 row)");

    // Choosing a workbook that cannot be opened empties the preview to 0 by 0 and resets the tab
    // text.
    form.ChooseWorkbook(dir.filePath("Missing.xls"));
    EXPECT_EQ(preview.Rows(), 0);
    EXPECT_EQ(preview.Cols(), 0);
    EXPECT_EQ(form.ResultTabs.Text(), "Sheet");
}

}  // namespace
