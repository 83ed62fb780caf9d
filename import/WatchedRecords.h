#pragma once

#include <QList>
#include <QStringList>
#include <QVector>

#include "import/CompanionStage.h"

class ChangeJournal;
class EngineChangeJournal;
class StagedRows;
struct StagedRow;

// The rows' values of the wanted columns (among columns), for the rows
// that give each of them a value that is not null.
QVector<QVariantList> GivenValues(const QStringList& columns, const QStringList& wanted,
                                  const QVector<StagedRow>& rows);

// The key values of the companion records, for those that give each.
QVector<QVariantList> CompanionKeys(const CompanionRows& companions);

// A record a rule copies into or rolls up, found from the written record.
struct Related {
    const char* table;  // the written table
    const char* other;  // the table written by the rule
    QStringList key;    // the other table's key
    QStringList by;     // its columns that hold the written record's
    QStringList from;   // the written record's columns
};
// The copies and roll-ups of the written tables: an item's base-unit PLUs,
// a PLU's item, a bill line's header.
const QList<Related>& RelatedRecords();

// Tells the journal which stored records writing these worked-out sheet
// records may touch: the target table's by their key, the companion
// records by theirs, and those the copy and roll-up rules write (an item's
// base-unit PLUs, a PLU's item, a bill line's header).
// columns: the rows' columns; keys: the target's key columns among them.
void WatchWrittenRecords(ChangeJournal& journal, const QString& table, const QStringList& columns,
                         const QStringList& keys, const QVector<StagedRow>& rows,
                         const QList<CompanionRows>& companions);

// Where the engine keeps the records as they are written: the target
// table and those the copy and roll-up rules write, before any of them is
// written. The companion tables are watched as their records come.
void WatchWrittenTables(EngineChangeJournal& journal, const QString& table,
                        const QStringList& keys);

// The same records, where the engine compares them, once the sheet is
// staged, the companion records are created and the new rows marked, and
// before any stored record is written: the staging tables tell which
// records to read, and which of them this Start created.
void WatchStagedRecords(EngineChangeJournal& journal, const QString& table, const QStringList& keys,
                        const StagedRows& staged, const CompanionWriter& companions);
