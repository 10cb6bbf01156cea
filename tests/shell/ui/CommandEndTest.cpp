// Tests of the keeper as the event loop drives it on a nearly full disk: one question for a change,
// none from inside a question's own loop, none after Cancel until the user's next command.
#include "shell/ui/CommandEnd.h"

#include "core/SaveProtocol.h"
#include "core/SaveUnderWay.h"
#include "core/StoreKeeper.h"
#include "devtools/lib/TempFolder.h"
#include "platform/FileOps.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "core/PackedDate.h"
#include "realtime/store/RTStoreFiles.h"
#include "support/FakeMessageBox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <thread>

using namespace qv;

namespace {

// Every moment the loop may keep at: the end of a handled event, the end of the keep spacing, the
// idle moment before the loop blocks. Driven by hand, so no turn depends on the clock.
void RunLoopTurns(int turns)
{
    for (int i = 0; i < turns; ++i) {
        QCoreApplication::processEvents();
        KeepSoon();
        KeepWhatIsPending();
        KeepAfterCommand();
    }
}

void PressKey()
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    NoteUserInput(press);
}

// A message box that runs the event loop while it is up, as a modal box does, and is clicked inside
// before it answers.
struct ModalBoxes : MessageBoxHost {
    ModalBoxes() : previous(SetMessageBoxHost(this)) {}
    ~ModalBoxes() override { SetMessageBoxHost(previous); }
    MsgAnswer show(const MessageRequest& request) override
    {
        shown.push_back(request.text);
        RunLoopTurns(50);
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        NoteUserInput(click);
        RunLoopTurns(50);
        return answer;
    }
    MsgAnswer answer = MsgAnswer::Cancel;
    std::vector<std::string> shown;
    MessageBoxHost* previous;
};

// The filter file as the keeper holds it, in a folder of its own on a disk with `free` bytes left.
struct LowSpaceFilterStore {
    LowSpaceFilterStore()
    {
        SetProgramFolder(dir.path());
        SetFreeSpaceHook([this] { return std::optional<uint64_t>(free); });
        KeptStore store{"Filter.cfg", [this] { return bytes; },
                        [](std::span<const uint8_t> image) { return SaveFileImage(FilterSavePlan(), image); },
                        {},
                        {}};
        store.fileThere = [] { return fs::exists(AppPath("Filter.cfg")); };
        KeepStore(std::move(store));
        TheStoreKeeper().start();
    }
    ~LowSpaceFilterStore()
    {
        TheStoreKeeper().stop();
        TheStoreKeeper().forget("Filter.cfg");
        SetFreeSpaceHook({});
        SetProgramFolder(previous);
    }
    std::vector<uint8_t> onDisk() const { return ReadFileBytes(AppPath("Filter.cfg"), UINT64_MAX).value_or(std::vector<uint8_t>{}); }

    fs::path previous = ProgramFolder();
    dev::TempFolder dir;
    uint64_t free = 8000;
    std::vector<uint8_t> bytes{1, 2, 3};
};

} // namespace

// One change with too little space: the loop, run many turns, also inside the question's own loop
// and past a click there, asks once; after Cancel it asks no more until the user's next command,
// which asks once again; once there is space the next command saves.
TEST(CommandEnd, ALowSpaceQuestionIsAskedOncePerCommandAndNeverFromItsOwnLoop)
{
    LowSpaceFilterStore store;
    ModalBoxes boxes;
    const std::string question = "There is not enough free disk space to save Filter.cfg.";
    store.bytes = {9};

    RunLoopTurns(1000);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].substr(0, question.size()), question);
    EXPECT_FALSE(SaveUnderWay());

    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    NoteUserInput(release);
    RunLoopTurns(1000);
    EXPECT_EQ(boxes.shown.size(), 1u) << "a key let go of is no new command";

    PressKey();
    RunLoopTurns(1000);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(store.onDisk().empty());

    store.free = 1 << 20;
    PressKey();
    RunLoopTurns(10);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(store.onDisk(), std::vector<uint8_t>{9});
}

// A keep asked for while a save's question is up (a save outside the keeper, as the exit's or a
// command's own) writes nothing until the question is answered.
TEST(CommandEnd, NoKeepRunsWhileASaveAsks)
{
    LowSpaceFilterStore store;
    store.free = 1 << 20;
    store.bytes = {4};
    {
        SaveUnderWayScope asking;
        RunLoopTurns(10);
        EXPECT_TRUE(store.onDisk().empty());
    }
    RunLoopTurns(1);
    EXPECT_EQ(store.onDisk(), std::vector<uint8_t>{4});
}

// An intraday day file refused while a command ran, on whichever thread met it, is set aside then and
// told once, when the command ends.
TEST(CommandEnd, ADayFileRefusedDuringACommandIsToldWhenItEnds)
{
    dev::TempFolder folder{"command-end-day"};
    const std::filesystem::path previous = ProgramFolder();
    SetProgramFolder(folder.path());
    constexpr PackedDate kDay = PackDate(7, 12, 2026);
    const std::filesystem::path file = folder.path() / "data" / "RT" / RTHistoryFileName(kDay);
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(WriteFileBytes(file, std::vector<uint8_t>(100, 0xFF)));
    test::FakeMessageBox boxes;
    std::thread feed([kDay] { EXPECT_FALSE(LoadRTDayFile(kDay)); });
    feed.join();
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "data" / "RT" / "Hist261207.bad"));
    KeepAfterCommand();
    KeepAfterCommand();
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0].substr(0, boxes.texts()[0].find('\n')),
              "Hist261207.dat is damaged: Quorvantis could read none of its intraday trades.");
    SetProgramFolder(previous);
}
