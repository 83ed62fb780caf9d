#include "import/StoredRecords.h"

#include <algorithm>

#include "base/Recordset.h"
#include "database/DbConnection.h"

namespace {

// Value lists a statement asks for: well under the 2,100 parameters a SQL
// Server request takes, and few statements for a sheet.
constexpr int kParamsPerStatement = 2000;

// "(A = ? And B = ?) Or ..." or, for one column, "A In (?, ...)".
QString Condition(const Dialect& d, const QStringList& by, int lists) {
    if (by.size() == 1) {
        QStringList marks(lists, "?");
        return d.Quote(by[0]) + " In (" + marks.join(", ") + ")";
    }
    QStringList terms;
    for (const QString& column : by) terms << d.Quote(column) + " = ?";
    const QString one = "(" + terms.join(" And ") + ")";
    return QStringList(lists, one).join(" Or ");
}

}  // namespace

StoredTable ReadStoredTable(DbConnection& db, const QString& table,
                            const QList<RecordLookup>& lookups) {
    StoredTable read;
    const Dialect& d = db.SqlDialect();
    qsizetype params = 0;
    for (const RecordLookup& lookup : lookups) params += lookup.values.size() * lookup.by.size();
    // A share rounds up: a statement may bind a few values more.
    const qsizetype statements = (params + kParamsPerStatement - 1) / kParamsPerStatement;
    for (qsizetype s = 0; s < statements; ++s) {
        QStringList conditions;
        QVariantList bound;
        for (const RecordLookup& lookup : lookups) {
            const qsizetype share = (lookup.values.size() + statements - 1) / statements;
            const qsizetype first = s * share;
            const qsizetype count = std::min(share, lookup.values.size() - first);
            if (count <= 0) continue;
            conditions << "(" + Condition(d, lookup.by, int(count)) + ")";
            for (qsizetype i = first; i < first + count; ++i) bound += lookup.values[i];
        }
        if (conditions.isEmpty()) continue;
        const auto rs =
            db.Open("Select * From " + d.Quote(table) + " Where " + conditions.join(" Or "), bound);
        read.fields = rs->Fields();
        read.records += rs->ReleaseRows();
    }
    return read;
}
