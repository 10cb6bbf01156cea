// The intraday alarm server over a market of its own: raising and de-duplication, the day change, the
// limit flag, the feed state, the timer entry, the scans and the notification with its log line.
#include "realtime/alarms/AlarmServer.h"

#include "core/ConfigState.h"
#include "devtools/lib/TempFolder.h"
#include "news/NewsRealTime.h"
#include "realtime/feed/RTEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace qv;

namespace {

// Two share keys for the scripted market; FakeMarket names kKey "Acme plc" and both start in its
// share list, and TearDown removes the slot 0 alarm record of each.
constexpr uint32_t kKey = 0x4001, kOther = 0x4002;

// A scripted AlarmMarket in which every query returns a public field, so a test changes the market
// by assigning to it; step starts at 7 so the server's passes can run unless a test moves it.
struct FakeMarket : AlarmMarket {
    int32_t step = 7;
    // latest is 36000 s (10:00), the time every expected alarm text shows; open is 28800 s (8:00);
    // ticks is the clock that tests advance to get past the server's waits.
    uint32_t now = 1700000000, ticks = 5000, today = 100, latest = 36000, open = 28800;
    // Keys missing from either map read as a price of 0.
    std::map<uint32_t, float> prices, opens;
    // updates is what UpdatesSince hands back on every call; shares is what SourceShares hands
    // back, whatever the settings say.
    std::vector<uint32_t> updates, shares{kKey, kOther};
    std::vector<AlarmBar> bars;
    std::vector<ShareLine> lineList;
    // Mutable so that the const Bars override can count its calls.
    mutable int barRequests = 0;

    int32_t ConnectionStep() const override { return step; }
    uint32_t Now() const override { return now; }
    uint32_t Ticks() const override { return ticks; }
    uint32_t Today() const override { return today; }
    uint32_t LatestTime(uint8_t) const override { return latest; }
    uint32_t OpenTime(uint8_t) const override { return open; }
    std::string ZoneLabel(uint8_t) const override { return "GMT"; }
    std::string ShareName(uint32_t key) const override { return key == kKey ? "Acme plc" : "Other"; }
    float LatestPrice(uint32_t key) const override { return prices.count(key) ? prices.at(key) : 0.0f; }
    float TodayHigh(uint32_t) const override { return 0; }
    float OpenPrice(uint32_t key) const override { return opens.count(key) ? opens.at(key) : 0.0f; }
    float CloseDaysBack(uint32_t, int) const override { return 0; }
    std::vector<AlarmQuote> Quotes(uint32_t) const override { return {}; }
    // The range arguments are ignored: the scripted bars come back whole with the first bar at
    // 28800 (the default open), and the call fails only when no bars are scripted.
    bool Bars(uint32_t, int32_t, int32_t, int32_t, std::vector<AlarmBar>& out, int32_t& first) const override
    {
        ++barRequests;
        out = bars;
        first = 28800;
        return !bars.empty();
    }
    float DailyHighBetween(uint32_t, PackedDate, PackedDate) const override { return 0; }
    // The index is neither read nor advanced, so the same list comes back until a test changes it.
    std::vector<uint32_t> UpdatesSince(uint16_t&) const override { return updates; }
    std::vector<uint32_t> SourceShares(RTAlarmSettings&) const override { return shares; }
    // Always succeeds, even with an empty list.
    bool Lines(std::vector<ShareLine>& out) const override
    {
        out = lineList;
        return true;
    }
};

// A market whose today is the clock's local date, with quotes, today's high and daily highs of the
// end-of-day history.
struct StopHighMarket : AlarmMarket {
    // Only the queries that the stop-loss high reads are scripted; the rest come from AlarmMarket
    // itself.
    float todayHigh = 0;
    std::vector<AlarmQuote> quotes, mondayQuotes;
    std::map<PackedDate, float> dailyHighs;
    PackedDate today = 0;
    uint32_t Today() const override { return today; }
    float TodayHigh(uint32_t) const override { return todayHigh; }
    std::vector<AlarmQuote> Quotes(uint32_t) const override { return quotes; }
    // Only Monday 7 December 2026 has stored quotes; any other day has none.
    std::vector<AlarmQuote> DayQuotes(uint32_t, PackedDate day) const override
    {
        return day == PackDate(7, 12, 2026) ? mondayQuotes : std::vector<AlarmQuote>{};
    }
    // Both bounds are exclusive and the result is 0 when no day lies between: after the 7th and
    // before the 10th gives the 8th (110) and the 9th (112), so 112.
    float DailyHighBetween(uint32_t, PackedDate after, PackedDate before) const override
    {
        float high = 0;
        for (const auto& [day, h] : dailyHighs)
            if (day > after && day < before)
                high = std::max(high, h);
        return high;
    }
};

// Local seconds since the epoch for the given day and hour of December 2026, at zero minutes and
// seconds; tm_mon counts months from 0, so 11 is December, matching PackDate's 12.
uint32_t LocalTime(int day, int hour)
{
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = day;
    t.tm_hour = hour;
    // -1 leaves daylight saving to mktime, so the result is the local wall-clock hour whatever the
    // zone.
    t.tm_isdst = -1;
    return uint32_t(std::mktime(&t));
}

// The stop-loss high since the start: the start day's quotes after the start time (today's, or a
// stored earlier day's); the daily highs of the days after the start day (the start day's own high
// holds prices from before the start); today's high always.
TEST(AlarmStopLossHigh, TakesTheDailyHighsOfTheDaysSinceTheStartDay)
{
    StopHighMarket m;
    m.today = PackDate(10, 12, 2026); // Thursday
    m.todayHigh = 100;
    // The 12:00 quote's mid would be 140, yet the today-at-10:00 case expects 105, so its last
    // field of 1 keeps it out; the 09:00 quote falls before the start.
    m.quotes = {{9 * 3600, 119, 121, 0}, {11 * 3600, 104, 106, 0}, {12 * 3600, 130, 150, 1}};
    // The 7th's 150 and today's 160 never count: the start day's high mixes in prices from before
    // the start, and today is covered by todayHigh.
    m.dailyHighs = {{PackDate(7, 12, 2026), 150}, {PackDate(8, 12, 2026), 110}, {PackDate(9, 12, 2026), 112},
                    {PackDate(10, 12, 2026), 160}};
    // Monday at 10:00 gives max(15:00 mid 120, Tuesday 110, Wednesday 112, today 100) = 120.
    m.mondayQuotes = {{9 * 3600, 139, 141, 0}, {15 * 3600, 119, 121, 0}, {16 * 3600, 0, 200, 0}};
    struct Case {
        const char* name;
        uint32_t from;
        float high;
    };
    const Case cases[] = {
        {"today at 10:00: the 11:00 quote's mid, not the 09:00 one's", LocalTime(10, 10), 105},
        {"Monday at 10:00: Monday's 15:00 quote, then Tuesday's and Wednesday's highs", LocalTime(7, 10), 120},
        {"Monday at 15:30: Tuesday's and Wednesday's highs", LocalTime(7, 15) + 1800, 112},
        {"Wednesday: none between, today's high", LocalTime(9, 10), 100},
        {"tomorrow: today's high", LocalTime(11, 10), 100},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(m.HighSince(kKey, c.from), c.high) << c.name;
    // With no today high and no quotes, a Wednesday start leaves no day between it and Thursday,
    // so nothing above 0 is found.
    m.todayHigh = 0;
    m.quotes.clear();
    EXPECT_EQ(m.HighSince(kKey, LocalTime(9, 10)), 0) << "nothing positive";
}

// Each test gets a fresh server that owns its FakeMarket, with the default alarm settings stored,
// no dialog, and the intraday alarm config put back afterwards.
class AlarmServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = Config().intradayAlarms;
        RTAlarmSettings::Defaults().Store();
        IntradayAlarmActions a;
        a.showDialog = false;
        RTAlarmSettings::SetActions(a);
        auto owned = std::make_unique<FakeMarket>();
        // The raw pointer stays valid only while the server lives; TearDown resets the server
        // first.
        market = owned.get();
        server = std::make_unique<CAlarmServer>(std::move(owned));
        // Records each arm or disarm the server asks for; the expected list in the timer test
        // shows that nothing is recorded while the state does not change.
        server->setTimer = [this](CAlarmServer&, bool arm) { timerChanges.push_back(arm); };
        server->ApplySettings();
    }
    void TearDown() override
    {
        // The server goes before the records it has loaded are removed.
        server.reset();
        RemoveShareAlarmRecord(kKey, 0);
        RemoveShareAlarmRecord(kOther, 0);
        Config().intradayAlarms = saved_;
        // Loading the share records sets the program's real-time news table, which outlives the server.
        TheRealTimeNewsTable().clear();
    }
    // The key is narrowed to 16 bits for storage, which both test keys fit; OnShareRecordChanged
    // is then called so the server sees the new record.
    void SetRecord(uint32_t key, const RTShareAlarmRecord& r)
    {
        StoreShareAlarmRecord(uint16_t(key), 0, r);
        server->OnShareRecordChanged(key);
    }
    // A below-level alarm at 100 set on the share, a price of 90 tested and the alarm pass run.
    void RaiseBelowLevelAlarm()
    {
        RTShareAlarmRecord r;
        r.belowOn = true;
        r.belowLevel = 100;
        SetRecord(kKey, r);
        market->prices[kKey] = 90;
        server->TestPrices(kKey, false);
        server->Notify();
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const IntradayAlarm& a : server->alarms().alarms())
            out.push_back(a.text);
        return out;
    }

    IntradayAlarmConfig saved_;
    FakeMarket* market = nullptr;
    std::unique_ptr<CAlarmServer> server;
    std::vector<bool> timerChanges;
};

// A bare alarm for the list tests; stamp keeps its default unless a test sets it.
IntradayAlarm Alarm(uint32_t key, int32_t kind, uint32_t timeOfDay, uint8_t slot = 0)
{
    IntradayAlarm a;
    a.key = key;
    a.kind = kind;
    a.timeOfDay = timeOfDay;
    a.slot = slot;
    a.text = "x";
    return a;
}

} // namespace

TEST(IntradayAlarmList, DeDuplicatesByKindSlotAndTime)
{
    struct Case {
        IntradayAlarm first, second;
        bool secondAdded;
    };
    // Timed kinds are de-duplicated within 300 s (36299 is a repeat, 36300 is not); moves by slot;
    // above-level and timer alarms once a day.
    const Case cases[] = {
        {Alarm(kKey, kAlarmMacd, 36000), Alarm(kKey, kAlarmMacd, 36299), false},     // within 300 s
        {Alarm(kKey, kAlarmMacd, 36000), Alarm(kKey, kAlarmMacd, 36300), true},
        {Alarm(kKey, kAlarmMacd, 36000), Alarm(kKey, kAlarmRsi, 36000), true},       // another kind
        {Alarm(kKey, kAlarmMacd, 36000), Alarm(kOther, kAlarmMacd, 36000), true},    // another share
        {Alarm(kKey, kAlarmShareMove, 36000, 1), Alarm(kKey, kAlarmShareMove, 40000, 1), false},
        {Alarm(kKey, kAlarmShareMove, 36000, 1), Alarm(kKey, kAlarmShareMove, 36000, 2), true},
        {Alarm(kKey, kAlarmGlobalMove, 36000, 3), Alarm(kKey, kAlarmGlobalMove, 36000, 3), false},
        {Alarm(kKey, kAlarmAbove, 36000), Alarm(kKey, kAlarmAbove, 50000), false},   // once a day
        {Alarm(kKey, kAlarmTimer, 36000), Alarm(kKey, kAlarmTimer, 50000), false},
    };
    for (const Case& c : cases) {
        IntradayAlarmList list;
        ASSERT_TRUE(list.Raise(c.first, {}));
        EXPECT_EQ(list.Raise(c.second, {}), c.secondAdded) << c.first.kind << " " << c.second.timeOfDay;
    }
}

TEST(IntradayAlarmList, TheLimitDropsOldAlarmsButNotTimersAndTheListRunsNewestFirst)
{
    IntradayAlarmList list;
    // A 30 minute limit at 36000 s puts the cut at 34200 s: 1801 s back is dropped, 1800 s back is
    // kept, a timer alarm passes at time 0, and an above alarm at 100 s is dropped.
    const AlarmLimit limit{true, 30, 36000};
    EXPECT_FALSE(list.Raise(Alarm(kKey, kAlarmMacd, 36000 - 1801), limit));
    EXPECT_TRUE(list.Raise(Alarm(kKey, kAlarmMacd, 36000 - 1800), limit));
    EXPECT_TRUE(list.Raise(Alarm(kKey, kAlarmTimer, 0), limit));
    EXPECT_FALSE(list.Raise(Alarm(kOther, kAlarmAbove, 100), limit));

    IntradayAlarmList order;
    // Each alarm's key equals its stamp; the list comes out by descending stamp and the second 30
    // is an above-level repeat of the same share that day.
    for (uint32_t stamp : {10u, 30u, 20u, 30u}) {
        IntradayAlarm a = Alarm(stamp, kAlarmAbove, 0);
        a.stamp = stamp;
        order.Raise(a, {});
    }
    std::vector<uint32_t> keys;
    for (const IntradayAlarm& a : order.alarms())
        keys.push_back(a.key);
    EXPECT_EQ(keys, (std::vector<uint32_t>{30, 20, 10})) << "the second alarm of share 30 is a repeat";
}

TEST_F(AlarmServerTest, PriceAboveIsRaisedOncePerDayAndAgainAfterTheDayChanges)
{
    RTShareAlarmRecord r;
    r.aboveOn = true;
    r.aboveLevel = 100;
    SetRecord(kKey, r);
    market->prices[kKey] = 100;
    // A price equal to the level does not count; the level must be passed.
    server->TestPrices(0, true);
    EXPECT_TRUE(server->alarms().empty()) << "equal to the level";
    market->prices[kKey] = 101;
    server->TestPrices(kKey, false);
    server->TestPrices(kKey, false);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Price above alarm level at 10:00 GMT"}));

    // A new day number seen by TimerStep clears the list, so the same price raises the alarm
    // again.
    market->today = 101;
    server->TimerStep();
    EXPECT_TRUE(server->alarms().empty()) << "the day change drops every alarm";
    server->TestPrices(kKey, false);
    EXPECT_EQ(server->alarms().size(), 1u);
}

TEST_F(AlarmServerTest, NoTestBeforeTheStartOffsetAndNothingRunsOutsideStatesSevenAndEight)
{
    RTShareAlarmRecord r;
    r.aboveOn = true;
    r.aboveLevel = 100;
    r.timerOn = true;
    // Ten seconds in the past, so the timer is already due.
    r.timerTime = market->now - 10;
    IntradayAlarmActions a = RTAlarmSettings::Actions();
    a.startDelay = 900;
    RTAlarmSettings::SetActions(a);
    server->ApplySettings();
    SetRecord(kKey, r);
    market->prices[kKey] = 150;
    // One second short of open plus the 900 s start delay.
    market->latest = market->open + 899;
    server->TestPrices(0, true);
    EXPECT_TRUE(server->alarms().empty()) << "before open + 15 minutes";

    // Neither the due timer nor the price test runs at these connection steps; step 8 then lets
    // the timer fire.
    for (int32_t step : {0, 1, 6, 9, 15}) {
        market->step = step;
        server->TimerStep();
        EXPECT_TRUE(server->alarms().empty()) << step;
    }
    market->step = 8;
    server->TimerStep();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"timer alarm"}));
    // Firing clears timerOn in the stored record itself.
    EXPECT_FALSE(LoadShareAlarmRecord(kKey, 0)->timerOn) << "a timer fires once";
}

TEST_F(AlarmServerTest, TheTimerEntryExistsOnlyWhileThereIsWork)
{
    EXPECT_FALSE(server->timerArmed()) << "nothing on by default";
    RTAlarmSettings s = RTAlarmSettings::Current();
    s.macdLong = 26;
    s.Store();
    server->ApplySettings();
    EXPECT_TRUE(server->timerArmed());
    // A negative MACD length counts as off, so the timer entry is dropped again.
    s.macdLong = -26;
    s.Store();
    server->ApplySettings();
    EXPECT_FALSE(server->timerArmed());
    EXPECT_EQ(timerChanges, (std::vector<bool>{true, false}));

    // A raised alarm keeps it until the notification is posted.
    RTShareAlarmRecord r;
    r.belowOn = true;
    r.belowLevel = 100;
    SetRecord(kKey, r);
    market->prices[kKey] = 99;
    server->TestPrices(kKey, false);
    EXPECT_TRUE(server->timerArmed());
    // 1000 ticks after the raise is not yet enough; one more tick lets the notification go out and
    // the timer entry go away.
    market->ticks += 1000;
    server->TimerStep();
    EXPECT_TRUE(server->timerArmed()) << "not yet a second";
    market->ticks += 1;
    server->TimerStep();
    EXPECT_FALSE(server->timerArmed());
}

TEST_F(AlarmServerTest, GlobalMovesScanOnlyFlaggedSharesAndOnlyWithASlotOn)
{
    // Both shares are 10% above their open, which the default first move slot reports once
    // switched on.
    market->prices = {{kKey, 110}, {kOther, 110}};
    market->opens = {{kKey, 100}, {kOther, 100}};
    market->ticks = 10000;
    server->TimerStep();
    EXPECT_FALSE(server->scanRunning()) << "no global slot on";
    EXPECT_TRUE(server->alarms().empty());

    RTAlarmSettings s = RTAlarmSettings::Current();
    RTAlarmSlot slot = RTAlarmSlot::Read(s.moves[0]);
    slot.on = true;
    slot.Write(s.moves[0]);
    s.Store();
    server->ApplySettings();
    // More than 2000 ticks since the last TimerStep, which the scan seems to need before it runs
    // again.
    market->ticks += 2001;
    server->TimerStep();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Up by 10.00% since open at 10:00 GMT", "Up by 10.00% since open at 10:00 GMT"}));
    EXPECT_EQ(server->alarms().alarms().front().kind, kAlarmGlobalMove);

    // Afterwards only shares with new data are scanned again.
    server->alarms().Clear();
    // Only kOther reports new data; the next scan, 2001 ticks later, raises for it alone.
    market->updates = {kOther};
    server->TimerStep();
    market->updates.clear();
    market->ticks += 2001;
    server->TimerStep();
    ASSERT_EQ(server->alarms().size(), 1u);
    EXPECT_EQ(server->alarms().alarms().front().key, kOther);
}

TEST_F(AlarmServerTest, IndicatorPassesRaiseCrossesOnceAndHonourTheLimit)
{
    RTAlarmSettings s = RTAlarmSettings::Current();
    s.maOn = 1;
    s.shortCount = 2;
    s.longCount = 4;
    s.triggerLevel = 1;
    s.barMinutes = 5;
    s.Store();
    // Closes fall from 20 to 12 and climb back; counting from 0, bar 10 is the first where the
    // two-bar mean (15) is above the four-bar mean (13.75), 50 minutes after the 8:00 first bar.
    for (float c : {20, 19, 18, 17, 16, 15, 14, 13, 12, 14, 16, 18, 20, 22})
        market->bars.push_back({c, c, c, c});
    market->shares = {kKey};
    // 10:40, so with a 5 minute limit the 8:50 cross is too old.
    market->latest = 28800 + 20 * 300;
    server->ApplySettings();
    server->TimerStep();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Golden cross at 8:50 GMT"}));
    // Reapplying the settings and scanning again finds the same cross, which the list keeps only
    // once.
    server->ApplySettings();
    server->TimerStep();
    EXPECT_EQ(server->alarms().size(), 1u) << "the same cross on the next pass";

    server->alarms().Clear();
    IntradayAlarmActions a = RTAlarmSettings::Actions();
    a.limit = true;
    a.minutes = 5;
    RTAlarmSettings::SetActions(a);
    server->ApplySettings();
    server->TimerStep();
    EXPECT_TRUE(server->alarms().empty()) << "a cross older than the limit";
}

TEST_F(AlarmServerTest, NotificationLogsEachAlarmOnceAndWaitsForALoad)
{
    qv::dev::TempFolder folder;
    IntradayAlarmActions a = RTAlarmSettings::Actions();
    a.log = true;
    a.audio = true;
    a.wave = true;
    a.flash = true;
    a.logFile = (folder / "alarms.log").string();
    a.soundFile = "ring.wav";
    RTAlarmSettings::SetActions(a);
    server->ApplySettings();
    int beeps = 0, flashes = 0;
    // While the callback reports a load, notification writes no log line.
    bool loading = true;
    std::vector<std::string> played;
    server->ui.loading = [&] { return loading; };
    server->ui.playSound = [&](const std::string& f) {
        played.push_back(f);
        return false;
    };
    server->ui.beep = [&] { ++beeps; };
    server->ui.flash = [&] { ++flashes; };

    RaiseBelowLevelAlarm();
    EXPECT_FALSE(std::filesystem::exists(folder / "alarms.log")) << "skipped during a load";
    loading = false;
    // Three Notify calls in all, one during the load and two after it: the log gets its line once
    // and the sound is tried twice, each failure falling back to a beep.
    server->Notify();
    server->Notify();
    std::ifstream in(folder / "alarms.log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string expected = CAlarmServer::LogLine(server->alarms().alarms().front(), "Acme plc");
    EXPECT_EQ(text.str(), expected) << "written once";
    // The part before the first tab is left to LogLine; after it come the share name and the alarm
    // text.
    EXPECT_EQ(expected.substr(expected.find('\t')), "\tAcme plc\tPrice below alarm level at 10:00 GMT\n");
    EXPECT_EQ(played, (std::vector<std::string>{"ring.wav", "ring.wav"}));
    EXPECT_EQ(beeps, 2) << "the beep when the sound cannot play";
    EXPECT_EQ(flashes, 2);
}

// A pipe named as the log holds up neither the alarm pass nor the feed behind its lock: the log is
// skipped at once and its alarm stays unlogged, to be written once an ordinary file can be.
TEST_F(AlarmServerTest, ALogThatIsAPipeIsSkippedAndItsAlarmWaitsForAFile)
{
    qv::dev::TempFolder folder;
    const std::filesystem::path log = folder / "alarms.log";
    // A FIFO with no reader, so opening it for writing in the usual way would block.
    ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
    IntradayAlarmActions a = RTAlarmSettings::Actions();
    a.log = true;
    a.logFile = log.string();
    RTAlarmSettings::SetActions(a);
    server->ApplySettings();
    RaiseBelowLevelAlarm();
    ASSERT_EQ(server->alarms().size(), 1u);
    EXPECT_FALSE(server->alarms().alarms().front().logged);
    EXPECT_TRUE(std::filesystem::is_fifo(log));
    // With the pipe gone, the next Notify writes the waiting line to a new regular file.
    std::filesystem::remove(log);
    server->Notify();
    EXPECT_TRUE(server->alarms().alarms().front().logged);
    EXPECT_TRUE(std::filesystem::is_regular_file(log));
}

TEST_F(AlarmServerTest, LineAlarmsFireOncePerLine)
{
    // Day 20000 of the epoch; both lines span 30000 to 40000 s of it, flat at 100 and at 90, and
    // the price of 101 is above both.
    const uint32_t day = 20000 * 86400u;
    market->lineList = {{kKey, AlarmLine{day + 30000, day + 40000, 100, 100, false, false}},
                        {kKey, AlarmLine{day + 30000, day + 40000, 90, 90, false, false}}};
    server->RebuildLineAlarms();
    EXPECT_TRUE(server->timerArmed());
    market->prices[kKey] = 101;
    server->TimerStep();
    // A second step 1000 ticks later, as in the timer test, lets the raised alarms come out.
    market->ticks += 1000;
    server->TimerStep();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Line cross at 10:00 GMT\tPrice rose above line",
                                                 "Line cross at 10:00 GMT\tPrice rose above line"}));
}

// Reading returns the index to pass next time; after the wrap it restarts from 0.
TEST(RecentTradeRing, ReadsUpToEntry499ThenFromZeroAfterAWrap)
{
    ClearRTRecentTrades();
    auto since = [](uint16_t& index) {
        std::vector<RecentTrade> trades;
        index = ReadRTRecentTrades(index, trades);
        return trades;
    };
    uint16_t index = 0;
    // 498 entries fill slots 0 to 497, so the first read stops at 498 and the four new ones land
    // in 498, 499, 0 and 1.
    for (uint16_t i = 0; i < 498; ++i)
        AddRTRecentTrade({i, 0, 1, 0, 0, 0});
    EXPECT_EQ(since(index).size(), 498u);
    EXPECT_EQ(index, 498);
    for (uint16_t i = 1000; i < 1004; ++i)
        AddRTRecentTrade({i, 0, 1, 0, 0, 0});
    std::vector<uint16_t> shares;
    for (const RecentTrade& t : since(index))
        shares.push_back(t.share);
    EXPECT_EQ(shares, (std::vector<uint16_t>{1000, 1001, 1002, 1003})) << "entries 498, 499, 0 and 1";
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(since(index).empty());
    ClearRTRecentTrades();
}

// The base AlarmMarket is used directly; portfolio 998 is not found, so source and portfolio are
// both reset to 0.
TEST(AlarmMarket, AMissingPortfolioSourceFallsBackToTheWholeList)
{
    RTAlarmSettings s = RTAlarmSettings::Defaults();
    s.source = 2;
    s.portfolio = 998;
    AlarmMarket market;
    market.SourceShares(s);
    EXPECT_EQ(s.source, 0);
    EXPECT_EQ(s.portfolio, 0);
}
