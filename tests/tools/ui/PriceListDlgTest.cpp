// The price list window (its columns follow the settings, the adjustment box refills it, the heads'
// menu and the settings dialog change the same options), its settings dialog in the edited-prices
// mode, and the print settings.
#include "tools/ui/PriceListDlg.h"

#include "chartmodel/EodPriceEdit.h"
#include "core/ConfigState.h"
#include "core/PackedPen.h"
#include "core/ui/PenSelect.h"
#include "core/VarInt.h"
#include "support/DatabaseFixture.h"
#include "support/PriceFixtures.h"
#include "support/PrivateRegistry.h"
#include "support/ui/Render.h"
#include "lists/ListPrinting.h"
#include "lists/ListViewOptions.h"
#include "shell/FrameDialogSeams.h"
#include "shell/ui/GridListBox.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/SoftMenuQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qv {
namespace {

class PriceListDlg : public test::DatabaseFixture {
protected:
    PriceListDlg()
    {
        // Builds one share whose only sub-record holds four days of closes, then loads it through
        // the fixture's database so that each test starts from the same prices. The fixture's
        // cursor for it is kept in share_.
        dev::DbRecord record = dev::ShareRecord(0x4001, "Abcdef Widgets", 0, "ABC");
        dev::DbSubRecord& sub = record.subRecords[0];
        sub.priceScale = 100;
        sub.firstDate = test::Date(2024, 3, 4);
        uint8_t buf[8];
        // Each value is a change in hundredths, since priceScale is 100. The first is the opening
        // close, 12345 → 123.45 on Mon 04/03. Then +55 → 124.00 Tue, -20 → 123.80 Wed, +130 →
        // 125.10 Thu. These are the closes the tests expect.
        for (int change : {12345, 55, -20, 130}) {
            // EncodeVarInt writes into buf and returns the end of what it wrote; that span is
            // appended to the body.
            uint8_t* end = EncodeVarInt(change, buf);
            sub.body.insert(sub.body.end(), buf, end);
        }
        // The end marker closes the stream after the fourth change, so the list shows exactly four
        // days.
        sub.body.push_back(kStreamEnd);
        Load(dev::WriteQuorvaDat(test::OneEntry({record})));
        share_ = FindRecordById(0x4001, 0);
    }
    ~PriceListDlg() override
    {
        // The destructor clears the modal runner and puts back the option block, so a runner or
        // setting left by one test cannot reach the next.
        SetModalDialogRunner({});
        Config().optionsA = saved_;
    }

    // The text of one cell of a row: the row's tab-separated pieces.
    static QString Cell(const CPriceListDlg& dialog, int row, int column)
    {
        // QStringList::value returns an empty string for a column past the last tab, so cells that
        // were never filled read as empty rather than failing.
        return dialog.list()->item(row)->text().split(QLatin1Char('\t')).value(column);
    }
    static QString Head(const CPriceListDlg& dialog, int n)
    {
        // Heads are found by object name, the number kFirstHead + n. Head 0 is the first column
        // after the date.
        return dialog.findChild<QLabel*>(QString::number(CPriceListDlg::kFirstHead + n))->text();
    }

    test::PrivateRegistry registry;
    // Member initialisers run before the constructor body, so this copy holds the options as they
    // were before any test body changed them.
    OptionBlockA saved_ = Config().optionsA;
    RecordCursor share_{};
};

TEST_F(PriceListDlg, ColumnsFollowTheSettingsAndTheWindowRendersTheDays)
{
    PriceListOptions options;
    options.percentChange = true;
    SetPriceListSettings(options);
    // The list is newest first by default. Row 0 is Thu 07/03 at 125.10 and row 3 is Mon 04/03.
    CPriceListDlg dialog(share_, false);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Price List for Abcdef Widgets - Closing price, price change"));
    ASSERT_EQ(dialog.list()->count(), 4);
    EXPECT_EQ(Cell(dialog, 0, 0), QStringLiteral("Thu 07/03/24"));
    EXPECT_EQ(Cell(dialog, 0, 1), QStringLiteral("125.10"));
    EXPECT_EQ(Head(dialog, 1), QStringLiteral("Change"));
    // Ticking the box stores the adjustment option and refills the list, which is why the setting
    // and the heads are checked right after.
    dialog.adjustBox()->setChecked(true);
    EXPECT_TRUE(PriceListSettings().adjustment);
    EXPECT_EQ(Head(dialog, 2), QStringLiteral("Adjustment")) << "the adjustment column joins";
    EXPECT_TRUE(Head(dialog, 3).isEmpty());
    // Four cells, the last two empty: Monday is the first day, so it has no change to show.
    EXPECT_EQ(dialog.list()->item(3)->text(), QStringLiteral("Mon 04/03/24\t123.45\t\t"))
        << "a day without a change keeps its close under \"Close\"";
    dialog.resize(420, 300);
    test::SaveRender(test::RenderWidget(dialog), QStringLiteral("PriceListDlg"));
}

TEST_F(PriceListDlg, ADoubleClickedRowOpensTheDayEditorAndShowsItsAnswer)
{
    SetPriceListSettings({});
    CPriceListDlg dialog(share_, false);
    DayPriceAnswer answer = DayPriceAnswer::Ok;
    DayPriceEdit seen;
    // The installed editor copies what the dialog handed it and answers with the current value of
    // answer. Changing answer later drives the Cancel and Reset cases through the same lambda.
    SetEditDayPriceDialog([&](DayPriceEdit& edit) {
        seen = edit;
        edit.edited.close = 130.0f;
        return answer;
    });
    // Wednesday 6 March: 123.80 as the database has it.
    ASSERT_EQ(Cell(dialog, 1, 0), QStringLiteral("Wed 06/03/24"));
    // Row 1 is Wednesday because rows run newest first.
    ASSERT_TRUE(dialog.EditDay(dialog.list()->item(1)));
    EXPECT_EQ(seen.shareName, "Abcdef Widgets");
    EXPECT_FLOAT_EQ(seen.original.close, 123.80f);
    EXPECT_FALSE(seen.temporaryAllowed) << "no chart holds a temporary value";
    EXPECT_EQ(Cell(dialog, 1, 0), QStringLiteral("*Wed 06/03/24")) << "the edited day is marked";
    EXPECT_EQ(Cell(dialog, 1, 1), QStringLiteral("130.00"));
    EXPECT_EQ(dialog.list()->currentRow(), 1);
    EXPECT_EQ(Cell(dialog, 0, 1), QStringLiteral("125.10")) << "the other days stay";

    answer = DayPriceAnswer::Cancel;
    // Cancel returns false and leaves the edited 130.00 in place.
    EXPECT_FALSE(dialog.EditDay(dialog.list()->item(1)));
    EXPECT_EQ(Cell(dialog, 1, 1), QStringLiteral("130.00"));
    answer = DayPriceAnswer::Reset;
    // Reset drops the edit: the '*' mark goes and the database close 123.80 returns.
    ASSERT_TRUE(dialog.EditDay(dialog.list()->item(1)));
    EXPECT_EQ(Cell(dialog, 1, 0), QStringLiteral("Wed 06/03/24"));
    EXPECT_EQ(Cell(dialog, 1, 1), QStringLiteral("123.80"));
    SetEditDayPriceDialog(nullptr);
    EXPECT_FALSE(dialog.EditDay(dialog.list()->item(1))) << "no editor installed";
}

// A right click on the column heads shows the list's display commands, checked where their option is
// on; a right click on the list opens the settings. Both change the same stored options.
TEST_F(PriceListDlg, TheHeadsMenuAndTheSettingsChangeTheSameOptions)
{
    SetPriceListSettings({});
    CPriceListDlg dialog(share_, false);
    dialog.setGeometry(100, 100, 400, 400);
    dialog.show();
    QApplication::processEvents();
    int settingsOpened = 0;
    PriceListOptions choice;
    // Every modal dialog shown during the test passes through this runner. Any dialog other than
    // the settings is rejected, and settingsOpened counts how many times the settings were shown.
    SetModalDialogRunner([&](QDialog& shown) {
        auto* settings = qobject_cast<CPriceListSettingsDlg*>(&shown);
        if (!settings)
            return int(QDialog::Rejected);
        ++settingsOpened;
        EXPECT_TRUE(settings->box(3380)->isChecked()) << "the menu's volume is the settings' volume";
        EXPECT_FALSE(settings->box(3376)->isChecked());
        // This ticks 3376 (the box whose state becomes options().ohlc), 3381 and 3378, and clears
        // 3380, the volume box ticked through the menu.
        for (int id : {3376, 3380, 3381, 3378})
            settings->box(id)->setChecked(id != 3380);
        choice = settings->options();
        return int(QDialog::Accepted);
    });
    auto rightClick = [](QWidget* on) {
        // The event carries both the local centre and its global position, as a real right click
        // on that widget would.
        QContextMenuEvent event(QContextMenuEvent::Mouse, on->rect().center(), on->mapToGlobal(on->rect().center()));
        QApplication::sendEvent(on, &event);
    };
    // The checked lambda collects the command of each ticked action, so menus can be compared as
    // lists of commands.
    auto checked = [&](QMenu& menu) {
        std::vector<uint32_t> on;
        for (QAction* action : menu.actions())
            if (action->isChecked())
                on.push_back(ActionCommand(action));
        return on;
    };

    // No option is on before this, so the heads' menu opens with nothing checked and the settings
    // are not shown.
    rightClick(dialog.heads());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "the heads show their menu";
    EXPECT_EQ(settingsOpened, 0);
    EXPECT_TRUE(checked(*menu).empty());
    QAction* volume = nullptr;
    for (QAction* action : menu->actions())
        if (ActionCommand(action) == 26665)
            volume = action;
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->text(), QStringLiteral("&Show volume"));
    // Triggering the action stores the volume option and refills the dialog before the menu is
    // closed.
    volume->trigger();
    menu->close();
    EXPECT_TRUE(PriceListSettings().volume);
    EXPECT_EQ(dialog.width(), 300);
    EXPECT_EQ(Head(dialog, 1), QStringLiteral("Volume")) << "the dialog filled again";
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Price List for Abcdef Widgets - Closing price, Volume"));
    // Two tabs means three cells: date, close and volume.
    EXPECT_EQ(dialog.list()->item(0)->text().count(QLatin1Char('\t')), 2);

    rightClick(dialog.list()->viewport());
    EXPECT_EQ(settingsOpened, 1) << "the list's right click opens the settings";
    EXPECT_EQ(PriceListSettings(), choice);
    EXPECT_TRUE(GridListLines()) << "the settings' separator lines are the grid list's lines";
    // With the open/high/low columns on, heads 0 to 2 come before Close, so Close moves to head 3.
    EXPECT_EQ(Head(dialog, 3), QStringLiteral("Close"));
    // CreateHeadsMenu hands back a new menu; the unique_ptr deletes it at the end of the test.
    std::unique_ptr<QMenu> after(dialog.CreateHeadsMenu());
    EXPECT_EQ(checked(*after), (std::vector<uint32_t>{26664, 26220, 26208}));

    // Commands sent to the list change the same stored options as the menu and the settings
    // dialog.
    dialog.list()->OnCommand(26774);
    EXPECT_EQ(Head(dialog, 0), QStringLiteral("Close")) << "reset to the price only";
    EXPECT_TRUE(GridListLines());
    dialog.list()->OnCommand(26207);
    EXPECT_EQ(Cell(dialog, 0, 0), QStringLiteral("Mon 04/03/24")) << "oldest first";
    EXPECT_TRUE(PriceListSettings().oldestFirst);
}

// Columns chosen in the settings widen the window from its narrow width until every value and head
// can be read whole; a window already wide enough keeps its width.
TEST_F(PriceListDlg, TheWindowWidensWithItsColumns)
{
    SetPriceListSettings({});
    CPriceListDlg dialog(share_, false);
    dialog.setGeometry(100, 100, 300, 400);
    dialog.show();
    QApplication::processEvents();
    SetModalDialogRunner([](QDialog& shown) {
        auto* settings = qobject_cast<CPriceListSettingsDlg*>(&shown);
        if (!settings)
            return int(QDialog::Rejected);
        // Ticking all four boxes gives every row at least seven cells, more than fit in a
        // 300-pixel window.
        for (int id : {3376, 3380, 3381, 3377})
            settings->box(id)->setChecked(true);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(dialog.EditSettings());
    QApplication::processEvents();
    EXPECT_GT(dialog.width(), 300);
    const QFontMetrics metrics(dialog.list()->font());
    const int rowWidth = dialog.list()->viewport()->width();
    const GridColumns columns = dialog.list()->Columns(rowWidth);
    for (int row = 0; row < dialog.list()->count(); ++row) {
        const QStringList cells = dialog.list()->item(row)->text().split(QLatin1Char('\t'));
        ASSERT_GE(cells.size(), 7) << "date, open, high, low, close, change, volume and more";
        for (int i = 0; i < cells.size(); ++i) {
            // As the grid list draws a cell: two pixels in from its stop, up to the next.
            const int left = columns.stops[size_t(i)] + 2;
            // A cell has the room from two pixels past its own stop to two pixels before the next
            // stop; the last cell runs to three pixels short of the row. For stops 0 and 80 the
            // first cell spans 2..78, which is 76 pixels.
            const int right = i + 1 == cells.size() ? rowWidth - 3 : columns.stops[size_t(i + 1)] - 2;
            EXPECT_GE(right - left, metrics.horizontalAdvance(cells[i])) << "row " << row << " cell " << i;
        }
    }
    for (int n = 0; n < CPriceListDlg::kHeadCount; ++n) {
        auto* head = dialog.findChild<QLabel*>(QString::number(CPriceListDlg::kFirstHead + n));
        // Unused heads have empty text and are skipped.
        if (!head->text().isEmpty()) {
            EXPECT_GE(head->width(), head->fontMetrics().horizontalAdvance(head->text())) << head->text().toStdString();
        }
    }
    test::SaveRender(test::RenderWidget(dialog), QStringLiteral("PriceListDlgWidened"));

    const int widened = dialog.width();
    // Widening by hand and then refilling checks that Fill only grows the window and never shrinks
    // it back to the width it would choose.
    dialog.resize(widened + 100, dialog.height());
    QApplication::processEvents();
    dialog.Fill();
    EXPECT_EQ(dialog.width(), widened + 100) << "never narrowed";
}

TEST_F(PriceListDlg, SettingsInTheEditedModeKeepTheFixedBoxes)
{
    PriceListOptions options;
    options.volume = true;
    CPriceListSettingsDlg edited(options, true);
    // In the edited mode the boxes for these ids are disabled, so they keep whatever state options
    // gave them. 3381 stays free.
    for (int id : {4091, 3376, 3380, 3383})
        EXPECT_FALSE(edited.box(id)->isEnabled()) << id;
    EXPECT_TRUE(edited.box(3381)->isEnabled());
    CPriceListSettingsDlg settings(options, false);
    // options() combines the ticked OHLC box with the volume passed in at construction.
    settings.box(3376)->setChecked(true);
    EXPECT_TRUE(settings.options().ohlc);
    EXPECT_TRUE(settings.options().volume);
    test::SaveRender(test::RenderWidget(settings), QStringLiteral("PriceListSettingsDlg"));
}

TEST(PrintSettingsDlg, SizesFrom4To30AndTenStoredAsZero)
{
    struct Case {
        const char* typed;
        bool screen;
        bool accepted;
        uint8_t stored;
    };
    // In the table, sizes inside 4..30 are stored as typed, except 10, which is stored as 0. 3 and
    // 31 are refused. With the screen box ticked the text is not checked, and 0x80 is stored.
    for (const Case& c : {Case{"12", false, true, 12}, Case{"10", false, true, 0}, Case{"3", false, false, 0},
                          Case{"31", false, false, 0}, Case{"x", true, true, 0x80}}) {
        // The fake box is made anew for each case, so a refused size shows exactly one message and
        // an accepted one shows none.
        test::FakeMessageBox box;
        CPrintSettingsDlg dialog(0, false);
        dialog.sizeField()->setText(QString::fromLatin1(c.typed));
        dialog.screenBox()->setChecked(c.screen);
        // accept() validates the field and sets the result; a refused size leaves the result not
        // Accepted.
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_EQ(dialog.stored(), c.stored) << c.typed;
        }
        EXPECT_EQ(box.shown().size(), c.accepted ? 0u : 1u) << c.typed;
    }
    // A stored 14 shows as the text "14" when the dialog opens.
    CPrintSettingsDlg shown(14, true);
    EXPECT_EQ(shown.sizeField()->text(), QStringLiteral("14"));
    test::SaveRender(test::RenderWidget(shown), QStringLiteral("PrintSettingsDlg"));
}

// The print settings command sets the data-mining view's print: its graphs as the first page, and
// whether its rows follow them.
TEST(PrintSettingsDlgTest, TheCommandSetsTheDataMiningPrint)
{
    test::PrivateRegistry registry;
    // Installing registers the command dialogs that FindCommandDialog looks up;
    // RemovePriceListDialogs at the end undoes it.
    InstallPriceListDialogs();
    ListViewOptions& options = CurrentListViewOptions();
    // The view options are shared state. They are saved here and restored before the test returns.
    const ListViewOptions saved = options;
    options.dataMiningOwnPrintPage = false;
    options.dataMiningPrintRows = true;
    SetModalDialogRunner([](QDialog& d) {
        auto* print = dynamic_cast<CPrintSettingsDlg*>(&d);
        if (!print)
            return int(QDialog::Rejected);
        // The rows box is enabled only while the graphs box is ticked.
        EXPECT_FALSE(print->rowsBox()->isEnabled()) << "rows print anyway without the graphs";
        print->graphsBox()->setChecked(true);
        EXPECT_TRUE(print->rowsBox()->isEnabled());
        print->rowsBox()->setChecked(false);
        print->accept();
        return print->result();
    });
    const CommandDialog* command = FindCommandDialog(26213);
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE((*command)());
    SetModalDialogRunner({});
    EXPECT_TRUE(options.dataMiningOwnPrintPage);
    EXPECT_FALSE(options.dataMiningPrintRows);
    const DataMiningPrintOptions dataMining{options.dataMiningOwnPrintPage, options.dataMiningPrintRows};
    // With the graphs on their own page and rows off, the three-row plan is just the one page.
    EXPECT_EQ(PlanListPrint(3, true, &dataMining).pages, 1) << "the graphs' page alone";
    options = saved;
    RemovePriceListDialogs();
}


// A printer whose pages are drawn into an image, so that printed lines can be measured: the painter
// sees a paged device, as on a real printer, and the engine hands each drawing on to an image painter.
class ImagePrintEngine final : public QPaintEngine {
public:
    // AllFeatures tells QPainter the engine handles everything itself, so each call reaches the
    // overrides below, where it is passed to painter_ drawing into image.
    explicit ImagePrintEngine(QSize size) : QPaintEngine(AllFeatures), image(size, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
    }
    // The device argument is ignored; drawing always goes into image.
    bool begin(QPaintDevice*) override { return painter_.begin(&image); }
    bool end() override { return painter_.end(); }
    // Only the pen, brush and transform are carried over, which is all a plain line needs.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyPen)
            painter_.setPen(state.pen());
        if (state.state() & DirtyBrush)
            painter_.setBrush(state.brush());
        if (state.state() & DirtyTransform)
            painter_.setTransform(state.transform());
    }
    void drawLines(const QLineF* lines, int count) override { painter_.drawLines(lines, count); }
    void drawPath(const QPainterPath& path) override { painter_.drawPath(path); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        if (mode == PolylineMode)
            painter_.drawPolyline(points, count);
        else
            painter_.drawPolygon(points, count);
    }
    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override
    {
        painter_.drawPixmap(r, pixmap, source);
    }
    // User marks the engine as not one of Qt's own kinds.
    Type type() const override { return User; }

    QImage image;

private:
    QPainter painter_;
};

class ImagePrinter final : public QPdfWriter {
public:
    // The file is needed to construct a QPdfWriter, but paintEngine below routes all drawing into
    // the image.
    ImagePrinter(const QString& file, QSize size) : QPdfWriter(file), engine_(size) {}
    QImage& image() { return engine_.image; }

private:
    QPaintEngine* paintEngine() const override { return &engine_; }
    // The page has the image's size at 96 dpi on both axes, so one device unit is one image pixel.
    // Any other metric comes from QPdfWriter.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return engine_.image.width();
        case PdmHeight: return engine_.image.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        default: return QPdfWriter::metric(metric);
        }
    }
    // The engine is mutable because paintEngine() is const yet must hand out a non-const pointer.
    mutable ImagePrintEngine engine_;
};

// The height of the run of `colour` pixels down column x.
int RunDown(const QImage& image, int x, QRgb colour)
{
    int run = 0;
    // Every pixel in the column that matches counts, contiguous or not. For one horizontal line
    // this is its thickness. The mask drops the alpha byte, since Format_RGB32 stores 0xFF there.
    for (int y = 0; y < image.height(); ++y)
        run += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    return run;
}

// A solid pen 2 wide drawn across a printed page and across the screen: how thick each line is.
std::pair<int, int> PrintedAndShownWidths()
{
    // The same drawing goes to both devices, so the only difference in width is the one the
    // printer path adds.
    auto draw = [](QPaintDevice& device) {
        QPainter painter(&device);
        PenObject pen;
        SelectPackedPen(painter, pen, 0x100000FF); // red, width field 1
        painter.drawLine(10, 20, 90, 20);
        ReleasePen(painter, pen);
    };
    QTemporaryDir dir;
    ImagePrinter printer(dir.filePath("page.pdf"), QSize(100, 40));
    draw(printer);
    QImage screen(100, 40, QImage::Format_RGB32);
    screen.fill(Qt::white);
    draw(screen);
    // Column 50 lies inside the line, which runs from 10 to 90.
    return {RunDown(printer.image(), 50, qRgb(255, 0, 0)), RunDown(screen, 50, qRgb(255, 0, 0))};
}

// "Print double thick lines" set in File > Print Settings doubles the lines printed from then on, and
// after the next start; the screen keeps its widths.
TEST(PrintSettingsDlgTest, DoubleThickLinesPrintTwiceAsThickFromTheCommandAndTheNextStart)
{
    test::PrivateRegistry registry;
    InstallPriceListDialogs();
    const CommandDialog* command = FindCommandDialog(26213);
    ASSERT_NE(command, nullptr);
    for (const bool ticked : {true, false}) {
        SCOPED_TRACE(ticked);
        // The runner ticks or clears the box by its text and accepts whatever dialog the command
        // shows.
        SetModalDialogRunner([&](QDialog& d) {
            for (QCheckBox* box : d.findChildren<QCheckBox*>())
                if (box->text() == QStringLiteral("Print double thick lines"))
                    box->setChecked(ticked);
            d.accept();
            return d.result();
        });
        EXPECT_TRUE((*command)());
        SetModalDialogRunner({});
        // The screen keeps width 2 either way. Only the printed line doubles, to 4, when ticked.
        EXPECT_EQ(PrintedAndShownWidths(), std::make_pair(ticked ? 4 : 2, 2));
        // The next start reads the stored option back.
        RemovePriceListDialogs();
        // The flag is set opposite to the chosen value before reinstalling. The width that follows
        // can therefore only match if the install reads back the stored option.
        SetDoublePrintWidths(!ticked);
        InstallPriceListDialogs();
        // The command is looked up again after the reinstall rather than reusing the pointer from
        // before.
        command = FindCommandDialog(26213);
        EXPECT_EQ(PrintedAndShownWidths().first, ticked ? 4 : 2);
    }
    RemovePriceListDialogs();
    // The in-memory flag is cleared so later tests start with normal printed widths.
    SetDoublePrintWidths(false);
}

} // namespace
} // namespace qv
