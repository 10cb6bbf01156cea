// The program's own files with a pipe in their place: each reader refuses it at once, as it would a
// missing or damaged file, and never waits for a writer that will not come.
#include "devtools/lib/TempFolder.h"
#include "infocentre/ContentArchives.h"
#include "infocentre/InCStore.h"
#include "lists/ListDesign.h"
#include "platform/FileRead.h"
#include "platform/Registry.h"
#include "shell/LibraryFiles.h"
#include "shell/StartupChecks.h"
#include "shell/TipFile.h"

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

} // namespace
} // namespace qv
