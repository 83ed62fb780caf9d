// Choosing the workbook and its sheet, and the grids View_Data fills.
#include <QFileInfo>

#include "base/SqlText.h"
#include "companies/CompanyDirectory.h"
#include "form/CountText.h"
#include "form/Minsert.h"
#include "workbook/SheetConnection.h"
#include "workbook/SheetDump.h"

namespace {
// Field names go into the header row (-1). The row count is set from RecordCount, and the rows are
// then filled while walking the recordset to Eof.
void LoadRecordset(Grid& grid, Recordset& rs) {
    grid.SetCols(rs.FieldCount());
    for (int c = 0; c < rs.FieldCount(); ++c) grid.SetCellText(-1, c, rs.FieldAt(c).name);
    grid.SetRows(rs.RecordCount());
    for (int r = 0; !rs.Eof(); rs.MoveNext(), ++r)
        for (int c = 0; c < rs.FieldCount(); ++c) grid.SetCellText(r, c, rs.Value(c).toString());
}
}  // namespace

// Only the match-name field and the workbook-path field react; every other index returns at once.
void Minsert::TxtField_Validate(int index) {
    Handle("TxtField_Validate", [&] {
        if (index == kMatchName) {
            // An empty match name does nothing.
            if (!TxtField[kMatchName].text.isEmpty()) MatchExcelName();
            return;
        }
        if (index != kWorkbookPath) return;
        // Any change to the workbook path turns Start off and clears the results, the mapping
        // grid, the preview grid and the preview tab caption. This happens before the path is
        // checked, so clearing the path also clears all of them.
        DisableStartUntilVerify();
        ClearResults();
        for (Grid* sheetGrid : {SC[kMappingGrid].get(), SheetPreview.get()}) {
            sheetGrid->SetCols(0);
            sheetGrid->SetRows(0);
        }
        ResultTabs.items[kPreviewTab] = "Sheet";
        if (TxtField[kWorkbookPath].text.isEmpty()) return;
        const QString path = TxtField[kWorkbookPath].text;
        // The name follows the last slash or backslash. With neither, -1 + 1 gives 0 and the whole
        // path is the name: "C:\data\Stock.xlsx" gives "Stock.xlsx".
        const QString name = path.mid(std::max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
        // The verdict files are named after the workbook without its
        // extension, whatever its length: Stock.xls and Stock.xlsx alike.
        const qsizetype dot = name.lastIndexOf('.');
        // dot > 0 keeps a name with a leading dot whole, so ".xls" stays ".xls". The base is empty
        // only when the name is, as for a path ending in a separator.
        const QString base = dot > 0 ? name.left(dot) : name;
        if (base.isEmpty())
            throw AppError(ErrorNumber::InvalidArgument,
                           "Invalid procedure call or argument: the file name \"" + name +
                               "\" is not a workbook's");
        TxtField[kWorkbookName].text = base;
        GetExcelSheet();
    });
}

void Minsert::GetExcelSheet() {
    Handle(
        "GetExcelSheet",
        [&] {
            // The sheet list and the listed workbook are cleared first, so a workbook that fails
            // to open leaves both empty.
            LCombo[kSheetList].Clear();
            listedWorkbook_.reset();
            auto workbook = SheetConnection::OpenWorkbook(TxtField[kWorkbookPath].text);
            LCombo[kSheetList].items = workbook->SheetNames();
            // The workbook is kept only after its sheet names have been read, so ConnectExcelDSN
            // can reuse it.
            listedWorkbook_ = std::move(workbook);
        },
        [&] { op_.SetFocus("TxtField(4)"); });
}

void Minsert::ConnectExcelDSN() {
    Handle("ConnectExcelDSN", [&] {
        // The previous workbook is released before the new one opens.
        ExcelConnection.reset();
        const QString& path = TxtField[kWorkbookPath].text;
        std::unique_ptr<SheetConnection> listed = std::move(listedWorkbook_);
        // The moved-from listedWorkbook_ is empty either way. The listed workbook is reused only
        // while IsUnchangedFile(path) holds; otherwise the file is opened again. If that open
        // throws, ExcelConnection stays empty because it was reset first.
        ExcelConnection = listed && listed->IsUnchangedFile(path)
                              ? std::move(listed)
                              : SheetConnection::OpenWorkbook(path);
    });
}

void Minsert::View_Data(int index) {
    Handle("View_Data", [&] {
        // Only the company list and the mapping grid are filled here; any other index does
        // nothing.
        if (index == kCompanyList) {
            SC[kCompanyList]->SetCols(0);
            SC[kCompanyList]->SetRows(0);
            if (!CompanyConnection)
                throw AppError(ErrorNumber::ConnectionClosed, "The company directory is not open.");
            LoadRecordset(*SC[kCompanyList], *CompanyConnection->List());
            LoadHeader(kCompanyList);
        } else if (index == kMappingGrid) {
            Grid& mapping = *SC[kMappingGrid];
            mapping.SetCols(0);
            mapping.SetRows(0);
            if (!ExcelConnection)
                throw AppError(ErrorNumber::ConnectionClosed, "The workbook is not open.");
            // The columns and their types are all the grid shows: no row is read.
            const auto rs = ExcelConnection->Open(
                "Select * From " + BracketName(LCombo[kSheetList].Text() + "$") + " Where 1 = 0");
            // Column 0 gets the sheet column's name and column 2 its type. Column 1 is left empty
            // for the target that VerifyData reads.
            mapping.SetCols(3);
            mapping.SetRows(rs->FieldCount());
            for (int i = 0; i < rs->FieldCount(); ++i) {
                mapping.SetCellText(i, 0, rs->FieldAt(i).name);
                mapping.SetCellText(i, 2, TypeWord(rs->FieldAt(i).type));
            }
            LoadHeader(kMappingGrid);
        }
    });
}

void Minsert::ShowSheetPreview() {
    Handle("ShowSheetPreview", [&] {
        Grid& preview = *SheetPreview;
        preview.SetCols(0);
        preview.SetRows(0);
        // A workbook that did not open has been reported already.
        if (!ExcelConnection) return;
        const auto records = OpenSheetRecords(*ExcelConnection, LCombo[kSheetList].Text());
        preview.SetCols(records->FieldCount());
        for (int c = 0; c < records->FieldCount(); ++c)
            preview.SetCellText(-1, c, records->FieldAt(c).name);
        // At most kPreviewRows rows are shown, fewer when the sheet has fewer records.
        const int shown = std::min(kPreviewRows, records->RecordCount());
        preview.SetRows(shown);
        // MoveNext runs after each shown row, so each row reads the next record in turn.
        for (int r = 0; r < shown; ++r, records->MoveNext()) {
            // Numbered as the sheet numbers them, the header being row 1.
            preview.SetCellText(r, -1, QString::number(r + 2));
            const QStringList texts = RecordTexts(*records);
            for (int c = 0; c < texts.size(); ++c) preview.SetCellText(r, c, texts[c]);
        }
        // The tab caption is built from both the rows shown and the sheet's full record count.
        ResultTabs.items[kPreviewTab] = PreviewCaption(shown, records->RecordCount());
    });
}
