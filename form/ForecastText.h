#pragma once

#include <QString>

struct StartForecast;

// What Verify foresees Start would do, as the results line shows it:
// "6,513 new, 1,022 to update (3,410 values change), 22 rejected", then,
// where companion records would be added or changed, "; companion
// records: 6,513 new, 2 to update", and where Start would stop at a
// record, "; then Start would fail: Row 7 of the sheet: ...".
QString ForecastText(const StartForecast& forecast, int rejected);
