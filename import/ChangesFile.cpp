/*
 * Writes the changes a Verify foresees to a text file, one tab-separated UTF-8 line per change, in
 * place of any earlier file.
 */
#include "import/ChangesFile.h"

#include <QFile>
#include <QFileInfo>

#include "base/AppError.h"
#include "base/AppendFile.h"
#include "base/LineField.h"
#include "base/ValueText.h"
#include "import/StartForecast.h"

QByteArray ChangeLine(const ForeseenChange& change) {
    // A companion's change starts with its table name, giving five fields where the sheet's own
    // records have four.
    QString line = change.companion ? LineField(change.table) + u'\t' : QString();
    line += LineField(change.key) + u'\t' + LineField(change.column) + u'\t' +
            LineField(ValueText(change.stored)) + u'\t' + LineField(ValueText(change.written));
    return line.toUtf8() + "\r\n";
}

void WriteChangesFile(const QString& path, const QList<ForeseenChange>& changes) {
    // An earlier Verify's changes are not this one's: a link is taken away,
    // never written through.
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
        if (!QFile::remove(path))
            throw AppError(ErrorNumber::FileAccess,
                           "Path/File access error: " + path + " could not be replaced.");
    // The old file is already gone, so a Verify that foresees nothing leaves no file at all.
    if (changes.isEmpty()) return;
    AppendFile file(path);
    for (const ForeseenChange& change : changes) file.Append(ChangeLine(change));
    file.Close();
}
