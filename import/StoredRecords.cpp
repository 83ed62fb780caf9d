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
    for (const RecordLookup& lookup : lookups) {
        const QVector<QVariantList>& values = lookup.values;
        const int perStatement =
            std::max<int>(1, kParamsPerStatement / std::max<int>(1, lookup.by.size()));
        for (qsizetype first = 0; first < values.size(); first += perStatement) {
            const int lists = int(std::min<qsizetype>(perStatement, values.size() - first));
            QVariantList params;
            params.reserve(lists * lookup.by.size());
            for (int i = 0; i < lists; ++i) params += values[first + i];
            const auto rs = db.Open(
                "Select * From " + d.Quote(table) + " Where " + Condition(d, lookup.by, lists),
                params);
            read.fields = rs->Fields();
            read.records += rs->ReleaseRows();
        }
    }
    return read;
}
