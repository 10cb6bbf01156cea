// The dividend report: the tax year's bounds, the credit and its rate cap, the totals.
#include "portfolio/DividendReport.h"

#include "core/DateText.h"
#include "portfolio/Transaction.h"

#include <gtest/gtest.h>

#include <memory>

namespace qv {
namespace {

// One dividend as the tests give it: a d/m/yyyy date, the share count, the net amount per share in
// pounds, and the tax credit rate in percent.
struct Dividend {
    const char* date;
    double shares;
    double perShare;
    double rate;
};

// Builds a linked list of encoded dividend transactions in row order; rows_ owns them and head_
// points at the first, so the list lives as long as this object does.
class Dividends {
public:
    explicit Dividends(std::vector<Dividend> rows)
    {
        // tail holds the address of the link still to fill, head_ at first, so each record is
        // appended in place without walking the list.
        Transaction** tail = &head_;
        for (const Dividend& d : rows) {
            TransactionFields f;
            f.date = ParseDate(d.date);
            f.type = 3;
            f.shareId = 1;
            f.shares = float(d.shares);
            f.price = float(d.perShare);
            // The amount received is shares times the per-share figure: 1000 x 0.05 gives the
            // £50.00 in the Received column.
            f.amount = float(d.shares * d.perShare);
            f.taxCreditRate = float(d.rate);
            f.texts[0] = "A&B Holdings";
            auto t = std::make_unique<Transaction>();
            t->bytes = *EncodeTransaction(f);
            *tail = t.get();
            tail = &t->next;
            // Moving the pointer into rows_ leaves the object where it is, so the link already
            // stored through t.get() stays valid.
            rows_.push_back(std::move(t));
        }
    }
    const Transaction* head() const { return head_; }

private:
    Transaction* head_ = nullptr;
    std::vector<std::unique_ptr<Transaction>> rows_;
};

TEST(DividendReport, YearBoundsCreditsAndTotals)
{
    // The dates sit either side of 6 April, and only 6/4/2004 and 5/4/2005 are expected, so tax
    // year 2004 runs from 6 April 2004 to 5 April 2005 inclusive.
    Dividends d({{"5/4/2004", 100, 0.1, 10},
                 {"6/4/2004", 1000, 0.05, 10},
                 {"5/4/2005", 200, 0.25, 0},
                 {"6/4/2005", 300, 1, 10}});
    const std::vector<std::string> lines = DividendReportLines(d.head(), 2004);
    // The credit is received x rate / (100 - rate): 50 x 10 / 90 = 5.56, and 0.00 at 0%; the
    // totals add 50 + 50 = 100.00 and 5.56 + 0.
    const std::vector<std::string> expected = {
        "Date\tName\tNo. Shares\tNet\tReceived\tTax Rate\tTax Credit",
        "6/4/04\tA&B Holdings\t1000\t\xA3" "0.05\t\xA3" "50.00\t10%\t\xA3" "5.56",
        "5/4/05\tA&B Holdings\t200\t\xA3" "0.25\t\xA3" "50.00\t0%\t\xA3" "0.00",
        "",
        "Total\tTax year 2004/2005\t\t\t\xA3" "100.00\t\t\xA3" "5.56",
    };
    EXPECT_EQ(lines, expected);
}

// A year with a fraction of a penny in one dividend shows every Net figure to four decimals; a year
// of whole pence keeps two.
TEST(DividendReport, TheNetColumnKeepsOneNumberOfDecimals)
{
    // 0.072 holds a tenth of a penny, so both rows of this year show four decimals.
    Dividends mixed({{"1/6/2004", 1000, 0.072, 0}, {"1/12/2004", 1000, 0.07, 0}});
    const std::vector<std::string> lines = DividendReportLines(mixed.head(), 2004);
    EXPECT_EQ(lines[1], "1/6/04\tA&B Holdings\t1000\t\xA3" "0.0720\t\xA3" "72.00\t0%\t\xA3" "0.00");
    EXPECT_EQ(lines[2], "1/12/04\tA&B Holdings\t1000\t\xA3" "0.0700\t\xA3" "70.00\t0%\t\xA3" "0.00");
    Dividends whole({{"1/6/2004", 1000, 0.07, 0}, {"1/12/2004", 10, 2, 0}});
    EXPECT_EQ(DividendReportLines(whole.head(), 2004)[2], "1/12/04\tA&B Holdings\t10\t\xA3" "2.00\t\xA3" "20.00\t0%\t\xA3" "0.00");
}

TEST(DividendReport, NoDividendsAndTheRateCap)
{
    EXPECT_EQ(DividendReportLines(nullptr, 2010),
              (std::vector<std::string>{"Date\tName\tNo. Shares\tNet\tReceived\tTax Rate\tTax Credit",
                                        "No dividends in tax year 2010/2011"}));
    // 90 received at 10% gives 90 x 10 / 90 = 10.
    EXPECT_DOUBLE_EQ(DividendTaxCredit(90, 10), 10);
    EXPECT_DOUBLE_EQ(DividendTaxCredit(90, 0), 0);
    // A stored 100 % would divide by zero: the rate stops at 90, as the transaction dialog stops it.
    EXPECT_DOUBLE_EQ(DividendTaxCredit(10, 100), 90);
    EXPECT_DOUBLE_EQ(DividendTaxCredit(10, -5), 0);
    // A stored rate of 100 shows as 90% and, on 10.00 received, gives 10 x 90 / 10 = 90.00.
    Dividends full({{"1/6/2004", 100, 0.1, 100}});
    EXPECT_EQ(DividendReportLines(full.head(), 2004)[1], "1/6/04\tA&B Holdings\t100\t\xA3" "0.10\t\xA3" "10.00\t90%\t\xA3"
                                                          "90.00");
    EXPECT_EQ(DividendReportCaption("", 2001), "Dividend report for portfolio unknown, tax year 2001/2002");
}

} // namespace
} // namespace qv
