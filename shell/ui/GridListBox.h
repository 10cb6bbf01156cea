// CGridListBox: a list whose rows are tab-separated texts drawn in columns, with the program-wide
// grid-list display flags and the price-list flags its commands toggle.
#pragma once

#include "shell/GridListFlags.h"

#include <QListWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace qv {

inline constexpr int kGridPieces = 16;
inline constexpr int kGridRowHeight = 17;

struct GridColumns {
    std::array<int, kGridPieces> stops{};
    std::array<int, kGridPieces> formats{}; // Qt alignment flags per column
};

// Whether a display command's flag is on (its menu item checked); nothing for a command that toggles
// no flag.
std::optional<bool> GridListCommandChecked(uint32_t command);
// The column stops of a row width for n columns: each w = width / n wide, the first at min(w / 6, 10).
GridColumns EvenGridColumns(int rowWidth, int count);
// The pieces of a row text: cut at tabs, at most sixteen.
QStringList GridPieces(const QString& text);

class CGridListBox : public QListWidget {
    Q_OBJECT
public:
    using ColumnCallback = std::function<GridColumns(int rowWidth)>;

    CGridListBox(bool selectionShown, QWidget* parent = nullptr);

    void SetColumnCount(int count) { count_ = count; }
    void SetColumnCallback(ColumnCallback callback) { callback_ = std::move(callback); }
    void SetNoLines(bool noLines) { noLines_ = noLines; }
    GridColumns Columns(int rowWidth) const;
    bool selectionShown() const { return selectionShown_; }
    bool linesDrawn() const { return !noLines_ && GridListLines(); }

    // The commands the box handles itself; false for any other.
    bool OnCommand(uint32_t command);

signals:
    // The price-list flags changed: the owner refills the list (message 1077).
    void priceListFlagsChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // In a list of many choices a click adds or drops its row; Shift+click adds every row from the
    // row clicked last to this one.
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool selectionShown_;
    int count_ = 0;
    bool noLines_ = false;
    ColumnCallback callback_;
};

} // namespace qv
