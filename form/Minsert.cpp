/*
 * Drives the import form: its handlers check the operator's inputs, connect, verify the sheet and
 * start the insert, each run inside Handle under its own name. Start is enabled only by a Verify
 * that finishes over data rows, and it counts the result grid's rows as skipped. While a pass
 * runs, Close asks to stop it instead of unloading.
 */
#include "form/Minsert.h"

#include <QDir>
#include <QFile>

#include "base/Connection.h"
#include "companies/CompanyDirectory.h"
#include "database/DbConnection.h"
#include "form/CountText.h"
#include "mapping/Catalogue.h"
#include "mapping/MappingCheck.h"
#include "validation/VerifyPass.h"
#include "workbook/SheetConnection.h"

// Marks a running pass: it stores the question Close asks and clears any earlier stop request; the
// destructor clears both, even when the pass throws.
Minsert::RunningPass::RunningPass(Minsert& form, QString stopQuestion) : form_(form) {
    form_.runningPass_ = std::move(stopQuestion);
    form_.stopRequested_ = false;
}

Minsert::RunningPass::~RunningPass() {
    form_.runningPass_.clear();
    form_.stopRequested_ = false;
}

namespace {
constexpr char kNoDataRows[] = "The sheet has no data rows: only its header row is there to read.";
}  // namespace

Minsert::Minsert(Operator& op, QString home, Clock clock)
    : op_(op), home_(std::move(home)), reporter_(Err, op_, home_, std::move(clock)) {
    Label5.caption =
        "*** All excel and ini file must put it at ..." + QDir::toNativeSeparators("/EXCEL/");
    // The hidden rule lists have no row-header column.
    for (int i = 0; i < int(SC.size()); ++i)
        SC[i] = std::make_unique<Grid>(i != kMustDefaultList && i != kMustFillList);
    SheetPreview = std::make_unique<Grid>();
}

Minsert::~Minsert() = default;

void Minsert::Form_Load() {
    Handle("Form_Load", [&] {
        // The EXCEL folder is made first; the company connection and list open only when
        // CompFile.mdb is in the home folder.
        CheckExistFolder();
        LoadLCombo();
        if (QFile::exists(home_ + "/CompFile.mdb")) {
            ConnectCompDSN();
            View_Data(kCompanyList);
        }
    });
}

void Minsert::Form_Unload() {
    // Closing must never stop the program: every failure is ignored.
    const auto close = [](auto& connection) {
        try {
            // A connection never opened is skipped, and each close is tried on its own.
            if (connection) connection->Close();
        } catch (...) {
        }
    };
    close(ExcelConnection);
    close(CompanyConnection);
    close(SqlConnection);
}

void Minsert::CheckExistFolder() {
    Handle("CheckExistFolder", [&] {
        // mkpath also succeeds for a folder already there, so only one that cannot be made raises
        // PathNotFound.
        if (!QDir().mkpath(home_ + "/EXCEL"))
            throw AppError(ErrorNumber::PathNotFound, "Path not found: " + home_ + "/EXCEL");
    });
}

void Minsert::LoadLCombo() {
    Handle("LoadLCombo", [&] {
        LCombo[kTableList].Clear();
        List1[kTableNames].Clear();
        // Both lists are filled in one pass, so an entry's index in LCombo(kTableList) is its
        // table's index in List1(kTableNames); both start unselected.
        for (const CatalogueEntry& e : kCatalogue) {
            LCombo[kTableList].items << e.label;
            List1[kTableNames].items << e.table;
        }
        LCombo[kTableList].listIndex = -1;
        List1[kTableNames].listIndex = LCombo[kTableList].listIndex;
    });
}

void Minsert::CConnect_Click() {
    Handle("CConnect_Click", [&] {
        static const struct {
            int field;
            const char* message;
        } kChecks[] = {{kServerName, "Invalid Server Name !!!"},
                       {kDatabaseName, "Invalid Database Name !!!"},
                       {kUserId, "Invalid User ID !!!"},
                       {kPassword, "Invalid Password !!!"}};
        // An SQLite file needs only its path, given as the database name.
        const bool fileOnly = CboDriver.listIndex == kSqliteDriver;
        // The first empty field stops the check: its message shows, focus moves to it and nothing
        // connects. For SQLite only the database name is checked.
        for (const auto& check : kChecks) {
            if (fileOnly && check.field != kDatabaseName) continue;
            if (TxtField[check.field].text.isEmpty()) {
                op_.MsgBox(check.message, MsgIcon::Critical, "Message");
                op_.SetFocus(QString("TxtField(%1)").arg(check.field));
                return;
            }
        }
        LblStatus.visible = false;
        CVerify.enabled = false;
        CStart.enabled = false;
        ConnectDSN();
    });
}

void Minsert::CVerify_Click() {
    Handle("CVerify_Click", [&] {
        if (TABLENAME.text.isEmpty()) {
            op_.MsgBox("Please Select Table to Continue Verify.", MsgIcon::Exclamation, "Message");
            op_.SetFocus("LCombo(1)");
            return;
        }
        HideDuplicateMustFillField();
        if (!BlankFillFields.isEmpty()) {
            op_.MsgBox(BlankFillFields + " Cannot Leave Blank !!!", MsgIcon::Critical, "Message");
            return;
        }
        // Both checks run, but only the first problem found is shown, mapping before defaults, and
        // Verify does not run.
        for (const QString& problem :
             {MappingProblem(*SC[kMappingGrid], TABLENAME.text, TillFields(TABLENAME.text)),
              SetupDefaultProblem()}) {
            if (problem.isEmpty()) continue;
            op_.MsgBox(problem, MsgIcon::Critical, "Message");
            return;
        }
        LblResult.caption.clear();
        bool errorsFound = false;
        // On a stopped pass the progress is cleared, Start stays off and the message names the
        // row, as "Verify stopped at row 99,842 of 500,000".
        try {
            errorsFound = VerifyData();
        } catch (const PassStopped& stop) {
            ShowProgress("");
            DisableStartUntilVerify();
            op_.MsgBox(QString("Verify stopped at row %1 of %2: press Verify again to check the "
                               "whole sheet before Start.")
                           .arg(Grouped(stop.position), Grouped(stop.count)),
                       MsgIcon::Exclamation, "Message");
            return;
        }
        if (VerifyResult.total == 0) {
            op_.MsgBox(kNoDataRows, MsgIcon::Exclamation, "Message");
            return;
        }
        if (errorsFound)
            op_.MsgBox("Error Found !!! Please Check Again the Excel Data.", MsgIcon::Critical,
                       "Message");
        else
            op_.MsgBox("No Error Found.", MsgIcon::Information, "Message");
        // Start is enabled even when errors were found: those rows are skipped at Start once the
        // operator confirms.
        CStart.enabled = true;
    });
}

void Minsert::CStart_Click() {
    Handle("CStart_Click", [&] {
        if (!CStart.enabled) return;
        // Each result-grid row counts as skipped: with 500 sheet rows and 22 in the grid, the
        // question reads "478 rows will be written, 22 skipped."
        const int skipped = SC[kResultGrid]->Rows();
        if (skipped > 0 && !op_.AskYesNo("Confirm to Start Insert Data WITHOUT Error Data ?\n\n" +
                                             Rows(VerifyResult.total - skipped) +
                                             " will be written, " + Grouped(skipped) + " skipped.",
                                         "Question")) {
            op_.MsgBox("Action Cancel.", MsgIcon::Exclamation, "Message");
            return;
        }
        LblResult.caption.clear();
        InsertData();
        LblResult.caption = ResultText();
        // A positive InsertStoppedAt marks a stopped insert; the message gives that row and the
        // rows inserted plus updated.
        if (InsertStoppedAt > 0)
            op_.MsgBox(QString("Insert stopped at row %1 of %2: %3 written.")
                           .arg(Grouped(InsertStoppedAt), Grouped(VerifyResult.total),
                                Rows(InsertTotals.inserted + InsertTotals.updated)),
                       MsgIcon::Exclamation, "Message");
        else
            op_.MsgBox("Insert Done.", MsgIcon::Information, "Message");
    });
}

void Minsert::ClearResults() {
    // The form goes back to the preview tab with no counts; the insert note and forecast are
    // cleared too, so no note from an earlier run reaches ResultText.
    SC[kResultGrid]->SetCols(0);
    SC[kResultGrid]->SetRows(0);
    ResultTabs.listIndex = kPreviewTab;
    for (int t : {kTotalLines, kOkLines, kErrorLines}) TxtField[t].text.clear();
    LblResult.caption.clear();
    InsertNote.clear();
    VerifyForecast.reset();
}

QString Minsert::ResultText() const {
    // For 6513 inserted, 1022 updated and 22 skipped: "Inserted 6,513, Updated 1,022, Skipped
    // 22.", then any verdict files and insert note.
    QString text = QString("Inserted %1, Updated %2, Skipped %3.")
                       .arg(Grouped(InsertTotals.inserted), Grouped(InsertTotals.updated),
                            Grouped(InsertTotals.skipped));
    if (!VerifyResult.verdictFiles.isEmpty())
        text += " Verdict files in the EXCEL folder: " + VerifyResult.verdictFiles.join(", ");
    if (!InsertNote.isEmpty()) text += " " + InsertNote;
    return text;
}

void Minsert::CClose_Click() {
    // While a pass runs, Close only asks the pass's stop question, calling StopPass on yes; the
    // form stays loaded either way.
    if (PassRunning()) {
        if (op_.AskYesNo(runningPass_, "Question")) StopPass();
        return;
    }
    Form_Unload();
    Unloaded = true;
}
