/*
 * Records what an import's writes change on the target. Watch queues the records that may be
 * written. ReadBefore and ReadAfter read them into images, and TakeChanges turns each record read
 * after into an added or changed entry through EntryOf. MakeChangeJournal returns the client
 * journal defined here for SQL Server and EngineChangeJournal for other engines. For a record to
 * count, ReadBefore must run before its writes and ReadAfter after them, then TakeChanges.
 */
#include "import/ChangeJournal.h"

#include <algorithm>

#include "base/Recordset.h"
#include "base/ValueText.h"
#include "database/DbConnection.h"
#include "database/TableShape.h"
#include "import/EngineChangeJournal.h"
#include "import/StoredRecords.h"

namespace {

// Table, by columns and each value's text are joined with the unit separator, so one value list on
// one table and column set always gives the same text.
QString WatchText(const QString& table, const QStringList& by, const QVariantList& values) {
    QStringList parts{table, by.join(',')};
    for (const QVariant& v : values) parts << ValueText(v);
    return parts.join('\x1f');
}

}  // namespace

bool SameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    // Types must match as well, so an int 1 and a double 1.0 differ even though QVariant's ==
    // compares numbers across types.
    return a.typeId() == b.typeId() && a == b;
}

QString KeyShown(const QVector<QVariant>& values) {
    QStringList parts;
    parts.reserve(values.size());
    for (const QVariant& v : values) parts << ValueText(v);
    return parts.join(", ");
}

QString KeyText(const QStringList& key) { return ValuesText(key); }

QStringList EncodedKey(const QVector<QVariant>& values, const QVector<int>& at) {
    QStringList key;
    key.reserve(at.size());
    for (int i : at) key << EncodeValue(values[i]);
    return key;
}

QHash<QString, StoredRecord> ReadRecords(DbConnection& db, const QString& table,
                                         const QStringList& keyColumns, const QStringList& by,
                                         const QVector<QVariantList>& values) {
    QHash<QString, StoredRecord> records;
    StoredTable read = ReadStoredTable(db, table, {{by, values}});
    QStringList columns;
    for (const Field& f : read.fields) columns << f.name;
    QVector<int> keyAt;
    for (const QString& key : keyColumns) keyAt << IndexOfColumn(columns, key);
    // If any key column is absent from what was read, no record can be keyed, and the table yields
    // an empty map.
    if (keyAt.contains(-1)) return records;
    for (QVector<QVariant>& record : read.records) {
        // Records are keyed by their encoded key values; two records with one key keep only the
        // last, as insert replaces.
        const QString key = KeyText(EncodedKey(record, keyAt));
        records.insert(key, StoredRecord{columns, std::move(record)});
    }
    return records;
}

void ChangeJournal::Watch(const QString& table, const QStringList& keyColumns,
                          const QStringList& by, const QVector<QVariantList>& values) {
    if (values.isEmpty()) return;
    WatchSet fresh{table, keyColumns, by, {}};
    for (const QVariantList& v : values) {
        const QString text = WatchText(table, by, v);
        // A value list already queued for a before reading, in this Watch or an earlier one, is
        // not queued again, so its first before image is kept.
        if (watched_.contains(text)) continue;
        watched_.insert(text);
        fresh.values << v;
    }
    if (!fresh.values.isEmpty()) beforePending_ << fresh;
    // Every list goes to the after queue, repeats included, since each write must be read again
    // once done.
    afterPending_ << WatchSet{table, keyColumns, by, values};
}

namespace {

// Keeps both readings of every record in the program: for engines whose
// statements the program keeps to those it must send anyway.
class ClientChangeJournal : public ChangeJournal {
public:
    explicit ClientChangeJournal(DbConnection& db) : db_(db) {}
    void ReadBefore() override { Read(beforePending_, true); }
    void ReadAfter() override { Read(afterPending_, false); }
    JournalChanges TakeChanges() override;

private:
    struct Images {
        QStringList keyColumns;
        QHash<QString, StoredRecord> before;
        QHash<QString, StoredRecord> after;
        // The keys read after since the last take, in the order read.
        QStringList dirtyOrder;
        QSet<QString> dirty;
    };
    void Read(QList<WatchSet>& pending, bool before);
    Images& ImagesOf(const WatchSet& w);

    DbConnection& db_;
    QHash<QString, Images> tables_;
    QStringList tableOrder_;
};

ClientChangeJournal::Images& ClientChangeJournal::ImagesOf(const WatchSet& w) {
    // The key columns come from the table's first watch, and tableOrder_ keeps first-watch order
    // for TakeChanges.
    if (!tables_.contains(w.table)) {
        tables_.insert(w.table, Images{w.keyColumns, {}, {}, {}, {}});
        tableOrder_ << w.table;
    }
    return tables_[w.table];
}

void ClientChangeJournal::Read(QList<WatchSet>& pending, bool before) {
    for (const WatchSet& w : pending) {
        Images& images = ImagesOf(w);
        const auto records = ReadRecords(db_, w.table, w.keyColumns, w.by, w.values);
        for (auto it = records.begin(); it != records.end(); ++it) {
            if (before) {
                // A record already read after gets no before image, since by then it may already
                // hold this run's writes and would hide them.
                if (!images.before.contains(it.key()) && !images.after.contains(it.key()))
                    images.before.insert(it.key(), it.value());
                continue;
            }
            // The after image is replaced on each reading, so TakeChanges compares the first
            // before reading with the latest after reading.
            images.after.insert(it.key(), it.value());
            // The set keeps dirtyOrder free of duplicates while keeping each key's first reading
            // position.
            if (!images.dirty.contains(it.key())) {
                images.dirty.insert(it.key());
                images.dirtyOrder << it.key();
            }
        }
    }
    // Emptied so that the same watches are not read a second time.
    pending.clear();
}

JournalChanges ClientChangeJournal::TakeChanges() {
    JournalChanges changes;
    for (const QString& table : tableOrder_) {
        Images& images = tables_[table];
        for (const QString& key : images.dirtyOrder) {
            const StoredRecord& after = images.after[key];
            // A key with no before image becomes an Added entry; one whose values all match
            // becomes none and is listed as unchanged.
            const auto before = images.before.constFind(key);
            const std::optional<JournalEntry> entry =
                EntryOf(table, images.keyColumns, ValuesOf(key),
                        before == images.before.cend() ? nullptr : &*before, after);
            if (entry)
                changes.entries << *entry;
            else
                changes.unchanged.append({table, key});
        }
        // Only the dirty marks go; the images stay, so a later take still compares against the
        // first before reading.
        images.dirty.clear();
        images.dirtyOrder.clear();
    }
    return changes;
}

}  // namespace

std::optional<JournalEntry> EntryOf(const QString& table, const QStringList& keyColumns,
                                    const QStringList& key, const StoredRecord* before,
                                    const StoredRecord& after) {
    JournalEntry entry{table, JournalEntry::Kind::Added, keyColumns, key, {}, {}, {}};
    entry.columns.reserve(after.values.size());
    entry.after.reserve(after.values.size());
    if (!before) {
        // A new record's empty columns go without saying: undo finds them
        // still empty or the record changed.
        for (int i = 0; i < after.values.size(); ++i) {
            if (after.values[i].isNull()) continue;
            entry.columns << after.columns[i];
            entry.after << EncodeValue(after.values[i]);
        }
        return entry;
    }
    entry.kind = JournalEntry::Kind::Changed;
    for (int i = 0; i < after.values.size(); ++i) {
        // Values are compared by position, so both readings must have the same columns in the same
        // order.
        if (SameValue(after.values[i], before->values[i])) continue;
        entry.columns << after.columns[i];
        entry.before << EncodeValue(before->values[i]);
        entry.after << EncodeValue(after.values[i]);
    }
    // A record alike in every column gives no entry, which TakeChanges reports as unchanged.
    if (entry.columns.isEmpty()) return std::nullopt;
    return entry;
}

std::unique_ptr<ChangeJournal> MakeChangeJournal(DbConnection& db) {
    // The SQL Server client sends only statements of known shapes.
    if (db.SqlDialect().Kind() == Engine::SqlServer)
        return std::make_unique<ClientChangeJournal>(db);
    return std::make_unique<EngineChangeJournal>(db);
}
