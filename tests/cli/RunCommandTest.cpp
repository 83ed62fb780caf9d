/*
 * Runs the built xlsload program as a child process and checks its standard output lines, exit
 * status and messages. Each case gets a Scratch: a temporary program folder with an EXCEL folder,
 * a workbook of fixed sheets and a SQLite target made by init-db, so no case sees another's
 * records. kCases lists sequences of steps whose arguments carry {home}, {target} and {workbook},
 * filled in per folder. Steps of one case run in order against the same database, so a later step
 * sees what an earlier import wrote. The remaining tests cover links, the changes file, terminal
 * output, a locked database, awkward names and the example match files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "HostileNames.h"
#include "QStringPrinter.h"
#include "TestWorkbook.h"
#include "base/LineField.h"
#include "database/DbConnection.h"

namespace {

struct Output {
    // Standard output split into lines, with the final newline's empty piece dropped.
    QStringList stdoutLines;
    QString stderrText;
    // Stays -1 when the process did not exit normally.
    int exitCode = -1;
};

Output RunXlsload(const QStringList& args) {
    QProcess process;
    process.start(QString(XLSLOAD_BINARY_DIR) + "/cli/xlsload", args);
    // Two minutes at most; on timeout the failure names the arguments, and whatever output was
    // read is still compared.
    EXPECT_TRUE(process.waitForFinished(120000)) << args.join(' ').toStdString();
    Output out;
    out.stdoutLines = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
    // An empty output splits into one empty string, so this leaves an empty list, which is what
    // steps expecting no output give.
    if (out.stdoutLines.last().isEmpty()) out.stdoutLines.removeLast();
    out.stderrText = QString::fromUtf8(process.readAllStandardError());
    out.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return out;
}

// One run of the command: {home}, {target} and {workbook} in the arguments
// stand for the case's own program folder, SQLite file and workbook.
struct Step {
    QStringList args;
    QStringList stdoutLines;
    // In the cases, 0 means every row passed, 1 that some were rejected, and 2 that the run was
    // refused or stopped.
    int exitCode;
    QString stderrHas;  // a text the messages must hold
};

// A file the case writes into EXCEL of its program folder first.
struct File {
    const char* name;
    const char* text;
};

struct Case {
    const char* name;
    QList<Step> steps;
    // Written before the first step, so match files are in place for --match.
    QList<File> files = {};
};

// Every verify or import step runs in the scratch folder against its target and workbook; more
// comes last, after the fixed options.
QStringList Run(const QString& command, const QString& sheet, const QStringList& more) {
    return QStringList{command,      "--home",     "{home}",  "--target", "{target}",
                       "--workbook", "{workbook}", "--sheet", sheet} +
           more;
}

// Maps the sheet's Code and Name columns to the item table's ITEMCODE and ITEMNAME.
const QStringList kMapItems{"--table",       "MT_ITEM", "--map",
                            "Code=ITEMCODE", "--map",   "Name=ITEMNAME"};
// The Clean sheet's two data rows, A1 and B2, both pass.
const QStringList kCleanTotals{"Total Line 2", "Total OK Line 2", "Total Error Line 0"};
// The Rejected sheet has four data rows, numbered from 2 below the header. Both A1 rows (2 and 3)
// are duplicates, row 4 holds C 3 and is rejected, and D4 in row 5 passes: 4 lines, 1 OK, 3
// errors.
const QStringList kRejectedLines{"Total Line 4",
                                 "Total OK Line 1",
                                 "Total Error Line 3",
                                 "2\tDUPLICATEVALUE\tITEMCODE",
                                 "3\tDUPLICATEVALUE\tITEMCODE",
                                 "4\tSTRINGERROR\tITEMCODE"};

QStringList Undo(const QStringList& more) {
    return QStringList{"undo", "--home", "{home}", "--target", "{target}"} + more;
}

// Each case runs in a fresh Scratch while its steps share one database. The second clean import
// updates the two items the first inserted. The undo case's import adds 4 records, each item with
// its PLU; undo deletes them once and then finds nothing left. The Renamed summary's 11 changes
// are the 6 item columns and 5 PLU columns the changes-file test lists.
const Case kCases[] = {
    {"clean sheet", {{Run("verify", "Clean", kMapItems), kCleanTotals, 0, ""}}},
    {"clean import then again",
     {{Run("import", "Clean", kMapItems),
       kCleanTotals + QStringList{"Inserted 2", "Updated 0", "Skipped 0"}, 0,
       "Message: Insert Done."},
      {Run("import", "Clean", kMapItems),
       kCleanTotals + QStringList{"Inserted 0", "Updated 2", "Skipped 0"}, 0, ""}}},
    {"rejected rows", {{Run("verify", "Rejected", kMapItems), kRejectedLines, 1, ""}}},
    {"rejected rows, import without --yes",
     {{Run("import", "Rejected", kMapItems), kRejectedLines, 2, "give --yes"}}},
    {"rejected rows, import with --yes",
     {{Run("import", "Rejected", kMapItems + QStringList{"--yes"}),
       kRejectedLines + QStringList{"Inserted 1", "Updated 0", "Skipped 3"}, 1, ""}}},
    {"a --map naming no sheet column",
     {{Run("verify", "Clean", kMapItems + QStringList{"--map", "Price=UNITPRICE"}),
       {},
       2,
       "Message: Cannot map \"Price=UNITPRICE\": sheet Clean has no Excel field Price !!!"}}},
    {"--map mistakes name the column and the field",
     {{Run("import", "Values", kMapItems + QStringList{"--map", "Price=NOSUCH", "--yes"}),
       {},
       2,
       "Message: Cannot map \"Price=NOSUCH\": NOSUCH is not a TILL field of MT_ITEM (Excel field "
       "Price) !!!"},
      {Run("verify", "Values", kMapItems + QStringList{"--map", "Price=ITEMNAME"}),
       {},
       2,
       "Message: Cannot map \"Price=ITEMNAME\": TILL field ITEMNAME is mapped from two Excel "
       "fields, Name and Price !!!"},
      {Run("verify", "Values", kMapItems + QStringList{"--map", "Price"}),
       {},
       2,
       "Message: Cannot map \"Price\": write it as EXCEL FIELD=TILL FIELD !!!"},
      // Blanks around either name, and the field's letter case, are no mistake.
      {Run("verify", "Values", kMapItems + QStringList{"--map", " Price = unitprice "}),
       {"Total Line 2", "Total OK Line 1", "Total Error Line 1", "2\tINVALIDVALUE\tUNITPRICE"},
       1,
       ""}}},
    {"a match file is applied whole or not at all",
     {{Run("import", "Clean", {"--match", "old", "--table", "MT_ITEM", "--yes"}),
       {},
       2,
       "EXCEL/old.ini names the table \"MT_ITEMS_OLD\", which is not in the catalogue: the file "
       "was not applied !!!"},
      {Run("verify", "Clean", {"--match", "unknown"}),
       {},
       2,
       "EXCEL/unknown.ini was not applied: NOSUCH is not a TILL field of MT_ITEM (Excel field "
       "Name) !!!"},
      {Run("verify", "Clean", {"--match", "twice"}),
       {},
       2,
       "EXCEL/twice.ini was not applied: TILL field ITEMCODE is mapped from two Excel fields, "
       "Code and Name !!!"},
      {Run("import", "Clean", {"--match", "spaced"}),
       kCleanTotals + QStringList{"Inserted 2", "Updated 0", "Skipped 0"}, 0,
       "Message: Insert Done."}},
     {{"old.ini",
       "[MatchField]\r\nTableName='MT_ITEMS_OLD'\r\nField_1='ITEMCODE'\r\n"
       "Field_2='ITEMNAME'\r\n"},
      {"unknown.ini",
       "[MatchField]\r\nTableName='MT_ITEM'\r\nField_1='ITEMCODE'\r\nField_2='NOSUCH'\r\n"},
      {"twice.ini",
       "[MatchField]\r\nTableName='MT_ITEM'\r\nField_1='ITEMCODE'\r\nField_2=' itemcode'\r\n"},
      {"spaced.ini",
       "[MatchField]\r\nTableName=' mt_item '\r\nField_1=' itemcode '\r\n"
       "Field_2='ItemName'\r\n"}}},
    {"password options",
     {{QStringList{"verify", "--home", "{home}", "--server", "127.0.0.1,1", "--database", "till",
                   "--user", "sa", "--password-file", "{home}/missing.txt", "--workbook",
                   "{workbook}", "--sheet", "Clean"},
       {},
       2,
       "xlsload: cannot read the password file {home}/missing.txt"},
      {QStringList{"verify", "--home", "{home}", "--server", "127.0.0.1,1", "--database", "till",
                   "--user", "sa", "--password-file", "{home}/EXCEL", "--workbook", "{workbook}",
                   "--sheet", "Clean"},
       {},
       2,
       "xlsload: cannot read the password file {home}/EXCEL"},
      {QStringList{"verify", "--home", "{home}", "--server", "127.0.0.1,1", "--database", "till",
                   "--user", "sa", "--password", "pw", "--password-file", "{home}/pw.txt",
                   "--workbook", "{workbook}", "--sheet", "Clean"},
       {},
       2,
       "xlsload: give the password once: --password or --password-file"},
      {Run("verify", "Clean", kMapItems + QStringList{"--password", "pw"}),
       {},
       2,
       "xlsload: --password and --password-file go with --server/--database/--user or with an "
       "odbc: --target that has no Pwd="}}},
    {"a refused connection",
     {{QStringList{"verify", "--home", "{home}", "--target", "sqlite:{home}/missing.db",
                   "--workbook", "{workbook}", "--sheet", "Clean"} +
           kMapItems,
       {},
       2,
       "missing.db"}}},
    {"a --timeout that is no number of seconds",
     {{Run("verify", "Clean", kMapItems + QStringList{"--timeout", "0"}),
       {},
       2,
       "--timeout needs a whole number of seconds above 0"},
      {Run("verify", "Clean", kMapItems + QStringList{"--timeout", "soon"}),
       {},
       2,
       "--timeout needs a whole number of seconds above 0"}}},
    {"an unknown table",
     {{Run("verify", "Clean", {"--table", "NO_SUCH_TABLE"}),
       {},
       2,
       "Table NO_SUCH_TABLE is not in the catalogue"}}},
    {"--save-match then --match",
     {{Run("verify", "Clean", kMapItems + QStringList{"--save-match", "items"}), kCleanTotals, 0,
       "Message: Save Completed."},
      {Run("verify", "Clean", {"--match", "items"}), kCleanTotals, 0, ""},
      {Run("verify", "Clean", kMapItems + QStringList{"--save-match", "items"}),
       {},
       2,
       "already exists: give --yes to replace it"},
      {Run("verify", "Clean", kMapItems + QStringList{"--save-match", "items", "--yes"}),
       kCleanTotals, 0, "Message: Save Completed."},
      {Run("verify", "Clean", {"--match", "nothing"}), {}, 2, "nothing.ini does not exist"}}},
    {"a match file on a sheet of other columns",
     {{Run("verify", "Clean", kMapItems + QStringList{"--save-match", "items"}), kCleanTotals, 0,
       ""},
      {Run("verify", "Other", {"--match", "items"}), kCleanTotals, 0,
       "Message: The sheet's columns differ from those the match file items was saved with: "
       "columns were matched by name. Not in the match file, left unmapped: 'Remark'.\n"},
      {Run("verify", "Other", {"--match", "items", "--strict-match"}),
       {},
       2,
       "Message: Match file items does not fit sheet Other: refused by --strict-match !!!"},
      {Run("verify", "Clean", {"--match", "items", "--strict-match"}), kCleanTotals, 0, ""}}},
    {"undo takes the last Start back once, asking first",
     {{Run("import", "Clean", kMapItems + QStringList{"--yes"}),
       kCleanTotals + QStringList{"Inserted 2", "Updated 0", "Skipped 0"}, 0, ""},
      {Undo({"--list", "some.journal"}), {}, 2, "give --list or a journal, not both"},
      {Undo({}),
       {},
       2,
       "It added 4 records, which are deleted; it changed 0 records, which "
       "get their values back. No (give --yes to answer Yes)"},
      {Undo({"nothing.journal", "--yes"}),
       {},
       2,
       "No Start of this database has the journal nothing.journal."},
      {Undo({"--yes"}), {}, 0, "Undone: 4 records deleted, 0 records restored."},
      {Undo({"--yes"}), {}, 2, "No Start on this database is left to take back."}}},
    {"--summary json",
     {{Run("verify", "Rejected", kMapItems + QStringList{"--summary", "json"}),
       {R"({"changes":0,"companionsNew":1,"companionsUpdated":0,"errors":3,"new":1,"ok":1,)"
        R"("rejected":[)"
        R"({"column":"ITEMCODE","row":2,"verdict":"DUPLICATEVALUE"},)"
        R"({"column":"ITEMCODE","row":3,"verdict":"DUPLICATEVALUE"},)"
        R"({"column":"ITEMCODE","row":4,"verdict":"STRINGERROR"}],"total":4,"update":0})"},
       1,
       ""},
      {Run("import", "Rejected", kMapItems + QStringList{"--summary", "json", "--yes"}),
       {R"({"changes":0,"companionsNew":1,"companionsUpdated":0,"errors":3,"inserted":1,"new":1,)"
        R"("ok":1,"rejected":[)"
        R"({"column":"ITEMCODE","row":2,"verdict":"DUPLICATEVALUE"},)"
        R"({"column":"ITEMCODE","row":3,"verdict":"DUPLICATEVALUE"},)"
        R"({"column":"ITEMCODE","row":4,"verdict":"STRINGERROR"}],)"
        R"("skipped":3,"total":4,"update":0,"updated":0})"},
       1,
       ""},
      // Refused before Start: the document has Verify's forecast, no counts.
      {Run("import", "Rejected", kMapItems + QStringList{"--summary", "json"}),
       {R"({"changes":0,"companionsNew":0,"companionsUpdated":0,"errors":3,"new":0,"ok":1,)"
        R"("rejected":[)"
        R"({"column":"ITEMCODE","row":2,"verdict":"DUPLICATEVALUE"},)"
        R"({"column":"ITEMCODE","row":3,"verdict":"DUPLICATEVALUE"},)"
        R"({"column":"ITEMCODE","row":4,"verdict":"STRINGERROR"}],"total":4,"update":1})"},
       2,
       "give --yes"},
      {Run("verify", "Clean", kMapItems + QStringList{"--summary", "xml"}),
       {},
       2,
       "--summary needs text or json"}}},
    {"--summary json tells what Start would add, update and change",
     {{Run("import", "Clean", kMapItems),
       kCleanTotals + QStringList{"Inserted 2", "Updated 0", "Skipped 0"}, 0, ""},
      {Run("verify", "Renamed", kMapItems + QStringList{"--summary", "json"}),
       {R"({"changes":11,"companionsNew":0,"companionsUpdated":1,"errors":0,"new":0,"ok":2,)"
        R"("rejected":[],"total":2,"update":2})"},
       0,
       ""}}},
    // An item's PLU is described by the item's POS description: without it
    // mapped, Start stops at the first record.
    {"--summary json tells where Start would fail",
     {{Run("verify", "Plus", kMapItems + QStringList{"--map", "Plu=PLUCODE", "--summary", "json"}),
       {R"({"changes":0,"companionsNew":0,"companionsUpdated":0,"errors":0,"new":0,"ok":1,)"
        R"("rejected":[],"stop":"Row 2 of the sheet: Item cannot be found in the collection )"
        R"(corresponding to the requested name or ordinal: TILL-POSDESCRIPTION","total":1,)"
        R"("update":0})"},
       0,
       "Notice: Start would fail: Row 2 of the sheet: Item cannot be found"}}},
    {"a value its column cannot hold",
     {{Run("verify", "Values", kMapItems + QStringList{"--map", "Price=UNITPRICE"}),
       {"Total Line 2", "Total OK Line 1", "Total Error Line 1", "2\tINVALIDVALUE\tUNITPRICE"},
       1,
       ""},
      {Run("import", "Values",
           kMapItems + QStringList{"--map", "Price=UNITPRICE", "--summary", "json", "--yes"}),
       {R"({"changes":0,"companionsNew":1,"companionsUpdated":0,"errors":1,"inserted":1,"new":1,)"
        R"("ok":1,"rejected":[{"column":"UNITPRICE","row":2,"verdict":"INVALIDVALUE"}],)"
        R"("skipped":1,"total":2,"update":0,"updated":0})"},
       1,
       "Message: Insert Done."}}},
};

// A program folder of its own holding EXCEL/Book.xls, with an empty demo
// till database beside it.
class Scratch {
public:
    // Kept apart from the constructor because ASSERT_TRUE and ASSERT_EQ need a void function;
    // callers wrap it in ASSERT_NO_FATAL_FAILURE so a failed setup stops the case.
    void SetUp() {
        ASSERT_TRUE(QDir(home).mkpath("EXCEL"));
        // Sheets the cases pick by name. Rejected holds a duplicate code; Other has its columns
        // reordered, a blank after code and an extra Remark. Values has a price given as text
        // beside a number, Renamed a name holding a tab, and Plus a PLU column.
        WriteWorkbook(
            workbook,
            {{"Clean", {{"Code", "Name"}, {"A1", "Apple"}, {"B2", "Bread"}}},
             {"Rejected",
              {{"Code", "Name"},
               {"A1", "Apple"},
               {"A1", "Again"},
               {"C 3", "Cake"},
               {"D4", "Dates"}}},
             {"Other",
              {{"Name", "code ", "Remark"}, {"Apple", "A1", "red"}, {"Bread", "B2", "brown"}}},
             {"Values",
              {{"Code", "Name", "Price"}, {"A1", "Apple", "$3.50"}, {"B2", "Bread", 2.5}}},
             {"Renamed", {{"Code", "Name"}, {"A1", "Apple\tgreen"}, {"B2", "Bread"}}},
             {"Plus", {{"Code", "Name", "Plu"}, {"A1", "Apple", "P1"}}}});
        // Every step expects the target to exist already, so init-db creates it before any case
        // runs.
        ASSERT_EQ(RunXlsload({"init-db", target}).exitCode, 0);
    }

    // The arguments with {home}, {target} and {workbook} filled in.
    QStringList Args(const QStringList& args) const {
        QStringList filled;
        // Each argument is copied because replace changes the string in place; expected messages
        // go through here too, so a text naming {home} compares with the real folder.
        for (QString a : args)
            filled << a.replace("{home}", home)
                          .replace("{target}", target)
                          .replace("{workbook}", workbook);
        return filled;
    }

private:
    // dir must stay declared first: members are initialized in declaration order, and home, target
    // and workbook all read dir's path.
    QTemporaryDir dir;
    const QString home = dir.path();
    const QString target = "sqlite:" + home + "/till.db";
    const QString workbook = home + "/EXCEL/Book.xls";
};

TEST(RunCommandTest, ArgumentsGiveTheirOutputAndExitStatus) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new Scratch per case, so one case's imports never reach the next.
        Scratch scratch;
        ASSERT_NO_FATAL_FAILURE(scratch.SetUp());
        for (const File& file : c.files) {
            // The EXCEL folder with {home} filled in, followed by the file's name.
            QFile f(scratch.Args({"{home}/EXCEL/"})[0] + file.name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // f closes at the end of each loop pass, so the text is on disk before any step runs.
            f.write(file.text);
        }
        for (const Step& step : c.steps) {
            const QStringList args = scratch.Args(step.args);
            SCOPED_TRACE(args.join(' ').toStdString());
            const Output out = RunXlsload(args);
            EXPECT_EQ(out.stdoutLines, step.stdoutLines);
            EXPECT_EQ(out.exitCode, step.exitCode) << out.stderrText.toStdString();
            // The expected text is filled in as well, so a message naming a path under {home}
            // matches.
            EXPECT_TRUE(out.stderrText.contains(scratch.Args({step.stderrHas})[0]))
                << out.stderrText.toStdString();
        }
    }
}

// A verdict file is never written through a link left in EXCEL: the run
// fails naming the file, and the file the link names stays as it was.
TEST(RunCommandTest, AVerdictFileThatIsALinkFailsTheRun) {
    Scratch scratch;
    ASSERT_NO_FATAL_FAILURE(scratch.SetUp());
    // A link where a verdict file goes, pointing at a file that does not exist yet; a write
    // through it would create elsewhere.txt.
    const QString link = scratch.Args({"{home}/EXCEL/Book_Migrate_OK.txt"})[0];
    const QString target = scratch.Args({"{home}/elsewhere.txt"})[0];
    ASSERT_TRUE(QFile::link(target, link));
    const Output out = RunXlsload(scratch.Args(::Run("verify", "Clean", kMapItems)));
    EXPECT_EQ(out.exitCode, 2);
    EXPECT_TRUE(out.stderrText.contains(link + " could not be written: it is a symbolic link"))
        << out.stderrText.toStdString();
    EXPECT_FALSE(QFile::exists(target));
}

// The changes file names each value Verify foresees Start changing, one a
// line, a tab in a value escaped as the verdict files escape it; a
// companion's record (the item's PLU) has its table's name first. Each
// Verify replaces it, or fails naming it.
TEST(RunCommandTest, TheChangesFileListsEachValueStartWouldChange) {
    Scratch scratch;
    ASSERT_NO_FATAL_FAILURE(scratch.SetUp());
    // Clean stores A1 as Apple. Renamed then gives A1 the name Apple, tab, green, while B2 stays
    // Bread, so Verify foresees changes for A1 only.
    ASSERT_EQ(RunXlsload(scratch.Args(::Run("import", "Clean", kMapItems))).exitCode, 0);
    ASSERT_EQ(RunXlsload(scratch.Args(::Run("verify", "Renamed", kMapItems))).exitCode, 0);
    QFile changes(scratch.Args({"{home}/EXCEL/Book_Migrate_CHANGES.txt"})[0]);
    ASSERT_TRUE(changes.open(QIODevice::ReadOnly));
    QStringList lines;
    // Six item columns take the name, each line giving code, column, old and new value, with the
    // tab written as a backslash and t and a CRLF end. The PLU's five columns follow with MT_PLU
    // first, 11 lines in all.
    for (const char* column : {"ITEMNAME", "POSDESCRIPTION", "POSDESCRIPTION1", "POSDESCRIPTION2",
                               "POSDESCRIPTION3", "BUTTONDESC"})
        lines << QString("A1\t%1\tApple\tApple\\tgreen\r\n").arg(column);
    for (const char* column :
         {"POSDESCRIPTION", "POSDESCRIPTION1", "POSDESCRIPTION2", "POSDESCRIPTION3", "BUTTONDESC"})
        lines << QString("MT_PLU\tA1\t%1\tApple\tApple\\tgreen\r\n").arg(column);
    // The whole file is compared, so line order and line ends count.
    EXPECT_EQ(QString::fromUtf8(changes.readAll()), lines.join(""));
    changes.close();

    // Once Start made them, nothing would change: the next Verify takes the file away.
    ASSERT_EQ(RunXlsload(scratch.Args(::Run("import", "Renamed", kMapItems))).exitCode, 0);
    ASSERT_EQ(RunXlsload(scratch.Args(::Run("verify", "Renamed", kMapItems))).exitCode, 0);
    EXPECT_FALSE(changes.exists());

    // A file that cannot be written fails the run, naming it.
    ASSERT_TRUE(QDir().mkpath(changes.fileName() + "/held"));
    const Output out = RunXlsload(scratch.Args(::Run("verify", "Clean", kMapItems)));
    EXPECT_EQ(out.exitCode, 2);
    EXPECT_TRUE(out.stderrText.contains(changes.fileName() + " could not be replaced"))
        << out.stderrText.toStdString();
}

TEST(RunCommandTest, ProgressIsShownOnATerminalOnly) {
    Scratch scratch;
    ASSERT_NO_FATAL_FAILURE(scratch.SetUp());
    const QStringList import = scratch.Args(::Run("import", "Clean", kMapItems));
    // A pipe gets the messages and nothing more.
    EXPECT_EQ(RunXlsload(import).stderrText, "Message: No Error Found.\nMessage: Insert Done.\n");

    const QString script = QStandardPaths::findExecutable("script");
    if (script.isEmpty()) GTEST_SKIP() << "util-linux's script is not installed";
    // Everything the program writes to a terminal of its own.
    const auto onTerminal = [&](const QStringList& args) {
        // Each word is single-quoted for the shell that script runs the command through.
        QStringList command{"'" + QString(XLSLOAD_BINARY_DIR) + "/cli/xlsload'"};
        for (const QString& a : args) command << "'" + a + "'";
        QProcess process;
        // -q quiets script's own notes, -e returns the command's exit status, and -c gives the
        // command. /dev/null takes the typescript, so everything written to the pseudo-terminal
        // arrives on script's standard output.
        process.start(script, {"-qec", command.join(' '), "/dev/null"});
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0);
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    const QString shown = onTerminal(import);
    // With two rows, the bar after the first is half full, 10 of its 20 marks; the carriage return
    // redraws it on the same line.
    EXPECT_TRUE(shown.contains("\rProcessing... 1 of 2 [##########----------]"))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains("\rInsert Data... 1 of 2 [##########----------]"))
        << shown.toStdString();
    const QString quiet = onTerminal(import + QStringList{"--quiet"});
    EXPECT_TRUE(quiet.contains("Message: Insert Done.")) << quiet.toStdString();
    // --quiet keeps the messages but drops every progress count.
    EXPECT_FALSE(quiet.contains(" of 2")) << quiet.toStdString();
}

// Another program writing the SQLite file is waited for: the import starts
// while another connection holds the write lock, and finishes once it is
// released; one that holds it past --timeout fails the import, naming the wait.
TEST(RunCommandTest, AnImportWaitsForAnotherWriterOfTheSqliteFile) {
    const struct {
        const char* name;
        QStringList more;
        bool released;  // after 1.5 s of Start; else held until the import ends
        QStringList stdoutLines;
        int exitCode;
        QString stderrHas;
    } kCases[] = {
        {"released while waited for",
         {},
         true,
         kCleanTotals + QStringList{"Inserted 2", "Updated 0", "Skipped 0"},
         0,
         "Message: Insert Done."},
        {"held past --timeout",
         {"--timeout", "1"},
         false,
         kCleanTotals,
         2,
         "Row 2 of the sheet: The statement timed out waiting for another connection to "
         "release its lock on the database file (1 s)."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Scratch scratch;
        ASSERT_NO_FATAL_FAILURE(scratch.SetUp());
        // A second connection to the same SQLite file, held by the test itself.
        const auto writer = DbConnection::Connect(scratch.Args({"{target}"})[0]);
        QProcess import;
        import.setReadChannel(QProcess::StandardError);
        QString err;
        writer->RunInTransaction([&] {
            // A write inside the open transaction takes the file's write lock, which lasts until
            // the lambda returns.
            writer->Execute("Insert Into MT_CLASS (CLASSTYPECODE, CLASSCODE) Values ('T', 'C')");
            import.start(QString(XLSLOAD_BINARY_DIR) + "/cli/xlsload",
                         scratch.Args(::Run("import", "Clean", kMapItems + c.more)));
            // Start begins once Verify has told its result.
            while (!err.contains("No Error Found.") && import.waitForReadyRead(120000))
                err += QString::fromUtf8(import.readAllStandardError());
            // Released: the import has waited about 1.5 s when the lambda returns. Held: the
            // import must end first, so with --timeout 1 it gives up while the lock is still held.
            if (c.released)
                QThread::msleep(1500);
            else
                import.waitForFinished(120000);
        });
        import.waitForFinished(120000);
        ASSERT_EQ(import.state(), QProcess::NotRunning);
        // Blank lines are dropped; the held case still prints Verify's totals but no insert
        // counts.
        QStringList lines = QString::fromUtf8(import.readAllStandardOutput()).split('\n');
        lines.removeAll("");
        EXPECT_EQ(lines, c.stdoutLines);
        EXPECT_EQ(import.exitCode(), c.exitCode);
        // Messages read while waiting for Verify stay in err and are joined with the rest.
        err += QString::fromUtf8(import.readAllStandardError());
        EXPECT_TRUE(err.contains(c.stderrHas)) << err.toStdString();
    }
}

// Names that would end a statement's quotes early, on the command line
// (where no argument holds a NUL): a sheet of that name is listed, dumped
// and imported, a header of that name mapped by --map fills its own column
// only, and a --map naming it as the TILL field finds no such column. The
// bad rows' lines keep a name's characters readable, as the dump does.
TEST(RunCommandTest, HostileNamesAsSheetsHeadersAndMapValues) {
    QTemporaryDir dir;
    const QString home = dir.path();
    const QString target = "sqlite:" + home + "/till.db";
    const QString workbook = home + "/EXCEL/Book.xlsx";
    ASSERT_TRUE(QDir(home).mkpath("EXCEL"));
    ASSERT_EQ(RunXlsload({"init-db", target}).exitCode, 0);
    // A name a sheet may not carry falls back to Sheet and its index, so every name still gets a
    // sheet of its own.
    const auto sheetOf = [](int i) {
        const QString& name = HostileNames()[i].name;
        return CanNameASheet(name) ? name : "Sheet " + QString::number(i);
    };
    // SB comes first, so name i is listed on line i + 1; its Item Name and Secret headers reappear
    // in every other sheet.
    QList<TestSheet> sheets{{"SB", {{"Item Name", "Secret", "Name"}, {"SB1", "SB2", "Decoy"}}}};
    // Each sheet's hostile column holds C and its index; the word wrong under Item Name and Secret
    // would show if a mapping reached the wrong column.
    for (int i = 0; i < HostileNames().size(); ++i)
        sheets << TestSheet{sheetOf(i),
                            {{HostileNames()[i].name, "Item Name", "Secret", "Name"},
                             {"C" + QString::number(i), "wrong", "wrong", "Apple"}}};
    WriteWorkbook(workbook, sheets);
    const QStringList listed = RunXlsload({"sheets", workbook}).stdoutLines;
    QStringList codes;
    for (int i = 0; i < HostileNames().size(); ++i) {
        const HostileName& hostile = HostileNames()[i];
        SCOPED_TRACE(hostile.what);
        // A name holding a NUL cannot be passed as an argument, so it is only tried through the
        // match file below.
        if (hostile.name.contains(QChar(0))) continue;
        const QString code = "C" + QString::number(i);
        EXPECT_EQ(listed.value(i + 1), LineField(sheetOf(i)));
        const Output dumped = RunXlsload({"dump", workbook, sheetOf(i)});
        EXPECT_EQ(dumped.stdoutLines, (QStringList{LineField(HeaderAsRead(hostile.name, 1)) +
                                                       "\tItem Name\tSecret\tName",
                                                   code + "\twrong\twrong\tApple"}))
            << dumped.stderrText.toStdString();
        const QStringList run{"--home", home,      "--target", target,    "--workbook",
                              workbook, "--sheet", sheetOf(i), "--table", "MT_ITEM"};
        const QString header = hostile.name + "=ITEMCODE";
        // An empty header leaves the map as just =ITEMCODE, which is refused, naming the sheet.
        if (hostile.name.isEmpty()) {
            const Output refused =
                RunXlsload(QStringList{"import"} + run + QStringList{"--map", header});
            EXPECT_EQ(refused.exitCode, 2);
            EXPECT_TRUE(refused.stderrText.contains("Cannot map \"=ITEMCODE\": sheet " +
                                                    sheetOf(i) + " has no Excel field"))
                << refused.stderrText.toStdString();
            continue;
        }
        const Output imported = RunXlsload(QStringList{"import"} + run +
                                           QStringList{"--map", header, "--map", "Name=ITEMNAME"});
        EXPECT_EQ(imported.exitCode, 0) << imported.stderrText.toStdString();
        // mid(3) skips the three totals lines and keeps the insert counts.
        EXPECT_EQ(imported.stdoutLines.mid(3),
                  (QStringList{"Inserted 1", "Updated 0", "Skipped 0"}));
        // Only codes imported here are expected in the table at the end.
        codes << code;
        const Output verified = RunXlsload(QStringList{"verify"} + run +
                                           QStringList{"--map", header, "--map", "Name=ITEMNAME",
                                                       "--map", "Item Name=" + hostile.name});
        // No such TILL field: refused by its name, as typed, before any row.
        EXPECT_EQ(verified.exitCode, 2) << verified.stderrText.toStdString();
        EXPECT_TRUE(verified.stderrText.contains("Cannot map \"Item Name=" + hostile.name + "\""))
            << verified.stderrText.toStdString();
    }
    // A match file can hold what no argument can: a TILL field with a NUL.
    QFile match(home + "/EXCEL/nul.ini");
    ASSERT_TRUE(match.open(QIODevice::WriteOnly));
    // The NUL is appended as a single char because a string literal would end at it; Field_2
    // carries it between nul and name.
    match.write(QByteArray("[MatchField]\r\nTableName='MT_ITEM'\r\nField_1='ITEMCODE'\r\n"
                           "Field_2='nul") +
                '\0' + "name'\r\nField_4='ITEMNAME'\r\n");
    match.close();
    const Output nul = RunXlsload({"verify", "--home", home, "--target", target, "--workbook",
                                   workbook, "--sheet", sheetOf(0), "--match", "nul"});
    // The file is refused, and the message names nul.ini.
    EXPECT_EQ(nul.exitCode, 2) << nul.stderrText.toStdString();
    EXPECT_TRUE(nul.stderrText.contains("nul.ini")) << nul.stderrText.toStdString();
    // Each sheet's own code went in, with its PLU, and nothing else ran.
    const auto db = DbConnection::Connect(target);
    QStringList stored;
    for (auto rs = db->Open("Select ITEMCODE From MT_ITEM Order By ITEMCODE"); !rs->Eof();
         rs->MoveNext())
        stored << rs->Value(0).toString();
    // Sorted to match the query's Order By.
    codes.sort();
    EXPECT_EQ(stored, codes);
    // Each imported item brings exactly one PLU, so the PLU count equals the number of codes.
    EXPECT_EQ(db->Open("Select Count(*) From MT_PLU")->Value(0).toInt(), codes.size());
}

// The example match files keep their sheets' names: each fits its own sheet
// and is refused on another.
TEST(RunCommandTest, TheExampleMatchFilesFitTheirOwnSheetsOnly) {
    QTemporaryDir dir;
    const QString home = dir.path();
    const QString target = "sqlite:" + home + "/till.db";
    ASSERT_TRUE(QDir(home).mkpath("EXCEL"));
    // The example match files and Demo.xls come from the source tree and are copied in, so the
    // runs leave the source tree untouched.
    const QDir examples(XLSLOAD_SOURCE_DIR "/examples/EXCEL");
    for (const QString& file : examples.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(examples.filePath(file), home + "/EXCEL/" + file));
    ASSERT_EQ(RunXlsload({"init-db", target}).exitCode, 0);
    static const struct {
        const char* sheet;
        const char* match;
        int exitCode;
    } kCases[] = {
        {"Items", "DEMO_ITEMS", 0},     {"Stock", "DEMO_STOCK", 0}, {"Bom", "DEMO_BOM", 0},
        {"Members", "DEMO_MEMBERS", 0}, {"Stock", "DEMO_ITEMS", 2}, {"Items", "DEMO_STOCK", 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.sheet) + " with " + c.match);
        const Output out = RunXlsload({"verify", "--home", home, "--target", target, "--workbook",
                                       home + "/EXCEL/Demo.xls", "--sheet", c.sheet, "--match",
                                       c.match, "--strict-match"});
        EXPECT_EQ(out.exitCode, c.exitCode) << out.stderrText.toStdString();
        // The refusal message appears exactly when the exit status is 2.
        EXPECT_EQ(out.stderrText.contains("refused by --strict-match"), c.exitCode == 2);
    }
}

}  // namespace
