// The window-free rules of view requests and the list-switch command table.
#include "shell/ViewRequest.h"

#include "views/ViewKinds.h"

namespace qv {

namespace {
// These are compared with CommandFacts::listFamily. A cash list disables the share commands, and
// the trade-list commands accept family 0 or a trade list.
constexpr int32_t kCashFamily = 3;
constexpr int32_t kTradesFamily = 5;
} // namespace

// A previous table view is returned to as it was. Otherwise the list comes back as a portfolio
// view when it has a portfolio, or as a plain list.
int32_t ReturnListKind(int32_t previousListKind, bool listHasPortfolio)
{
    if (IsTableViewKind(previousListKind))
        return previousListKind;
    return listHasPortfolio ? kViewPortfolio : kViewList;
}

// Steps between views of one share. Forward goes from a table to the daily chart, then details,
// then back to the list; backward runs the other way. A result of -1 means the kind has no
// neighbour.
int32_t CycleViewKind(bool next, int32_t kind, bool graphHasParentLink, int32_t previousListKind,
                      bool listHasPortfolio)
{
    int32_t listKind = ReturnListKind(previousListKind, listHasPortfolio);
    // A cash entry names no share: there is none to chart or detail.
    if (kind == kViewCash)
        return -1;
    if (IsNonNewsTableViewKind(kind))
        return next ? kViewDailyChart : kViewDetails;
    if (kind == kViewDailyChart) {
        // Going back from a chart, or forward from a chart opened through a parent link, returns
        // straight to the list and skips details.
        if (!next || graphHasParentLink)
            return listKind;
        return kViewDetails;
    }
    if (kind == kViewDetails)
        return next ? listKind : kViewDailyChart;
    return -1;
}

// Keeps the old kind when its being a list or mining kind agrees with the previous list being a
// portfolio; otherwise the previous list kind is the reference. For example, a non-list old kind
// after a portfolio gives the portfolio kind.
int32_t RequestReferenceKind(int32_t oldKind, int32_t previousListKind)
{
    bool listOrMining = IsListOrMiningViewKind(oldKind);
    bool cameFromPortfolio = IsPortfolioViewKind(previousListKind);
    return listOrMining == cameFromPortfolio ? oldKind : previousListKind;
}

bool RequestLooksForSource(int32_t kind, int32_t referenceKind, bool foundHasSource)
{
    // Portfolio requests always look for a source. One-share requests look only when the reference
    // is a portfolio or the item found has a source.
    if (IsPortfolioViewKind(kind))
        return true;
    return IsOneShareViewKind(kind) && (IsPortfolioViewKind(referenceKind) || foundHasSource);
}

int32_t RequestCurrentNumber(uint32_t flags, int32_t viewKind, int32_t previousListKind)
{
    // A request for a new window has no current number. Otherwise the active non-news table view's
    // own kind counts, and any other view falls back to the previous list kind.
    if (flags & kRequestNewWindow)
        return -1;
    return IsNonNewsTableViewKind(viewKind) ? viewKind : previousListKind;
}

bool RequestChangesNothing(int32_t kind, int32_t oldKind, int32_t number, int32_t frameListNumber,
                           int32_t listFamily, int32_t wantedFamily)
{
    // Requests for these three kinds always count as a change, even when they repeat what is
    // shown.
    if (kind == kViewPortfolio || kind == kViewTransactions || kind == kViewCash)
        return false;
    // Any other request changes nothing only when the kind, list number and list family all match
    // what is shown.
    return kind == oldKind && number == frameListNumber && listFamily == wantedFamily;
}

int32_t LinkedViewFollowKind(int32_t linkedKind, int32_t wantedKind, uint32_t flags)
{
    // Decides the kind a linked view must switch to; -1 leaves it as it is. Only linked non-news
    // table views ever follow.
    if (!IsNonNewsTableViewKind(linkedKind))
        return -1;
    if (IsNonNewsTableViewKind(wantedKind)) {
        // Two portfolio kinds count as the same, so moving between them does not move the linked
        // view.
        bool same = wantedKind == linkedKind || (IsPortfolioViewKind(wantedKind) && IsPortfolioViewKind(linkedKind));
        return same ? -1 : wantedKind;
    }
    // A request for a non-table view pulls the linked view back to a plain list only when the
    // keep-own-list flag is set and it is not a list already.
    if ((flags & kRequestKeepOwnList) && linkedKind != kViewList)
        return kViewList;
    return -1;
}

namespace {

// Holds the command ids of one list number. A 0 marks a command that list does not have.
struct ListCommandRow {
    uint32_t show;
    uint32_t sameWindow[2];
    uint32_t use;
};

// Rows by list number 0-34.
constexpr ListCommandRow kRows[kListNumberCount] = {
    {26910, {26991, 25053}, 26438}, {26911, {26992, 25054}, 26439}, {26912, {26993, 25055}, 26440},
    {26914, {26995, 25056}, 26441}, {26915, {26998, 25042}, 26432}, {26916, {26999, 25045}, 26433},
    {26917, {27001, 25048}, 26435}, {26918, {27002, 25051}, 26436}, {26919, {27003, 25041}, 26437},
    {26920, {27004, 25044}, 26443}, {26921, {27007, 25047}, 26444}, {26922, {27008, 25050}, 26445},
    {26923, {27009, 25043}, 26446}, {26924, {27010, 25046}, 26447}, {26925, {27011, 25049}, 26449},
    {26926, {27012, 25052}, 26448}, {26927, {26996, 26204}, 26442}, {26928, {27000, 26399}, 26434},
    {26913, {26994, 26605}, 26608}, {26929, {27005, 26606}, 26667}, {26931, {26997, 26668}, 26666},
    {26930, {27006, 26775}, 26670}, {0, {27040, 27042}, 27041},     {0, {27043, 27045}, 27044},
    {0, {27046, 27048}, 27047},     {0, {0, 0}, 27060},             {0, {27093, 27094}, 27080},
    {0, {27095, 27096}, 27081},     {0, {27097, 27098}, 27082},     {0, {27099, 27100}, 27083},
    {0, {27101, 27102}, 27084},     {0, {27103, 27104}, 27085},     {0, {27110, 27111}, 27109},
    {0, {27113, 27114}, 27112},     {0, {27116, 27117}, 27115},
};

} // namespace

ListCommand LookupListCommand(uint32_t id)
{
    // Id 0 is refused first. Many rows hold 0 in unused columns, and the search would otherwise
    // match the first of them.
    if (id == 0)
        return {};
    // Searches row by row, and within a row show, the two same-window ids, then use; the first
    // match wins. Only the first same-window id comes back with its boolean set.
    for (int32_t n = 0; n < kListNumberCount; ++n) {
        const ListCommandRow& row = kRows[n];
        if (row.show == id)
            return {ListCommandFamily::Show, n, false};
        if (row.sameWindow[0] == id)
            return {ListCommandFamily::ShowSameWindow, n, true};
        if (row.sameWindow[1] == id)
            return {ListCommandFamily::ShowSameWindow, n, false};
        if (row.use == id)
            return {ListCommandFamily::Use, n, false};
    }
    return {};
}

uint32_t ShowListCommandId(int32_t number)
{
    // Numbers outside 0 to kListNumberCount - 1 give 0, the same as a row without that command.
    return number >= 0 && number < kListNumberCount ? kRows[number].show : 0;
}

uint32_t ShowListSameWindowCommandId(int32_t number, int which)
{
    // which picks one of the two same-window ids. Any other value, like an out-of-range number,
    // gives 0.
    if (number < 0 || number >= kListNumberCount || which < 0 || which > 1)
        return 0;
    return kRows[number].sameWindow[which];
}

uint32_t UseListCommandId(int32_t number)
{
    return number >= 0 && number < kListNumberCount ? kRows[number].use : 0;
}

namespace {

// Builds a checkable item whose check mark follows checked.
CommandUiState State(bool enabled, bool checked) { return {true, enabled, true, checked}; }
// A command whose item never carries a check mark.
CommandUiState Plain(bool enabled) { return {true, enabled, false, false}; }

CommandUiState ListCommandState(const ListCommand& command, const CommandFacts& f)
{
    // Commands for the imported list are enabled only while imported items exist.
    bool importsOk = command.number != kImportedListNumber || f.importedItems;
    if (command.family == ListCommandFamily::Use) {
        // Use commands need a chart, list, details or portfolio view with a list, outside graph
        // training.
        bool kindOk = f.activeKind == kViewDailyChart || f.activeKind == kViewIntradayChart ||
                      f.activeKind == kViewList || f.activeKind == kViewDetails || f.activeKind == kViewPortfolio;
        // A portfolio view is never checked. The other kinds are checked when they already show
        // this list number and the list has no source.
        bool checked = (f.activeKind == kViewDailyChart || f.activeKind == kViewList || f.activeKind == kViewDetails ||
                        f.activeKind == kViewIntradayChart) &&
                       f.listNumber == command.number && !f.listHasSource;
        return State(kindOk && f.hasList && !f.graphTraining && importsOk, checked);
    }
    // Show commands are checked while a list view shows this number. Those returned with the
    // needs-showable-share flag are enabled only when the current share can be shown.
    bool enabled = importsOk && (!command.needsShowableShare || f.canShowCurrentShare);
    return State(enabled, f.activeKind == kViewList && f.listNumber == command.number);
}

} // namespace

CommandUiState CommandUpdateState(uint32_t id, const CommandFacts& f)
{
    // Shared by the graph and details commands: the frame is not busy, the list has a current row,
    // and it is not a cash list.
    bool showable = !f.busy && f.listHasCurrent && f.listFamily != kCashFamily;
    int32_t k = f.activeKind;
    switch (id) {
    case kCommandGraphCurrent: return State(showable, k == kViewDailyChart && f.hasCurrentShare);
    case kCommandGraphCurrentBar:
        // Each "Bar" variant keeps its menu command's check but also needs the current share to be
        // showable.
        return State(showable && f.canShowCurrentShare, k == kViewDailyChart && f.hasCurrentShare);
    case kCommandShowDetails: return State(showable, k == kViewDetails && f.hasCurrentShare);
    case kCommandShowDetailsBar:
        return State(showable && f.canShowCurrentShare, k == kViewDetails && f.hasCurrentShare);
    case kCommandViewCurrentList: return Plain(true);
    case kCommandViewCurrentListBar: return Plain(f.canShowCurrentShare);
    case kCommandTransactions:
    case kCommandReviewTransactions:
        return State(k == kViewTransactions || f.transactionsPortfolio, k == kViewTransactions);
    case kCommandTransactionsBar:
        return State(f.canShowCurrentShare && (k == kViewTransactions || f.transactionsPortfolio), k == kViewTransactions);
    case kCommandDataMining: return State(true, k == kViewDataMining);
    case kCommandDataMiningBar: return State(f.canShowCurrentShare, k == kViewDataMining);
    // Only a news view with shareFilter -1 is checked.
    case kCommandNews: return State(true, k == kViewNews && f.shareFilter == -1);
    case kCommandNewsBar: return State(f.canShowCurrentShare, k == kViewNews && f.shareFilter == -1);
    case kCommandDealings:
        // The dealings view is checked only while bit 0x40 of its flags is clear.
        return State(f.dealingsLoaded && !f.graphTraining, k == kViewDealings && !(f.dealingsFlags & 0x40));
    case kCommandDealingsBar:
        return State(f.dealingsLoaded && !f.graphTraining && (f.canShowCurrentShare || k == kViewDealings),
                     k == kViewDealings);
    case kCommandSelectedDealings:
    case kCommandSelectedDealingsB:
    case kCommandReturnDealings: {
        // A dealings view showing one share returns (or shows every share again) without a row.
        const bool oneShare = k == kViewDealings && (f.dealingsFlags & 0x40);
        return State(!f.busy && f.hasList && (f.listHasCurrent || oneShare) && !f.graphTraining && k != kViewCash,
                     oneShare);
    }
    // The ticker is checked only while tickerPreviousList is -1.
    case kCommandTicker: return State(!f.graphTraining, k == kViewTicker && f.tickerPreviousList == -1);
    // A trade list of the current share, from a list of shares or another trade list.
    case kCommandTradeList:
    case kCommandTradeListB:
    case kCommandTradeListBar:
        // Needs real-time data, a frame that is not busy, and a list of family 0 or a trade list.
        // It is checked on a trade list whose tradeMarket is 0.
        return State(f.realTime && !f.busy && (f.listFamily == 0 || f.listFamily == kTradesFamily),
                     k == kViewTradeList && f.tradeMarket == 0);
    case kCommandShareDates: return Plain(!f.busy && f.listHasCurrent && f.listFamily == 0 && !f.graphTraining);
    // Enabled whenever the active kind is not negative.
    case kCommandFindShare: return Plain(k >= 0);
    case kCommandUnpricedShares: return State(k == kViewList, f.unpricedShares);
    default: break;
    }
    // Ids not handled above are looked up in the list table. An id found nowhere gives a default
    // CommandUiState.
    ListCommand command = LookupListCommand(id);
    if (command.family == ListCommandFamily::None)
        return {};
    return ListCommandState(command, f);
}

} // namespace qv
