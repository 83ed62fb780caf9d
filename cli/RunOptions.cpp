/*
 * Turns the argument words of verify, import and undo into one RunOptions and answers whether the
 * named database accepts a password from the command line. Parsing runs in two stages. A single
 * pass over the words fills fields by table lookup; then a series of checks refuses inconsistent
 * combinations. Each refusal leaves its reason in error and answers nullopt, so the first problem
 * found is the one reported.
 */
#include "cli/RunOptions.h"

#include <QHash>

#include "database/ConnectionString.h"

std::optional<RunOptions> ParseRunOptions(const QStringList& args, QString& error,
                                          OptionsFor command) {
    const bool undo = command == OptionsFor::Undo;
    RunOptions o;
    QString timeout;
    QString summary;
    // Undo adds --list and --force here, so verify and import refuse those words as unknown
    // options.
    QHash<QString, bool*> flags{
        {"--yes", &o.yes}, {"--quiet", &o.quiet}, {"--strict-match", &o.strictMatch}};
    if (undo) {
        flags.insert("--list", &o.list);
        flags.insert("--force", &o.force);
    }
    // Timeout and summary land in local strings because they are checked and converted only after
    // the loop.
    const QHash<QString, QString*> valued{
        {"--home", &o.home},       {"--target", &o.target},
        {"--server", &o.server},   {"--database", &o.database},
        {"--user", &o.user},       {"--password-file", &o.passwordFile},
        {"--company", &o.company}, {"--workbook", &o.workbook},
        {"--sheet", &o.sheet},     {"--table", &o.table},
        {"--match", &o.match},     {"--save-match", &o.saveMatch},
        {"--timeout", &timeout},   {"--summary", &summary}};
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (flags.contains(a)) {
            *flags[a] = true;
        } else if (a == "--map" || a == "--password" || valued.contains(a)) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            if (a == "--map")
                o.maps << args[++i];
            else if (a == "--password")
                o.password = args[++i];
            else
                *valued[a] = args[++i];
        } else if (undo && !a.startsWith("--") && o.run.isEmpty()) {
            o.run = a;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    if (!timeout.isEmpty()) {
        bool ok = false;
        // toInt fails on "1.5" or "abc". A value of "0" or "-3" parses but is refused. Without
        // --timeout the field stays 0.
        o.timeoutSeconds = timeout.toInt(&ok);
        if (!ok || o.timeoutSeconds <= 0) {
            error = "--timeout needs a whole number of seconds above 0";
            return std::nullopt;
        }
    }
    if (!summary.isEmpty() && summary != "text" && summary != "json") {
        error = "--summary needs text or json";
        return std::nullopt;
    }
    o.jsonSummary = summary == "json";
    if (undo && o.list && !o.run.isEmpty()) {
        error = "give --list or a journal, not both";
        return std::nullopt;
    }
    if (!undo && (o.workbook.isEmpty() || o.sheet.isEmpty())) {
        error = "--workbook and --sheet are needed";
        return std::nullopt;
    }
    const bool byFields = !o.server.isEmpty() || !o.database.isEmpty();
    // Exactly one way of naming the database must be used, for undo as well. --target together
    // with --server counts 2 and is refused, and giving none counts 0 and is refused too.
    if (int(!o.target.isEmpty()) + int(byFields) + int(!o.company.isEmpty()) != 1) {
        error =
            "name the database once: --target, --server/--database/--user/--password, or "
            "--company";
        return std::nullopt;
    }
    if (o.password && !o.passwordFile.isEmpty()) {
        error = "give the password once: --password or --password-file";
        return std::nullopt;
    }
    if ((o.password || !o.passwordFile.isEmpty()) && !TakesPassword(o)) {
        error =
            "--password and --password-file go with --server/--database/--user or with an "
            "odbc: --target that has no Pwd=";
        return std::nullopt;
    }
    return o;
}

// True for the server fields, and for an odbc: target without its own Pwd= or Password=. A sqlite:
// target never takes a password.
bool TakesPassword(const RunOptions& o) {
    if (!o.server.isEmpty() || !o.database.isEmpty()) return true;
    const QString odbc = kOdbcTargetPrefix;
    return o.target.startsWith(odbc) && !HoldsPassword(o.target.mid(odbc.size()));
}
