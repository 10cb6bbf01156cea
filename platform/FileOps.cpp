// POSIX implementations of the file semantics the program relies on.
#include "platform/FileOps.h"

#include "platform/FileRead.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace qv {

// Moves `from` to `to` only when `to` does not already exist; renameat2 with RENAME_NOREPLACE does
// this check and the move in one step.
bool RenameNoReplace(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Only EINVAL or ENOSYS (the flag or the call not supported) lead to the fallback; any other
    // error, such as EEXIST when the target is there, fails at once.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the no-replace flag: a hard link fails when the target exists.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

// Unlike RenameNoReplace, an existing `to` is replaced.
bool RenameReplace(const fs::path& from, const fs::path& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool ForceDelete(const fs::path& path)
{
    // A read-only file goes as any other here (the folder's mode decides), so no mode is changed:
    // a link's target, or another name of the same file, keeps its own.
    std::error_code ec;
    // symlink_status looks at a link itself, so a dangling link is still deleted, and a path
    // already gone counts as success.
    if (!fs::exists(fs::symlink_status(path, ec)))
        return true;
    fs::remove(path, ec);
    // Success is judged by the path being gone afterwards, not by what remove reported.
    return !fs::exists(fs::symlink_status(path, ec));
}

// Case-blind only for ASCII letters; '?' takes one character and '*' any run, empty included. On a
// mismatch after a star, the pattern restarts just after that star and the star takes one more
// name character: "*.TXT" on "a.txt" fails at 'a', retries from n=1, and matches the rest.
bool WildcardMatchNoCase(std::string_view pattern, std::string_view name)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    // starP stays npos until a star is seen, so a mismatch before any star fails outright.
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest of the name, so "abc*" matches "abc".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// Entries of every kind are taken, with no recursion. An error ends the walk and returns the names
// gathered so far, which is an empty list if the folder cannot be opened.
std::vector<std::string> FindFiles(const fs::path& folder, std::string_view pattern)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (WildcardMatchNoCase(pattern, name))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<uint64_t> FreeDiskSpace(const fs::path& path)
{
    struct statvfs info {};
    fs::path probe = path;
    std::error_code ec;
    // Climbs from a path that does not exist yet to its nearest existing ancestor, so a file still
    // to be made reports the space of its future volume. The loop stops at the root, whose parent
    // is itself.
    while (!probe.empty() && !fs::exists(probe, ec) && probe != probe.parent_path())
        probe = probe.parent_path();
    // A relative path with no existing part ends empty and is measured at the current folder.
    if (probe.empty())
        probe = ".";
    if (::statvfs(probe.c_str(), &info) != 0)
        return std::nullopt;
    // f_bavail counts the blocks open to unprivileged users; each block is f_frsize bytes.
    return uint64_t(info.f_bavail) * uint64_t(info.f_frsize);
}

bool SyncFolder(const fs::path& folder)
{
    // Syncing a folder's descriptor makes the names created, renamed or removed in it durable. An
    // empty path means the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const fs::path& path, uint64_t limit)
{
    FileRead read = ReadRegularFile(path, limit);
    if (read.error != FileReadError::None)
        return std::nullopt;
    return std::move(read.bytes);
}

bool WriteFileBytes(const fs::path& path, std::span<const uint8_t> bytes)
{
    std::FILE* f = OpenRegularFileForWriting(path, false);
    if (!f)
        return false;
    // Empty input writes nothing and succeeds if the open and the close do.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs even after a failed write, so the stream is always released; a failed close also
    // fails the call.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

ExclusiveFile::~ExclusiveFile() { close(); }

// The moved-from object keeps -1, so its destructor closes nothing.
ExclusiveFile::ExclusiveFile(ExclusiveFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

ExclusiveFile& ExclusiveFile::operator=(ExclusiveFile&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

bool ExclusiveFile::open(const fs::path& path, Mode mode)
{
    // Any descriptor already held is closed first, so a failed open leaves the object closed.
    close();
    int fd = -1;
    if (mode == Mode::Temporary || mode == Mode::TemporaryPrivate) {
        fd = CreateNewFile(path, mode == Mode::TemporaryPrivate ? 0600 : 0644);
    } else {
        // Create truncates only after the lock is held, so that a held file is never emptied.
        // A pipe or a device in the file's place is refused: opening or reading it could wait for ever.
        const int flags = mode == Mode::Read ? O_RDONLY : mode == Mode::ReadWrite ? O_RDWR : O_RDWR | O_CREAT | O_NOFOLLOW;
        fd = OpenRegularFile(path, flags);
    }
    if (fd < 0)
        return false;
    struct stat info {};
    // Create refuses a file with more than one link, or one fstat cannot read, so that truncating
    // it cannot empty the same data under another name.
    const bool writesThroughAnotherName = mode == Mode::Create && (::fstat(fd, &info) != 0 || info.st_nlink != 1);
    // LOCK_NB makes a file locked elsewhere fail at once instead of waiting.
    if (writesThroughAnotherName || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    if (mode == Mode::Create && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

bool ExclusiveFile::close()
{
    // fd_ becomes -1 even when close fails, so a descriptor is never closed twice.
    bool ok = fd_ < 0 || ::close(fd_) == 0;
    fd_ = -1;
    return ok;
}

std::optional<uint64_t> ExclusiveFile::size() const
{
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return std::nullopt;
    return uint64_t(st.st_size);
}

namespace {

// Reads until n bytes are in or the file ends; the count read, or -1 on error.
template <typename ReadSome>
long long ReadFully(void* out, size_t n, ReadSome readSome)
{
    size_t total = 0;
    while (total < n) {
        // `total` goes to the callback as the count done so far, so a positioned read can advance
        // its own offset.
        ssize_t got = readSome(static_cast<char*>(out) + total, n - total, total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        // End of file returns the short count instead of an error.
        if (got == 0)
            break;
        total += size_t(got);
    }
    return (long long)total;
}

} // namespace

long long ExclusiveFile::read(void* out, size_t n)
{
    if (fd_ < 0)
        return -1;
    return ReadFully(out, n, [this](char* to, size_t count, size_t) { return ::read(fd_, to, count); });
}

long long ExclusiveFile::readAt(uint64_t offset, void* out, size_t n) const
{
    if (fd_ < 0)
        return -1;
    // pread leaves the file position unchanged.
    return ReadFully(out, n, [this, offset](char* to, size_t count, size_t done) {
        return ::pread(fd_, to, count, off_t(offset + done));
    });
}

bool ExclusiveFile::readAll(std::vector<uint8_t>& out, uint64_t limit)
{
    auto total = size();
    // Reading always starts at offset 0, whatever the current position; a size above `limit` fails
    // before anything is read.
    if (!total || *total > limit || !seek(0))
        return false;
    out.resize(*total);
    // A file that shrinks between size() and the read gives a short count and false.
    return read(out.data(), out.size()) == (long long)out.size();
}

bool ExclusiveFile::write(const void* data, size_t n)
{
    size_t done = 0;
    while (done < n) {
        ssize_t put = ::write(fd_, static_cast<const char*>(data) + done, n - done);
        if (put < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure, so the loop cannot spin for ever.
        if (put <= 0)
            return false;
        done += size_t(put);
    }
    return true;
}

bool ExclusiveFile::sync() { return fd_ >= 0 && ::fsync(fd_) == 0; }

bool ExclusiveFile::resize(uint64_t size) { return fd_ >= 0 && ::ftruncate(fd_, off_t(size)) == 0; }

bool ExclusiveFile::seek(uint64_t offset)
{
    // Success needs lseek to land exactly on the asked offset.
    return fd_ >= 0 && ::lseek(fd_, off_t(offset), SEEK_SET) == off_t(offset);
}

} // namespace qv
