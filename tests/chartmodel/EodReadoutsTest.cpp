// The daily chart's status and cursor readouts.
#include "chartmodel/EodReadouts.h"

#include "core/DateStepping.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

// Builds two weekday records from Monday 6 January 2020 with closes 100 and 101, highs two above
// and lows two below the close, a volume of 2.5 million each and a unit of 1.
std::vector<DayRecord> TwoDays()
{
    std::vector<DayRecord> days(2);
    PackedDate date = PackDate(6, 1, 2020);
    // NextWeekday moves the date on each pass, so the second record falls on Tuesday 7 January,
    // the date every "latest" text below carries.
    for (size_t i = 0; i < 2; ++i, date = NextWeekday(date)) {
        const float c = 100.0f + float(i);
        days[i] = {c, c + 2, c - 2, c, 2500000.0f, 1.0f, {}, date, uint8_t(WeekdayOf(date) + 1), 0, 1, {}};
    }
    return days;
}

TEST(EodReadouts, TheLastDayAndWhatIsMissing)
{
    // A default input has no records, so each of the four readouts falls back to its "No ... data"
    // text rather than reading a day.
    const EodReadoutTexts none = LatestReadouts({});
    EXPECT_EQ(none.price, "No price data");
    EXPECT_EQ(none.ohlc, "No OHLC data");
    EXPECT_EQ(none.volume, "No volume data");
    EXPECT_EQ(none.trend, "No trend line");

    std::vector<DayRecord> days = TwoDays();
    // The third and fourth fields are the signal series and the trend line, both left null here;
    // the test later sets them through in.signal and in.trend.
    EodReadoutInput in{days.data(), 2, nullptr, nullptr};
    EodReadoutTexts latest = LatestReadouts(in);
    // The change is the last close less the one before, 101 - 100 = +1; with a unit of 1 neither
    // number shows decimals.
    EXPECT_EQ(latest.price, "7/1/20, 101  +1");
    EXPECT_EQ(latest.ohlc, "OHLC 101, 103, 99, 101");
    EXPECT_EQ(latest.volume, "Volume 2.5m");
    // The volume signal follows the OHLC text; a close-only day has no OHLC text.
    const float signal[2] = {0, 1800000};
    in.signal = signal;
    EXPECT_EQ(LatestReadouts(in).ohlc, "OHLC 101, 103, 99, 101 (sig) (1.8m)");
    // With open, high and low at zero the last day is close-only, so the OHLC text goes, and the
    // signal with it.
    days[1].open = days[1].high = days[1].low = 0;
    EXPECT_EQ(LatestReadouts(in).ohlc, "No OHLC data");

    PackedDate end = days[0].date;
    // 250 weekdays after the first record: a line from 100 to 110 over that span reads as +10.00 a
    // year.
    for (int i = 0; i < 250; ++i)
        end = NextWeekday(end);
    const TrendLineEnds trend{days[0].date, end, 100, 110, false};
    in.trend = &trend;
    EXPECT_EQ(LatestReadouts(in).trend, "Trend +10.00 p.a.");
}

TEST(EodReadouts, TheCursorOnAndOffTheGraph)
{
    const std::vector<DayRecord> days = TwoDays();
    const EodReadoutInput in{days.data(), 2, nullptr, nullptr};
    CursorPoint point;
    // visibleBars feeds the off-graph trend text, which counts the bars on screen.
    point.visibleBars = 42;
    EodReadoutTexts off = CursorReadouts(in, point);
    EXPECT_EQ(off.cursor, "Cursor (Off graph)");
    EXPECT_EQ(off.price, "No price selected");
    EXPECT_EQ(off.ohlc, "No OHLC selected");
    EXPECT_EQ(off.volume, "No volume selected");
    EXPECT_EQ(off.trend, "42 trading days");
    EodReadoutInput weekly = in;
    // The weekly flag only changes the counted unit from days to weeks.
    weekly.weekly = true;
    EXPECT_EQ(CursorReadouts(weekly, point).trend, "42 trading weeks");
    EXPECT_EQ(CursorLegendTexts(off),
              (std::array<std::string, 4>{"No price selected", "No OHLC selected", "No volume selected",
                                          "Cursor (Off graph)"}));

    point.pane = CursorPane::Price;
    point.record = 0;
    // With a unit of 1 the cursor value 100.4 reads as "100".
    point.value = 100.4f;
    EodReadoutTexts on = CursorReadouts(in, point);
    EXPECT_EQ(on.cursor, "Cursor (6/1/20, 100)");
    EXPECT_EQ(on.price, "6/1/20, 100 no change");
    EXPECT_EQ(on.ohlc, "OHLC 100, 102, 98, 100");
    point.pane = CursorPane::Volume;
    // 1,250,000 shows with one decimal as 1.2m.
    point.value = 1250000;
    EXPECT_EQ(CursorReadouts(in, point).cursor, "Cursor (6/1/20, 1.2m)");
    // A record index outside the history is off the graph.
    point.record = 2;
    EXPECT_EQ(CursorReadouts(in, point).cursor, "Cursor (Off graph)");
}

TEST(EodReadouts, ACloseOnlyDayReadsAsOneWithoutOhlcOrVolume)
{
    // The price stream hands a close-only day back (coding mode 0) with the close in all four prices.
    std::vector<DayRecord> days = TwoDays();
    DayRecord& closeOnly = days[1];
    // All four prices equal the close and modeMarks is 0: the combination the readouts take as
    // close-only.
    closeOnly.open = closeOnly.high = closeOnly.low = closeOnly.close = 267;
    closeOnly.volume = 0;
    closeOnly.modeMarks = 0;
    const EodReadoutInput in{days.data(), 2, nullptr, nullptr};
    const EodReadoutTexts latest = LatestReadouts(in);
    EXPECT_EQ(latest.price, "7/1/20, 267  +167");
    EXPECT_EQ(latest.ohlc, "No OHLC data");
    EXPECT_EQ(latest.volume, "No volume data");
    CursorPoint point;
    point.pane = CursorPane::Price;
    point.record = 1;
    point.value = 267;
    const EodReadoutTexts cursor = CursorReadouts(in, point);
    EXPECT_EQ(cursor.ohlc, "No OHLC selected");
    EXPECT_EQ(cursor.volume, "No volume selected");

    // A full day whose prices happen to meet, and a close-only day a correction gave a bar, keep them.
    closeOnly.modeMarks = 1;
    EXPECT_EQ(LatestReadouts(in).ohlc, "OHLC 267, 267, 267, 267");
    EXPECT_EQ(LatestReadouts(in).volume, "Volume 0");
    closeOnly.modeMarks = 0;
    // A high that differs from the close shows the day holds a real bar despite mode 0, so OHLC
    // text comes back.
    closeOnly.high = 270;
    EXPECT_EQ(LatestReadouts(in).ohlc, "OHLC 267, 270, 267, 267");
}

TEST(EodReadouts, OverAnIndicatorWindowItsValuesLeadTheTrendText)
{
    const std::vector<DayRecord> days = TwoDays();
    const TrendLineEnds trend{PackDate(6, 1, 2020), PackDate(6, 1, 2021), 100, 110, false};
    struct Case {
        const char* name;
        float value;
        bool wholeNumbers;
        const TrendLineEnds* trend;
        const char* cursor;
        std::string trendText;
    };
    // Two decimals follow the window's own scale, whole-number scales use the volume style, and
    // with a trend line its text follows the indicator values.
    const Case cases[] = {
        {"two decimals on the window's scale", 54.256f, false, nullptr, "Cursor (7/1/20, 54.26)", "RSI 14 53.87"},
        {"a volume scale in its units", 1250000, true, nullptr, "Cursor (7/1/20, 1.2m)", "RSI 14 53.87"},
        {"the trend line follows", -3.5f, false, &trend, "Cursor (7/1/20, -3.50)", "RSI 14 53.87  Trend "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EodReadoutInput in{days.data(), 2, nullptr, c.trend};
        CursorPoint point;
        point.pane = CursorPane::Indicator;
        point.record = 1;
        point.value = c.value;
        point.wholeNumbers = c.wholeNumbers;
        point.indicatorValues = "RSI 14 53.87";
        const EodReadoutTexts texts = CursorReadouts(in, point);
        EXPECT_EQ(texts.cursor, c.cursor);
        // rfind with position 0 checks that the text starts with the expected prefix; the trend
        // text itself is not compared in full.
        EXPECT_EQ(texts.trend.rfind(c.trendText, 0), 0u) << texts.trend;
        // The record under the cursor is described as over the price pane.
        EXPECT_EQ(texts.price.rfind("7/1/20, 101", 0), 0u) << texts.price;
    }
}

} // namespace
} // namespace qv
