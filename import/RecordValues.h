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
// A target record that no rule gave a value yet, for WorkOutRecord.
Recordset::Row UntouchedRow(int fieldCount);
// The values the rules give the sheet record, worked out without writing
// on r.target, a record made of UntouchedRow: one per field of fieldOf,
// each marked whether a rule gave it at all; companion records go to
// r.companions.
StagedRow WorkOutRecord(const InsertInput& in, const RecordContext& r, const QVector<int>& fieldOf);
