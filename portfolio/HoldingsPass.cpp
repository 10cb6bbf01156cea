// The holdings pass, the summary of the 'Latest' rows and cash balances.
#include "portfolio/HoldingsPass.h"

#include "core/CashAccounts.h"
#include "core/Database.h"
#include "core/FormatNumber.h"
#include "core/PriceStatistics.h"
#include "core/RecordAccess.h"
#include "core/RecordLookup.h"
#include "core/ShareList.h"
#include "core/StringPrintf.h"
#include "core/TransactionTypes.h"
#include "core/PriceSubRecords.h"
#include "platform/ByteOrder.h"
#include "portfolio/CapitalGains.h"
#include "portfolio/CashEntry.h"
#include "core/Portfolio.h"
#include "portfolio/Transaction.h"

#include <cmath>
#include <vector>

namespace qv {
namespace {

namespace L = TransactionLayout;

// Converts the day count from DaysBetween into years, which Acquire uses to weight each purchase
// in the annual return.
constexpr float kYearsPerDay = 0.002739726f;
// Bounded stores any result above +999999 or below -999999, or any result that is not finite, as
// kNotComputed.
constexpr float kReturnLimit = 999999.0f;
// A holding below this many shares counts as none: the 'Latest' row gets no average cost and its
// price is set to zero.
constexpr float kLeastShares = 0.0001f;
constexpr uint16_t kImportedIds = 0xF000;

// The step is a function-local static. SetHoldingsTaxStep replaces it, and BuildHoldingRows calls
// it only when it holds a callable.
HoldingsTaxStep& TaxStep()
{
    static HoldingsTaxStep step = [](Portfolio& p) { RunSilentCapitalGains(p, DatabaseCgtPrice()); };
    return step;
}

float Get(const Transaction& t, size_t at) { return LoadF32(&t.bytes[at]); }
void Put(Transaction& t, size_t at, float v) { StoreF32(&t.bytes[at], v); }

// For ids below kImportedIds, a run needs both the same id and the same line. For ids at or above
// it, the id alone is enough. ValueRuns compares only neighbouring records, so one share's records
// must sit together in the list.
bool SameRun(const Transaction& a, const Transaction& b)
{
    return a.shareId() == b.shareId() && (a.shareId() >= kImportedIds || a.line() == b.line());
}

bool IsSplit(uint8_t type) { return type == 13 || type == 14; }

// For example, 500 stays 500, while 1e6 becomes kNotComputed. A NaN or infinity from dividing by a
// zero flow also becomes kNotComputed.
float Bounded(float v) { return v > kReturnLimit || v < -kReturnLimit || !std::isfinite(v) ? kNotComputed : v; }

// The pointers are taken first so that MendNames can rewire each record's next link without losing
// the rest of the list.
std::vector<Transaction*> ListOf(Portfolio& p)
{
    std::vector<Transaction*> out;
    for (Transaction* t = p.transactions; t; t = t->next)
        out.push_back(t);
    return out;
}

// Step 1: the old 'Latest' rows go.
void RemoveLatestRows(Portfolio& p)
{
    Transaction* head = p.transactions;
    // link always points at the field holding the current record. This makes removing the head the
    // same step as removing a record further in.
    Transaction** link = &head;
    while (Transaction* t = *link) {
        if (t->type() == kLatestRowType) {
            *link = t->next;
            delete t;
        } else {
            link = &t->next;
        }
    }
    p.transactions = head;
}

// Step 2: names follow the database; a record of a gone share whose name cannot be shown is a "Lost
// Share". The list is put in order again when any name changed.
void MendNames(Portfolio& p, const HoldingsMarket& market)
{
    bool rebuilt = false;
    for (Transaction* t = p.transactions; t; t = t->next) {
        if (t->bytes.size() < L::FixedSize)
            continue;
        // When no share lookup is installed, every record is handled as a record of a gone share.
        auto share = market.share ? market.share(t->shareId(), t->line()) : std::nullopt;
        if (!share) {
            if (!TransactionNameIsSound(t->bytes)) {
                // Rows showing the record are forgotten before its bytes are rewritten.
                ForgetRowsShowing(t->bytes.data());
                RebuildAsLostShare(t->bytes);
                rebuilt = true;
            }
        } else if (share->name != t->text(0)) {
            ForgetRowsShowing(t->bytes.data());
            RenameTransaction(t->bytes, share->name);
            rebuilt = true;
        }
    }
    if (!rebuilt)
        return;
    // A rename can move a record out of name order, so each record is detached and reinserted into
    // a new sorted list.
    Transaction* head = nullptr;
    for (Transaction* t : ListOf(p)) {
        t->next = nullptr;
        InsertSortedByName(&head, t);
    }
    p.transactions = head;
}

// The product of the ratios of the run's splits and consolidations in [from, to), each date once.
float SplitProduct(const std::vector<Transaction*>& run, size_t from, size_t to)
{
    // Splits with ratios 2 and 3 on different dates give 6. Of consecutive splits on one date,
    // only the first counts. A split dated 0 matches the initial value of counted and is skipped,
    // as is any ratio of zero or below.
    float product = 1;
    uint16_t counted = 0;
    for (size_t i = from; i < to; ++i) {
        const Transaction& t = *run[i];
        if (!IsSplit(t.type()) || t.date() == counted)
            continue;
        counted = t.date();
        const float ratio = Get(t, L::SplitRatio);
        if (ratio > 0)
            product *= ratio;
    }
    return product;
}

// These are running totals for one run, built up by Step and read by Value. held and bought are
// scaled by splits. flow is negative for money paid out. allIgnored stays true unless some
// purchase or sale lacks IgnoreInGains.
struct RunSums {
    float held = 0, bought = 0, cost = 0, flow = 0, income = 0, realised = 0, charges = 0;
    float weightedCost = 0, weightedGrowth = 0;
    bool noAnnualRate = false;
    bool allIgnored = true;
    uint16_t lastSplitDate = 0;
};

// Matches a sale first in first out against the run's earlier acquisitions.
void MatchDisposal(const std::vector<Transaction*>& run, size_t sale, RunSums& s)
{
    float remaining = Get(*run[sale], L::Shares);
    // The loop stops once less than 0.001 share is left. Any shares beyond the earlier purchases
    // stay unmatched and take no cost off realised.
    for (size_t i = 0; i < sale && remaining > 0.001f; ++i) {
        Transaction& buy = *run[i];
        const float unmatched = Get(buy, L::Unmatched);
        if (!TranAddsShares(buy.type()) || unmatched <= 0)
            continue;
        // factor turns sale-basis shares into buy-basis shares across the splits between this buy
        // and the sale. For example, 100 shares bought, then a split of ratio 2, then a sale of
        // 150: factor is 0.5, used is min(150, 200) = 150, Unmatched drops to 25, and realised
        // loses 75 shares' worth of the buy's amount.
        const float factor = 1 / SplitProduct(run, i + 1, sale);
        const float used = std::min(remaining, unmatched / factor);
        Put(buy, L::Unmatched, unmatched - used * factor);
        const float bought = Get(buy, L::Shares);
        if (bought > 0)
            s.realised -= used * factor * (Get(buy, L::Amount) / bought);
        remaining -= used;
    }
}

void Acquire(const std::vector<Transaction*>& run, size_t i, const HoldingsMarket& market, float latestPence,
             RunSums& s)
{
    Transaction& t = *run[i];
    const float shares = Get(t, L::Shares), price = Get(t, L::Price);
    if (!(t.bytes[L::Flags] & TransactionFlag::IgnoreInGains))
        s.allIgnored = false;
    s.held += shares;
    // Every purchase starts fully unmatched, since ClearDerived has just zeroed Unmatched.
    Put(t, L::Unmatched, shares);
    s.bought += shares;
    s.flow -= Get(t, L::Amount);
    // A record with zero shares carries its whole cost in Price.
    const float cost = shares == 0 ? price : price * shares;
    s.cost += cost;
    const float years = float(DaysBetween(t.date(), market.latestDate)) * kYearsPerDay;
    // A purchase dated on or after the latest date adds nothing to the annual-rate weights.
    if (t.date() > market.latestDate || years <= 0)
        return;
    // The price is brought onto today's share basis by dividing by the splits from this record to
    // the end of the run.
    const float adjusted = price / SplitProduct(run, i, run.size());
    // This test catches zero, negative and NaN prices. One such purchase removes the annual rate
    // for the whole run.
    if (!(adjusted > 0)) {
        s.noAnnualRate = true;
        return;
    }
    // For example, a price of 1, a latest close of 121 pence and 2 years give 1.21^(1/2) = 1.1.
    // Value divides the summed years × cost weights back out, which here gives 10 percent.
    s.weightedGrowth += std::exp(std::log(latestPence / (adjusted * 100)) / years) * years * cost;
    s.weightedCost += years * cost;
}

void Dispose(const std::vector<Transaction*>& run, size_t i, RunSums& s)
{
    Transaction& t = *run[i];
    const float shares = Get(t, L::Shares);
    if (!(t.bytes[L::Flags] & TransactionFlag::IgnoreInGains))
        s.allIgnored = false;
    s.held -= shares;
    // Any sale in a run means the 'Latest' row shows no annual return.
    s.noAnnualRate = true;
    s.flow += Get(t, L::Amount);
    // Realised profit adds the proceeds less charges. MatchDisposal then takes off the cost of the
    // shares sold.
    s.realised += shares * Get(t, L::Price) - Get(t, L::Charges);
    MatchDisposal(run, i, s);
}

void Step(const std::vector<Transaction*>& run, size_t i, const HoldingsMarket& market, float latestPence, RunSums& s)
{
    Transaction& t = *run[i];
    const uint8_t type = t.type();
    // Charges are recomputed from their three parts and stored on every record before being
    // totalled.
    const float charges = Get(t, L::BrokerCharge) + Get(t, L::StampDuty) + Get(t, L::ContractLevy);
    Put(t, L::Charges, charges);
    s.charges += charges;
    if (TranAddsShares(type)) {
        Acquire(run, i, market, latestPence, s);
    } else if (type == 12) {
        s.flow -= Get(t, L::Amount);
        const float shares = Get(t, L::Shares), price = Get(t, L::Price);
        s.cost += shares == 0 ? price : price * shares;
    } else if (TranRemovesShares(type)) {
        Dispose(run, i, s);
    } else if (type == 3 || type == 6 || type == 9) {
        s.income += Get(t, L::Amount);
        s.realised += Get(t, L::Amount);
    } else if (type == 7) {
        s.flow -= Get(t, L::Amount);
    } else if (IsSplit(type) && t.date() != s.lastSplitDate) {
        s.lastSplitDate = t.date();
        const float ratio = Get(t, L::SplitRatio);
        s.bought *= ratio;
        s.held *= ratio;
    }
    // Each record stores the holding as it stands after that record.
    Put(t, L::Holding, s.held);
}

// Step 4: the run's 'Latest' row, linked in after its last record.
Transaction* MakeLatestRow(const Portfolio& p, const Transaction& last, const HoldingsMarket& market,
                           const std::optional<HoldingShare>& share, const RunSums& s)
{
    TransactionFields f;
    f.type = kLatestRowType;
    f.date = market.latestDate;
    f.shareId = last.shareId();
    f.line = last.line();
    f.shareType = last.bytes[L::ShareType];
    // A run with no purchases or sales keeps allIgnored true, so its row is also marked
    // IgnoreInGains.
    f.flags = TransactionFlag::FloatValues | (s.allIgnored ? TransactionFlag::IgnoreInGains : 0);
    f.portfolioNumber = p.number;
    f.texts[0] = std::string(last.text(0));
    f.price = share ? share->closePence / 100 : 0;
    f.cashAccount = 0xFFFF;
    // The new row belongs to the caller. PassOverRun links it in after the run's last record.
    auto* row = new Transaction;
    row->bytes = *EncodeTransaction(f);
    return row;
}

// Step 5: the 'Latest' row's valuation.
void Value(Transaction& row, const std::optional<HoldingShare>& share, RunSums s)
{
    const float latest = share ? share->closePence : 0;
    const float held = s.held;
    // The value is in pounds. For example, 250 pence × 400 shares / 100 = 1000.
    const float value = latest * held / 100;
    s.income += value;
    Put(row, L::PriceChange, share ? share->changePence : 0);
    float ret = kNotComputed;
    // With a flow of -1000 and income (including value) of 1200, the return is (-1 + 1.2) × 100 =
    // 20. A flow of -0.1 or above, or a zero holding, leaves kNotComputed.
    if (s.income == 0 && held != 0)
        ret = 0;
    else if (s.flow < -0.1f && held != 0)
        ret = (-1 - s.income / s.flow) * 100;
    Put(row, L::ReturnPercent, Bounded(ret));
    const bool annual = !s.noAnnualRate && s.weightedCost != 0;
    Put(row, L::AnnualReturn, annual ? Bounded((s.weightedGrowth / s.weightedCost - 1) * 100) : kNotComputed);
    Put(row, L::Holding, held);
    Put(row, L::RealisedProfit, s.realised);
    Put(row, L::Consideration, value);
    Put(row, L::Charges, s.charges);
    Put(row, L::Profit, s.income + s.flow);
    // Without shares bought (dividends only, a sale with no recorded buy) there is no average cost.
    const bool bought = s.bought >= kLeastShares;
    Put(row, L::AverageCost, bought ? s.cost / s.bought : kNotComputed);
    Put(row, L::Shares, held);
    if (held < kLeastShares)
        Put(row, L::Price, 0);
    // This is held shares × (average cost + charges per share bought). For example, cost 1000, 400
    // bought, charges 20 and 200 held give 500 + 10 = 510.
    Put(row, L::Amount, bought ? (s.cost / s.bought) * held + s.charges * held / s.bought : kNotComputed);
    Put(row, L::GainBeforeLosses, 0);
    Put(row, L::GainAfterLosses, 0);
}

// Derived fields are reset before each pass so that no figures from an earlier pass survive.
// Acquire sets Unmatched again for purchases.
void ClearDerived(Transaction& t)
{
    for (size_t at : {L::Consideration, L::Profit, L::ReturnPercent, L::AnnualReturn, L::GainBeforeLosses,
                      L::GainAfterLosses, L::RealisedProfit})
        Put(t, at, kNotComputed);
    Put(t, L::Unmatched, 0);
}

void PassOverRun(const Portfolio& p, std::vector<Transaction*>& run, const HoldingsMarket& market)
{
    const Transaction& last = *run.back();
    // The run's records share an id (and, below kImportedIds, a line), so the last record stands
    // for the whole run.
    auto share = market.share ? market.share(last.shareId(), last.line()) : std::nullopt;
    const float latestPence = share ? share->closePence : 0;
    RunSums sums;
    for (size_t i = 0; i < run.size(); ++i)
        Step(run, i, market, latestPence, sums);
    Transaction* row = MakeLatestRow(p, last, market, share, sums);
    row->next = run.back()->next;
    run.back()->next = row;
    // Value runs after every record has been stepped, because it needs the run's final sums.
    Value(*row, share, sums);
}

} // namespace

LineFigures ReadLineFigures(uint8_t* record, uint32_t line)
{
    LineFigures figures;
    if (!record)
        return figures;
    // Each field is read only when its four bytes fit before the sub-record's end. Otherwise it
    // stays 0, as it does for a null record.
    SubRecordSpan span = SubRecordOf(record, line);
    auto read = [&](uint32_t at, float& out) {
        if (span && span.sub + at + 4 <= span.end)
            out = LoadF32(span.sub + at);
    };
    read(kStatLastClose, figures.close);
    read(kStatChange, figures.change);
    read(kStatMarketValue, figures.capital);
    return figures;
}

HoldingsMarket DatabaseHoldingsMarket()
{
    HoldingsMarket market;
    market.latestDate = LatestDatabaseDate;
    // The record is looked up at each call. The result is nullopt when no record has that id.
    market.share = [](uint16_t id, uint8_t line) -> std::optional<HoldingShare> {
        uint8_t* record = FindShareRecord(id);
        if (!record)
            return std::nullopt;
        HoldingShare share;
        share.name = std::string(GetRecordTexts(record).name);
        const LineFigures figures = ReadLineFigures(record, line);
        share.closePence = figures.close;
        share.changePence = figures.change;
        return share;
    };
    return market;
}

// Setting an empty function turns the tax step off, since BuildHoldingRows tests it before
// calling.
void SetHoldingsTaxStep(HoldingsTaxStep step) { TaxStep() = std::move(step); }

namespace {

// Steps 1 to 5 over every run, without the tax step.
void ValueRuns(Portfolio& portfolio, const HoldingsMarket& market)
{
    // The old rows go first, so they are neither renamed, sorted nor counted in any run.
    RemoveLatestRows(portfolio);
    MendNames(portfolio, market);
    std::vector<Transaction*> run;
    for (Transaction* t = portfolio.transactions; t;) {
        // next is taken before PassOverRun links the new row after the run's last record, so the
        // walk never visits the new row.
        Transaction* next = t->next;
        if (t->bytes.size() >= L::FixedSize) {
            ClearDerived(*t);
            run.push_back(t);
        }
        // A run closes at the end of the list, or when the next record belongs to another run.
        if (!run.empty() && (!next || !SameRun(*run.back(), *next))) {
            PassOverRun(portfolio, run, market);
            run.clear();
        }
        t = next;
    }
}

} // namespace

void BuildHoldingRows(Portfolio& portfolio, const HoldingsMarket& market)
{
    ValueRuns(portfolio, market);
    if (TaxStep())
        TaxStep()(portfolio);
}

// Each record's bytes are copied into a fresh list. The copy takes the portfolio's number so the
// new rows carry it, and the original list is not touched.
Transaction* CopyValuedTransactions(const Portfolio& portfolio, const HoldingsMarket& market)
{
    Portfolio copy;
    copy.number = portfolio.number;
    Transaction* head = nullptr;
    Transaction** tail = &head;
    for (const Transaction* t = portfolio.transactions; t; t = t->next) {
        auto* c = new Transaction;
        c->bytes = t->bytes;
        *tail = c;
        tail = &c->next;
    }
    copy.transactions = head;
    ValueRuns(copy, market);
    return copy.transactions;
}

void BuildHoldingRows(Portfolio& portfolio) { BuildHoldingRows(portfolio, DatabaseHoldingsMarket()); }

bool& IncludeAttachedCashOption()
{
    // The option starts on.
    static bool include = true;
    return include;
}

std::vector<HeaderItem> PortfolioValueLine(const Portfolio& portfolio, bool includeCash)
{
    double value = 0, profit = 0, realised = 0, charges = 0, change = 0;
    for (const Transaction* t = portfolio.transactions; t; t = t->next) {
        if (t->type() != kLatestRowType || t->bytes.size() < L::FixedSize)
            continue;
        value += LoadF32(&t->bytes[L::Consideration]);
        profit += LoadF32(&t->bytes[L::Profit]);
        realised += LoadF32(&t->bytes[L::RealisedProfit]);
        charges += LoadF32(&t->bytes[L::Charges]);
        // The change in pence times the holding gives the day's change. It is divided by 100 below
        // to give pounds.
        change += double(LoadF32(&t->bytes[L::PriceChange])) * LoadF32(&t->bytes[L::Holding]);
    }
    std::vector<HeaderItem> items;
    bool attached = false;
    double cash = 0;
    if (includeCash)
        for (const CashAccount* a = CashAccounts().head; a; a = a->next)
            if (a->kind == int32_t(portfolio.number)) {
                attached = true;
                cash += CashBalanceAt(*a, &portfolio, 0xFFFF);
            }
    // Money as the rows show it: thousands grouped, the sign before the pound sign.
    auto pence = [](double v) { return FormatMoney(v, true, false); };
    auto pounds = [](double v) { return FormatMoney(v, false, false); };
    if (attached)
        items.push_back({"Value", pence(value + cash) + " / " + pence(value)});
    else
        items.push_back({"Value", pence(value)});
    const std::string changeText = pence(change / 100);
    // A rise formats as a leading pound sign and gets a "+" added. A fall already starts with its
    // sign.
    items.push_back({"", changeText.starts_with('\xA3') ? "+" + changeText : changeText});
    // base is the value before the day's change. For example, a value of 1000 and a change of 5000
    // pence give a base of 950 and 5000 / 950 = +5.26%. A zero base prints +0.00%.
    const double base = value - change / 100;
    items.push_back({"", StringPrintf("%+.2f%%", base == 0 ? 0.0 : change / base)});
    items.push_back({"Profit", pounds(profit)});
    items.push_back({"Realised profit", pounds(realised)});
    items.push_back({"Charges", pence(charges)});
    return items;
}

double CashBalanceAt(const CashAccount& account, const Portfolio* portfolio, uint16_t date)
{
    double balance = 0;
    // Entries are walked by their leading length byte. The walk stops at a zero length byte, at
    // the end of the data, or at an entry that fails to decode.
    for (uint32_t pos = 0; account.data && pos < account.dataSize && account.data[pos] != 0;) {
        auto entry = DecodeCashEntry({account.data + pos, account.dataSize - pos});
        if (!entry)
            break;
        pos += account.data[pos];
        // Later entries are skipped, but the walk continues past them.
        if (entry->date > date)
            continue;
        balance += CashEntrySign(entry->type) * double(entry->amount);
    }
    if (!portfolio)
        return CashBalanceInPence(balance);
    for (const Transaction* t = portfolio->transactions; t; t = t->next) {
        // Only full-size transactions dated on or before the date that name this account's number
        // are counted, each signed by its type.
        if (t->bytes.size() < L::FixedSize || t->date() > date ||
            LoadU16(&t->bytes[L::CashAccount]) != account.number)
            continue;
        balance += TranCashSign(t->type()) * double(LoadF32(&t->bytes[L::Amount]));
    }
    return CashBalanceInPence(balance);
}

} // namespace qv
