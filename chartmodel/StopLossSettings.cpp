// Stop records and the program-wide stop-loss settings.
#include "chartmodel/StopLossSettings.h"

#include "core/ConfigState.h"
#include "core/SettingRecordStore.h"
#include "platform/ByteOrder.h"

#include <algorithm>

namespace qv {

namespace {

using B = OptionBlockB;

// Every mask, the new-record pen and the daily global record are read and written in place in the
// live second option block through this pointer.
uint8_t* Options() { return Config().optionsB.data(); }

// Byte offset of the global-line mask in the option block, picked by view kind.
size_t GlobalMaskAt(bool intraday) { return intraday ? B::kIntradayGlobalStopMask : B::kDailyGlobalStopMask; }
size_t IndividualMaskAt(bool intraday) { return intraday ? B::kIntradayIndividualStopMask : B::kDailyIndividualStopMask; }
// Sub-record id of a share's own stop record in the setting record store: one id for daily,
// another for intraday.
uint8_t RecordId(bool intraday) { return intraday ? kIntradayStopRecordId : kDailyStopRecordId; }

// The intraday global record has no room in the option block; it lives in the setting record store
// under a key no share has, as sub-record 4 like the shares' intraday records.
constexpr uint16_t kGlobalRecordKey = 0xFFFF;
constexpr uint8_t kGlobalRecordSubKey = 0xFF;
// The intraday global record shares the id of the shares' intraday records, so any store-wide pass
// over that id meets it and has to tell it apart by its key and sub-key.
constexpr uint8_t kIntradayGlobalRecordId = kIntradayStopRecordId;

} // namespace

std::array<uint8_t, kStopRecordSize> StopRecordBytes(const StopRecord& record)
{
    // Zero-initialised, so any byte that WriteStopRecord leaves alone is stored as 0.
    std::array<uint8_t, kStopRecordSize> out{};
    WriteStopRecord(record, out.data());
    return out;
}

uint16_t GlobalStopMask(bool intraday) { return LoadU16(Options() + GlobalMaskAt(intraday)); }
void SetGlobalStopMask(bool intraday, uint16_t mask) { StoreU16(Options() + GlobalMaskAt(intraday), mask); }
uint16_t IndividualStopMask(bool intraday) { return LoadU16(Options() + IndividualMaskAt(intraday)); }
void SetIndividualStopMask(bool intraday, uint16_t mask) { StoreU16(Options() + IndividualMaskAt(intraday), mask); }
uint32_t NewStopRecordPen() { return LoadU32(Options() + B::kNewStopRecordPen); }
void SetNewStopRecordPen(uint32_t pen) { StoreU32(Options() + B::kNewStopRecordPen, pen); }

// A missing intraday global record, or one shorter than kStopRecordSize, reads as all zeros;
// callers take a percent of 0 or less to mean "never set".
StopRecord GlobalStopRecord(bool intraday)
{
    if (!intraday)
        return ReadStopRecord(Options() + B::kDailyGlobalStopRecord);
    const uint8_t* data = GetSettingRecord(kGlobalRecordKey, kGlobalRecordSubKey, kIntradayGlobalRecordId);
    if (data == nullptr || SettingDataSize(data) < kStopRecordSize)
        return StopRecord{0, 0, 0, 0.0f, 0};
    return ReadStopRecord(data);
}

// A daily record overwrites the option block bytes; an intraday one replaces the record in the
// setting store.
void SetGlobalStopRecord(bool intraday, const StopRecord& record)
{
    if (!intraday) {
        WriteStopRecord(record, Options() + B::kDailyGlobalStopRecord);
        return;
    }
    auto bytes = StopRecordBytes(record);
    SetSettingRecord(kGlobalRecordKey, kGlobalRecordSubKey, kIntradayGlobalRecordId, bytes.data(), uint32_t(bytes.size()));
}

// A record too short to hold a full stop record is treated as absent, the same as none at all.
std::optional<StopRecord> ShareStopRecord(const StopShareKey& share, bool intraday)
{
    const uint8_t* data = GetSettingRecord(share.shareId, share.exchange, RecordId(intraday));
    if (data == nullptr || SettingDataSize(data) < kStopRecordSize)
        return std::nullopt;
    return ReadStopRecord(data);
}

void StoreShareStopRecord(const StopShareKey& share, bool intraday, const StopRecord& record)
{
    auto bytes = StopRecordBytes(record);
    SetSettingRecord(share.shareId, share.exchange, RecordId(intraday), bytes.data(), uint32_t(bytes.size()));
}

void DeleteShareStopRecord(const StopShareKey& share, bool intraday)
{
    DeleteSettingRecord(share.shareId, share.exchange, RecordId(intraday));
}

StopRecord DefaultStopRecord(bool intraday, PackedDate latestTradingDate)
{
    StopRecord r;
    r.flags = StopFlag::MoveBothWays;
    r.startDate = latestTradingDate;
    r.pen = NewStopRecordPen();
    r.percent = intraday ? 1.0f : 10.0f;
    return r;
}

void ToggleGlobalStop(bool intraday, int setting, PackedDate latestTradingDate)
{
    // The XOR flips only the bit of `setting`. For example mask 0b0101 with setting 1 becomes
    // 0b0111.
    const uint16_t mask = uint16_t(GlobalStopMask(intraday) ^ (1u << setting));
    SetGlobalStopMask(intraday, mask);
    // Defaults are filled in only when the bit has just been turned on and the global record has
    // no usable percentage. Turning the line off leaves the record as it is.
    if ((mask & (1u << setting)) && GlobalStopRecord(intraday).percent <= 0)
        SetGlobalStopRecord(intraday, DefaultStopRecord(intraday, latestTradingDate));
}

StopRecord AdjustShareStop(const StopShareKey& share, bool intraday, int setting, float step, PackedDate latestTradingDate)
{
    StopRecord record;
    // The step is added to a share's own record or to a usable global record. Defaults are stored
    // without it.
    if (auto own = ShareStopRecord(share, intraday)) {
        record = *own;
        record.percent += step;
    } else if (StopRecord global = GlobalStopRecord(intraday); global.percent > 0) {
        record = global;
        record.percent += step;
    } else {
        // A global record never set is all zeros.
        record = DefaultStopRecord(intraday, latestTradingDate);
    }
    SetIndividualStopMask(intraday, uint16_t(IndividualStopMask(intraday) | (1u << setting)));
    // The clamp runs after the step. For example a share at 0.5% with step -1 gives -0.5, which is
    // stored as 0.01; a global 85% becomes 80.
    record.percent = std::clamp(record.percent, 0.01f, 80.0f);
    StoreShareStopRecord(share, intraday, record);
    return record;
}

float StopAdjustStep(bool increase, bool shift, bool intraday)
{
    // For example, an intraday increase without Shift returns -0.1, and with Shift +0.1. A daily
    // decrease returns +1.
    float step = intraday ? 0.1f : 1.0f;
    // Increasing the stop brings it nearer the price: a smaller percentage.
    bool down = increase != shift;
    return down ? -step : step;
}

std::string StopApplyText(uint16_t mask, int setting)
{
    // Only the low twelve setting bits count. For example mask 0x1004 with setting 2 masks to 4,
    // which equals 1<<2, so the text is "Apply to this setting only".
    mask &= kAllSettingsMask;
    if (mask == 0)
        return "No settings";
    if (mask == kAllSettingsMask)
        return "Apply to all settings";
    if (mask == (1u << setting))
        return "Apply to this setting only";
    return "Apply to several settings";
}

bool AnyShareStopRecord(bool intraday)
{
    SettingIterator it{};
    // The iterator walks every record with this id, so for intraday it also reaches the global
    // record, which is skipped by its key and sub-key.
    it.id = RecordId(intraday);
    // A record starts {u16 length, u16 key, u8 sub-key}.
    while (FindNextSettingRecord(it) != nullptr)
        if (!(LoadU16(it.record + 2) == kGlobalRecordKey && it.record[4] == kGlobalRecordSubKey))
            return true;
    return false;
}

void DeleteAllShareStopRecords(bool intraday)
{
    // DeleteSettingAll also removes the intraday global record, which lives under the same id. It
    // is read first and written back if it had a usable percentage. The daily global record lives
    // in the option block and is never touched.
    std::optional<StopRecord> global;
    if (intraday)
        global = GlobalStopRecord(true);
    DeleteSettingAll(RecordId(intraday));
    if (global && global->percent > 0)
        SetGlobalStopRecord(true, *global);
    SetIndividualStopMask(intraday, 0);
}

std::string StopMenuText(bool global, bool intraday, const std::optional<StopRecord>& share)
{
    if (global)
        return (GlobalStopRecord(intraday).flags & StopFlag::StopGain) ? "Stop gain - Global" : "";
    return share && (share->flags & StopFlag::StopGain) ? "Stop gain - This Share" : "";
}

// Both bounds are inclusive. 0.005 and 150 become 10.0, while 0.01 and 99 stay as they are.
double CheckStopPercent(double value) { return value < 0.01 || value > 99.0 ? 10.0 : value; }

} // namespace qv
