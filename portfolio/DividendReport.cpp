// The dividend report of a portfolio for a tax year.
#include "portfolio/DividendReport.h"

#include "core/DateText.h"
#include "core/FormatNumber.h"
#include "core/PackedDate.h"
#include "core/StringPrintf.h"
#include "portfolio/Transaction.h"

#include <algorithm>
#include <cstring>

namespace qv {
namespace {

namespace L = TransactionLayout;

// Only transactions of this type count as dividends.
constexpr int kDividend = 3;

// Reads the field through memcpy, so its alignment inside the bytes does not matter.
float FieldF(const Transaction& t, size_t at)
{
    float v;
    std::memcpy(&v, t.bytes.data() + at, sizeof v);
    return v;
}

// A stored rate outside 0-90 (or not a number) would give no credit or divide by zero.
double CappedRate(double rate) { return rate >= 0 ? std::min(rate, kMaxTaxCreditRate) : 0.0; }

} // namespace

// Grosses the received amount up at the capped rate. For example, 80 received at 20% gives 20 * 80
// / 80 = 20, for a gross of 100.
double DividendTaxCredit(double received, double rate)
{
    rate = CappedRate(rate);
    return rate * received / (100 - rate);
}

std::string DividendReportCaption(const std::string& portfolio, int year)
{
    return StringPrintf("Dividend report for portfolio %s, tax year %i/%i",
                        portfolio.empty() ? "unknown" : portfolio.c_str(), year, year + 1);
}

std::vector<std::string> DividendReportLines(const Transaction* transactions, int year)
{
    std::vector<std::string> lines{"Date\tName\tNo. Shares\tNet\tReceived\tTax Rate\tTax Credit"};
    // Years outside the range fold to the nearest end, and the last year has no upper date bound.
    year = std::clamp(year, kDividendFirstYear, kDividendLastYear);
    const PackedDate from = PackDate(6, 4, year);
    const PackedDate to = year < kDividendLastYear ? PackDate(5, 4, year + 1) : kLastPackedDate;
    std::vector<const Transaction*> dividends;
    bool fourDecimals = false;
    for (const Transaction* t = transactions; t; t = t->next) {
        if (t->type() != kDividend || t->date() < from || t->date() > to)
            continue;
        dividends.push_back(t);
        const double net = FieldF(*t, L::Price);
        // When the two formattings of the net price differ, it carries a fraction of a penny.
        fourDecimals |= FormatMoney(net, true, true) != FormatMoney(net, true, false);
    }
    // One fraction of a penny gives the whole Net column four decimals, so that it reads as one column.
    const int netPlaces = fourDecimals ? 4 : 2;
    double received = 0;
    double credits = 0;
    for (const Transaction* t : dividends) {
        const double amount = FieldF(*t, L::Amount);
        // The capped rate is both printed and used, so the rate column matches the credit shown
        // beside it.
        const double rate = CappedRate(FieldF(*t, L::TaxCreditRate));
        const double credit = DividendTaxCredit(amount, rate);
        lines.push_back(StringPrintf("%s\t%s\t%g\t%s\t%s\t%g%%\t%s", FormatDate(t->date()).c_str(),
                                     std::string(t->text(0)).c_str(), double(FieldF(*t, L::Shares)),
                                     FormatMoneyPlaces(FieldF(*t, L::Price), netPlaces).c_str(),
                                     FormatMoney(amount, true, false).c_str(), rate, FormatMoney(credit, true, false).c_str()));
        received += amount;
        credits += credit;
    }
    // A year whose amounts sum to zero or less gets the no-dividends line, even when rows were
    // listed above it.
    if (received > 0) {
        lines.push_back("");
        lines.push_back(StringPrintf("Total\tTax year %i/%i\t\t\t%s\t\t%s", year, year + 1,
                                     FormatMoney(received, true, false).c_str(), FormatMoney(credits, true, false).c_str()));
    } else {
        lines.push_back(StringPrintf("No dividends in tax year %i/%i", year, year + 1));
    }
    return lines;
}

} // namespace qv
