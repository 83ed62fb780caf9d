// xlsload verify / import / undo: the window's commands driven by options.
#include <QFileInfo>
#include <QTextStream>

#include "cli/CliOperator.h"
#include "cli/Commands.h"
#include "cli/Password.h"
#include "cli/ProgramFolder.h"
#include "cli/RunOptions.h"
#include "cli/RunSummary.h"
#include "database/ConnectionString.h"
#include "form/Minsert.h"
#include "import/JournalFile.h"
#include "mapping/MatchFile.h"

namespace {

// Run and RunUndo return these three values as the process exit status. Run chooses kRejectedRows
// over kDone whenever the Verify summary holds any rejected row, even after an import that went
// through.
constexpr int kDone = 0;
constexpr int kRejectedRows = 1;
constexpr int kFailed = 2;

// Fills the form the way an operator would before connecting. With a company code, the company
// directory connection is opened and its list shown first, so PickCompany has rows to search. A
// code that is missing shows a critical message and returns without connecting; callers notice
// this through Connected() staying false.
void Connect(Minsert& form, const RunOptions& o) {
    form.StatementTimeout = o.timeoutSeconds;
    if (!o.company.isEmpty()) {
        form.ConnectCompDSN();
        form.View_Data(Minsert::kCompanyList);
    }
    if (!o.company.isEmpty() && !form.PickCompany(o.company)) {
        form.Op().MsgBox("Company " + o.company + " is not in the company directory !!!",
                         MsgIcon::Critical, "Message");
        return;
    }
    // Server and database fields replace what the window's text boxes hold. A password that was
    // never given becomes an empty field, not a missing one.
    if (!o.server.isEmpty() || !o.database.isEmpty()) {
        form.TxtField[Minsert::kServerName].text = o.server;
        form.TxtField[Minsert::kDatabaseName].text = o.database;
        form.TxtField[Minsert::kUserId].text = o.user;
        form.TxtField[Minsert::kPassword].text = o.password.value_or(QString());
    }
    // With no target, the Connect button's own path builds the connection from the fields or the
    // picked company. An odbc: target that takes a password has the prefix stripped, Pwd= appended
    // and the prefix put back. For example, "odbc:DSN=till" with password x becomes
    // "odbc:DSN=till;Pwd=x;". Any other target passes unchanged, so a Pwd= already in it is kept.
    if (o.target.isEmpty())
        form.CConnect_Click();
    else if (o.password && TakesPassword(o))
        form.ConnectTarget(
            OdbcTarget(WithPassword(o.target.mid(QString(kOdbcTargetPrefix).size()), *o.password)));
    else
        form.ConnectTarget(o.target);
}

// Maps "EXCEL FIELD=TILL FIELD", the last "=" parting them; answers why it
// cannot, or empty when mapped.
QString ApplyMap(Minsert& form, const QString& map) {
    // Splitting at the last "=" keeps an Excel field name that holds "=" whole. For example,
    // "A=B=C" maps sheet column "A=B" to till field "C".
    const qsizetype eq = map.lastIndexOf('=');
    if (eq < 0) return "write it as EXCEL FIELD=TILL FIELD !!!";
    return form.MapColumn(map.left(eq), map.mid(eq + 1));
}

// The source and the mapping, as the operator would set them up.
bool Prepare(Minsert& form, const RunOptions& o) {
    // The order matters. Folders and combo lists are loaded, then the connection is made, then the
    // match name is set before the workbook and sheet are chosen. MatchNotApplied and MatchMisfit
    // are read right after ChooseSheet, so choosing the sheet is where the match outcome becomes
    // known.
    Operator& op = form.Op();
    form.CheckExistFolder();
    form.LoadLCombo();
    Connect(form, o);
    if (!form.Connected()) return false;
    form.TxtField[Minsert::kMatchName].text = o.match;
    form.ChooseWorkbook(o.workbook);
    if (!form.ChooseSheet(o.sheet)) {
        op.MsgBox("Sheet " + o.sheet + " is not in the workbook !!!", MsgIcon::Critical, "Message");
        return false;
    }
    // The window keeps the mapping made when a match file is not applied;
    // a script that names one means a file to apply.
    if (!form.MatchNotApplied.isEmpty()) return false;
    if (o.strictMatch && !form.MatchMisfit.isEmpty()) {
        op.MsgBox("Match file " + o.match + " does not fit sheet " + o.sheet +
                      ": refused by --strict-match !!!",
                  MsgIcon::Critical, "Message");
        return false;
    }
    // A table is optional; without --table the form keeps whatever table the match file or window
    // chose.
    if (!o.table.isEmpty() && !form.ChooseTable(o.table)) {
        op.MsgBox("Table " + o.table + " is not in the catalogue !!!", MsgIcon::Critical,
                  "Message");
        return false;
    }
    // Maps are applied in command-line order after the match file, so a --map changes the column
    // the match file set. The first map that fails stops the run.
    for (const QString& map : o.maps) {
        if (const QString problem = ApplyMap(form, map); !problem.isEmpty()) {
            op.MsgBox("Cannot map \"" + map + "\": " + problem, MsgIcon::Critical, "Message");
            return false;
        }
    }
    // The mapping is saved only after every --map is applied, so the file holds them. An existing
    // file of that name is replaced only with --yes.
    if (!o.saveMatch.isEmpty()) {
        if (!o.yes && QFileInfo::exists(MatchFilePath(form.Home(), o.saveMatch))) {
            op.MsgBox("Match file " + MatchFilePath(form.Home(), o.saveMatch) +
                          " already exists: give --yes to replace it !!!",
                      MsgIcon::Critical, "Message");
            return false;
        }
        form.TxtField[Minsert::kMatchName].text = o.saveMatch;
        form.CSave_Click();
    }
    return true;
}

// Shared by verify and import. The form reports problems through message boxes rather than return
// values, so after each step the count of errors the operator has shown decides failure. A Start
// button still disabled after Verify also counts as failure.
int Run(const QStringList& args, bool import) {
    QTextStream err(stderr);
    QString problem;
    auto options = ParseRunOptions(args, problem);
    if (!options || !FindPassword(*options, problem)) {
        err << "xlsload: " << problem << "\n";
        return kFailed;
    }
    // The operator answers the form's questions Yes only under --yes, and --quiet silences its
    // progress line.
    CliOperator op(options->yes, stderr, options->quiet);
    Minsert form(op, ProgramFolder(options->home));
    if (!Prepare(form, *options) || op.ErrorsShown() > 0) return kFailed;
    form.CVerify_Click();
    if (!form.CStart.enabled || op.ErrorsShown() > 0) return kFailed;
    QTextStream out(stdout);
    RunSummary summary = SummarizeVerify(form);
    // Text goes out as each part is known; the JSON document once the command ends.
    const auto finish = [&](int status) {
        if (options->jsonSummary) out << SummaryJson(summary);
        return status;
    };
    if (!options->jsonSummary) out << VerifyText(summary);
    const bool rejected = !summary.rejected.isEmpty();
    if (import) {
        form.CStart_Click();
        // Without --yes the question before inserting around rejected rows is answered No.
        if (op.ErrorsShown() > 0 || (rejected && !options->yes)) return finish(kFailed);
        summary.counts = form.InsertTotals;
        if (!options->jsonSummary) out << CountsText(form.InsertTotals);
    }
    // For example, an import run with --yes over a sheet with 3 rejected rows prints the inserted
    // counts and still exits 1.
    return finish(rejected ? kRejectedRows : kDone);
}

// One line a journaled Start, latest first: the journal's name, when, the
// table, sheet and workbook, what it inserted and updated, and when it was
// taken back (empty while it stands).
void ListRuns(const QList<JournalRun>& runs) {
    QTextStream out(stdout);
    for (const JournalRun& r : runs)
        out << QFileInfo(r.path).fileName() << '\t' << r.started.toString("yyyy-MM-dd HH:mm:ss")
            << '\t' << r.table << '\t' << r.sheet << '\t' << r.workbook << '\t' << r.inserted
            << '\t' << r.updated << '\t' << r.undone.toString("yyyy-MM-dd HH:mm:ss") << '\n';
}

}  // namespace

// Parses with the undo option set, which adds --list, --force and a bare journal name. It connects
// without choosing any workbook or sheet. With --list it prints the journaled Starts for the
// connected target and ends with 0. Otherwise an empty run name passes to UndoStart, which takes
// back the last standing Start.
int RunUndo(const QStringList& args) {
    QTextStream err(stderr);
    QString problem;
    auto options = ParseRunOptions(args, problem, OptionsFor::Undo);
    if (!options || !FindPassword(*options, problem)) {
        err << "xlsload: " << problem << "\n";
        return kFailed;
    }
    CliOperator op(options->yes, stderr, options->quiet);
    Minsert form(op, ProgramFolder(options->home));
    form.CheckExistFolder();
    Connect(form, *options);
    if (!form.Connected() || op.ErrorsShown() > 0) return kFailed;
    if (options->list) {
        ListRuns(ListJournalRuns(form.Home(), form.ConnectedTarget));
        return kDone;
    }
    if (form.UndoStart(options->run, options->force)) return kDone;
    // A failed undo that met records changed since the Start gets a hint about --force, but the
    // status stays 2.
    if (!form.LastUndo.conflicts.isEmpty())
        err << "xlsload: --force takes back the rest, leaving the records changed since as they "
               "are\n";
    return kFailed;
}

// The flag decides whether Start follows Verify; the parsing and preparation are the same for
// both.
int RunVerify(const QStringList& args) { return Run(args, false); }
int RunImport(const QStringList& args) { return Run(args, true); }
