// The frame's InfoCentre: the store on the program's content folder, reporting to the frame.
#include "app/ui/InfoCentreFrameHost.h"

#include "infocentre/ui/HtmlCtrl.h"
#include "infocentre/ui/InCDocDlg.h"
#include "infocentre/ui/InCMainDlg.h"
#include "infocentre/ui/InCSettingsDlg.h"
#include "platform/Paths.h"
#include "platform/qt/WindowDeletionHold.h"
#include "shell/FrameDialogSeams.h"
#include "shell/ui/MainFrame.h"


namespace qv {

namespace {

// Registered with the contents and settings commands in the constructor and cleared with them in
// the destructor.
constexpr uint32_t kIntroductionCommand = 27275;

} // namespace

// Yields the engine's version only while HtmlEngineAvailable() holds; otherwise nullopt, even if a
// version could be read.
std::optional<std::string> UsableHtmlEngine()
{
    return HtmlEngineAvailable() ? HtmlEngineVersion() : std::nullopt;
}

// The store is built before the engine check, so it exists with or without a usable engine, and
// the destructor can always stop its timer.
CInfoCentreFrameHost::CInfoCentreFrameHost(CMainFrame& frame)
    : frame_(frame), store_(std::make_unique<CInCStore>(AppPath("Data\\Content"), !HtmlEngineVersion(), this))
{
    // Without a usable engine, none of the dialog or text-size commands is registered.
    if (!UsableHtmlEngine())
        return;
    SetCommandDialog(kInCContentsCommand, [this, &frame] {
        CInCMainDlg contents(*store_, "", std::nullopt, &frame);
        contents.setWindowModality(Qt::WindowModal);
        return ExecHeld(contents) == QDialog::Accepted;
    });
    SetCommandDialog(kInCSettingsCommand, [this, &frame] {
        CInCSettingsDlg settings(*store_, &frame);
        if (ExecHeld(settings) != QDialog::Accepted)
            return false;
        AfterInCSettings(*store_, settings.StyleChanged());
        return true;
    });
    // The introduction, ignored while it is already shown.
    SetCommandDialog(kIntroductionCommand, [this] { return store_->ShowIntroduction(); });
    // Walks an inclusive command range, assuming the Largest command's number is not above the
    // Smallest's; each handler captures its own command by value.
    for (uint32_t command = kTextSizeLargestCommand; command <= kTextSizeSmallestCommand; ++command)
        textSizes_.Add(
            command,
            [command] {
                if (CInCDocDlg* window = CInCDocDlg::LastActive())
                    window->control().OnTextSizeCommand(command);
            },
            [command](CommandUi& ui) {
                // Disabled when no document window was last active; checked only when that
                // window's control reports this size.
                CInCDocDlg* window = CInCDocDlg::LastActive();
                ui.enabled = window != nullptr;
                ui.checked = window && window->control().IsTextSizeChecked(command);
            });
    AddCommandTarget(&textSizes_);
}

CInfoCentreFrameHost::~CInfoCentreFrameHost()
{
    // Clears every command the constructor may have set, even ones the engine check skipped, since
    // setting an empty dialog is done regardless.
    RemoveCommandTarget(&textSizes_);
    for (uint32_t command : {kInCContentsCommand, kInCSettingsCommand, kIntroductionCommand})
        SetCommandDialog(command, {});
    store_->StopTimer();
}

bool CInfoCentreFrameHost::HasDocumentWindows() const
{
    // Reports whether document windows can be made, not whether any are open.
    return UsableHtmlEngine().has_value();
}

std::unique_ptr<InCDocumentWindow> CInfoCentreFrameHost::CreateDocumentWindow(CInCStore& store, uint16_t number,
                                                                               const InCDocSummary& summary,
                                                                               bool autoView)
{
    auto window = std::make_unique<CInCDocDlg>(store, number, summary, autoView, &frame_);
    // When Open() fails, the unique_ptr destroys the window and the caller gets null.
    if (!window->Open())
        return nullptr;
    return window;
}

void CInfoCentreFrameHost::InfoCentreLoaded(bool ready)
{
    // Without the engine (or on a display that cannot host it) the item stays out of the menu, while
    // the rules learn that the store is ready.
    frame_.CheckBrowserVersion(UsableHtmlEngine(), ready);
}

} // namespace qv
