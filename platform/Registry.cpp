// Registry store: "[section]" lines, then "name=type:value" lines with escaped texts.
#include "platform/Registry.h"

#include "platform/FileOps.h"
#include "platform/FileRead.h"
#include "platform/ProgramExit.h"

#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace qv {
namespace {

// Keeps each text on one line of the file. Backslash, line ends and NUL become two-character
// escapes, so no raw NUL reaches the file, which readLines would treat as damage.
std::string Escape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        default: out += c;
        }
    }
    return out;
}

// Reverses Escape. An unknown escape gives its second character ("\x" reads as "x"), and a lone
// backslash at the very end is kept.
std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        char c = s[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == '0' ? '\0' : c;
    }
    return out;
}

// Writes two upper-case digits per byte, high nibble first: byte 200 gives "C8" (200 >> 4 is 12,
// 200 & 15 is 8).
std::string ToHex(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Accepts either case. An odd length or any non-hex digit gives nullopt, which readLines counts as
// an unsound line.
std::optional<std::string> FromHex(const std::string& hex)
{
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (hex.size() % 2)
        return std::nullopt;
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += char(hi << 4 | lo);
    }
    return out;
}

// The folder of the registry file and the parents it lacks, each made readable by the user alone;
// the program's own folder is closed again when an earlier run left it open to others.
void MakePrivateFolder(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // Absent folders are collected before creating them, so only those get their permissions
    // replaced. Existing parents such as the home folder are left as they are.
    std::vector<fs::path> missing;
    for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path())
            break;
    }
    // Errors are kept in ec and not reported here.
    fs::create_directories(folder, ec);
    for (const fs::path& p : missing)
        fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace, ec);
    // symlink_status does not follow links, so a link with this name is not touched.
    if (folder.filename() == "Quorvantis" && fs::is_directory(fs::symlink_status(folder, ec)))
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
}

} // namespace

std::filesystem::path Registry::DefaultFile()
{
    // An empty variable counts as unset. QV_CONFIG_HOME holds the file directly, while the other
    // two get the program's subfolder. With no HOME, the path is relative to the working folder.
    if (const char* own = std::getenv("QV_CONFIG_HOME"); own && *own)
        return std::filesystem::path(own) / "registry.ini";
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "Quorvantis" / "registry.ini";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".config" / "Quorvantis" / "registry.ini";
}

Registry& Registry::Instance()
{
    static Registry registry(DefaultFile());
    return registry;
}

Registry::Registry(std::filesystem::path file) : file_(std::move(file)) { load(); }

void Registry::reopen(std::filesystem::path file)
{
    std::lock_guard lock(mutex_);
    file_ = std::move(file);
    // Drops everything from the previous file, including a pending set-aside name and the lag
    // flag, so the old file's failed save cannot force a save of the new one.
    sections_.clear();
    setAside_.reset();
    ahead_ = false;
    load();
}

void Registry::load()
{
    // A file an earlier version left open to others is closed at once, not only at the next save.
    std::error_code ec;
    // Only an ordinary file at the path itself, not a link, has its mode replaced.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(file_, ec))) {
        std::filesystem::permissions(file_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::replace, ec);
        MakePrivateFolder(file_.parent_path());
    }
    // A pipe or a device in the file's place reads as no settings, as a missing file does, and the
    // next save puts a file there.
    const FileRead read = ReadRegularFile(file_, kFileLimit);
    // A file over kFileLimit is not read at all: it is renamed aside and the store starts empty.
    if (read.error == FileReadError::TooLarge) {
        setAside();
        return;
    }
    const std::string text(read.bytes.begin(), read.bytes.end());
    // Every line the store writes ends with a line end, so a file cut short ends without one.
    const bool whole = readLines(text) && (text.empty() || text.back() == '\n');
    if (!whole)
        setAside();
}

bool Registry::readLines(const std::string& text)
{
    std::istringstream in(text);
    std::string line, section;
    // Escape never writes a NUL, so any NUL marks the text unsound, yet the lines are still read.
    bool sound = text.find('\0') == std::string::npos;
    while (std::getline(in, line)) {
        // The ';' line that textLocked writes first is skipped here.
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            // Values before any header go to section "", which textLocked writes as "[]".
            section = Unescape(line.substr(1, line.size() - 2));
            continue;
        }
        size_t eq = line.find('=');
        // "x=d:42" has eq 1, type 'd' and raw "42". "x=d:" is an empty value; "x=d" is rejected. A
        // rejected line is skipped and flagged, and later lines are still read, so whatever is
        // readable is kept.
        if (eq == std::string::npos || line.size() < eq + 3 || line[eq + 2] != ':') {
            sound = false;
            continue;
        }
        char type = line[eq + 1];
        std::string raw = line.substr(eq + 3);
        std::string name = Unescape(line.substr(0, eq));
        // A 'b' line with bad hex gets no bytes and then, not being 's' or 'd', is flagged like an
        // unknown type.
        std::optional<std::string> bytes = type == 'b' ? FromHex(raw) : std::nullopt;
        if (bytes)
            sections_[section][name] = Value{type, *bytes};
        else if (type == 's' || type == 'd')
            sections_[section][name] = Value{type, Unescape(raw)};
        else
            sound = false;
    }
    return sound;
}

void Registry::setAside()
{
    // Tries the file's name with ".bad" first, then its stem followed by 1, 2 and so on.
    std::filesystem::path aside = file_;
    aside.replace_extension(".bad");
    for (int n = 1; n < 1000 && !RenameNoReplace(file_, aside); ++n) {
        std::error_code ec;
        // A failed rename while the target name is free is no name clash, so the search stops and
        // nothing is recorded.
        if (!std::filesystem::exists(aside, ec))
            return;
        aside = file_.parent_path() / (file_.stem().string() + std::to_string(n) + ".bad");
    }
    std::error_code ec;
    // Recorded only when the file really left its place, so takeSetAside never reports a rename
    // that did not happen.
    if (!std::filesystem::exists(file_, ec))
        setAside_ = aside;
}

bool Registry::holdsSettings() const
{
    std::lock_guard lock(mutex_);
    return !sections_.empty();
}

std::optional<std::filesystem::path> Registry::takeSetAside()
{
    std::lock_guard lock(mutex_);
    return std::exchange(setAside_, std::nullopt);
}

// The caller holds mutex_. std::map keeps sections and names sorted, so the same settings always
// give the same text.
std::string Registry::textLocked() const
{
    std::ostringstream out;
    out << "; " << kKeyPath << "\n";
    for (const auto& [section, values] : sections_) {
        out << '[' << Escape(section) << "]\n";
        for (const auto& [name, value] : values) {
            std::string text = value.type == 'b' ? ToHex(value.data) : Escape(value.data);
            std::string escapedName = Escape(name);
            out << escapedName << '=' << value.type << ':' << text << '\n';
        }
    }
    return out.str();
}

std::string Registry::text() const
{
    std::lock_guard lock(mutex_);
    return textLocked();
}

bool Registry::aheadOfFile() const
{
    std::lock_guard lock(mutex_);
    return ahead_;
}

bool Registry::saveNow()
{
    std::lock_guard lock(mutex_);
    return save();
}

bool Registry::save()
{
    // Set first, so every early return below leaves the key marked ahead of its file.
    ahead_ = true;
    MakePrivateFolder(file_.parent_path());
    // Once ProgramFaultNoted is true, nothing is written and the key stays ahead.
    if (ProgramFaultNoted())
        return false;
    // A new file written whole and forced to the disk, then put in place of the old one.
    auto temp = file_;
    // The process id keeps two running copies from sharing one temporary name.
    temp += ".tmp" + std::to_string(::getpid());
    const std::string text = textLocked();
    // It holds the passwords: a new file readable by the user alone (an older, open one is replaced).
    ForceDelete(temp);
    ExclusiveFile file;
    bool written = file.open(temp, ExclusiveFile::Mode::TemporaryPrivate) && file.write(text.data(), text.size()) &&
                   file.sync();
    // close runs even after a failed write, and any failure deletes the temporary file so none is
    // left behind.
    if (!file.close() || !written || !RenameReplace(temp, file_)) {
        ForceDelete(temp);
        return false;
    }
    SyncFolder(file_.parent_path());
    // Cleared only after the rename and the folder sync have both been done.
    ahead_ = false;
    return true;
}

const Registry::Value* Registry::find(const std::string& section, const std::string& name) const
{
    auto s = sections_.find(section);
    if (s == sections_.end())
        return nullptr;
    auto v = s->second.find(name);
    return v == s->second.end() ? nullptr : &v->second;
}

std::optional<std::string> Registry::getString(const std::string& section, const std::string& name) const
{
    std::lock_guard lock(mutex_);
    const Value* v = find(section, name);
    if (!v || v->type != 's')
        return std::nullopt;
    return v->data;
}

std::optional<uint32_t> Registry::getU32(const std::string& section, const std::string& name) const
{
    std::lock_guard lock(mutex_);
    const Value* v = find(section, name);
    if (!v || v->type != 'd')
        return std::nullopt;
    char* end = nullptr;
    unsigned long n = std::strtoul(v->data.c_str(), &end, 10);
    // Nothing parsed, or anything left after the digits, reads as absent: "12x" and "" both give
    // nullopt.
    if (end == v->data.c_str() || *end)
        return std::nullopt;
    return uint32_t(n);
}

std::optional<std::vector<uint8_t>> Registry::getBinary(const std::string& section, const std::string& name) const
{
    std::lock_guard lock(mutex_);
    const Value* v = find(section, name);
    if (!v || v->type != 'b')
        return std::nullopt;
    return std::vector<uint8_t>(v->data.begin(), v->data.end());
}

bool Registry::change(const std::string& section, const std::string& name, Value value)
{
    std::lock_guard lock(mutex_);
    // operator[] creates a missing section and entry. A new entry's type is NUL, so it never
    // equals the given value and is always saved.
    Value& held = sections_[section][name];
    // Setting the same value twice writes once. After a failed save, even an unchanged value
    // saves, to bring the file level.
    if (held == value && !ahead_)
        return true;
    held = std::move(value);
    return save();
}

bool Registry::setString(const std::string& section, const std::string& name, const std::string& value)
{
    return change(section, name, Value{'s', value});
}

bool Registry::setU32(const std::string& section, const std::string& name, uint32_t value)
{
    return change(section, name, Value{'d', std::to_string(value)});
}

bool Registry::setBinary(const std::string& section, const std::string& name, const std::vector<uint8_t>& value)
{
    return change(section, name, Value{'b', std::string(value.begin(), value.end())});
}

void Registry::putString(const std::string& section, const std::string& name, const std::string& value)
{
    change(section, name, Value{'s', value});
}

void Registry::putU32(const std::string& section, const std::string& name, uint32_t value)
{
    change(section, name, Value{'d', std::to_string(value)});
}

void Registry::putBinary(const std::string& section, const std::string& name, const std::vector<uint8_t>& value)
{
    change(section, name, Value{'b', std::string(value.begin(), value.end())});
}

void Registry::drop(const std::string& section, const std::string& name) { erase(section, name); }

bool Registry::remove(const std::string& section, const std::string& name) { return erase(section, name); }

bool Registry::erase(const std::string& section, const std::string& name)
{
    std::lock_guard lock(mutex_);
    auto s = sections_.find(section);
    // An absent section or name returns false without saving. A section emptied here stays in the
    // map and is written as a bare header.
    if (s == sections_.end() || !s->second.erase(name))
        return false;
    return save();
}

} // namespace qv
