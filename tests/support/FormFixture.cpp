/*
 * Sets up and drives the form model for parameterised tests on SQLite or on a PostgreSQL server,
 * each test with its own temporary program folder and, on PostgreSQL, its own schema. SetUp builds
 * the demo schema, creates the form and connects it to the target. Tests then call LoadSheet,
 * ChooseTable, Map and VerifyAndStart in that order, and each helper asserts that its step
 * succeeded. Query, VerdictFile and DumpAll read the results back as text or bytes for comparison.
 */
#include "FormFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>

#include "base/ValueText.h"
#include "database/ConnectionString.h"
#include "database/DemoSchema.h"

void FormFixture::SetUp() {
    home = dir.path();
    // Any parameter other than "sqlite" takes the PostgreSQL path, which needs the server named by
    // XLSLOAD_TEST_PG.
    if (GetParam() == "sqlite") {
        target = SqliteTarget(home + "/till.db");
        db = DbConnection::Connect(target, DbConnection::SqliteFile::Create);
    } else {
        const QString server = qEnvironmentVariable("XLSLOAD_TEST_PG");
        if (server.isEmpty())
            GTEST_SKIP() << "XLSLOAD_TEST_PG is not set: run the tests through "
                            "scripts/with-postgres.sh";
        // A schema of its own for each test; every connection of the test
        // finds its tables there, since the target string sets the path.
        static int counter = 0;
        // The process id and a counter that grows with each test in the process give each test a
        // different name, e.g. xf_4711_3 for the third test of process 4711.
        schema = QString("xf_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        // The schema is created over a plain server connection before any connection uses the
        // target string that points into it.
        DbConnection::Connect(server)->Execute("CREATE SCHEMA " + schema);
        target = server + ";ConnSettings=SET search_path TO " + schema;
        db = DbConnection::Connect(target);
    }
    CreateDemoSchema(*db);
    form = std::make_unique<Minsert>(op, home);
    form->CheckExistFolder();
    form->LoadLCombo();
    form->ConnectTarget(target);
    ASSERT_TRUE(form->Connected());
}

void FormFixture::TearDown() {
    // The form and the test connection are destroyed before the schema is dropped; on SQLite
    // schema stays empty, so nothing is dropped.
    form.reset();
    db.reset();
    if (!schema.isEmpty())
        DbConnection::Connect(qEnvironmentVariable("XLSLOAD_TEST_PG"))
            ->Execute("DROP SCHEMA " + schema + " CASCADE");
}

void FormFixture::LoadSheet(const QList<TestSheet>& sheets, const QString& sheet,
                            const QString& file) {
    const QString path = home + "/EXCEL/" + file;
    WriteWorkbook(path, sheets);
    form->ChooseWorkbook(path);
    ASSERT_TRUE(form->ChooseSheet(sheet)) << sheet.toStdString();
    ASSERT_TRUE(op.errors.isEmpty()) << op.errors[0].ErrDescription.toStdString();
}

void FormFixture::ChooseTable(const QString& table) {
    ASSERT_TRUE(form->ChooseTable(table)) << table.toStdString();
    ASSERT_EQ(form->TABLENAME.text, table);
}

void FormFixture::Map(const QList<QPair<QString, QString>>& pairs) {
    for (const auto& [excel, till] : pairs)
        ASSERT_EQ(form->MapColumn(excel, till), "") << excel.toStdString();
}

void FormFixture::VerifyAndStart() {
    form->CVerify_Click();
    ASSERT_TRUE(form->CStart.enabled) << op.LastMessage().toStdString();
    // One queued Yes answers the confirmation question that Start asks before writing.
    op.yesNoAnswers = {true};
    form->CStart_Click();
    ASSERT_TRUE(op.errors.isEmpty()) << op.errors[0].ErrDescription.toStdString();
    ASSERT_EQ(op.LastMessage(), "Insert Done.");
}

QList<QStringList> FormFixture::Query(const QString& sql) {
    QList<QStringList> rows;
    const auto rs = db->Open(sql);
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs->FieldCount(); ++i) row << ValueText(rs->Value(i));
        rows << row;
    }
    return rows;
}

QByteArray FormFixture::VerdictFile(const QString& verdict) const {
    QFile f(home + "/EXCEL/Book_Migrate_" + verdict + ".txt");
    // A file that cannot be opened reads as empty bytes, the same as an empty verdict file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QMap<QString, QList<QStringList>> DumpAll(DbConnection& db) {
    QMap<QString, QList<QStringList>> tables;
    // Only tables created by the demo schema's DDL for this connection's dialect are dumped, so
    // any other table is left out of the comparison.
    for (const QString& table :
         CreatedTables(SplitStatements(DemoSchemaDdl(db.SqlDialect().Kind())))) {
        QList<QStringList> rows;
        const auto rs = db.Open("Select * From " + table);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs->FieldCount(); ++i)
                if (rs->FieldAt(i).name.compare("ID", Qt::CaseInsensitive) != 0)
                    row << rs->FieldAt(i).name + "=" + rs->Value(i).toString();
            rows << row;
        }
        // Sorting the rows makes the dump independent of the order in which the engine returns
        // them.
        std::sort(rows.begin(), rows.end());
        tables.insert(table, rows);
    }
    return tables;
}
