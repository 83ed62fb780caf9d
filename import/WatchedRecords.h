#pragma once

#include <QList>
#include <QStringList>
#include <QVector>

#include "import/CompanionStage.h"

class ChangeJournal;
struct StagedRow;

// Tells the journal which stored records writing these worked-out sheet
// records may touch: the target table's by their key, the companion
// records by theirs, and those the copy and roll-up rules write (an item's
// base-unit PLUs, a PLU's item, a bill line's header).
// columns: the rows' columns; keys: the target's key columns among them.
void WatchWrittenRecords(ChangeJournal& journal, const QString& table, const QStringList& columns,
                         const QStringList& keys, const QVector<StagedRow>& rows,
                         const QList<CompanionRows>& companions);
