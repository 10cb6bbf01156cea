// Member messaging: collection, distribution, the lists, posting and sending.
#include "realtime/messaging/MemberMessaging.h"

#include "platform/ByteOrder.h"
#include "platform/Clock.h"
#include "platform/MessageDispatch.h"
#include "platform/Registry.h"
#include "realtime/FeedStates.h"
#include "realtime/IntradayState.h"
#include "realtime/TimerQueue.h"
#include "realtime/feed/RTFeedClient.h"

#include <utility>

namespace qv {
namespace {

// Member messaging takes message pieces from the feed thread, builds whole records from them in
// per-slot queues, and wakes the user-interface thread through a message target that sorts
// finished records into the inbox and contacts. Messages the user posts, profile changes and
// contact choices wait until a connection is up. SendWaiting then sends each one as a begin, chunk
// and end sequence and keeps sent member messages in the sent queue. A timer on the same target
// polls the server and retries the sends. A refused nickname is stored under a lock and shown
// through a hook, and subscribed listeners are told after each change.
constexpr uint32_t kMsgCollected = WM_USER + 93; // from the feed thread: a record was collected
constexpr uint32_t kMsgNickname = WM_USER + 94;  // from the feed thread: the nickname was refused
constexpr const char* kPolicySection = "RTComms2004";
constexpr const char* kPolicyName = "MessagingPolicy";

// Runs the feed thread's notices and the poll's timer on the user-interface thread.
class MessagingWindow : public MessageTarget {
public:
    // Runs on the user-interface thread. Returns 1 for the three messages it handles and 0 for any
    // other.
    intptr_t onProgramMessage(uint32_t message, uintptr_t, intptr_t) override
    {
        MemberMessaging& m = TheMemberMessaging();
        switch (message) {
        // The messageArrived hook fires only when Distribute reports arrivals. Listeners hear of
        // every distribution through Changed.
        case kMsgCollected:
            if (m.Distribute())
                if (const auto& arrived = TheMemberMessagingHooks().messageArrived)
                    arrived();
            return 1;
        case kMsgNickname: m.RemindNicknameReport(); return 1;
        case kWindowTimerMessage: m.Poll(); return 1;
        default: return 0;
        }
    }
};

// A single function-local target, created on first use, so feed-thread notices and the poll timer
// reach the same object.
MessagingWindow& Window()
{
    static MessagingWindow window;
    return window;
}

// The default profile is the user's own record, with accepting, shown-connected and alerts on. The
// member number keeps its default.
ContactRecord DefaultProfile()
{
    ContactRecord p;
    p.flags = kContactOwn | kContactAccepts | kContactShowsConnected | kContactAlerts;
    return p;
}

// Reads no more than the node's buffer holds, even when the length field claims more. For example,
// a length of 500 with 300 bytes of data reads 300.
std::optional<MemberMessage> ReadNode(const FeedMessageNode& n)
{
    return MemberMessage::Read(std::span(n.data.data(), std::min<size_t>(n.length, n.data.size())));
}

std::optional<ContactRecord> ReadContact(const FeedMessageNode& n)
{
    return ContactRecord::Read(std::span(n.data.data(), std::min<size_t>(n.length, n.data.size())));
}

} // namespace

MemberMessagingHooks& TheMemberMessagingHooks()
{
    static MemberMessagingHooks hooks;
    return hooks;
}

MemberMessaging& TheMemberMessaging()
{
    static MemberMessaging messaging;
    return messaging;
}

MemberMessaging::MemberMessaging() : profile_(DefaultProfile()) {}

// Empties all five queues and restores the profile and both sequence counters. The lock covers
// only the nickname fields, because the feed thread writes them.
void MemberMessaging::Reset()
{
    for (FeedMessageQueue* q : {&queues.outgoing, &queues.inbox, &queues.contacts, &incoming, &sent})
        q->FreeQueue();
    queues.highestMember = queues.highestContact = 0;
    profile_ = DefaultProfile();
    nextSequence_ = announcedUpTo_ = 0;
    std::lock_guard guard(nicknameLock_);
    nickname_.clear();
    nicknamePending_ = false;
}

void MemberMessaging::HandleFrame(const FeedFrame& frame)
{
    if (frame.kind == kFeedNicknameInUse) {
        {
            std::lock_guard guard(nicknameLock_);
            // The reported nickname is cut to kMaxNicknameReport bytes.
            const size_t n = std::min(frame.payload.size(), kMaxNicknameReport);
            nickname_.assign(frame.payload.begin(), frame.payload.begin() + ptrdiff_t(n));
            // A report waiting to be shown takes the newest nickname; a flood of frames shows one.
            if (std::exchange(nicknamePending_, true))
                return;
        }
        // Posted only when no report was pending. TakeNicknameReport clears the pending flag,
        // which lets the next refusal post again.
        PostProgramMessage(Window(), kMsgNickname);
        return;
    }
    if (frame.kind != kFeedMemberPiece || frame.payload.empty())
        return;
    // The first payload byte names the slot, so each slot builds its own record.
    ByteReader r(frame.payload);
    uint8_t slot = 0;
    r.u8(slot);
    switch (frame.code) {
    case kRequestMessageBegin: {
        uint32_t length = 0, sequence = 0;
        uint16_t kind = 0;
        // After the slot come the length (u32), the sequence (u32) and the kind (u16). A payload
        // too short for these is ignored.
        if (r.u32(length) && r.u32(sequence) && r.u16(kind))
            queues.BeginMessage(slot, kind, length, sequence);
        break;
    }
    case kRequestMessageChunk: {
        auto bytes = r.take(r.remaining());
        queues.AppendMessage(slot, bytes.data(), uint32_t(bytes.size()));
        break;
    }
    case kRequestMessageEnd:
        // The user-interface thread is woken only when EndMessage returns 0.
        if (queues.EndMessage(slot, incoming) == 0)
            PostProgramMessage(Window(), kMsgCollected);
        break;
    default: break;
    }
}

bool MemberMessaging::Distribute()
{
    const bool arrived = queues.DistributeIncoming(incoming);
    // The user's own record is the profile, not a contact; a change of the user's not sent yet
    // stays rather than the server's older copy.
    while (auto own = queues.contacts.TakeFirst([](const FeedMessageNode& n) {
        // Unreadable contact nodes are taken out too, so the loop ends once no unreadable or own
        // node is left.
        auto c = ReadContact(n);
        return !c || (c->flags & kContactOwn);
    })) {
        // When there are several own records, the last readable one wins. An unsent change of the
        // user's profile blocks all of them.
        if (auto c = ReadContact(*own); c && !(profile_.flags & kContactChanged))
            profile_ = *c;
    }
    Changed();
    return arrived;
}

std::vector<MemberMessage> MemberMessaging::Inbox() const
{
    std::vector<MemberMessage> out;
    queues.inbox.ForEach([&](const FeedMessageNode& n) {
        if (auto m = ReadNode(n))
            out.push_back(std::move(*m));
        return true;
    });
    return out;
}

std::vector<MemberMessage> MemberMessaging::Outbox() const
{
    std::vector<MemberMessage> out;
    // The outbox lists sent messages first, then waiting ones. Only readable member messages
    // appear.
    auto add = [&](const FeedMessageNode& n) {
        if (n.kind == kFeedMessageMember)
            if (auto m = ReadNode(n))
                out.push_back(std::move(*m));
        return true;
    };
    sent.ForEach(add);
    queues.outgoing.ForEach(add);
    return out;
}

std::vector<ContactRecord> MemberMessaging::Contacts() const
{
    std::vector<ContactRecord> out;
    queues.contacts.ForEach([&](const FeedMessageNode& n) {
        if (auto c = ReadContact(n))
            out.push_back(std::move(*c));
        return true;
    });
    return out;
}

std::vector<ContactRecord> MemberMessaging::Named() const
{
    std::vector<ContactRecord> named = Contacts();
    named.push_back(profile_);
    return named;
}

// `index` counts only readable member-message nodes. For the outbox it runs through sent first,
// then outgoing: with 2 sent messages, index 3 is the second waiting one. The XOR means a second
// call on the same index undoes the first.
bool MemberMessaging::ToggleDeleted(bool outbox, size_t index)
{
    bool done = false;
    size_t at = 0;
    auto toggle = [&](FeedMessageNode& n) {
        if (n.kind != kFeedMessageMember || !ReadNode(n))
            return true;
        if (at++ != index)
            return true;
        n.setFlags(n.flags() ^ kMessageDeleted);
        done = true;
        return false;
    };
    if (outbox) {
        sent.ForEach(toggle);
        if (!done)
            queues.outgoing.ForEach(toggle);
    } else {
        queues.inbox.ForEach(toggle);
    }
    return done;
}

size_t MemberMessaging::PurgeDeleted()
{
    // Removes flagged nodes from the inbox, sent and outgoing queues. Listeners are told only when
    // something was freed.
    const size_t freed = queues.inbox.PurgeDeleted() + sent.PurgeDeleted() + queues.outgoing.PurgeDeleted();
    if (freed)
        Changed();
    return freed;
}

// The sequence comes from the local counter. The time is seconds since midnight: 14:05:30 gives
// 50730. Returns whether a connection existed, so false means the message waits in the outgoing
// queue.
bool MemberMessaging::Post(int32_t receiver, const std::string& subject, const std::string& text)
{
    const LocalDateTime now = NowLocal();
    MemberMessage m;
    m.sequence = ++nextSequence_;
    m.flags = kMessageQueued;
    m.sender = profile_.member;
    m.receiver = receiver;
    m.date = PackDate(now.day, now.month, now.year);
    m.time = uint32_t(now.hour * 3600 + now.minute * 60 + now.second);
    m.subject = subject;
    m.text = text;
    queues.outgoing.Enqueue(MakeFeedMessageNode(kFeedMessageMember, m.sequence, m.Write()));
    const bool connected = Connected();
    SendWaiting();
    Changed();
    return connected;
}

// Changes only the first contact with that member number. The Changed flag marks it for
// SendWaiting, and the node is rebuilt from the rewritten record.
void MemberMessaging::SetContactChoice(int32_t member, uint32_t choice)
{
    queues.contacts.ForEach([&](FeedMessageNode& n) {
        auto c = ReadContact(n);
        if (!c || c->member != member)
            return true;
        c->flags = (c->flags & ~kContactChoiceMask) | (choice & kContactChoiceMask) | kContactChanged;
        auto fresh = MakeFeedMessageNode(n.kind, n.sequence, c->Write());
        n = std::move(*fresh);
        return false;
    });
    Changed();
}

void MemberMessaging::ClearContacts()
{
    queues.contacts.FreeQueue();
    Changed();
}

// Compares the encoded records with the Changed flag cleared and the member number forced to the
// current one. A profile equal to the current one returns false and sends nothing.
bool MemberMessaging::SetProfile(const ContactRecord& profile)
{
    ContactRecord next = profile;
    next.member = profile_.member;
    next.flags = (next.flags & ~kContactChanged) | kContactOwn;
    ContactRecord current = profile_;
    current.flags &= ~kContactChanged;
    if (next.Write() == current.Write())
        return false;
    next.flags |= kContactChanged;
    profile_ = next;
    SendWaiting();
    Changed();
    return true;
}

std::string MemberMessaging::NicknameReported() const
{
    std::lock_guard guard(nicknameLock_);
    return nickname_;
}

std::string MemberMessaging::TakeNicknameReport()
{
    std::lock_guard guard(nicknameLock_);
    nicknamePending_ = false;
    return nickname_;
}

void MemberMessaging::RemindNicknameReport()
{
    {
        std::lock_guard guard(nicknameLock_);
        if (!nicknamePending_)
            return;
    }
    if (const auto& inUse = TheMemberMessagingHooks().nicknameInUse)
        inUse();
}

// True only with the engine running and the step between kFeedConnected and kFeedPriorityBackfill,
// both included.
bool MemberMessaging::Connected() const
{
    const int32_t step = RTConnectionStep();
    return RTEngineState == kEngineRunning && step >= kFeedConnected && step <= kFeedPriorityBackfill;
}

// The send hook, when set, takes the place of the feed transport.
int MemberMessaging::Send(std::span<const uint8_t> data, uint8_t code) const
{
    if (const auto& send = TheMemberMessagingHooks().send)
        return send(data, code);
    return TheFeedTransport().SendFeedRequest(data, code);
}

bool MemberMessaging::SendRecord(uint16_t kind, uint32_t sequence, std::span<const uint8_t> record) const
{
    uint8_t begin[10];
    StoreU32(begin, uint32_t(record.size()));
    StoreU32(begin + 4, sequence);
    StoreU16(begin + 8, kind);
    if (Send(begin, kRequestMessageBegin) < 0)
        return false;
    for (size_t at = 0; at < record.size(); at += kMessageChunkBytes) {
        const size_t n = std::min(kMessageChunkBytes, record.size() - at);
        std::vector<uint8_t> chunk(2 + n);
        StoreU16(chunk.data(), kind);
        std::copy_n(record.begin() + ptrdiff_t(at), n, chunk.begin() + 2);
        if (Send(chunk, kRequestMessageChunk) < 0)
            return false;
    }
    uint8_t end[2];
    StoreU16(end, kind);
    return Send(end, kRequestMessageEnd) >= 0;
}

// Sends the profile first, then the changed contacts, then the outgoing queue. A failed profile
// send returns with its flag kept, so the next call tries again.
void MemberMessaging::SendWaiting()
{
    if (!Connected())
        return;
    bool changed = false;
    if (profile_.flags & kContactChanged) {
        ContactRecord out = profile_;
        out.flags &= ~kContactChanged;
        if (!SendRecord(kFeedMessageContact, ++nextSequence_, out.Write()))
            return;
        profile_.flags &= ~kContactChanged;
    }
    // The contacts whose choice changed, each sent once.
    bool failed = false;
    queues.contacts.ForEach([&](FeedMessageNode& n) {
        auto c = ReadContact(n);
        if (!c || !(c->flags & kContactChanged))
            return true;
        c->flags &= ~kContactChanged;
        const std::vector<uint8_t> record = c->Write();
        // On failure the node is left unrewritten, so the contact keeps its Changed flag, and the
        // outgoing queue is not sent this time.
        if (!SendRecord(kFeedMessageContact, ++nextSequence_, record)) {
            failed = true;
            return false;
        }
        n = std::move(*MakeFeedMessageNode(n.kind, n.sequence, record));
        return true;
    });
    while (!failed) {
        auto node = queues.outgoing.TakeHead();
        if (!node)
            break;
        // A waiting message flagged deleted is dropped without being sent.
        if (node->flags() & kMessageDeleted) {
            changed = true;
            continue;
        }
        if (!SendRecord(node->kind, node->sequence, std::span(node->data.data(), node->length))) {
            // The unsent node goes back into the outgoing queue, and sending stops until the next
            // poll or post.
            queues.outgoing.Enqueue(std::move(node), true);
            break;
        }
        node->setFlags((node->flags() & ~kMessageQueued) | kMessageSent);
        // Only member messages are kept as sent. Other kinds are dropped once sent.
        if (node->kind == kFeedMessageMember)
            sent.Enqueue(std::move(node));
        changed = true;
    }
    if (changed)
        Changed();
}

void MemberMessaging::Poll()
{
    // The poll request goes only while the engine runs. SendWaiting checks the connection itself.
    if (RTEngineState == kEngineRunning)
        Send({}, kRequestMessagePoll);
    SendWaiting();
}

void MemberMessaging::StartPolling()
{
    Poll();
    // The timer message on the target arrives as kWindowTimerMessage, which runs Poll every
    // kMessagePollMs.
    TimerQueue().AddMessage(Window(), kMessagePollMs);
}

void MemberMessaging::StopPolling() { TimerQueue().RemoveMessage(Window()); }

// True while the highest member sequence seen is above the last one announced.
bool MemberMessaging::MessageWaiting() const { return queues.highestMember > announcedUpTo_; }

// Returns the readable inbox message with the highest sequence above the announced mark, or none.
std::optional<MemberMessage> MemberMessaging::NewestUnannounced() const
{
    std::optional<MemberMessage> newest;
    uint32_t best = announcedUpTo_;
    queues.inbox.ForEach([&](const FeedMessageNode& n) {
        if (n.sequence > best)
            if (auto m = ReadNode(n)) {
                best = n.sequence;
                newest = std::move(m);
            }
        return true;
    });
    return newest;
}

void MemberMessaging::MarkAllAnnounced() { announcedUpTo_ = queues.highestMember; }

// Ids only increase, so an id is never given out twice.
int MemberMessaging::Subscribe(std::function<void()> listener)
{
    listeners_[nextListener_] = std::move(listener);
    return nextListener_++;
}

void MemberMessaging::Unsubscribe(int id) { listeners_.erase(id); }

void MemberMessaging::Changed()
{
    // A listener may unsubscribe while being told.
    const auto listeners = listeners_;
    for (const auto& entry : listeners)
        entry.second();
}

// Accepted only when the stored value is exactly 1. A missing value counts as 0.
bool MemberMessaging::PolicyAccepted() { return Registry::Instance().getU32(kPolicySection, kPolicyName).value_or(0) == 1; }

void MemberMessaging::SetPolicyAccepted(bool accepted)
{
    Registry::Instance().putU32(kPolicySection, kPolicyName, accepted ? 1 : 0);
}

} // namespace qv
