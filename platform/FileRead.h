// Reading a file whole within bounds: only an ordinary file is read, never a pipe or a device that
// could hold the reader or its memory without end.
#pragma once

#include <cstdint>
#include <filesystem>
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

} // namespace qv
