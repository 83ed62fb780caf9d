#pragma once

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class DbConnection;

// A value as a journal keeps it, so that it reads back as the same type:
// null, or [type id, text].
QJsonValue EncodeValue(const QVariant& value);
QVariant DecodeValue(const QJsonValue& value);
// Whether two values read from one column are the same: both null, or of
// one type and equal.
bool SameValue(const QVariant& a, const QVariant& b);

// One record a Start added, or changed: found by its key columns' stored
// values. An added record keeps every column as Start left it; a changed
// one only the columns whose value changed, before and after.
struct JournalEntry {
    enum class Kind { Added, Changed };
    QString table;
    Kind kind = Kind::Added;
    QStringList keyColumns;
    QJsonArray key;
    QStringList columns;
    QJsonArray before;  // empty for an added record
    QJsonArray after;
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
// The text a record is known by in its table: its key values, encoded.
QString KeyText(const QJsonArray& key);
QJsonArray EncodeValues(const QVector<QVariant>& values);
// A record's key as the operator reads it: its values as text, ", "
// between ("G1, C2, F1").
QString KeyShown(const QVector<QVariant>& values);

// What a Start changes on the target, found by reading the records it may
// touch before they are written and again once they are: a record read
// only after is one it added; one read both times, where a value differs,
// one it changed. Records read alike both times are left out.
class ChangeJournal {
public:
    explicit ChangeJournal(DbConnection& db) : db_(db) {}

    // The records of the table whose `by` columns hold one of the value
    // lists may be written; each is known by its key columns.
    void Watch(const QString& table, const QStringList& keyColumns, const QStringList& by,
               const QVector<QVariantList>& values);
    // Reads the records watched since, before any of them is written. A
    // record read before keeps its first reading.
    void ReadBefore();
    // Reads the records watched since as they are now, once written.
    void ReadAfter();
    // What the records read after since the last take show, in the order
    // they were first read.
    JournalChanges TakeChanges();

private:
    struct WatchSet {
        QString table;
        QStringList keyColumns;
        QStringList by;
        QVector<QVariantList> values;
    };
    struct Images {
        QStringList keyColumns;
        QHash<QString, StoredRecord> before;
        QHash<QString, StoredRecord> after;
        // The keys read after since the last take, in the order read.
        QStringList dirtyOrder;
        QSet<QString> dirty;
    };
    void Read(QList<WatchSet>& pending, bool before);

    DbConnection& db_;
    QList<WatchSet> beforePending_;
    QList<WatchSet> afterPending_;
    QSet<QString> watched_;  // table, by columns and values already read before
    QHash<QString, Images> tables_;
    QStringList tableOrder_;
};
