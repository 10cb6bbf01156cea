// The program's registry key "Software\Pelmor-Information\Quorvantis" and its sections, kept in a
// text file in the user's configuration folder and rewritten atomically on every change.
#pragma once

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

    bool setString(const std::string& section, const std::string& name, const std::string& value);
    bool setU32(const std::string& section, const std::string& name, uint32_t value);
    bool setBinary(const std::string& section, const std::string& name, const std::vector<uint8_t>& value);
    bool remove(const std::string& section, const std::string& name);

private:
    struct Value {
        char type; // 's' text, 'd' 32-bit number, 'b' bytes
        std::string data;
    };
    using Section = std::map<std::string, Value>;

    void load();
    // Reads the lines into the sections; false when one of them is none the store writes.
    bool readLines(const std::string& text);
    void setAside();
    bool save() const;
    bool set(const std::string& section, const std::string& name, Value value);
    const Value* find(const std::string& section, const std::string& name) const;

    std::filesystem::path file_;
    std::optional<std::filesystem::path> setAside_;
    std::map<std::string, Section> sections_;
    mutable std::mutex mutex_;
};

} // namespace qv
