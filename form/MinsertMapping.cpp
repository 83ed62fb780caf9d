// Choosing the target table, the mapping grid and match files.
#include <QFileInfo>

#include "base/TextUtil.h"
#include "database/DbConnection.h"
#include "form/Minsert.h"
#include "mapping/ColumnDiscovery.h"
#include "mapping/MappingCheck.h"
#include "mapping/MatchFile.h"
#include "mapping/MatchFit.h"
#include "mapping/SelectLists.h"

namespace {
// Blanks the TILL Field column of every row. The Excel names in column 0 stay, so a later match
// file can still be fitted to them.
void ClearTillFields(Grid& mapping) {
    for (int i = 0; i < mapping.Rows(); ++i) mapping.SetCellText(i, 1, "");
}
}  // namespace

// Every choice here undoes what Verify checked. A table choice then loads that table's rules; a
// sheet choice rebuilds the mapping from the new sheet.
void Minsert::LCombo_Click(int index) {
    Handle("LCombo_Click", [&] {
        DisableStartUntilVerify();
        ClearResults();
        if (index == kTableList) {
            // List1 holds the table names in the same order as the labels LCombo(1) shows, so the
            // index carries over. An index of -1 means no table, and TABLENAME is emptied.
            List1[kTableNames].listIndex = LCombo[kTableList].listIndex;
            if (List1[kTableNames].listIndex < 0) {
                TABLENAME.text.clear();
                return;
            }
            TABLENAME.text = List1[kTableNames].Text();
            LoadMustDoList();
        } else if (index == kSheetList) {
            // The sheet is opened first because the mapping grid and the preview read its columns.
            // The match file is applied last because it fits itself to the mapping's rows.
            ConnectExcelDSN();
            View_Data(kMappingGrid);
            ShowSheetPreview();
            MatchExcelName();
        }
    });
}

void Minsert::LoadHeader(int index) {
    Handle("LoadHeader", [&] {
        // Only the three grids on show have a layout.
        if (index != kCompanyList && index != kMappingGrid && index != kResultGrid) return;
        Grid& grid = *SC[index];
        switch (index) {
            case kCompanyList:
                // Column -1 is the row-header column, and the company list's percentages add up to
                // 100.
                grid.SetColWidthPercent(-1, 5);
                grid.SetColWidthPercent(0, 35);
                grid.SetColWidthPercent(1, 60);
                break;
            case kMappingGrid:
                grid.SetCellText(-1, 0, "Excel Field");
                grid.SetCellText(-1, 1, "TILL Field");
                grid.SetCellText(-1, 2, "Excel Data Type");
                // The columns fit side by side: no scroll bar hides a name.
                grid.SetColWidthPercent(-1, 5);
                grid.SetColWidthPercent(0, 31);
                grid.SetColWidthPercent(1, 36);
                grid.SetColWidthPercent(2, 27);
                // Only the TILL Field column picks from a list, and SC_BeforeEdit fills that list
                // each time a cell opens.
                grid.SetColCellType(1, Grid::kDropDownList);
                break;
            case kResultGrid:
                grid.SetColWidth(-1, 35);
                for (int c = 0; c < grid.Cols(); ++c) grid.SetColWidth(c, 150);
                break;
            default:
                break;
        }
    });
}

void Minsert::SC_AfterEdit(int index) {
    Handle("SC_AfterEdit", [&] {
        if (index != kMappingGrid) return;
        // The free function recounts the fields mapped so far from the grid, and LoadFieldList
        // leaves these out of the drop-down.
        UsedFieldList = ::UsedFieldList(*SC[kMappingGrid]);
        DisableStartUntilVerify();
    });
}

void Minsert::SC_BeforeEdit(int index, int row, int col) {
    Handle("SC_BeforeEdit", [&] {
        if (index != kMappingGrid || col != 1) return;
        LoadFieldList(ColumnListing::Unused);
        // The editor opens on the cell's own column, which the list leaves
        // out as used: leaving the editor without a choice keeps it.
        Grid& mapping = *SC[kMappingGrid];
        const QString current = mapping.CellText(row, 1);
        int at = mapping.ComboItems().indexOf(current);
        if (at < 0) {
            // LoadFieldList puts a blank entry at index 0, so the cell's own field goes right
            // after it. A cell holding ITEM_CODE with the choices blank, DESC, PRICE gets blank,
            // ITEM_CODE, DESC, PRICE, with ITEM_CODE selected. An empty cell finds the blank at 0.
            at = 1;
            mapping.ComboInsertItem(at, current);
        }
        mapping.SetListIndex(at);
    });
}

void Minsert::MatchExcelName() {
    Handle("MatchExcelName", [&] {
        Grid& mapping = *SC[kMappingGrid];
        const QString name = TxtField[kMatchName].text;
        MatchMisfit.clear();
        MatchNotApplied.clear();
        if (name.isEmpty()) {
            // With no name, the TILL fields are blanked and the used list is emptied, which leaves
            // every column unmapped.
            UsedFieldList.clear();
            ClearTillFields(mapping);
            DisableStartUntilVerify();
            return;
        }
        // A file is applied whole or not at all, and the operator is told
        // which file was not and why.
        const auto notApplied = [&](const QString& why, MsgIcon icon) {
            MatchNotApplied = why;
            op_.MsgBox(why, icon, "Message");
        };
        // Each refusal below returns before the mapping grid, the table or UsedFieldList changes.
        if (const QString problem = MatchNameProblem(name); !problem.isEmpty()) {
            notApplied(problem, MsgIcon::Critical);
            return;
        }
        // A name of no file yet may be one to save the mapping under: the
        // mapping made stays.
        const QString path = MatchFilePath(home_, name);
        if (!QFileInfo::exists(path)) {
            notApplied("Match file " + path + " does not exist: the mapping is left as it is.",
                       MsgIcon::Exclamation);
            return;
        }
        // The file is read against the current row count, which is 0 before a sheet is chosen.
        const MatchFile match = ReadMatchFile(path, mapping.Rows());
        const QString table = ColumnKey(match.tableName);
        // An empty key counts as not found, as does a name missing from List1's table names.
        const int tableAt = table.isEmpty() ? -1 : List1[kTableNames].items.indexOf(table);
        if (tableAt < 0) {
            notApplied("Match file " + path + " names the table \"" + match.tableName +
                           "\", which is not in the catalogue: the file was not applied !!!",
                       MsgIcon::Critical);
            return;
        }
        QStringList columns;
        for (int i = 0; i < mapping.Rows(); ++i) columns << mapping.CellText(i, 0);
        const MatchFit fit = FitMatchFile(match, columns);
        const QStringList tillFields = TillFields(table);
        // The candidate mapping is built on a scratch grid and checked with MappingProblem, so a
        // file that fails leaves the shown grid as it was.
        Grid fitted(false);
        fitted.SetCols(2);
        fitted.SetRows(mapping.Rows());
        for (int i = 0; i < mapping.Rows(); ++i) {
            fitted.SetCellText(i, 0, columns[i]);
            // Each fitted field takes the spelling of the table's own columns. That list is empty
            // while no database is connected.
            fitted.SetCellText(i, 1, TillFieldSpelling(fit.fields[i], tillFields));
        }
        if (const QString problem = MappingProblem(fitted, table, tillFields); !problem.isEmpty()) {
            notApplied("Match file " + path + " was not applied: " + problem, MsgIcon::Critical);
            return;
        }
        DisableStartUntilVerify();
        TABLENAME.text = table;
        LCombo[kTableList].listIndex = tableAt;
        // Setting the combo's index and raising its click reuses the table path: List1, TABLENAME
        // and the must-do lists follow, and the results are cleared.
        LCombo_Click(kTableList);
        for (int i = 0; i < mapping.Rows(); ++i) {
            mapping.SetCellType(i, 1, Grid::kDropDownList);
            mapping.SetCellText(i, 1, fitted.CellText(i, 1));
        }
        UsedFieldList = ::UsedFieldList(mapping);
        // Before a sheet is chosen there are no columns to fit.
        if (mapping.Rows() > 0 && !fit.Fits()) {
            // A misfit is reported only after the file was applied, so the fitted mapping stays
            // and MatchMisfit keeps the text shown.
            MatchMisfit = MatchMisfitText(name, fit);
            op_.MsgBox(MatchMisfit, MsgIcon::Exclamation, "Message");
        }
    });
}

void Minsert::CSave_Click() {
    Handle("CSave_Click", [&] {
        const Grid& mapping = *SC[kMappingGrid];
        // The checks run in order, and each one stops the save: no rows, no table, no name given,
        // a refused name, or a replace not confirmed.
        if (mapping.Rows() <= 0) {
            op_.MsgBox("Nothing to Save !!!", MsgIcon::Critical, "Message");
            op_.SetFocus("TxtField(4)");
            return;
        }
        if (LCombo[kTableList].listIndex < 0) {
            op_.MsgBox("Invalid Match Table !!!", MsgIcon::Critical, "Message");
            op_.SetFocus("LCombo(1)");
            return;
        }
        if (TxtField[kMatchName].text.isEmpty()) {
            TxtField[kMatchName].text =
                op_.InputBox("Please Key in a Match File Name to Save.", "Save File As", "")
                    .value_or(QString());
            if (TxtField[kMatchName].text.isEmpty()) {
                op_.MsgBox("Save Cancel.", MsgIcon::Exclamation, "Message");
                return;
            }
        }
        if (const QString problem = MatchNameProblem(TxtField[kMatchName].text);
            !problem.isEmpty()) {
            op_.MsgBox(problem, MsgIcon::Critical, "Message");
            return;
        }
        const QString path = MatchFilePath(home_, TxtField[kMatchName].text);
        if (QFileInfo::exists(path) &&
            !op_.AskYesNo("Confirm to Replace the Match File " + TxtField[kMatchName].text + " ?",
                          "Question")) {
            op_.MsgBox("Save Cancel.", MsgIcon::Exclamation, "Message");
            return;
        }
        // The file keeps TABLENAME and, row by row in grid order, each TILL field together with
        // its Excel column name.
        MatchFile match{TABLENAME.text, {}, {}};
        for (int i = 0; i < mapping.Rows(); ++i) {
            match.fields << mapping.CellText(i, 1);
            match.names << mapping.CellText(i, 0);
        }
        // A write failure is thrown to the handler rather than shown here, so no completion
        // message appears.
        if (!SaveMatchFile(path, match))
            throw AppError(ErrorNumber::FileAccess, "Path/File access error: the match file " +
                                                        path + " could not be written.");
        op_.MsgBox("Save Completed.", MsgIcon::Exclamation, "Message");
    });
}

void Minsert::CSearch_Click(int index) {
    Handle("CSearch_Click", [&] {
        // Workbooks and match files are browsed for in home/EXCEL, while the SQLite file is
        // browsed for from home itself.
        const QString folder = home_ + "/EXCEL";
        if (index == kBrowseWorkbook) {
            const QString path =
                op_.OpenFile("Open Workbook (.xls, .xlsx)", folder,
                             "Excel Files (*.xls;*.xlsx;*.xlsm)|*.xls;*.xlsx;*.xlsm");
            if (path.isEmpty()) return;
            TxtField[kWorkbookPath].text = path;
            op_.SetFocus("TxtField(4)");
        } else if (index == kBrowseMatch) {
            const QString title = QFileInfo(op_.OpenFile("Open Match File (.ini)", folder,
                                                         "Match Files (*.ini)|*.ini"))
                                      .fileName();
            if (title.isEmpty()) return;
            // A cancelled dialog gives an empty file name. Otherwise the last four characters are
            // dropped, so STOCK.ini becomes STOCK.
            TxtField[kMatchName].text = title.left(title.size() - 4);
            op_.SetFocus("TxtField(5)");
        } else if (index == kBrowseSqlite) {
            const QString path =
                op_.OpenFile("Open SQLite Database", home_,
                             "SQLite Files (*.db *.sqlite *.sqlite3)|*.db;*.sqlite;*.sqlite3");
            if (path.isEmpty()) return;
            TxtField[kDatabaseName].text = path;
            op_.SetFocus("TxtField(1)");
        }
    });
}

void Minsert::GetColumnList() {
    Handle("GetColumnList", [&] {
        // The three lists are emptied first, so when BuildSelectLists throws they stay empty.
        // InsertData then finds TargetSelectList empty and writes nothing.
        SheetSelectListBom.clear();
        SheetSelectList.clear();
        TargetSelectList.clear();
        const SelectLists lists = BuildSelectLists(*SC[kMappingGrid], TABLENAME.text);
        SheetSelectListBom = lists.sheetBom;
        SheetSelectList = lists.sheet;
        TargetSelectList = lists.target;
    });
}

QStringList Minsert::TillFields(const QString& table) {
    QStringList fields;
    // Nothing is read without a connection or a table. Of all the table's columns, only those
    // IsOffered accepts are kept.
    if (!Connected() || table.isEmpty()) return fields;
    for (const TargetColumn& column :
         ReadTargetColumns(*SqlConnection, table, ColumnListing::All, {}))
        if (IsOffered(column.name)) fields << column.name;
    return fields;
}

void Minsert::LoadFieldList(ColumnListing listing) {
    // Without a connection, the operator is sent to the server box and the drop-down keeps its old
    // items.
    if (!Connected()) {
        op_.MsgBox("Please Connect the Database to Select TILL Field.", MsgIcon::Critical,
                   "Message");
        op_.SetFocus("TxtField(0)");
        return;
    }
    const QList<TargetColumn> columns =
        ReadTargetColumns(*SqlConnection, TABLENAME.text, listing, UsedFieldList);
    Grid& mapping = *SC[kMappingGrid];
    // MaxLength gets one entry per mapping row and is passed to RecordColumnLength for each column
    // read.
    MaxLength.resize(mapping.Rows());
    for (const TargetColumn& column : columns)
        RecordColumnLength(column.name, column.length, mapping, TABLENAME.text, MaxLength);
    mapping.ComboClear();
    // The blank first entry lets a cell be unmapped, and SC_BeforeEdit counts on it sitting at
    // index 0.
    mapping.ComboAddItem("");
    // A table written with its pair (items with their PLUs) lists columns
    // of one name twice: each says whose it is.
    const bool paired = !PairedTable(TABLENAME.text).isEmpty();
    // Each item carries its table's name only when the table has a pair; otherwise the second
    // value is empty.
    for (const TargetColumn& column : columns)
        if (IsOffered(column.name))
            mapping.ComboAddItem(column.name, paired ? column.table : QString());
}
