// Key rules of the frame.
#include "shell/KeyRouting.h"

#include "core/ShareList.h"
#include "platform/MessageBox.h"
#include "resources/MessageIds.h"
#include "shell/KeyTable.h"
#include "views/ViewBase.h"
#include "views/ViewKinds.h"

namespace qv {
namespace {

// Codes below this are control keys: RouteViewKey gives them up after the right-Alt search, and
// that search is only tried for codes strictly above it, so a space (32) never reaches findShare.
constexpr uint32_t kFirstPrintable = 32;

// Function-local static, so the share search exists from first use; it stays an empty function
// until SetFindShareDialog fills it, and CarryOutFindShare then finds nothing.
FindShareDialog& ShareDialog()
{
    static FindShareDialog dialog;
    return dialog;
}

// A separate instance from the share search, so dealings views get their own search.
FindShareDialog& InvestorDialog()
{
    static FindShareDialog dialog;
    return dialog;
}

// Only capitals are tested, as it is given virtual-key codes, where letters are upper case.
bool IsLetterOrDigit(uint32_t c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Takes both cases and 0, as it is given typed characters rather than virtual keys.
bool IsFindCharacter(uint32_t c)
{
    return c == 0 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

// Example: Ctrl+'P' with no right Alt skips the search, is neither control nor bare letter, and is
// looked up with the Ctrl modifier; a nonzero command is posted and true returned. With Shift and
// Ctrl together, only the search's answer counts.
bool RouteViewKey(uint32_t key, const KeyState& keys, const std::function<bool(uint32_t)>& findShare,
                  const std::function<void(uint32_t)>& postCommand)
{
    uint8_t modifiers = ModifierState(keys);
    bool kept = false;
    if (keys.rightAlt && key > kFirstPrintable && findShare)
        kept = findShare(key);
    if (modifiers == kModBoth)
        return kept;
    if (key < kFirstPrintable)
        return false;
    // Keys from 128 up are turned into their characters, the form in which the key table keeps
    // punctuation.
    if (key >= 128)
        key = OemKeyToChar(key);
    if (modifiers == kModNone && IsLetterOrDigit(key))
        return false; // these come again as characters and start the find
    uint16_t command = FindAcceleratorCommand(key, modifiers);
    if (command == 0)
        return false;
    if (postCommand)
        postCommand(command);
    return true;
}

// The checks run cheapest first and every refusal returns the default Refuse plan. Example: 'a'
// with no modifiers in an ordinary list view that is not parent-linked gives FindShare with seed
// true; with right Alt held, seed is false.
FindSharePlan PlanFindShare(uint32_t character, const KeyState& keys, const CViewBase* view, bool parentLinked)
{
    FindSharePlan plan;
    if (!IsFindCharacter(character))
        return plan;
    // A capital letter is typed with Shift; only Ctrl (without right Alt) makes the key no search key.
    if (!keys.rightAlt && keys.ctrl)
        return plan;
    if (!view || !view->list || view->kind == kViewCash || view->kind == kViewNews)
        return plan;
    plan.seed = !keys.rightAlt;
    if (view->kind == kViewDealings)
        plan.action = FindShareAction::FindInvestor;
    else if (parentLinked)
        plan.action = FindShareAction::Beep;
    else
        plan.action = FindShareAction::FindShare;
    return plan;
}

// An empty function put here leaves every later search cancelled.
void SetFindShareDialog(FindShareDialog dialog) { ShareDialog() = std::move(dialog); }
void SetFindInvestorDialog(FindShareDialog dialog) { InvestorDialog() = std::move(dialog); }

// Refuse returns before view is used, so a null view is only allowed with that plan; the search
// actions rely on PlanFindShare having seen a view with a list.
bool CarryOutFindShare(CViewBase* view, const FindSharePlan& plan, uint32_t character,
                       const std::function<void()>& beep)
{
    switch (plan.action) {
    case FindShareAction::Refuse: return false;
    case FindShareAction::Beep:
        if (beep)
            beep();
        return true;
    case FindShareAction::FindInvestor:
    case FindShareAction::FindShare: break;
    }
    ShareList* list = view->list;
    const FindShareDialog& dialog = plan.action == FindShareAction::FindInvestor ? InvestorDialog() : ShareDialog();
    std::optional<int32_t> found;
    if (dialog)
        found = dialog(view->GetSourceTitle(false), character, plan.seed, list);
    // An investor found, or a Cancel, only repaints the view below; the current entry stays.
    if (found && plan.action == FindShareAction::FindShare) {
        // A share the window's list does not hold cannot be shown there: the user is told so, rather
        // than left with a window that seems to ignore the choice.
        if (*found < 0) {
            constexpr int32_t kAllList = 0;
            // The "All" text is chosen only for list word 0 with no source portfolio.
            const bool inAll = list->word == kAllList && !list->source;
            ShowMessage(inAll ? kShareNotInAllMessage : kShareNotInListMessage, {}, MsgButtons::Ok, MsgIcon::Information);
        }
        // Kept so the linked views are redrawn only when the current entry really moves.
        int32_t before = list->current;
        // Example: last 9, 10 entries, found 12: out of range, so current becomes 0.
        bool inList = *found >= 0 && *found <= list->last && *found < ShareListCount(list);
        list->current = inList ? *found : 0;
        view->SetResyncCode(HINT_REDO_EVERYTHING);
        view->InvalidateWindow();
        if (list->current != before)
            view->InvalidateLinkedViews(true, false);
        return true;
    }
    view->InvalidateWindow();
    return true;
}

} // namespace qv
