#include "import/ChangeJournal.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonDocument>
#include <algorithm>

#include "base/Recordset.h"
#include "base/ValueText.h"
#include "database/DbConnection.h"
#include "database/TableShape.h"
#include "import/StoredRecords.h"

namespace {

QString TypedText(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QDateTime:
            return value.toDateTime().toString(Qt::ISODateWithMs);
        case QMetaType::QDate:
            return value.toDate().toString(Qt::ISODate);
        case QMetaType::QTime:
            return value.toTime().toString(Qt::ISODateWithMs);
        case QMetaType::Double:
        case QMetaType::Float:
            return QString::number(value.toDouble(), 'g', 17);
        case QMetaType::QByteArray:
            return QString::fromLatin1(value.toByteArray().toBase64());
        default:
            return value.toString();
    }
}

QString WatchText(const QString& table, const QStringList& by, const QVariantList& values) {
    QStringList parts{table, by.join(',')};
    for (const QVariant& v : values) parts << ValueText(v);
    return parts.join('\x1f');
}

}  // namespace

bool SameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a.typeId() == b.typeId() && a == b;
}

QJsonValue EncodeValue(const QVariant& value) {
    if (value.isNull()) return QJsonValue::Null;
    return QJsonArray{value.typeId(), TypedText(value)};
}

QVariant DecodeValue(const QJsonValue& value) {
    if (!value.isArray()) return {};
    const QMetaType type(value[0].toInt());
    const QString text = value[1].toString();
    switch (type.id()) {
        case QMetaType::QDateTime:
            return QDateTime::fromString(text, Qt::ISODateWithMs);
        case QMetaType::QDate:
            return QDate::fromString(text, Qt::ISODate);
        case QMetaType::QTime:
            return QTime::fromString(text, Qt::ISODateWithMs);
        case QMetaType::QByteArray:
            return QByteArray::fromBase64(text.toLatin1());
        default: {
            QVariant v(text);
            if (type.isValid()) v.convert(type);
            return v;
        }
    }
}

QJsonArray EncodeValues(const QVector<QVariant>& values) {
    QJsonArray encoded;
    for (const QVariant& v : values) encoded << EncodeValue(v);
    return encoded;
}

QString KeyShown(const QVector<QVariant>& values) {
    QStringList parts;
    parts.reserve(values.size());
    for (const QVariant& v : values) parts << ValueText(v);
    return parts.join(", ");
}

QString KeyText(const QJsonArray& key) {
    return QString::fromUtf8(QJsonDocument(key).toJson(QJsonDocument::Compact));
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
    if (keyAt.contains(-1)) return records;
    for (QVector<QVariant>& record : read.records) {
        QJsonArray key;
        for (int i : keyAt) key << EncodeValue(record[i]);
        records.insert(KeyText(key), StoredRecord{columns, std::move(record)});
    }
    return records;
}

void ChangeJournal::Watch(const QString& table, const QStringList& keyColumns,
                          const QStringList& by, const QVector<QVariantList>& values) {
    if (values.isEmpty()) return;
    if (!tables_.contains(table)) {
        tables_.insert(table, Images{keyColumns, {}, {}, {}, {}});
        tableOrder_ << table;
    }
    WatchSet fresh{table, keyColumns, by, {}};
    for (const QVariantList& v : values)
        if (!watched_.contains(WatchText(table, by, v))) {
            watched_.insert(WatchText(table, by, v));
            fresh.values << v;
        }
    if (!fresh.values.isEmpty()) beforePending_ << fresh;
    afterPending_ << WatchSet{table, keyColumns, by, values};
}

void ChangeJournal::ReadBefore() { Read(beforePending_, true); }

void ChangeJournal::ReadAfter() { Read(afterPending_, false); }

void ChangeJournal::Read(QList<WatchSet>& pending, bool before) {
    for (const WatchSet& w : pending) {
        Images& images = tables_[w.table];
        const auto records = ReadRecords(db_, w.table, w.keyColumns, w.by, w.values);
        for (auto it = records.begin(); it != records.end(); ++it) {
            if (before) {
                if (!images.before.contains(it.key()) && !images.after.contains(it.key()))
                    images.before.insert(it.key(), it.value());
                continue;
            }
            images.after.insert(it.key(), it.value());
            if (!images.dirty.contains(it.key())) {
                images.dirty.insert(it.key());
                images.dirtyOrder << it.key();
            }
        }
    }
    pending.clear();
}

JournalChanges ChangeJournal::TakeChanges() {
    JournalChanges changes;
    for (const QString& table : tableOrder_) {
        Images& images = tables_[table];
        for (const QString& key : images.dirtyOrder) {
            const StoredRecord& after = images.after[key];
            JournalEntry entry{table,
                               JournalEntry::Kind::Added,
                               images.keyColumns,
                               QJsonDocument::fromJson(key.toUtf8()).array(),
                               {},
                               {},
                               {}};
            const auto before = images.before.constFind(key);
            if (before == images.before.cend()) {
                entry.columns = after.columns;
                entry.after = EncodeValues(after.values);
            } else {
                entry.kind = JournalEntry::Kind::Changed;
                for (int i = 0; i < after.values.size(); ++i) {
                    if (SameValue(after.values[i], before->values[i])) continue;
                    entry.columns << after.columns[i];
                    entry.before << EncodeValue(before->values[i]);
                    entry.after << EncodeValue(after.values[i]);
                }
                if (entry.columns.isEmpty()) {
                    changes.unchanged.append({table, key});
                    continue;
                }
            }
            changes.entries << entry;
        }
        images.dirty.clear();
        images.dirtyOrder.clear();
    }
    return changes;
}
