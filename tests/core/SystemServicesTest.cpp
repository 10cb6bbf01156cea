// Paths, disk space, registry reads, the version code, the beep and forced deletion.
#include "core/SystemServices.h"

#include "devtools/lib/TempFolder.h"
#include "platform/Beep.h"
#include "platform/Paths.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace qv;

namespace {

// Points the program folder and the settings store at a temporary folder for one test.
class SystemServicesTest : public ::testing::Test {
protected:
    // Saves the program folder and the settings file before redirecting both to the temporary
    // folder, so that TearDown can restore them and later tests start from their own folder.
    void SetUp() override
    {
        oldFolder_ = ProgramFolder();
        oldRegistry_ = Registry::Instance().file();
        SetProgramFolder(folder_.path());
        Registry::Instance().reopen(folder_ / "registry.ini");
    }
    void TearDown() override
    {
        SetProgramFolder(oldFolder_);
        Registry::Instance().reopen(oldRegistry_);
    }

    dev::TempFolder folder_;
    fs::path oldFolder_, oldRegistry_;
};

// Values written through Registry::Instance() under "Settings" and the root section come back
// through reads of this key. The CurrentUser reads and the LocalMachine reads in
// RegistryReadsAndTheSignal both find them.
const std::string kKey = "Software\\Pelmor-Information\\Quorvantis";

} // namespace

TEST_F(SystemServicesTest, PathsBelowTheProgramFolder)
{
    // A real Data/Quorva.dat must exist because MakeAppPath matches it whatever the case of the
    // asked name: "data\\quorva.DAT" resolves to the stored spelling.
    fs::create_directories(folder_ / "Data");
    std::ofstream(folder_ / "Data" / "Quorva.dat") << "x";
    EXPECT_EQ(MakeAppPath("data\\quorva.DAT"), folder_.path() / "Data" / "Quorva.dat");
    // For a path that does not exist, GetAppPath keeps the given spelling and only turns the
    // backslash into a folder step below the program folder.
    EXPECT_EQ(GetAppPath("new\\file.txt"), (folder_.path() / "new" / "file.txt").string());

    // The program folder is set again with a trailing "/" to check the join with "Quorva.cfg".
    SetProgramFolder(folder_.path().string() + "/");
    EXPECT_EQ(MakeAppPath("Quorva.cfg").string(), folder_.path().string() + "/Quorva.cfg")
        << "a folder ending in a separator gets no second one";
}

TEST_F(SystemServicesTest, FreeSpaceIsCappedWithin32Bits)
{
    // CapFreeDiskSpace keeps any count that fits in 32 bits, including 0 and 0xFFFFFFFF. It turns
    // both no figure (nullopt) and 0x100000000, the first count past 32 bits, into 0x4000000.
    struct Case {
        std::optional<uint64_t> bytes;
        uint32_t figure;
    } cases[] = {
        {std::nullopt, 0x4000000}, {0, 0}, {20000, 20000}, {0xFFFFFFFFull, 0xFFFFFFFF}, {0x100000000ull, 0x4000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CapFreeDiskSpace(c.bytes), c.figure);
    EXPECT_GT(GetAppFreeDiskSpace(), 0u);
    // Under the test setup the low-space prompt answers 2. The expectations pair that answer with
    // WaitForDiskSpace returning false for a figure the disk cannot meet. A need of 0 is met by
    // any free space.
    EXPECT_EQ(LowDiskSpacePrompt(), 2);
    EXPECT_TRUE(WaitForDiskSpace(0));
    EXPECT_FALSE(WaitForDiskSpace(0xFFFFFFFF)) << "above every capped figure: the prompt gives up";
}

TEST_F(SystemServicesTest, RegistryReadsAndTheSignal)
{
    EXPECT_TRUE(Registry::Instance().setString("Settings", "Name", "Quorvantis user"));
    EXPECT_TRUE(Registry::Instance().setU32("", "Debug Level", 3));
    std::string text = "stale";
    // A limit of 11 leaves room for 10 characters, so the 15-character value is cut to its first
    // 10 and the call still returns 0.
    EXPECT_EQ(ReadRegistryString(RegistryRoot::CurrentUser, kKey + "\\Settings", "Name", text, 11), 0);
    EXPECT_EQ(text, "Quorvantis");
    // A missing value still returns 0 but empties the text. A missing key returns
    // kRegistryKeyNotFound and empties it too, which is why "stale" is put back first.
    EXPECT_EQ(ReadRegistryString(RegistryRoot::CurrentUser, kKey + "\\Settings", "Missing", text, 64), 0);
    EXPECT_EQ(text, "");
    text = "stale";
    EXPECT_EQ(ReadRegistryString(RegistryRoot::CurrentUser, "Software\\Other", "Name", text, 64), kRegistryKeyNotFound);
    EXPECT_EQ(text, "");

    uint32_t value = 0;
    // For a found value, the stored 3 replaces the default. For an absent value, the default (9)
    // is written out and the call returns 0.
    EXPECT_EQ(ReadRegistryDword(RegistryRoot::LocalMachine, kKey, "Debug Level", value, 9), 0);
    EXPECT_EQ(value, 3u);
    EXPECT_EQ(ReadRegistryDword(RegistryRoot::LocalMachine, kKey, "Absent", value, 9), 0);
    EXPECT_EQ(value, 9u);
    // Appending "Extra" makes a different key name, not a subkey, so the key is not found and the
    // default 5 is still written to value.
    EXPECT_EQ(ReadRegistryDword(RegistryRoot::LocalMachine, kKey + "Extra", "Debug Level", value, 5),
              kRegistryKeyNotFound);
    EXPECT_EQ(value, 5u);

    EXPECT_EQ(WriteSignal(0x1234), 0);
    // A second Registry opened on the same file reads "signal" back, so WriteSignal reached the
    // file and not only the shared instance.
    EXPECT_EQ(Registry(folder_ / "registry.ini").getU32("", "signal"), 0x1234u);
}

// WindowsVersionCode splits the Windows95 family by minor version and build: 4.0 build 950 gives
// 1, a later 4.0 build gives 2, 4.10 gives 3 and 4.90 gives 4. NT maps 3.51 to 10, 4.0 to 11 and
// 5.0–5.2 to 12–14. Anything else gets the second argument, here 77.
TEST(WindowsVersionTest, CodesByFamilyAndVersion)
{
    using F = OsVersion::Family;
    struct Case {
        OsVersion v;
        int code;
    } cases[] = {
        {{F::Windows95, 4, 0, 950}, 1}, {{F::Windows95, 4, 0, 1111}, 2}, {{F::Windows95, 4, 10, 1998}, 3},
        {{F::Windows95, 4, 90, 3000}, 4}, {{F::WindowsNT, 3, 51, 0}, 10}, {{F::WindowsNT, 4, 0, 0}, 11},
        {{F::WindowsNT, 5, 0, 0}, 12}, {{F::WindowsNT, 5, 1, 0}, 13}, {{F::WindowsNT, 5, 2, 0}, 14},
        {{F::WindowsNT, 6, 0, 0}, 77}, {{F::Other, 5, 1, 0}, 77},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowsVersionCode(c.v, 77), c.code);
    // NoteWindowsVersion records the running system's code; calling it again must leave
    // WindowsVersion unchanged.
    int before = WindowsVersion();
    NoteWindowsVersion();
    EXPECT_EQ(WindowsVersion(), before);
}

TEST_F(SystemServicesTest, BeepAndForcedDeletion)
{
    int beeps = 0;
    // SetBeepHandler returns the handler it replaces. That handler is put back right after
    // BeepPause so that later tests do not count into this lambda.
    auto previous = SetBeepHandler([&] { ++beeps; });
    BeepPause();
    SetBeepHandler(previous);
    EXPECT_GE(beeps, 1);

    auto file = folder_ / "locked.txt";
    std::ofstream(file) << "x";
    // The file is made read-only for its owner to check that DeleteFileForce still removes it
    // (result 1). A second call on the now-missing file gives 0, and a null name gives -1.
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_EQ(DeleteFileForce(file.c_str()), 1);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(DeleteFileForce(file.c_str()), 0);
    EXPECT_EQ(DeleteFileForce(nullptr), -1);
}
