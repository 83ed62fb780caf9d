/*
 * Builds the results-line text of a Verify forecast from its counts, the rejected rows and any
 * stop Start would meet.
 */
#include "form/ForecastText.h"

#include "form/CountText.h"
#include "import/StartForecast.h"

namespace {

// The verb agrees with the count: 1 gives "1 value changes", 3410 gives "3,410 values change".
QString ValuesChanging(int n) {
    if (n == 0) return "no value changes";
    return Grouped(n) + (n == 1 ? " value changes" : " values change");
}

}  // namespace

QString StopText(const StartForecast& forecast) { return "Start would fail: " + forecast.stop; }

QString ForecastText(const StartForecast& forecast, int rejected) {
    const ForecastCounts& counts = forecast.counts;
    QString text = Grouped(counts.inserted) + " new, " + Grouped(counts.updated) + " to update (" +
                   ValuesChanging(counts.changes) + "), " + Grouped(rejected) + " rejected";
    // Companion counts are shown only when at least one companion record would be added or
    // updated.
    if (counts.companionsInserted > 0 || counts.companionsUpdated > 0)
        text += "; companion records: " + Grouped(counts.companionsInserted) + " new, " +
                Grouped(counts.companionsUpdated) + " to update";
    // Told first: a window too narrow for the whole line still shows it.
    if (!forecast.stop.isEmpty()) return StopText(forecast) + "; before it: " + text;
    return text;
}
