// The ticker's drawing.
#include "realtime/ui/TickerComposer.h"

#include "core/ConfigDefaults.h"
#include "core/FormatValue.h"
#include "core/RecordAccess.h"
#include "core/RecordLookup.h"
#include "core/StringPrintf.h"
#include "core/SystemServices.h"
#include "core/ui/LogFontQt.h"
#include "lists/CellNumber.h"
#include "platform/ByteOrder.h"
#include "platform/qt/QtText.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace qv {
namespace {

// Turns a ticker tape into pixels. For each trade item it builds coloured text fields (time, code,
// name, price, volume and changes) from the share record and the settings record, splits them
// between a first and a second line, measures them and paints them into an image. The constructor
// fixes the font, the smaller time font and the character cell once. Fields is the one source of
// texts, and LineWidth and DrawLine advance by the same rule, so Measure and DrawItem agree on
// widths. Colours are read from the settings record at TickerLayout byte offsets, four bytes each.
constexpr int kDefaultFontHeight = 20;
constexpr int kScreenDpi = 96;
constexpr size_t kPriceRoom = 64;
// Cell format bits of the price texts: a zero shows "0", quarters as glyphs, "+" before a rise.
constexpr uint8_t kZeroAsZero = 1;
constexpr uint8_t kFractionGlyphs = CellFormatBits::Fractions, kPlusSign = CellFormatBits::Plus;
// Volumes in whole numbers with "k", "m" or "b" ("17k").
constexpr uint8_t kVolumeStyle = kStyleScaleSuffix;
// Field-mask bits as stored in the design's fields word. Fields adds a field only when its bit is
// set, and the order of the add calls, not the bit values, sets the order on screen.
constexpr uint16_t kTime = 0x100, kEpic = 0x02, kName = 0x01, kPrice = 0x04, kVolume = 0x80, kOpenChange = 0x08,
                   kOpenPercent = 0x20, kCloseChange = 0x10, kClosePercent = 0x40;

// Unpacks a 32-bit colour with red in the low byte, green in the next and blue in the third; the
// top byte is ignored.
QColor FromColourRef(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// A price as the lists' price columns show it: in the share's minor unit (pence) where it has one,
// quarters as glyphs and other prices with the decimals that tell them apart; an index in points.
std::string PriceText(float value, uint8_t unit, uint8_t style = 0)
{
    char text[kPriceRoom];
    const size_t n = FormatQuotedPrice(text, sizeof text, value, unit, kZeroAsZero, uint8_t(kFractionGlyphs | style));
    return std::string(text, n);
}

// A change since the open or the close, with its sign, in the unit and to the decimals of the prices
// it is taken between: the float difference carries no digits of its own ("-6.49p", not "-6.4901p").
std::string ChangeText(float price, float reference, uint8_t unit, float scale)
{
    // Decimals come from whichever price needs more, so the rounded difference never shows more
    // digits than the prices do. Example: if both need two decimals, 101.25 minus 107.74 is about
    // -6.4900002 in float, and rounding at 10^2 gives -6.49.
    const int decimals = std::max(AutomaticDecimals(price * scale), AutomaticDecimals(reference * scale));
    const double power = std::pow(10.0, decimals);
    const double change = std::round((double(price) - double(reference)) * scale * power) / power;
    return PriceText(float(change), unit, kPlusSign);
}

// Formats through FormatValueText with zero mode 1 and appends any suffix the formatter returns,
// such as the k, m or b of a scaled volume.
std::string ValueText(float value, uint8_t style)
{
    ValueTextRequest req;
    req.value = value;
    req.style = style;
    req.zeroMode = 1;
    FormatValueText(req);
    return req.suffix ? req.out + req.suffix : req.out;
}

// Picks the up colour for a price above the reference, down for one below it, and same when they
// are equal.
QColor Direction(float price, float against, QColor up, QColor same, QColor down)
{
    return price > against ? up : price < against ? down : same;
}

} // namespace

TickerComposer::TickerComposer(const TickerSetting& settings, const LogFont& font)
    : settings_(settings), design_(ReadTickerDesign(settings))
{
    // A zero height falls back to -20; any other height passes through unchanged.
    LogFont described = font;
    if (described.height == 0)
        described.height = -kDefaultFontHeight;
    font_ = FontFromLogFont(described, kScreenDpi);
    if (font_.family().isEmpty())
        TraceMessage("Failed to create ticker font (1)");
    timeFont_ = font_;
    // The time is drawn two pixels smaller than the main font, never below one pixel.
    timeFont_.setPixelSize(std::max(QFontInfo(font_).pixelSize() - 2, 1));
    const QFontMetrics metrics(font_);
    ascent_ = metrics.ascent();
    height_ = metrics.height();
    // timeDrop_ is how far the smaller time font's ascent sits below the main font's.
    timeDrop_ = metrics.ascent() - QFontMetrics(timeFont_).ascent();
    // The character cell is based on the advance of the digit 2, the line height and the design's
    // white-space setting. Its width is also the gap after each field.
    cell_ = TickerCharacterCell(metrics.horizontalAdvance(QLatin1Char('2')), metrics.height(), design_.whiteSpace);
}

// Reads the 32-bit colour stored at the given byte offset of the settings record; per-category
// offsets step by 4.
QColor TickerComposer::Colour(size_t offset) const { return FromColourRef(LoadU32(settings_.data() + offset)); }

// Builds the fields of one item in display order. It returns those of the first line when first is
// true, and the rest otherwise.
std::vector<TickerField> TickerComposer::Fields(const TickerItem& item, bool first) const
{
    using namespace TickerLayout;
    const RecentTrade& t = item.trade;
    const uint8_t* record = FindShareRecord(t.share);
    RecordCursor cursor{const_cast<uint8_t*>(record), 0};
    // Without a share record the unit falls back to 7, and the name and code stay empty. Units 3
    // and 6 multiply prices by 100 before formatting.
    const uint8_t unit = record ? uint8_t(GetShareFieldType(&cursor, 0)) : uint8_t(7);
    const float scale = unit == 3 || unit == 6 ? 100.0f : 1.0f;
    const QColor text = Colour(CategoryText + 4 * item.category);
    const QColor up = Colour(UpColour), same = Colour(SameColour), down = Colour(DownColour);
    const bool vertical = design_.vertical();
    // Category 0 is treated as an index: it gets no volume text and its own percent style.
    const bool index = item.category == 0;
    const uint8_t percentStyle = index ? 0x02 : 0x42;
    const int w = cell_.width;

    std::vector<TickerField> all;
    // Reserve widths apply only in vertical layout, where they line fields up in columns. The name
    // costs 3 against the first line's budget, and every other field costs 1.
    auto add = [&](uint16_t bit, std::string value, QColor colour, int reserve, bool time = false) {
        if (design_.fields & bit)
            all.push_back(TickerField{FromCp1252(value), colour, vertical ? reserve : 0, time, bit == kName ? 3 : 1});
    };
    // Seconds since midnight become hh:mm:ss, so 3725 gives 01:02:05. The reserve is the width of
    // a sample time in the time font.
    add(kTime, StringPrintf("%2.2d:%2.2d:%2.2d", int(t.time / 3600), int(t.time / 60 % 60), int(t.time % 60)), text,
        QFontMetrics(timeFont_).horizontalAdvance(QStringLiteral("22:22:22")), true);
    std::string epic;
    if (record)
        GetShareFileCode(cursor, epic, false);
    add(kEpic, epic.substr(0, 4), text, 3 * w);
    add(kName, record ? std::string(GetRecordName(record)) : std::string(), text, 0);
    add(kPrice, PriceText(t.price * scale, unit), text, 4 * w);
    add(kVolume, index ? std::string() : ValueText(t.volume, kVolumeStyle), text, 3 * w);
    const QColor openColour = Direction(t.price, t.open, up, same, down);
    add(kOpenChange, ChangeText(t.price, t.open, unit, scale), openColour, 0);
    // The percent change is skipped when the reference is zero, which avoids a division by zero;
    // the absolute change is still shown.
    if (t.open != 0)
        add(kOpenPercent, ValueText((t.price - t.open) * 100 / t.open, percentStyle) + "%", openColour, 0);
    const QColor closeColour = Direction(t.price, t.last, up, same, down);
    add(kCloseChange, "(" + ChangeText(t.price, t.last, unit, scale) + ")", closeColour, 0);
    if (t.last != 0)
        add(kClosePercent, "(" + ValueText((t.price - t.last) * 100 / t.last, percentStyle) + "%)", closeColour, 0);

    // The first line takes fields until its budget is spent (Name costs 3).
    int budget = TickerFieldsOnFirstLine(design_.layout, design_.fields);
    // A field starts on the first line while any budget is left, so the last one may overspend.
    // Example: with budget 4 and time, code and name shown, time leaves 3, code leaves 2 and name
    // leaves -1, so all three go on the first line.
    size_t split = 0;
    for (; split < all.size() && budget > 0; ++split)
        budget -= all[split].cost;
    if (first)
        all.resize(split);
    else
        all.erase(all.begin(), all.begin() + long(split));
    return all;
}

// Each field takes the wider of its reserve and its text in its own font, plus one cell of gap.
// DrawLine advances x by the same amount.
int TickerComposer::LineWidth(const std::vector<TickerField>& fields) const
{
    const QFontMetrics metrics(font_), small(timeFont_);
    int width = 0;
    for (const TickerField& f : fields)
        width += std::max(f.reserve, (f.time ? small : metrics).horizontalAdvance(f.text)) + cell_.width;
    return width;
}

int TickerComposer::Measure(const TickerItem& item) const
{
    // Layout 0 is one line; in any other layout the item is as long as its longer line.
    const int first = LineWidth(Fields(item, true));
    if (design_.layout == 0)
        return first;
    return std::max(first, LineWidth(Fields(item, false)));
}

void TickerComposer::DrawLine(QPainter& painter, const std::vector<TickerField>& fields, int x, int baseline) const
{
    const QFontMetrics metrics(font_), small(timeFont_);
    for (const TickerField& f : fields) {
        painter.setPen(f.colour);
        painter.setFont(f.time ? timeFont_ : font_);
        painter.drawText(x, baseline, f.text);
        x += std::max(f.reserve, (f.time ? small : metrics).horizontalAdvance(f.text)) + cell_.width;
    }
    // Leaves the painter on the main font for the caller.
    painter.setFont(font_);
}

void TickerComposer::DrawItem(QPainter& painter, const TickerItem& item, const TickerTape& tape, int rowHeight) const
{
    using namespace TickerLayout;
    const QColor background = tape.excess() ? Colour(ExcessBackground) : Colour(CategoryBackground + 4 * item.category);
    const int layout = design_.layout;
    // This baseline centres a line's ascent and descent in the row. Example: row 24, ascent 16 and
    // height 20 (descent 4) give (24 + 16 - 4) / 2 = 18.
    const int middle = (rowHeight + ascent_ - (height_ - ascent_)) / 2;
    // In vertical layouts the item spans the full width at its position, indented half a cell. It
    // has a second line only for layout 4.
    if (design_.vertical()) {
        painter.fillRect(QRect(0, item.position, painter.device()->width(), item.length), background);
        const int baseline = item.position + (rowHeight + ascent_ - (height_ - ascent_)) / 2;
        DrawLine(painter, Fields(item, true), cell_.width / 2, baseline);
        if (layout == 4)
            DrawLine(painter, Fields(item, false), cell_.width / 2, baseline + rowHeight);
        return;
    }
    // In layout 2, an item with upper 0 drops below two rows plus a 5-pixel gap. Layout 0 fills
    // one row and the others fill two.
    const int top = layout == 2 && item.upper == 0 ? 2 * rowHeight + 5 : 0;
    const int rows = layout == 0 ? 1 : 2;
    painter.fillRect(QRect(item.position, top, item.length, rows * rowHeight), background);
    DrawLine(painter, Fields(item, true), item.position, top + middle);
    if (layout != 0)
        DrawLine(painter, Fields(item, false), item.position, top + middle + rowHeight);
}

void TickerComposer::Compose(QImage& image, const TickerTape& tape) const
{
    using namespace TickerLayout;
    // A null image is left untouched, with no painter opened on it.
    if (image.isNull())
        return;
    QPainter painter(&image);
    painter.setFont(font_);
    // The whole image is first cleared to the no-data background, which shows wherever no item is
    // drawn.
    painter.fillRect(image.rect(), Colour(NoDataBackground));
    const int row = cell_.height;
    if (tape.state() == kTapeDisconnected || tape.awaiting()) {
        painter.setPen(Colour(CategoryText));
        // The status message sits one line up from the row bottom in one-line layout, and half a
        // row down otherwise.
        const int top = design_.layout == 0 ? row - height_ : row / 2;
        painter.drawText(row / 2, top + ascent_,
                         tape.state() == kTapeDisconnected ? QStringLiteral("Disconnected")
                                                           : QStringLiteral("Connected, awaiting latest data"));
        return;
    }
    for (const TickerItem& item : tape.items()) {
        if (!item.placed())
            continue;
        // Items wholly outside the visible span are skipped. Example: an item at 100 with length
        // 50 ends at 150 and is skipped when visibleStart is 150.
        if (item.position + item.length <= tape.visibleStart() || item.position >= tape.visibleEnd())
            continue;
        DrawItem(painter, item, tape, row);
    }
}

} // namespace qv
