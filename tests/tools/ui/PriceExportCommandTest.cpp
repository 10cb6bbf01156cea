// The export commands: the active view's current share written as the chosen file type, the
// extension added when the name has none, the choice remembered, a failed write reported, and the
// table and details files in export form.
#include "tools/ui/PriceExportCommand.h"

#include "shell/ui/DateEdit.h"
#include "support/ui/Render.h"
#include "tools/ui/ExportPricesDlg.h"

#include "core/ColumnDef.h"
#include "core/KeyedItemStore.h"
#include "core/LinesAndTextFiles.h"
#include "core/PriceExport.h"
#include "core/ShareList.h"
#include "core/VarInt.h"
#include "devtools/lib/ShareFieldTable.h"
#include "devtools/lib/TempFolder.h"
#include "platform/FileOps.h"
#include "platform/Registry.h"
#include "support/DatabaseFixture.h"
#include "support/FakeMessageBox.h"
#include "support/PriceFixtures.h"
#include "support/PrivateRegistry.h"
#include "views/FrameState.h"
#include "views/ViewBase.h"
#include "views/ViewKinds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <fstream>

namespace qv {
namespace {

// Tests the commands that write the active view's share to a file. The fixture loads a database
// holding one share with a single day priced 10025 at scale 1, which every export shows as 100.25,
// and makes a list view over that share the active view. Each test answers the save or options
// dialog through an installed hook in place of a real dialog, runs the command, then reads the
// written file back from a temporary folder. The destructor clears the hooks and the active view
// so no test sees another's choices.
constexpr uint8_t kPriceField = 17, kFractions = 0x10;

class PriceExportCommand : public test::DatabaseFixture {
protected:
    PriceExportCommand()
    {
        // One share record whose only sub-record holds a single day: the body is the price 10025
        // as a variable-length integer, followed by the end marker.
        dev::DbRecord record = dev::ShareRecord(0x4001, "Abcdef Widgets", 0, "ABC");
        dev::DbSubRecord& sub = record.subRecords[0];
        sub.priceScale = 1;
        sub.firstDate = test::Date(2000, 5, 22);
        uint8_t buf[8];
        sub.body.assign(buf, EncodeVarInt(10025, buf));
        sub.body.push_back(kStreamEnd);
        dev::DbFile file = test::OneEntry({record});
        file.entries[0].extra = dev::DemoShareFieldTable();
        Load(dev::WriteQuorvaDat(file));
        // The list holds just this one cursor, with capacity 1, so every command in these tests
        // works on this share.
        entry_ = FindRecordById(0x4001, 0);
        list_.entries = &entry_;
        list_.capacity = 1;
        view_.list = &list_;
        MainFrameState().activeView = &view_;
    }
    ~PriceExportCommand() override
    {
        // Resets the shared frame state and both dialog hooks, so later tests fall back to the
        // real dialogs and no pointer to this fixture's view is left behind.
        MainFrameState().activeView = nullptr;
        SetPriceExportChooser(nullptr);
        SetExportPricesDialog(nullptr);
    }

    // Answers the save dialog with `name` in the temporary folder and `format`, noting what was offered.
    void Choose(const std::string& name, int format)
    {
        // The hook receives the suggested path and the preselected format by reference. It records
        // both, writes back the format to use, and returns the full path. An empty string is
        // returned for an empty name, and the command treats that as Cancel.
        SetPriceExportChooser([this, name, format](const std::string& offeredPath, int& chosen) {
            offered = offeredPath;
            offeredFormat = chosen;
            chosen = format;
            return name.empty() ? std::string() : (folder / name).string();
        });
    }

    std::string Text(const std::string& name)
    {
        // Reads the whole file with no size cap. A missing or unreadable file gives an empty
        // string, so a comparison with the expected text also fails when nothing was written.
        std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(folder / name, UINT64_MAX);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }

    test::PrivateRegistry registry;
    dev::TempFolder folder{"export"};
    RecordCursor entry_{};
    ShareList list_{};
    CViewBase view_{kViewList};
    std::string offered;
    int offeredFormat = 0;
};

TEST_F(PriceExportCommand, WritesTheChosenTypeAddsItsExtensionAndRemembersTheChoice)
{
    // No extension is given, so the command adds the one for the chosen type: prices becomes
    // prices.csv. The day's 10025 at scale 1 prints as 100.25 in every price column, with a volume
    // of 0.
    Choose("prices", kExportDailyCsv);
    EXPECT_TRUE(ExportCurrentSharePrices());
    EXPECT_EQ(Text("prices.csv"), "Date,Open,High,Low,Close,Volume\r\n2000-05-22,100.25,100.25,100.25,100.25,0\r\n");
    EXPECT_EQ(offeredFormat, kExportCsv) << "the first export offers the first type";
    EXPECT_EQ(std::filesystem::path(offered).filename(), "ABC.csv") << "named after the ticker";

    // The second export is offered the type chosen the first time and the folder used then. A name
    // that already has an extension keeps it.
    Choose("again.prn", kExportPrn);
    EXPECT_TRUE(ExportCurrentSharePrices());
    EXPECT_EQ(offeredFormat, kExportDailyCsv);
    EXPECT_EQ(std::filesystem::path(offered).parent_path(), folder.path()) << "the last folder is offered";
    EXPECT_EQ(Text("again.prn"), "<ticker>,<date>,<close>\r\nABC,000522,100.25\r\n");
    // The stored file name is kept without its extension: again.prn is saved as again.
    EXPECT_EQ(Registry::Instance().getString("Settings", "ExportFile"), "again");
}

TEST_F(PriceExportCommand, CancelWritesNothingAndAFailedWriteIsReported)
{
    // An empty name from the chooser stands for Cancel: the command returns false, writes no file
    // and shows no message box.
    Choose("", kExportCsv);
    EXPECT_FALSE(ExportCurrentSharePrices());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "nothing written on Cancel";
    EXPECT_TRUE(box.shown().empty());

    // A folder where the file would go: it cannot be put in place.
    std::filesystem::create_directory(folder / "blocked.csv");
    Choose("blocked.csv", kExportCsv);
    EXPECT_FALSE(ExportCurrentSharePrices());
    // The failure is reported once, in a message box.
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_EQ(box.shown()[0].text, "Export failed\nPossibly not enough disk space");

    // With no active view there is no share to export, so nothing is written even though a name
    // was chosen.
    MainFrameState().activeView = nullptr;
    Choose("none.csv", kExportCsv);
    EXPECT_FALSE(ExportCurrentSharePrices()) << "no view, no share";
    EXPECT_FALSE(std::filesystem::exists(folder / "none.csv"));
}

TEST_F(PriceExportCommand, TheTableExportWritesAFileForEachShareOrOneForAll)
{
    ExportPricesChoice offered;
    // The options hook gets the stored choice to show and may change it, and returning true
    // accepts it. Here one file per share is written in the export type, named after the ticker.
    SetExportPricesDialog([&](ExportPricesChoice& choice) {
        offered = choice;
        choice.folder = folder.path().string();
        choice.format = kExportExp;
        return true;
    });
    EXPECT_EQ(ExportTablePrices(), 1);
    EXPECT_EQ(offered.file, "out") << "the stored file name by default";
    // The export type writes the share's name on the first line, then one line per day with date
    // and close.
    EXPECT_EQ(Text("ABC.exp"), "Abcdef Widgets\r\n22/05/2000,100.25\r\n");

    SetExportPricesDialog([&](ExportPricesChoice& choice) {
        offered = choice;
        // This hook sets no folder, so the folder it is offered is the one kept from the first
        // run.
        choice.singleFile = true;
        choice.file = "all";
        choice.format = kExportCsv;
        return true;
    });
    EXPECT_EQ(ExportTablePrices(), 1);
    EXPECT_EQ(offered.folder, folder.path().string()) << "the folder was kept";
    EXPECT_EQ(Text("all.csv"), "ABC,22/05/2000,100.25\r\n");
    // The one file is written over only when the user says so.
    const size_t asked = box.shown().size();
    // Puts other text in the single file so that a refusal can be told apart from a rewrite.
    std::ofstream(folder / "all.csv", std::ios::binary) << "kept";
    box.queue(MsgAnswer::No);
    // Answering No leaves the file as it was and makes the command return 0. Answering Yes then
    // replaces it and returns 1.
    EXPECT_EQ(ExportTablePrices(), 0);
    ASSERT_EQ(box.shown().size(), asked + 1);
    EXPECT_EQ(box.shown().back().text, (folder / "all.csv").string() + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(Text("all.csv"), "kept");
    box.queue(MsgAnswer::Yes);
    EXPECT_EQ(ExportTablePrices(), 1);
    EXPECT_EQ(Text("all.csv"), "ABC,22/05/2000,100.25\r\n");

    SetExportPricesDialog([](ExportPricesChoice& choice) {
        // The share's only day is 22 May 2000, so limiting to days after that date leaves nothing
        // to export.
        choice.allData = false;
        choice.fromDate = test::Date(2000, 5, 22);
        return true;
    });
    EXPECT_EQ(ExportTablePrices(), 0) << "no day after the from-date";
    // A hook that returns false is Cancel, and nothing is exported.
    SetExportPricesDialog([](ExportPricesChoice&) { return false; });
    EXPECT_EQ(ExportTablePrices(), 0);
}

TEST_F(PriceExportCommand, ThePricesDialogShowsTheFolderOrTheFile)
{
    // The dialog is built from a choice and updates its path label as the controls change, with no
    // hook involved.
    ExportPricesChoice choice;
    choice.folder = "/home/user/Export";
    choice.file = "prices";
    choice.format = kExportPrn;
    CExportPricesDlg dialog(choice);
    EXPECT_EQ(dialog.pathText()->text(), QStringLiteral("/home/user/Export"));
    dialog.singleFileBox()->setChecked(true);
    EXPECT_EQ(dialog.pathText()->text(), QStringLiteral("/home/user/Export/prices.prn"));
    EXPECT_EQ(dialog.pathGroup()->title(), QStringLiteral(" Export file "));
    // The format list is zero-based while the format constants start one higher, hence kExportExp
    // - 1. Picking it changes the extension shown in the path.
    dialog.formatList()->setCurrentIndex(kExportExp - 1);
    EXPECT_EQ(dialog.pathText()->text(), QStringLiteral("/home/user/Export/prices.exp"));
    // The from-date field is enabled only while the after option is selected.
    EXPECT_FALSE(dialog.fromField()->edit()->isEnabled());
    dialog.afterButton()->setChecked(true);
    EXPECT_TRUE(dialog.fromField()->edit()->isEnabled());
    test::SaveRender(test::RenderWidget(dialog), QStringLiteral("ExportPricesDlg"));
}

// The table and details files hold their cells in export form: the price of 10,025p in pounds with
// four decimals, with no currency sign, fraction glyph or thousands separator.
TEST_F(PriceExportCommand, TablesAndDetailsAreWrittenInExportForm)
{
    // Three columns, with a zero ending the layout: two plain fields, then the price field with
    // the fractions format set. This shows that the export ignores that display format.
    std::vector<uint8_t> layout;
    AppendColumnDef(layout, ColumnOf(kColumnField, 0));
    AppendColumnDef(layout, ColumnOf(kColumnField, 0x0F));
    AppendColumnDef(layout, ColumnOf(kColumnField, kPriceField).withFormatB(kFractions));
    layout.push_back(0);
    list_.columnLayout = layout.data();
    Choose("table", kExportCsv);
    EXPECT_TRUE(ExportCurrentTable());
    const std::string table = Text("table.csv");
    // The first line is the header, so only the data row after the first CR LF is compared.
    const size_t lineEnd = table.find("\r\n");
    ASSERT_NE(lineEnd, std::string::npos);
    EXPECT_EQ(table.substr(lineEnd + 2), "1,Abcdef Widgets,100.2500,\r\n") << "each cell ends with the delimiter";
    // The layout points into a local vector, so the list's pointer is cleared before that vector
    // goes out of scope.
    list_.columnLayout = nullptr;

    // A chart's list has no columns: the list it follows gives the table, and without one the user
    // is told so and no file is written.
    ShareList linked = list_;
    // Only the copy gets the columns; the chart's own list has none.
    linked.columnLayout = layout.data();
    CViewBase chart{kViewDailyChart};
    chart.list = &list_;
    chart.secondList = &linked;
    MainFrameState().activeView = &chart;
    Choose("chart", kExportCsv);
    EXPECT_TRUE(ExportCurrentTable());
    // The output matches the list view's rows, because the chart takes its columns from the linked
    // list.
    EXPECT_EQ(Text("chart.csv"), table);
    chart.secondList = nullptr;
    {
        // A box in this scope collects only the message about the missing table.
        test::FakeMessageBox box;
        Choose("none", kExportCsv);
        EXPECT_FALSE(ExportCurrentTable());
        EXPECT_EQ(box.shown().size(), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "none.csv"));
    MainFrameState().activeView = &view_;

    // The details export writes one field per line as name and value. The price appears there with
    // four decimals.
    Choose("details", kExportExp);
    EXPECT_TRUE(ExportCurrentShareDetails());
    const std::string details = Text("details.exp");
    EXPECT_NE(details.find("\r\nPrice,100.2500\r\n"), std::string::npos) << details;
    // rfind finds the final CR LF, and a distance of 2 from the end shows the file ends with it.
    EXPECT_EQ(details.size() - details.rfind("\r\n"), 2u) << "every line ends with CR LF";
}

// The prices file carries the user's correction of a day, as the chart and price list show it.
TEST_F(PriceExportCommand, ThePricesFileCarriesTheCorrections)
{
    // A correction record for the share's only day, with all four prices set to 10100.
    DayRecord corrected{};
    corrected.date = test::Date(2000, 5, 22);
    corrected.open = corrected.high = corrected.low = corrected.close = 10100;
    // The stored blob is four zero bytes followed by the encoded correction records.
    std::vector<uint8_t> blob(4, 0);
    const std::vector<uint8_t> records = test::CorrectionBytes({corrected});
    blob.insert(blob.end(), records.begin(), records.end());
    // The blob is stored under the share's key and the correction kind, so the export uses 10100
    // instead of the loaded 10025.
    PriceCorrectionStore().SetItem(ShareItemKey(0x4001, 0), kPriceCorrectionKind, 0, MakeBlob(blob));
    Choose("corrected.csv", kExportCsv);
    EXPECT_TRUE(ExportCurrentSharePrices());
    // The store is emptied right after the export so the correction cannot carry over into later
    // tests.
    PriceCorrectionStore().FreeItems();
    // 10100 at scale 1 gives 101.00, not the loaded 100.25.
    EXPECT_EQ(Text("corrected.csv"), "22/05/2000,101.00\r\n");
}

} // namespace
} // namespace qv
