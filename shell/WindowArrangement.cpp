// Window arrangement.
#include "shell/WindowArrangement.h"

#include "views/ViewKinds.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

// Charts are split top and bottom, and they need a taller place than other windows.
bool IsChart(int32_t kind) { return kind == kViewDailyChart || kind == kViewIntradayChart; }

bool Overlap(const ScreenRect& a, const ScreenRect& b)
{
    // Uses strict comparisons, so rectangles that only share an edge do not overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

ScreenRect RectOf(const RectNode& n) { return {n.left, n.top, n.right, n.bottom}; }

// AddRect takes left, right, top, bottom, unlike ScreenRect's order of left, top, right, bottom.
void Push(RectNode** list, const ScreenRect& r) { AddRect(list, r.left, r.right, r.top, r.bottom); }

void CutFromAll(RectNode** list, const ScreenRect& r)
{
    // SubtractRectFromRegionList returns the node to continue from, so the walk keeps going while
    // nodes are split or removed under it.
    for (RectNode* node = *list; node;)
        node = SubtractRectFromRegionList(list, node, r.left, r.top, r.right, r.bottom);
}

// Splits the free rectangle at a line strictly inside it: the part before the line becomes a new
// rectangle and the node keeps the rest.
void SplitAtRow(RectNode** list, RectNode* node, int32_t y)
{
    // A line on or outside the rectangle leaves the node whole, so no empty rectangle is ever
    // added.
    if (y <= node->top || y >= node->bottom)
        return;
    AddRect(list, node->left, node->right, node->top, y);
    // The node keeps the part beyond the line, so a caller still holding it refers to that part.
    node->top = y;
}

void SplitAtColumn(RectNode** list, RectNode* node, int32_t x)
{
    if (x <= node->left || x >= node->right)
        return;
    AddRect(list, node->left, x, node->top, node->bottom);
    node->left = x;
}

// The probe point just beyond the edge, one pixel in from its start; negative coordinates become 0.
void EdgeProbe(const ScreenRect& r, int32_t direction, int32_t* x, int32_t* y)
{
    switch (direction) {
    case kEdgeUp: *x = r.left + 1; *y = r.top - 1; break;
    case kEdgeDown: *x = r.left + 1; *y = r.bottom + 1; break;
    case kEdgeLeft: *x = r.left - 1; *y = r.top + 1; break;
    // Any direction other than up, down or left is treated as right, here and in Depth and
    // MoveEdge.
    default: *x = r.right + 1; *y = r.top + 1; break;
    }
    *x = std::max(*x, 0);
    *y = std::max(*y, 0);
}

int32_t Depth(const ScreenRect& r, const ScreenRect& f, int32_t direction)
{
    switch (direction) {
    // Gives how far free rectangle f reaches past r's edge. For example, moving up with r.top 100
    // and f.top 40 gives 60.
    case kEdgeUp: return r.top - f.top;
    case kEdgeDown: return f.bottom - r.bottom;
    case kEdgeLeft: return r.left - f.left;
    default: return f.right - r.right;
    }
}

void MoveEdge(ScreenRect& r, int32_t direction, int32_t depth)
{
    switch (direction) {
    case kEdgeUp: r.top -= depth; break;
    case kEdgeDown: r.bottom += depth; break;
    case kEdgeLeft: r.left -= depth; break;
    default: r.right += depth; break;
    }
}

// A fixed-height ticker keeps its height, against the area's bottom unless it is at the top.
void KeepTickerHeight(const ArrangedWindow& w, ScreenRect& r)
{
    if (!w.fixedHeight)
        return;
    int32_t height = w.rect.height();
    if (r.top != 0)
        r.top = r.bottom - height;
    else
        r.bottom = height;
}

// Tiles in lines (rows, or columns with the axes exchanged); the lines take one more window each
// once the windows left fill the remaining lines, and a last window or line that would leave less
// than half a tile is stretched to the area's edge less 2 pixels.
void TileLines(WindowChain& chain, const ScreenRect& area, bool rows)
{
    int32_t n = int32_t(chain.size());
    if (n == 0)
        return;
    int32_t along = rows ? area.width() : area.height();
    int32_t across = rows ? area.height() : area.width();
    // Computes lines = ceil(sqrt(n)); subtracting 0.999999 keeps exact squares from rounding up.
    // For example, 4 windows give floor(sqrt(3.000001) + 0.001) + 1 = 2 lines, and 5 windows give
    // 3 lines.
    int32_t lines = int32_t(std::floor(std::sqrt(n - 0.999999) + 0.001)) + 1;
    int32_t depth = across / lines;
    // perLine is never 0, since lines never exceeds n.
    int32_t perLine = n / lines;
    int32_t size = along / perLine;
    int32_t pos = 0, line = 0, lineEnd = depth, inLine = 0, left = n, linesLeft = lines;
    for (ArrangedWindow& w : chain) {
        int32_t end = pos + size;
        // Example: along 1000 with size 333, the third tile would end at 999, and 999 + 166 >
        // 1000, so it ends at 998.
        if (end + size / 2 > along)
            end = along - 2;
        ScreenRect r = rows ? ScreenRect{pos, line, end, lineEnd} : ScreenRect{line, pos, lineEnd, end};
        // Positions are worked out from 0 and shifted by the area's corner only here.
        w.rect = {area.left + r.left, area.top + r.top, area.left + r.right, area.top + r.bottom};
        pos = end;
        --left;
        if (++inLine < perLine)
            continue;
        inLine = 0;
        --linesLeft;
        // Example with 5 windows: there are 3 lines and the first holds one window. Then 4 windows
        // remain for 2 lines, and (1 + 1) * 2 <= 4, so each remaining line takes two.
        if ((perLine + 1) * linesLeft <= left)
            ++perLine;
        size = along / perLine;
        pos = 0;
        line += depth;
        lineEnd = line + depth;
        if (lineEnd + depth / 2 > across)
            lineEnd = across - 2;
    }
}

} // namespace

RectNode* ComputeFreeRects(const WindowChain& chain, const ScreenRect& area)
{
    // Starts from the whole area and cuts every window out of it. The caller owns the returned
    // list and frees it with FreeRectList.
    RectNode* list = nullptr;
    Push(&list, area);
    for (const ArrangedWindow& w : chain)
        CutFromAll(&list, w.rect);
    // Free rectangles end at the lines of the windows beside them.
    for (const ArrangedWindow& w : chain) {
        const ScreenRect& r = w.rect;
        for (RectNode* f = list; f; f = f->next) {
            // Example: a free rectangle spanning 0..100 beside a window spanning 30..70 ends up as
            // 0..30, 30..70 and 70..100.
            if (f->right == r.left || f->left == r.right) {
                SplitAtRow(&list, f, r.top);
                SplitAtRow(&list, f, r.bottom);
            }
            if (f->bottom == r.top || f->top == r.bottom) {
                SplitAtColumn(&list, f, r.left);
                SplitAtColumn(&list, f, r.right);
            }
        }
    }
    return list;
}

int32_t TakeFreeRect(RectNode** list, ScreenRect* out, int32_t mode, int32_t x, int32_t y)
{
    // Picks a rectangle by mode, copies it to out, unlinks it and returns its position in the
    // list. An empty list, no match or an unknown mode returns -1 and leaves out untouched. Size
    // modes keep the earliest on ties, while kRectAtPoint keeps the last rectangle containing the
    // point.
    RectNode* chosen = nullptr;
    int32_t chosenIndex = -1;
    int32_t index = 0;
    for (RectNode* n = *list; n; n = n->next, ++index) {
        ScreenRect r = RectOf(*n);
        bool better = false;
        switch (mode) {
        case kFirstRect: better = !chosen; break;
        case kLargestRect: better = !chosen || r.area() > RectOf(*chosen).area(); break;
        case kTallestRect: better = !chosen || r.height() > chosen->bottom - chosen->top; break;
        case kWidestRect: better = !chosen || r.width() > chosen->right - chosen->left; break;
        case kRectAtPoint: better = r.contains(x, y); break;
        default: return -1;
        }
        if (better) {
            chosen = n;
            chosenIndex = index;
        }
    }
    if (!chosen)
        return -1;
    *out = RectOf(*chosen);
    RemoveRect(list, chosen);
    return chosenIndex;
}

void ClampWindowToRect(ScreenRect& rect, const ScreenRect& area)
{
    // Slides the window back inside the area, keeping its size where it fits. On an area of
    // 0..100, a window at 90..130 becomes 60..100, and one at -10..150 becomes 0..100.
    auto clampAxis = [](int32_t& lo, int32_t& hi, int32_t areaLo, int32_t areaHi) {
        if (hi > areaHi) {
            lo -= hi - areaHi;
            hi = areaHi;
        }
        if (lo < areaLo) {
            hi = std::min(hi + (areaLo - lo), areaHi);
            lo = areaLo;
        }
    };
    clampAxis(rect.left, rect.right, area.left, area.right);
    clampAxis(rect.top, rect.bottom, area.top, area.bottom);
}

void ExtendRectByFreeRects(ScreenRect& rect, RectNode* list)
{
    // Joins each free rectangle that shares a whole side with rect, and repeats the passes until
    // one joins nothing. The list is only read.
    for (bool joined = true; joined;) {
        joined = false;
        for (RectNode* n = list; n; n = n->next) {
            bool sameRows = n->top == rect.top && n->bottom == rect.bottom;
            bool sameColumns = n->left == rect.left && n->right == rect.right;
            if (sameRows && n->left == rect.right)
                rect.right = n->right;
            else if (sameRows && n->right == rect.left)
                rect.left = n->left;
            else if (sameColumns && n->top == rect.bottom)
                rect.bottom = n->bottom;
            else if (sameColumns && n->bottom == rect.top)
                rect.top = n->top;
            else
                continue;
            joined = true;
        }
    }
}

int32_t GrowRectEdge(ScreenRect& rect, int32_t direction, RectNode** freeList)
{
    bool horizontalEdge = direction == kEdgeUp || direction == kEdgeDown;
    int32_t x = 0, y = 0;
    EdgeProbe(rect, direction, &x, &y);
    std::vector<ScreenRect> found;
    // The edge may only move as far as the nearest obstacle along it.
    int32_t depth = INT32_MAX;
    bool blocked = false;
    // Each free rectangle at the probe is taken from the list, and the probe jumps past it until
    // the edge's full length is covered.
    while (horizontalEdge ? x < rect.right : y < rect.bottom) {
        ScreenRect f;
        if (TakeFreeRect(freeList, &f, kRectAtPoint, x, y) < 0) {
            blocked = true;
            break;
        }
        found.push_back(f);
        depth = std::min(depth, Depth(rect, f, direction));
        if (horizontalEdge)
            x = f.right;
        else
            y = f.bottom;
    }
    // A gap, nothing found or no depth puts every taken rectangle back and leaves rect unchanged.
    // On success the taken rectangles stay out of the list.
    if (blocked || found.empty() || depth <= 0) {
        for (const ScreenRect& f : found)
            Push(freeList, f);
        return -1;
    }
    MoveEdge(rect, direction, depth);
    return 0;
}

bool GrowRect(ScreenRect& rect, RectNode** freeList, bool verticalFirst)
{
    // Tries the edges in this order and returns to the first after any edge moves. It stops only
    // when all four fail in turn.
    static constexpr int32_t kVertical[] = {kEdgeUp, kEdgeDown, kEdgeLeft, kEdgeRight};
    static constexpr int32_t kHorizontal[] = {kEdgeLeft, kEdgeRight, kEdgeUp, kEdgeDown};
    const int32_t* order = verticalFirst ? kVertical : kHorizontal;
    bool any = false;
    for (int i = 0; i < 4;) {
        if (GrowRectEdge(rect, order[i], freeList) == 0) {
            any = true;
            i = 0;
        } else {
            ++i;
        }
    }
    return any;
}

void SortChildWindows(WindowChain& chain, bool byLeft)
{
    // stable_sort keeps the chain's order among equal keys. Fixed-height windows come first, then
    // windows are ordered by top, or by left when byLeft is set, with the other coordinate
    // breaking ties.
    std::stable_sort(chain.begin(), chain.end(), [byLeft](const ArrangedWindow& a, const ArrangedWindow& b) {
        if (a.fixedHeight != b.fixedHeight)
            return a.fixedHeight;
        if (byLeft)
            return a.rect.left != b.rect.left ? a.rect.left < b.rect.left : a.rect.top < b.rect.top;
        return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.rect.left < b.rect.left;
    });
}

void GrowAllWindows(WindowChain& chain, const ScreenRect& area)
{
    for (ArrangedWindow& w : chain) {
        // A fixed-height window hanging below the area is moved up onto its bottom edge, keeping
        // its height.
        if (w.fixedHeight && w.rect.bottom > area.bottom) {
            int32_t height = w.rect.height();
            w.rect.top = area.bottom - height;
            w.rect.bottom = area.bottom;
        }
    }
    // Each move can open space for the windows already passed, so the walk starts again.
    for (int32_t i = int32_t(chain.size()) - 1; i >= 0;) {
        // The walk starts from the chain's end. A window that changes sends it back there, so only
        // a pass in which no window changes ends it.
        ArrangedWindow& w = chain[size_t(i)];
        ScreenRect before = w.rect;
        ClampWindowToRect(w.rect, area);
        // The free list is rebuilt for every window, because earlier moves may have changed any
        // rect.
        RectNode* freeList = ComputeFreeRects(chain, area);
        ScreenRect grown = w.rect;
        GrowRect(grown, &freeList, true);
        FreeRectList(&freeList);
        // Growing may stretch a fixed-height window, so its height is restored before the rect is
        // stored.
        KeepTickerHeight(w, grown);
        w.rect = grown;
        if (w.rect == before) {
            --i;
            continue;
        }
        i = int32_t(chain.size()) - 1;
    }
}

void SnapWindowEdges(WindowChain& chain)
{
    auto snap = [](int32_t& edge, int32_t other) {
        int32_t d = edge - other;
        // Edges already equal, or further apart than kSnapDistance, stay where they are.
        if (d != 0 && d >= -kSnapDistance && d <= kSnapDistance)
            edge = other;
    };
    // Earlier windows in the chain never move. Each later window's edges snap to the same edges of
    // the windows before it.
    for (size_t j = 1; j < chain.size(); ++j) {
        ScreenRect& w = chain[j].rect;
        for (size_t i = 0; i < j; ++i) {
            const ScreenRect& v = chain[i].rect;
            snap(w.top, v.top);
            snap(w.left, v.left);
            snap(w.bottom, v.bottom);
            snap(w.right, v.right);
        }
    }
}

void RemoveWindowOverlaps(WindowChain& chain)
{
    // Every ordered pair is visited: window a is cut out of window b. Window b keeps its largest
    // remaining piece, joined with the pieces that share a full side with it.
    for (size_t a = 0; a < chain.size(); ++a) {
        for (size_t b = 0; b < chain.size(); ++b) {
            const ScreenRect& cut = chain[a].rect;
            ScreenRect& target = chain[b].rect;
            if (a == b || !Overlap(cut, target))
                continue;
            RectNode* pieces = nullptr;
            Push(&pieces, target);
            CutFromAll(&pieces, cut);
            ScreenRect largest;
            // A window wholly covered by another has no piece left; it stays as it is.
            if (TakeFreeRect(&pieces, &largest, kLargestRect) >= 0) {
                ExtendRectByFreeRects(largest, pieces);
                target = largest;
            }
            FreeRectList(&pieces);
        }
    }
}

void CascadeWindows(WindowChain& chain, const ScreenRect& area)
{
    // Each window is two-thirds of the area and sits kCascadeStep right and down from the last
    // one. When the next window would leave the area, a new column starts kCascadeColumnStep
    // further right at the top, wrapping to the left edge when it would not fit.
    int32_t w = area.width() * 2 / 3;
    int32_t h = area.height() * 2 / 3;
    int32_t columnStart = 0, x = 0, y = 0;
    for (ArrangedWindow& win : chain) {
        win.rect = {area.left + x, area.top + y, area.left + x + w, area.top + y + h};
        x += kCascadeStep;
        y += kCascadeStep;
        if (x + w > area.width() || y + h > area.height()) {
            columnStart += kCascadeColumnStep;
            if (columnStart + w > area.width())
                columnStart = 0;
            x = columnStart;
            y = 0;
        }
    }
}

void TileWindowsInRows(WindowChain& chain, const ScreenRect& area) { TileLines(chain, area, true); }

void TileWindowsInColumns(WindowChain& chain, const ScreenRect& area) { TileLines(chain, area, false); }

bool IsArrangeCommand(uint32_t command)
{
    // Any id from kCommandArrangeFill to kCommandArrangeRows inclusive counts as an arrange
    // command.
    return command >= kCommandArrangeFill && command <= kCommandArrangeRows;
}

void ArrangeWindows(uint32_t command, WindowChain& chain, const ScreenRect& area)
{
    switch (command) {
    case kCommandArrangeFill:
        SortChildWindows(chain, false);
        // Fill grows the windows, snaps their edges together and cuts away overlaps, then grows
        // again into the space the cuts opened.
        GrowAllWindows(chain, area);
        SnapWindowEdges(chain);
        RemoveWindowOverlaps(chain);
        GrowAllWindows(chain, area);
        break;
    case kCommandArrangeCascade:
        SortChildWindows(chain, false);
        CascadeWindows(chain, area);
        break;
    case kCommandArrangeRows:
        SortChildWindows(chain, false);
        TileWindowsInRows(chain, area);
        break;
    case kCommandArrangeColumns:
        SortChildWindows(chain, true);
        TileWindowsInColumns(chain, area);
        break;
    default: break;
    }
}

std::optional<ScreenRect> SplitWindowRect(WindowChain& chain, int32_t sourceIndex)
{
    // Halves the source window, or the largest window (earliest on ties) when sourceIndex is out
    // of range. The window keeps its top or left half, and the other half is returned. On an odd
    // size the returned half is one pixel larger: a height of 301 keeps 150 and returns 151.
    if (chain.empty())
        return std::nullopt;
    size_t index = 0;
    if (sourceIndex >= 0 && size_t(sourceIndex) < chain.size()) {
        index = size_t(sourceIndex);
    } else {
        for (size_t i = 1; i < chain.size(); ++i)
            if (chain[i].rect.area() > chain[index].rect.area())
                index = i;
    }
    ScreenRect& r = chain[index].rect;
    ScreenRect second = r;
    if (IsChart(chain[index].kind)) {
        r.bottom = r.top + r.height() / 2;
        second.top = r.bottom;
    } else {
        r.right = r.left + r.width() / 2;
        second.left = r.right;
    }
    return second;
}

namespace {

// A place a new window of the kind can be used in: 60 x 60 at least, and a chart tall enough for its
// price pane, axis and volume to be read.
bool PlaceFits(const ScreenRect& r, int32_t kind)
{
    const int32_t height = IsChart(kind) ? kMinNewChartHeight : kMinNewWindowSide;
    return r.width() >= kMinNewWindowSide && r.height() >= height;
}

} // namespace

std::optional<ScreenRect> FindNewWindowRect(WindowChain& chain, const ScreenRect& area, int32_t sourceIndex,
                                            bool nearSource, bool maySplit, int32_t kind)
{
    // Without nearSource, the largest free rectangle at least kMinFreeRectSide each way is used.
    // With nearSource, the free rectangle just past the source is used, or the source is split
    // when there is none; nearSource needs maySplit and a valid source, or the result is nullopt.
    if (chain.empty())
        return std::nullopt;
    bool hasSource = sourceIndex >= 0 && size_t(sourceIndex) < chain.size();
    if (nearSource && !(maySplit && hasSource))
        return std::nullopt;
    RectNode* freeList = ComputeFreeRects(chain, area);
    std::optional<ScreenRect> result;
    bool foundBeyond = false;
    ScreenRect found;
    if (!nearSource) {
        // Slivers are never used, wherever they lie in the list.
        for (RectNode* n = freeList; n;) {
            RectNode* next = n->next;
            if (n->right - n->left < kMinFreeRectSide || n->bottom - n->top < kMinFreeRectSide)
                RemoveRect(&freeList, n);
            n = next;
        }
        if (TakeFreeRect(&freeList, &found, kLargestRect) >= 0)
            result = found;
    } else {
        const ArrangedWindow& source = chain[size_t(sourceIndex)];
        const ScreenRect& s = source.rect;
        bool below = IsChart(source.kind);
        // A chart source probes just below the middle of its bottom edge. Other windows probe just
        // right of the middle of their right edge.
        int32_t x = below ? s.left + s.width() / 2 : s.right + 1;
        int32_t y = below ? s.bottom + 1 : s.top + s.height() / 2;
        foundBeyond = TakeFreeRect(&freeList, &found, kRectAtPoint, x, y) >= 0;
        if (foundBeyond)
            result = found;
    }
    FreeRectList(&freeList);
    // Only a source with no free place beyond it is split: a place there too small for the new window
    // gives the default place, so opening a window never shrinks one the user is reading.
    ScreenRect sourceBefore = hasSource ? chain[size_t(sourceIndex)].rect : ScreenRect{};
    if (nearSource && !foundBeyond)
        result = SplitWindowRect(chain, sourceIndex);
    // A place too small for the kind gives nullopt, and a split source gets its old rect back.
    if (result && !PlaceFits(*result, kind)) {
        if (hasSource)
            chain[size_t(sourceIndex)].rect = sourceBefore;
        return std::nullopt;
    }
    return result;
}

ScreenRect DefaultWindowRect(const ScreenRect& area, int32_t windowCount)
{
    // Windows three-quarters of the area step down and right by 26 pixels per window, wrapping
    // after as many steps as fit. On a 1000 x 800 area: 750 x 600 windows, min(250 / 26, 200 / 26)
    // + 1 = 8 steps, so window 10 sits 2 * 26 = 52 in. The max with 1 keeps the modulo from
    // dividing by zero.
    constexpr int32_t kStep = 26;
    int32_t w = area.width() * 3 / 4;
    int32_t h = area.height() * 3 / 4;
    int32_t steps = std::max(1, std::min((area.width() - w) / kStep, (area.height() - h) / kStep) + 1);
    int32_t offset = (windowCount % steps) * kStep;
    return {area.left + offset, area.top + offset, area.left + offset + w, area.top + offset + h};
}

} // namespace qv
