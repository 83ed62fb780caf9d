/*
 * Builds ODBC connection strings for SQL Server and PostgreSQL from the four connection fields,
 * and reads, strips or adds the password part of an existing string. Values are put between braces
 * when they could otherwise change the string's structure. The password helpers share one scanner,
 * which splits a string into KEY=value; parts and treats a braced value as one unit, so a ";"
 * inside braces does not end a part. TargetName builds on WithoutPassword to name a target without
 * its password.
 */
#include "database/ConnectionString.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "base/AppError.h"

QString ConnectionValue(const QString& value) {
    // For example, "a;b" becomes "{a;b}", " x" becomes "{ x}" and "a}b" becomes "{a}}b}". Plain
    // "till" stays as it is.
    const bool plain = !value.contains(';') && !value.contains('{') && !value.contains('}') &&
                       value.trimmed().size() == value.size();
    if (plain) return value;
    return "{" + QString(value).replace("}", "}}") + "}";
}

namespace {
// A value for FreeTDS, always between braces. FreeTDS takes a doubled "}}"
// as two characters, so a "}" could only arrive changed: it is refused.
QString FreeTdsValue(const QString& value, const char* label) {
    // This throws before any part of the string is returned, so the caller never receives a
    // partial connection string.
    if (value.contains('}'))
        throw AppError(ErrorNumber::InvalidArgument,
                       QString("The %1 cannot hold the character }: the SQL Server driver would "
                               "not receive it as typed.")
                           .arg(label));
    return "{" + value + "}";
}
}  // namespace

QString SqlServerConnectionString(const QString& server, const QString& database,
                                  const QString& user, const QString& password) {
    // The closing ";" keeps the terminating NUL the driver chain passes on
    // out of the last value.
    return QString("Driver={%1};").arg(kSqlServerDriver) +
           "Server=" + FreeTdsValue(server, "Server Name") + ";" +
           "Database=" + FreeTdsValue(database, "Database Name") + ";" +
           "Uid=" + FreeTdsValue(user, "User ID") + ";" +
           "Pwd=" + FreeTdsValue(password, "Password") + ";";
}

QString PostgreSqlConnectionString(const QString& server, const QString& database,
                                   const QString& user, const QString& password) {
    // The greedy first group splits at the last colon. "db.local:5433" gives host db.local and
    // Port=5433. "db.local" matches nothing and adds no Port part.
    static const QRegularExpression kHostPort("^(.*):(\\d+)$");
    const QRegularExpressionMatch m = kHostPort.match(server);
    const QString host = m.hasMatch() ? m.captured(1) : server;
    const QString port = m.hasMatch() ? "Port=" + m.captured(2) + ";" : QString();
    return QString("Driver={%1};").arg(kPostgreSqlDriver) + "Server=" + ConnectionValue(host) +
           ";" + port + "Database=" + ConnectionValue(database) + ";" +
           "Uid=" + ConnectionValue(user) + ";" + "Pwd=" + ConnectionValue(password) +
           ";Protocol=7.4-0;";
}

namespace {
// A "KEY=value;" part of a connection string: its key, upper case, and its
// whole text.
struct ConnectionPart {
    QString key;
    QString text;
};

// The parts of a connection string, where a value between braces may hold
// ";" and a doubled "}".
QList<ConnectionPart> ConnectionParts(const QString& text) {
    QList<ConnectionPart> parts;
    qsizetype at = 0;
    // The loop stops at the first stretch with no "=" left, so trailing text without one makes no
    // part.
    while (at < text.size()) {
        const qsizetype start = at;
        const qsizetype eq = text.indexOf('=', at);
        const qsizetype semicolon = text.indexOf(';', at);
        if (eq < 0) break;
        if (semicolon >= 0 && semicolon < eq) {
            at = semicolon + 1;  // a part without a value
            continue;
        }
        const QString key = text.mid(at, eq - at).trimmed().toUpper();
        at = eq + 1;
        while (at < text.size() && text[at] == ' ') ++at;
        if (at < text.size() && text[at] == '{') {
            for (++at; at < text.size(); ++at) {
                if (text[at] != '}') continue;
                // A doubled "}}" inside braces is an escaped brace and does not close the value; a
                // single "}" does.
                if (at + 1 < text.size() && text[at + 1] == '}') {
                    ++at;
                    continue;
                }
                break;
            }
        }
        // The part runs to the next ";" at or after the closing brace. "Pwd={a;b};Uid=u" gives the
        // parts "Pwd={a;b};" and "Uid=u".
        const qsizetype end = text.indexOf(';', at);
        at = end < 0 ? text.size() : end + 1;
        parts.append({key, text.mid(start, at - start)});
    }
    return parts;
}

// Keys are trimmed and upper-cased when parsed, so "pwd" and " Password " both match here.
bool IsPassword(const ConnectionPart& part) { return part.key == "PWD" || part.key == "PASSWORD"; }
}  // namespace

bool HoldsPassword(const QString& connectionString) {
    const QList<ConnectionPart> parts = ConnectionParts(connectionString);
    return std::any_of(parts.begin(), parts.end(), IsPassword);
}

QString WithoutPassword(const QString& connectionString) {
    QString kept;
    for (const ConnectionPart& part : ConnectionParts(connectionString))
        if (!IsPassword(part)) kept += part.text;
    return kept;
}

QString WithPassword(const QString& connectionString, const QString& password) {
    // "DSN=x" becomes "DSN=x;Pwd=p;". "DSN=x;" gains no second ";". An empty string becomes just
    // "Pwd=p;".
    const QString separator =
        connectionString.isEmpty() || connectionString.endsWith(';') ? "" : ";";
    return connectionString + separator + "Pwd=" + ConnectionValue(password) + ";";
}

QString OdbcTarget(const QString& connectionString) { return kOdbcTargetPrefix + connectionString; }

QString SqliteTarget(const QString& path) { return kSqliteTargetPrefix + path; }

QString TargetName(const QString& target) {
    // sizeof counts the terminating NUL, hence the -1. The absolute path gives one name to the
    // same file reached through different relative paths.
    if (target.startsWith(kSqliteTargetPrefix))
        return SqliteTarget(
            QFileInfo(target.mid(int(sizeof(kSqliteTargetPrefix) - 1))).absoluteFilePath());
    if (target.startsWith(kOdbcTargetPrefix))
        return OdbcTarget(WithoutPassword(target.mid(int(sizeof(kOdbcTargetPrefix) - 1))));
    return target;
}
