/*
 * Builds the About text from the version, the program folder in native separators and the
 * libraries with their licences, and shows it in a message box. It also finds the user guide,
 * first beside the installed program and then in the source tree, and opens it, explaining where
 * to find it when it cannot be opened.
 */
#include "gui/Help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "base/Version.h"

namespace {

// The libraries the program is built on, with their licences.
constexpr const char* kLibraries[][2] = {
    {"Qt 6", "GNU LGPL 3"},     {"libgsf", "GNU LGPL 2.1"},   {"SQLite", "public domain"},
    {"mdbtools", "GNU LGPL 2"}, {"unixODBC", "GNU LGPL 2.1"}, {"FreeTDS", "GNU LGPL 2"},
    {"psqlODBC", "GNU LGPL 2"},
};

}  // namespace

QString AboutText(const QString& home) {
    QString text = QString(kVersion) + "\n\nProgram folder: " + QDir::toNativeSeparators(home) +
                   "\n\nBuilt on:";
    // Each library adds a line such as "  Qt 6 (GNU LGPL 3)".
    for (const auto& [library, licence] : kLibraries)
        text += QString("\n  %1 (%2)").arg(library, licence);
    return text;
}

void ShowAbout(QWidget* parent, const QString& home) {
    QMessageBox::about(parent, "About xlsload", AboutText(home));
}

QString UserGuidePath(const QString& programFolder) {
    // The first candidate that exists as a file wins. cleanPath removes the "..", so
    // "/opt/x/bin/../share/…" becomes "/opt/x/share/…". When neither candidate exists, the result
    // is empty.
    for (const QString& candidate : {programFolder + "/../share/doc/xlsload/USER-GUIDE.md",
                                     QStringLiteral(XLSLOAD_SOURCE_DIR "/docs/USER-GUIDE.md")}) {
        if (QFileInfo(candidate).isFile()) return QDir::cleanPath(candidate);
    }
    return {};
}

void OpenUserGuide(QWidget* parent) {
    const QString guide = UserGuidePath(QCoreApplication::applicationDirPath());
    // The same explanation is shown whether the guide was not found or the desktop could not open
    // it.
    if (guide.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(guide)))
        QMessageBox::information(
            parent, "User Guide",
            "The user guide is USER-GUIDE.md in the folder share/doc/xlsload beside the program's "
            "own folder; it could not be opened here.");
}
