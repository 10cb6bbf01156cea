// Window arrangement on the frame's child windows.
#include "shell/ui/WindowArranger.h"

#include "shell/ViewGroups.h"
#include "shell/ui/ChildWindow.h"
#include "shell/ui/WindowFactory.h"
#include "views/ViewBase.h"
#include "views/ViewKinds.h"

namespace qv {
namespace {

// QRect's right() and bottom() are inclusive, so one is added to each to give exclusive edges:
// QRect(10, 20, 100, 50) has right 109 and bottom 69 and becomes {10, 20, 110, 70}.
ScreenRect FromQRect(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

QRect ToQRect(const ScreenRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

// The tag holds the child window pointer stored by ChildWindowChain, so this is only meaningful
// for chains built there.
CChildWindow* WindowOf(const ArrangedWindow& w) { return reinterpret_cast<CChildWindow*>(w.tag); }

} // namespace

WindowChain ChildWindowChain(const CWindowFactory& factory)
{
    WindowChain chain;
    for (CChildWindow* child : factory.Children()) {
        ArrangedWindow w;
        w.rect = FromQRect(child->geometry());
        // A window keeps its first kind while the view inside it changes.
        auto* view = dynamic_cast<CViewBase*>(child->widget());
        w.kind = view ? view->kind : child->kind();
        // Only a ticker window with a positive fixed height is marked, so other kinds can be
        // resized freely by the arrangement.
        w.fixedHeight = w.kind == kViewTicker && child->fixedHeight() > 0;
        w.tag = reinterpret_cast<uintptr_t>(child);
        chain.push_back(w);
    }
    return chain;
}

ScreenRect ClientAreaRect(const CWindowFactory& factory)
{
    AreaRect a = factory.ClientArea();
    return {a.left, a.top, a.right, a.bottom};
}

void MoveChildWindows(const WindowChain& chain)
{
    for (const ArrangedWindow& w : chain) {
        CChildWindow* child = WindowOf(w);
        QRect target = ToQRect(w.rect);
        // Windows whose place did not change are left alone, so they get no move or resize events.
        if (child->geometry() != target)
            child->setGeometry(target);
    }
}

void ArrangeChildWindows(CWindowFactory& factory, uint32_t command)
{
    // With multiple windows off, the arrange commands do nothing.
    if (!MultipleWindowsOn())
        return;
    // Restoring first means the geometry read into the chain, and later set, is the normal
    // rectangle of each window.
    for (CChildWindow* child : factory.Children())
        if (child->isMaximized() || child->isMinimized())
            child->showNormal();
    WindowChain chain = ChildWindowChain(factory);
    ArrangeWindows(command, chain, ClientAreaRect(factory));
    MoveChildWindows(chain);
    if (command != kCommandArrangeCascade)
        return;
    // Each window lies behind the one before it: the first ends on top.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        WindowOf(*it)->show();
        WindowOf(*it)->raise();
    }
}

QRect PlaceNewWindow(CWindowFactory& factory, CChildWindow* source, int32_t kind)
{
    WindowChain chain = ChildWindowChain(factory);
    ScreenRect area = ClientAreaRect(factory);
    // Stays -1 when the source is null or is not one of the children.
    int32_t sourceIndex = -1;
    for (size_t i = 0; i < chain.size(); ++i)
        if (WindowOf(chain[i]) == source)
            sourceIndex = int32_t(i);
    // A maximised source gives no placement near it.
    bool nearSource = sourceIndex >= 0 && !source->isMaximized();
    std::optional<ScreenRect> place = FindNewWindowRect(chain, area, sourceIndex, nearSource, true, kind);
    // FindNewWindowRect may change other windows' rectangles, such as the source keeping half of
    // its area, so the windows are moved before the new place is returned.
    MoveChildWindows(chain);
    return ToQRect(place ? *place : DefaultWindowRect(area, int32_t(chain.size())));
}

} // namespace qv
