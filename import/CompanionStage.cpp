/*
 * Collects companion records during a set pass and writes them afterwards. CompanionStage groups
 * Add calls by table, key columns and value columns, and keeps the first values given for each
 * key; a Mark lets a refused sheet record's additions be dropped again. TakeAdded hands the rows
 * collected since the last take to CompanionWriter::Stage. Stage converts them with the table's
 * own types into one StagedRows per kind, Write creates the missing ones, and CreatedRecords
 * reports them.
 */
#include "import/CompanionStage.h"

#include <algorithm>

#include "base/AppError.h"
#include "base/Recordset.h"
#include "base/ValueText.h"
#include "database/DbConnection.h"
#include "database/StagedRows.h"

namespace {

bool SameKind(const CompanionRows& a, const QString& table, const Criteria& where,
              const Values& values) {
    // Names must match in order as well, since rows hold their values by position.
    if (a.table != table || a.keyColumns.size() != where.size() ||
        a.columns.size() != values.size())
        return false;
    for (int i = 0; i < where.size(); ++i)
        if (a.keyColumns[i] != where[i].first) return false;
    for (int i = 0; i < values.size(); ++i)
        if (a.columns[i] != values[i].first) return false;
    return true;
}

}  // namespace

void CompanionStage::Add(const QString& table, const Criteria& where, const Values& values) {
    if (where.isEmpty())
        throw AppError(ErrorNumber::InvalidArgument, "A companion record needs a key column");
    // Every record of a sheet asks with the same columns: its group is found
    // without building a list of them.
    auto group = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) {
        return SameKind(g.added, table, where, values);
    });
    if (group == groups_.end()) {
        QStringList keyColumns, columns;
        for (const auto& [column, value] : where) keyColumns << column;
        for (const auto& [column, value] : values) columns << column;
        group = groups_.insert(groups_.end(), Group{{table, keyColumns, columns, {}}, {}});
    }
    // The first record that needs the companion gives its values.
    QString key;
    // The key text joins the key values' texts with the unit separator; key values G1 and 5 give
    // "G1\x1f5".
    for (qsizetype i = 0; i < where.size(); ++i) {
        if (i > 0) key += u'\x1f';
        key += ValueText(where[i].second);
    }
    const qsizetype taken = group->keys.size();
    group->keys.insert(std::move(key));
    // The set did not grow, so the key was taken before and these values are dropped.
    if (group->keys.size() == taken) return;
    QVariantList row;
    row.reserve(values.size());
    for (const auto& [column, value] : values) row << value;
    group->added.rows << row;
}

QList<CompanionRows> CompanionStage::TakeAdded() {
    QList<CompanionRows> added;
    for (Group& g : groups_) {
        if (g.added.rows.isEmpty()) continue;
        added.append(g.added);
        // Rows are cleared but keys are kept, so a key taken before a take is not added again
        // after it.
        g.added.rows.clear();
    }
    return added;
}

CompanionStage::Mark CompanionStage::Marked() const {
    Mark mark;
    mark.reserve(groups_.size());
    // A mark holds each group's row count in group order; groups created later are absent from it.
    for (const Group& g : groups_) mark << g.added.rows.size();
    return mark;
}

void CompanionStage::ForgetSince(const Mark& mark) {
    for (qsizetype i = 0; i < groups_.size(); ++i) {
        CompanionRows& added = groups_[i].added;
        // mark.value(i) gives 0 for a group created after the mark, emptying it, and min keeps a
        // group whose rows were taken since from being grown.
        added.rows.resize(std::min(added.rows.size(), mark.value(i)));
    }
}

CompanionWriter::CompanionWriter(DbConnection& db) : db_(db) {}

CompanionWriter::~CompanionWriter() = default;

CompanionWriter::Target& CompanionWriter::TargetOf(const CompanionRows& rows) {
    // A target is matched by table and both column lists in order; any other kind gets its own
    // staging.
    for (Target& t : targets_)
        if (t.kind.table == rows.table && t.kind.keyColumns == rows.keyColumns &&
            t.kind.columns == rows.columns)
            return t;
    // The table's own types convert the values, as a record written alone
    // converts them.
    Criteria noRecord;
    // Each key column is asked for a null value, so the lookup serves only for the table's field
    // types.
    for (const QString& key : rows.keyColumns) noRecord.append({key, QVariant()});
    const auto typed = db_.OpenTable({rows.table, rows.columns, noRecord});
    QVector<Field> fields = typed->Fields();
    // Fields are renamed by position so that their names are exactly rows.columns.
    for (int i = 0; i < fields.size(); ++i) fields[i].name = rows.columns[i];
    auto staged = std::make_unique<StagedRows>(db_, rows.table, fields, rows.keyColumns);
    // The returned reference into the vector holds only until the next new target, since push_back
    // may reallocate.
    targets_.push_back(
        {{rows.table, rows.keyColumns, rows.columns, {}}, fields, std::move(staged)});
    return targets_.back();
}

void CompanionWriter::Stage(const QList<CompanionRows>& added) {
    for (const CompanionRows& rows : added) {
        Target& target = TargetOf(rows);
        QVector<StagedRow> staged;
        staged.reserve(rows.rows.size());
        for (const QVariantList& values : rows.rows) {
            StagedRow row{{}, QVector<bool>(target.fields.size(), true)};
            row.values.reserve(target.fields.size());
            for (int i = 0; i < target.fields.size(); ++i)
                row.values << ConvertValue(target.fields[i], values[i]);
            staged << std::move(row);
        }
        target.staged->AddMissing(std::move(staged));
    }
}

void CompanionWriter::Write() {
    // Targets finish one by one, in the order their kinds were first staged.
    for (Target& t : targets_) t.staged->FinishMissing();
}

QList<CompanionWriter::Created> CompanionWriter::CreatedRecords(const QString& stored) const {
    QList<Created> created;
    for (const Target& t : targets_)
        created.append({t.kind.table, t.kind.keyColumns,
                        t.staged->Holds(stored, t.kind.keyColumns, StagedRows::Rows::New)});
    return created;
}
