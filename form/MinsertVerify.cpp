// The Verify command's pass over the sheet.
#include "base/Connection.h"
#include "base/TextUtil.h"
#include "form/CountText.h"
#include "form/ForecastText.h"
#include "form/Minsert.h"
#include "form/ProgressThrottle.h"
#include "import/ChangesFile.h"
#include "import/DefaultValues.h"
#include "mapping/ColumnDiscovery.h"
#include "mapping/SelectLists.h"
#include "validation/VerifyPass.h"

// The same text goes to the progress label and to op_.Progress, so the form and the operator's
// progress display never disagree.
void Minsert::ShowProgress(const QString& text) {
    LblProgress.caption = text;
    op_.Progress(text);
}

// With home_ "/srv/app" and workbook name "Stock", the prefix is "/srv/app/EXCEL/Stock_Migrate_".
// ForeseeStartOfVerify appends "CHANGES.txt" to it.
QString Minsert::VerdictPathPrefix() const {
    return home_ + "/EXCEL/" + TxtField[kWorkbookName].text + "_Migrate_";
}

// Rebuilds the result grid with one column per mapped sheet column, runs the verify pass over the
// sheet, then fills the totals and the forecast. It returns the pass's errorsFound flag.
bool Minsert::VerifyData() {
    ShowProgress("");
    LoadFieldList(ColumnListing::All);
    Grid& result = *SC[kResultGrid];
    // The rejected tab is brought to the front before any rows are written into it.
    ResultTabs.listIndex = kRejectedTab;
    result.SetCols(0);
    result.SetRows(0);
    const Grid& mapping = *SC[kMappingGrid];
    for (int i = 0; i < mapping.Rows(); ++i) {
        // Column 1 of the mapping grid holds the target column; View_Data leaves it empty, so
        // unmapped sheet columns get no result column.
        if (mapping.CellText(i, 1).isEmpty()) continue;
        result.InsertCols(result.Cols(), 1);
        // Each header reads sheet column = target column, for example "Qty=QUANTITY".
        result.SetCellText(-1, result.Cols() - 1,
                           mapping.CellText(i, 0) + "=" + mapping.CellText(i, 1));
    }
    LoadHeader(kResultGrid);
    GetColumnList();
    // The workbook is checked only after the grid is rebuilt, so a missing workbook still leaves
    // the result grid emptied and re-headed.
    if (!ExcelConnection)
        throw AppError(ErrorNumber::ConnectionClosed,
                       "No workbook is open: choose a workbook and its sheet first.");
    const QString sheet = LCombo[kSheetList].Text();
    const QString query =
        VerifyQuery(TABLENAME.text, sheet, {SheetSelectListBom, SheetSelectList, TargetSelectList},
                    SheetColumnList(mapping));
    ProgressThrottle throttle(ProgressIntervalMs);
    const RunningPass running(*this,
                              "Stop Verify at this row? Start stays off until a whole "
                              "sheet is verified.");
    QStringList mapped;
    // Every mapping row is added, empty ones included, so targets lines up index for index with
    // the mapping rows. Without a connection, one default Field per row keeps that same count.
    for (int i = 0; i < mapping.Rows(); ++i) mapped << mapping.CellText(i, 1);
    const QVector<Field> targets =
        Connected() ? ReadTargetFields(*SqlConnection, TABLENAME.text, mapped, PRIMARYFIELD[0].text)
                    : QVector<Field>(mapping.Rows());
    VerifyResult = RunVerifyPass(
        *ExcelConnection, result,
        {mapping, TABLENAME.text, sheet, query, MaxLength, targets, VerdictPathPrefix()},
        [&](int position, int count) {
            // The throttle limits how often the progress text is redrawn, while the stop request
            // is still checked on every callback.
            if (throttle.Due()) ShowProgress(ProgressText("Processing...", position, count));
            // Throwing PassStopped carries the row position and the row count out of the pass.
            if (stopRequested_) throw PassStopped{position, count};
        });
    // The total is written before the forecast runs, because ForeseeStartOfVerify shows its own
    // progress text. That text is cleared right after.
    TxtField[kTotalLines].text = QString::number(VerifyResult.total);
    ForeseeStartOfVerify();
    ShowProgress("");
    TxtField[kErrorLines].text = QString::number(VerifyResult.bad);
    TxtField[kOkLines].text = QString::number(VerifyResult.total - VerifyResult.bad);
    // Only a forecast replaces the result caption; without one, the previous caption stands.
    if (VerifyForecast) LblResult.caption = ForecastText(*VerifyForecast, VerifyResult.bad);
    if (VerifyForecast && !VerifyForecast->stop.isEmpty()) op_.Notice(StopText(*VerifyForecast));
    return VerifyResult.errorsFound;
}

void Minsert::ForeseeStartOfVerify() {
    // The old forecast is dropped first, so a Verify that cannot forecast never shows an earlier
    // one.
    VerifyForecast.reset();
    // A forecast needs the option on, a live connection and a non-empty target select list.
    if (ForeseeStartOnVerify && Connected() && !TargetSelectList.isEmpty()) {
        ShowProgress("Reading the stored records Start would write...");
        HideDuplicateMustDefaultField();
        VerifyForecast = ForeseeStart(*ExcelConnection, *SqlConnection, StartInput(nullptr));
    }
    // The changes file is written in every case, with an empty list when there is no forecast.
    WriteChangesFile(VerdictPathPrefix() + "CHANGES.txt",
                     VerifyForecast ? VerifyForecast->changed : QList<ForeseenChange>());
}

// Returns the first GSETUP.ini default that cannot go into its column as a message, or an empty
// string. An empty string also comes back when not connected or when no default applies.
QString Minsert::SetupDefaultProblem() {
    if (!Connected()) return {};
    HideDuplicateMustDefaultField();
    const Grid& mustDefault = *SC[kMustDefaultList];
    QList<SetupDefault> defaults;
    // A default counts only if its column is named in a visible row, one with non-zero height, of
    // the must-default grid. It is added once for each such row.
    for (const SetupDefault& d : SetupDefaults(TABLENAME.text, ReadSetupCodes(home_)))
        for (int i = 0; i < mustDefault.Rows(); ++i)
            if (mustDefault.RowHeight(i) != 0 && mustDefault.CellText(i, 0) == d.column)
                defaults << d;
    if (defaults.isEmpty()) return {};
    QHash<QString, int> lengths;
    for (const TargetColumn& c :
         ReadTargetColumns(*SqlConnection, TABLENAME.text, ColumnListing::All, {}))
        lengths.insert(ColumnKey(c.name), c.length);
    QStringList columns;
    for (const SetupDefault& d : defaults) columns << d.column;
    // Fields are read in the order of columns, so fields[i] belongs to defaults[i].
    const QVector<Field> fields =
        ReadTargetFields(*SqlConnection, TABLENAME.text, columns, PRIMARYFIELD[0].text);
    for (int i = 0; i < defaults.size(); ++i) {
        const SetupDefault& d = defaults[i];
        // The loop stops at the first default that ValueProblem rejects.
        if (const QString problem =
                ValueProblem(d.column, d.value, fields[i], lengths.value(d.column));
            !problem.isEmpty())
            return QString("The default %1=%2 of GSETUP.ini cannot go into %3: it %4 !!!")
                .arg(d.key, d.value, d.column, problem);
    }
    return {};
}
