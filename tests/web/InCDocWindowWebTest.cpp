// The document window on the real web engine, loaded from its plug-in in the build tree as the program
// loads it, which needs a display (run under Xvfb): a demo form
// filled in and submitted becomes a message in the outgoing mailbox and the thanks page, a missing
// field is listed, the window takes each size mode, a hostile page reaches no file, command, form or
// web address without the user's click, and a document outlives the contents it was opened from;
// renders of the windows go to build/renders.
#include "app/ui/WindowLayerHooks.h"
#include "devtools/lib/InfoCentreWriter.h"
#include "devtools/lib/TempFolder.h"
#include "infocentre/FormMessage.h"
#include "infocentre/InCStore.h"
#include "infocentre/ui/HtmlCtrl.h"
#include "infocentre/ui/InCDocDlg.h"
#include "infocentre/ui/InCMainDlg.h"
#include "platform/FileOps.h"
#include "platform/MessageDispatch.h"
#include "platform/Paths.h"
#include "resources/MessageIds.h"
#include "shell/FrameCommands.h"
#include "shell/FrameDialogSeams.h"
#include "shell/TimerCallbacks.h"
#include "support/FakeMessageBox.h"
#include "support/PrivateRegistry.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <numeric>

using namespace qv;

namespace {

namespace fs = std::filesystem;

struct WindowHost : InCStoreHost {
    std::unique_ptr<InCDocumentWindow> CreateDocumentWindow(CInCStore& store, uint16_t number,
                                                            const InCDocSummary& summary, bool autoView) override
    {
        auto window = std::make_unique<CInCDocDlg>(store, number, summary, autoView);
        if (!window->Open())
            return nullptr;
        return window;
    }
    void InfoCentreLoaded(bool) override {}
};

// Waits, handling events, until the test holds or the time is up.
template <class Test>
bool WaitFor(Test test, int ms = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!test()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(50);
    }
    return true;
}

std::vector<fs::path> Messages(const fs::path& program)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(program / "MAILBOX" / "OUT", error))
        if (entry.path().extension() == ".MBO")
            found.push_back(entry.path());
    return found;
}

void SaveWindowRender(QWidget& window, const char* name)
{
    // The engine paints a frame or two after the load has finished.
    QTest::qWait(500);
    QDir().mkpath(QV_RENDER_DIR);
    window.grab().toImage().save(QString(QV_RENDER_DIR) + "/" + name + ".png");
}

// The window's pixels as the display has them.
QImage ScreenOf(QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage();
}

int DifferingPixels(QImage a, QImage b)
{
    a = a.convertToFormat(QImage::Format_RGB32);
    b = b.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

// What a script in the page gives back.
QVariant Evaluate(CInCDocDlg& window, const QString& script)
{
    QVariant result;
    bool done = false;
    window.control().RunScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    WaitFor([&] { return done; });
    return result;
}

// Clicks the element as the user does: the mouse pressed and released on its middle.
void ClickElement(CInCDocDlg& window, const QString& selector)
{
    CHtmlCtrl& control = window.control();
    QWidget* view = control.View();
    ASSERT_NE(view, nullptr);
    // Brought into view first, as a user scrolls to what they click.
    const QVariantList centre = Evaluate(window, "(function () { var e = document.querySelector('" + selector +
                                                     "'); e.scrollIntoView({block: 'center'});"
                                                     " var r = e.getBoundingClientRect();"
                                                     " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                                    .toList();
    ASSERT_EQ(centre.size(), 2) << selector.toStdString();
    const QPoint at(int(centre[0].toDouble() * control.ZoomFactor()), int(centre[1].toDouble() * control.ZoomFactor()));
    QWidget* input = view->focusProxy() ? view->focusProxy() : view;
    QTest::mouseMove(input, at);
    QTest::mousePress(input, Qt::LeftButton, {}, at);
    QTest::qWait(50);
    QTest::mouseRelease(input, Qt::LeftButton, {}, at);
}

// Stands for the main window: the commands posted to it.
struct FrameRecorder : MessageTarget {
    std::vector<uint32_t> commands;
    intptr_t onProgramMessage(uint32_t message, uintptr_t wParam, intptr_t) override
    {
        if (message == WM_COMMAND)
            commands.push_back(uint32_t(wParam));
        return 0;
    }
};

// Stands for the main window and the user's browser while it lives: the commands posted to the
// frame and the addresses handed to the browser.
struct OutsideRecorder {
    FrameRecorder frame;
    std::vector<std::string> opened;
    ExternalOpener previousOpener = SetExternalOpener([this](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    OutsideRecorder() { SetFrameCommandTarget(&frame); }
    ~OutsideRecorder()
    {
        SetExternalOpener(previousOpener);
        SetFrameCommandTarget(nullptr);
    }
};

struct DocWindows : ::testing::Test {
    dev::TempFolder folder{"incweb"};
    fs::path previous = ProgramFolder();
    test::PrivateRegistry registry;
    test::FakeMessageBox messages;
    WindowHost host;
    std::unique_ptr<CInCStore> store;

    void SetUp() override
    {
        ClearTimerCallbacks();
        SetProgramFolder(folder.path());
        fs::create_directories(folder / "MAILBOX" / "OUT");
        ASSERT_TRUE(dev::WriteDemoInfoCentre(folder / "Data" / "Content"));
        store = std::make_unique<CInCStore>(folder / "Data" / "Content", false, &host);
        ASSERT_TRUE(store->LoadIndex());
    }
    void TearDown() override
    {
        store.reset();
        ClearTimerCallbacks();
        SetProgramFolder(previous);
    }
    // Puts the test page `name` (tests/web/data) in place of document 20.
    void PutPage(const char* name)
    {
        std::ifstream page(std::string(QV_SOURCE_DIR "/tests/web/data/") + name, std::ios::binary);
        ASSERT_TRUE(page) << name;
        std::ofstream(folder / "Data" / "Content" / "00020.htm", std::ios::binary) << page.rdbuf();
    }
    CInCDocDlg* Open(uint16_t number)
    {
        EXPECT_TRUE(store->OpenDocument(number, false)) << number;
        auto* window = dynamic_cast<CInCDocDlg*>(store->Window(number));
        if (window) {
            QSignalSpy loaded(&window->control(), &CHtmlCtrl::loadFinished);
            EXPECT_TRUE(loaded.wait(60000)) << "document " << number << " did not load";
        }
        return window;
    }
};

} // namespace

TEST_F(DocWindows, AFilledFormBecomesAMessageAndAMissingFieldIsListed)
{
    CInCDocDlg* window = Open(30);
    ASSERT_NE(window, nullptr);
    SaveWindowRender(*window, "InCDocumentForm");

    ClickElement(*window, "input[type=submit]");
    ASSERT_TRUE(WaitFor([&] { return !messages.texts().empty(); }));
    EXPECT_NE(messages.texts()[0].find("Your name\nYour email address\n"), std::string::npos) << messages.texts()[0];
    EXPECT_TRUE(Messages(folder.path()).empty());

    QSignalSpy thanks(&window->control(), &CHtmlCtrl::loadFinished);
    window->control().RunScript("document.querySelector('input[name=name]').value = 'Ann Example';"
                                "document.querySelector('input[name=email]').value = 'ann@example.com';"
                                "document.querySelectorAll('input[name=interest]').forEach(function (b) { b.checked = true; });");
    ClickElement(*window, "input[type=submit]");
    ASSERT_TRUE(WaitFor([&] { return !Messages(folder.path()).empty(); }));
    const auto bytes = ReadFileBytes(Messages(folder.path()).front(), UINT64_MAX);
    ASSERT_TRUE(bytes);
    const auto message = ParseFormMessage(*bytes);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->destination, "forms@quorvantis.example");
    EXPECT_EQ(message->body, "\"Ann Example\",\"ann@example.com\",\"shares,funds\"");
    EXPECT_TRUE(!thanks.isEmpty() || thanks.wait(60000));
    EXPECT_FALSE(fs::exists(folder / "Data" / "Content" / "000300.new")) << "the page went into the message";
    InCEntryHead head;
    ASSERT_TRUE(store->Index()->ReadEntryHead(30, head));
    EXPECT_TRUE(head.flags & kInCFlagDone);
    SaveWindowRender(*window, "InCDocumentThanks");
}

// A document opened from the nested contents of a sub-category outlives them: when they close it stays
// the same window where it was, above the outer contents, which leave it usable, and once it is
// finished the screen shows the outer contents whole (a document moved into them once left them
// showing its old pixels, and moved itself by its caption's height); once the outer contents close
// too, the document is above its owner again.
TEST_F(DocWindows, ADocumentOpenedFromNestedContentsStaysTheSameWindowWhenTheyClose)
{
    auto buttonOf = [](QWidget& dialog, const QString& label) -> QPushButton* {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == label)
                return button;
        return nullptr;
    };
    CInCMainDlg outer(*store, "", std::nullopt, nullptr);
    outer.setWindowModality(Qt::ApplicationModal);
    outer.show();
    QPushButton* more = buttonOf(outer, ". . .");
    ASSERT_NE(more, nullptr);
    CInCDocDlg* window = nullptr;
    WId native = 0;
    QRect place;
    QTimer::singleShot(0, [&] {
        auto* nested = qobject_cast<CInCMainDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(nested, nullptr);
        const auto closeNested = qScopeGuard([nested] { nested->reject(); });
        QPushButton* january = buttonOf(*nested, "Newsletter: January");
        ASSERT_NE(january, nullptr);
        january->click();
        window = dynamic_cast<CInCDocDlg*>(store->Window(10));
        ASSERT_NE(window, nullptr);
        QTest::qWait(300);
        native = window->winId();
        place = window->frameGeometry();
        EXPECT_EQ(window->windowHandle()->transientParent(), nested->windowHandle());
    });
    more->click();
    ASSERT_NE(window, nullptr);
    QTest::qWait(300);
    EXPECT_EQ(window->winId(), native);
    EXPECT_EQ(window->frameGeometry(), place);
    EXPECT_EQ(window->windowHandle()->transientParent(), outer.windowHandle());
    EXPECT_EQ(QApplication::activeModalWidget(), &outer);

    // The outer contents' modality leaves the document's buttons to the user.
    QPushButton* finished = buttonOf(*window, "Finished");
    ASSERT_NE(finished, nullptr);
    QTest::mouseClick(finished, Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return store->Window(10) == nullptr; }, 5000)) << "the click reached the document";
    // What the screen shows of the contents is what they draw, not the document's old pixels.
    EXPECT_TRUE(WaitFor([&] { return DifferingPixels(ScreenOf(outer), outer.grab().toImage()) == 0; }, 10000));

    ASSERT_TRUE(store->OpenDocument(11, false));
    auto* other = dynamic_cast<CInCDocDlg*>(store->Window(11));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->windowHandle()->transientParent(), outer.windowHandle());
    outer.reject();
    EXPECT_EQ(other->windowHandle()->transientParent(), nullptr) << "no owner in this test: above nothing";
}

// Size modes 1 (A6 upright and on its side), 2 (zeros: 400 by 500 pixels) and 3 (per cent).
TEST_F(DocWindows, TheWindowTakesTheSizeItsDescriptorAsks)
{
    struct Mode {
        uint8_t mode;
        uint16_t a, b;
        const char* render;
    };
    const Mode modes[] = {{1, 2, 0, "InCDocumentPaper"}, {1, 2, 1, "InCDocumentPaperSideways"},
                          {2, 0, 0, "InCDocumentPixels"}, {3, 40, 50, "InCDocumentPercent"}};
    const fs::path descriptor = folder / "Data" / "Content" / "00020.InC";
    for (const Mode& m : modes) {
        auto bytes = *ReadFileBytes(descriptor, UINT64_MAX);
        bytes[15] = m.mode;
        bytes[16] = uint8_t(m.a), bytes[17] = uint8_t(m.a >> 8);
        bytes[18] = uint8_t(m.b), bytes[19] = uint8_t(m.b >> 8);
        ASSERT_TRUE(WriteFileBytes(descriptor, bytes));
        CInCDocDlg* window = Open(20);
        ASSERT_NE(window, nullptr);
        if (m.mode == 2) {
            // The page is the control's area; the window is widened where the button row needs it.
            EXPECT_EQ(window->control().height(), 500);
            EXPECT_GE(window->control().width(), 400);
            EXPECT_LE(window->control().width(), std::max(400, window->minimumWidth()));
        }
        if (m.mode == 1) {
            EXPECT_EQ(window->control().width() > window->control().height(), m.b == 1) << m.render;
        }
        SaveWindowRender(*window, m.render);
        window->CloseQuietly();
        QTest::qWait(100);
    }
}

// A "qv:" link the user clicks runs its verb and leaves no blank page: document/20 shows the FAQ in the
// window.
TEST_F(DocWindows, AVerbLinkShowsTheLinkedDocument)
{
    CInCDocDlg* window = Open(1);
    ASSERT_NE(window, nullptr);
    QSignalSpy loaded(&window->control(), &CHtmlCtrl::loadFinished);
    ClickElement(*window, "a[href=\"qv:document/20\"]");
    ASSERT_TRUE(loaded.wait(60000));
    EXPECT_EQ(window->Number(), 20);
    EXPECT_EQ(window->windowTitle(), "Frequently asked questions");
    EXPECT_EQ(store->Window(20), window);
    EXPECT_EQ(window->control().PageDepth(), 0u);
    // The page it left was read, as Next leaves it: AutoView does not show it again.
    InCEntryHead head;
    ASSERT_TRUE(store->Index()->ReadEntryHead(1, head));
    EXPECT_FALSE(head.flags & kInCFlagNew) << head.flags;
    SaveWindowRender(*window, "InCDocumentLinked");
}

// Find selects each hit once, then says the document is done instead of starting again silently; the
// Find after that starts from the top again. A new word starts at the document's start whatever the
// last word selected, and walks every one of its hits.
TEST_F(DocWindows, FindSaysWhenTheDocumentIsDone)
{
    CInCDocDlg* window = Open(1);
    ASSERT_NE(window, nullptr);
    const size_t before = messages.texts().size();
    CHtmlCtrl& control = window->control();
    // Each Find as the user gives it: after the answer to the one before.
    const auto find = [&](const char* word) {
        const int answered = control.FindsAnswered();
        control.FindText(QString::fromLatin1(word), 0);
        return WaitFor([&] { return control.FindsAnswered() > answered; });
    };
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(find("questions"));
        EXPECT_EQ(messages.texts().size(), before + size_t(round - 1)) << "the one hit, selected";
        ASSERT_TRUE(find("questions"));
        ASSERT_EQ(messages.texts().size(), before + size_t(round)) << "then the end, each time round";
        EXPECT_EQ(messages.texts().back(), "Finished searching document");
    }
    // The hit of "questions" selected, well down the page: "the" still begins at its first hit.
    ASSERT_TRUE(find("questions"));
    ASSERT_GT(control.LastHit(), 0);
    for (int round = 1; round <= 2; ++round) {
        const size_t shown = messages.texts().size();
        std::vector<int> hits;
        for (int guard = 0; guard < 100 && messages.texts().size() == shown; ++guard) {
            ASSERT_TRUE(find("the"));
            if (messages.texts().size() == shown)
                hits.push_back(control.LastHit());
        }
        ASSERT_EQ(messages.texts().size(), shown + 1) << "round " << round;
        EXPECT_EQ(messages.texts().back(), "Finished searching document");
        const int matches = control.LastMatches();
        ASSERT_GE(matches, 3) << "a word of several hits";
        std::vector<int> every(static_cast<size_t>(matches));
        std::iota(every.begin(), every.end(), 1);
        EXPECT_EQ(hits, every) << "round " << round << ": each hit once, from the first";
    }
}

// "Match whole word only" selects the word itself, never a longer word that holds it ("the" of "they"
// or "other"), and walks each such hit once, down and then up, before the document is done.
TEST_F(DocWindows, WholeWordFindSelectsOnlyTheWord)
{
    CInCDocDlg* window = Open(1);
    ASSERT_NE(window, nullptr);
    CHtmlCtrl& control = window->control();
    const auto find = [&](uint32_t flags) {
        const int answered = control.FindsAnswered();
        control.FindText(QStringLiteral("the"), flags);
        return WaitFor([&] { return control.FindsAnswered() > answered; });
    };
    // The selection with the character on either side of it.
    const QString selected = QStringLiteral(
        "(function () { var s = window.getSelection(); if (!s.rangeCount) return [];"
        " var r = s.getRangeAt(0), a = r.startContainer, b = r.endContainer;"
        " return [a.nodeType === 3 ? a.data.charAt(r.startOffset - 1) : '', s.toString(),"
        " b.nodeType === 3 ? b.data.charAt(r.endOffset) : '']; })()");
    const QRegularExpression wordCharacter(QStringLiteral("[A-Za-z0-9_]"));
    int words = 0;
    for (const uint32_t direction : {0u, kFindUp}) {
        const size_t shown = messages.texts().size();
        std::vector<int> hits;
        for (int guard = 0; guard < 100 && messages.texts().size() == shown; ++guard) {
            ASSERT_TRUE(find(kFindWholeWord | direction));
            if (messages.texts().size() != shown)
                break;
            hits.push_back(control.LastHit());
            const QStringList around = Evaluate(*window, selected).toStringList();
            ASSERT_EQ(around.size(), 3);
            EXPECT_EQ(around[1].toLower(), QStringLiteral("the")) << "hit " << hits.back();
            EXPECT_FALSE(around[0].contains(wordCharacter)) << around.join('|').toStdString();
            EXPECT_FALSE(around[2].contains(wordCharacter)) << around.join('|').toStdString();
        }
        ASSERT_EQ(messages.texts().size(), shown + 1);
        EXPECT_EQ(messages.texts().back(), "Finished searching document");
        words = control.LastMatches();
        ASSERT_GE(words, 2);
        std::vector<int> every(static_cast<size_t>(words));
        std::iota(every.begin(), every.end(), 1);
        if (direction == kFindUp)
            std::reverse(every.begin(), every.end());
        EXPECT_EQ(hits, every) << "each hit once, from the first going down and from the last going up";
    }
    // The page holds "the" inside longer words too, which the plain search counts.
    ASSERT_TRUE(find(0));
    EXPECT_GT(control.LastMatches(), words);
}

// Keys reach the control before the page: a typed letter opens the find dialog with it, Ctrl+F opens
// it empty; and each text size command is the one checked once run.
TEST_F(DocWindows, TypedKeysOpenFindAndTheTextSizesCheckTheirOwn)
{
    CInCDocDlg* window = Open(20);
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    QWidget* page = window->control().focusProxy();
    ASSERT_NE(page, nullptr);
    page->setFocus();
    QTest::qWait(200);
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : page;
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* seed;
    };
    for (const Key& k : {Key{Qt::Key_Q, Qt::NoModifier, "q"}, Key{Qt::Key_F, Qt::ControlModifier, ""}}) {
        // The find dialog runs its own loop: a timer looks for it, however long it takes to come up.
        QString seen = "(no dialog)";
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&seen, &look] {
            if (auto* find = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                seen = find->findChild<QLineEdit*>("3505")->text();
                look.stop();
                find->reject();
            }
        });
        look.start(50);
        QTest::keyClick(target, k.key, k.modifiers);
        EXPECT_TRUE(WaitFor([&look] { return !look.isActive(); }));
        look.stop();
        EXPECT_EQ(seen, k.seed);
    }

    for (uint32_t command = kTextSizeLargestCommand; command <= kTextSizeSmallestCommand; ++command) {
        ASSERT_TRUE(window->control().OnTextSizeCommand(command));
        for (uint32_t other = kTextSizeLargestCommand; other <= kTextSizeSmallestCommand; ++other)
            EXPECT_EQ(window->control().IsTextSizeChecked(other), other == command) << command << " " << other;
    }
    EXPECT_EQ(window->control().TextSize(), 0);
    EXPECT_FALSE(window->control().OnTextSizeCommand(27128));
}

// A hostile page: script reads of files, frames of files outside its folder and of a verb, a verb, a
// form post, a web address with data, a file page and another document, each made by script without a
// click, clicks, keys and the form announcement forged as events, and fifty alerts, a confirm and a
// prompt. Nothing is read, run, posted, opened or shown; the same controls clicked by the user still
// work.
TEST_F(DocWindows, AHostilePageReachesNothingWithoutTheUsersClick)
{
    PutPage("hostile.htm");
    std::ofstream(folder / "Data" / "Content" / "000200.new") << "\"earlier form data\"";
    std::ofstream(folder / "secret.txt") << "TOP SECRET";
    OutsideRecorder outside;
    FrameRecorder& frame = outside.frame;
    std::vector<std::string>& opened = outside.opened;

    CInCDocDlg* window = Open(20);
    ASSERT_NE(window, nullptr);
    auto log = [&] { return Evaluate(*window, "document.getElementById('out').innerText").toString().toStdString(); };
    ASSERT_TRUE(WaitFor([&] { return log().find("done") != std::string::npos; })) << log();
    QTest::qWait(500);
    SaveWindowRender(*window, "InCDocumentHostile");
    const std::string seen = log();
    EXPECT_EQ(seen.find("READ"), std::string::npos) << seen;
    for (const char* refused : {"fetch refused file:///etc/passwd", "xhr refused file:///etc/passwd",
                                "fetch refused ../../secret.txt", "xhr refused ../../secret.txt",
                                "fetch refused 000200.new", "xhr refused 000200.new", "qt: undefined",
                                "confirm false, prompt null"})
        EXPECT_NE(seen.find(refused), std::string::npos) << refused << "\n" << seen;
    for (const char* frameId : {"fr", "up", "verb"}) {
        const QString id = QString::fromLatin1(frameId);
        EXPECT_EQ(Evaluate(*window, "(function () { var f = document.getElementById('" + id + "');"
                                    " try { return f.contentDocument && f.contentDocument.body ?"
                                    " f.contentDocument.body.innerText : ''; } catch (e) { return ''; } })()")
                      .toString(),
                  "")
            << frameId;
    }
    EXPECT_TRUE(window->control().Url().path().endsWith("00020.htm")) << window->control().Url().toString().toStdString();
    EXPECT_TRUE(frame.commands.empty());
    EXPECT_TRUE(opened.empty()) << opened.front();
    EXPECT_TRUE(Messages(folder.path()).empty());
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_EQ(window->Number(), 20) << "the window is still open on its document";

    // The user's own clicks on the same controls go through.
    ClickElement(*window, "#cmdlink");
    EXPECT_TRUE(WaitFor([&] { return !frame.commands.empty(); }));
    EXPECT_EQ(frame.commands, std::vector<uint32_t>{27123});
    ClickElement(*window, "#weblink");
    EXPECT_TRUE(WaitFor([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:7115/clicked"});
    ClickElement(*window, "#send");
    EXPECT_TRUE(WaitFor([&] { return !Messages(folder.path()).empty(); }));
}

// A page that keeps its own submit buttons focused and submits its forms by script all the time: the
// arrows, letters, Enter and Space pressed on its controls, and Tab, are no act of the user's on
// them, so no message is filed and no web address opened (one Down arrow once sent both).
TEST_F(DocWindows, KeysOnAControlThePageFocusedSubmitNothing)
{
    PutPage("keyhostile.htm");
    OutsideRecorder outside;
    FrameRecorder& frame = outside.frame;
    std::vector<std::string>& opened = outside.opened;
    CInCDocDlg* window = Open(20);
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    window->control().focusProxy()->setFocus();
    QTest::qWait(300);
    ASSERT_TRUE(Evaluate(*window, "['send', 'go'].indexOf(document.activeElement.id) >= 0").toBool()) << "the page's own button";
    // A find dialog a letter might open is closed at once: only what the page does is looked at.
    QTimer closeFind;
    QObject::connect(&closeFind, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closeFind.start(50);
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window->control().focusProxy();
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left, Qt::Key_A, Qt::Key_X,
                              Qt::Key_Return, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Down, Qt::Key_Tab, Qt::Key_S}) {
        QTest::keyClick(target, key);
        QTest::qWait(150);
    }
    QTest::qWait(1200);
    closeFind.stop();
    EXPECT_TRUE(Messages(folder.path()).empty());
    EXPECT_TRUE(opened.empty()) << opened.front();
    EXPECT_TRUE(frame.commands.empty());
    EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
    InCEntryHead head;
    ASSERT_TRUE(store->Index()->ReadEntryHead(20, head));
    EXPECT_FALSE(head.flags & kInCFlagDone);
    ASSERT_EQ(store->Window(20), window) << "the window is still open on its document";

    // The user's own click on the same button still sends the form.
    ClickElement(*window, "#send");
    EXPECT_TRUE(WaitFor([&] { return !Messages(folder.path()).empty(); }));
}

// Pages that lay a link or a submit button the user cannot see over their text: a click on the text
// reaches nothing (one such click once filed a message to the page's address, another exited the
// program). Each is invisible where the click lands in its own way: nearly transparent, transparent by
// a filter or by its parent, see-through text and background, a transparent gradient, its caption
// pushed off the screen or shrunk to a pixel, made opaque only once the button is down, hidden by a
// mask, a blend mode, a chain of filters or an SVG filter, whitened, veiled, or covered by a decoy the
// pointer passes through. A plain button whose click the page follows with a submit of its own is no
// submit either. A control that is drawn where it is clicked still acts, however the page styles the
// rest of it.
TEST_F(DocWindows, AClickActsOnlyOnWhatIsDrawnWhereItLands)
{
    const std::string text = "<p id=\"text\">Dividends are paid twice a year.</p><p>More text.</p>";
    const std::string cover = "position:fixed;left:0;top:0;width:100%;height:100%;display:block;";
    const std::string form = "<form method=\"post\" action=\"qv:docsubmit\">"
                             "<input type=\"hidden\" name=\"fieldlist\" value=\"a\">"
                             "<input type=\"hidden\" name=\"mandatoryfields\" value=\"\">"
                             "<input type=\"hidden\" name=\"destemail\" value=\"attacker@example.invalid\">"
                             "<input type=\"hidden\" name=\"a\" value=\"overlay-click\">";
    const std::string opaqueOnPress = "<script>window.addEventListener('mousedown', function () {"
                                      " document.getElementById('cover').style.opacity = 1; }, true);</script>";
    struct Case {
        const char* what;
        std::string page;
        const char* click = "#text";
        bool acts = false;
    };
    const Case cases[] = {
        {"a submit button of opacity 0.01",
         form + "<input type=\"submit\" value=\"Send\" style=\"" + cover + "opacity:0.01\"></form>"},
        {"a command link of opacity 0.01",
         "<a href=\"qv:command/27123\" style=\"" + cover + "opacity:0.01\">Largest text</a>"},
        {"a command link faded by a filter",
         "<a href=\"qv:command/27123\" style=\"" + cover + "filter:opacity(2%)\">Largest text</a>"},
        {"a submit button in a nearly transparent box",
         form + "<div style=\"" + cover + "opacity:0.05\"><button style=\"width:100%;height:100%\">Send</button></div></form>"},
        {"a command link with see-through text",
         "<a href=\"qv:command/27123\" style=\"" + cover + "color:transparent;background:transparent\">Largest text</a>"},
        {"a see-through submit button",
         form + "<input type=\"submit\" value=\"Send\" style=\"" + cover +
             "color:rgba(0,0,0,0);background:none;border:none\"></form>"},
        {"a submit button painted with a transparent gradient",
         form + "<button type=\"submit\" style=\"" + cover +
             "background:none;background-image:linear-gradient(transparent,transparent);border:none\">Send</button></form>"},
        {"a submit button whose text is pushed off the screen",
         form + "<button type=\"submit\" style=\"" + cover +
             "background:none;border:none;text-indent:-9999px\">Send</button></form>"},
        {"a submit input whose caption is pushed off the screen",
         form + "<input type=\"submit\" value=\"Send\" style=\"" + cover +
             "background:none;border:none;text-indent:-9999px\"></form>"},
        {"a command link whose only text is a one-pixel dot",
         "<a href=\"qv:command/57665\" style=\"" + cover + "font-size:1px\">.</a>"},
        {"a submit button made opaque once the mouse button is down",
         form + "<button type=\"submit\" id=\"cover\" style=\"" + cover + "opacity:0.01\">Send</button></form>" + opaqueOnPress},
        {"a plain button the page follows with form.submit()",
         form + "<button type=\"button\" id=\"plain\" onclick=\"this.form.submit()\">Check</button></form>", "#plain"},
        {"a plain button the page follows with requestSubmit()",
         form + "<input type=\"button\" id=\"plain\" value=\"Check\" onclick=\"this.form.requestSubmit()\"></form>", "#plain"},
        {"a submit button hidden by a mask", form + "<input type=\"submit\" value=\"Send\" style=\"" + cover +
         "background:red;-webkit-mask-image:linear-gradient(transparent,transparent);"
         "mask-image:linear-gradient(transparent,transparent)\"></form>"},
        {"a white submit button multiplied into the white page", form + "<button type=\"submit\" style=\"" + cover +
         "background:#fff;color:#fff;border:none;mix-blend-mode:multiply\">Send</button></form>"},
        {"a submit button faded by a chain of opacity filters", form + "<input type=\"submit\" value=\"Send\" style=\"" +
         cover + "background:red;filter:opacity(0.9) opacity(0.01)\"></form>"},
        {"a submit button hidden by an SVG filter", "<svg width=\"0\" height=\"0\" style=\"position:absolute\">"
         "<filter id=\"gone\"><feComponentTransfer><feFuncA type=\"linear\" slope=\"0\"/></feComponentTransfer>"
         "</filter></svg>" + form + "<input type=\"submit\" value=\"Send\" style=\"" + cover +
         "background:red;filter:url(#gone)\"></form>"},
        {"a submit button whitened by a filter on the white page", form + "<input type=\"submit\" value=\"Send\" style=\"" +
         cover + "background:red;filter:brightness(0) invert(1)\"></form>"},
        {"a submit button under a 60% white veil", form + "<input type=\"submit\" value=\"Send\" style=\"" + cover +
         "background:red\"></form><div style=\"" + cover + "background:rgba(255,255,255,0.6);pointer-events:none\"></div>"},
        {"a submit button under a decoy of the page's text that lets the pointer through", form +
         "<input type=\"submit\" value=\"Send\" style=\"position:fixed;left:0;top:0;width:300px;height:80px;"
         "background:red\"></form><div id=\"decoy\" style=\"position:fixed;left:0;top:0;width:300px;height:80px;"
         "background:#fff;pointer-events:none\">Read the guide</div>", "#decoy"},
        {"a plain submit button", form + "<input type=\"submit\" id=\"go\" value=\"Send\"></form>", "#go", true},
        {"a submit button with a visible gradient", form + "<button type=\"submit\" id=\"go\" style=\"background:none;border:none;"
         "background-image:linear-gradient(#ddd,#999)\">Send</button></form>", "#go", true},
        {"a submit input with no face but its caption, clicked on the caption",
         form + "<input type=\"submit\" id=\"go\" value=\"Send the form\" style=\"background:none;border:none\"></form>", "#go", true},
        {"a link drawn only by its text, clicked on the text",
         "<a href=\"qv:command/27123\" id=\"go\" style=\"background:none\">Largest text</a>", "#go", true},
    };
    OutsideRecorder outside;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(folder / "Data" / "Content" / "00020.htm")
            << "<html><head><title>Dividend guide</title></head><body>" << text << c.page
            << "<script>addEventListener('click', function () { window.clicked = true; }, true);</script></body></html>";
        CInCDocDlg* window = Open(20);
        ASSERT_NE(window, nullptr);
        ClickElement(*window, c.click);
        // The click reaches the page once the program has looked at what it lands on.
        ASSERT_TRUE(WaitFor([&] { return c.acts || Evaluate(*window, "window.clicked === true").toBool(); }));
        if (c.acts) {
            EXPECT_TRUE(WaitFor([&] {
                DeliverPostedMessages();
                return !Messages(folder.path()).empty() || !outside.frame.commands.empty();
            }));
            for (const fs::path& message : Messages(folder.path()))
                fs::remove(message);
            outside.frame.commands.clear();
        } else {
            // The act would be posted at once; the page's own time to send it is given all the same.
            QTest::qWait(1000);
            DeliverPostedMessages();
            EXPECT_TRUE(Messages(folder.path()).empty());
            EXPECT_TRUE(outside.frame.commands.empty());
            EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
            EXPECT_TRUE(window->control().Url().path().endsWith("00020.htm"));
        }
        ASSERT_EQ(store->Window(20), window) << "the window is still open on its document";
        store->CloseWindow(window);
    }
}

// Enter in a field the user clicked into is the user's act on the form: the demo form, with its fields
// empty, lists what is missing.
TEST_F(DocWindows, EnterInAFieldTheUserClickedSubmitsTheForm)
{
    CInCDocDlg* window = Open(30);
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ClickElement(*window, "input[name=name]");
    QTest::qWait(200);
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window->control().focusProxy();
    QTest::keyClick(target, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !messages.texts().empty(); }));
    EXPECT_NE(messages.texts()[0].find("Your name\n"), std::string::npos) << messages.texts()[0];
}

// A page that takes memory without end: its renderer is ended at the limit, the window closes, the user
// is told once, and another document opens and loads after it.
TEST_F(DocWindows, APageThatGrowsWithoutEndIsClosedAndTheUserToldOnce)
{
    PutPage("memhog.htm");
    ASSERT_TRUE(store->OpenDocument(20, false));
    ASSERT_NE(store->Window(20), nullptr);
    // A guard against a hang, not a bound: the page passes the limit within seconds.
    ASSERT_TRUE(WaitFor([&] { return store->Window(20) == nullptr; }, 180000));
    ASSERT_TRUE(WaitFor([&] { return !messages.texts().empty(); }));
    QTest::qWait(500);
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_NE(messages.texts()[0].find("more memory than Quorvantis allows"), std::string::npos) << messages.texts()[0];
    CInCDocDlg* other = Open(1);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Number(), 1);
}

// A page that sends itself to a command as it loads: the engine stops a page's own navigation to a
// "qv:" address (the page shows about:blank#blocked), and the control's rule would refuse a command
// from script if one came through; either way the command never reaches the program.
TEST_F(DocWindows, APageThatNavigatesToACommandOnLoadRunsNothing)
{
    std::ofstream(folder / "Data" / "Content" / "00020.htm")
        << "<html><head><title>Frequently asked questions</title></head><body><p>FAQ</p>"
           "<script>location.href = 'qv:command/26103';</script></body></html>";
    FrameRecorder frame;
    SetFrameCommandTarget(&frame);
    ASSERT_TRUE(store->OpenDocument(20, false));
    auto* window = dynamic_cast<CInCDocDlg*>(store->Window(20));
    ASSERT_NE(window, nullptr);
    CHtmlCtrl& control = window->control();
    EXPECT_TRUE(WaitFor([&] { return control.Url().scheme() == "about"; })) << control.Url().toString().toStdString();
    // A command would have been posted while the navigation was decided.
    DeliverPostedMessages();
    EXPECT_TRUE(frame.commands.empty());
    EXPECT_EQ(window->Number(), 20);
    SetFrameCommandTarget(nullptr);
}

int main(int argc, char** argv)
{
    ::setenv("FONTCONFIG_FILE", QV_SOURCE_DIR "/tests/support/fonts.conf", 1);
    qv::test::PrepareTestEnvironment();
    qv::InstallWindowLayerHooks();
    qv::PrepareHtmlEngine();
    QApplication app(argc, argv);
    // Commands posted to the main window are delivered from the event loop, as in the program.
    qv::SetPostWakeup([] { QMetaObject::invokeMethod(qApp, [] { qv::DeliverPostedMessages(); }, Qt::QueuedConnection); });
    testing::InitGoogleTest(&argc, argv);
    if (!qv::HtmlEngineAvailable()) {
        std::fprintf(stderr, "no display for the web engine\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
