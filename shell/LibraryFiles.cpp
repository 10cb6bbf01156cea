// Reading the table library's folder for its button.
#include "shell/LibraryFiles.h"

#include "platform/FileRead.h"

#include <algorithm>
#include <sstream>
#include <system_error>

namespace qv {
namespace {

// Only ASCII capitals are lowered; other bytes pass unchanged, so the extension test ignores case
// only for ASCII letters.
std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return text;
}

// Far above any table design: a larger file is not one.
constexpr uint64_t kLibraryFileLimit = 4u << 20;

// A file counts only when it is a regular file within the 4 MiB limit and its first three lines
// each start with '!'; the second gives the title, the third the description. The entry is written
// only once all three lines pass, so a refused file leaves it untouched.
bool ReadLibraryFile(const std::filesystem::path& path, LibraryEntry& entry)
{
    // Read only when it is an ordinary file: a pipe put in the folder would hold the listing.
    const std::optional<std::string> text = ReadRegularText(path, kLibraryFileLimit);
    if (!text)
        return false;
    std::istringstream in(*text);
    std::string lines[3];
    for (std::string& line : lines) {
        if (!std::getline(in, line) || line.empty() || line.front() != '!')
            return false;
    }
    entry.file = true;
    entry.text = path.filename().string();
    entry.title = LibraryLineText(lines[1]);
    entry.description = LibraryLineText(lines[2]);
    return true;
}

} // namespace

// The first character (the '!' in library files) is dropped, then leading and trailing blanks.
// Example: "!  Sales report \r" gives "Sales report"; the trimmed '\r' covers files with CRLF line
// ends.
std::string LibraryLineText(const std::string& line)
{
    if (line.empty())
        return {};
    const char* blanks = " \t\r\n";
    std::string text = line.substr(1);
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The two fixed command entries always come first. An error while reading the folder ends the scan
// quietly, keeping what was found. Sorting the paths gives a stable order, and files that fail
// ReadLibraryFile are skipped without using up a place.
std::vector<LibraryEntry> BuildLibraryEntries(const std::filesystem::path& folder, const std::string& extension)
{
    std::vector<LibraryEntry> entries;
    entries.push_back({false, "Open library folder...", {}, {}, kOpenFolderIcon, 16});
    entries.push_back({false, "Add current table to library", {}, {}, kAddTableIcon, 16});

    std::error_code error;
    std::vector<std::filesystem::path> files;
    std::string wanted = Lower(extension);
    // path::extension includes the dot, so the wanted text gets one: "TBL" becomes ".tbl", which
    // matches "a.Tbl".
    wanted.insert(wanted.begin(), '.');
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && Lower(it->path().extension().string()) == wanted)
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& path : files) {
        // The 2 allows for the two fixed entries, so at most kLibraryFilesKept files are listed.
        if (entries.size() >= kLibraryFilesKept + 2)
            break;
        LibraryEntry entry;
        if (ReadLibraryFile(path, entry))
            entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace qv
