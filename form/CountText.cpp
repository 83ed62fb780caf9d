/*
 * Turns counts into the comma-grouped English text the form shows, and reads a progress line back
 * into its two numbers.
 */
#include "form/CountText.h"

#include <QLocale>
#include <QRegularExpression>

namespace {
// A fixed English locale, so grouping uses commas whatever the system locale, and parsing accepts
// the same text it wrote.
const QLocale& Operators() {
    static const QLocale english(QLocale::English);
    return english;
}
}  // namespace

QString Grouped(qint64 n) { return Operators().toString(n); }

QString Rows(qint64 n) { return Grouped(n) + (n == 1 ? " row" : " rows"); }

QString Records(qint64 n) { return Grouped(n) + (n == 1 ? " record" : " records"); }

QString ProgressText(const QString& step, qint64 position, qint64 count) {
    return step + " " + Grouped(position) + " of " + Grouped(count);
}

bool ReadProgress(const QString& text, qint64& position, qint64& count) {
    // Anchored at the end: "Processing... 99,842 of 500,000" gives 99842 and 500000; both numbers
    // must parse for true.
    static const QRegularExpression kCount(R"(([\d,]+) of ([\d,]+)$)");
    const QRegularExpressionMatch m = kCount.match(text);
    if (!m.hasMatch()) return false;
    bool ok = false, okCount = false;
    position = Operators().toLongLong(m.captured(1), &ok);
    count = Operators().toLongLong(m.captured(2), &okCount);
    return ok && okCount;
}

QString PreviewCaption(qint64 shown, qint64 total) {
    if (shown >= total) return "Sheet (" + Rows(total) + ")";
    return "Sheet (first " + Grouped(shown) + " of " + Rows(total) + ")";
}
