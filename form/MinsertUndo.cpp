// Taking a Start back from its journal.
#include <QFileInfo>

#include "database/DbConnection.h"
#include "form/CountText.h"
#include "form/Minsert.h"
#include "import/UndoRun.h"

namespace {

// How many changed records a refusal names; the rest are counted.
constexpr int kConflictsShown = 10;

// Formats a journal run as its start time, the workbook's bare file name without its folder, the
// sheet and the table. The "taken back already" message and the confirmation question both use it,
// so the two name a run the same way.
QString RunText(const JournalRun& run) {
    return run.started.toString("yyyy-MM-dd HH:mm:ss") + " (" + QFileInfo(run.workbook).fileName() +
           ", sheet " + run.sheet + ", " + run.table + ")";
}

// Lists at most kConflictsShown conflicts, one per line, and counts the rest. With 13 conflicts,
// 10 lines follow and then "and 3 more". mid(0, 10) on a shorter list yields the whole list, and
// then no count line is added.
QString ConflictText(const QList<UndoConflict>& conflicts) {
    QStringList lines;
    for (const UndoConflict& c : conflicts.mid(0, kConflictsShown))
        lines << c.table + " " + c.key + ": " + c.why;
    if (conflicts.size() > kConflictsShown)
        lines << "and " + Grouped(conflicts.size() - kConflictsShown) + " more";
    return lines.join('\n');
}

}  // namespace

void Minsert::CUndo_Click() {
    if (CUndo.enabled) UndoStart({}, false);
}

bool Minsert::UndoStart(const QString& run, bool force) {
    // undone is assigned only when TakeBack returns, so it stays false whenever the body does not
    // finish normally.
    bool undone = false;
    // LastUndo is cleared first, so a refused, cancelled or failing take-back never leaves an
    // earlier outcome behind for the caller to read.
    LastUndo = {};
    Handle("CUndo_Click", [&] { undone = TakeBack(run, force); });
    return undone;
}

bool Minsert::TakeBack(const QString& run, bool force) {
    if (!SqlConnection)
        throw AppError(ErrorNumber::ConnectionClosed,
                       "No database is connected: press Connect first.");
    const QList<JournalRun> runs = ListJournalRuns(home_, ConnectedTarget);
    // An empty run picks the first listed run that has no valid undone time. A named run is
    // matched by the journal's file name alone, whatever its folder.
    const auto named = std::find_if(runs.begin(), runs.end(), [&](const JournalRun& r) {
        return run.isEmpty() ? !r.undone.isValid() : QFileInfo(r.path).fileName() == run;
    });
    if (named == runs.end()) {
        op_.MsgBox(run.isEmpty() ? "No Start on this database is left to take back."
                                 : "No Start of this database has the journal " + run + ".",
                   MsgIcon::Information, "Message");
        return false;
    }
    // This can only hold for a named run, because an empty name only matches runs not yet undone.
    if (named->undone.isValid()) {
        op_.MsgBox("The Start of " + RunText(*named) + " was taken back already, on " +
                       named->undone.toString("yyyy-MM-dd HH:mm:ss") + ".",
                   MsgIcon::Information, "Message");
        return false;
    }
    // The journal is counted before asking, so the question can say how many records are deleted
    // and how many restored.
    const JournalCounts held = CountJournal(ReadJournalEntries(named->path));
    if (!op_.AskYesNo("Take back the Start of " + RunText(*named) + "?\n\nIt added " +
                          Records(held.added) + ", which are deleted; it changed " +
                          Records(held.changed) + ", which get their values back.",
                      "Question")) {
        op_.MsgBox("Action Cancel.", MsgIcon::Exclamation, "Message");
        return false;
    }
    // What Verify found was of the records as they were: Start waits for
    // another Verify, so that no rejected row goes in unchecked.
    ClearResults();
    DisableStartUntilVerify();
    // The outcome is kept in LastUndo so that UndoStart's caller can inspect it after Handle
    // returns.
    LastUndo = UndoRun(*SqlConnection, *named, force);
    const UndoOutcome& outcome = LastUndo;
    // When not done, the conflicts are the reason for refusing. The message counts them and lists
    // them through ConflictText.
    if (!outcome.done) {
        op_.MsgBox("Nothing was taken back: " + Records(outcome.conflicts.size()) +
                       " this Start wrote changed since.\n\n" + ConflictText(outcome.conflicts),
                   MsgIcon::Exclamation, "Message");
        return false;
    }
    LblResult.caption = "Undone: " + Records(outcome.deleted) + " deleted, " +
                        Records(outcome.restored) + " restored.";
    // Even a completed take-back may report conflicts. Their count alone is added to the result
    // caption.
    if (!outcome.conflicts.isEmpty())
        LblResult.caption +=
            " Left as they are, changed since: " + Grouped(outcome.conflicts.size()) + ".";
    op_.MsgBox("Undo Done.\n\n" + LblResult.caption, MsgIcon::Information, "Message");
    return true;
}
