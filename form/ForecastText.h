#pragma once

#include <QString>

struct StartForecast;

// Where Start would stop at a record: "Start would fail: Row 7 of the
// sheet: ...".
QString StopText(const StartForecast& forecast);
// What Verify foresees Start would do, as the results line shows it:
// "6,513 new, 1,022 to update (3,410 values change), 22 rejected", then,
// where companion records would be added or changed, "; companion
// records: 6,513 new, 2 to update"; where Start would stop at a record,
// its StopText and "; before it: " come first.
QString ForecastText(const StartForecast& forecast, int rejected);
