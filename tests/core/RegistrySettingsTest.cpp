// Tests of settings kept in the registry rather than the configuration file.
#include "core/RegistrySettings.h"

#include "core/StoreKeeper.h"
#include "devtools/lib/TempFolder.h"
#include "platform/FileOps.h"
#include "support/FakeMessageBox.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {
// Each test gets a registry file of its own inside a temporary folder, so values written by one
// test never reach another. Afterwards the registry is pointed back at its default file and the
// shared debug and email settings are cleared.
class RegistrySettings : public ::testing::Test {
protected:
    // The folder member is built before SetUp runs, so the path exists before the registry is
    // reopened.
    void SetUp() override { Registry::Instance().reopen(dir / "registry.ini"); }
    void TearDown() override
    {
        // The registry is reopened on the default file here, before the member folder is
        // destroyed, so it no longer points into the removed folder.
        Registry::Instance().reopen(Registry::DefaultFile());
        DebugAndEmail() = {};
    }
    dev::TempFolder dir;
};
} // namespace

TEST_F(RegistrySettings, WindowPlacementRoundTripsAndAMissingValueLeavesFlagsAtMinusOne)
{
    WindowPlacement read;
    // The registry is fresh and holds no WinCoord value, so the read reports flags of -1.
    WindowCoordinates(false, read);
    EXPECT_EQ(read.flags, -1);

    WindowPlacement stored;
    stored.flags = 2;
    stored.showCommand = 3;
    stored.minX = -32000;
    stored.normalRight = 1024;
    stored.normalBottom = 768;
    WindowCoordinates(true, stored);
    // The placement is stored as one 44-byte binary value whose first byte equals that length.
    auto bytes = Registry::Instance().getBinary("", "WinCoord");
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 44u);
    EXPECT_EQ((*bytes)[0], 44);

    WindowCoordinates(false, read);
    EXPECT_EQ(read.flags, 2);
    EXPECT_EQ(read.minX, -32000);
    EXPECT_EQ(read.normalRight, 1024);
    EXPECT_EQ(read.normalBottom, 768);

    // A value of another size is not taken as a placement.
    ASSERT_TRUE(Registry::Instance().setBinary("", "WinCoord", std::vector<uint8_t>(20, 7)));
    // A fresh placement is used so that the -1 flags and zero show command come from the 20-byte
    // value being refused, not from what the earlier read left.
    WindowPlacement shortRead;
    WindowCoordinates(false, shortRead);
    EXPECT_EQ(shortRead.flags, -1);
    EXPECT_EQ(shortRead.showCommand, 0u);
}

TEST_F(RegistrySettings, FeedServersTakeTheirDefaultsAndReadPortsByTheirLeadingDigits)
{
    // With nothing stored, every address takes its default, each of the three ports is 7005 and
    // the dial-up name is empty.
    RealTimeServers fresh = LoadRealTimeServers();
    EXPECT_EQ(fresh.addresses, DefaultRealTimeAddresses());
    EXPECT_EQ(fresh.ports, (std::array<int, 3>{7005, 7005, 7005}));
    EXPECT_EQ(fresh.dialUpName, "");

    RealTimeServers set = fresh;
    set.addresses[1] = "10.0.0.5";
    set.ports = {7010, 80, 65535};
    set.dialUpName = "Office line";
    SaveRealTimeServers(set);
    // Ports are kept as text, and the first port is stored under IPAddPort1.
    EXPECT_EQ(Registry::Instance().getString("RTComms2004", "IPAddPort1"), "7010");
    RealTimeServers back = LoadRealTimeServers();
    EXPECT_EQ(back.addresses, set.addresses);
    EXPECT_EQ(back.ports, set.ports);
    EXPECT_EQ(back.dialUpName, "Office line");

    struct Case {
        const char* text;
        int port;
    } cases[] = {{"7010", 7010}, {"port", 0}, {"", 0}, {"12ab", 12}, {"-5", 0}, {"99999999999", 2147483647}};
    for (const Case& c : cases)
        EXPECT_EQ(PortFromText(c.text), c.port) << c.text;
    // IPAddPort2 is the second port, so text with no digits there reads back as 0 in ports[1].
    ASSERT_TRUE(Registry::Instance().setString("RTComms2004", "IPAddPort2", "abc"));
    EXPECT_EQ(LoadRealTimeServers().ports[1], 0);
}

TEST_F(RegistrySettings, DebugLevelAndEmailReceiveDefaultToZeroAndOne)
{
    // Values of 5 and 0 are set first so the check shows that a load with nothing stored replaces
    // them with the defaults 0 and 1.
    DebugAndEmail() = {5, 0};
    LoadDebugAndEmailSettings();
    EXPECT_EQ(DebugAndEmail().debugLevel, 0);
    EXPECT_EQ(DebugAndEmail().emailReceive, 1);

    DebugAndEmail() = {3, 0};
    SaveDebugAndEmailSettings();
    EXPECT_EQ(Registry::Instance().getU32("Settings", "Debug Level"), 3u);
    EXPECT_EQ(Registry::Instance().getU32("Comms", "EmailReceive"), 0u);
    // The settings are cleared before the load, so 3 and 0 can only come from the registry.
    DebugAndEmail() = {};
    LoadDebugAndEmailSettings();
    EXPECT_EQ(DebugAndEmail().debugLevel, 3);
    EXPECT_EQ(DebugAndEmail().emailReceive, 0);
}

// A command that sets many values on a disk that refuses them is told once, by the keeper, which
// writes them all once there is room; a value set to what it holds writes nothing.
TEST(RegistryStore, FailedValuesAreToldOnceAndWrittenWhenThereIsRoom)
{
    dev::TempFolder dir;
    const fs::path folder = dir / "config";
    Registry& registry = Registry::Instance();
    // The registry file goes in a config subfolder that does not exist yet, so a plain file can
    // later take that folder's path.
    registry.reopen(folder / "registry.ini");
    test::FakeMessageBox boxes;
    KeepRegistry();
    TheStoreKeeper().start();
    // A file where the folder belongs refuses every save, as a full disk does.
    ASSERT_TRUE(WriteFileBytes(folder, std::vector<uint8_t>{1}));

    // putU32 and putString report nothing. setU32 returns false when the write fails, and
    // aheadOfFile then shows that memory holds values the file lacks.
    registry.putU32("Comms", "Method", 2);
    registry.putString("Comms", "Address", "host");
    EXPECT_FALSE(registry.setU32("Settings", "LegendShown", 1));
    EXPECT_TRUE(registry.aheadOfFile());
    // Two passes of the keeper over the same refused changes show a single message.
    KeepChangedStores();
    KeepChangedStores();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Unable to save registry.ini."});

    ASSERT_TRUE(ForceDelete(folder));
    // Once the path is free, one keeper pass writes the registry store and names it, and a fresh
    // reader sees all three values.
    EXPECT_EQ(KeepChangedStores().written, std::vector<std::string>{kRegistryStore});
    EXPECT_FALSE(registry.aheadOfFile());
    Registry reread(folder / "registry.ini");
    EXPECT_EQ(reread.getU32("Comms", "Method"), 2u);
    EXPECT_EQ(reread.getString("Comms", "Address"), "host");
    EXPECT_EQ(reread.getU32("Settings", "LegendShown"), 1u);

    // With the file deleted, setting values equal to what memory holds writes nothing and shows no
    // new message, yet setString still returns true.
    ASSERT_TRUE(ForceDelete(folder / "registry.ini"));
    registry.putU32("Comms", "Method", 2);
    EXPECT_TRUE(registry.setString("Comms", "Address", "host"));
    EXPECT_FALSE(fs::exists(folder / "registry.ini")) << "nothing changed, nothing written";
    EXPECT_EQ(boxes.texts().size(), 1u);

    // The keeper is stopped and forgets the registry before it is reopened on the default file.
    TheStoreKeeper().stop();
    TheStoreKeeper().forget(kRegistryStore);
    registry.reopen(Registry::DefaultFile());
}
