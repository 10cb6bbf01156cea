// Exporting the current share's prices to a file the user chooses.
#include "tools/ui/PriceExportCommand.h"

#include "core/ColumnDef.h"
#include "core/PriceExport.h"
#include "core/RecordLookup.h"
#include "core/SaveProtocol.h"
#include "core/ShareList.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/qt/QtText.h"
#include "portfolio/TransactionRows.h"
#include "shell/FrameDialogSeams.h"
#include "shell/ui/ModalDialog.h"
#include "tools/options/OptionSettings.h"
#include "tools/TableExport.h"
#include "views/ActiveShare.h"
#include "tools/ui/ExportPricesDlg.h"
#include "views/FrameState.h"
#include "views/ViewBase.h"

#include <QApplication>
#include <QFileDialog>

#include <algorithm>
#include <filesystem>
#include <span>

namespace qv {

// ListChooser pairs filter n with entry n of the formats array. DialogChooser passes 1 to 6, so
// the order here must match those format numbers: the first filter is format 1 and "Daily prices"
// is format 6.
const char* const kPriceExportFilters[6] = {
    "Excel format (*.csv)", "Metastock ASCII format (*.prn)", "Quicken format (*.csq)", "General (*.exp)",
    "All Files (*.*)",      "Daily prices (*.csv)",
};

// Paired in order with kExportCsv, kExportExp and kExportAllFiles in ExportText.
const char* const kTableExportFilters[3] = {"Excel format (*.csv)", "General (*.exp)", "All Files (*.*)"};

namespace {

// The command ids that InstallPriceExportCommand registers and RemovePriceExportCommand clears.
constexpr uint32_t kExportSharePrices = 26057, kExportTablePrices = 26201, kExportTable = 26055,
                   kExportDetails = 26058;
// Bit 6 of the Export page's first flag byte: a transactions table's 'Latest' rows are written.
constexpr uint8_t kLatestRowsFlag = 0x40;
// The registry section holding every stored export and chooser setting in this file.
constexpr const char* kSection = "Settings";

// A replaceable chooser. When set, it is called instead of the save dialog by both the
// share-prices export and ExportText.
PriceExportChooser& Chooser()
{
    static PriceExportChooser chooser;
    return chooser;
}

// The save dialog over a filter list whose entry n is format `formats[n]`.
std::string ListChooser(const char* title, std::span<const char* const> filters, std::span<const int> formats,
                        const std::string& offered, int& format)
{
    QStringList names;
    for (const char* filter : filters)
        names << QString::fromLatin1(filter);
    QFileDialog dialog(QApplication::activeWindow(), QString::fromLatin1(title), FromCp1252(offered),
                       names.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The filter for the current format is preselected. A format not in the list opens on the
    // first filter.
    const auto at = std::find(formats.begin(), formats.end(), format);
    dialog.selectNameFilter(names.value(at == formats.end() ? 0 : int(at - formats.begin())));
    if (RunModalDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // After the dialog, format becomes the format paired with the chosen filter, or the first
    // format if the filter text is not found. On Cancel the function returns early, leaving format
    // unchanged and giving an empty path.
    const qsizetype chosen = names.indexOf(dialog.selectedNameFilter());
    format = formats[chosen >= 0 ? size_t(chosen) : 0];
    return dialog.selectedFiles().constFirst().toStdString();
}

std::string DialogChooser(const std::string& offered, int& format)
{
    static constexpr int kFormats[] = {1, 2, 3, 4, 5, 6};
    return ListChooser("Export the prices for this share", kPriceExportFilters, kFormats, offered, format);
}

std::filesystem::path ExportFolder()
{
    // A stored folder is used as it stands and is not created. Only the default Export folder
    // under the application path is created, and any creation error is ignored.
    std::optional<std::string> stored = Registry::Instance().getString(kSection, "ExportFolder");
    if (stored && !stored->empty())
        return *stored;
    std::filesystem::path folder = AppPath("Export");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder;
}

int StoredFormat()
{
    const uint32_t format = Registry::Instance().getU32(kSection, "ExportFormat").value_or(kExportCsv);
    // A stored value outside kExportCsv to kExportDailyCsv, or none at all, falls back to CSV.
    return format >= kExportCsv && format <= kExportDailyCsv ? int(format) : kExportCsv;
}

// The path with the format's extension when the user typed none (all files keeps the name as typed).
std::filesystem::path WithExtension(std::filesystem::path path, int format)
{
    // For example, "prices" with CSV format gets ExportExtension's CSV extension, while
    // "prices.txt" stays as typed.
    if (path.has_extension() || format == kExportAllFiles)
        return path;
    return path.replace_extension(ExportExtension(format));
}

// Like Chooser, a replaceable step. When set, it takes the place of CExportPricesDlg in
// ExportTablePrices.
ExportPricesDialog& PricesDialog()
{
    static ExportPricesDialog dialog;
    return dialog;
}

bool RunExportPricesDialog(ExportPricesChoice& choice)
{
    CExportPricesDlg dialog(choice, QApplication::activeWindow());
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return false;
    choice = dialog.choice();
    return true;
}

ExportPricesChoice StoredChoice()
{
    const Registry& registry = Registry::Instance();
    ExportPricesChoice choice;
    choice.folder = ExportFolder().string();
    // The file name defaults to "out" both when the setting is missing and when it is stored
    // empty.
    choice.file = registry.getString(kSection, "ExportFile").value_or("out");
    if (choice.file.empty())
        choice.file = "out";
    choice.format = StoredFormat();
    choice.singleFile = registry.getU32(kSection, "ExportSingleFile").value_or(0) != 0;
    choice.fromDate = PackedDate(registry.getU32(kSection, "ExportFromDate").value_or(0));
    // A stored from-date of zero means all data. StoreChoice writes zero for allData, so the
    // choice round-trips.
    choice.allData = choice.fromDate == 0;
    return choice;
}

void StoreChoice(const ExportPricesChoice& choice)
{
    Registry& registry = Registry::Instance();
    registry.putString(kSection, "ExportFolder", choice.folder);
    registry.putString(kSection, "ExportFile", choice.file);
    registry.putU32(kSection, "ExportFormat", uint32_t(choice.format));
    registry.putU32(kSection, "ExportSingleFile", choice.singleFile ? 1 : 0);
    registry.putU32(kSection, "ExportFromDate", choice.allData ? 0 : choice.fromDate);
}

// The chosen file's folder, name and type, offered again next time.
void RememberChosenFile(const std::filesystem::path& path, int format)
{
    // Records only folder, stem and format. The single-file and from-date settings of the table
    // export are left as they were.
    Registry& registry = Registry::Instance();
    registry.putString(kSection, "ExportFolder", path.parent_path().string());
    registry.putString(kSection, "ExportFile", path.stem().string());
    registry.putU32(kSection, "ExportFormat", uint32_t(format));
}

// Writes the text through the save protocol; a failure is said.
bool SaveExport(const std::filesystem::path& path, const std::string& text)
{
    if (SaveFileAt(path, std::string_view(text)))
        return true;
    ShowMessage("Export failed\nPossibly not enough disk space", {}, MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
}

// Asked before the one file of a list's export is written over, as the save dialogs ask.
bool MayReplace(const std::filesystem::path& path)
{
    std::error_code error;
    // A path whose existence cannot be checked counts as absent, so no question is asked.
    if (!std::filesystem::exists(path, error))
        return true;
    MessageRequest request{path.string() + " already exists.\nDo you want to replace it?", {}, MsgButtons::YesNo,
                           MsgIcon::Exclamation, 1};
    return ShowMessage(request) == MsgAnswer::Yes;
}

// A per-share file of "All files" is written as the general layout, so it takes its extension.
std::string FileExtension(int format) { return ExportExtension(format == kExportAllFiles ? kExportExp : format); }


} // namespace

void SetPriceExportChooser(PriceExportChooser chooser) { Chooser() = std::move(chooser); }

bool ExportCurrentSharePrices()
{
    RecordCursor share;
    if (!ActiveViewShare(share))
        return false;
    // The format may be changed by the chooser, so the chosen path is given its extension again
    // afterwards.
    int format = StoredFormat();
    const std::filesystem::path offered = ExportFolder() / OfferedExportName(share);
    const std::string offeredPath = WithExtension(offered, format).string();
    // A set chooser takes precedence over the save dialog, as it does in ExportText.
    const std::string chosen = Chooser() ? Chooser()(offeredPath, format) : DialogChooser(offeredPath, format);
    if (chosen.empty())
        return false;
    const std::filesystem::path path = WithExtension(chosen, format);
    // The path is remembered before the write, so it is offered next time even if the save fails.
    RememberChosenFile(path, format);
    const PriceFileOptions& o = PriceFileSettings();
    const ExportStyle style =
        ExportStyleFor(format, o.exportFormat, o.exportFormat2, o.exportSeparator, o.exportDateSeparator);
    std::string text;
    // The share's history is written in full into text before any file is touched.
    WriteShareHistory(share, style, text);
    // Returns false for no active share, Cancel or a failed save. The registered command ignores
    // this result.
    return SaveExport(path, text);
}

// The save dialog of the table and details exports, then the text written; false when cancelled or
// the write failed (which is said).
bool ExportText(const char* title, const std::string& offeredName,
                const std::function<std::string(const ExportStyle&)>& text)
{
    // Only CSV, General and All Files apply here. A stored price-only format, such as Metastock,
    // is offered as CSV.
    static constexpr int kFormats[] = {kExportCsv, kExportExp, kExportAllFiles};
    int format = StoredFormat();
    if (format != kExportCsv && format != kExportExp && format != kExportAllFiles)
        format = kExportCsv;
    const std::string offered = WithExtension(ExportFolder() / offeredName, format).string();
    const std::string chosen =
        Chooser() ? Chooser()(offered, format) : ListChooser(title, kTableExportFilters, kFormats, offered, format);
    if (chosen.empty())
        return false;
    const std::filesystem::path path = WithExtension(chosen, format);
    RememberChosenFile(path, format);
    const PriceFileOptions& o = PriceFileSettings();
    // The caller's callback builds the text only after a path has been chosen.
    return SaveExport(path, text(ExportStyleFor(format, o.exportFormat, o.exportFormat2, o.exportSeparator,
                                                o.exportDateSeparator)));
}

void SetExportPricesDialog(ExportPricesDialog dialog) { PricesDialog() = std::move(dialog); }

int ExportTablePrices()
{
    CViewBase* view = MainFrameState().activeView;
    // Returns 0, meaning no files, when there is no active view or it has no list.
    if (!view || !view->list)
        return 0;
    ExportPricesChoice choice = StoredChoice();
    if (!(PricesDialog() ? PricesDialog()(choice) : RunExportPricesDialog(choice)))
        return 0;
    // The dialog's choice is stored before any file is written, so it is offered again even if the
    // export is then abandoned.
    StoreChoice(choice);
    // In single-file mode, all shares go into this one file. It is checked for replacement before
    // anything is written, so a No answer exports nothing.
    const std::filesystem::path sharedPath =
        std::filesystem::path(choice.folder) / (choice.file + FileExtension(choice.format));
    if (choice.singleFile && !MayReplace(sharedPath))
        return 0;
    const PriceFileOptions& o = PriceFileSettings();
    ShareExportRun run;
    run.style = ExportStyleFor(choice.format, o.exportFormat, o.exportFormat2, o.exportSeparator, o.exportDateSeparator);
    // A zero from-date exports each share's whole history.
    run.style.fromDate = choice.allData ? 0 : choice.fromDate;
    run.folder = choice.folder;
    run.extension = FileExtension(choice.format);
    run.singleFile = choice.singleFile;
    ShareList& list = *view->list;
    const int32_t count = ShareListCount(&list);
    // Rows whose share has no record are skipped. The loop also stops as soon as run.latest is
    // zero.
    for (int32_t i = 0; i < count && run.latest != 0; ++i) {
        const RecordCursor share = ShareOfRow(list, list.entries[i]);
        if (share.record)
            ExportShareFile(share, run);
    }
    // In single-file mode, the text collected in run.shared is saved once at the end, and only if
    // at least one share was written. A failed save returns 0.
    if (run.singleFile && run.written > 0 && !SaveExport(sharedPath, run.shared))
        return 0;
    // The count of shares written, which the registered command turns into true only when it is
    // above zero.
    return run.written;
}

namespace {

// The table a view shows, or for a view without columns (a chart) the table of the list it follows;
// none when neither has a column.
const ShareList* TableOfView(const CViewBase& view)
{
    // The view's own list is tried first, then its second list.
    for (const ShareList* list : {view.list, view.secondList})
        if (list && list->columnLayout && CountColumnDefs(list->columnLayout) > 0)
            return list;
    return nullptr;
}

} // namespace

bool ExportCurrentTable()
{
    CViewBase* view = MainFrameState().activeView;
    if (!view || !view->list)
        return false;
    const ShareList* table = TableOfView(*view);
    if (!table) {
        ShowMessage("This window shows no table to export.\nExport from a list window, or link this window to one.",
                    {}, MsgButtons::Ok, MsgIcon::Information);
        return false;
    }
    const ShareList& list = *table;
    // Read from the Export page's first flag byte, then passed to WriteTable.
    const bool latest = (PriceFileSettings().exportFormat & kLatestRowsFlag) != 0;
    return ExportText("Export all the data in this table", "out",
                      [&](const ExportStyle& style) { return WriteTable(list, style, latest); });
}

bool ExportCurrentShareDetails()
{
    RecordCursor share;
    if (!ActiveViewShare(share))
        return false;
    return ExportText("Export the details for the current share", OfferedExportName(share),
                      [&](const ExportStyle& style) { return WriteShareDetails(share, style); });
}

void InstallPriceExportCommand()
{
    // The share-prices command always reports true, even when cancelled. The table-prices command
    // reports true only when at least one file was written.
    SetCommandDialog(kExportTable, [] { return ExportCurrentTable(); });
    SetCommandDialog(kExportDetails, [] { return ExportCurrentShareDetails(); });
    SetCommandDialog(kExportTablePrices, [] { return ExportTablePrices() > 0; });
    SetCommandDialog(kExportSharePrices, [] {
        ExportCurrentSharePrices();
        return true;
    });
}

void RemovePriceExportCommand()
{
    // Clears the same four commands that InstallPriceExportCommand registers.
    SetCommandDialog(kExportSharePrices, nullptr);
    SetCommandDialog(kExportTablePrices, nullptr);
    SetCommandDialog(kExportTable, nullptr);
    SetCommandDialog(kExportDetails, nullptr);
}

} // namespace qv
