// Reading and writing the cash-account file.
#include "core/CashAccountFile.h"
#include "core/TaggedFile.h"

#include "core/CashAccounts.h"
#include "core/Memory.h"
#include "core/SaveProtocol.h"
#include "platform/ByteOrder.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cstring>

namespace qv {
namespace {

constexpr uint8_t kCashVersion = 2;
// Version 1 blocks are widened on read: each record of at least this many bytes gets kWidening
// zero bytes inserted at this offset. For example, a 40-byte record becomes 60 bytes: the new
// length byte 60, the old bytes 1 to 23, twenty zeros, then the old bytes 24 to 39.
constexpr size_t kWideningOffset = 24;
constexpr size_t kWidening = 20;
constexpr size_t kRepairPadding = 48;
constexpr uint32_t kLongestName = 1024;

// Reads one account; false when its name or block runs past the file (the account is dropped).
bool ReadAccount(ByteReader& in, uint8_t version, StoredCashAccount& account)
{
    // The pointer word is read only to step past it; WriteCashFile always writes 0 there.
    uint32_t nameSize = 0, dataSize = 0, pointerWord = 0;
    if (!in.u32(nameSize) || !in.u32(account.first) || !in.i32(account.second) || !in.u32(account.third) ||
        !in.u32(dataSize) || !in.u32(pointerWord))
        return false;
    // The stored size counts the name's terminating zero (the writer stores length + 1), so 0
    // cannot be a valid name.
    if (nameSize == 0 || nameSize > kLongestName || nameSize > in.remaining())
        return false;
    std::span<const uint8_t> name = in.take(nameSize);
    const void* zero = std::memchr(name.data(), 0, name.size());
    // The name ends at its first zero byte, or takes the whole field if none is found.
    size_t length = zero ? size_t(static_cast<const uint8_t*>(zero) - name.data()) : name.size();
    account.name.assign(reinterpret_cast<const char*>(name.data()), length);
    if (dataSize > in.remaining())
        return false;
    std::span<const uint8_t> data = in.take(dataSize);
    account.data = version == 1 ? WidenVersion1CashBlock(data) : std::vector<uint8_t>(data.begin(), data.end());
    // Both the version 1 and version 2 blocks go through the repair, so every loaded block ends in
    // a zero length byte.
    RepairCashBlock(account.data);
    return true;
}

} // namespace

StoredCashAccount DefaultCashAccount()
{
    StoredCashAccount account;
    account.data.assign(kDefaultCashBlockBytes, 0);
    account.name = kDefaultCashAccountName;
    return account;
}

// Records are walked by their leading length byte. The walk stops at the first record that is
// shorter than the offset, too long to widen within one byte (over 235), or runs past the block. A
// zero length byte stops it too, and whatever follows is copied unchanged.
std::vector<uint8_t> WidenVersion1CashBlock(std::span<const uint8_t> block)
{
    std::vector<uint8_t> out;
    out.reserve(block.size() + kWidening * 8);
    size_t pos = 0;
    size_t records = 0;
    while (pos < block.size() && block[pos] >= kWideningOffset && block[pos] + kWidening <= 0xFF &&
           pos + block[pos] <= block.size()) {
        size_t length = block[pos];
        out.push_back(uint8_t(length + kWidening));
        out.insert(out.end(), block.begin() + ptrdiff_t(pos + 1), block.begin() + ptrdiff_t(pos + kWideningOffset));
        out.insert(out.end(), kWidening, 0);
        out.insert(out.end(), block.begin() + ptrdiff_t(pos + kWideningOffset), block.begin() + ptrdiff_t(pos + length));
        pos += length;
        ++records;
    }
    out.insert(out.end(), block.begin() + ptrdiff_t(pos), block.end());
    // The block keeps the room it had behind its entries, and gains one widening more.
    out.resize(block.size() + kWidening * (records + 1), 0);
    return out;
}

// Walks the records by their length bytes, and a zero length byte ends a well-formed block
// untouched. If the walk runs off the end instead, the last record is cut off and 48 zero bytes
// follow. For example, in a 30-byte block whose second record starts at 10 with length 50, the
// block becomes 10 bytes plus 48 zeros. An empty block becomes 48 zeros.
void RepairCashBlock(std::vector<uint8_t>& block)
{
    size_t pos = 0, lastStart = 0;
    while (pos < block.size()) {
        if (block[pos] == 0)
            return;
        lastStart = pos;
        pos += block[pos];
    }
    // Shrinking first discards the last record's bytes, so the second resize fills with zeros
    // rather than keeping them.
    block.resize(lastStart);
    block.resize(lastStart + kRepairPadding, 0);
}

CashFileContents ReadCashFile(std::span<const uint8_t> image)
{
    CashFileContents contents;
    ByteReader in(image);
    TaggedFileHeader header;
    contents.verdict = header.read(in) ? TestHeaderVersionFirst(header, file_tag::kCashAccounts)
                                       : HeaderVerdict::BadlyFormatted;
    if (contents.verdict != HeaderVerdict::Accepted)
        return contents;
    // word8 holds the account count. A damaged account ends the read, and the accounts before it
    // are kept, with the result marked truncated.
    for (uint32_t i = 0; i < header.word8; ++i) {
        StoredCashAccount account;
        if (!ReadAccount(in, header.version, account)) {
            contents.truncated = true;
            break;
        }
        contents.accounts.push_back(std::move(account));
    }
    return contents;
}

std::vector<uint8_t> WriteCashFile(const std::vector<StoredCashAccount>& accounts)
{
    ByteWriter out;
    TaggedFileHeader header;
    header.tag = file_tag::kCashAccounts;
    header.version = kCashVersion;
    header.word8 = uint32_t(accounts.size());
    header.write(out);
    for (const StoredCashAccount& a : accounts) {
        out.u32(uint32_t(a.name.size() + 1));
        out.u32(a.first);
        out.i32(a.second);
        out.u32(a.third);
        out.u32(uint32_t(a.data.size()));
        // The pointer word is never stored, so it is written as zero.
        out.u32(0);
        out.cString(a.name);
        out.bytes(a.data.data(), a.data.size());
    }
    return out.take();
}

namespace {


// The interim copy, when one is there and reads whole; a damaged one is set aside and the user told,
// and the accounts come from the file of the last save instead.
std::optional<std::vector<StoredCashAccount>> LoadInterimCashFile()
{
    const std::filesystem::path file = AppPath(kInterimCashFile);
    std::optional<std::vector<uint8_t>> bytes = ReadStoredFile(file, kCashFileLimit, "cash accounts");
    if (!bytes)
        return std::nullopt;
    CashFileContents contents = ReadCashFile(*bytes);
    // A copy that is accepted but truncated is reported as badly formatted, so a partial interim
    // copy is never used.
    if (contents.verdict == HeaderVerdict::Accepted && !contents.truncated)
        return std::move(contents.accounts);
    ShowHeaderMessage(TaggedFileKind::CashAccounts,
                      contents.verdict == HeaderVerdict::Accepted ? HeaderVerdict::BadlyFormatted : contents.verdict);
    SetRejectedFileAside(file);
    return std::nullopt;
}

std::vector<StoredCashAccount> StoredAccounts()
{
    std::vector<StoredCashAccount> accounts;
    for (const CashAccount* a = CashAccounts().head; a; a = a->next)
        accounts.push_back({a->number, a->kind, a->third, std::vector<uint8_t>(a->data, a->data + a->dataSize), a->name});
    return accounts;
}

} // namespace

std::optional<std::vector<StoredCashAccount>> LoadCashFile()
{
    // An interim copy that reads whole takes precedence over the last full save.
    if (std::optional<std::vector<StoredCashAccount>> interim = LoadInterimCashFile())
        return interim;
    SavePlan plan = CashAccountsSavePlan();
    std::filesystem::path file = AppPath(plan.name);
    std::optional<std::vector<uint8_t>> bytes = ReadStoredFile(file, kCashFileLimit, "cash accounts");
    // When the saved file can't be read, the save plan's temporary file is tried with a plain
    // read.
    if (!bytes) {
        file = AppPath(plan.temporary);
        bytes = ReadFileBytes(file, kCashFileLimit);
    }
    if (!bytes)
        return std::vector<StoredCashAccount>{DefaultCashAccount()};
    CashFileContents contents = ReadCashFile(*bytes);
    if (contents.verdict != HeaderVerdict::Accepted) {
        ShowHeaderMessage(TaggedFileKind::CashAccounts, contents.verdict);
        // Set aside, so that the next save does not write over the accounts it may hold.
        SetRejectedFileAside(file);
        // On nullopt, LoadCashAccounts leaves the accounts in memory as they were.
        return std::nullopt;
    }
    if (contents.truncated) {
        SetDamagedFileAside(file, KeptItemsText(contents.accounts.size(), "cash account", "cash accounts"));
        // The program always has an account to book cash to.
        if (contents.accounts.empty())
            contents.accounts.push_back(DefaultCashAccount());
    }
    return std::move(contents.accounts);
}

bool SaveCashFile(const std::vector<StoredCashAccount>& accounts)
{
    if (SaveFileImage(CashAccountsSavePlan(), WriteCashFile(accounts)) != SaveResult::Saved)
        return false;
    // The interim copy is deleted only after a full save succeeds, so a later load does not prefer
    // it over newer saved data.
    ForceDelete(AppPath(kInterimCashFile));
    return true;
}

bool SaveCashFileInterim(const std::vector<StoredCashAccount>& accounts)
{
    return SaveCashImageInterim(WriteCashFile(accounts)) == SaveResult::Saved;
}

SaveResult SaveCashImageInterim(std::span<const uint8_t> image)
{
    SavePlan plan = CashAccountsSavePlan();
    plan.name = kInterimCashFile;
    // The interim copy is saved under its own name, with the plan's list of older copies emptied.
    plan.older.clear();
    return SaveFileImage(plan, image);
}

void LoadCashAccounts()
{
    std::optional<std::vector<StoredCashAccount>> accounts = LoadCashFile();
    if (!accounts)
        return;
    // The old list is freed only once a load has produced accounts to replace it.
    FreeCashAccounts();
    CashAccountList& list = CashAccounts();
    // The tail pointer appends each account, so the list keeps the file's order.
    CashAccount** tail = &list.head;
    for (const StoredCashAccount& stored : *accounts) {
        auto* account = new CashAccount;
        account->number = stored.first;
        account->kind = stored.second;
        account->third = stored.third;
        account->dataSize = uint32_t(stored.data.size());
        // At least one byte is allocated, so an account with an empty block still gets a data
        // pointer.
        account->data = static_cast<uint8_t*>(ProCalloc(std::max<uint32_t>(account->dataSize, 1), 1, "Cash account"));
        std::memcpy(account->data, stored.data.data(), stored.data.size());
        account->name = stored.name;
        *tail = account;
        tail = &account->next;
    }
    // The first account becomes the current one, or none when the list is empty.
    list.current = list.head;
}

bool SaveCashAccounts() { return SaveCashFile(StoredAccounts()); }

std::vector<uint8_t> CashAccountsImage() { return WriteCashFile(StoredAccounts()); }

} // namespace qv
