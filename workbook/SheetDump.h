#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <memory>

class Connection;
class Recordset;

// The sheet's records as the program reads them: "Select * From [sheet$]".
std::unique_ptr<Recordset> OpenSheetRecords(Connection& workbook, const QString& sheet);
// The current record's values as text, a null as the empty text.
QStringList RecordTexts(const Recordset& records);

// The sheet as the program reads it ("Select * From [sheet$]"): the column
// names, then one line a record, values as text separated by tabs, a null
// as the empty text; names and values escaped as LineField escapes them.
void WriteSheetDump(Connection& workbook, const QString& sheet, QTextStream& out);

// One line a sheet column: its name (escaped as LineField escapes it), a
// tab, its type code.
void WriteSheetColumns(Connection& workbook, const QString& sheet, QTextStream& out);
