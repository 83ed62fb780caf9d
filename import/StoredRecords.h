#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "base/Field.h"

class DbConnection;

// One way of finding stored records of a table: their `by` columns hold
// one of the value lists.
struct RecordLookup {
    QStringList by;
    QVector<QVariantList> values;
};

// Stored records read whole: the table's columns with their types (known
// once a statement ran), and each record's values in that order.
struct StoredTable {
    QVector<Field> fields;
    QVector<QVector<QVariant>> records;
};

// The records of a table the lookups find, a few hundred value lists a
// statement, each statement asking for a share of every lookup's: a record
// that lookups of one statement both find comes once.
StoredTable ReadStoredTable(DbConnection& db, const QString& table,
                            const QList<RecordLookup>& lookups);
