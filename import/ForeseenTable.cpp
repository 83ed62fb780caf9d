/*
 * Holds an in-memory view of stored records keyed by their key columns, together with the values a
 * Start would write over them. Take fills it from what was read, and Add appends the records the
 * Start creates. Value and Set read and write through Made, which copies a record only on its
 * first real change and notes it in setOrder_, where Changes finds it.
 */
#include "import/ForeseenTable.h"

#include <QDateTime>

#include "base/ValueText.h"
#include "database/TableShape.h"
#include "import/ChangeJournal.h"

bool SameStored(const QVariant& written, const QVariant& stored) {
    if (!written.isNull() && !stored.isNull() && written.typeId() == QMetaType::QDateTime &&
        stored.typeId() == QMetaType::QDateTime) {
        const QDateTime a = written.toDateTime();
        const QDateTime b = stored.toDateTime();
        // Comparing the date and time parts ignores the zone or offset each value carries.
        return a.date() == b.date() && a.time() == b.time();
    }
    return SameValue(written, stored);
}

QString MatchKey(const QVector<QVariant>& values, const QVector<int>& at) {
    // A single text key is used as it is, with no string built.
    if (at.size() == 1 && values[at[0]].typeId() == QMetaType::QString)
        return *static_cast<const QString*>(values[at[0]].constData());
    QString key;
    for (int i : at) {
        // Keys of several values, or of one value that is not text, join each value's text with a
        // 0x1F separator.
        if (!key.isEmpty()) key += u'\x1f';
        key += ValueText(values[i]);
    }
    return key;
}

ForeseenTable::ForeseenTable(QString table, QStringList keyColumns)
    : table_(std::move(table)), keyColumns_(std::move(keyColumns)) {}

void ForeseenTable::Take(StoredTable read) {
    // Fields are taken once, from the first read that has any.
    if (fields_.isEmpty() && !read.fields.isEmpty()) {
        fields_ = read.fields;
        for (const Field& f : fields_) columns_ << f.name;
    }
    const QVector<int> keyAt = KeyAt();
    // If any key column is missing, no record could be found by key, so none is taken.
    if (keyAt.contains(-1)) return;
    for (QVector<QVariant>& values : read.records) {
        const QString key = MatchKey(values, keyAt);
        // A key already known keeps its first record, and later duplicates are dropped.
        if (byKey_.contains(key)) continue;
        byKey_.insert(key, int(records_.size()));
        records_.append(Record{std::move(values), {}, false, -1});
    }
}

int ForeseenTable::Column(const QString& name) const { return IndexOfColumn(columns_, name); }

QVector<int> ForeseenTable::KeyAt() const {
    QVector<int> at;
    for (const QString& key : keyColumns_) at << Column(key);
    return at;
}

int ForeseenTable::Find(const QString& key) const { return byKey_.value(key, -1); }

int ForeseenTable::Add(const QString& key, int source) {
    const int record = int(records_.size());
    // Any record this key found before is replaced in the index, so Find now returns the added
    // one.
    byKey_.insert(key, record);
    records_.append(Record{{}, {}, true, source});
    return record;
}

QVector<QVariant>& ForeseenTable::Made(int at) {
    Record& record = records_[at];
    if (record.values.isEmpty()) {
        if (record.added) {
            // An added record starts as nulls, one per field, and the fill callback may then set
            // them from its source.
            record.values = QVector<QVariant>(fields_.size());
            if (record.source >= 0 && fill_) fill_(record.source, record.values);
        } else {
            record.values = record.stored;
            // Only stored records enter setOrder_, so Changes never lists added ones.
            setOrder_ << at;
        }
    }
    return record.values;
}

QVariant ForeseenTable::Value(int record, int column) {
    const Record& r = records_[record];
    if (!r.values.isEmpty()) return r.values[column];
    if (!r.added) return r.stored[column];
    // Reading an added record makes its values, so its fill runs on the first read.
    return Made(record)[column];
}

void ForeseenTable::Set(int record, int column, const QVariant& value) {
    // A value equal to the current one is ignored, so writing a record with the same values makes
    // no copy and no change.
    if (SameStored(value, Value(record, column))) return;
    Made(record)[column] = value;
}

QVector<ForeseenTable::Change> ForeseenTable::Changes() const {
    QVector<Change> changes;
    for (int at : setOrder_) {
        const Record& r = records_[at];
        for (int c = 0; c < r.values.size(); ++c)
            if (!SameStored(r.values[c], r.stored[c]))
                changes.append({at, c, r.stored[c], r.values[c]});
    }
    return changes;
}

QVector<QVariant> ForeseenTable::StoredKey(int record) const {
    QVector<QVariant> key;
    for (int i : KeyAt()) key << records_[record].stored.value(i);
    return key;
}
