/*
 * Reads the target table's columns from the database catalogue through the connection's SQL
 * dialect. It gives names and character lengths for the mapping grid, and full field descriptions
 * for chosen columns. A table with a paired table gets the pair's columns appended through UNION
 * ALL, and they are tagged by position afterwards.
 */
#include "mapping/ColumnDiscovery.h"

#include <QSet>

#include "base/Grid.h"
#include "base/Recordset.h"
#include "base/TextUtil.h"
#include "database/DbConnection.h"
#include "database/Dialect.h"
#include "database/TableShape.h"
#include "mapping/Catalogue.h"
#include "mapping/SelectLists.h"

QString ColumnQuery(const Dialect& dialect, const QString& table, ColumnListing listing,
                    const QString& usedFieldList) {
    const QString notIn = listing == ColumnListing::Unused ? usedFieldList : QString();
    QString query = dialect.ColumnListQuery(table, notIn);
    if (const QString second = PairedTable(table); !second.isEmpty())
        query += dialect.UnionAll() + dialect.ColumnListQuery(second, notIn);
    return query;
}

QList<TargetColumn> ReadTargetColumns(DbConnection& db, const QString& table, ColumnListing listing,
                                      const QString& usedFieldList) {
    const Dialect& dialect = db.SqlDialect();
    const auto rs = db.Open(ColumnQuery(dialect, table, listing, usedFieldList));
    QList<TargetColumn> columns;
    for (; !rs->Eof(); rs->MoveNext()) {
        // Columns 0, 1 and 2 are name, type code and length. A null length means no character
        // limit; otherwise the dialect turns length and type into characters.
        const QVariant length = rs->Value(2);
        columns.append({rs->Value(0).toString(),
                        length.isNull()
                            ? NoLengthLimit
                            : dialect.CharacterLength(length.toInt(), rs->Value(1).toInt()),
                        table});
    }
    // The paired table's columns come last in the union, as many as it
    // lists alone.
    if (const QString second = PairedTable(table); !second.isEmpty()) {
        const QString notIn = listing == ColumnListing::Unused ? usedFieldList : QString();
        // The paired table is counted by running its query alone, and that many trailing columns
        // are tagged with it. For example, 5 own columns and 3 paired give 8, so indices 5 to 7.
        // max keeps the start at 0 if the count exceeds the list.
        const int count = db.Open(dialect.ColumnListQuery(second, notIn))->RecordCount();
        for (qsizetype i = std::max<qsizetype>(0, columns.size() - count); i < columns.size(); ++i)
            columns[i].table = second;
    }
    return columns;
}

QVector<Field> ReadTargetFields(DbConnection& db, const QString& table, const QStringList& names,
                                const QString& keyColumn) {
    QVector<Field> fields(names.size());
    QSet<QString> present;
    {
        const auto rs = db.Open(db.SqlDialect().ColumnListQuery(table, {}));
        for (; !rs->Eof(); rs->MoveNext()) present.insert(ColumnKey(rs->Value(0).toString()));
    }
    QStringList columns;
    for (const QString& name : names)
        if (const QString f = ColumnKey(name); present.contains(f) && !columns.contains(f))
            columns << f;
    // Without a column the table has, or without a key column, every entry stays a default Field.
    if (columns.isEmpty() || keyColumn.isEmpty()) return fields;
    const auto shape = db.Shape({table, columns, {{keyColumn, QVariant()}}});
    // Only the distinct present columns are described; names that reduce to the same key share one
    // field.
    for (int i = 0; i < names.size(); ++i)
        if (const int at = columns.indexOf(ColumnKey(names[i])); at >= 0)
            fields[i] = shape->fields[at];
    return fields;
}

void RecordColumnLength(const QString& column, int length, const Grid& mapping,
                        const QString& table, QVector<int>& maxLength) {
    for (int i = 0; i < mapping.Rows(); ++i) {
        const QString f = ColumnKey(mapping.CellText(i, 1));
        // The bill of material's TYPE row is set to 1 on every call, whatever column is being
        // recorded.
        if (table == Table::kBom && f == "TYPE")
            maxLength[i] = 1;
        else if (f == ColumnKey(column))
            maxLength[i] = length;
    }
}

bool IsOffered(const QString& column) { return ColumnKey(column) != "ID"; }
