// A save writes only where it was asked. Whatever a writer makes beside its file on the way (its
// temporary, an older copy), found from what the writer does rather than from a list of names, may
// hold a link to a file outside the folder or a second name of such a file: the writer neither
// writes through it nor leaves a link in its file's place.
#include "core/SaveProtocol.h"
#include "devtools/lib/TempFolder.h"
#include "infocentre/InCStyle.h"
#include "lists/ListDesign.h"
#include "news/NewsTitles.h"
#include "platform/FileOps.h"
#include "platform/Registry.h"
#include "support/CreatedNames.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace qv {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PlantedLinks, NoWriterWritesThroughALinkBesideItsFile)
{
    using Writer = std::function<bool(const fs::path& folder)>;
    const std::pair<const char*, Writer> writers[] = {
        {"export", [](const fs::path& d) { return SaveFileAt(d / "prices.csv", std::string_view("Date,Close\n")); }},
        {"table design", [](const fs::path& d) { return SaveTableFile(d / "Plain.tab", TableDesign{}, "Plain", ""); }},
        {"news titles", [](const fs::path& d) { return WriteNewsTitles(d / "TNews.dat", {{1, "First"}}); }},
        {"news titles merged", [](const fs::path& d) { return AddNewsTitles(d / "TNews.dat", {{2, "Second"}}); }},
        {"style sheet", [](const fs::path& d) { return WriteIncCss(InCStyle{}, d / "inc.css"); }},
        // A new value each time: the key is not saved again for a value it already holds.
        {"settings key", [](const fs::path& d) {
             static int run = 0;
             return Registry(d / "registry.ini").setString("Settings", "A", std::to_string(++run));
         }},
    };
    for (const auto& [name, write] : writers) {
        dev::TempFolder top;
        const fs::path folder = top.path() / "chosen", outside = top.path() / "outside";
        fs::create_directories(folder);
        fs::create_directories(outside);
        std::ofstream(outside / "victim") << "kept";
        std::set<fs::path> made;
        {
            test::CreatedNames watch(folder);
            ASSERT_TRUE(write(folder)) << name;
            made = watch.take();
        }
        std::set<fs::path> before;
        for (const auto& entry : fs::directory_iterator(folder))
            before.insert(entry.path());
        int planted = 0;
        for (const fs::path& path : made) {
            if (before.count(path))
                continue; // the file itself, written in its place
            // Every other name gets a second name of the victim instead of a link to it.
            if (planted++ % 2)
                fs::create_hard_link(outside / "victim", path);
            else
                fs::create_symlink(outside / "victim", path);
        }
        EXPECT_GT(planted, 0) << name << " wrote no temporary";
        EXPECT_TRUE(write(folder)) << name << " with links at its temporaries";
        EXPECT_EQ(Contents(outside / "victim"), "kept") << name;
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_FALSE(entry.is_symlink()) << name << ": " << entry.path();
    }
}

} // namespace
} // namespace qv
