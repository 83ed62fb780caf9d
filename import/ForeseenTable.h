#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

#include "base/Field.h"
#include "import/StoredRecords.h"

// Whether a value Start would write reads back as the stored one: a date
// by its day and time (a column without a zone keeps none, and drivers
// read it back in zones of their own), anything else as SameValue.
bool SameStored(const QVariant& written, const QVariant& stored);

// What a record is found by in a ForeseenTable: its key columns' values
// (at those places), as text, without building any for a key of one text.
QString MatchKey(const QVector<QVariant>& values, const QVector<int>& at);

// The records of one table that a Start would touch, each as it is stored
// and as the Start would leave it, without writing. Records are known by
// their key columns' values as the table holds them; a record's values are
// made only once something would change them, so that a record only read
// or added costs no copy.
class ForeseenTable {
public:
    ForeseenTable(QString table, QStringList keyColumns);

    const QString& Table() const { return table_; }
    const QStringList& KeyColumns() const { return keyColumns_; }
    // Takes the stored records read, found by their key; the table's
    // columns come with them.
    void Take(StoredTable read);
    const QVector<Field>& Fields() const { return fields_; }
    // The place of the column among the table's, or -1.
    int Column(const QString& name) const;
    // The places of the key columns; -1 for any the table lacks.
    QVector<int> KeyAt() const;

    int Count() const { return int(records_.size()); }
    // The record of the key (MatchKey), or -1.
    int Find(const QString& key) const;
    // Gives an added record made from a source (a sheet record) its values
    // once they are asked for, each null before.
    void FillAddedFrom(std::function<void(int source, QVector<QVariant>& values)> fill) {
        fill_ = std::move(fill);
    }
    // A record the Start adds, made from the source, or from none (-1).
    int Add(const QString& key, int source = -1);
    bool Added(int record) const { return records_[record].added; }
    // A value of the record as the Start would leave it.
    QVariant Value(int record, int column);
    // Sets a value, as the Start writes it over the one before.
    void Set(int record, int column, const QVariant& value);

    // A value of a stored record the Start would change: the record, its
    // column, and the value before and after.
    struct Change {
        int record;
        int column;
        QVariant stored;
        QVariant written;
    };
    // The stored records' changed values, records in the order a value of
    // theirs was first set, columns in the table's order.
    QVector<Change> Changes() const;
    // A stored record's key values, as read.
    QVector<QVariant> StoredKey(int record) const;

private:
    struct Record {
        QVector<QVariant> stored;  // empty for a record the Start adds
        QVector<QVariant> values;  // empty until a value would change
        bool added = false;
        int source = -1;  // of an added record, until its values are made
    };
    // The record's values, made from the stored ones (or the added record's
    // source) when first asked for.
    QVector<QVariant>& Made(int record);

    QString table_;
    QStringList keyColumns_;
    QVector<Field> fields_;
    QStringList columns_;
    QVector<Record> records_;
    QHash<QString, int> byKey_;
    QVector<int> setOrder_;  // records whose values were made, in that order
    std::function<void(int, QVector<QVariant>&)> fill_;
};
