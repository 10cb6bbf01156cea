// Reading a file whole within bounds and opening files, refusing what is not an ordinary file.
#include "platform/FileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {

// Opens without waiting, then keeps the descriptor only for an ordinary file. Without O_NONBLOCK
// the open of a pipe waits for a writer (or a reader) before any test could refuse it.
int OpenChecked(const std::filesystem::path& path, int flags, unsigned mode, FileReadError& error)
{
    // O_CLOEXEC keeps the descriptor out of any program this process later starts with exec.
    // O_NONBLOCK is always added here and taken off again below unless the caller asked for it.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        // Only a missing name or a missing folder on the way counts as Missing. Every other
        // refusal, such as a denied permission or a link refused by O_NOFOLLOW, is Unopenable.
        error = errno == ENOENT || errno == ENOTDIR ? FileReadError::Missing : FileReadError::Unopenable;
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = FileReadError::NotRegular;
        // Callers that get only -1 back (OpenRegularFile, CreateNewFile) find a reason for the
        // refusal in errno.
        errno = ENXIO;
        return -1;
    }
    // If F_GETFL fails, the descriptor stays nonblocking. On an ordinary file this changes nothing
    // about how reads and writes behave.
    if (!(flags & O_NONBLOCK)) {
        const int status = ::fcntl(fd, F_GETFL);
        if (status != -1)
            ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    }
    error = FileReadError::None;
    return fd;
}

} // namespace

FileRead ReadRegularFile(const std::filesystem::path& path, uint64_t limit)
{
    FileRead result;
    const int fd = OpenChecked(path, O_RDONLY, 0, result.error);
    if (fd < 0)
        return result;
    struct stat info {};
    // When fstat fails, `info` stays zeroed, so the size test below picks Failed. With a limit of
    // 100 and st_size 150, it picks TooLarge.
    if (::fstat(fd, &info) != 0 || uint64_t(info.st_size) > limit) {
        ::close(fd);
        result.error = uint64_t(info.st_size) > limit ? FileReadError::TooLarge : FileReadError::Failed;
        return result;
    }
    // The size is at most `limit` here, so the reservation stays within the bound.
    result.bytes.reserve(size_t(info.st_size));
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        // A read cut short by a signal is tried again rather than taken as an error.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            result.error = FileReadError::Failed;
        // A count of 0 is end of file. A negative count has just set Failed and ends the loop as
        // well.
        if (got <= 0)
            break;
        // The file may have grown since fstat. For example, with a limit of 100, 80 bytes already
        // held and 30 more read, 110 > 100 gives TooLarge.
        if (result.bytes.size() + size_t(got) > limit) {
            result.error = FileReadError::TooLarge;
            break;
        }
        result.bytes.insert(result.bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    // Any error drops the bytes, so a partial read is never handed back as the file's content.
    if (result.error != FileReadError::None)
        result.bytes = {};
    return result;
}

std::optional<std::string> ReadRegularText(const std::filesystem::path& path, uint64_t limit)
{
    const FileRead read = ReadRegularFile(path, limit);
    if (read.error != FileReadError::None)
        return std::nullopt;
    return std::string(read.bytes.begin(), read.bytes.end());
}

int OpenRegularFile(const std::filesystem::path& path, int flags, unsigned mode)
{
    FileReadError error = FileReadError::None;
    return OpenChecked(path, flags, mode, error);
}

int CreateNewFile(const std::filesystem::path& path, unsigned mode)
{
    // unlink removes a link itself and refuses a folder; a name already gone is no failure.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return -1;
    FileReadError error = FileReadError::None;
    // O_EXCL with O_NOFOLLOW makes the open fail if anything, a link included, took the name after
    // the unlink.
    return OpenChecked(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, mode, error);
}

std::FILE* OpenRegularFileForReading(const std::filesystem::path& path)
{
    const int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0)
        return nullptr;
    // Once fdopen succeeds, the FILE owns the descriptor and fclose closes it. When fdopen fails,
    // the descriptor is closed here instead.
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file)
        ::close(fd);
    return file;
}

bool RegularFileOpens(const std::filesystem::path& path)
{
    const int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

std::FILE* OpenRegularFileForWriting(const std::filesystem::path& path, bool append)
{
    const int fd = OpenRegularFile(path, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC));
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, append ? "ab" : "wb");
    if (!file)
        ::close(fd);
    return file;
}

bool HoldsOtherThanAFile(const std::filesystem::path& path)
{
    struct stat info {};
    // stat follows links. A path that cannot be inspected, a missing one included, gives false.
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

bool RegularFileWritable(const std::filesystem::path& path)
{
    // There is no O_TRUNC, so an existing file keeps its bytes. A missing one is left behind, made
    // empty.
    const int fd = OpenRegularFile(path, O_WRONLY | O_CREAT);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace qv
