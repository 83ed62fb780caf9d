/*
 * Reads a workbook sheet through its connection as "Select * From [sheet$]" and writes it out as
 * text. WriteSheetDump writes a header of column names, then one tab-separated line per record.
 * WriteSheetColumns writes one name-and-type line per column. Both open the records through
 * OpenSheetRecords and escape names with LineField.
 */
#include "workbook/SheetDump.h"

#include <QStringList>

#include "base/Connection.h"
#include "base/LineField.h"
#include "base/SqlText.h"
#include "base/ValueText.h"

std::unique_ptr<Recordset> OpenSheetRecords(Connection& workbook, const QString& sheet) {
    return workbook.Open("Select * From " + BracketName(sheet + "$"));
}

QStringList RecordTexts(const Recordset& records) {
    QStringList texts;
    texts.reserve(records.FieldCount());
    for (int i = 0; i < records.FieldCount(); ++i) texts.append(ValueText(records.Value(i)));
    return texts;
}

void WriteSheetDump(Connection& workbook, const QString& sheet, QTextStream& out) {
    const auto records = OpenSheetRecords(workbook, sheet);
    QStringList line;
    for (const Field& f : records->Fields()) line.append(LineField(f.name));
    // The header is written before the record loop, so a sheet with no records still yields its
    // column names.
    out << line.join('\t') << '\n';
    for (; !records->Eof(); records->MoveNext()) {
        line = RecordTexts(*records);
        // Each value goes through LineField after RecordTexts has turned a null into the empty
        // text.
        for (QString& text : line) text = LineField(text);
        out << line.join('\t') << '\n';
    }
}

void WriteSheetColumns(Connection& workbook, const QString& sheet, QTextStream& out) {
    const auto records = OpenSheetRecords(workbook, sheet);
    for (const Field& f : records->Fields()) out << LineField(f.name) << '\t' << f.type << '\n';
}
