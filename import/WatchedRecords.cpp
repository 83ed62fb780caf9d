#include "import/WatchedRecords.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "base/AppError.h"
#include "base/ValueText.h"
#include "database/StagedRows.h"
#include "database/TableShape.h"
#include "import/ChangeJournal.h"
#include "mapping/Catalogue.h"

namespace {

// The rows' values of the columns, for rows that give them all.
QVector<QVariantList> ValuesOf(const QStringList& columns, const QStringList& wanted,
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

// A record a rule copies into or rolls up, found from the written record.
struct Related {
    const char* table;  // the written table
    const char* other;  // the table written by the rule
    QStringList key;    // the other table's key
    QStringList by;     // its columns that hold the written record's
    QStringList from;   // the written record's columns
};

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

QString ListText(const QVariantList& values) {
    QStringList parts;
    for (const QVariant& v : values) parts << ValueText(v);
    return parts.join('\x1f');
}

}  // namespace

void WatchWrittenRecords(ChangeJournal& journal, const QString& table, const QStringList& columns,
                         const QStringList& keys, const QVector<StagedRow>& rows,
                         const QList<CompanionRows>& companions) {
    journal.Watch(table, keys, keys, ValuesOf(columns, keys, rows));
    // The values each related table is watched by, as text.
    QHash<QString, QPair<QStringList, QSet<QString>>> relatedBy;
    for (const Related& r : RelatedRecords()) {
        if (table != r.table) continue;
        const QVector<QVariantList> values = ValuesOf(columns, r.from, rows);
        journal.Watch(r.other, r.key, r.by, values);
        QSet<QString>& texts = relatedBy[r.other].second;
        relatedBy[r.other].first = r.by;
        for (const QVariantList& v : values) texts.insert(ListText(v));
    }
    for (const CompanionRows& c : companions) {
        QVector<StagedRow> given;
        given.reserve(c.rows.size());
        for (const QVariantList& row : c.rows)
            given << StagedRow{QVector<QVariant>(row.begin(), row.end()),
                               QVector<bool>(row.size(), true)};
        for (const QString& key : c.keyColumns)
            if (IndexOfColumn(c.columns, key) < 0)
                throw AppError(
                    ErrorNumber::InvalidArgument,
                    "A companion record of " + c.table + " is written without its key " + key);
        // Companion records a related table's watch finds already (an
        // item's new PLUs carry its code) are not read a second time.
        const auto related = relatedBy.constFind(c.table);
        if (related != relatedBy.cend()) {
            const QVector<QVariantList> by = ValuesOf(c.columns, related->first, given);
            if (by.size() == given.size() &&
                std::all_of(by.begin(), by.end(), [&](const QVariantList& v) {
                    return related->second.contains(ListText(v));
                }))
                continue;
        }
        journal.Watch(c.table, c.keyColumns, c.keyColumns,
                      ValuesOf(c.columns, c.keyColumns, given));
    }
}
