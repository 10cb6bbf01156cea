// The Unix-domain socket server behind local services, with its poll loop.
#include "platform/LocalServer.h"

#include "platform/RuntimeFolder.h"

#include <cerrno>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace qv {
namespace {

// The most bytes one recv takes from a client per poll round.
constexpr size_t kReadChunk = 4096;
// Sent bytes are erased from the front of a client's buffer only once this many have gone, so the
// string is not shifted on every short send.
constexpr size_t kCompactAfter = 64 * 1024;

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path and its terminating NUL must both fit in sun_path. A path exactly as long as
    // sun_path is therefore refused.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// True when a server accepts connections at the path.
bool SomeoneListens(const sockaddr_un& address)
{
    // The probe socket is blocking, so connect gives a definite answer: a socket file with no
    // listener refuses the connection.
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

// Fail always returns false, so callers can return it directly. `error` may be null.
bool Fail(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
    return false;
}

std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Clears a socket left by a server that has gone; refuses anything else at the path.
bool ClearStalePath(const std::string& path, const sockaddr_un& address, std::string* error)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT || Fail(error, SystemError("cannot inspect the socket path"));
    // Only a socket owned by this effective user is ever replaced. A file, a folder or another
    // user's socket stays where it is.
    if (!S_ISSOCK(info.st_mode) || info.st_uid != ::geteuid())
        return Fail(error, "the socket path is taken by something else: " + path);
    if (SomeoneListens(address))
        return Fail(error, "another server is running at " + path);
    if (::unlink(path.c_str()) != 0)
        return Fail(error, SystemError("cannot remove the old socket"));
    return true;
}

} // namespace

// For example, with a maxLine of 5, partial_ "ab" and data "cd\nefghij": "abcd" is 4 bytes, fits
// and is pushed. Then "efghij" is 6 bytes, which is more than 5, so the framer fails.
bool LineFramer::feed(const char* data, size_t size, std::vector<std::string>& out)
{
    if (failed_)
        return false;
    const char* end = data + size;
    while (data < end) {
        const char* newline = static_cast<const char*>(std::memchr(data, '\n', size_t(end - data)));
        const char* stop = newline ? newline : end;
        // The test runs before appending and counts a trailing "\r" that is dropped later. A line
        // of maxLine bytes followed by "\r\n" therefore fails.
        if (partial_.size() + size_t(stop - data) > max_) {
            failed_ = true;
            partial_.clear();
            return false;
        }
        partial_.append(data, stop);
        // Bytes after the last newline stay in partial_ until a later feed completes them.
        if (!newline)
            break;
        if (!partial_.empty() && partial_.back() == '\r')
            partial_.pop_back();
        out.push_back(std::move(partial_));
        partial_.clear();
        data = newline + 1;
    }
    return true;
}

LocalServer::LocalServer(LocalServerLimits limits, std::function<void()> notify)
    : limits_(limits), notify_(std::move(notify))
{
}

LocalServer::~LocalServer() { stop(); }

bool LocalServer::start(const std::string& path, std::string* error)
{
    if (running())
        return Fail(error, "the server is already running");
    sockaddr_un address;
    if (!FillAddress(path, address))
        return Fail(error, "the socket path is empty or too long: " + path);
    if (!ClearStalePath(path, address, error))
        return false;
    // The listener is nonblocking, so acceptClients can loop until accept reports that no
    // connection is waiting.
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Fail(error, SystemError("cannot make a socket"));
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        std::string reason = SystemError("cannot bind the socket");
        ::close(fd);
        return Fail(error, reason);
    }
    int pipeFds[2];
    // The pipe carries wake-ups from other threads into poll. On any of these failures, the bound
    // socket file is removed again.
    if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 64) != 0 || ::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
        std::string reason = SystemError("cannot listen");
        ::close(fd);
        ::unlink(path.c_str());
        return Fail(error, reason);
    }
    // The descriptors are stored only once every step has succeeded, so a failed start leaves the
    // server as it was.
    listenFd_ = fd;
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    path_ = path;
    // stopping_ is cleared so that a server stopped earlier can be started again.
    stopping_ = false;
    // running() is true from here on, because it tests whether thread_ is joinable.
    thread_ = std::thread([this] { run(); });
    return true;
}

void LocalServer::stop()
{
    if (!running())
        return;
    // The flag is set before the wake-up, so the loop sees it as soon as poll returns. Joining
    // first means no descriptor is closed while the loop may still be polling it.
    stopping_ = true;
    wake();
    thread_.join();
    std::lock_guard lock(mutex_);
    for (auto& [id, client] : clients_)
        ::close(client.fd);
    clients_.clear();
    events_.clear();
    notifyDue_ = false;
    // Resetting to -1 makes a later wake() write nothing.
    for (int* fd : {&listenFd_, &wakeRead_, &wakeWrite_}) {
        ::close(*fd);
        *fd = -1;
    }
    ::unlink(path_.c_str());
}

std::vector<LocalServerEvent> LocalServer::takeEvents()
{
    std::vector<LocalServerEvent> taken;
    bool resume = false;
    {
        std::lock_guard lock(mutex_);
        // Every event is moved out under the lock, so the owner works on its copy while the loop
        // keeps adding events.
        taken.assign(std::make_move_iterator(events_.begin()), std::make_move_iterator(events_.end()));
        events_.clear();
        notifyDue_ = false;
        for (const LocalServerEvent& e : taken) {
            if (e.kind != LocalServerEvent::Line)
                continue;
            auto it = clients_.find(e.client);
            // Each Line taken frees one of its client's queued slots. These slots are counted
            // against maxQueuedLines in run(). A client already closed is skipped.
            if (it != clients_.end() && it->second.queuedLines > 0) {
                --it->second.queuedLines;
                resume = true;
            }
        }
    }
    // A client paused at its line limit is read again.
    if (resume)
        wake();
    return taken;
}

void LocalServer::send(uint64_t id, std::string_view bytes)
{
    {
        std::lock_guard lock(mutex_);
        auto it = clients_.find(id);
        if (it == clients_.end() || it->second.closing || it->second.dead)
            return;
        Client& client = it->second;
        // The unsent bytes are out.size() - outSent. For example, with a 1 MiB limit, 900 KiB
        // unsent and 200 KiB more, the total passes the limit: the client is marked dead and its
        // buffer dropped.
        if (client.out.size() - client.outSent + bytes.size() > limits_.maxOutput) {
            client.dead = true;
            client.out.clear();
            client.outSent = 0;
        } else {
            client.out.append(bytes);
        }
    }
    // The wake-up makes the loop rebuild its poll set, adding POLLOUT for the new bytes.
    wake();
}

void LocalServer::closeAfterSending(uint64_t id)
{
    {
        std::lock_guard lock(mutex_);
        auto it = clients_.find(id);
        if (it == clients_.end())
            return;
        it->second.closing = true;
    }
    wake();
}

size_t LocalServer::clientCount() const
{
    std::lock_guard lock(mutex_);
    return clients_.size();
}

size_t LocalServer::queuedEventCount() const
{
    std::lock_guard lock(mutex_);
    return events_.size();
}

void LocalServer::wake()
{
    // After stop() the pipe is closed, so there is nothing to wake.
    if (wakeWrite_ < 0)
        return;
    char byte = 1;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] ssize_t written = ::write(wakeWrite_, &byte, 1);
}

void LocalServer::pushEvent(LocalServerEvent event)
{
    // The owner is notified only when the queue goes from empty to non-empty. takeEvents clears
    // notifyDue_ so the next event notifies again.
    if (events_.empty())
        notifyDue_ = true;
    events_.push_back(std::move(event));
}

// A client is closed at once when dead. A closing one is closed only after every queued byte has
// been sent.
bool LocalServer::finished(const Client& client) const
{
    if (client.dead)
        return true;
    return client.closing && client.outSent == client.out.size();
}

void LocalServer::run()
{
    std::vector<pollfd> fds;
    std::vector<uint64_t> ids;
    while (!stopping_) {
        fds.clear();
        ids.clear();
        // Slot 0 is the wake pipe and slot 1 the listener. Clients follow from slot 2, in the same
        // order as `ids`.
        fds.push_back({wakeRead_, POLLIN, 0});
        fds.push_back({listenFd_, POLLIN, 0});
        int wait = -1;
        {
            std::lock_guard lock(mutex_);
            // closeSilent runs under the lock and also sets the poll timeout: -1 waits without
            // end, 0 returns at once.
            wait = closeSilent();
            for (auto& [id, client] : clients_) {
                short events = 0;
                // Reading pauses when a client has maxQueuedLines lines not yet taken. takeEvents
                // frees slots and wakes the loop to resume reading.
                if (!client.eof && !client.closing && !client.framer.failed() &&
                    client.queuedLines < limits_.maxQueuedLines)
                    events |= POLLIN;
                if (client.outSent < client.out.size())
                    events |= POLLOUT;
                // A socket polled for nothing would still report a hang-up at once, over and over.
                if (events == 0)
                    continue;
                fds.push_back({client.fd, events, 0});
                ids.push_back(id);
            }
        }
        // Any poll failure other than an interrupting signal ends the loop, and the thread
        // returns.
        if (::poll(fds.data(), fds.size(), wait) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN) {
            char drain[256];
            // The pipe is nonblocking, so draining stops once it is empty. All the wake-ups
            // collapse into this one pass.
            while (::read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        if (fds[1].revents & POLLIN)
            acceptClients();
        bool notify = false;
        {
            std::lock_guard lock(mutex_);
            for (size_t i = 0; i < ids.size(); ++i) {
                // The map was unlocked during poll, so each client is looked up again by id.
                auto it = clients_.find(ids[i]);
                if (it == clients_.end())
                    continue;
                short revents = fds[i + 2].revents;
                // A hang-up or an error is handed to readClient. There recv returns 0 or fails,
                // which marks the client eof or dead.
                if (revents & (POLLIN | POLLHUP | POLLERR))
                    readClient(ids[i], it->second);
                if (revents & POLLOUT)
                    writeClient(it->second);
            }
            // Every finished client, dead ones included, is closed and erased here, and a Closed
            // event is queued for it.
            for (auto it = clients_.begin(); it != clients_.end();) {
                if (!finished(it->second)) {
                    ++it;
                    continue;
                }
                ::close(it->second.fd);
                pushEvent({LocalServerEvent::Closed, it->first, {}});
                it = clients_.erase(it);
            }
            // The flag is read under the lock, but notify_ runs after the lock is released. This
            // lets the callback take events without locking the non-recursive mutex twice.
            notify = notifyDue_;
            notifyDue_ = false;
        }
        if (notify && notify_)
            notify_();
    }
}

void LocalServer::acceptClients()
{
    for (;;) {
        // The loop ends when accept fails, normally because no more connections are waiting.
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        std::lock_guard lock(mutex_);
        // When no room can be made, the newcomer is closed and the loop goes on to the next one.
        if (!makeRoom()) {
            ::close(fd);
            continue;
        }
        uint64_t id = nextId_++;
        // Ids come from an ever-increasing counter, so map order is connection order.
        clients_.try_emplace(id, fd, limits_.maxLine);
        pushEvent({LocalServerEvent::Connected, id, {}});
    }
}

bool LocalServer::makeRoom()
{
    if (roomFor())
        return true;
    // A burst of connections is accepted before their first lines are read: a client whose line is
    // already waiting is no idle one, so the silent are read before the oldest of them gives way.
    for (auto& [id, client] : clients_)
        if (!client.dead && !client.spoke)
            readClient(id, client);
    if (roomFor())
        return true;
    // Map order is id order, so the first silent client found is the oldest. Marking it dead takes
    // it out of roomFor's counts.
    for (auto& entry : clients_)
        if (!entry.second.dead && !entry.second.spoke) {
            entry.second.dead = true;
            return true;
        }
    // Every live client has spoken by now, so only an idle one can give way.
    return dropLongestIdle();
}

bool LocalServer::dropLongestIdle()
{
    Client* idlest = nullptr;
    for (auto& entry : clients_) {
        Client& c = entry.second;
        const bool busy = c.dead || c.closing || c.queuedLines > 0 || c.outSent < c.out.size();
        // The smallest lastActive is the client heard from or written to longest ago.
        if (!busy && (!idlest || c.lastActive < idlest->lastActive))
            idlest = &c;
    }
    if (!idlest)
        return false;
    idlest->dead = true;
    return true;
}

bool LocalServer::roomFor() const
{
    // Dead clients are not counted, since they are closed at the end of this poll round.
    size_t live = 0, silent = 0;
    for (const auto& entry : clients_) {
        if (entry.second.dead)
            continue;
        ++live;
        silent += entry.second.spoke ? 0 : 1;
    }
    return live < limits_.maxClients && silent < limits_.maxSilent;
}

int LocalServer::closeSilent()
{
    const auto now = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::time_point> next;
    bool closed = false;
    for (auto& [id, client] : clients_) {
        if (client.spoke || client.dead)
            continue;
        // For example, a client connected at t with a 30 s timeout is marked dead at any check
        // from t+30 s on.
        const auto due = client.connected + limits_.silentTimeout;
        if (due <= now)
            closed = client.dead = true;
        else if (!next || due < *next)
            next = due;
    }
    // A connection just closed is cleared after the poll, which must not wait for it.
    if (closed)
        return 0;
    if (!next)
        return -1;
    // Rounded up, so that the wait never ends just before the time.
    return int(std::chrono::ceil<std::chrono::milliseconds>(*next - now).count());
}

void LocalServer::readClient(uint64_t id, Client& client)
{
    if (client.eof || client.closing || client.framer.failed())
        return;
    char buffer[kReadChunk];
    // One chunk per call means each client gets at most kReadChunk bytes per poll round, so no
    // single sender starves the others.
    ssize_t n = ::recv(client.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0) {
        // A socket with nothing to read right now simply waits for the next poll.
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            client.dead = true;
        return;
    }
    if (n == 0) {
        // What was left of an unfinished line is not a request.
        client.eof = true;
        pushEvent({LocalServerEvent::Ended, id, {}});
        return;
    }
    std::vector<std::string> lines;
    // Lines completed before an overlong one in the same chunk are still delivered, followed by
    // LineTooLong. The failed framer then stops all further reads.
    bool ok = client.framer.feed(buffer, size_t(n), lines);
    if (!lines.empty())
        client.lastActive = std::chrono::steady_clock::now();
    for (std::string& line : lines) {
        client.spoke = true;
        // The limit is checked only before a read, so one chunk can push queuedLines past
        // maxQueuedLines.
        ++client.queuedLines;
        pushEvent({LocalServerEvent::Line, id, std::move(line)});
    }
    if (!ok)
        pushEvent({LocalServerEvent::LineTooLong, id, {}});
}

void LocalServer::writeClient(Client& client)
{
    while (client.outSent < client.out.size()) {
        // MSG_NOSIGNAL turns a peer that has closed into an EPIPE error, which marks the client
        // dead, rather than a SIGPIPE for the whole process.
        ssize_t n = ::send(client.fd, client.out.data() + client.outSent, client.out.size() - client.outSent,
                           MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                client.dead = true;
            // What was sent is dropped from the front, so a slow reader's buffer never holds more
            // than the limit and one chunk.
            if (client.outSent >= kCompactAfter) {
                client.out.erase(0, client.outSent);
                client.outSent = 0;
            }
            return;
        }
        client.outSent += size_t(n);
        client.lastActive = std::chrono::steady_clock::now();
    }
    // With everything sent, the buffer is emptied rather than compacted.
    client.out.clear();
    client.outSent = 0;
}

std::string LocalServerPath(std::string_view name)
{
    // With no runtime folder, the empty path makes start fail in FillAddress.
    std::optional<std::filesystem::path> folder = PrivateRuntimeFolder();
    return folder ? (*folder / std::string(name)).string() : std::string();
}

} // namespace qv
