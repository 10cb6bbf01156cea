// Routing of message boxes to the installed host; without one, boxes are answered on the console.
#include "platform/MessageBox.h"

#include "platform/TextCodec.h"

#include <cstdio>
#include <cstdlib>

namespace qv {
namespace {

// Each button set has two buttons unless it is listed here.
int ButtonCount(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return 1;
    case MsgButtons::YesNoCancel:
    case MsgButtons::AbortRetryIgnore: return 3;
    default: return 2;
    }
}

// Maps a 0-based index to its button in display order: for YesNoCancel, 0 is Yes, 1 is No and 2 is
// Cancel. An index past the end gives the first button's answer.
MsgAnswer ButtonAt(MsgButtons buttons, int index)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::OkCancel:
        return index == 1 ? MsgAnswer::Cancel : MsgAnswer::Ok;
    case MsgButtons::YesNo:
        return index == 1 ? MsgAnswer::No : MsgAnswer::Yes;
    case MsgButtons::YesNoCancel:
        return index == 2 ? MsgAnswer::Cancel : index == 1 ? MsgAnswer::No : MsgAnswer::Yes;
    case MsgButtons::RetryCancel:
        return index == 1 ? MsgAnswer::Cancel : MsgAnswer::Retry;
    case MsgButtons::AbortRetryIgnore:
        return index == 2 ? MsgAnswer::Ignore : index == 1 ? MsgAnswer::Retry : MsgAnswer::Abort;
    }
    return MsgAnswer::Ok;
}

// Answers without asking anyone. It takes the default button and logs the caption, the text in
// UTF-8 and the answer's Windows button number to stderr.
class ConsoleHost : public MessageBoxHost {
public:
    MsgAnswer show(const MessageRequest& request) override
    {
        MsgAnswer answer = DefaultAnswer(request);
        std::fprintf(stderr, "[message] %s: %s -> %d\n", Cp1252ToUtf8(request.caption).c_str(),
                     Cp1252ToUtf8(request.text).c_str(), int(answer));
        return answer;
    }
};

ConsoleHost consoleHost;
MessageBoxHost* currentHost = nullptr;
void (*openingHook)() = nullptr;

} // namespace

// For example, YesNoCancel with defaultButton 7 has three buttons, so 7 is out of range and index
// 2 (Cancel) is taken. AbortRetryIgnore has neither Cancel nor No, so it falls back to 0 (Abort).
int DefaultButtonIndex(const MessageRequest& request)
{
    const int count = ButtonCount(request.buttons);
    if (request.defaultButton >= 0 && request.defaultButton < count)
        return request.defaultButton;
    // Cancel or No, where the box has one, is its last button.
    return request.buttons == MsgButtons::Ok || request.buttons == MsgButtons::AbortRetryIgnore ? 0 : count - 1;
}

MsgAnswer DefaultAnswer(const MessageRequest& request)
{
    return ButtonAt(request.buttons, DefaultButtonIndex(request));
}

MessageBoxHost* SetMessageBoxHost(MessageBoxHost* host)
{
    // Returned so that a caller, such as a test, can put the earlier host back.
    MessageBoxHost* previous = currentHost;
    currentHost = host;
    return previous;
}

bool AutoAnswerMessages()
{
    // Read on every call, so changing the variable affects the next box. An empty value counts as
    // unset.
    const char* value = std::getenv("QV_AUTO_ANSWER");
    return value && *value;
}

void SetMessageOpeningHook(void (*hook)()) { openingHook = hook; }

MsgAnswer ShowMessage(const MessageRequest& request)
{
    // Runs before either route, so the hook fires even for boxes answered on the console.
    if (openingHook)
        openingHook();
    if (AutoAnswerMessages() || !currentHost)
        return consoleHost.show(request);
    return currentHost->show(request);
}

MsgAnswer ShowMessage(const std::string& text, const std::string& caption, MsgButtons buttons,
                      MsgIcon icon, int defaultButton)
{
    return ShowMessage(MessageRequest{text, caption, buttons, icon, defaultButton});
}

} // namespace qv
