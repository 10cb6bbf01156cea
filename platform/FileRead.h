// Reading a file whole within bounds: only an ordinary file is read, never a pipe or a device that
// could hold the reader or its memory without end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qv {

// Why a file's bytes could not be read.
enum class FileReadError { None, Unopenable, NotRegular, TooLarge, Failed };

struct FileRead {
    std::vector<uint8_t> bytes;
    FileReadError error = FileReadError::None;
};

// The bytes of an ordinary file of at most `limit` bytes. A pipe, a device or a folder is refused
// without waiting on it, and a file that grows past the limit while it is read is refused.
FileRead ReadRegularFile(const std::filesystem::path& path, uint64_t limit);

// The same as text; nothing when the file is missing, refused or larger than the limit.
std::optional<std::string> ReadRegularText(const std::filesystem::path& path, uint64_t limit);

// A descriptor of an ordinary file opened with the open(2) flags given (and `mode` when they create
// it), or -1. A pipe, a device or a folder in the file's place is refused without waiting on it.
int OpenRegularFile(const std::filesystem::path& path, int flags, unsigned mode = 0644);

// An ordinary file opened for binary reading, or null; the caller closes it.
std::FILE* OpenRegularFileForReading(const std::filesystem::path& path);

// Whether the path names an ordinary file that opens for reading.
bool RegularFileOpens(const std::filesystem::path& path);

} // namespace qv
