// Connecting to the target database named by the database details.
#include "base/Ini.h"
#include "database/ConnectionString.h"
#include "database/DbConnection.h"
#include "form/Minsert.h"

// Choosing the SQLite file shows CSearch(2), relabels the name box and disables server, user and
// password. Choosing a server engine reverses each of these.
void Minsert::CboDriver_Click() {
    const bool file = CboDriver.listIndex == kSqliteDriver;
    CSearch[kBrowseSqlite].visible = file;
    Label1[kDatabaseNameLabel].caption = file ? "Database File" : "Database Name";
    for (const int field : {kServerName, kUserId, kPassword}) TxtField[field].enabled = !file;
    // A file's full path is longer than a server's database name may be.
    TextBox& database = TxtField[kDatabaseName];
    database.maxLength = file ? 0 : kDatabaseNameLength;
    // Only a server engine truncates here: a 150-character file path left in the box becomes its
    // first 100 characters when SQL Server is chosen again.
    if (database.maxLength > 0) database.text.truncate(database.maxLength);
}

QString Minsert::DsnTarget() const {
    const QString& server = TxtField[kServerName].text;
    const QString& database = TxtField[kDatabaseName].text;
    const QString& user = TxtField[kUserId].text;
    const QString& password = TxtField[kPassword].text;
    // Any index other than PostgreSQL or SQLite builds a SQL Server string, including an index
    // with nothing chosen.
    switch (CboDriver.listIndex) {
        case kPostgreSqlDriver:
            return OdbcTarget(PostgreSqlConnectionString(server, database, user, password));
        case kSqliteDriver:
            return SqliteTarget(database);
        default:
            return OdbcTarget(SqlServerConnectionString(server, database, user, password));
    }
}

int Minsert::StatementTimeoutSeconds() const {
    // A positive StatementTimeout wins. Otherwise a Timeout that is missing, not a number, zero or
    // negative falls back to kDefaultStatementTimeout.
    if (StatementTimeout > 0) return StatementTimeout;
    bool ok = false;
    const int set = ReadIni("CONNECTION", "Timeout", home_ + "/GSETUP.ini").toInt(&ok);
    return ok && set > 0 ? set : kDefaultStatementTimeout;
}

void Minsert::ConnectDSN() {
    ConnectWith([this] { return DsnTarget(); });
}

void Minsert::ConnectTarget(const QString& target) {
    // Capturing target by reference holds because ConnectWith calls the lambda before it returns.
    ConnectWith([&target] { return target; });
}

void Minsert::ConnectWith(const std::function<QString()>& target) {
    Handle(
        "ConnectDSN",
        [&] {
            // The target is built before anything is reset, so a value DsnTarget refuses throws
            // while the old connection is still open.
            const QString opened = target();
            // The previous connection is released before the new one opens.
            SqlConnection.reset();
            DisableStartUntilVerify();
            ClearResults();
            SqlConnection = DbConnection::Connect(opened, DbConnection::SqliteFile::MustExist,
                                                  StatementTimeoutSeconds());
            ConnectedTarget = TargetName(opened);
            LblStatus.visible = true;
            CVerify.enabled = true;
            CUndo.enabled = true;
        },
        [&] {
            ConnectedTarget.clear();
            LblStatus.visible = false;
            CVerify.enabled = false;
            CUndo.enabled = false;
        });
}
