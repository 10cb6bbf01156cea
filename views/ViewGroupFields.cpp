// A view group's fields in its share list's room, and freeing a group's data.
#include "views/ViewGroupFields.h"

#include "core/CodedText.h"
#include "core/Memory.h"
#include "core/RecordAccess.h"
#include "core/ShareList.h"
#include "platform/ByteOrder.h"
#include "views/ViewBase.h"

#include <cstring>

namespace qv {

static_assert(sizeof(ViewGroupFields) <= sizeof(ShareList::viewGroupRoom));

namespace {

// Record sizes below which the fields read here do not exist.
constexpr uint16_t kTransactionShareEnd = 11;
// A record must be at least as long as the end of the field read from it. For example, the news
// share id is a u32 at offset 28, so a news record needs a length of at least 32 before
// GetViewShare reads it.
constexpr uint16_t kDealingShareEnd = 12;
constexpr uint16_t kCashShareEnd = 10;
constexpr uint16_t kNewsShareEnd = 32;

// Records addressed by a list's entries begin with their u16 length; a field is read only when the
// record holds it.
bool RecordHolds(const uint8_t* record, uint16_t end) { return record && LoadU16(record) >= end; }

// SetGroupNewsFreer installs this. While it is null, freeing a group's news only clears the
// newsResults field.
GroupNewsFreer newsFreer = nullptr;

void FreeGroupNews(ShareList* group)
{
    if (newsFreer) {
        newsFreer(group);
        return;
    }
    // The whole field block is read, changed and written back, so the other fields keep their
    // values.
    ViewGroupFields fields = GetViewGroupFields(group);
    fields.newsResults = nullptr;
    SetViewGroupFields(group, fields);
}

} // namespace

void SetGroupNewsFreer(GroupNewsFreer freer) { newsFreer = freer; }

ViewGroupFields GetViewGroupFields(const ShareList* list)
{
    ViewGroupFields fields;
    // A null list yields the default fields: builtFor -1, and every other field zero or null.
    if (list)
        std::memcpy(&fields, list->viewGroupRoom, sizeof fields);
    return fields;
}

void SetViewGroupFields(ShareList* list, const ViewGroupFields& fields)
{
    if (list)
        std::memcpy(list->viewGroupRoom, &fields, sizeof fields);
}

void MarkNeedsRefill(ShareList* list)
{
    if (!list)
        return;
    ViewGroupFields fields = GetViewGroupFields(list);
    fields.needsRefill = 1;
    SetViewGroupFields(list, fields);
    // The list tables refill a list whose rows were not filled for its current settings.
    list->filledMark = 0;
}

namespace {

// This is a function-local static, so the hook exists at its first use whatever order statics are
// built in.
std::function<void(const ShareList*)>& ViewGroupFreedHook()
{
    static std::function<void(const ShareList*)> hook;
    return hook;
}

} // namespace

void SetViewGroupFreedHook(std::function<void(const ShareList*)> hook) { ViewGroupFreedHook() = std::move(hook); }

void FreeViewGroup(ShareList* group)
{
    // The hook runs before anything of the group is released, so whoever keeps the group's address
    // can still read it here.
    if (group && ViewGroupFreedHook())
        ViewGroupFreedHook()(group);
    // ReleaseViewGroupData returns -1 only for a null group, so a null group stops here with
    // nothing freed.
    if (ReleaseViewGroupData(group) < 0)
        return;
    FreeGroupNews(group);
    ViewGroupFields fields = GetViewGroupFields(group);
    // The blocks are freed and their fields nulled and written back. Later reads, such as the
    // trade and cash cases of GetViewShare, then see none.
    ProFree(fields.tradeBlock);
    ProFree(fields.cashAccount);
    fields.tradeBlock = nullptr;
    fields.cashAccount = nullptr;
    SetViewGroupFields(group, fields);
}

int32_t ReleaseViewGroupData(ShareList* group)
{
    if (!group)
        return -1;
    // Rows are dropped only when no view uses the group. The entries array itself is freed only
    // when CountRowArrayUsers reports fewer than two users. Otherwise only this list's pointer and
    // row positions are cleared.
    if (group->entries && IsViewGroupUnused(group)) {
        if (CountRowArrayUsers(group) < 2)
            ProFree(group->entries);
        group->entries = nullptr;
        group->capacity = 0;
        group->firstVisible = 0;
        group->current = 0;
        group->last = 0;
    }
    FreeGroupNews(group);
    return 0;
}

void GetViewShare(ShareList* group, uint32_t* shareId, uint32_t* subId)
{
    uint32_t id = 0, sub = 0;
    const RecordCursor* entry = CurrentEntry(group);
    const uint8_t* record = entry ? entry->record : nullptr;
    if (record) {
        ViewGroupFields fields = GetViewGroupFields(group);
        // Each family keeps its share elsewhere. For example, a transaction record of length 11
        // holds the id as a u16 at offset 8 and the sub-id at byte 10. A record of length 10 gives
        // 0 and 0.
        switch (group->family) {
        case kFamilyShares:
            id = EntryRecordId(*entry);
            sub = entry->count;
            break;
        case kFamilyTransactions:
            if (RecordHolds(record, kTransactionShareEnd)) {
                id = LoadU16(record + 8);
                sub = record[10];
            }
            break;
        case kFamilyDealings:
            // An id already set on the list takes precedence over the record's own.
            if (group->currentId != 0) {
                id = group->currentId;
                sub = group->currentSub;
            } else if (RecordHolds(record, kDealingShareEnd)) {
                id = GetBitField(record + 9, 4, 15);
            }
            break;
        case kFamilyCash: {
            const auto* account = static_cast<const uint8_t*>(fields.cashAccount);
            // The record's share id is used only when there is no account or the account's second
            // word (offset 4) is zero.
            if ((!account || LoadU32(account + 4) == 0) && RecordHolds(record, kCashShareEnd))
                id = LoadU16(record + 8);
            break;
        }
        case kFamilyNews:
            if (group->currentId != 0) {
                id = group->currentId;
                sub = group->currentSub;
            } else if (RecordHolds(record, kNewsShareEnd)) {
                id = LoadU32(record + 28);
            }
            break;
        case kFamilyTrades:
            // The id comes from the trade block's u16 at offset 2. The sub-id is taken from the
            // list even when there is no block.
            if (const auto* block = static_cast<const uint8_t*>(fields.tradeBlock))
                id = LoadU16(block + 2);
            sub = group->currentSub;
            break;
        default: break;
        }
    }
    if (shareId)
        *shareId = id;
    if (subId)
        *subId = sub;
}

} // namespace qv
