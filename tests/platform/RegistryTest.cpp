// Tests of the program's registry key and its sections, kept in a text file rewritten atomically.
#include "platform/Registry.h"

#include "devtools/lib/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace qv;

TEST(Registry, ValuesSurviveAReopen)
{
    dev::TempFolder dir;
    auto file = dir / "cfg" / "registry.ini";
    {
        Registry reg(file);
        EXPECT_TRUE(reg.setString("Settings", "Last File", "C:\\a=b\nline two"));
        EXPECT_TRUE(reg.setU32("Settings", "Debug Level", 3));
        EXPECT_TRUE(reg.setBinary("", "WinCoord", {0, 1, 0xFE, 0xFF}));
        EXPECT_TRUE(reg.setString("RTComms2004", "", "default value"));
    }
    Registry reg(file);
    EXPECT_EQ(reg.getString("Settings", "Last File"), "C:\\a=b\nline two");
    EXPECT_EQ(reg.getU32("Settings", "Debug Level"), 3u);
    EXPECT_EQ(reg.getBinary("", "WinCoord"), (std::vector<uint8_t>{0, 1, 0xFE, 0xFF}));
    EXPECT_EQ(reg.getString("RTComms2004", ""), "default value");
    // A value read as another type counts as absent.
    EXPECT_FALSE(reg.getU32("Settings", "Last File"));
    EXPECT_FALSE(reg.getString("Comms", "Nothing"));

    EXPECT_TRUE(reg.remove("Settings", "Debug Level"));
    EXPECT_FALSE(reg.remove("Settings", "Debug Level"));
    Registry again(file);
    EXPECT_FALSE(again.getU32("Settings", "Debug Level"));
}

TEST(Registry, DamagedLinesAreSkipped)
{
    dev::TempFolder dir;
    auto file = dir / "registry.ini";
    std::ofstream(file) << "[Settings]\ngood=d:7\nnoequals\nbad=x:1\nshort=d\nhex=b:0G\nodd=b:ABC\nnum=d:12z\n";
    Registry reg(file);
    EXPECT_EQ(reg.getU32("Settings", "good"), 7u);
    EXPECT_FALSE(reg.getBinary("Settings", "hex"));
    EXPECT_FALSE(reg.getBinary("Settings", "odd"));
    EXPECT_FALSE(reg.getU32("Settings", "num"));
    EXPECT_FALSE(reg.getString("Settings", "bad"));
    // Lines the store never writes tell damage: the whole file is kept aside before a save could
    // write only what was read, once for the start-up to tell.
    EXPECT_EQ(reg.takeSetAside(), dir / "registry.bad");
    EXPECT_FALSE(reg.takeSetAside());
    EXPECT_TRUE(reg.holdsSettings());
    EXPECT_FALSE(std::filesystem::exists(file));
}

// A file the store wrote whole is read as it is; one cut short, holding bytes no line of it holds or
// larger than any settings file is set aside, the last before any of it is read.
TEST(Registry, ADamagedFileIsSetAsideAndWhatReadIsKept)
{
    const std::string sound = "; key\n[Settings]\nName=s:Kept\nLevel=d:3\n";
    struct Case {
        const char* what;
        std::string text;
        bool setAside;
        bool nameKept;
    } cases[] = {
        {"sound", sound, false, true},
        {"empty", "", false, false},
        {"cut short", sound.substr(0, sound.size() - 4), true, true},
        {"random bytes", std::string("\x93\0\xff[\x01=\x7f", 7) + sound, true, true},
        {"a line of 50 MB", sound + "Long=s:" + std::string(50u << 20, 'x') + "\n", true, false},
    };
    for (const Case& c : cases) {
        dev::TempFolder dir;
        const auto file = dir / "registry.ini";
        std::ofstream(file, std::ios::binary) << c.text;
        Registry reg(file);
        EXPECT_EQ(reg.takeSetAside().has_value(), c.setAside) << c.what;
        EXPECT_EQ(std::filesystem::exists(dir / "registry.bad"), c.setAside) << c.what;
        EXPECT_EQ(reg.getString("Settings", "Name").has_value(), c.nameKept) << c.what;
        if (c.setAside) {
            std::ifstream in(dir / "registry.bad", std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text) << c.what << ": kept whole";
        }
    }
}

// The file holds the program and comms passwords: it and the folders made for it are the user's
// alone, whatever the umask, and a file or program folder an earlier version left open is closed.
TEST(Registry, TheFileAndItsFolderAreReadableByTheUserAlone)
{
    namespace fs = std::filesystem;
    const mode_t umaskWas = ::umask(0022);
    dev::TempFolder dir;
    const fs::path file = dir / "config" / "Quorvantis" / "registry.ini";
    {
        Registry reg(file);
        ASSERT_TRUE(reg.setString("Settings", "Colours", "x"));
    }
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(file.parent_path()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(dir / "config").permissions(), fs::perms::owner_all);

    fs::permissions(file, fs::perms::others_read | fs::perms::group_read, fs::perm_options::add);
    fs::permissions(file.parent_path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    Registry reopened(file);
    EXPECT_EQ(reopened.getString("Settings", "Colours"), "x");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(file.parent_path()).permissions(), fs::perms::owner_all);
    ::umask(umaskWas);
}
