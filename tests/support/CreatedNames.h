// The names made in a folder tree while a piece of code runs, as the system reports them (inotify):
// the temporaries a writer makes are found from what it does, not from a list of names.
#pragma once

#include <filesystem>
#include <set>
#include <sys/inotify.h>
#include <unistd.h>
#include <map>
#include <vector>

namespace qv::test {

class CreatedNames {
public:
    // Watches the folder and every folder below it as they are now.
    explicit CreatedNames(const std::filesystem::path& root) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        watch(root);
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(root, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->is_directory(error) && !it->is_symlink(error))
                watch(it->path());
    }
    ~CreatedNames()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    CreatedNames(const CreatedNames&) = delete;
    CreatedNames& operator=(const CreatedNames&) = delete;

    // Every path made (by open, link or mkdir) since the watch began or the last call.
    std::set<std::filesystem::path> take()
    {
        std::set<std::filesystem::path> made;
        alignas(inotify_event) char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_CREATE) && event->len > 0 && folders_.count(event->wd))
                    made.insert(folders_[event->wd] / event->name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return made;
    }

private:
    void watch(const std::filesystem::path& folder)
    {
        const int wd = ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE);
        if (wd >= 0)
            folders_[wd] = folder;
    }

    int fd_;
    std::map<int, std::filesystem::path> folders_;
};

} // namespace qv::test
