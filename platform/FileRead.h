// Opening files safely: a file is read whole within bounds, and opened for reading or writing, only
// when it is an ordinary file, never a pipe or a device that could hold the caller or its memory
// without end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qv {

// Why a file's bytes could not be read.
// Missing: nothing at the path (or a folder on the way is missing); Unopenable: something is there
// that the system refuses to open.
enum class FileReadError { None, Missing, Unopenable, NotRegular, TooLarge, Failed };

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

// A new ordinary file made at the path for writing (O_CREAT | O_EXCL | O_NOFOLLOW), never opened
// through what stood there: a leftover file, a link or a second name of another file at the path is
// removed first (a link is not followed, so its target is left as it was); -1 when a folder stands
// there or something takes the name again before the file is made.
int CreateNewFile(const std::filesystem::path& path, unsigned mode = 0644);

// An ordinary file opened for binary reading, or null; the caller closes it.
std::FILE* OpenRegularFileForReading(const std::filesystem::path& path);

// Whether the path names an ordinary file that opens for reading.
bool RegularFileOpens(const std::filesystem::path& path);

// An ordinary file opened for binary writing, made when missing, emptied first or appended to; or
// null, the caller closes it. A pipe, a device or a folder at the path is refused at once: the open
// of a pipe would wait for a reader, and a device would swallow or refuse the bytes unseen.
std::FILE* OpenRegularFileForWriting(const std::filesystem::path& path, bool append);

// Whether something other than an ordinary file stands at the path, links followed: a pipe, a device
// or a folder. Nothing is opened, so a pipe is told without waiting on it; a missing path holds none.
bool HoldsOtherThanAFile(const std::filesystem::path& path);

// Whether a writer that opens the path itself (a printer's file) may be given it: an ordinary file
// there, or a new one made empty, opens for writing. What is there is left as it is.
bool RegularFileWritable(const std::filesystem::path& path);

} // namespace qv
