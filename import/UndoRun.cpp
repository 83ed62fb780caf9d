/*
 * Takes back a Start's writes using its journal file. UndoRun reads the journal entries, reads the
 * named records as they stand now (grouped by table), and checks each against the values Start
 * left; any record changed since then becomes a conflict. Without force, any conflict ends the run
 * with nothing written. With force, the other entries are taken back in one transaction, newest
 * first: added records are deleted and changed ones get their before values back. The run is then
 * marked undone.
 */
#include "import/UndoRun.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <algorithm>

#include "base/AppError.h"
#include "base/ValueText.h"
#include "database/DbConnection.h"
#include "database/TableQuery.h"
#include "database/TableShape.h"

namespace {

// Each key text is decoded in the entry's key order, so KeyCriteriaOf pairs keyColumns[i] with
// values[i].
QVariantList KeyValues(const JournalEntry& e) {
    QVariantList values;
    for (const QString& v : e.key) values << DecodeValue(v);
    return values;
}

Criteria KeyCriteriaOf(const JournalEntry& e) {
    Criteria where;
    const QVariantList values = KeyValues(e);
    for (int i = 0; i < e.keyColumns.size(); ++i) where.append({e.keyColumns[i], values[i]});
    return where;
}

// Why the stored record is no longer as the Start left it; empty when it is.
QString Changed(const JournalEntry& e, const StoredRecord* stored) {
    // No record with this key was read now.
    if (!stored) return "deleted since";
    for (int i = 0; i < e.columns.size(); ++i) {
        const int at = IndexOfColumn(stored->columns, e.columns[i]);
        if (at < 0) return e.columns[i] + " is gone";
        // Compared as encoded text, the form the journal keeps after values in; the first
        // differing column gives the only reason reported.
        if (EncodeValue(stored->values[at]) != e.after[i])
            return e.columns[i] + " is now \"" + ValueText(stored->values[at]) +
                   "\", Start wrote \"" + ValueText(DecodeValue(e.after[i])) + "\"";
    }
    // A record Start added had nothing in the columns it did not list.
    if (e.kind == JournalEntry::Kind::Added)
        for (int i = 0; i < stored->columns.size(); ++i)
            if (!stored->values[i].isNull() && IndexOfColumn(e.columns, stored->columns[i]) < 0 &&
                stored->columns[i].compare("ID", Qt::CaseInsensitive) != 0)
                return stored->columns[i] + " is now \"" + ValueText(stored->values[i]) +
                       "\", Start left it empty";
    return {};
}

// The placeholders follow the keys' order, which the bound values from KeyCriteriaOf share.
QString DeleteSql(const Dialect& d, const QString& table, const QStringList& keys) {
    QStringList terms;
    for (const QString& k : keys) terms << d.Quote(k) + " = ?";
    return "Delete From " + d.Quote(table) + " Where " + terms.join(" And ");
}

}  // namespace

JournalCounts CountJournal(const QList<JournalEntry>& entries) {
    JournalCounts counts;
    for (const JournalEntry& e : entries)
        ++(e.kind == JournalEntry::Kind::Added ? counts.added : counts.changed);
    return counts;
}

UndoOutcome UndoRun(DbConnection& db, const JournalRun& run, bool force) {
    if (run.undone.isValid())
        throw AppError(ErrorNumber::InvalidArgument,
                       "This Start was taken back already, on " +
                           run.undone.toString("yyyy-MM-dd HH:mm:ss") + ": " + run.path);
    const QList<JournalEntry> entries = ReadJournalEntries(run.path);
    // The records as they are now, a table at a time.
    QHash<QString, QHash<QString, StoredRecord>> now;
    QHash<QString, QVector<QVariantList>> keysOf;
    QHash<QString, QStringList> keyColumnsOf;
    for (const JournalEntry& e : entries) {
        keysOf[e.table] << KeyValues(e);
        // The last entry's key columns stand for its whole table, so all of one table's entries
        // must share them.
        keyColumnsOf[e.table] = e.keyColumns;
    }
    for (auto it = keysOf.cbegin(); it != keysOf.cend(); ++it)
        now.insert(it.key(), ReadRecords(db, it.key(), keyColumnsOf[it.key()],
                                         keyColumnsOf[it.key()], it.value()));
    UndoOutcome outcome;
    QSet<int> untouched;
    for (int i = 0; i < entries.size(); ++i) {
        const JournalEntry& e = entries[i];
        const auto stored = now[e.table].constFind(KeyText(e.key));
        const QString why = Changed(e, stored == now[e.table].cend() ? nullptr : &*stored);
        if (why.isEmpty()) continue;
        outcome.conflicts.append({e.table, KeyShown(KeyValues(e)), why});
        untouched.insert(i);
    }
    // With conflicts and no force, the outcome holds only the conflicts; nothing is written or
    // marked.
    if (!outcome.conflicts.isEmpty() && !force) return outcome;
    const Dialect& d = db.SqlDialect();
    db.RunInTransaction([&] {
        // Newest first: if one record was changed twice, the earliest entry's before values are
        // written last and stay.
        for (int i = int(entries.size()) - 1; i >= 0; --i) {
            // Even with force, a conflicting record keeps its current values.
            if (untouched.contains(i)) continue;
            const JournalEntry& e = entries[i];
            const Criteria where = KeyCriteriaOf(e);
            if (e.kind == JournalEntry::Kind::Added) {
                db.Execute(DeleteSql(d, e.table, e.keyColumns), BoundValues(where));
                ++outcome.deleted;
            } else {
                QVariantList values;
                for (const QString& v : e.before) values << DecodeValue(v);
                // The before values bind first, then the key values for the Where clause.
                db.Execute(UpdateSql(d, e.table, e.columns, where), values + BoundValues(where));
                ++outcome.restored;
            }
        }
    });
    // Reached only if the transaction returned, so a failed write leaves the run unmarked.
    MarkUndone(run.path, QDateTime::currentDateTime());
    outcome.done = true;
    return outcome;
}
