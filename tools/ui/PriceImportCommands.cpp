// Importing price files and deleting imported items from the frame's commands.
#include "tools/ui/PriceImportCommands.h"

#include "chartmodel/PortfolioSeriesCache.h"
#include "core/RecordAccess.h"
#include "core/SystemDate.h"
#include "core/RecordLists.h"
#include "core/RecordLookup.h"
#include "core/ShareList.h"
#include "lists/ListOptions.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WindowDeletionHold.h"
#include "shell/AppServices.h"
#include "shell/FrameDialogSeams.h"
#include "shell/PortfolioAdd.h"
#include "shell/ViewGroups.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/ProgressDlg.h"
#include "shell/ui/StatusBarEx.h"
#include "tools/ImportedItemDeletion.h"
#include "tools/options/OptionSettings.h"
#include "views/ActiveShare.h"
#include "tools/ui/EditShareDlg.h"
#include "tools/ui/ImportFolderDlg.h"
#include "tools/ui/NameShareDlg.h"
#include "views/ViewGroupFields.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>

#include <algorithm>
#include <memory>

namespace qv {
namespace {

// The command ids that InstallPriceImportCommands registers and RemovePriceImportCommands clears.
constexpr uint32_t kImportShare = 26198, kImportFolder = 26210, kEditItem = 26214, kNewItem = 26216,
                   kDeleteItem = 26217, kDeleteAll = 26218;
// A new item's history starts this many days before today.
constexpr int kNewItemDays = 100;
constexpr const char* kSection = "Settings";
// The "All" list, whose market breadth counts every item.
constexpr int32_t kAllListGroup = 0;

// A replaceable chooser. When set, ImportOneFile calls it instead of the open-file dialog.
// FolderChooser does the same for ImportFolder.
ImportFileChooser& FileChooser()
{
    static ImportFileChooser chooser;
    return chooser;
}

ImportFolderChooser& FolderChooser()
{
    static ImportFolderChooser chooser;
    return chooser;
}

// The box opens on export and CSV files together, so a price file from a data site shows beside the
// program's own.
std::string DialogFileChooser(const std::string& folder)
{
    QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Import a single share or other data"),
                       FromCp1252(folder),
                       QStringLiteral("Export and CSV Files (*.exp *.csv);;Export Files (*.exp);;CSV Files (*.csv);;"
                                      "All Files (*)"));
    // ExistingFile mode lets the dialog return only a file that exists. Cancel gives an empty
    // path, which ImportOneFile treats as no import.
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (RunModalDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst().toStdString();
}

bool DialogFolderChooser(std::string& folder, std::string& extension)
{
    // On OK, both parameters are overwritten. The extension goes back through Cp1252 and the
    // folder through toStdString.
    CImportFolderDlg dialog(QString::fromStdString(folder), FromCp1252(extension), QApplication::activeWindow());
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return false;
    folder = dialog.folder().toStdString();
    extension = ToCp1252(dialog.extension());
    return true;
}

bool SameNoCase(std::string a, std::string b)
{
    // Lowercases copies byte by byte, passing each char as unsigned char to tolower. For example,
    // ".CSV" matches ".csv".
    auto lower = [](std::string& s) { std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); }); };
    lower(a);
    lower(b);
    return a == b;
}

void ShowStatus(const std::string& text)
{
    // Sets the first pane of the status bar on every main frame among the top-level windows.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<CMainFrame*>(widget))
            if (CStatusBarEx* bar = frame->statusBarEx())
                bar->SetPaneText(0, FromCp1252(text));
}

void NoteSkippedLines(const ImportRun& run)
{
    // Only with error level 0 are skipped lines counted here rather than reported. For example, 1
    // gives "1 line could not be imported" and 3 gives "3 lines could not be imported".
    if (run.settings.errorLevel == 0 && run.skippedLines > 0)
        ShowStatus(std::to_string(run.skippedLines) + (run.skippedLines == 1 ? " line" : " lines") +
                   " could not be imported");
}

// A file's import ends without a box: the status bar names what it made, as a folder's says how many.
void NoteImported(const ImportRun& run)
{
    // Says nothing when no item was made. It also stays silent when NoteSkippedLines has already
    // written the status bar, so that note is not overwritten.
    if (run.createdIds.empty() || (run.settings.errorLevel == 0 && run.skippedLines > 0))
        return;
    std::string names;
    for (uint16_t id : run.createdIds)
        if (const uint8_t* record = FindRecordById(id, 0).record)
            names += std::string(names.empty() ? "" : ", ") + "\"" + std::string(GetRecordTexts(record).name) + "\"";
    ShowStatus("Imported " + names);
}

void ReportCollected(const ImportRun& run)
{
    // A box appears only when the run collected something to report.
    const std::string text = CollectedImportReport(run);
    if (!text.empty())
        ShowMessage(text, {}, MsgButtons::Ok, MsgIcon::Exclamation);
}

// Follows the reading of a long file in a window whose Cancel (or Escape) ends the import. It opens
// at the reading's first report, so a short file never shows it; while it is up it is modal, so the
// events handled between reports cannot start another command.
class ImportProgressWindow {
public:
    explicit ImportProgressWindow(const std::filesystem::path& file) : file_(file) {}

    ImportProgress Callback()
    {
        // The callback captures this, so the window must outlive the run using it. ImportOneFile
        // keeps both in the same scope.
        return [this](size_t done, size_t total) { return Report(done, total); };
    }

private:
    static constexpr uint16_t kBarSteps = 1000;

    bool Report(size_t done, size_t total)
    {
        if (!dialog_)
            Open();
        // done is clamped to total and scaled to 0 to 1000 in 64 bits so the product cannot
        // overflow. For example, 3 of 7 gives 428. A total of zero leaves the bar where it is.
        if (total > 0)
            dialog_->SetPos(int(uint64_t(std::min(done, total)) * kBarSteps / total));
        // Events are handled between reports so the window repaints and Cancel can be clicked. A
        // false return tells the reader to stop.
        PumpEvents();
        return !cancelled_;
    }

    void Open()
    {
        dialog_ = std::make_unique<CProgressDlg>(QApplication::activeWindow());
        dialog_->caption = QStringLiteral("Import");
        dialog_->message = QStringLiteral("Importing ") + QString::fromStdString(file_.filename().string());
        dialog_->autoStart = false;
        dialog_->centre = true;
        dialog_->rangeMaximum = kBarSteps;
        dialog_->AddCancelButton();
        dialog_->setModal(true);
        // Cancel or Escape rejects the dialog, and the next report then returns false.
        QObject::connect(dialog_.get(), &QDialog::rejected, [this] { cancelled_ = true; });
        dialog_->show();
    }

    std::filesystem::path file_;
    std::unique_ptr<CProgressDlg> dialog_;
    bool cancelled_ = false;
};

// The imported item the active view's list has as its current share, or null.
const uint8_t* CurrentImportedItem()
{
    RecordCursor share;
    if (!ActiveViewShare(share))
        return nullptr;
    // Only ids of made items count, and 0xFFFF is excluded. Any other current share yields null,
    // so the edit and delete commands do nothing.
    const uint16_t id = RecordId(share.record);
    return IsMadeItemId(id) && id != 0xFFFF ? share.record : nullptr;
}

} // namespace

ImportSettings CurrentImportSettings(const std::filesystem::path& file)
{
    const PriceFileOptions& o = PriceFileSettings();
    ImportSettings s;
    s.dateFormat = o.importFormat;
    // An unset separator falls back to a comma, and any .csv file is always comma-separated
    // whatever the option says.
    s.delimiter = o.importSeparator ? o.importSeparator : ',';
    if (SameNoCase(file.extension().string(), ".csv"))
        s.delimiter = ',';
    s.dateSeparator = o.importDateSeparator ? o.importDateSeparator : '/';
    s.errorLevel = o.importErrorLevel;
    // Replacement is on only when the overwrite option is exactly 1.
    s.replace = o.importOverwrite == 1;
    s.fileNameForShare = o.importFileNameForShare;
    // Comma decimals are on unless the option turns them off.
    s.commaDecimal = !o.importNoCommaDecimal;
    return s;
}

void SetImportFileChooser(ImportFileChooser chooser) { FileChooser() = std::move(chooser); }
void SetImportFolderChooser(ImportFolderChooser chooser) { FolderChooser() = std::move(chooser); }

std::filesystem::path StoredImportFolder()
{
    std::optional<std::string> stored = Registry::Instance().getString(kSection, "ImportFolder");
    // Unlike the export folder, the default Import folder is not created here.
    return stored && !stored->empty() ? std::filesystem::path(*stored) : AppPath("Import");
}

void RefreshViewsAfterImport()
{
    // The wait cursor covers the whole refresh and is restored at the end.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    for (ShareList* list = ShareListChain(); list; list = list->next) {
        // Only share lists without a source are refilled. Lists of other families, and those with
        // a source, are passed over.
        if (list->family != kFamilyShares || list->source)
            continue;
        // The refill finds the list's current share again by its id.
        if (const RecordCursor* entry = CurrentEntry(list); entry && entry->record) {
            list->currentId = EntryRecordId(*entry);
            list->currentSub = entry->count;
            RememberListRow(list->word, {list->currentId, list->currentSub});
        }
        // Each list is marked after its current row is saved, so the refill can restore it.
        MarkNeedsRefill(list);
    }
    // Invalidates the cached series of the "All" list.
    SeriesCache().InvalidateShare(kAllListGroup);
    UpdateAllViewGroups(-1, false, nullptr, true, false);
    NotifyPortfolioChanged(nullptr);
    InvalidateMatchingViews(ShareListChain(), false, -1, -1, 0xFFFFFFFF, nullptr);
    QGuiApplication::restoreOverrideCursor();
}

bool ImportOneFile()
{
    const std::string folder = StoredImportFolder().string();
    const std::string chosen = FileChooser() ? FileChooser()(folder) : DialogFileChooser(folder);
    if (chosen.empty())
        return false;
    const std::filesystem::path path(chosen);
    // The chosen file's folder becomes the one offered next time, even if the import then fails.
    Registry::Instance().putString(kSection, "ImportFolder", path.parent_path().string());
    ImportRun run;
    run.settings = CurrentImportSettings(path);
    ImportProgressWindow progress(path);
    run.progress = progress.Callback();
    // An item counts as made when ImportPriceFile returns false. The progress window closes when
    // progress leaves scope at return.
    const bool made = !ImportPriceFile(path, run);
    ReportCollected(run);
    NoteSkippedLines(run);
    if (made)
        RefreshViewsAfterImport();
    // Runs even when nothing was made. Views are refreshed only when an item was.
    RecalculateAfterLoad();
    if (made)
        NoteImported(run);
    return made;
}

int ImportFolderFiles(const std::filesystem::path& folder, const std::string& extension)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // Whatever else bears the extension (a pipe, a device, a folder) is offered too, so that the
    // importer's refusal names it in the list of skipped files instead of passing it over.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (SameNoCase(entry.path().extension().string(), "." + extension))
            files.push_back(entry.path());
    // Files are imported in sorted path order.
    std::sort(files.begin(), files.end());
    ImportRun run;
    // One quiet run is shared by every file, and its settings are rebuilt per file so that each
    // .csv file gets a comma delimiter.
    run.quiet = true;
    int made = 0;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    for (const std::filesystem::path& file : files) {
        run.settings = CurrentImportSettings(file);
        ImportPriceFile(file, run);
        // Counts a file as made when the run's createdId is non-zero after it. A cancel stops
        // before the remaining files.
        made += run.createdId != 0;
        if (run.cancelled)
            break;
    }
    QGuiApplication::restoreOverrideCursor();
    if (made)
        RefreshViewsAfterImport();
    RecalculateAfterLoad();
    ReportCollected(run);
    if (const std::string skipped = SkippedFilesReport(run); !skipped.empty())
        ShowMessage(skipped, {}, MsgButtons::Ok, MsgIcon::Exclamation);
    NoteSkippedLines(run);
    // The "n of m files imported" note appears unless the skipped-lines note has taken the status
    // bar.
    if (run.settings.errorLevel != 0 || run.skippedLines == 0)
        ShowStatus(std::to_string(made) + " of " + std::to_string(files.size()) + " files imported");
    return made;
}

bool ImportFolder()
{
    Registry& registry = Registry::Instance();
    std::string folder = StoredImportFolder().string();
    // With nothing stored, the extension offered is "exp".
    std::string extension = registry.getString(kSection, "ImportExt").value_or("exp");
    const bool chosen = FolderChooser() ? FolderChooser()(folder, extension) : DialogFolderChooser(folder, extension);
    if (!chosen)
        return false;
    // The chosen folder and extension are stored before the import, even if no file then imports.
    registry.putString(kSection, "ImportFolder", folder);
    registry.putString(kSection, "ImportExt", extension);
    return ImportFolderFiles(folder, extension) > 0;
}

bool EditCurrentImportedItem()
{
    const uint8_t* item = CurrentImportedItem();
    if (!item)
        return false;
    std::optional<std::vector<uint8_t>> edited = RunEditShare(item);
    if (!edited)
        return false;
    // The edited bytes replace the record in the node holding this same record pointer.
    for (RecordListNode* node = ImportedItemList; node; node = node->next)
        if (node->record == item) {
            ReplaceImportedItem(node, *edited);
            break;
        }
    RefreshViewsAfterImport();
    return true;
}

bool NewImportedItem()
{
    ImportKeywords blank;
    // A blank record for the editor: empty keywords with type 15, one entry dated kNewItemDays
    // before today, and a single space as its tail.
    blank.type = 15;
    const uint8_t end = ' ';
    const std::vector<uint8_t> empty = BuildImportedRecord({}, blank, 1, GetTodayDate(kNewItemDays), 0, {&end, 1});
    std::optional<std::vector<uint8_t>> made = RunEditShare(empty.data());
    // Nothing is added when the editor is cancelled or AddImportedItem fails.
    if (!made || !AddImportedItem(*made))
        return false;
    RefreshViewsAfterImport();
    RecalculateAfterLoad();
    return true;
}

bool DeleteCurrentImportedItem()
{
    const uint8_t* item = CurrentImportedItem();
    if (!item)
        return false;
    const uint16_t id = RecordId(item);
    // The question names the item and passes how many places use it.
    const std::string question = DeleteImportedItemQuestion(std::string(GetRecordName(item)), CountImportedItemUse(id));
    if (ShowMessage(question, {}, MsgButtons::OkCancel, MsgIcon::Question) != MsgAnswer::Ok)
        return false;
    DeleteImportedItem(id);
    RefreshViewsAfterImport();
    RecalculateAfterLoad();
    return true;
}

bool DeleteEveryImportedItem()
{
    const char* question =
        "Are you sure you want to delete ALL imported data?\n\nThis will delete ALL associated transactions";
    // With no imported items at all, it returns false without asking.
    if (!ImportedItemList || ShowMessage(question, {}, MsgButtons::OkCancel, MsgIcon::Question) != MsgAnswer::Ok)
        return false;
    DeleteAllImportedItems();
    RefreshViewsAfterImport();
    RecalculateAfterLoad();
    return true;
}

void InstallPriceImportCommands()
{
    // Also installs AskImportName as the dialog that names an imported share.
    // RemovePriceImportCommands clears it.
    SetImportNameDialog(AskImportName);
    SetCommandDialog(kImportShare, ImportOneFile);
    SetCommandDialog(kImportFolder, ImportFolder);
    SetCommandDialog(kEditItem, EditCurrentImportedItem);
    SetCommandDialog(kNewItem, NewImportedItem);
    SetCommandDialog(kDeleteItem, DeleteCurrentImportedItem);
    SetCommandDialog(kDeleteAll, DeleteEveryImportedItem);
}

void RemovePriceImportCommands()
{
    SetImportNameDialog(nullptr);
    // Clears all six commands that InstallPriceImportCommands registers.
    for (uint32_t command : {kImportShare, kImportFolder, kEditItem, kNewItem, kDeleteItem, kDeleteAll})
        SetCommandDialog(command, nullptr);
}

} // namespace qv
