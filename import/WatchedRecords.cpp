#include "import/WatchedRecords.h"

#include "base/AppError.h"
#include "database/StagedRows.h"
#include "database/TableShape.h"
#include "import/ChangeJournal.h"
#include "mapping/Catalogue.h"

QVector<QVariantList> GivenValues(const QStringList& columns, const QStringList& wanted,
                                  const QVector<StagedRow>& rows) {
    QVector<int> at;
    for (const QString& column : wanted) at << IndexOfColumn(columns, column);
    QVector<QVariantList> values;
    if (at.contains(-1)) return values;
    values.reserve(rows.size());
    for (const StagedRow& row : rows) {
        QVariantList v;
        bool given = true;
        for (int i : at) {
            given = given && row.given[i] && !row.values[i].isNull();
            v << row.values[i];
        }
        if (given) values << v;
    }
    return values;
}

const QList<Related>& RelatedRecords() {
    static const QList<Related> related{
        {Table::kItem, Table::kPlu, {"PLUCODE"}, {"ITEMCODE"}, {"ITEMCODE"}},
        {Table::kPlu, Table::kItem, {"ITEMCODE"}, {"ITEMCODE"}, {"ITEMCODE"}},
        {Table::kBom,
         Table::kBomMaster,
         {"BOMGROUPCODE", "ITEMCODE"},
         {"BOMGROUPCODE", "ITEMCODE"},
         {"BOMGROUPCODE", "ITEMCODE"}},
    };
    return related;
}

QVector<QVariantList> CompanionKeys(const CompanionRows& c) {
    for (const QString& key : c.keyColumns)
        if (IndexOfColumn(c.columns, key) < 0)
            throw AppError(ErrorNumber::InvalidArgument, "A companion record of " + c.table +
                                                             " is written without its key " + key);
    QVector<StagedRow> given;
    given.reserve(c.rows.size());
    for (const QVariantList& row : c.rows)
        given << StagedRow{QVector<QVariant>(row.begin(), row.end()),
                           QVector<bool>(row.size(), true)};
    return GivenValues(c.columns, c.keyColumns, given);
}

void WatchWrittenRecords(ChangeJournal& journal, const QString& table, const QStringList& columns,
                         const QStringList& keys, const QVector<StagedRow>& rows,
                         const QList<CompanionRows>& companions) {
    journal.Watch(table, keys, keys, GivenValues(columns, keys, rows));
    for (const Related& r : RelatedRecords())
        if (table == r.table)
            journal.Watch(r.other, r.key, r.by, GivenValues(columns, r.from, rows));
    for (const CompanionRows& c : companions)
        journal.Watch(c.table, c.keyColumns, c.keyColumns, CompanionKeys(c));
}
