// The results line after Verify: what Start would add, update and change,
// and where it would fail.
#include <gtest/gtest.h>

#include "QStringPrinter.h"
#include "form/ForecastText.h"
#include "import/StartForecast.h"

namespace {

struct Case {
    ForecastCounts counts;
    int rejected;
    const char* text;
    QString stop = {};
};

const Case kCases[] = {
    {{6513, 1022, 3410, 0, 0}, 22, "6,513 new, 1,022 to update (3,410 values change), 22 rejected"},
    {{0, 1, 1, 0, 0}, 0, "0 new, 1 to update (1 value changes), 0 rejected"},
    {{0, 1198, 0, 0, 0}, 2, "0 new, 1,198 to update (no value changes), 2 rejected"},
    // Companion records are told where there are any.
    {{6513, 0, 0, 6513, 0},
     0,
     "6,513 new, 0 to update (no value changes), 0 rejected; companion records: 6,513 new, 0 to "
     "update"},
    {{1, 1, 9, 0, 2},
     1,
     "1 new, 1 to update (9 values change), 1 rejected; companion records: 0 new, 2 to update"},
    // Where Start would stop, it is said first, as Start would say it.
    {{2, 0, 0, 2, 0},
     0,
     "Start would fail: Row 4 of the sheet: Invalid use of Null; before it: 2 new, 0 to update "
     "(no value changes), 0 rejected; companion records: 2 new, 0 to update",
     "Row 4 of the sheet: Invalid use of Null"},
};

TEST(ForecastTextTest, CountsAsTheResultsLineShowsThem) {
    for (const Case& c : kCases)
        EXPECT_EQ(ForecastText({c.counts, {}, c.stop}, c.rejected), c.text);
}

}  // namespace
