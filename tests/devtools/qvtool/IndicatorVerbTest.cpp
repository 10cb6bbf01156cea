// qvtool indicator, run as a developer would run it, over a share whose history has a day without data.
#include "core/DateText.h"
#include "core/PackedDate.h"
#include "core/RecordAccess.h"
#include "devtools/lib/DatabaseWriter.h"
#include "devtools/lib/PriceDatabase.h"
#include "devtools/lib/TempFolder.h"
#include "support/QvtoolRun.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace qv;
using namespace qv::dev;

// The chart counts a day without data as a flat day at the running price; the tool's figures are
// checked against the chart's, so it counts the same days.
TEST(QvtoolIndicator, CountsADayWithoutDataAsTheChartDoes)
{
    PriceHistory history;
    history.firstDate = PackDate(6, 1, 2020); // a Monday: the stream's days are the weekdays on
    constexpr int kDays = 12, kHoliday = 3;   // Thursday 9/1/2020
    for (int i = 0; i < kDays; ++i) {
        HistoryDay d;
        if (i == kHoliday) {
            d.kind = HistoryDay::Kind::NoDataA;
        } else {
            d.mode = 1;
            d.open = d.high = d.low = d.close = 1000 + 10 * i;
        }
        history.days.push_back(d);
    }
    DbFile file;
    DbRecord share = ShareRecord(0x4001, "Alpha Mining", 'O', "ALM");
    share.subRecords = {PriceSubRecord(SubRecordKind::Ordinary, 100, history)};
    file.entries.emplace_back().records = {share};
    TempFolder folder;
    ASSERT_TRUE(WriteDatabaseFolder(folder.path(), file, nullptr));

    const test::ToolRun run = test::Qvtool("indicator " + folder.path().string() + " ALM 5 2");
    ASSERT_EQ(run.code, 0) << run.out;
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line); // the indicator's name
    std::vector<std::string> dates;
    while (std::getline(lines, line))
        dates.push_back(line.substr(0, line.find(' ')));
    ASSERT_EQ(dates.size(), size_t(kDays)) << run.out;
    EXPECT_EQ(dates[kHoliday], FormatDate(PackDate(9, 1, 2020))) << run.out;
    EXPECT_EQ(dates.back(), FormatDate(PackDate(21, 1, 2020))) << run.out;
}
