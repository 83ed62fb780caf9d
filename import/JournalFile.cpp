/*
 * Keeps one SQLite journal file for each Start in the program's LOG/JOURNAL folder. Create names
 * the file from the start time, target and sheet, makes its run and entry tables and stores the
 * run's row. While the Start writes, RunInTransaction encloses each target transaction in one on
 * the journal, so the entries Put adds commit with it. Finish then stamps the counts, or removes a
 * file that kept no entry. ListJournalRuns, ReadJournalEntries and MarkUndone reopen finished
 * files for taking a run back.
 */
#include "import/JournalFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

#include "base/AppError.h"
#include "base/Recordset.h"
#include "database/ConnectionString.h"
#include "database/DbConnection.h"

namespace {

// Every journal's name ends in this; ListJournalRuns finds the journals by it.
constexpr char kSuffix[] = ".journal";

// A name's part made of what every file system takes.
QString FilePart(const QString& text) {
    // Each run of other characters becomes one underscore, so "Items Sheet$" gives "Items_Sheet_";
    // left(40) keeps each part of the name short.
    static const QRegularExpression kOther("[^A-Za-z0-9._-]+");
    return QString(text).replace(kOther, "_").left(40);
}

// What names a target in a file name: a file's base name, a server's
// database and server.
QString TargetPart(const QString& target) {
    // An SQLite target gives its file's base name. A connection string gives Database and Server,
    // matched in any case, braces or not, and joined by "@", which FilePart turns into "_":
    // "Server=db1;Database={Stock}" gives "Stock_db1". A missing entry leaves its side empty.
    if (target.startsWith(kSqliteTargetPrefix))
        return FilePart(QFileInfo(target.mid(int(sizeof(kSqliteTargetPrefix) - 1))).baseName());
    static const QRegularExpression kDatabase("(?i)(?:^|[:;])Database=\\{?([^;}]*)");
    static const QRegularExpression kServer("(?i)(?:^|[:;])Server=\\{?([^;}]*)");
    return FilePart(kDatabase.match(target).captured(1) + "@" + kServer.match(target).captured(1));
}

std::unique_ptr<DbConnection> OpenJournal(const QString& path) {
    // The readers open with MustExist, unlike the Create mode used when a journal is made.
    return DbConnection::Connect(SqliteTarget(path), DbConnection::SqliteFile::MustExist);
}

QString Kind(JournalEntry::Kind kind) {
    // The text stored in entry.kind; ReadJournalEntries reads anything but "added" back as
    // Changed.
    return kind == JournalEntry::Kind::Added ? "added" : "changed";
}

}  // namespace

QString JournalFolder(const QString& home) { return home + "/LOG/JOURNAL"; }

std::unique_ptr<JournalFile> JournalFile::Create(const QString& home, const JournalRun& run) {
    const QString folder = JournalFolder(home);
    JournalRun named = run;
    // The start time comes first, to the millisecond, so the names of a folder sort in time order.
    named.path = folder + "/" + run.started.toString("yyyyMMdd-HHmmss-zzz") + "_" +
                 TargetPart(run.target) + "_" + FilePart(run.sheet) + kSuffix;
    // Builds the error without raising it; each caller throws it.
    const auto refuse = [&](const QString& why) {
        return AppError(ErrorNumber::FileAccess,
                        "The journal of this Start cannot be written (" + why + "): " + named.path +
                            ". Nothing was written; make the folder writable.");
    };
    if (!QDir().mkpath(folder)) throw refuse("the folder cannot be made");
    std::unique_ptr<DbConnection> db;
    try {
        // In entry, Unique (tbl, key) lets Put's Insert Or Replace put a record's later entry in
        // place of its earlier one, and seq keeps the order of writing for ReadJournalEntries.
        db = DbConnection::Connect(SqliteTarget(named.path), DbConnection::SqliteFile::Create);
        db->RunInTransaction([&] {
            db->Execute(
                "Create Table run (started Text, target Text, workbook Text, sheet Text, tbl "
                "Text, inserted Integer, updated Integer, undone Text)");
            db->Execute(
                "Create Table entry (seq Integer Primary Key, tbl Text, kind Text, keycolumns "
                "Text, key Text, columns Text, before Text, after Text, Unique (tbl, key))");
            // The counts start at 0 until Finish; undone stays Null until MarkUndone.
            db->Execute("Insert Into run Values (?, ?, ?, ?, ?, 0, 0, Null)",
                        {named.started.toString(Qt::ISODateWithMs), named.target, named.workbook,
                         named.sheet, named.table});
        });
    } catch (const AppError& e) {
        // The connection is closed before the half-made file is removed, so no file without its
        // tables is left to be listed.
        db.reset();
        QFile::remove(named.path);
        throw refuse(e.Description());
    }
    return std::unique_ptr<JournalFile>(new JournalFile(named, std::move(db)));
}

JournalFile::JournalFile(JournalRun run, std::unique_ptr<DbConnection> db)
    : run_(std::move(run)), db_(std::move(db)) {}

JournalFile::~JournalFile() = default;

void JournalFile::RunInTransaction(const std::function<void()>& work) {
    // Set only once work has returned. A failure inside work is rethrown as it is; a failure after
    // it can only come from the journal's commit, when the target has already committed, so the
    // error is reworded to say so.
    bool targetDone = false;
    try {
        db_->RunInTransaction([&] {
            work();
            targetDone = true;
        });
    } catch (const AppError& e) {
        if (!targetDone) throw;
        throw AppError(e.Number(), "The rows were written, but the journal could not keep them (" +
                                       e.Description() +
                                       "); undo cannot take this part back: " + run_.path);
    }
}

void JournalFile::Put(const JournalChanges& changes) {
    // Records found unchanged lose any entry an earlier Put kept for them.
    for (const auto& [table, key] : changes.unchanged)
        db_->Execute("Delete From entry Where tbl = ? And key = ?", {table, key});
    // Entries go a few hundred a statement: a sheet of new items makes two
    // a row, its items and their PLUs.
    constexpr int kEntriesPerStatement = 200;
    const QString row = "(?, ?, ?, ?, ?, ?, ?)";
    // A table's entries mostly name the same columns: each list's text is
    // made once.
    QHash<QStringList, QString> names;
    // Makes each distinct column list's text once and reuses it for later entries.
    const auto namesText = [&](const QStringList& columns) {
        auto known = names.constFind(columns);
        if (known == names.cend()) known = names.insert(columns, NamesText(columns));
        return *known;
    };
    for (qsizetype first = 0; first < changes.entries.size(); first += kEntriesPerStatement) {
        const auto part = changes.entries.mid(first, kEntriesPerStatement);
        QVariantList values;
        // Seven values an entry, in the order of the row's placeholders and of the column list.
        values.reserve(part.size() * 7);
        for (const JournalEntry& e : part)
            values << e.table << Kind(e.kind) << namesText(e.keyColumns) << KeyText(e.key)
                   << namesText(e.columns) << ValuesText(e.before) << ValuesText(e.after);
        db_->Execute(
            "Insert Or Replace Into entry (tbl, kind, keycolumns, key, columns, before, after) "
            "Values " +
                QStringList(part.size(), row).join(", "),
            values);
    }
}

void JournalFile::Finish(int inserted, int updated) {
    // With no entry the file is closed and removed; the counts are not stored.
    if (db_->Open("Select Count(*) From entry")->Value(0).toInt() == 0) {
        db_.reset();
        QFile::remove(run_.path);
        return;
    }
    db_->Execute("Update run Set inserted = ?, updated = ?", {inserted, updated});
}

void RunJournaled(JournalFile* journal, const std::function<void()>& work) {
    if (journal)
        journal->RunInTransaction(work);
    else
        work();
}

QList<JournalRun> ListJournalRuns(const QString& home, const QString& target) {
    QList<JournalRun> runs;
    const QString name = TargetName(target);
    const QDir folder(JournalFolder(home));
    for (const QString& file :
         folder.entryList({QString("*") + kSuffix}, QDir::Files, QDir::Name | QDir::Reversed)) {
        const QString path = folder.filePath(file);
        const auto rs = OpenJournal(path)->Open(
            "Select started, target, workbook, sheet, tbl, inserted, updated, undone From run");
        // A file whose run row is missing, or that names another target, is passed over.
        if (rs->Eof() || rs->Value(1).toString() != name) continue;
        runs << JournalRun{path,
                           QDateTime::fromString(rs->Value(0).toString(), Qt::ISODateWithMs),
                           rs->Value(1).toString(),
                           rs->Value(2).toString(),
                           rs->Value(3).toString(),
                           rs->Value(4).toString(),
                           rs->Value(5).toInt(),
                           rs->Value(6).toInt(),
                           QDateTime::fromString(rs->Value(7).toString(), Qt::ISODateWithMs)};
    }
    std::stable_sort(runs.begin(), runs.end(), [](const JournalRun& a, const JournalRun& b) {
        return a.started > b.started;
    });
    return runs;
}

QList<JournalEntry> ReadJournalEntries(const QString& path) {
    QList<JournalEntry> entries;
    const auto rs = OpenJournal(path)->Open(
        "Select tbl, kind, keycolumns, key, columns, before, after From entry Order By seq");
    for (; !rs->Eof(); rs->MoveNext())
        entries << JournalEntry{rs->Value(0).toString(),
                                rs->Value(1).toString() == "added" ? JournalEntry::Kind::Added
                                                                   : JournalEntry::Kind::Changed,
                                NamesOf(rs->Value(2).toString()),
                                ValuesOf(rs->Value(3).toString()),
                                NamesOf(rs->Value(4).toString()),
                                ValuesOf(rs->Value(5).toString()),
                                ValuesOf(rs->Value(6).toString())};
    return entries;
}

void MarkUndone(const QString& path, const QDateTime& when) {
    // The run table holds one row, so the whole table is updated.
    OpenJournal(path)->Execute("Update run Set undone = ?", {when.toString(Qt::ISODateWithMs)});
}
