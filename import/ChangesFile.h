#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct ForeseenChange;

// A foreseen change as a line of the changes file, in UTF-8 with its end:
// for a record of the sheet's table its key, the column, the stored value
// and the value Start would write; for a companion's record its table's
// name first. Tab-separated, each field escaped as LineField escapes it,
// so that a change stays one line.
QByteArray ChangeLine(const ForeseenChange& change);

// Writes the changes file at path, one line a change, in place of the file
// an earlier Verify left; none where nothing would change. A failure raises
// AppError naming the file.
void WriteChangesFile(const QString& path, const QList<ForeseenChange>& changes);
