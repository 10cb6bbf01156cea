// Composite and portfolio records for charts, and their hand-over from a list to its chart.
#include "lists/GraphSource.h"

#include "core/Memory.h"
#include "core/ShareList.h"
#include "lists/SyntheticRecords.h"
#include "platform/MessageBox.h"
#include "portfolio/HoldingsPass.h"
#include "views/ViewBase.h"

namespace qv {
namespace {

constexpr const char* kNotEnoughData = "Not enough data to construct graph";

// One slot holds at most one handed-over record. It owns that record until a chart takes it or the
// list drops it, and the list together with the kind names the chart that may claim it.
struct HandedSource {
    const ShareList* list = nullptr;
    uint32_t kind = 0;
    uint8_t* record = nullptr;
};

HandedSource& Handed()
{
    // A function-local static gives every list a single shared slot, so a new hand-over for any
    // list displaces the last one.
    static HandedSource handed;
    return handed;
}

} // namespace

bool BuildGraphSourceRecord(uint8_t*& target, const CViewBase& view, uint32_t sourceKind)
{
    const ShareList* list = view.list;
    if (!list)
        return false;
    if (sourceKind == kSourceListWeighted || sourceKind == kSourceListUnweighted) {
        // The list kinds need rows. Checking here shows the message once and leaves `target`
        // untouched.
        if (!ShareListHasEntries(list)) {
            ShowMessage(kNotEnoughData);
            return false;
        }
        return BuildListCompositeSeries(target, view.GetSourceTitle(false), list->entries, true,
                                        sourceKind == kSourceListWeighted);
    }
    PortfolioHistoryInput input;
    // Any kind other than the four known ones returns false without a message.
    if (sourceKind != kSourcePortfolioValue && sourceKind != kSourcePortfolioProfit)
        return false;
    if (!PortfolioHistoryInputOf(*list, IncludeAttachedCashOption(), input))
        return false;
    input.title = view.GetSourceTitle(false);
    // The portfolio builder reports success as 0.
    return BuildPortfolioHistoryRecord(target, input, sourceKind == kSourcePortfolioProfit) == 0;
}

void HandOverGraphSource(const ShareList* list, uint32_t sourceKind, uint8_t* record)
{
    HandedSource& handed = Handed();
    // A record handed over earlier and never taken is freed before the new one replaces it.
    ProFree(handed.record);
    handed = {list, sourceKind, record};
}

void DropGraphSource(const ShareList* list)
{
    HandedSource& handed = Handed();
    // A drop for any other list leaves the slot as it is.
    if (handed.list != list)
        return;
    ProFree(handed.record);
    handed = {};
}

uint8_t* TakeGraphSource(const ShareList* list, uint32_t sourceKind)
{
    HandedSource& handed = Handed();
    // All three must match. A chart of another kind for the same list gets null and builds its own
    // record, and the handed record stays in the slot.
    if (!handed.record || handed.list != list || handed.kind != sourceKind)
        return nullptr;
    uint8_t* record = handed.record;
    // Clearing the slot passes ownership to the caller, so a later hand-over or drop does not free
    // the record it now holds.
    handed = {};
    return record;
}

} // namespace qv
