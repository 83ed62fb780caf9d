/*
 * Keeps, in temporary tables on the target database, how each watched table's records looked
 * before an import wrote to them, and hands back only the records that were added or now differ.
 * Each watched table gets one table of first readings. It is filled by Insert-Select copies from
 * ReadBefore and WatchWhere, or on SQLite by temporary triggers that save a row's old values on
 * its first update and the keys of rows inserted. ReadAfter stores the values looked up after
 * writing in tables per column set, numbered by group_. TakeChanges joins the target with these
 * tables and builds entries from the rows that differ or are new. A record keeps only its first
 * copy, so readings before writing must come before the writes.
 */
#include "import/EngineChangeJournal.h"

#include <QHash>
#include <algorithm>

#include "base/AppError.h"
#include "base/Recordset.h"
#include "database/DbConnection.h"
#include "database/TableShape.h"

namespace {

// Values a statement binds: under what any engine takes in one request.
constexpr int kParamsPerStatement = 2000;
// Rows one statement adds to a table of watched values.
constexpr int kRowsPerInsert = 500;

// The ID column is left out of every copy and comparison; its name is matched in any case.
bool IsIdentity(const QString& column) { return column.compare("ID", Qt::CaseInsensitive) == 0; }

// Each quoted column is prefixed by the alias and a dot, in the columns' order. The select lists
// and trigger values rely on this order matching t.columns.
QStringList Qualified(const Dialect& d, const QString& alias, const QStringList& columns) {
    QStringList list;
    for (const QString& c : columns) list << alias + "." + d.Quote(c);
    return list;
}

// "A.k = B.k And ..." over the columns.
QString Equal(const Dialect& d, const QString& a, const QString& b, const QStringList& columns) {
    // Plain equality, so a key holding null never pairs two records; records are paired by their
    // key columns only.
    QStringList terms;
    for (const QString& c : columns) terms << a + "." + d.Quote(c) + " = " + b + "." + d.Quote(c);
    return terms.join(" And ");
}

// Whether a column's value differs between the two records, a null
// differing from any value and alike another null.
QString Differs(const Dialect& d, const QStringList& columns) {
    // A <> test alone would miss a null against a value, since that comparison yields null. For
    // example, with T.a = 5 and B.a null, the first term is null and the third is true, so the
    // record counts as changed. With both null, no term is true.
    QStringList terms;
    for (const QString& c : columns) {
        const QString t = "T." + d.Quote(c);
        const QString b = "B." + d.Quote(c);
        terms << "(" + t + " <> " + b + " Or (" + t + " Is Null And " + b + " Is Not Null) Or (" +
                     t + " Is Not Null And " + b + " Is Null))";
    }
    // With no columns nothing can differ, so no row is reported changed.
    return terms.isEmpty() ? "1 = 0" : terms.join(" Or ");
}

// "T.a In (?, ...)" or "(T.a = ? And T.b = ?) Or ...", for lists value lists.
QString AnyOf(const Dialect& d, const QStringList& by, int lists) {
    // Placeholders are bound in value-list order, column by column, matching how InRuns
    // concatenates the lists.
    if (by.size() == 1)
        return "T." + d.Quote(by[0]) + " In (" + QStringList(lists, "?").join(", ") + ")";
    QStringList terms;
    for (const QString& c : by) terms << "T." + d.Quote(c) + " = ?";
    // Each of the lists repeats the same conjunction: two columns and two lists give ((T.a = ? And
    // T.b = ?) Or (T.a = ? And T.b = ?)).
    return "(" + QStringList(lists, "(" + terms.join(" And ") + ")").join(" Or ") + ")";
}

// Runs statement for each run of the value lists that fits a statement.
void InRuns(const QVector<QVariantList>& values, int perList, int maxLists,
            const std::function<void(int lists, const QVariantList& params)>& statement) {
    // Lists per statement are the fewest of maxLists and what fits in kParamsPerStatement, but at
    // least one. With three values per list, 2000 / 3 gives 666 lists, so 1500 lists run as 666,
    // 666 and 168.
    const int per = std::max(1, std::min(maxLists, kParamsPerStatement / std::max(1, perList)));
    for (qsizetype first = 0; first < values.size(); first += per) {
        // The last run takes what remains.
        const int lists = int(std::min<qsizetype>(per, values.size() - first));
        QVariantList params;
        params.reserve(lists * perList);
        for (int i = 0; i < lists; ++i) params += values[first + i];
        statement(lists, params);
    }
}

}  // namespace

EngineChangeJournal::EngineChangeJournal(DbConnection& db) : db_(db) {}

EngineChangeJournal::~EngineChangeJournal() {
    // Temporary tables and triggers end with the session anyway; where the
    // transaction that made them was rolled back they are gone already.
    const auto drop = [&](const QString& kind, const QStringList& names) {
        // Each drop is tried on its own and its failure ignored, so one object already gone does
        // not stop the rest from being dropped.
        for (const QString& name : names) {
            try {
                db_.Execute("Drop " + kind + " " + name);
            } catch (const AppError&) {
            }
        }
    };
    // The triggers first: they write into the tables.
    drop("Trigger", triggers_);
    drop("Table", made_);
}

QString EngineChangeJournal::MakeTable(const QString& table, const QStringList& columns,
                                       const QStringList& findBy, bool grouped) {
    // Shared by every journal, so each table name made in the process is distinct.
    static int counter = 0;
    const Dialect& d = db_.SqlDialect();
    const QString name = QString("xl_journal%1").arg(++counter);
    QStringList items;
    if (d.Kind() == Engine::SQLite) {
        // A copy made by a select declares its columns by affinity (a date
        // column as NUM), which reading them back would convert by: the
        // table's own declared types are kept instead.
        QHash<QString, QString> types;
        const auto info = db_.Open("Select name, type From pragma_table_info(?)", {table});
        for (; !info->Eof(); info->MoveNext())
            types.insert(info->Value(0).toString().toUpper(), info->Value(1).toString());
        for (const QString& c : columns) items << d.Quote(c) + " " + types.value(c.toUpper());
        // xl_group holds the reading's group number; on other engines the cast expression below
        // gives the copy its integer column.
        if (grouped) items << "xl_group Integer";
        db_.Execute("Create Temp Table " + name + " (" + items.join(", ") + ")");
    } else {
        for (const QString& c : columns) items << d.Quote(c);
        if (grouped) items << "Cast(0 As Integer) As xl_group";
        db_.Execute(d.CreateEmptyCopy(name, items.join(", "), d.Quote(table)));
    }
    // Listed before the index is made, so the destructor drops the table even if creating the
    // index fails.
    made_ << name;
    // Records are found in it by these columns, one by one.
    QStringList indexed;
    for (const QString& c : findBy) indexed << d.Quote(c);
    if (grouped) indexed << "xl_group";
    // Grouped tables index xl_group after the columns that records are looked up by.
    db_.Execute("Create Index " + name + "_by On " + name + " (" + indexed.join(", ") + ")");
    return name;
}

// There is one Watched per table name, created on first use; once it exists, the key columns given
// by later calls are ignored.
EngineChangeJournal::Watched& EngineChangeJournal::WatchedOf(const QString& table,
                                                             const QStringList& keyColumns) {
    for (Watched& t : tables_)
        if (t.table == table) return t;
    // A query that returns no rows, read only for its field list.
    const auto empty = db_.Open("Select * From " + db_.SqlDialect().Quote(table) + " Where 1 = 0");
    QStringList columns;
    for (const Field& f : empty->Fields())
        if (!IsIdentity(f.name)) columns << f.name;
    // Every key must be one of the copied columns, so a key on ID is refused too.
    for (const QString& key : keyColumns)
        if (IndexOfColumn(columns, key) < 0)
            throw AppError(ErrorNumber::InvalidArgument,
                           "The journal cannot find the key " + key + " in " + table);
    // tables_ is a std::list, so the reference returned stays valid as more tables are added.
    tables_.push_back(
        {table, keyColumns, columns, MakeTable(table, columns, keyColumns, false), {}});
    return tables_.back();
}

const EngineChangeJournal::Scope& EngineChangeJournal::ScopeOf(Watched& t, const QStringList& by) {
    // A scope is kept for each distinct ordered list of columns; the same columns in another order
    // make a second table.
    for (const Scope& s : t.scopes)
        if (s.by == by) return s;
    t.scopes.append({by, MakeTable(t.table, by, by, true)});
    return t.scopes.back();
}

void EngineChangeJournal::CopyBefore(const Watched& t, const QString& condition,
                                     const QVariantList& params) {
    const Dialect& d = db_.SqlDialect();
    // Keys already in the table of first readings are skipped, so a record copied twice keeps the
    // reading taken before any write.
    db_.Execute("Insert Into " + t.before + " Select " + Qualified(d, "T", t.columns).join(", ") +
                    " From " + d.Quote(t.table) + " As T Where " + condition +
                    " And Not Exists (Select 1 From " + t.before + " As B Where " +
                    Equal(d, "B", "T", t.keyColumns) + ")",
                params);
}

void EngineChangeJournal::ReadBefore() {
    const Dialect& d = db_.SqlDialect();
    for (const WatchSet& w : beforePending_) {
        // This may create the table of first readings; each pending set is then matched on its by
        // columns in runs, and the queue is cleared.
        const Watched& t = WatchedOf(w.table, w.keyColumns);
        InRuns(w.values, int(w.by.size()), kParamsPerStatement,
               [&](int lists, const QVariantList& params) {
                   CopyBefore(t, AnyOf(d, w.by, lists), params);
               });
    }
    beforePending_.clear();
}

void EngineChangeJournal::WatchWhere(const QString& table, const QStringList& keyColumns,
                                     const QString& found, const QString& created) {
    Watched& t = WatchedOf(table, keyColumns);
    // The conditions are inlined with no parameters. Records that created finds were added by this
    // Start, so they get no first reading and come back later as added.
    CopyBefore(t, found + " And Not " + created, {});
    // Kept so that TakeChanges finds the same records again after the writes.
    t.found << found;
    t.readAfter = true;
}

bool EngineChangeJournal::WatchesWrites() const {
    return db_.SqlDialect().Kind() == Engine::SQLite;
}

void EngineChangeJournal::WatchWrites(const QString& table, const QStringList& keyColumns) {
    Watched& t = WatchedOf(table, keyColumns);
    // Triggers are made only once per table.
    if (!t.added.isEmpty()) return;
    const Dialect& d = db_.SqlDialect();
    t.added = MakeTable(table, t.keyColumns, t.keyColumns, false);
    const auto kept = [&](const QString& in) {
        // True where the old row's key is already in the given table.
        return "Exists (Select 1 From " + in + " As K Where " + Equal(d, "K", "OLD", t.keyColumns) +
               ")";
    };
    QStringList columns, old, differs;
    for (const QString& c : t.columns) {
        columns << d.Quote(c);
        old << "OLD." + d.Quote(c);
        // In SQLite, Is Not compares nulls as values, so a null replaced by a value counts as a
        // change and an update writing equal values saves nothing.
        differs << "OLD." + d.Quote(c) + " Is Not NEW." + d.Quote(c);
    }
    QStringList keys;
    for (const QString& c : t.keyColumns) keys << d.Quote(c);
    // A temporary trigger goes with the transaction that made it, or with
    // the journal.
    const QString on = " On main." + d.Quote(table) + " For Each Row";
    // Listed before they are created, so the destructor drops whichever of them exist.
    triggers_ << t.before + "_changed" << t.before + "_added";
    // The old row is saved only on its first change, and only for a record not inserted since
    // watching began. A record inserted and then updated is therefore still reported as added.
    db_.Execute("Create Temp Trigger " + t.before + "_changed After Update" + on + " When Not " +
                kept(t.before) + " And Not " + kept(t.added) + " And (" + differs.join(" Or ") +
                ") Begin Insert Into " + t.before + " (" + columns.join(", ") + ") Values (" +
                old.join(", ") + "); End");
    db_.Execute("Create Temp Trigger " + t.before + "_added After Insert" + on +
                " Begin Insert Into " + t.added + " (" + keys.join(", ") + ") Values (" +
                Qualified(d, "NEW", t.keyColumns).join(", ") + "); End");
    t.readAfter = true;
}

void EngineChangeJournal::ReadAfter() {
    // Each ReadAfter starts a new group, and TakeChanges looks only at the latest group; rows from
    // older groups stay in the scope tables.
    ++group_;
    const Dialect& d = db_.SqlDialect();
    for (const WatchSet& w : afterPending_) {
        Watched& t = WatchedOf(w.table, w.keyColumns);
        const Scope& scope = ScopeOf(t, w.by);
        QStringList names;
        for (const QString& c : w.by) names << d.Quote(c);
        names << "xl_group";
        const QString row = "(" + QStringList(w.by.size() + 1, "?").join(", ") + ")";
        QVector<QVariantList> rows;
        rows.reserve(w.values.size());
        // The group number goes last in each value list, matching names.
        for (const QVariantList& v : w.values) rows << v + QVariantList{group_};
        // At most 500 rows go in one Insert, fewer where the parameters would pass 2000: one by
        // column gives 2 per row and 500 rows, four give 5 per row and 400 rows.
        InRuns(rows, int(w.by.size()) + 1, kRowsPerInsert,
               [&](int lists, const QVariantList& params) {
                   db_.Execute("Insert Into " + scope.name + " (" + names.join(", ") + ") Values " +
                                   QStringList(lists, row).join(", "),
                               params);
               });
        t.readAfter = true;
    }
    afterPending_.clear();
}

JournalChanges EngineChangeJournal::TakeChanges() {
    const Dialect& d = db_.SqlDialect();
    JournalChanges changes;
    for (Watched& t : tables_) {
        // Tables not read since the last take are skipped, and the flag is cleared so that a later
        // take repeats them only if they are read again.
        if (!t.readAfter) continue;
        t.readAfter = false;
        // The records some value of this reading finds.
        QStringList found = std::exchange(t.found, {});
        QVariantList groups;
        for (const Scope& s : t.scopes) {
            // Each scope adds one condition bound to the current group, matching records whose by
            // columns equal some value of the latest reading; groups gets one group_ per
            // placeholder, in order.
            found << "Exists (Select 1 From " + s.name + " As S Where S.xl_group = ? And " +
                         Equal(d, "S", "T", s.by) + ")";
            groups << group_;
        }
        // Where triggers kept the records as they were written, every first
        // reading is of a record changed, and those added are listed.
        const bool kept = !t.added.isEmpty();
        // Without triggers, only the records the conditions find are compared. With triggers, the
        // first-reading and added tables already limit the records to those written.
        const QString inReading = kept ? "1 = 1" : "(" + found.join(" Or ") + ")";
        const QString addedWhere =
            kept ? "(" + Qualified(d, "T", t.keyColumns).join(", ") + ") In (Select " +
                       Qualified(d, "A", t.keyColumns).join(", ") + " From " + t.added + " As A)"
                 : inReading;
        // The positions of the key columns among the copied columns, used to encode each record's
        // key.
        QVector<int> keyAt;
        for (const QString& key : t.keyColumns) keyAt << IndexOfColumn(t.columns, key);
        // A row holds the record's current columns first and, for a changed record, its first
        // reading after them. An added record passes no before record to EntryOf, and an entry
        // EntryOf declines is not listed.
        const auto add = [&](const Recordset::Row& row, bool changed) {
            const int n = int(t.columns.size());
            const StoredRecord after{t.columns, row.mid(0, n)};
            const StoredRecord before{t.columns, changed ? row.mid(n, n) : Recordset::Row()};
            if (auto entry = EntryOf(t.table, t.keyColumns, EncodedKey(after.values, keyAt),
                                     changed ? &before : nullptr, after))
                changes.entries << std::move(*entry);
        };
        const QString tColumns = Qualified(d, "T", t.columns).join(", ");
        // The changed records: those that have a first reading and differ from it in some column.
        // A sheet written over itself with the same values therefore yields nothing here.
        const auto changed =
            db_.Open("Select " + tColumns + ", " + Qualified(d, "B", t.columns).join(", ") +
                         " From " + d.Quote(t.table) + " As T Inner Join " + t.before +
                         " As B On " + Equal(d, "B", "T", t.keyColumns) + " Where " + inReading +
                         " And (" + Differs(d, t.columns) + ")",
                     groups);
        for (const Recordset::Row& row : changed->ReleaseRows()) add(row, true);
        // The added records: those in the reading (with triggers, those whose key was inserted)
        // that have no first reading.
        const auto added =
            db_.Open("Select " + tColumns + " From " + d.Quote(t.table) + " As T Where " +
                         addedWhere + " And Not Exists (Select 1 From " + t.before +
                         " As B Where " + Equal(d, "B", "T", t.keyColumns) + ")",
                     groups);
        for (const Recordset::Row& row : added->ReleaseRows()) add(row, false);
    }
    return changes;
}
