#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "import/InsertPass.h"

class Connection;
class DbConnection;

// A stored value Start would change.
struct ForeseenChange {
    QString table;
    bool companion = false;  // a record of another table than the sheet's
    QString key;             // the record's key values, as KeyShown shows them
    QString column;
    QVariant stored;
    QVariant written;
};

// What Start would report and change: the counts for the sheet's table,
// the records of other tables its companion rules would add or change, and
// every stored value that would change.
struct ForecastCounts {
    int inserted = 0;  // records added to the sheet's table
    int updated = 0;   // its stored records written again, changed or not
    int changes = 0;   // stored values that would change, in any table
    int companionsInserted = 0;
    int companionsUpdated = 0;  // stored records of other tables with a value changed
};

// What Start would do with the sheet's accepted records: its counts, and
// each stored value that would change, the sheet's table's first, each
// table's records in the order they would first change.
struct StartForecast {
    ForecastCounts counts;
    QList<ForeseenChange> changed;
    // Where Start would stop, as it would tell it ("Row 7 of the sheet:
    // ..."): at the first accepted record its rules refuse, having written
    // only the records before it, which are all the rest tells of. Empty
    // where it would write the whole sheet.
    QString stop;
};

// Works out the sheet's records that Verify did not reject (in.rejected) by
// Start's own rules, reads the stored records they would touch, a table at a
// time and a few hundred values a statement, and tells what Start would do,
// without writing. None where the key columns are not written, as Start
// then finds no record.
std::optional<StartForecast> ForeseeStart(Connection& excel, DbConnection& db,
                                          const InsertInput& in);
