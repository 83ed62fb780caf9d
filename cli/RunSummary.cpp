/*
 * Reads the result of the form's last Verify back out of its text fields and grids into a
 * RunSummary, then renders that summary as text lines or one compact JSON object. The counts come
 * from the total, OK and error text fields. Column names come from the mapping grid's second
 * column, and each row of the result grid becomes one rejected entry.
 */
#include "cli/RunSummary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/LineField.h"
#include "form/Minsert.h"
#include "validation/VerifyPass.h"

namespace {

// Returns the verdict of the first error kind with that colour; a colour no kind uses gives an
// empty verdict.
QString VerdictOf(int color) {
    for (const ErrorKind& kind : kErrorKinds)
        if (kind.color == color) return kind.verdict;
    return {};
}

}  // namespace

RunSummary SummarizeVerify(const Minsert& form) {
    RunSummary summary;
    summary.total = form.TxtField[Minsert::kTotalLines].text.toInt();
    summary.ok = form.TxtField[Minsert::kOkLines].text.toInt();
    summary.errors = form.TxtField[Minsert::kErrorLines].text.toInt();
    if (form.VerifyForecast) summary.forecast = *form.VerifyForecast;
    // Only mapping rows that have a target are kept, so result-grid column c is named by the c-th
    // such row. columns.value(c) gives an empty name past the end.
    QStringList columns;  // target column of each result-grid column
    const Grid& mapping = *form.SC[Minsert::kMappingGrid];
    for (int i = 0; i < mapping.Rows(); ++i)
        if (!mapping.CellText(i, 1).isEmpty()) columns << mapping.CellText(i, 1);
    const Grid& result = *form.SC[Minsert::kResultGrid];
    for (int r = 0; r < result.Rows(); ++r) {
        // The row header text is taken as the sheet row number; text that is not a number gives 0.
        RunSummary::Rejected row{result.CellText(r, -1).toInt(), {}, {}};
        QStringList coloured;
        for (int c = 0; c < result.Cols(); ++c) {
            // A non-zero back colour marks a faulted cell. With several coloured cells in a row,
            // all their columns are listed but the last cell's verdict is kept. For example, cells
            // under QTY and PRICE give "QTY,PRICE".
            if (const int color = result.CellBackColor(r, c)) {
                row.verdict = VerdictOf(color);
                coloured << columns.value(c);
            }
        }
        row.columns = coloured.join(",");
        summary.rejected << row;
    }
    return summary;
}

QString VerifyText(const RunSummary& summary) {
    QString text = "Total Line " + QString::number(summary.total) + "\n" + "Total OK Line " +
                   QString::number(summary.ok) + "\n" + "Total Error Line " +
                   QString::number(summary.errors) + "\n";
    for (const RunSummary::Rejected& row : summary.rejected)
        text +=
            QString::number(row.row) + "\t" + row.verdict + "\t" + LineField(row.columns) + "\n";
    return text;
}

QString CountsText(const InsertCounts& counts) {
    return "Inserted " + QString::number(counts.inserted) + "\n" + "Updated " +
           QString::number(counts.updated) + "\n" + "Skipped " + QString::number(counts.skipped) +
           "\n";
}

QString SummaryJson(const RunSummary& summary) {
    QJsonArray rejected;
    for (const RunSummary::Rejected& row : summary.rejected)
        rejected.append(
            QJsonObject{{"row", row.row}, {"verdict", row.verdict}, {"column", row.columns}});
    QJsonObject json{{"total", summary.total},
                     {"ok", summary.ok},
                     {"errors", summary.errors},
                     {"rejected", rejected}};
    // The forecast keys appear only when Verify produced a forecast, and "stop" only when it holds
    // text.
    if (summary.forecast) {
        json["new"] = summary.forecast->counts.inserted;
        json["update"] = summary.forecast->counts.updated;
        json["changes"] = summary.forecast->counts.changes;
        json["companionsNew"] = summary.forecast->counts.companionsInserted;
        json["companionsUpdated"] = summary.forecast->counts.companionsUpdated;
        if (!summary.forecast->stop.isEmpty()) json["stop"] = summary.forecast->stop;
    }
    if (summary.counts) {
        json["inserted"] = summary.counts->inserted;
        json["updated"] = summary.counts->updated;
        json["skipped"] = summary.counts->skipped;
    }
    // Compact output plus one newline keeps the whole document on a single line.
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)) + "\n";
}
