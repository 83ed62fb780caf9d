#pragma once

#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>

#include "database/TableQuery.h"
#include "import/InsertPass.h"
#include "import/SheetValues.h"

class CompanionStage;
struct StagedRow;
struct TableShape;

// What both ways of writing a sheet work out alike for each record.

// The sheet rows (from 1) Verify rejected: the row headers of its grid.
QSet<int> RejectedRows(const Grid& rejected);
// The target record's select items: the mapped columns, then the defaults.
QStringList Columns(const InsertInput& in);
// The key columns, each with the current sheet record's value as text.
Criteria KeyCriteria(const InsertInput& in, const Recordset& sheet);
// The target record's fields, and those a save writes.
struct WrittenFields {
    std::shared_ptr<const TableShape> shape;
    QVector<Field> columns;  // the columns a save writes, with their types
    QVector<int> fieldOf;    // where each stands among the fields
    QStringList keys;        // the key columns, as the table spells them
};
// None when a key column is not among those written.
std::optional<WrittenFields> WrittenFieldsOf(DbConnection& db, const InsertInput& in);
// Gives the target record its mapped and default values, with their
// companion rules.
void FillRecord(const InsertInput& in, const RecordContext& r);
// Works out the values the rules give sheet records, one after another,
// without writing: each on a target record no rule gave a value yet, one
// value per written column, each marked whether a rule gave it at all; the
// companion records go to the stage. No rule it runs reads the database.
class RecordWorkout {
public:
    RecordWorkout(const InsertInput& in, DbConnection& db, const WrittenFields& written,
                  const QHash<QString, QString>& setupCodes, CompanionStage& companions);
    // The values of the sheet's current record; raises what its rules raise.
    StagedRow Next(const Recordset& sheet);
    // What the rules of the record last worked out read.
    const RecordContext& Context() const { return *context_; }

private:
    const InsertInput& in_;
    DbConnection& db_;
    const WrittenFields& written_;
    const QHash<QString, QString>& setupCodes_;
    CompanionStage& companions_;
    const Recordset::Row untouched_;
    std::optional<Recordset> target_;
    std::optional<RecordContext> context_;
};
