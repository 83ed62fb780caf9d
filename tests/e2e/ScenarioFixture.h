#pragma once

#include <QFile>

#include "FormFixture.h"
#include "ImportScenarios.h"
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
    // Chooses the import's sheet and table and maps its columns.
    void Prepare(const Scenario& s, const Import& import) {
        LoadSheet(s.sheets, import.sheet);
        ChooseTable(import.table);
        Map(import.map);
    }
    // The Starts journaled on the database, the latest first.
    QList<JournalRun> Runs() { return ListJournalRuns(home, form->ConnectedTarget); }
};
