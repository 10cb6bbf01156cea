// Content archives made here with libzip: unpacked over the content folder, a damaged one kept as
// ".bad", and members that would leave the folder refused.
#include "infocentre/ContentArchives.h"

#include "devtools/lib/TempFolder.h"
#include "platform/FileOps.h"

#include <gtest/gtest.h>
#include <random>
#include <zip.h>

using namespace qv;
namespace fs = std::filesystem;

namespace {

// Builds an archive at file holding the members in the given order, replacing any file already
// there; a name ending in "/" with empty text makes a folder entry. zip_source_buffer does not
// copy the text, and libzip reads it only at zip_close, so the strings in members must stay alive
// until then. An ASSERT failing here returns from this helper only, and the calling test goes on.
void MakeZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& members)
{
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, text] : members) {
        zip_source_t* source = zip_source_buffer(zip, text.data(), text.size(), 0);
        ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// Reads the whole file (UINT64_MAX sets no size limit). It gives "<missing>" when the read fails,
// so a missing file fails the comparison instead of stopping the test.
std::string Text(const fs::path& file)
{
    auto bytes = ReadFileBytes(file, UINT64_MAX);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
}

} // namespace

// The old 00001.htm is overwritten by a.zip's copy, and the "pictures/" folder entry is created
// before its member. Each archive that unpacks is then deleted.
TEST(ContentArchives, UnpacksEveryArchiveOverTheContentFolder)
{
    dev::TempFolder data{"zipdata"};
    fs::create_directories(data / "Content");
    EXPECT_TRUE(WriteFileBytes(data / "Content" / "00001.htm", std::vector<uint8_t>{'o', 'l', 'd'}));
    MakeZip(data / "a.zip", {{"00001.htm", "new"}, {"pictures/", ""}, {"pictures/p.gif", "gif"}});
    MakeZip(data / "b.zip", {{"00002.InC", "doc"}});
    EXPECT_EQ(UnpackContentArchives(data.path()), kUnpackAll);
    EXPECT_EQ(Text(data / "Content" / "00001.htm"), "new");
    EXPECT_EQ(Text(data / "Content" / "pictures" / "p.gif"), "gif");
    EXPECT_EQ(Text(data / "Content" / "00002.InC"), "doc");
    EXPECT_FALSE(fs::exists(data / "a.zip"));
    EXPECT_FALSE(fs::exists(data / "b.zip"));
    // With no archives left in the folder, a second run still reports kUnpackAll.
    EXPECT_EQ(UnpackContentArchives(data.path()), kUnpackAll);
}

TEST(ContentArchives, ABadArchiveIsKeptAndEscapingMembersAreRefused)
{
    dev::TempFolder data{"zipdata"};
    MakeZip(data / "escape.zip", {{"ok.htm", "fine"}, {"../outside.txt", "x"}});
    EXPECT_TRUE(WriteFileBytes(data / "broken.zip", std::vector<uint8_t>(100, 'z')));
    MakeZip(data / "good.zip", {{"good.htm", "g"}});
    EXPECT_EQ(UnpackContentArchives(data.path()), kUnpackFailed);
    // "../outside.txt" would land in data itself, one level above Content.
    EXPECT_FALSE(fs::exists(data / "outside.txt"));
    EXPECT_TRUE(fs::exists(data / "escape.bad"));
    EXPECT_TRUE(fs::exists(data / "broken.bad"));
    EXPECT_FALSE(fs::exists(data / "broken.zip"));
    EXPECT_EQ(Text(data / "Content" / "good.htm"), "g");

    struct Case {
        const char* name;
        bool accepted;
    };
    // "a/../../x" climbs back to Content at the first ".." and leaves it at the second. The
    // backslash form is refused as well, and so are an absolute name and an empty one.
    for (Case c : {Case{"a.htm", true}, {"dir/", true}, {"dir/b.gif", true}, {"/etc/x", false}, {"..\\x", false},
                   {"a/../../x", false}, {"", false}})
        EXPECT_EQ(ArchiveMemberPath(data / "Content", c.name).has_value(), c.accepted) << c.name;
}

// An archive bomb is refused whole before anything is unpacked: a member that packs far tighter
// than any document (a megabyte of zeros), or one that would unpack past the size bound; an
// ordinary archive beside them is unpacked.
TEST(ContentArchives, AnArchiveThatWouldUnpackPastItsBoundsIsRefusedWhole)
{
    dev::TempFolder data{"zipbomb"};
    // The zeros member is four times kArchiveRatioFrom. Because the whole archive is refused, even
    // first.htm, which is harmless, must not be unpacked.
    MakeZip(data / "bomb.zip", {{"first.htm", "fine"}, {"zeros.htm", std::string(kArchiveRatioFrom * 4, '\0')}});
    std::string varied;
    // A fixed seed keeps the text the same on every run. The loop stops at kArchiveRatioFrom + 1
    // random letters, which compress poorly, so this member passes the size without packing
    // tightly.
    std::mt19937 random(7);
    while (varied.size() <= kArchiveRatioFrom)
        varied += char('a' + random() % 26);
    MakeZip(data / "fair.zip", {{"varied.htm", varied}});
    EXPECT_EQ(UnpackContentArchives(data.path()), kUnpackFailed);
    EXPECT_TRUE(fs::exists(data / "bomb.bad"));
    EXPECT_FALSE(fs::exists(data / "Content" / "first.htm"));
    EXPECT_FALSE(fs::exists(data / "Content" / "zeros.htm"));
    // The fair archive beside the refused one is still unpacked byte for byte.
    EXPECT_EQ(Text(data / "Content" / "varied.htm"), varied);
}
