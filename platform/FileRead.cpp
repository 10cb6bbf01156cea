// Reading a file whole within bounds, refusing what is not an ordinary file.
#include "platform/FileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

FileRead ReadRegularFile(const std::filesystem::path& path, uint64_t limit)
{
    FileRead result;
    // Without O_NONBLOCK the open of a pipe waits for a writer; the test below then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.error = FileReadError::Unopenable;
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.error = FileReadError::NotRegular;
        return result;
    }
    if (uint64_t(info.st_size) > limit) {
        ::close(fd);
        result.error = FileReadError::TooLarge;
        return result;
    }
    result.bytes.reserve(size_t(info.st_size));
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            result.error = FileReadError::Failed;
        if (got <= 0)
            break;
        if (result.bytes.size() + size_t(got) > limit) {
            result.error = FileReadError::TooLarge;
            break;
        }
        result.bytes.insert(result.bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    if (result.error != FileReadError::None)
        result.bytes = {};
    return result;
}

} // namespace qv
