#include "import/StartForecast.h"

#include <QHash>
#include <QSet>
#include <deque>
#include <thread>

#include "base/AppError.h"
#include "base/Connection.h"
#include "base/Recordset.h"
#include "database/DbConnection.h"
#include "database/StagedRows.h"
#include "import/ChangeJournal.h"
#include "import/CompanionStage.h"
#include "import/Companions.h"
#include "import/DefaultValues.h"
#include "import/ForeseenRules.h"
#include "import/ForeseenTable.h"
#include "import/Handover.h"
#include "import/RecordValues.h"
#include "import/StoredRecords.h"
#include "import/WatchedRecords.h"
#include "mapping/Catalogue.h"

namespace {

const QStringList kBomHeader{"BOMGROUPCODE", "ITEMCODE"};
const QStringList kItemCode{"ITEMCODE"};

// What working out the sheet gives: each accepted record's values, the
// companion records they need, on a sheet of PLUs the item each record's
// PLU gives its values, if any, and where Start would stop.
struct WorkedOut {
    QVector<StagedRow> rows;
    QList<CompanionRows> companions;
    QVector<std::optional<PluToItem>> toItem;
    QString stop;
};

// Sheet records handed over at a time: enough that the stored records they
// touch take a few statements, few enough that reading them starts early.
constexpr int kBatchRecords = 2000;

// Works out the sheet's accepted records by Start's rules, a batch at a
// time, until the sheet ends, a record's rules refuse it, or stop is asked.
void WorkOutSheet(std::stop_token stop, Recordset& sheet, DbConnection& db, const InsertInput& in,
                  const WrittenFields& written, Handover<WorkedOut>& out) {
    try {
        const QSet<int> rejected = RejectedRows(in.rejected);
        const QHash<QString, QString> setupCodes = ReadSetupCodes(in.home);
        CompanionStage companions;
        RecordWorkout workout(in, db, written, setupCodes, companions);
        const bool plus = in.table == Table::kPlu;
        WorkedOut batch;
        const auto hand = [&] {
            batch.companions = companions.TakeAdded();
            out.Put(std::exchange(batch, {}));
        };
        for (; !sheet.Eof() && !stop.stop_requested(); sheet.MoveNext()) {
            if (rejected.contains(sheet.AbsolutePosition() + 1)) continue;
            const CompanionStage::Mark mark = companions.Marked();
            try {
                StagedRow row = workout.Next(sheet);
                if (plus) batch.toItem << BasePluOfItem(workout.Context());
                batch.rows << std::move(row);
            } catch (const AppError& e) {
                companions.ForgetSince(mark);
                const int row = sheet.AbsolutePosition() + 1;
                batch.stop = SheetRows(row, row) + e.Description();
                break;
            }
            if (batch.rows.size() >= kBatchRecords) hand();
        }
        hand();
        out.Close();
    } catch (...) {
        out.Close(std::current_exception());
    }
}

// The tables a Start would touch, in the order first named, each with the
// lookups that find its stored records, read a table at a time.
class TouchedTables {
public:
    // The table's records, known by the key columns it was first named with.
    ForeseenTable& Of(const QString& table, const QStringList& keyColumns) {
        for (ForeseenTable& t : tables_)
            if (t.Table() == table) return t;
        return tables_.emplace_back(table, keyColumns);
    }
    // Its stored records whose by columns hold one of the value lists are read.
    void Find(const QString& table, const QStringList& by, const QVector<QVariantList>& values) {
        QList<Lookup>& lookups = lookups_[table];
        auto lookup = std::find_if(lookups.begin(), lookups.end(),
                                   [&](const Lookup& l) { return l.read.by == by; });
        if (lookup == lookups.end()) lookup = lookups.insert(lookups.end(), {{by, {}}, {}});
        QVector<int> all;
        for (int i = 0; i < by.size(); ++i) all << i;
        for (const QVariantList& v : values) {
            const QString key = MatchKey(v, all);
            if (lookup->seen.contains(key)) continue;
            lookup->seen.insert(key);
            lookup->read.values << v;
        }
    }
    void Read(DbConnection& db) {
        for (ForeseenTable& t : tables_) {
            QList<RecordLookup> reads;
            for (Lookup& l : lookups_[t.Table()])
                if (!l.read.values.isEmpty()) reads << std::move(l.read);
            if (!reads.isEmpty()) t.Take(ReadStoredTable(db, t.Table(), reads));
        }
        lookups_.clear();
    }
    std::deque<ForeseenTable>& All() { return tables_; }

private:
    struct Lookup {
        RecordLookup read;
        QSet<QString> seen;
    };
    std::deque<ForeseenTable> tables_;
    QHash<QString, QList<Lookup>> lookups_;
};

// Asks for the stored records a batch of worked-out records would touch.
void FindTouched(TouchedTables& touched, const QString& table, const QStringList& names,
                 const QStringList& keys, const WorkedOut& batch) {
    // A bill's header sums all its lines: reading them finds the sheet's too.
    const QStringList& by = table == Table::kBom ? kBomHeader : keys;
    touched.Find(table, by, GivenValues(names, by, batch.rows));
    for (const Related& r : RelatedRecords()) {
        if (table != r.table) continue;
        touched.Of(r.other, r.key);
        touched.Find(r.other, r.by, GivenValues(names, r.from, batch.rows));
    }
    for (const CompanionRows& c : batch.companions) {
        touched.Of(c.table, c.keyColumns);
        touched.Find(c.table, c.keyColumns, CompanionKeys(c));
    }
    // A line's unit cost is its component's portion price.
    if (table == Table::kBom) {
        touched.Of(Table::kStockItem, kItemCode);
        touched.Find(Table::kStockItem, kItemCode, GivenValues(names, {"BOMITEMCODE"}, batch.rows));
    }
}

// The companion records no stored record has, or one added before, are
// added: a record is created only when missing.
void AddCompanions(TouchedTables& touched, const QList<CompanionRows>& companions) {
    for (const CompanionRows& c : companions) {
        ForeseenTable& t = touched.Of(c.table, c.keyColumns);
        const QVector<int> keyAt = t.KeyAt();
        if (t.Fields().isEmpty() || keyAt.contains(-1)) continue;
        QVector<int> all;
        for (int i = 0; i < keyAt.size(); ++i) all << i;
        for (QVariantList key : CompanionKeys(c)) {
            // Compared as the table holds the key, as the record is created;
            // a key it cannot hold fails Start, and adds nothing here.
            try {
                for (int i = 0; i < keyAt.size(); ++i)
                    key[i] = ConvertValue(t.Fields()[keyAt[i]], key[i]);
            } catch (const AppError&) {
                continue;
            }
            const QString text = MatchKey(key, all);
            if (t.Find(text) < 0) t.Add(text);
        }
    }
}

// Where each written column stands among the table's, -1 where it lacks it.
QVector<int> ColumnsIn(const ForeseenTable& t, const QVector<Field>& columns) {
    QVector<int> at;
    for (const Field& column : columns) at << t.Column(column.name);
    return at;
}

// The counts and changed values the tables show once every rule is
// foreseen: the sheet's table first.
void CountChanges(TouchedTables& touched, const QString& table, StartForecast& f) {
    for (ForeseenTable& t : touched.All()) {
        const bool companion = t.Table() != table;
        if (companion)
            for (int r = 0; r < t.Count(); ++r) f.counts.companionsInserted += t.Added(r) ? 1 : 0;
        int last = -1;
        for (const ForeseenTable::Change& c : t.Changes()) {
            ++f.counts.changes;
            if (companion && c.record != last) ++f.counts.companionsUpdated;
            last = c.record;
            f.changed.append({t.Table(), companion, KeyShown(t.StoredKey(c.record)),
                              t.Fields()[c.column].name, c.stored, c.written});
        }
    }
}

}  // namespace

std::optional<StartForecast> ForeseeStart(Connection& excel, DbConnection& db,
                                          const InsertInput& in) {
    const std::optional<WrittenFields> written = WrittenFieldsOf(db, in);
    if (!written) return std::nullopt;
    QStringList names;
    for (const Field& column : written->columns) names << column.name;
    const bool bom = in.table == Table::kBom;

    TouchedTables touched;
    ForeseenTable& target = touched.Of(in.table, written->keys);
    StartForecast f;
    // The sheet's records worked out so far, and on a sheet of PLUs the item
    // each one's PLU gives its values.
    QVector<StagedRow> rows;
    QVector<std::optional<PluToItem>> toItem;
    QVector<int> keyAt;
    for (const QString& key : written->keys) keyAt << int(names.indexOf(key));
    // Where each written column stands in the target, and those a record
    // found again takes (all but its key): known once its columns are read.
    QVector<int> at;
    QVector<int> updated;
    target.FillAddedFrom([&](int source, QVector<QVariant>& values) {
        const StagedRow& row = rows[source];
        for (int c = 0; c < at.size(); ++c)
            if (at[c] >= 0 && row.given[c] && !row.values[c].isNull())
                values[at[c]] = row.values[c];
    });
    QVector<int> linesWritten;
    QSet<int> lineSeen;
    const auto foresee = [&](int i) {
        const StagedRow& row = rows[i];
        if (std::any_of(keyAt.cbegin(), keyAt.cend(),
                        [&](int k) { return !row.given[k] || row.values[k].isNull(); }))
            return;
        const QString key = MatchKey(row.values, keyAt);
        int record = target.Find(key);
        if (record < 0) {
            record = target.Add(key, i);
            ++f.counts.inserted;
        } else {
            // A record found again takes every value given but its key.
            ++f.counts.updated;
            for (int c : updated)
                if (row.given[c]) target.Set(record, at[c], row.values[c]);
        }
        if (bom && !lineSeen.contains(record)) {
            lineSeen.insert(record);
            linesWritten << record;
        }
        if (!toItem.isEmpty() && toItem[i])
            ForeseeBasePluToItem(target, touched.Of(Table::kItem, kItemCode), *toItem[i]);
    };

    // Each batch is worked out on a second thread while the one before is
    // read and foreseen on this one, which keeps the connection.
    Handover<WorkedOut> batches;
    const auto sheet = excel.Open(InsertQuery(in.table, in.sheet, in.lists));
    const std::jthread worker(WorkOutSheet, std::ref(*sheet), std::ref(db), std::cref(in),
                              std::cref(*written), std::ref(batches));
    while (std::optional<WorkedOut> batch = batches.Take()) {
        FindTouched(touched, in.table, names, written->keys, *batch);
        touched.Read(db);
        if (at.isEmpty() && !target.Fields().isEmpty()) {
            at = ColumnsIn(target, written->columns);
            for (int c = 0; c < at.size(); ++c)
                if (at[c] >= 0 && !keyAt.contains(c)) updated << c;
        }
        // Companion records are created before the records that need them.
        AddCompanions(touched, batch->companions);
        const int first = int(rows.size());
        rows += std::move(batch->rows);
        toItem += std::move(batch->toItem);
        f.stop += batch->stop;
        for (int i = first; i < rows.size(); ++i) foresee(i);
    }
    if (in.table == Table::kItem)
        ForeseeItemsToBasePlus(target, touched.Of(Table::kPlu, {"PLUCODE"}));
    if (bom)
        ForeseeBomCosts(target, linesWritten, touched.Of(Table::kBomMaster, kBomHeader),
                        touched.Of(Table::kStockItem, kItemCode), in.today, db.SqlDialect().Kind());
    CountChanges(touched, in.table, f);
    return f;
}
