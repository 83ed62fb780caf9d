/*
 * Applies to in-memory ForeseenTables the values that the item and PLU copies and the
 * bill-of-materials cost roll-up would leave once a sheet is written, without touching the
 * database. Columns are paired by name between tables, and each value set is first converted to
 * the receiving column's field. Numbers are rounded as the engine would store them, so foreseen
 * values compare with stored ones as written values would. The item-to-PLU and cost rules do
 * nothing when a column they need is missing.
 */
#include "import/ForeseenRules.h"

#include <QHash>
#include <QSet>

#include "base/ColumnValue.h"
#include "base/Recordset.h"
#include "import/Companions.h"
#include "import/ForeseenTable.h"

namespace {

// A column both tables have: its place in each.
struct SharedColumn {
    int from;
    int into;
};

// The named columns both tables have.
QVector<SharedColumn> SharedColumns(const ForeseenTable& from, const ForeseenTable& into,
                                    const QStringList& names) {
    // Names missing from either table are dropped; the order of the names is kept.
    QVector<SharedColumn> shared;
    for (const QString& name : names)
        if (const int f = from.Column(name), i = into.Column(name); f >= 0 && i >= 0)
            shared.append({f, i});
    return shared;
}

// The values of from's record set into into's record, as its columns hold them.
void CopyColumns(ForeseenTable& from, int fromRecord, ForeseenTable& into, int intoRecord,
                 const QVector<SharedColumn>& columns) {
    // Values are read as the source record would be left and converted to the target column's
    // field.
    for (const SharedColumn& c : columns)
        into.Set(intoRecord, c.into,
                 ConvertValue(into.Fields()[c.into], from.Value(fromRecord, c.from)));
}

// A number as the column keeps it: rounded to its scale, as every engine
// but SQLite (which keeps a number as it comes) rounds it.
QVariant NumberAsKept(const Field& column, double d, Engine engine) {
    // SQLite keeps the unrounded number. Elsewhere ToColumn's rounded value is used only when it
    // reports no problem; otherwise the number is just converted.
    if (engine != Engine::SQLite)
        if (ColumnValue kept = ToColumn(column, d); kept.problem.isEmpty())
            return std::move(kept.value);
    return ConvertValue(column, d);
}

// A key of one value, as found in a table keyed by a single column.
QString KeyOf(const QVariant& value) { return MatchKey({value}, {0}); }

}  // namespace

void ForeseeItemsToBasePlus(ForeseenTable& items, ForeseenTable& plus) {
    const int code = plus.Column("ITEMCODE");
    const int uom = plus.Column("UOMQTY");
    // Without an item code and a unit quantity in the PLU table, no base-unit PLU can be told.
    if (code < 0 || uom < 0) return;
    const QVector<SharedColumn> copied = SharedColumns(items, plus, ItemToPluFields());
    // A PLU the Start adds keeps no value to tell.
    for (int p = 0; p < plus.Count(); ++p) {
        if (plus.Added(p)) continue;
        const QVariant qty = plus.Value(p, uom);
        const QVariant item = plus.Value(p, code);
        // Only a unit quantity equal to 1 counts (1.0 does, while 2 or null does not), and the PLU
        // must name an item.
        if (qty.isNull() || qty.toDouble() != 1 || item.isNull()) continue;
        const int i = items.Find(KeyOf(item));
        // An item not among those read leaves its PLUs alone.
        if (i < 0) continue;
        CopyColumns(items, i, plus, p, copied);
    }
}

void ForeseeBasePluToItem(ForeseenTable& plus, ForeseenTable& items, const PluToItem& copy) {
    const int p = plus.Find(KeyOf(copy.pluCode));
    const int i = items.Find(KeyOf(copy.itemCode));
    if (p < 0 || i < 0) return;
    CopyColumns(plus, p, items, i, SharedColumns(plus, items, PluToItemFields()));
}

void ForeseeBomCosts(ForeseenTable& lines, const QVector<int>& written, ForeseenTable& headers,
                     ForeseenTable& components, const QDate& today, Engine engine) {
    const int group = lines.Column("BOMGROUPCODE");
    const int item = lines.Column("ITEMCODE");
    const int component = lines.Column("BOMITEMCODE");
    const int updated = lines.Column("LASTUPDATE");
    const int unit = lines.Column("SERVEUNITCOST");
    const int qty = lines.Column("SERVEQTY");
    const int total = lines.Column("SERVETOTALCOST");
    const int portion = components.Column("PORTIONUNITPRICE");
    const int actual = headers.Column("ACTUALTOTALBOMCOST");
    const int headerTotal = headers.Column("TOTALBOMCOST");
    // PORTIONUNITPRICE is not required; without it every unit cost is 0.
    if (std::min({group, item, component, updated, unit, qty, total, actual, headerTotal}) < 0)
        return;
    const QVector<Field>& fields = lines.Fields();
    const auto headerOf = [&](int line) {
        return MatchKey({lines.Value(line, group), lines.Value(line, item)}, {0, 1});
    };
    QStringList headersWritten;
    QSet<QString> seen;
    for (int line : written) {
        lines.Set(line, updated, ConvertValue(fields[updated], today));
        const int c = components.Find(KeyOf(lines.Value(line, component)));
        const QVariant price = c >= 0 && portion >= 0 ? components.Value(c, portion) : QVariant();
        // The total below multiplies the rounded cost. Where the column rounds 0.333 to 0.33, a
        // quantity of 3 gives 0.99, not 0.999.
        const QVariant cost =
            NumberAsKept(fields[unit], price.isNull() ? 0.0 : price.toDouble(), engine);
        lines.Set(line, unit, cost);
        const QVariant quantity = lines.Value(line, qty);
        // A null quantity leaves the total null rather than 0.
        lines.Set(line, total,
                  quantity.isNull()
                      ? QVariant()
                      : NumberAsKept(fields[total], cost.toDouble() * quantity.toDouble(), engine));
        // Headers are keyed by bill group and item code and kept in the order of their first
        // written line; seen stops repeats.
        const QString header = headerOf(line);
        if (!seen.contains(header)) {
            seen.insert(header);
            headersWritten << header;
        }
    }
    // A header sums every line it has, those the sheet left alone too.
    QHash<QString, double> sums;
    // Lines of unwritten headers are skipped. A line without a total adds nothing but still gives
    // its header a sum of 0.
    for (int line = 0; line < lines.Count(); ++line) {
        const QString header = headerOf(line);
        if (!seen.contains(header)) continue;
        const QVariant lineTotal = lines.Value(line, total);
        double& sum = sums[header];
        if (!lineTotal.isNull()) sum += lineTotal.toDouble();
    }
    for (const QString& header : headersWritten) {
        const int h = headers.Find(header);
        if (h < 0) continue;
        // The same rounded sum goes to both header columns, so TOTALBOMCOST follows
        // ACTUALTOTALBOMCOST.
        const QVariant sum = NumberAsKept(headers.Fields()[actual], sums.value(header), engine);
        headers.Set(h, actual, sum);
        headers.Set(h, headerTotal, ConvertValue(headers.Fields()[headerTotal], sum));
    }
}
