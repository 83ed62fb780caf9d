#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

#include "import/JournalJson.h"

class DbConnection;

// Whether two values read from one column are the same: both null, or of
// one type and equal.
bool SameValue(const QVariant& a, const QVariant& b);

// One record a Start added, or changed: found by its key columns' stored
// values. An added record keeps the columns Start left a value in, the
// others empty; a changed one only the columns whose value changed, before
// and after.
struct JournalEntry {
    enum class Kind { Added, Changed };
    QString table;
    Kind kind = Kind::Added;
    QStringList keyColumns;
    QStringList key;  // each value as EncodeValue gives it, as are before and after
    QStringList columns;
    QStringList before;  // empty for an added record
    QStringList after;
};

// The records read after since the last take: those a Start added or
// changed, and the keys (table, KeyText) of those found alike both times.
struct JournalChanges {
    QList<JournalEntry> entries;
    QList<QPair<QString, QString>> unchanged;
};

// A stored record read whole: its columns' values.
struct StoredRecord {
    QStringList columns;
    QVector<QVariant> values;
};

// The records of a table whose `by` columns hold one of the value lists,
// read whole and keyed by their key columns' encoded values, a few hundred
// value lists a statement.
QHash<QString, StoredRecord> ReadRecords(DbConnection& db, const QString& table,
                                         const QStringList& keyColumns, const QStringList& by,
                                         const QVector<QVariantList>& values);
// The entry of a record read before (null when it was not stored) and
// after, known by its encoded key; none when it is alike both times.
std::optional<JournalEntry> EntryOf(const QString& table, const QStringList& keyColumns,
                                    const QStringList& key, const StoredRecord* before,
                                    const StoredRecord& after);
// The text a record is known by in its table: its key values, encoded.
QString KeyText(const QStringList& key);
// The encoded values of a record's key columns (at those places).
QStringList EncodedKey(const QVector<QVariant>& values, const QVector<int>& at);
// A record's key as the operator reads it: its values as text, ", "
// between ("G1, C2, F1").
QString KeyShown(const QVector<QVariant>& values);

// What a Start changes on the target, found by reading the records it may
// touch before they are written and again once they are: a record read
// only after is one it added; one read both times, where a value differs,
// one it changed. Records read alike both times are left out.
class ChangeJournal {
public:
    virtual ~ChangeJournal() = default;

    // The records of the table whose `by` columns hold one of the value
    // lists may be written; each is known by its key columns.
    void Watch(const QString& table, const QStringList& keyColumns, const QStringList& by,
               const QVector<QVariantList>& values);
    // Reads the records watched since, before any of them is written. A
    // record read before keeps its first reading.
    virtual void ReadBefore() = 0;
    // Reads the records watched since as they are now, once written.
    virtual void ReadAfter() = 0;
    // What the records read after since the last take show.
    virtual JournalChanges TakeChanges() = 0;

protected:
    struct WatchSet {
        QString table;
        QStringList keyColumns;
        QStringList by;
        QVector<QVariantList> values;
    };
    // Value lists not read before yet, each once; and every list watched
    // since the last reading after.
    QList<WatchSet> beforePending_;
    QList<WatchSet> afterPending_;

private:
    QSet<QString> watched_;  // table, by columns and values already read before
};

// The journal for the connection's engine: one that compares the records in
// the engine where it can, so that only what changed comes to the program.
std::unique_ptr<ChangeJournal> MakeChangeJournal(DbConnection& db);
