// The program's own files with a pipe in their place: each reader refuses it at once, as it would a
// missing or damaged file, and never waits for a writer that will not come. The files a user names
// for an export or a log: each writer refuses a pipe, a device or a folder there, and never waits for
// a reader.
#include "core/SaveProtocol.h"
#include "datamining/FilterText.h"
#include "datamining/ReturnsSimulation.h"
#include "devtools/lib/TempFolder.h"
#include "infocentre/ContentArchives.h"
#include "infocentre/InCStore.h"
#include "lists/ListDesign.h"
#include "platform/FileOps.h"
#include "platform/FileRead.h"
#include "platform/Registry.h"
#include "shell/LibraryFiles.h"
#include "shell/StartupChecks.h"
#include "shell/TipFile.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace qv {
namespace {

void PlantPipe(const std::filesystem::path& path)
{
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

TEST(PlantedPipes, EachReaderOfTheProgramsFilesRefusesAPipeInItsPlace)
{
    dev::TempFolder dir;
    const std::filesystem::path& d = dir.path();
    PlantPipe(d / "Layout.tab");
    EXPECT_EQ(LoadTableFile(d / "Layout.tab").error, kTableFileNotOpened);
    EXPECT_EQ(BuildLibraryEntries(d, "tab").size(), 2u) << "the pipe is not listed";
    PlantPipe(d / "Update.msg");
    EXPECT_TRUE(ReadStoredUpdateMessage(d / "Update.msg").empty());
    PlantPipe(d / "disabled_categories.txt");
    EXPECT_TRUE(ReadDisabledCategories(d).empty());
    PlantPipe(d / "Content.zip");
    EXPECT_FALSE(UnpackArchive(d / "Content.zip", d / "content"));
    EXPECT_FALSE(RegularFileOpens(d / "Content.zip"));
}

// The settings read as none, as from a missing file, and the next change puts an ordinary file in
// the pipe's place that the next start reads.
TEST(PlantedPipes, TheSettingsFileReadsAsEmptyAndTheNextSaveReplacesThePipe)
{
    dev::TempFolder dir;
    const std::filesystem::path file = dir.path() / "registry.ini";
    PlantPipe(file);
    Registry registry(file);
    EXPECT_FALSE(registry.getString("Settings", "Name"));
    ASSERT_TRUE(registry.setString("Settings", "Name", "kept"));
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(Registry(file).getString("Settings", "Name"), "kept");
}

TEST(PlantedPipes, ATipsFileThatIsAPipeGivesTheWelcomeTip)
{
    dev::TempFolder dir;
    const std::filesystem::path previous = Registry::Instance().file();
    Registry::Instance().reopen(dir.path() / "registry.ini");
    PlantPipe(dir.path() / kTipsFileName);
    {
        TipReader reader(dir.path());
        EXPECT_FALSE(reader.hasFile());
        EXPECT_EQ(reader.tip(), kWelcomeTip);
    }
    Registry::Instance().reopen(previous);
}

// A writer given a pipe with no reader would wait in its open for ever (the test would hang); one
// given a device would report bytes sent to /dev/null as written; one given a folder fails. Each
// returns its failure at once, leaves what is there as it was and leaves no temporary beside it. The
// same writers fill an ordinary file, so each refusal is the planted thing's doing.
TEST(PlantedPipes, EachWriterToANamedFileRefusesAPipeADeviceOrAFolder)
{
    using Writer = std::function<bool(const std::filesystem::path&)>;
    DMFilter filter;
    filter.name = "Cheap";
    const std::string text = "text";
    const std::span bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    auto opens = [](const std::filesystem::path& p, bool append) {
        std::FILE* file = OpenRegularFileForWriting(p, append);
        return file && std::fclose(file) == 0;
    };
    const std::pair<const char*, Writer> writers[] = {
        {"bytes", [&](const auto& p) { return WriteFileBytes(p, bytes); }},
        {"appended", [&](const auto& p) { return opens(p, true); }},
        {"replaced", [&](const auto& p) { return opens(p, false); }},
        {"printer's file", [](const auto& p) { return RegularFileWritable(p); }},
        {"export", [&](const auto& p) { return SaveFileAt(p, std::string_view(text)); }},
        {"table design", [](const auto& p) { return SaveTableFile(p, TableDesign{}, "Plain", ""); }},
        {"filter text", [&](const auto& p) { return ExportFilterText(p, &filter); }},
        {"returns log", [](const auto& p) { return PrepareReturns({}, SimulationPeriodOf(0), p).logWritten; }},
    };
    dev::TempFolder dir;
    const std::filesystem::path& d = dir.path();
    PlantPipe(d / "pipe");
    std::filesystem::create_symlink("/dev/null", d / "device");
    std::filesystem::create_directory(d / "folder");
    for (const auto& [writer, write] : writers) {
        for (const char* planted : {"pipe", "device", "folder"})
            EXPECT_FALSE(write(d / planted)) << writer << " to the " << planted;
        EXPECT_TRUE(write(d / "file")) << writer;
        std::filesystem::remove(d / "file");
    }
    EXPECT_TRUE(std::filesystem::is_fifo(d / "pipe"));
    EXPECT_EQ(std::filesystem::read_symlink(d / "device"), "/dev/null");
    EXPECT_TRUE(std::filesystem::is_empty(d / "folder"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d), std::filesystem::directory_iterator()), 3)
        << "no temporary is left";
}

} // namespace
} // namespace qv
