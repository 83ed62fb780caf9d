#include "import/SetInsertPass.h"

#include <thread>

#include "base/Connection.h"
#include "database/DbConnection.h"
#include "database/StagedRows.h"
#include "database/TableShape.h"
#include "import/BomRollUp.h"
#include "import/ChangeJournal.h"
#include "import/CompanionStage.h"
#include "import/Companions.h"
#include "import/DefaultValues.h"
#include "import/EngineChangeJournal.h"
#include "import/Handover.h"
#include "import/JournalFile.h"
#include "import/RecordValues.h"
#include "import/WatchedRecords.h"
#include "mapping/Catalogue.h"

namespace {

// The base-unit PLUs of every item written, new or updated, take the item's
// texts and prices, in one statement for the whole sheet. Where no stored
// item was written, only the new ones are looked through.
void CopyItemsToBasePlus(DbConnection& db, const StagedRows& items, bool anyUpdated) {
    const Dialect& d = db.SqlDialect();
    QStringList sets;
    for (const QString& c : ItemToPluFields()) sets << d.Quote(c) + " = I." + d.Quote(c);
    const QString plu = d.Quote(Table::kPlu);
    const QString code = d.Quote("ITEMCODE");
    db.Execute(
        d.UpdateFrom(
            plu, sets.join(", "), d.Quote(Table::kItem) + " As I",
            "I." + code + " = " + plu + "." + code,
            plu + "." + d.Quote("UOMQTY") + " = ? And " + plu + "." + code + " In " +
                items.Keys("ITEMCODE", anyUpdated ? StagedRows::Rows::All : StagedRows::Rows::New)),
        {1});
}

// The records worked out in a stretch of the sheet, handed from the thread
// that works them out to the one that writes them.
struct Batch {
    QVector<StagedRow> rows;
    QList<CompanionRows> companions;
    int position = 0;  // of the last sheet record read
    int skipped = 0;
};

// Sheet records a batch covers: enough to fill several statements, few
// enough that writing starts early.
constexpr int kBatchRecords = 1000;

// What working out the records reads. None of it changes meanwhile; only
// the worker moves through the sheet.
struct RecordWork {
    const InsertInput& in;
    DbConnection& db;  // for the rules' context: no rule of a set pass reads the database
    Recordset& sheet;
    const WrittenFields& written;
    const QSet<int>& rejected;
    const QHash<QString, QString>& setupCodes;
};

// Works out each accepted record's values and companions, as the per-record
// pass does, a batch at a time, until the sheet ends or stop is asked.
void WorkOutRecords(std::stop_token stop, const RecordWork& w, Handover<Batch>& out) {
    try {
        CompanionStage companions;
        RecordWorkout workout(w.in, w.db, w.written, w.setupCodes, companions);
        Batch batch;
        const auto hand = [&] {
            batch.companions = companions.TakeAdded();
            out.Put(std::exchange(batch, {}));
        };
        for (; !w.sheet.Eof() && !stop.stop_requested(); w.sheet.MoveNext()) {
            batch.position = w.sheet.AbsolutePosition();
            if (w.rejected.contains(batch.position + 1)) {
                ++batch.skipped;
            } else {
                batch.rows << workout.Next(w.sheet);
            }
            if (batch.rows.size() + batch.skipped >= kBatchRecords) hand();
        }
        if (batch.position > 0) hand();
        out.Close();
    } catch (...) {
        out.Close(std::current_exception());
    }
}

// Raised through the set's transaction when the user stops it.
struct Stopped {};

// Runs the work in one transaction; false when the user stopped it, which
// takes back what it wrote: companion records are created as they come.
bool RanToEnd(DbConnection& db, JournalFile* journal, const std::function<void()>& work) {
    try {
        RunJournaled(journal, [&] { db.RunInTransaction(work); });
        return true;
    } catch (const Stopped&) {
        return false;
    }
}

// How many of the sheet's records Verify did not reject.
int AcceptedRecords(int records, const QSet<int>& rejected) {
    int accepted = records;
    for (int row : rejected)
        if (row >= 2 && row <= records + 1) --accepted;
    return accepted;
}

}  // namespace

std::optional<InsertCounts> RunSetInsertPass(Connection& excel, DbConnection& db,
                                             const InsertInput& in,
                                             const std::function<bool(int, int)>& progress,
                                             const std::function<void(const QString&)>& step) {
    if (!GoesAsSet(in.table)) return std::nullopt;
    const std::optional<WrittenFields> written = WrittenFieldsOf(db, in);
    // A key that is not written cannot find records.
    if (!written) return std::nullopt;
    const QVector<Field>& columns = written->columns;
    const QStringList& keys = written->keys;

    const auto sheet = excel.Open(InsertQuery(in.table, in.sheet, in.lists));
    const QSet<int> rejected = RejectedRows(in.rejected);
    const QHash<QString, QString> setupCodes = ReadSetupCodes(in.home);
    const int records = sheet->RecordCount();
    const int accepted = AcceptedRecords(records, rejected);
    InsertCounts counts;
    QStringList names;
    for (const Field& column : columns) names << column.name;
    const bool ran = RanToEnd(db, in.journal, [&] {
        const auto changes = MakeChangeJournal(db);
        // Where the engine compares, the staging tables tell it which
        // records to read, once; else the records are watched a batch at a
        // time, before any of the batch is written.
        auto* const inEngine = dynamic_cast<EngineChangeJournal*>(changes.get());
        // Where the engine keeps them as they are written, no record is read.
        EngineChangeJournal* const asWritten =
            in.journal && inEngine && inEngine->WatchesWrites() ? inEngine : nullptr;
        if (asWritten) WatchWrittenTables(*asWritten, in.table, keys);
        // An item's PLUs are found by its code.
        StagedRows staged(db, in.table, columns, keys,
                          in.table == Table::kItem ? QStringList{"ITEMCODE"} : QStringList{});
        CompanionWriter companions(db);
        Handover<Batch> batches;
        // The records are worked out on a second thread while this one
        // stages (or on SQLite adds) those ready. The connection stays on
        // this thread.
        const std::jthread worker(WorkOutRecords,
                                  RecordWork{in, db, *sheet, *written, rejected, setupCodes},
                                  std::ref(batches));
        int stagedRows = 0;
        int reported = 0;  // records progress was told of
        while (std::optional<Batch> batch = batches.Take()) {
            counts.skipped += batch->skipped;
            // Before any of the batch is written: new rows and companion
            // records may go to their tables as they are staged.
            if (in.journal && !inEngine) {
                WatchWrittenRecords(*changes, in.table, names, keys, batch->rows,
                                    batch->companions);
                changes->ReadBefore();
            }
            if (asWritten)
                for (const CompanionRows& c : batch->companions)
                    asWritten->WatchWrites(c.table, c.keyColumns);
            companions.Stage(batch->companions);
            stagedRows += int(batch->rows.size());
            staged.Append(std::move(batch->rows));
            // Each record is reported, so that a stop comes at the record it
            // was asked at.
            for (; reported < batch->position; ++reported)
                if (!progress(reported + 1, records)) throw Stopped{};
            step(QString("Staging rows... %1 of %2").arg(stagedRows).arg(accepted));
        }
        step("Adding missing companion records...");
        companions.Write();
        step("Finding stored records...");
        counts.inserted = staged.MarkNew();
        // Verify lets a bill's line through twice.
        if (in.table == Table::kBom) staged.RefuseRepeatedKeys();
        counts.updated = stagedRows - counts.inserted;
        if (in.journal && inEngine && !asWritten) {
            step("Reading the stored records for the journal...");
            WatchStagedRecords(*inEngine, in.table, keys, staged, companions);
        }
        step("Updating stored records...");
        staged.UpdateStored();
        step("Adding new records...");
        staged.AddNew();
        if (in.table == Table::kItem) {
            step("Copying items to their PLUs...");
            CopyItemsToBasePlus(db, staged, counts.updated > 0);
        }
        if (in.table == Table::kBom) {
            step("Rolling up bill costs...");
            RollUpBomCosts(db, staged, in.today);
        }
        if (in.journal) {
            step("Keeping the journal...");
            if (!inEngine) changes->ReadAfter();
            in.journal->Put(changes->TakeChanges());
        }
        step("Committing...");
    });
    // Stopped, nothing is written; the rejected rows passed stay skipped.
    return ran ? counts : InsertCounts{0, 0, counts.skipped};
}

bool GoesAsSet(const QString& table) {
    // PLU rules read stored records between records.
    return table != Table::kPlu;
}
