// The portfolio valuation report at one date or two.
#include "portfolio/ValuationReport.h"

#include "core/DateText.h"
#include "core/FormatNumber.h"
#include "core/StringPrintf.h"
#include "core/TradingCalendar.h"
#include "platform/ByteOrder.h"
#include "portfolio/Transaction.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

namespace L = TransactionLayout;

// Share ids from this value upward form one run whatever their line.
constexpr uint16_t kAnyLineFrom = 0xF000;
// Holdings smaller than this in magnitude count as none, which absorbs float residue left by adds
// and removes.
constexpr double kLeastShares = 1e-9;

float FieldF(const Transaction& t, size_t at) { return LoadF32(t.bytes.data() + at); }

// Each type code either adds shares, removes them or splits the holding; any other type leaves the
// count unchanged.
bool AddsShares(int type) { return type == 1 || type == 4 || type == 8 || type == 10 || type == 11; }
bool RemovesShares(int type) { return type == 2 || type == 5; }
bool Splits(int type) { return type == 13 || type == 14; }

bool SameRun(const Transaction& a, const Transaction& b)
{
    return a.shareId() == b.shareId() && (a.line() == b.line() || a.shareId() >= kAnyLineFrom);
}

// One holding: its first transaction and its 'Latest' row (null when the run has none).
struct Run {
    const Transaction* first;
    const Transaction* latest;
};

// Splits the list into runs. Each run lasts while the share (and line) stays the same, and ends
// just after a 'Latest' row even when the next record is the same share. So A1 A2 A-Latest A3
// gives [A1 to A-Latest] and [A3], the second with no 'Latest' row.
std::vector<Run> Runs(const Transaction* head)
{
    std::vector<Run> runs;
    for (const Transaction* t = head; t;) {
        Run run{t, nullptr};
        const Transaction* last = t;
        for (; t && SameRun(*run.first, *t); t = t->next) {
            last = t;
            if (t->type() == kLatestRowType) {
                t = t->next;
                break;
            }
        }
        // Last is either the 'Latest' row that ended the loop or the run's final record.
        if (last->type() == kLatestRowType)
            run.latest = last;
        runs.push_back(run);
    }
    return runs;
}

std::string NameOf(const Run& run)
{
    // The name is text 0 of the 'Latest' row when there is one, otherwise of the first record.
    return std::string((run.latest ? run.latest : run.first)->text(0));
}

std::string Money(double v) { return FormatMoney(v, true, false); }

// The value of a run's holding on the date; `latestFallback` takes the 'Latest' row's stored value
// when the price gives none.
double ValueAt(const ValuationInputs& in, const Run& run, double held, PackedDate date, bool latestFallback)
{
    double value = 0;
    if (in.pricePence)
        value = in.pricePence(run.first->shareId(), run.first->line(), date) * held * 0.01;
    if (value == 0 && latestFallback && run.latest && run.latest->date() <= date)
        value = FieldF(*run.latest, L::Consideration);
    return std::isfinite(value) ? value : 0.0;
}

// The result is empty when the earlier value is zero. A percentage is given only when both values
// are positive, so 200 to 250 gives "25.0%".
std::string Change(double earlier, double later, bool percent)
{
    if (earlier == 0)
        return {};
    if (!percent)
        return Money(later - earlier);
    if (earlier > 0 && later > 0)
        return StringPrintf("%.1f%%", (later - earlier) * 100 / earlier);
    return {};
}

} // namespace

ValuationSettings& CurrentValuationSettings()
{
    static ValuationSettings settings;
    return settings;
}

bool ValuationIncludesCash(const ValuationSettings& settings, bool cashOption)
{
    // A value set in the settings overrides the option; when none is set, the option decides.
    return settings.includeCash.value_or(cashOption);
}

PackedDate ValuationDay(PackedDate date)
{
    // A date with weekday number 5 or above, or a market holiday, is replaced by the previous
    // weekday.
    if (WeekdayOf(date) >= 5 || IsMarketHoliday(date))
        return PreviousWeekday(date, true);
    return date;
}

// Walks the run from its first record and stops at the 'Latest' row or at the first record dated
// after the date. Buying 100 shares, splitting by 2 and selling 50 gives 150.
double HoldingAt(const Transaction* first, PackedDate date)
{
    double count = 0;
    for (const Transaction* t = first; t && SameRun(*first, *t); t = t->next) {
        const int type = t->type();
        if (type == kLatestRowType || t->date() > date)
            break;
        if (AddsShares(type))
            count += FieldF(*t, L::Shares);
        else if (RemovesShares(type))
            count -= FieldF(*t, L::Shares);
        else if (Splits(type))
            count *= FieldF(*t, L::SplitRatio);
    }
    return count;
}

std::vector<std::string> SingleDateValuation(const ValuationInputs& in, PackedDate date, PackedDate cashDate)
{
    // Cash is never taken at a date earlier than the share date.
    if (cashDate < date)
        cashDate = date;
    const std::vector<Run> runs = Runs(in.transactions);
    std::vector<double> held, values;
    double total = 0;
    if (in.includeCash)
        for (const ValuationCash& cash : in.cash)
            total += cash.balanceAt(cashDate);
    for (const Run& run : runs) {
        held.push_back(HoldingAt(run.first, date));
        values.push_back(ValueAt(in, run, held.back(), date, false));
        // Cash balances count toward the total whatever their sign, but a share value counts only
        // above 0.001.
        if (values.back() > 0.001)
            total += values.back();
    }
    // Gives each value's percentage of the total, or 0 when the total is nearly zero. A value of
    // 25 in a total of 100 gives 25.0005, shown as "25.0%".
    auto share = [&](double value) { return total > 0.0001 ? (value * 100 + 0.05) / total : 0.0; };
    std::vector<std::string> lines{
        StringPrintf(" Company name\tNumber\t%s\t%% of holding", FormatDateWithDay(date).c_str()), ""};
    for (size_t i = 0; i < runs.size(); ++i) {
        std::string line = StringPrintf(" %s\t", NameOf(runs[i]).c_str());
        // A holding under the minimum shows dashes in both columns; a holding with no value shows
        // its number and a dash.
        if (std::fabs(held[i]) < kLeastShares)
            line += "-\t-";
        else if (values[i] == 0)
            line += FormatAmount(held[i]) + "\t-";
        else
            line += StringPrintf("%s\t%s\t%.1f%%", FormatAmount(held[i]).c_str(), Money(values[i]).c_str(),
                                 share(values[i]));
        lines.push_back(line);
    }
    if (in.includeCash) {
        for (const ValuationCash& cash : in.cash) {
            const double balance = cash.balanceAt(cashDate);
            lines.push_back(StringPrintf(" %s (cash)\t%s\t%s\t%.1f%%", cash.name.c_str(), "", Money(balance).c_str(),
                                         share(balance)));
        }
        // With cash included but no accounts, a zero cash row is still written.
        if (in.cash.empty())
            lines.push_back(" Cash\t-\t\xA3" "0.00\t0.0%");
    }
    lines.push_back("\t\t----------------");
    lines.push_back(StringPrintf(" Total value\t\t%s\t100.0%%", Money(total).c_str()));
    // When these lines go through ValuationHtmlReport, the last line becomes the closing, so this
    // blank line keeps the total among the table rows.
    lines.push_back(" ");
    return lines;
}

std::vector<std::string> ComparisonValuation(const ValuationInputs& in, PackedDate first, PackedDate second,
                                             bool percent)
{
    // Both dates are ordered and then moved to trading days, so the order of the arguments does
    // not matter.
    const PackedDate earlier = ValuationDay(std::min(first, second));
    const PackedDate later = ValuationDay(std::max(first, second));
    std::vector<std::string> lines{StringPrintf(" Company name\t\t%s\t\t%s\t%s", FormatDateWithDay(earlier).c_str(),
                                                FormatDateWithDay(later).c_str(), percent ? "% change" : "Change"),
                                   ""};
    double totalEarlier = 0, totalLater = 0;
    for (const Run& run : Runs(in.transactions)) {
        const double heldEarlier = HoldingAt(run.first, earlier);
        const double heldLater = HoldingAt(run.first, later);
        // A holding below the minimum gets no value and no price lookup; the others fall back to
        // the stored 'Latest' value.
        const double valueEarlier = std::fabs(heldEarlier) < kLeastShares ? 0 : ValueAt(in, run, heldEarlier, earlier, true);
        const double valueLater = std::fabs(heldLater) < kLeastShares ? 0 : ValueAt(in, run, heldLater, later, true);
        totalEarlier += valueEarlier;
        totalLater += valueLater;
        std::string line = StringPrintf(" %s\t", NameOf(run).c_str());
        if (std::fabs(heldEarlier) < kLeastShares)
            line += "-\t-\t";
        else
            line += FormatAmount(heldEarlier) + "\t" + (valueEarlier == 0 ? "-" : Money(valueEarlier)) + "\t";
        if (std::fabs(heldLater) < kLeastShares)
            line += "-\t-";
        else if (valueLater == 0)
            line += FormatAmount(heldLater) + "\t-";
        else
            line += FormatAmount(heldLater) + "\t" + Money(valueLater) + "\t" + Change(valueEarlier, valueLater, percent);
        lines.push_back(line);
    }
    if (in.includeCash) {
        for (const ValuationCash& cash : in.cash) {
            const double a = cash.balanceAt(earlier);
            const double b = cash.balanceAt(later);
            totalEarlier += a;
            totalLater += b;
            std::string line = StringPrintf(" %s (cash)\t", cash.name.c_str());
            // Cash rows put a dash in the number column and show a dash for a zero balance.
            line += a == 0 ? "-\t-\t" : "-\t" + Money(a) + "\t";
            line += b == 0 ? "-\t-" : "-\t" + Money(b) + "\t" + Change(a, b, percent);
            lines.push_back(line);
        }
    }
    lines.push_back("\t\t----------------\t\t----------------");
    lines.push_back(StringPrintf(" Total\t\t%s\t\t%s\t%s", Money(totalEarlier).c_str(), Money(totalLater).c_str(),
                                 Change(totalEarlier, totalLater, percent).c_str()));
    return lines;
}

} // namespace qv
