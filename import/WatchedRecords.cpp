/*
 * Registers with a change journal which stored records an import's writes may touch. ChangeJournal
 * gets key values read from the sheet rows. EngineChangeJournal first gets the tables to watch
 * (WatchWrittenTables, before any write). It later gets filter conditions built from the staging
 * tables (WatchStagedRecords, after staging and companion creation). Both walk RelatedRecords, the
 * fixed list of tables a rule writes when a given table is written.
 */
#include "import/WatchedRecords.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "base/AppError.h"
#include "base/ValueText.h"
#include "database/StagedRows.h"
#include "database/TableShape.h"
#include "import/ChangeJournal.h"
#include "import/EngineChangeJournal.h"
#include "mapping/Catalogue.h"

QVector<QVariantList> GivenValues(const QStringList& columns, const QStringList& wanted,
                                  const QVector<StagedRow>& rows) {
    // A wanted column the list lacks gives -1, and then the result is empty rather than read at a
    // wrong index.
    QVector<int> at;
    for (const QString& column : wanted) at << IndexOfColumn(columns, column);
    QVector<QVariantList> values;
    if (at.contains(-1)) return values;
    values.reserve(rows.size());
    // A row counts only if every wanted column was given and is not null: with wanted {Code} and
    // rows A1 and a null code, the result is [A1].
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

// Built on the first call and shared after; each entry is {table, other, key, by, from}. For
// example, writing an item watches the PLUs whose ITEMCODE holds its ITEMCODE.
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

namespace {

// Joins a tuple with the 0x1F character between values so a multi-column value can be a QSet
// member.
QString ListText(const QVariantList& values) {
    QStringList parts;
    for (const QVariant& v : values) parts << ValueText(v);
    return parts.join('\x1f');
}

}  // namespace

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
    // The values each related table is watched by, as text.
    QHash<QString, QPair<QStringList, QSet<QString>>> relatedBy;
    // Each rule's other table is watched by the written rows' from values; those values are kept
    // as text per table to test the companions against.
    for (const Related& r : RelatedRecords()) {
        if (table != r.table) continue;
        const QVector<QVariantList> values = GivenValues(columns, r.from, rows);
        journal.Watch(r.other, r.key, r.by, values);
        relatedBy[r.other].first = r.by;
        for (const QVariantList& v : values) relatedBy[r.other].second.insert(ListText(v));
    }
    for (const CompanionRows& c : companions) {
        // Computed before the skip test, so a companion set lacking a key column throws even when
        // it would be skipped.
        const QVector<QVariantList> keys = CompanionKeys(c);
        // Companion records a related table's watch finds already (an
        // item's new PLUs carry its code) are not read a second time.
        if (const auto related = relatedBy.constFind(c.table); related != relatedBy.cend()) {
            QVector<StagedRow> given;
            for (const QVariantList& row : c.rows)
                given << StagedRow{QVector<QVariant>(row.begin(), row.end()),
                                   QVector<bool>(row.size(), true)};
            const QVector<QVariantList> by = GivenValues(c.columns, related->first, given);
            // The whole set is skipped only when every companion row gives the by columns and each
            // value was already watched. Item rows A1 and B2 with PLUs carrying ITEMCODE A1 skip;
            // one PLU carrying C9, or none, makes the whole set watched by key.
            if (by.size() == c.rows.size() &&
                std::all_of(by.begin(), by.end(), [&](const QVariantList& v) {
                    return related->second.contains(ListText(v));
                }))
                continue;
        }
        journal.Watch(c.table, c.keyColumns, c.keyColumns, keys);
    }
}

void WatchWrittenTables(EngineChangeJournal& journal, const QString& table,
                        const QStringList& keys) {
    journal.WatchWrites(table, keys);
    for (const Related& r : RelatedRecords())
        if (table == r.table) journal.WatchWrites(r.other, r.key);
}

void WatchStagedRecords(EngineChangeJournal& journal, const QString& table, const QStringList& keys,
                        const StagedRows& staged, const CompanionWriter& companions) {
    const QList<CompanionWriter::Created> created = companions.CreatedRecords("T");
    // The records of a table this Start created: none of them is stored.
    const auto createdIn = [&](const QString& of, QStringList found) {
        for (const CompanionWriter::Created& c : created)
            if (c.table == of) found << c.found;
        // With nothing created the condition is 1 = 0, which no row meets; otherwise the pieces
        // are joined with Or.
        return found.isEmpty() ? QString("1 = 0") : "(" + found.join(" Or ") + ")";
    };
    // For the target, the created records include the staged rows marked New as well as any
    // created companion records of that table.
    journal.WatchWhere(table, keys, staged.Holds("T", keys),
                       createdIn(table, {staged.Holds("T", keys, StagedRows::Rows::New)}));
    // The rules' tables name the columns that find a related record as the
    // written table does.
    for (const Related& r : RelatedRecords())
        if (table == r.table)
            journal.WatchWhere(r.other, r.key, staged.Holds("T", r.by), createdIn(r.other, {}));
    for (const CompanionWriter::Created& c : created)
        journal.WatchWhere(c.table, c.keyColumns, c.found, c.found);
}
