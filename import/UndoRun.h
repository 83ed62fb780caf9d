#pragma once

#include <QList>
#include <QString>

#include "import/JournalFile.h"

class DbConnection;

// A record a Start wrote that has changed since: undo leaves it alone.
struct UndoConflict {
    QString table;
    QString key;  // its key values, as text
    QString why;
};

// What taking a Start back found and did.
struct UndoOutcome {
    int deleted = 0;   // records the Start had added
    int restored = 0;  // records given back their values
    QList<UndoConflict> conflicts;
    bool done = false;  // false when conflicts stopped it: nothing changed
};

// What the journal of a Start holds: records added and records changed.
struct JournalCounts {
    int added = 0;
    int changed = 0;
};
JournalCounts CountJournal(const QList<JournalEntry>& entries);

// Takes the journaled Start back on the target, in one transaction: deletes
// the records it added and gives those it changed their values back. A
// record whose values now differ from what the Start left (changed or
// deleted by someone since) is not touched; unless force, it stops the
// undo before anything changes. The journal is then marked undone; a run
// marked so is refused.
UndoOutcome UndoRun(DbConnection& db, const JournalRun& run, bool force);
