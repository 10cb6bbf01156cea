// The import commands: one chosen file, a folder imported quietly with one report at the end, the
// naming dialog, deleting an item with its portfolio entries and transactions, and the dialogs'
// renders.
#include "tools/ui/PriceImportCommands.h"

#include "core/Memory.h"
#include "core/Portfolio.h"
#include "core/RecordLookup.h"
#include "core/ShareList.h"
#include "devtools/lib/ShareListChain.h"
#include "devtools/lib/TempFolder.h"
#include "platform/Registry.h"
#include "portfolio/Transaction.h"
#include "shell/ui/ModalDialog.h"
#include "support/DatabaseFixture.h"
#include "support/PrivateRegistry.h"
#include "support/ui/Render.h"
#include "tools/ImportedItemDeletion.h"
#include "tools/options/OptionSettings.h"
#include "tools/ui/ImportFolderDlg.h"
#include "tools/ui/NameShareDlg.h"
#include "views/FrameState.h"
#include "views/ViewBase.h"
#include "views/ViewKinds.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

namespace qv {
namespace {

// Tests the commands that read price files into imported items and that delete those items. The
// fixture copies the price file settings when it is built and writes them back when it is
// destroyed, so a test can change the separator, error level or naming option freely. It also
// clears the file, folder and name hooks, the active view and the imported item list. Write puts a
// file in the temporary folder and returns its path, and Names lists the imported items in list
// order. Results are checked in that list, the registry and the message boxes shown.
class PriceImportCommands : public test::DatabaseFixture {
protected:
    PriceImportCommands() { saved_ = PriceFileSettings(); }
    ~PriceImportCommands() override
    {
        PriceFileSettings() = saved_;
        SetImportFileChooser(nullptr);
        SetImportFolderChooser(nullptr);
        SetImportNameDialog(nullptr);
        MainFrameState().activeView = nullptr;
        FreeRecordList(&ImportedItemList, &ImportedItemCount);
    }

    std::filesystem::path Write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (RecordListNode* node = ImportedItemList; node; node = node->next)
            names.emplace_back(GetRecordName(node->record));
        return names;
    }

    test::PrivateRegistry registry;
    dev::TempFolder folder{"import"};
    PriceFileOptions saved_;
};

TEST_F(PriceImportCommands, ImportsTheChosenFileWithACommaForCsvAndRemembersItsFolder)
{
    // The stored separator is a tab, yet the comma-separated file still imports, because a .csv
    // file is read with a comma.
    PriceFileSettings().importSeparator = '\t';
    const std::filesystem::path file = Write("Oil.csv", "Date,Close\n2024-03-04,78.5\n2024-03-05,79.25\n");
    std::string offered;
    // The hook records the folder it is started in and returns the file. The item takes its name
    // from the file: Oil.
    SetImportFileChooser([&](const std::string& start) {
        offered = start;
        return file.string();
    });
    EXPECT_TRUE(ImportOneFile());
    EXPECT_EQ(Names(), std::vector<std::string>{"Oil"});
    // The chosen file's folder is saved as the next starting folder.
    EXPECT_EQ(Registry::Instance().getString("Settings", "ImportFolder").value_or(""), folder.path().string());
    EXPECT_TRUE(box.shown().empty());
    // An empty path is Cancel: the command returns false and the list keeps its one item.
    SetImportFileChooser([](const std::string&) { return std::string(); });
    EXPECT_FALSE(ImportOneFile());
    EXPECT_EQ(Names().size(), 1u);

    // The program's own file dialog opens on the daily CSV files it reads together with the export
    // files, so neither kind is hidden.
    SetImportFileChooser(nullptr);
    QStringList filters;
    QString shown;
    // With no file hook the command builds a real QFileDialog. The runner captures its filters and
    // rejects it without showing it, so the command returns false.
    SetModalDialogRunner([&](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            filters = files->nameFilters();
            shown = files->selectedNameFilter();
        }
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(ImportOneFile());
    SetModalDialogRunner({});
    EXPECT_EQ(filters, (QStringList{"Export and CSV Files (*.exp *.csv)", "Export Files (*.exp)", "CSV Files (*.csv)",
                                    "All Files (*)"}));
    // The combined filter is the one preselected.
    EXPECT_EQ(shown, filters.front());
}

TEST_F(PriceImportCommands, AFolderImportsQuietlyAndReportsOnceAtTheEnd)
{
    PriceFileSettings().importErrorLevel = 1;
    Write("a.exp", "Alpha\n04/03/2024,10\n05/03/2024,11\n");
    Write("b.exp", "Beta\n04/03/2024,10\n99/99/2024,11\n06/03/2024,12\n");
    Write("c.EXP", "// no days\n");
    Write("d.txt", "Delta\n04/03/2024,10\n");
    std::string chosenFolder, chosenExtension;
    // The folder hook is given the stored folder and extension to edit. Before it sets them, e
    // shows the default exp.
    SetImportFolderChooser([&](std::string& f, std::string& e) {
        chosenFolder = f;
        chosenExtension = e;
        f = folder.path().string();
        e = "exp";
        return true;
    });
    EXPECT_TRUE(ImportFolder());
    EXPECT_EQ(chosenExtension, "exp") << "the default extension";
    // Beta is imported despite its bad line. c.EXP gives no item, and d.txt is never read.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Beta"}));
    ASSERT_EQ(box.shown().size(), 1u);
    const std::string report = box.texts().front();
    // The report names the file and the line, then quotes the line's text.
    EXPECT_NE(report.find("b.exp: Line 3: Import date not recognised\n\n99/99/2024,11"), std::string::npos) << report;
    // c.EXP is picked up despite its upper-case extension, and it is reported as not imported.
    EXPECT_NE(report.find("Unable to import " + (folder / "c.EXP").string()), std::string::npos) << report;
    EXPECT_EQ(Registry::Instance().getString("Settings", "ImportExt").value_or(""), "exp");

    PriceFileSettings().importErrorLevel = 0;
    FreeRecordList(&ImportedItemList, &ImportedItemCount);
    // The return value counts the files imported. At level 0 no further message appears.
    EXPECT_EQ(ImportFolderFiles(folder.path(), "exp"), 2);
    EXPECT_EQ(box.shown().size(), 1u) << "level 0 asks nothing";

    // Files passed over whole are named at the end whatever the level: one larger than any price file
    // (sparse, so it takes no disk) is refused before any of it is read, and a pipe is never opened
    // to wait on.
    std::ofstream(folder / "Huge.exp").close();
    // 30 shifted left by 30 sets a size of 30 GiB without writing any data.
    std::filesystem::resize_file(folder / "Huge.exp", uint64_t(30) << 30);
    ASSERT_EQ(::mkfifo((folder / "Pipe.exp").c_str(), 0600), 0);
    FreeRecordList(&ImportedItemList, &ImportedItemCount);
    // Still two imports. The large file and the pipe are both skipped, and a single message lists
    // the two of them.
    EXPECT_EQ(ImportFolderFiles(folder.path(), "exp"), 2);
    ASSERT_EQ(box.shown().size(), 2u);
    EXPECT_EQ(box.texts().back(), "2 files were not imported:\n\nHuge.exp: too large to import\n"
                                  "Pipe.exp: not an ordinary file (a pipe, a device or a folder)");
}

TEST_F(PriceImportCommands, AFileWithoutANameAsksForOne)
{
    // With this option off the file gives no name, so the naming hook is asked, with the file's
    // name rather than its path.
    PriceFileSettings().importFileNameForShare = false;
    const std::filesystem::path file = Write("x.exp", "04/03/2024,10\n");
    std::string askedFor;
    SetImportNameDialog([&](const std::string& fileName) -> std::optional<std::string> {
        askedFor = fileName;
        // Only x.exp gets a name, so a wrong argument would show up as a failed import.
        return askedFor == "x.exp" ? std::optional<std::string>("Typed name") : std::nullopt;
    });
    SetImportFileChooser([&](const std::string&) { return file.string(); });
    EXPECT_TRUE(ImportOneFile());
    EXPECT_EQ(Names(), std::vector<std::string>{"Typed name"});
    // Returning no name is Cancel.
    SetImportNameDialog([](const std::string&) { return std::nullopt; });
    EXPECT_FALSE(ImportOneFile()) << "Cancel in the naming dialog makes nothing";
    EXPECT_EQ(Names().size(), 1u);
}

TEST_F(PriceImportCommands, DeletingAnItemTakesItsEntriesAndTransactions)
{
    const std::filesystem::path file = Write("Oil.csv", "Date,Close\n2024-03-04,78.5\n");
    SetImportFileChooser([&](const std::string&) { return file.string(); });
    // Importing the same file twice gives two items, first and second in list order.
    ASSERT_TRUE(ImportOneFile());
    ASSERT_TRUE(ImportOneFile());
    uint8_t* first = ImportedItemList->record;
    uint8_t* second = ImportedItemList->next->record;
    // A portfolio holding both items is linked into the portfolio chain, and two transactions on
    // the first item are added to it.
    auto* portfolio = new Portfolio;
    portfolio->name = "Mine";
    ResetPortfolioEntries(*portfolio);
    AddPortfolioEntry(*portfolio, RecordCursor{first, 0});
    AddPortfolioEntry(*portfolio, RecordCursor{second, 0});
    AppendToChain(portfolio);
    for (uint8_t type : {1, 15}) {
        TransactionFields fields;
        fields.shareId = RecordId(first);
        fields.type = type;
        auto* t = new Transaction;
        t->bytes = *EncodeTransaction(fields);
        InsertSortedByName(portfolio->transactions, t);
    }
    // An active list view over both items, with last holding the index of the final entry.
    ShareList* list = CreateShareList(4, 4, kFamilyShares, nullptr, true);
    list->entries[0] = RecordCursor{first, 0};
    list->entries[1] = RecordCursor{second, 0};
    list->last = 1;
    CViewBase view(kViewList);
    view.list = list;
    MainFrameState().activeView = &view;

    // The question text is built from the use counts that CountImportedItemUse reports for the
    // first item.
    EXPECT_EQ(DeleteImportedItemQuestion("Oil", CountImportedItemUse(RecordId(first))),
              "Are you sure you want to delete Oil?\n\nThis will delete 1 portfolio entries and 1 transactions");
    // Cancel leaves both items. Ok then deletes the first.
    box.queue(MsgAnswer::Cancel);
    EXPECT_FALSE(DeleteCurrentImportedItem());
    EXPECT_EQ(Names().size(), 2u);
    box.queue(MsgAnswer::Ok);
    EXPECT_TRUE(DeleteCurrentImportedItem());
    EXPECT_EQ(Names().size(), 1u);
    // The remaining entries move up in both the portfolio and the view's list, and the first
    // item's transactions are gone.
    EXPECT_EQ(portfolio->entries[0].record, second);
    EXPECT_EQ(portfolio->entries[1].record, nullptr);
    EXPECT_EQ(portfolio->transactions.get(), nullptr);
    EXPECT_EQ(list->entries[0].record, second);
    EXPECT_EQ(list->entries[1].record, nullptr);
    EXPECT_EQ(list->last, 0);

    box.queue(MsgAnswer::Ok);
    // Deleting every item takes one question. It empties the imported list and clears the
    // portfolio's remaining entry.
    EXPECT_TRUE(DeleteEveryImportedItem());
    EXPECT_EQ(ImportedItemList, nullptr);
    EXPECT_EQ(portfolio->entries[0].record, nullptr);
    EXPECT_EQ(box.texts().back(),
              "Are you sure you want to delete ALL imported data?\n\nThis will delete ALL associated transactions");
    MainFrameState().activeView = nullptr;
    // The portfolio was built by this test, so it is unlinked and freed here by hand.
    UnlinkFromChain(portfolio);
    ProFree(portfolio->entries);
    delete portfolio;
    view.list = nullptr; // the view outlives the lists freed here
    dev::FreeShareListChain();
}

TEST(ImportDialogs, FolderDialogBrowsesAndBothRender)
{
    CImportFolderDlg folderDialog(QStringLiteral("/home/user/Quorvantis/Import"), QStringLiteral("exp"));
    // The file chooser hook returns a file. Browse splits it into the folder and the extension
    // without the dot.
    CImportFolderDlg::SetFileChooser([](const QString&) { return QStringLiteral("/data/prices/Brent Crude.csv"); });
    folderDialog.Browse();
    CImportFolderDlg::SetFileChooser(nullptr);
    EXPECT_EQ(folderDialog.folder(), QStringLiteral("/data/prices"));
    EXPECT_EQ(folderDialog.extension(), QStringLiteral("csv"));
    test::SaveRender(test::RenderWidget(folderDialog), QStringLiteral("ImportFolderDlg"));

    CNameShareDlg nameDialog(QStringLiteral("C:\\Import\\prices.exp"));
    nameDialog.nameField()->setText(QString(60, QLatin1Char('x')));
    // Sixty characters are typed, but the returned name is cut to kNameLimit.
    EXPECT_EQ(nameDialog.name().size(), CNameShareDlg::kNameLimit);
    nameDialog.nameField()->setText(QStringLiteral("North Sea Oil"));
    test::SaveRender(test::RenderWidget(nameDialog), QStringLiteral("NameShareDlg"));
}

} // namespace
} // namespace qv
