// The InfoCentre store: the rebuild of the index, AutoView and the open document windows.
#include "infocentre/InCStore.h"

#include "core/TaggedFile.h"
#include "infocentre/InCDate.h"
#include "infocentre/InCStyle.h"
#include "platform/ByteOrder.h"
#include "platform/Clock.h"
#include "platform/FileOps.h"
#include "platform/FileRead.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "shell/TimerCallbacks.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <system_error>

namespace qv {
namespace {

// The introduction is the document filed under this category with this title and no sub-category.
// Rebuild records its number for ShowIntroduction.
constexpr const char* kIntroductionCategory = "Ludrin Ossery";
constexpr const char* kIntroductionTitle = "Introduction";
// Each line of the disabled-categories file is cut to this many bytes. That matches the one-byte
// length with which the index stores a category text.
constexpr size_t kMaxCategoryLine = 255;
// Far above any list of categories: a larger file is not one.
constexpr uint64_t kCategoryFileLimit = 1u << 20;

// This is the store that timer ticks reach. The constructor sets it, and the destructor clears it
// only while it still points at that store.
CInCStore* current = nullptr;

// The timer callback is shared by all stores. It forwards the tick to the current store and drops
// it when there is none.
void StoreTimerCallback(uint32_t, uint32_t id)
{
    if (current)
        current->OnTimer(id);
}

bool Contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// A descriptor's file name: five characters, all digits, and ".InC".
bool DescriptorNumber(const std::string& name, uint16_t& number)
{
    std::filesystem::path path(name);
    std::string stem = path.stem().string();
    if (stem.size() != 5 || !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // The stem is exactly five digits here, so the conversion cannot throw. For example, "00042"
    // gives 42, "70000" is refused as above 65535, and "00000" is refused because document 0 never
    // has an entry.
    unsigned value = unsigned(std::stoul(stem));
    if (value == 0 || value > 65535)
        return false;
    number = uint16_t(value);
    return true;
}

std::array<uint8_t, CInCIndex::kHeaderSize> IndexHeader(uint32_t total, uint16_t count)
{
    // The header holds "ZQID" and two bytes of 1, then the total at byte 8 and the count at byte
    // 12. The remaining bytes stay zero.
    std::array<uint8_t, CInCIndex::kHeaderSize> header{'Z', 'Q', 'I', 'D', 1, 1};
    StoreU32(header.data() + 8, total);
    StoreU16(header.data() + 12, count);
    return header;
}

// The committed index for the rebuild to carry its entries over, or null. A damaged one is set aside
// and told rather than overwritten unseen by the commit; the entries of it that read whole are
// carried over from the file, still open under its new name.
std::unique_ptr<CInCIndex> OpenCommittedIndex(const std::filesystem::path& committed)
{
    auto index = std::make_unique<CInCIndex>(committed);
    // Held by another opener: left as it is.
    if (index->GetStatus() == CInCIndex::kCannotOpen)
        return nullptr;
    uint32_t readable = 0;
    // A good status alone is not enough. ReadsWhole walks every entry, and only an index whose
    // entries all read is handed back as it is.
    if (index->GetStatus() == CInCIndex::kGood && index->ReadsWhole(readable))
        return index;
    const std::string others = "; the others are built again from the documents";
    // The file is set aside with a message that counts the surviving entries. When some survive,
    // the still-open index is returned so that Rebuild carries them over, and the other documents
    // get fresh heads.
    SetDamagedFileAside(committed, readable == 0 ? "none of its entries; they are built again from the documents"
                                                 : "only " + std::to_string(readable) + " of its entries" + others);
    if (readable == 0)
        return nullptr;
    return index;
}

void ShowStoreMessage(const std::string& text)
{
    ShowMessage(text, {}, MsgButtons::Ok, MsgIcon::Exclamation);
}

} // namespace

uint16_t InfoCentreSettings()
{
    // An absent registry value gives the default settings word, and only its low 16 bits are kept.
    return uint16_t(Registry::Instance().getU32("Settings", "InfoCentreFlags").value_or(kInCSettingsDefault));
}

void SetInfoCentreSettings(uint16_t word)
{
    Registry::Instance().putU32("Settings", "InfoCentreFlags", word);
}

uint16_t EntryExpiry(const InCEntryHead& head)
{
    // The expiry lives in the first two bytes of the head's tail, which the index otherwise stores
    // as given.
    return LoadU16(head.tail.data());
}

void SetEntryExpiry(InCEntryHead& head, uint16_t expiry)
{
    StoreU16(head.tail.data(), expiry);
}

std::vector<std::string> ReadDisabledCategories(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    // A pipe or a device in the file's place reads as no list, as a missing file does.
    std::istringstream in(ReadRegularText(folder / "disabled_categories.txt", kCategoryFileLimit).value_or(""));
    for (std::string line; std::getline(in, line);) {
        // Each line is cut to 255 bytes before trailing white space is stripped. This way a CRLF
        // line end or trailing blanks do not become part of a name.
        line.resize(std::min(line.size(), kMaxCategoryLine));
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.pop_back();
        // Empty lines are kept as empty names.
        names.push_back(line);
    }
    return names;
}

CInCStore::CInCStore(std::filesystem::path folder, bool browserTooOld, InCStoreHost* host)
    : folder_(std::move(folder)), host_(host), browserTooOld_(browserTooOld)
{
    // The constructor registers as the store that ticks reach. The first tick, after
    // kInCFirstTickMs, loads the index.
    current = this;
    SetTimer(kInCFirstTickMs);
}

CInCStore::~CInCStore()
{
    // The timer is removed before the windows are destroyed, so no tick reaches a store that is
    // being torn down.
    StopTimer();
    windows_.clear();
    if (current == this)
        current = nullptr;
}

CInCStore* CInCStore::Current()
{
    return current;
}

// Now returns local time as seconds from mktime, where tm_isdst -1 lets mktime decide daylight
// saving. This value is compared with the deferred times kept in index heads.
int64_t CInCStore::Now()
{
    LocalDateTime now = NowLocal();
    std::tm t{};
    t.tm_year = now.year - 1900;
    t.tm_mon = now.month - 1;
    t.tm_mday = now.day;
    t.tm_hour = now.hour;
    t.tm_min = now.minute;
    t.tm_sec = now.second;
    t.tm_isdst = -1;
    return int64_t(std::mktime(&t));
}

void CInCStore::SetTimer(uint32_t intervalMs)
{
    // Each store keeps at most one callback, so any existing one is removed before the new
    // interval is registered.
    if (timerId_)
        RemoveTimerCallback(StoreTimerCallback);
    AddTimerCallback(StoreTimerCallback, intervalMs, kInCTimerId);
    timerId_ = kInCTimerId;
}

void CInCStore::StopTimer()
{
    if (timerId_)
        RemoveTimerCallback(StoreTimerCallback);
    timerId_ = 0;
}

bool CInCStore::OnTimer(uint32_t id)
{
    // Ticks for another timer, or ticks arriving after StopTimer, are ignored and reported as not
    // handled.
    if (id != kInCTimerId || timerId_ != kInCTimerId)
        return false;
    // The first tick loads the index. A failed load stops the timer, so the load is not retried.
    if (!loaded_) {
        if (!LoadIndex()) {
            StopTimer();
            return true;
        }
        if (host_)
            host_->InfoCentreLoaded(Ready());
        if (InfoCentreSettings() & kInCSettingsOnStartUp)
            StartAutoView();
        return true;
    }
    // Later ticks open at most one scheduled document each. schedule_ is sorted by due time, so
    // only its front needs checking.
    if (schedule_.empty() || schedule_.front().due > Now())
        return true;
    uint16_t number = schedule_.front().number;
    schedule_.erase(schedule_.begin());
    // The document is marked not-auto-viewed before it opens, so RefreshAutoView skips it from
    // then on.
    SetEntryState(number, kInCFlagNotAutoViewed, 0);
    OpenDocument(number, true);
    return true;
}

const CInCIndex::Table& CInCStore::Withdrawn(const CInCIndex::Table* given) const
{
    // This is static so the returned reference stays valid after the call.
    static const CInCIndex::Table kEmpty{};
    if (given)
        return *given;
    return index_ ? index_->GetTable() : kEmpty;
}

bool CInCStore::LoadIndex()
{
    // All AutoView lists and cursors are emptied first, so a failed load leaves nothing of the
    // previous one.
    loaded_ = false;
    priority_.clear();
    due_.clear();
    schedule_.clear();
    priorityPos_ = duePos_ = 0;
    nextNew_ = 0;
    moreNew_ = false;

    std::error_code ec;
    // With an error_code these calls do not throw. A folder that cannot be made fails the load.
    if (!std::filesystem::is_directory(folder_, ec) && !std::filesystem::create_directories(folder_, ec))
        return false;
    if (!std::filesystem::exists(folder_ / "inc.css", ec)) {
        InCStyle style;
        SetDefaultStyle(style);
        // A sheet the disk refuses now is made at the next opening; the defaults serve meanwhile.
        [[maybe_unused]] const bool made = WriteIncCss(style, folder_ / "inc.css");
    }
    // After the first tick, ticks come at the regular interval.
    if (timerId_)
        SetTimer(kInCTickMs);

    std::filesystem::path temporary = folder_ / "index.tem";
    std::filesystem::path committed = folder_ / "index.dat";
    uint32_t total = 0;
    uint16_t count = 0;
    bool built = false;
    {
        // The new index is built as index.tem. index.dat is replaced only by the commit, after the
        // whole rebuild succeeded.
        CInCIndex index = CInCIndex::Create(temporary);
        built = index.GetStatus() == CInCIndex::kGood && Rebuild(index, total, count);
        if (built) {
            // The old index, which Rebuild may have opened to carry entries over, is closed before
            // the rename replaces its file.
            index_.reset();
            built = index.CommitAs(committed);
        }
    }
    if (!built) {
        // A failed build leaves index.dat as it was and removes the partial temporary file.
        ForceDelete(temporary);
        return false;
    }
    if (!OpenIndex())
        return false;
    loaded_ = true;
    // count is the number of entries appended, so this records whether any document survived the
    // rebuild.
    hasDocuments_ = count > 0;
    return true;
}

bool CInCStore::OpenIndex()
{
    // OpenIndex replaces any open index. It then rebuilds the AutoView lists from scratch and
    // rereads the categories. GetCategories reads only into an empty map, hence FreeCategories
    // first.
    index_ = std::make_unique<CInCIndex>(folder_ / "index.dat");
    if (index_->GetStatus() != CInCIndex::kGood) {
        index_.reset();
        return false;
    }
    RefreshAutoView(nullptr, false);
    FreeCategories();
    GetCategories();
    return true;
}

// Steps 5-8 of the rebuild into the new file; the old index stays open until the commit.
bool CInCStore::Rebuild(CInCIndex& built, uint32_t& total, uint16_t& count)
{
    // The header is first written with zero total and count. The real values are written at the
    // end, only when every descriptor has been filed.
    auto header = IndexHeader(0, 0);
    if (!built.WriteHeader(header))
        return false;
    std::filesystem::path committed = folder_ / "index.dat";
    // The old index is opened only when none is open. OpenCommittedIndex may return null, and then
    // no entries are carried over.
    if (!index_ && std::filesystem::exists(committed))
        index_ = OpenCommittedIndex(committed);
    // The table starts as the old index's, so withdrawn documents stay withdrawn. FileDescriptor
    // adds bits as documents are superseded or expire.
    built.GetTable() = index_ ? index_->GetTable() : CInCIndex::Table{};
    if (!built.WriteTable())
        return false;

    introduction_ = 0;
    for (const std::string& name : FindFiles(folder_, "*.InC")) {
        uint16_t n = 0;
        // Names that are not descriptor numbers are skipped. So are numbers already withdrawn,
        // including numbers withdrawn earlier in this loop.
        if (!DescriptorNumber(name, n) || CInCIndex::TableBit(built.GetTable(), n))
            continue;
        InCDocRecord record;
        // An unreadable descriptor is left out rather than failing the rebuild.
        if (!ReadDocRecord(folder_ / name, n, record))
            continue;
        if (record.category == kIntroductionCategory && record.summary.title == kIntroductionTitle &&
            record.subCategory.empty())
            introduction_ = n;
        FileDescriptor(built, index_.get(), n, record, total, count);
        // A failure in the new file fails the whole rebuild.
        if (built.GetStatus() != CInCIndex::kGood)
            return false;
    }
    header = IndexHeader(total, count);
    // The header now carries the real total and count. The table is written again with the bits
    // set while filing.
    return built.WriteHeader(header) && built.WriteTable();
}

void CInCStore::FileDescriptor(CInCIndex& built, CInCIndex* old, uint16_t n, const InCDocRecord& record,
                               uint32_t& total, uint16_t& count)
{
    InCEntryHead head;
    head.number = n;
    // A document already in the old index keeps its head, so the user's flags, deferral time and
    // expiry survive the rebuild.
    bool stored = old && old->ReadEntryHead(n, head);
    if (!stored) {
        head = InCEntryHead{};
        head.number = n;
        // A document new to the index takes bits 1-4 of its display flags (mask 0x1E) and is
        // marked new.
        head.flags = uint16_t((record.summary.displayFlags & 0x1E) | kInCFlagNew);
        SetEntryExpiry(head, record.summary.expiry);
    }
    CInCIndex::Table& withdrawn = built.GetTable();
    // Only a document marked new withdraws the documents it supersedes. Their table bits keep them
    // out of this and later rebuilds.
    if (head.flags & kInCFlagNew)
        DeleteDocuments(folder_, record.superseded, withdrawn, n);
    // An expiry in days is turned into a date once, while the document is new. It is then flagged
    // as a fixed date, so later rebuilds do not push it back.
    if ((head.flags & kInCFlagExpiryInDays) && (head.flags & kInCFlagNew)) {
        SetEntryExpiry(head, InCDateAfterDays(record.summary.expiry));
        head.flags = uint16_t((head.flags & ~kInCFlagExpiryInDays) | kInCFlagExpires);
    }
    // An expired document is withdrawn and left out of the new index.
    if ((head.flags & kInCFlagExpires) && InCDate() >= EntryExpiry(head)) {
        DeleteDocuments(folder_, std::span(&n, 1), withdrawn);
        return;
    }
    if (record.summary.classFlags & kInCClassSurvey)
        head.flags |= kInCFlagSurvey;
    InCEntryTexts texts{record.summary.title, record.category, record.subCategory};
    // A failed append leaves the document out of count and total. Rebuild then sees the index's
    // status.
    if (!built.AppendEntry(head, texts))
        return;
    ++count;
    // total counts the bytes appended: the 24-byte head, three length bytes, and each text capped
    // at 255. For example, a 10-byte title, a 5-byte category and an empty sub-category give
    // 24+3+10+5 = 42.
    total += uint32_t(CInCIndex::kHeadSize + 3 + std::min<size_t>(texts.title.size(), 255) +
                      std::min<size_t>(texts.category.size(), 255) + std::min<size_t>(texts.subCategory.size(), 255));
}

void CInCStore::InsertSchedule(uint16_t number, int64_t due)
{
    // lower_bound keeps schedule_ sorted by due time. A new item goes before existing items with
    // the same due time.
    auto at = std::lower_bound(schedule_.begin(), schedule_.end(), due,
                               [](const ScheduleItem& item, int64_t time) { return item.due < time; });
    schedule_.insert(at, ScheduleItem{number, due});
}

// RefreshAutoView walks every entry of the open index and sorts each into the priority, due or new
// choices. keepPriority leaves the priority list, its position and the schedule as they were.
void CInCStore::RefreshAutoView(const CInCIndex::Table* withdrawn, bool keepPriority)
{
    std::vector<std::string> disabled = ReadDisabledCategories(folder_);
    due_.clear();
    duePos_ = 0;
    nextNew_ = 0;
    moreNew_ = false;
    if (!keepPriority) {
        priority_.clear();
        priorityPos_ = 0;
        // Rebuilt below, so that a refresh never schedules a document twice.
        schedule_.clear();
    }
    if (!index_)
        return;
    const CInCIndex::Table& set = Withdrawn(withdrawn);
    int64_t now = Now();
    InCEntryHead head;
    std::string category;
    while (index_->ReadNextEntry(head, &category)) {
        uint16_t n = head.number;
        uint16_t f = head.flags;
        if (CInCIndex::TableBit(set, n))
            continue;
        // Show-first documents not yet opened come first, whatever their other flags.
        if ((f & kInCFlagShowFirst) && !(f & kInCFlagOpened)) {
            if (!keepPriority)
                priority_.push_back(n);
            continue;
        }
        if (f & kInCFlagNotAutoViewed)
            continue;
        // A deferral whose time has passed makes the document due. One still ahead is scheduled at
        // the end, but only after the survey and category tests pass.
        if ((f & kInCFlagDeferred) && head.time <= now) {
            due_.push_back(n);
            continue;
        }
        if ((f & kInCFlagSurvey) && Contains(disabled, kSurveyCategory))
            continue;
        // Only the first new document is kept in nextNew_. moreNew_ records that at least one more
        // follows it.
        if ((f & kInCFlagNew) && !(f & kInCFlagOpened) && !Contains(disabled, category)) {
            if (nextNew_)
                moreNew_ = true;
            else
                nextNew_ = n;
        }
        if ((f & kInCFlagDeferred) && head.time > now && !keepPriority)
            InsertSchedule(n, head.time);
    }
}

bool CInCStore::FindNextNew(const CInCIndex::Table* withdrawn, uint16_t& number)
{
    // FindNextNew starts after nextNew_ and looks for two candidates. For example, with candidates
    // 7 and 9 after 5, nextNew_ and number become 7 and the result is true. With only 7, number is
    // 7 and the result is false.
    number = 0;
    if (!index_)
        return false;
    std::vector<std::string> disabled = ReadDisabledCategories(folder_);
    const CInCIndex::Table& set = Withdrawn(withdrawn);
    InCEntryHead head;
    head.number = nextNew_;
    std::string category;
    uint16_t found = 0;
    while (index_->ReadNextEntry(head, &category)) {
        // A candidate is an entry that is not withdrawn, not show-first, not deferred and not
        // opened, and that is in no disabled category. An entry with no category always qualifies.
        bool candidate = !CInCIndex::TableBit(set, head.number) &&
                         !(head.flags & (kInCFlagShowFirst | kInCFlagDeferred | kInCFlagOpened)) &&
                         (category.empty() || !Contains(disabled, category));
        if (!candidate)
            continue;
        if (found) {
            number = found;
            return true;
        }
        found = head.number;
        nextNew_ = found;
    }
    number = found;
    if (!found)
        nextNew_ = 0;
    return false;
}

bool CInCStore::HasNext() const
{
    // In each mode, HasNext looks at what remains in that mode and in the later ones. In new mode
    // only moreNew_ counts, because nextNew_ is the document already shown.
    bool priorityMore = priorityPos_ < priority_.size();
    bool dueMore = duePos_ < due_.size();
    switch (mode_) {
    case kModePriority: return priorityMore || dueMore || nextNew_ || moreNew_;
    case kModeDue: return dueMore || nextNew_ || moreNew_;
    default: return moreNew_;
    }
}

uint16_t CInCStore::ChooseNext()
{
    // The order is priority, then due, then new. When a list runs out the mode moves on, and
    // leaving due mode returns nextNew_, which may be 0.
    if (mode_ == kModePriority) {
        if (priorityPos_ < priority_.size())
            return priority_[priorityPos_++];
        mode_ = kModeDue;
        duePos_ = 0;
    }
    if (mode_ == kModeDue) {
        if (duePos_ < due_.size())
            return due_[duePos_++];
        mode_ = kModeNew;
        return nextNew_;
    }
    uint16_t number = 0;
    // In new mode the cursor moves past the current nextNew_, and moreNew_ records whether another
    // one remains.
    moreNew_ = FindNextNew(nullptr, number);
    return number;
}

bool CInCStore::IsOpenElsewhere(uint16_t number, uint16_t current) const
{
    return number != 0 && number != current && windows_.count(number);
}

uint16_t CInCStore::OpenNext(bool advance, uint16_t current, uint16_t& number, InCDocSummary& summary)
{
    if (advance) {
        // Documents already shown in another window are skipped. A 0 from ChooseNext ends the
        // loop, since IsOpenElsewhere is false for 0.
        do
            number = ChooseNext();
        while (IsOpenElsewhere(number, current));
    }
    if (number == 0 || !ReadDocHeader(InCDescriptorPath(folder_, number), number, summary)) {
        ShowStoreMessage("Quorvantis cannot retrieve an InfoCentre document.\n");
        return 0;
    }
    // The calling window is moved under the new number, so windows_ keeps each window under the
    // document it shows.
    auto it = windows_.find(current);
    if (it != windows_.end() && current != number) {
        auto window = std::move(it->second);
        windows_.erase(it);
        windows_[number] = std::move(window);
    }
    return number;
}

void CInCStore::StartAutoView()
{
    uint16_t number = 0;
    // AutoView starts at the first non-empty list, with the position at 1 because the first item
    // is opened here. With no priority or due documents it opens nextNew_, and nothing opens when
    // that is 0.
    if (!priority_.empty()) {
        mode_ = kModePriority;
        number = priority_.front();
        priorityPos_ = 1;
    } else if (!due_.empty()) {
        mode_ = kModeDue;
        number = due_.front();
        duePos_ = 1;
    } else {
        number = nextNew_;
        mode_ = kModeNew;
    }
    if (number)
        OpenDocument(number, true);
}

bool CInCStore::ShowIntroduction()
{
    return introduction_ && OpenDocument(introduction_, false);
}

bool CInCStore::OpenDocument(uint16_t number, bool autoView)
{
    // Without the window layer's document windows there is nothing to show the document in.
    if (!host_ || !host_->HasDocumentWindows())
        return false;
    // When the browser is flagged too old, no window is made, and the message is shown on every
    // attempt.
    if (browserTooOld_) {
        ShowStoreMessage("Quorvantis cannot activate the InfoCentre feature in the View Menu.\nYou need to install "
                         "Internet Explorer 4.0 or higher and restart\nQuorvantis before this feature can be made "
                         "available.  If you need\nany help to do this, please contact Quorvantis support.");
        return false;
    }
    InCDocSummary summary;
    // A document whose descriptor cannot be read, or that names no first file, cannot be shown.
    if (!ReadDocHeader(InCDescriptorPath(folder_, number), number, summary) || summary.firstFile.empty()) {
        char text[96];
        // %05hu prints the number as five digits, the same form as the descriptor names. For
        // example, 42 prints as 00042.
        std::snprintf(text, sizeof text, "Quorvantis cannot retrieve InfoCentre document number %05hu.\n", number);
        ShowStoreMessage(text);
        return false;
    }
    if (windows_.count(number)) {
        // Asking again for the open introduction fails quietly. Any other repeat, including an
        // auto-viewed introduction, shows the message.
        if (number == introduction_ && !autoView)
            return false;
        ShowStoreMessage("Quorvantis cannot create a second display of this InfoCentre document.");
        return false;
    }
    auto window = host_->CreateDocumentWindow(*this, number, summary, autoView);
    if (!window)
        return false;
    // The store owns each window under its number until CloseWindow or the destructor.
    windows_[number] = std::move(window);
    return true;
}

void CInCStore::Defer(uint16_t number, int64_t due)
{
    // The document is put on the schedule as well as flagged deferred, so the timer opens it when
    // due without a refresh.
    SetEntryState(number, kInCFlagDeferred, due);
    InsertSchedule(number, due);
}

bool CInCStore::SetEntryState(uint16_t number, uint8_t state, int64_t time)
{
    // The file keeps a 32-bit time, sign-extended when read.
    return index_ && index_->UpdateEntryFlags(number, state, int32_t(time));
}

bool CInCStore::IsOpen(uint16_t number) const
{
    // Number 0 asks whether any document window is open.
    return number == 0 ? !windows_.empty() : windows_.count(number) > 0;
}

InCDocumentWindow* CInCStore::Window(uint16_t number) const
{
    auto it = windows_.find(number);
    return it == windows_.end() ? nullptr : it->second.get();
}

void CInCStore::CloseWindow(InCDocumentWindow* window)
{
    // The window is searched for by pointer because OpenNext may have moved it to another number.
    auto it = std::find_if(windows_.begin(), windows_.end(), [window](const auto& e) { return e.second.get() == window; });
    if (it != windows_.end())
        windows_.erase(it);
}

void CInCStore::RefreshOtherWindows(uint16_t number)
{
    // Number 0 reloads every window. Otherwise every window except that document's is reloaded.
    for (auto& [n, window] : windows_)
        if (number == 0 || n != number)
            window->ReloadPage();
}

std::map<std::string, CInCCategory>& CInCStore::GetCategories()
{
    // The categories are read from the index once and kept until FreeCategories. An empty result
    // is read again on the next call.
    if (categories_.empty() && index_)
        index_->ReadCategories(categories_);
    return categories_;
}

void CInCStore::FreeCategories()
{
    categories_.clear();
}

} // namespace qv
