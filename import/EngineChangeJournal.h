#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <list>

#include "import/ChangeJournal.h"

// Keeps the first reading of each watched record in a temporary table on
// the target, copied there by the engine, and the values watched in others;
// the engine then compares the records with their first reading, so that
// only records added or changed come to the program: a sheet written over
// itself costs a few statements, not a second copy of every record.
class EngineChangeJournal : public ChangeJournal {
public:
    explicit EngineChangeJournal(DbConnection& db);
    ~EngineChangeJournal() override;
    EngineChangeJournal(const EngineChangeJournal&) = delete;
    EngineChangeJournal& operator=(const EngineChangeJournal&) = delete;

    void ReadBefore() override;
    void ReadAfter() override;
    JournalChanges TakeChanges() override;

    // Reads now, before any of them is written, the stored records of the
    // table that the condition found (on the table as T) finds, but for
    // those created finds, records this Start added already; and finds them
    // again, as they are then, when the changes are taken. The conditions
    // are the engine's own, such as whether a staged row has the record's
    // key, so that no value has to come to the program and go back.
    void WatchWhere(const QString& table, const QStringList& keyColumns, const QString& found,
                    const QString& created);
    // Whether the engine can keep the records as they are written
    // (WatchWrites).
    bool WatchesWrites() const;
    // From now on, triggers in the engine keep the first values of the
    // table's records that a statement changes and the keys of those it
    // adds: a record written again alike costs no copy. Called before any
    // record of the table is written; the changes are taken as WatchWhere's.
    void WatchWrites(const QString& table, const QStringList& keyColumns);

private:
    // The values watched of some columns of a table, by group of reading.
    struct Scope {
        QStringList by;
        QString name;
    };
    struct Watched {
        QString table;
        QStringList keyColumns;
        QStringList columns;  // every column but the identity
        QString before;       // the records' first readings
        QList<Scope> scopes;
        QStringList found;       // conditions of WatchWhere
        QString added;           // the keys added, where triggers keep them
        bool readAfter = false;  // since the last take
    };
    Watched& WatchedOf(const QString& table, const QStringList& keyColumns);
    // Copies the stored records the condition finds that have no first
    // reading yet.
    void CopyBefore(const Watched& t, const QString& condition, const QVariantList& params);
    const Scope& ScopeOf(Watched& t, const QStringList& by);
    // A temporary table of the table's columns, found by findBy, and
    // numbered by reading where grouped.
    QString MakeTable(const QString& table, const QStringList& columns, const QStringList& findBy,
                      bool grouped);

    DbConnection& db_;
    std::list<Watched> tables_;
    QStringList made_;      // the temporary tables, dropped with the journal
    QStringList triggers_;  // dropped before them
    int group_ = 0;         // of the last reading after
};
