// The program's registry key "Software\Pelmor-Information\Quorvantis" and its sections, kept in a
// text file in the user's configuration folder and rewritten atomically on every change.
#pragma once

#include "platform/WriterResults.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qv {

class Registry {
public:
    static constexpr const char* kKeyPath = "Software\\Pelmor-Information\\Quorvantis";

    // The process-wide store, kept in $QV_CONFIG_HOME, $XDG_CONFIG_HOME/Quorvantis or
    // ~/.config/Quorvantis, file "registry.ini".
    static Registry& Instance();
    static std::filesystem::path DefaultFile();

    explicit Registry(std::filesystem::path file);

    // The largest file read: settings of a few kilobytes each stay far below it.
    static constexpr uint64_t kFileLimit = 4u << 20;

    // A file the load could not use whole (larger than kFileLimit, a line the store never writes, or
    // cut short of its last line end) is set aside as "registry.bad" before any save could write over
    // it; what did read is kept. Its new name, given once, for the start-up to tell the user.
    std::optional<std::filesystem::path> takeSetAside();
    // Whether any setting is held (what a damaged file gave).
    bool holdsSettings() const;

    // Points the store at another file and loads it (tests use a temporary folder).
    void reopen(std::filesystem::path file);
    const std::filesystem::path& file() const { return file_; }

    // Section "" is the key itself ("WinCoord", "signal"); others are its sub-keys ("Settings").
    std::optional<std::string> getString(const std::string& section, const std::string& name) const;
    std::optional<uint32_t> getU32(const std::string& section, const std::string& name) const;
    std::optional<std::vector<uint8_t>> getBinary(const std::string& section, const std::string& name) const;

    // Each change saves the whole key at once, unless it changed nothing and the file already holds
    // the key. A value whose save failed stays in memory, the key stays ahead of its file, and the
    // next save writes it too.
    // The set functions say whether the key is on disk now, for a caller that tells the user itself;
    // remove is false also when there was no such value.
    [[nodiscard]] bool setString(const std::string& section, const std::string& name, const std::string& value);
    [[nodiscard]] bool setU32(const std::string& section, const std::string& name, uint32_t value);
    [[nodiscard]] bool setBinary(const std::string& section, const std::string& name, const std::vector<uint8_t>& value);
    [[nodiscard]] bool remove(const std::string& section, const std::string& name);
    // The put functions leave a failure to the keeper: it holds the key as a store ("registry.ini"),
    // writes it again when the command ends and tells the user once, however many values failed.
    void putString(const std::string& section, const std::string& name, const std::string& value);
    void putU32(const std::string& section, const std::string& name, uint32_t value);
    void putBinary(const std::string& section, const std::string& name, const std::vector<uint8_t>& value);
    void drop(const std::string& section, const std::string& name);

    // For the keeper: the key as its file would hold it, whether the file lags behind it, and a save.
    std::string text() const;
    bool aheadOfFile() const;
    [[nodiscard]] bool saveNow();

private:
    struct Value {
        char type; // 's' text, 'd' 32-bit number, 'b' bytes
        std::string data;
        bool operator==(const Value&) const = default;
    };
    using Section = std::map<std::string, Value>;

    void load();
    // Reads the lines into the sections; false when one of them is none the store writes.
    bool readLines(const std::string& text);
    void setAside();
    std::string textLocked() const;
    [[nodiscard]] bool save();
    // The value in memory, then saved when it changed or the file lags; false when the file lags.
    bool change(const std::string& section, const std::string& name, Value value);
    bool erase(const std::string& section, const std::string& name);
    const Value* find(const std::string& section, const std::string& name) const;

    std::filesystem::path file_;
    std::optional<std::filesystem::path> setAside_;
    std::map<std::string, Section> sections_;
    bool ahead_ = false; // the last save failed: memory holds what the file does not
    mutable std::mutex mutex_;
};

} // namespace qv
