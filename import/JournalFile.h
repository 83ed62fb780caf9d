#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "import/ChangeJournal.h"

class DbConnection;

// What a journal says of its Start.
struct JournalRun {
    QString path;
    QDateTime started;
    QString target;  // TargetName of the database written
    QString workbook;
    QString sheet;
    QString table;
    int inserted = 0;
    int updated = 0;
    QDateTime undone;  // null while the run stands
};

// The folder of the journals: LOG/JOURNAL in the program folder.
QString JournalFolder(const QString& home);

// The journal of one Start: an SQLite file in the journal folder, named by
// its time, target and sheet, holding the records the Start added and the
// values it replaced. Entries go in with the transaction that writes them
// on the target, and are kept only when it is: written whole or not at all.
class JournalFile {
public:
    // Creates the file for the run; raises AppError, naming the file, when
    // it cannot be made, so that the Start does not begin.
    static std::unique_ptr<JournalFile> Create(const QString& home, const JournalRun& run);
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // Runs work, which writes on the target in a transaction of its own and
    // puts entries, so that the entries are kept exactly when work
    // returns. The target commits first: should the journal then fail, the
    // error says the Start stands without it.
    void RunInTransaction(const std::function<void()>& work);
    // Entries of records read since the last Put: an entry of a record
    // already kept replaces it; a record found unchanged after all leaves.
    void Put(const JournalChanges& changes);
    // The run's counts, once it ended; a run that changed nothing keeps no
    // journal.
    void Finish(int inserted, int updated);
    const QString& Path() const { return run_.path; }

private:
    JournalFile(JournalRun run, std::unique_ptr<DbConnection> db);
    JournalRun run_;
    std::unique_ptr<DbConnection> db_;
};

// Runs work in the journal's transaction, or as it is without a journal.
void RunJournaled(JournalFile* journal, const std::function<void()>& work);

// The runs journaled on the target, latest first.
QList<JournalRun> ListJournalRuns(const QString& home, const QString& target);
// What a journal holds, in the order it was written.
QList<JournalEntry> ReadJournalEntries(const QString& path);
// Marks the run taken back, at that time.
void MarkUndone(const QString& path, const QDateTime& when);
