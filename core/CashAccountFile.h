// The cash-account file "Data\Cash.dat": its image, the older version it widens, and the repair of
// an entry chain that lost its end.
#pragma once

#include "platform/WriterResults.h"
#include "core/SaveProtocol.h"
#include "core/TaggedFile.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qv {

// One account as the file holds it: the three header words, the entry block and the name.
struct StoredCashAccount {
    uint32_t first = 1;
    int32_t second = -1;
    uint32_t third = 0;
    std::vector<uint8_t> data;
    std::string name;

    bool operator==(const StoredCashAccount&) const = default;
};

constexpr uint32_t kDefaultCashBlockBytes = 1024;
// The largest cash file (Cash.dat, its interim copy Cash.new) read.
constexpr uint64_t kCashFileLimit = 64u << 20;
constexpr const char* kDefaultCashAccountName = "Global Account";

// The one account a program without a cash file starts with.
StoredCashAccount DefaultCashAccount();

struct CashFileContents {
    HeaderVerdict verdict = HeaderVerdict::Accepted;
    std::vector<StoredCashAccount> accounts;
    // An account whose name or block ran past the file was dropped and reading stopped there.
    bool truncated = false;
};

// Reads a file image. A rejected header reads no accounts.
CashFileContents ReadCashFile(std::span<const uint8_t> image);
std::vector<uint8_t> WriteCashFile(const std::vector<StoredCashAccount>& accounts);

// Widens a version-1 entry block: 20 zero bytes behind byte 24 of every entry.
std::vector<uint8_t> WidenVersion1CashBlock(std::span<const uint8_t> block);
// Cuts a block whose entries find no end before the last entry that starts inside it and puts
// 48 zero bytes behind the cut; a sound block is left as it is.
void RepairCashBlock(std::vector<uint8_t>& block);

// The accounts of the interim copy "Data\Cash.new" when it reads whole, else of "Data\Cash.dat", or
// of "Data\Cash.tem" when only that is there; the default account when there is none. A damaged
// interim copy is set aside with its message and the saved file read instead. A rejected header
// shows its message, sets the file aside and answers nothing; a file damaged part way is set aside
// too, with the accounts read before the damage (the default account when none) and the user told.
std::optional<std::vector<StoredCashAccount>> LoadCashFile();
// Writes the accounts through the save protocol and drops the interim copy; false when the disk
// refused.
[[nodiscard]] bool SaveCashFile(const std::vector<StoredCashAccount>& accounts);
// Writes the interim copy "Data\Cash.new", which outranks the saved file at the next load, so that
// an entry made since the last save survives a crash; false when the disk refused.
[[nodiscard]] bool SaveCashFileInterim(const std::vector<StoredCashAccount>& accounts);

// The program-wide account list from the file: the accounts read replace the whole list, and the
// first becomes current. A rejected file leaves the list as it was.
void LoadCashAccounts();
// Writes the program-wide account list; false when the disk refused.
[[nodiscard]] bool SaveCashAccounts();
// The interim copy beside "Data\Cash.dat".
constexpr const char* kInterimCashFile = "Data\\Cash.new";
// The file image of the program-wide account list.
std::vector<uint8_t> CashAccountsImage();
// Writes an image of the account list to the interim copy.
[[nodiscard]] SaveResult SaveCashImageInterim(std::span<const uint8_t> image);

} // namespace qv
