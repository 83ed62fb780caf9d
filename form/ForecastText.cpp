#include "form/ForecastText.h"

#include "form/CountText.h"
#include "import/StartForecast.h"

namespace {

QString ValuesChanging(int n) {
    if (n == 0) return "no value changes";
    return Grouped(n) + (n == 1 ? " value changes" : " values change");
}

}  // namespace

QString ForecastText(const StartForecast& forecast, int rejected) {
    const ForecastCounts& counts = forecast.counts;
    QString text = Grouped(counts.inserted) + " new, " + Grouped(counts.updated) + " to update (" +
                   ValuesChanging(counts.changes) + "), " + Grouped(rejected) + " rejected";
    if (counts.companionsInserted > 0 || counts.companionsUpdated > 0)
        text += "; companion records: " + Grouped(counts.companionsInserted) + " new, " +
                Grouped(counts.companionsUpdated) + " to update";
    if (!forecast.stop.isEmpty()) text += "; then Start would fail: " + forecast.stop;
    return text;
}
