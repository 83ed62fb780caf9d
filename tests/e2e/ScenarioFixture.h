#pragma once

#include <QDir>
#include <QFile>

#include "FormFixture.h"
#include "ImportScenarios.h"
#include "database/DemoSchema.h"
#include "import/JournalFile.h"

// The form over a fresh demo database, for the import scenarios.
class ScenarioFixture : public FormFixture {
protected:
    void Seed(const QStringList& statements) {
        for (const QString& statement : statements) db->Execute(statement);
    }
    // GSETUP.ini as the scenario gives it, or none.
    void WriteSetup(const QByteArray& gsetup) {
        QFile::remove(home + "/GSETUP.ini");
        if (gsetup.isEmpty()) return;
        QFile f(home + "/GSETUP.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(gsetup);
    }
    // Fresh tables seeded as the scenario says, its GSETUP.ini, no journals,
    // the sheet to go as a set or one record at a time.
    void Fresh(const Scenario& s, bool asSet) {
        DropDemoSchema(*db);
        CreateDemoSchema(*db);
        Seed(s.seed);
        WriteSetup(s.gsetup);
        QDir(JournalFolder(home)).removeRecursively();
        form->ConnectTarget(target);  // its kept statements knew the old tables
        form->WriteSheetAsSet = asSet;
    }
    // Chooses the import's sheet and table and maps its columns.
    void Prepare(const Scenario& s, const Import& import) {
        LoadSheet(s.sheets, import.sheet);
        ChooseTable(import.table);
        Map(import.map);
    }
    // The Starts journaled on the database, the latest first.
    QList<JournalRun> Runs() { return ListJournalRuns(home, form->ConnectedTarget); }
};
