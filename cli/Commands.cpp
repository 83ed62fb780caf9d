/*
 * Holds the table of sub-commands that main searches by name and that the help prints line by
 * line. Each entry pairs the name typed after xlsload with its usage text and the function that
 * receives the remaining arguments.
 */
#include "cli/Commands.h"

// One line a sub-command: {name, usage after "xlsload ", run}.
const QList<Command>& Commands() {
    // This static local is built once, on first call, so main's lookups point into one list that
    // lasts until exit. Each usage string carries its own padding so the help column lines up with
    // the 24-wide field UsageLine uses.
    static const QList<Command> commands = {
        {"sheets", "sheets WORKBOOK          sheet names, one a line, workbook order", RunSheets},
        {"columns", "columns WORKBOOK SHEET   one line a sheet column: name TAB type code",
         RunColumns},
        {"dump", "dump WORKBOOK SHEET      the sheet as the program reads it, tab-separated",
         RunDump},
        {"companies", "companies [--home DIR]   the company directory: Code TAB Name, file order",
         RunCompanies},
        {"init-db", "init-db TARGET           create the demo till tables in TARGET", RunInitDb},
        {"verify", "verify [OPTIONS]         run Verify; print the totals and the bad rows",
         RunVerify},
        {"import", "import [OPTIONS]         run Verify, then Start", RunImport},
        {"undo", "undo [OPTIONS]           take back the last Start on the database", RunUndo},
    };
    return commands;
}
