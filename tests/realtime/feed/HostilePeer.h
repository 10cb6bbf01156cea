// A feed server that misbehaves as a test tells it to: a loopback listener made the program's feed
// server, which runs a script of frames over each connection it accepts.
#pragma once

#include "platform/ByteOrder.h"
#include "realtime/feed/FeedFrame.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace qv::test {

class HostilePeer {
public:
    // The script writes frames with Send until it is done or Send fails (the client went).
    using Script = std::function<void(HostilePeer& peer)>;

    explicit HostilePeer(Script script) : script_(std::move(script))
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener_, 4) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length) != 0)
            return;
        setenv("QV_FEED_SERVER", ("127.0.0.1:" + std::to_string(ntohs(a.sin_port))).c_str(), 1);
        thread_ = std::thread([this] { Run(); });
    }
    ~HostilePeer()
    {
        stop_ = true;
        if (listener_ >= 0)
            shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable())
            thread_.join();
        if (listener_ >= 0)
            close(listener_);
        unsetenv("QV_FEED_SERVER");
    }
    HostilePeer(const HostilePeer&) = delete;
    HostilePeer& operator=(const HostilePeer&) = delete;

    bool listening() const { return thread_.joinable(); }
    int connections() const { return connections_; }
    // False once the client has gone.
    bool Send(uint8_t kind, uint8_t code, std::span<const uint8_t> payload = {})
    {
        const std::vector<uint8_t> frame = EncodeFeedFrame(kind, code, payload);
        size_t sent = 0;
        while (sent < frame.size()) {
            const ssize_t n = send(client_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += size_t(n);
        }
        return true;
    }
    // Step 6 with its log-on answer (no agreement owed, no levels), then step 7 of the day.
    bool LogOn(uint16_t day)
    {
        uint8_t answer[8] = {};
        StoreU32(answer, 3);
        uint8_t dayBytes[2];
        StoreU16(dayBytes, day);
        return Send(kFeedStatus, 4) && Send(kFeedStatus, 5) && Send(kFeedStatus, 6, answer) &&
               Send(kFeedStatus, 7, dayBytes);
    }

private:
    void Run()
    {
        while (!stop_) {
            client_ = accept(listener_, nullptr, nullptr);
            if (client_ < 0)
                return;
            ++connections_;
            script_(*this);
            // Closed with the client's requests unread, the connection would be reset and the frames
            // sent lost: the server's side ends, and what the client still sends is read until it goes.
            shutdown(client_, SHUT_WR);
            timeval wait{5, 0}; // a hang guard, not a bound
            setsockopt(client_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            char sink[4096];
            while (recv(client_, sink, sizeof sink, 0) > 0) {
            }
            close(client_);
            client_ = -1;
        }
    }

    Script script_;
    int listener_ = -1;
    int client_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

} // namespace qv::test
