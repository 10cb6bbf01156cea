// The data-mining control panel on the demo data: its title, rows and blackbox text, its commands
// driven by control id and synthesised mouse, the Add Criteria dialog's packing, the range strip, and
// renders of each.
#include "datamining/ui/DMControl.h"

#include "core/ConfigState.h"
#include "core/Portfolio.h"
#include "core/RecordLists.h"
#include "core/ShareList.h"
#include "datamining/CriteriaRange.h"
#include "datamining/CriterionKinds.h"
#include "datamining/CriterionValue.h"
#include "datamining/FilterEditing.h"
#include "datamining/FilterValues.h"
#include "datamining/ui/AddCriteriaDlg.h"
#include "datamining/ui/CriteriaRangeCtrl.h"
#include "datamining/ui/DMCriteriaDialog.h"
#include "datamining/ui/SelectListDlgs.h"
#include "datamining/ui/ViewDataMining.h"
#include "devtools/lib/DemoFilters.h"
#include "devtools/lib/PriceDatabase.h"
#include "devtools/lib/ShareListChain.h"
#include "platform/MessageDispatch.h"
#include "shell/FrameDialogSeams.h"
#include "shell/LayoutSwitch.h"
#include "shell/ui/CommandSweep.h"
#include "shell/ui/FilterNameDlg.h"
#include "lists/ui/EditNoteDlg.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/RefusedKey.h"
#include "support/DatabaseFixture.h"
#include "support/ui/DataMiningViewFixture.h"
#include "support/FakeMessageBox.h"
#include "support/ui/Render.h"
#include "views/FrameState.h"
#include "views/ViewKinds.h"
#include "views/ui/ViewClassRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLocale>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>

using namespace qv;
using namespace qv::test;

namespace {

// A panel without a view that keeps the messages it sends.
class RecordingPanel : public CDM_Control {
public:
    RecordingPanel() : CDM_Control(nullptr) { resize(kDefaultWidth, 600); }
    std::vector<std::pair<uint32_t, uintptr_t>> sent;

protected:
    void Notify(uint32_t message, uintptr_t wParam) override { sent.emplace_back(message, wParam); }
};

template <typename W = QWidget>
W* Control(QWidget& parent, int id)
{
    W* w = parent.findChild<W*>(QString::number(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}

class DMControlTest : public DataMiningViewFixture {
protected:
    DMControlTest()
    {
        for (auto& filter : FilterList())
            UpdateFilterStatistics(FilterCandidates().rows.data(), nullptr, nullptr, filter.get());
    }
    ~DMControlTest() override
    {
        SetModalDialogRunner({});
        SetCriterionDialog({});
    }
    DMFilter& Current() { return *CurrentFilter(); }
    // Runs the next modal dialog through `act`, which answers for it.
    template <typename D>
    void Answer(std::function<int(D&)> act)
    {
        SetModalDialogRunner([act](QDialog& dialog) {
            auto* d = dynamic_cast<D*>(&dialog);
            return d ? act(*d) : int(QDialog::Rejected);
        });
    }
    // A second data-mining view beside `first`, on the same filter; both panels laid out and painted.
    std::unique_ptr<CViewDataMining> SecondView(CViewDataMining& first)
    {
        std::unique_ptr<CViewDataMining> second(
            dynamic_cast<CViewDataMining*>(CreateViewWindowForKind(kViewDataMining)));
        second->setAttribute(Qt::WA_DeleteOnClose, false);
        second->list = CreateListSource(second.get(), 1, kFamilyShares, nullptr);
        second->resize(1000, 700);
        second->OnRefresh();
        for (CViewDataMining* v : {&first, second.get()}) {
            v->panel()->resize(CDM_Control::kDefaultWidth, 640);
            RenderWidget(*v->panel());
        }
        return second;
    }
    // Adds a criterion through the Add Criteria dialog, set up by `fill` and closed with OK.
    bool AddThroughDialog(CDM_Control& panel, const std::function<void(CAddCriteriaDlg&)>& fill)
    {
        bool accepted = false;
        Answer<CAddCriteriaDlg>([&](CAddCriteriaDlg& d) {
            fill(d);
            d.accept();
            accepted = d.result() == QDialog::Accepted;
            return d.result();
        });
        panel.RunCommand(1893);
        return accepted;
    }

};

TEST_F(DMControlTest, ThePanelShowsTheFilterWithOneRowPerCriterion)
{
    CViewDataMining& v = MakeView();
    CDM_Control* panel = v.panel();
    ASSERT_NE(panel, nullptr);
    panel->resize(CDM_Control::kDefaultWidth, 640);
    RenderWidget(*panel);
    EXPECT_EQ(panel->title()->text(), QStringLiteral("Filter: Value Shares"));
    EXPECT_EQ(panel->note()->text().toStdString(), Current().note);
    EXPECT_EQ(panel->title()->font().pixelSize(), 14);
    const int visible = (panel->rowArea()->height() + 1) / 74;
    EXPECT_EQ(panel->visibleRows(), visible);
    const size_t count = Current().criteria.size();
    ASSERT_GE(count, 3u);
    for (size_t i = 0; i < panel->rows().size(); ++i) {
        CDM_CriteriaDialog* row = panel->rows()[i];
        EXPECT_EQ(row->height(), 74);
        EXPECT_EQ(row->index(), i < count ? int(i) : -1);
    }
    const DMCriterion& first = Current().criteria[0];
    CDM_CriteriaDialog& row = *panel->rows()[0];
    // The fields show the bounds the criterion holds (the demo's P/E from 1, below the data).
    EXPECT_EQ(row.lowerField()->text(), QString::asprintf("%.2f", double(first.lower)));
    EXPECT_EQ(row.upperField()->text(), QString::asprintf("%.2f", double(FieldUpperBound(first))));
    EXPECT_EQ(row.wording()->font().pixelSize(), 11);
    EXPECT_TRUE(Control<QAbstractButton>(row, 1909)->isChecked()) << "the first criterion is the X criterion";
    EXPECT_FALSE(Control<QAbstractButton>(row, 1919)->isChecked());
    // The scroll bar steps one criterion: the rows show the criteria from its position on.
    panel->resize(CDM_Control::kDefaultWidth, 320);
    RenderWidget(*panel);
    if (int(count) > panel->visibleRows()) {
        panel->scrollBar()->setValue(1);
        EXPECT_EQ(panel->rows()[0]->index(), 1);
    }
    // The view's commands reach the panel.
    CommandUi ui{26472, false, std::nullopt, std::nullopt};
    ASSERT_TRUE(v.UpdateCommand(ui));
    EXPECT_TRUE(ui.enabled);
    ui = {26594, false, std::nullopt, std::nullopt};
    v.UpdateCommand(ui);
    EXPECT_TRUE(ui.enabled) << "the view installs the filter list dialog that deleting opens";
    EXPECT_TRUE(SweepSkipsItem(26594, QStringLiteral("&Delete filter..."))) << "the command sweep never deletes";
}

TEST_F(DMControlTest, TheWordingDoublesAmpersands)
{
    DMCriterion c;
    c.kind = kAdvancedResultKind;
    c.parameter = AdvancedParameter(11, 0); // "R & D"
    EXPECT_TRUE(RowWording(c).contains(QStringLiteral("R && D")));
}

TEST_F(DMControlTest, AReadOnlyFilterShowsTheBlackboxTextAndOnlyItsSourceChanges)
{
    RecordingPanel panel;
    auto readOnly = std::make_unique<DMFilter>(*FilterList().front());
    readOnly->name = "Ludrin Ossery filter 1";
    readOnly->flags = kFilterReadOnly | kFilterEdition;
    panel.SetFilter(readOnly.get());
    RenderWidget(panel);
    SaveRender(RenderWidget(panel), "dm-panel-readonly");
    EXPECT_EQ(panel.title()->text(), QStringLiteral("Ludrin Ossery filter 1"));
    EXPECT_TRUE(panel.blackbox()->isVisibleTo(&panel));
    EXPECT_FALSE(Control<QWidget>(panel, 1893)->isEnabled());
    EXPECT_FALSE(panel.rowArea()->isVisibleTo(&panel));
    EXPECT_EQ(Control<QLabel>(panel, 1897)->text().toStdString(), kBlackboxText);
    for (const CDM_CriteriaDialog* row : panel.rows())
        EXPECT_EQ(row->criterion(), nullptr);
    EXPECT_EQ(panel.scrollBar()->maximum(), 0);
    FrameDialogs().portfolioChooser = [](int, bool&) { return static_cast<Portfolio*>(nullptr); };
    for (uint32_t command : {1893u, 26477u, 26691u, 26772u, 26478u, 2005u, 1894u, 26802u, 26801u})
        EXPECT_FALSE(panel.CommandEnabled(command)) << command;
    FrameDialogs().portfolioChooser = {};
    Control<QAbstractButton>(panel, 2001)->click();
    EXPECT_EQ(readOnly->sourceKind, kFtse100Source);
    Control<QAbstractButton>(panel, 2000)->click();
    EXPECT_TRUE(panel.sourceList()->isEnabled());
    EXPECT_EQ(readOnly->sourceKind, kFtse100Source) << "\"Other:\" applies nothing until a list is picked";
    EXPECT_EQ(panel.sourceList()->currentIndex(), -1);
    panel.sourceList()->setCurrentIndex(6);
    emit panel.sourceList()->activated(6);
    EXPECT_EQ(readOnly->sourceKind, 5) << "FTSE 250";
    EXPECT_EQ(panel.sent.back(), (std::pair<uint32_t, uintptr_t>{1213, 1}));

    panel.SetFilter(nullptr);
    EXPECT_EQ(panel.title()->text(), QStringLiteral("  No Selected Filter"));
}

// "<<User portfolio>>" asks the portfolio chooser; the chosen portfolio becomes the source and names the
// combo's first entry. Without user portfolios the source stays and the user is told.
TEST_F(DMControlTest, AUserPortfolioBecomesTheSource)
{
    RecordingPanel panel;
    DMFilter f = Current();
    panel.SetFilter(&f);
    Portfolio mine;
    mine.type = kUserPortfolio;
    mine.number = 6;
    mine.name = "Growth";
    Portfolio* saved = PortfolioChain();
    PortfolioChain() = nullptr;
    int asked = 0;
    FrameDialogs().portfolioChooser = [&](int, bool&) {
        ++asked;
        return &mine;
    };
    FakeMessageBox boxes;
    Control<QAbstractButton>(panel, 2000)->click();
    panel.sourceList()->setCurrentIndex(0);
    emit panel.sourceList()->activated(0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"There are currently no user portfolios available.\nUsing the all list."});
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(f.flags & kFilterPortfolioSource, 0);
    PortfolioChain() = &mine;
    emit panel.sourceList()->activated(0);
    EXPECT_EQ(asked, 1);
    EXPECT_NE(f.flags & kFilterPortfolioSource, 0);
    EXPECT_EQ(f.portfolioNumber, 6);
    EXPECT_EQ(f.sourceKind, 0);
    EXPECT_EQ(panel.sourceList()->itemText(0), QStringLiteral("Port: Growth"));
    EXPECT_EQ(panel.sent.front(), (std::pair<uint32_t, uintptr_t>{1208, 1}));
    EXPECT_EQ(panel.sent.back(), (std::pair<uint32_t, uintptr_t>{1213, 1}));
    PortfolioChain() = saved;
    FrameDialogs().portfolioChooser = {};
}

TEST_F(DMControlTest, RowsRefuseBadBoundsAndToggleAxes)
{
    RecordingPanel panel;
    DMFilter& f = Current();
    panel.SetFilter(&f);
    RenderWidget(panel);
    CDM_CriteriaDialog& row = *panel.rows()[0];
    const DMCriterion before = f.criteria[0];
    const float shownLower = FieldLowerBound(before), shownUpper = FieldUpperBound(before);
    // A lower bound equal to the upper is refused and the old value returns.
    row.lowerField()->setText(QString::asprintf("%.2f", double(shownUpper)));
    emit row.lowerField()->editingFinished();
    EXPECT_FLOAT_EQ(f.criteria[0].lower, before.lower);
    EXPECT_EQ(row.lowerField()->text(), QString::asprintf("%.2f", double(shownLower)));
    EXPECT_TRUE(panel.sent.empty());
    // Leaving a field as shown keeps the stored bound, below the data as it may be.
    emit row.lowerField()->editingFinished();
    EXPECT_FLOAT_EQ(f.criteria[0].lower, before.lower);
    EXPECT_TRUE(panel.sent.empty());
    const QString typed = QString::asprintf("%.2f", double((ShownLowerBound(before) + shownUpper) / 2));
    const float inside = typed.toFloat();
    row.lowerField()->setText(typed);
    emit row.lowerField()->editingFinished();
    EXPECT_FLOAT_EQ(f.criteria[0].lower, inside);
    EXPECT_EQ(panel.sent, (std::vector<std::pair<uint32_t, uintptr_t>>{{1205, 1}}));
    // X on the X criterion clears it; Y on the first row makes it the Y criterion.
    ASSERT_EQ(f.axes[0], 1u);
    QTest::mouseClick(Control<QWidget>(row, 1909), Qt::LeftButton);
    EXPECT_EQ(f.axes[0], 0u);
    EXPECT_EQ(panel.sent.back(), (std::pair<uint32_t, uintptr_t>{1207, 0}));
    QTest::mouseClick(Control<QWidget>(row, 1919), Qt::LeftButton);
    EXPECT_EQ(f.axes[1], 1u);
    EXPECT_EQ(panel.sent.back(), (std::pair<uint32_t, uintptr_t>{1207, 1}));
    // The first row cannot move up, the last cannot move down.
    EXPECT_FALSE(panel.CommandEnabled(26693, 0));
    EXPECT_TRUE(panel.CommandEnabled(26694, 0));
    EXPECT_FALSE(panel.CommandEnabled(26694, int(f.criteria.size()) - 1));
    // The mode button and the context menu's checks.
    f.criteria[0].mode = 2;
    QTest::mouseClick(static_cast<QWidget*>(row.modeButton()), Qt::LeftButton);
    EXPECT_EQ(f.criteria[0].mode, 0);
    EXPECT_TRUE(panel.CommandChecked(26770, 0));
    EXPECT_FALSE(row.rangeControl()->enabledForDrag());
    panel.RunCommand(26768, 0);
    EXPECT_TRUE(panel.CommandChecked(26768, 0));
    panel.RunCommand(1944, 0);
    EXPECT_TRUE(panel.CommandChecked(1944, 0));
    EXPECT_TRUE(row.wording()->font().underline());
    EXPECT_EQ(panel.sent.back(), (std::pair<uint32_t, uintptr_t>{1205, 0}));
}

// A bound the row does not take is put back, and the row says why, naming the data's end or the
// other bound it must keep to (a P/E lower bound of -5 was put back without a word). Under any
// system locale a bound typed in the program's form is taken as typed, and an edit dialog OK'd
// unchanged keeps the bounds it showed.
TEST_F(DMControlTest, ARowSaysWhyABoundWasPutBackAndReadsOneFormUnderAnyLocale)
{
    struct KeepDefault {
        QLocale kept;
        ~KeepDefault() { QLocale::setDefault(kept); }
    } keep;
    RecordingPanel panel;
    DMFilter& f = Current();
    panel.SetFilter(&f);
    RenderWidget(panel);
    CDM_CriteriaDialog& row = *panel.rows()[0];
    DMCriterion& c = f.criteria[0];
    ASSERT_LT(c.dataMin, c.dataMax);
    const auto text = [](double v) { return QString::asprintf("%.2f", v); };
    struct Refused {
        bool lower;
        double typed;
        const char* says;
        double names;
    };
    for (const Refused& r : {Refused{true, double(c.dataMin) - 5, "the data's lowest", double(c.dataMin)},
                             Refused{false, double(c.dataMax) + 5, "the data's highest", double(c.dataMax)},
                             Refused{true, double(FieldUpperBound(c)) + 1, "below the upper value", double(FieldUpperBound(c))}}) {
        SCOPED_TRACE(r.says);
        const DMCriterion before = c;
        QLineEdit* field = r.lower ? row.lowerField() : row.upperField();
        const QString shown = field->text();
        const int told = RefusedKeysTold().count;
        field->setText(text(r.typed));
        emit field->editingFinished();
        QCoreApplication::processEvents();
        EXPECT_FLOAT_EQ(c.lower, before.lower);
        EXPECT_FLOAT_EQ(c.upper, before.upper);
        EXPECT_EQ(field->text(), shown);
        EXPECT_EQ(RefusedKeysTold().count, told + 1);
        EXPECT_TRUE(RefusedKeysTold().lastTip.contains(QString::fromLatin1(r.says))) << RefusedKeysTold().lastTip.toStdString();
        EXPECT_TRUE(RefusedKeysTold().lastTip.contains(text(r.names))) << RefusedKeysTold().lastTip.toStdString();
    }
    EXPECT_TRUE(panel.sent.empty());
    for (const char* name : {"C", "en_GB", "de_DE", "fr_FR"}) {
        SCOPED_TRACE(name);
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        c.lower = c.dataMin;
        c.upper = c.dataMax;
        row.Attach(&f, 0);
        const QString typed = text((double(c.dataMin) * 3 + double(c.dataMax)) / 4);
        row.lowerField()->setText(typed);
        emit row.lowerField()->editingFinished();
        EXPECT_FLOAT_EQ(c.lower, typed.toFloat());
        CriterionDialogFields shown{};
        shown.kind = 3;
        shown.lower = 9.5f;
        shown.upper = 1234.25f;
        CAddCriteriaDlg edit(shown, true, PackedDate(FilterCandidates().referenceDate));
        edit.accept();
        ASSERT_EQ(edit.result(), QDialog::Accepted);
        EXPECT_FLOAT_EQ(edit.fields().lower, 9.5f);
        EXPECT_FLOAT_EQ(edit.fields().upper, 1234.25f);
    }
}

// A row's fields read what the criterion holds, also outside the data; only an open bound reads as
// the data's end. A drag writes both bounds as the strip shows them, and both fields follow.
TEST_F(DMControlTest, RowFieldsReadTheBoundsTheCriterionHolds)
{
    RecordingPanel panel;
    DMFilter& f = Current();
    DMCriterion& c = f.criteria[0];
    ASSERT_LT(c.dataMin, c.dataMax);
    const auto text = [](float v) { return QString::asprintf("%.2f", double(v)); };
    struct Case {
        float lower, upper;
        QString lowerShown, upperShown;
    };
    const float below = c.dataMin - 5, above = c.dataMax + 5;
    for (const Case& k : {Case{below, above, text(below), text(above)},
                          Case{kNoLowerLimit, kNoUpperLimit, text(c.dataMin), text(c.dataMax)}}) {
        c.lower = k.lower;
        c.upper = k.upper;
        panel.SetFilter(&f);
        RenderWidget(panel);
        CDM_CriteriaDialog& row = *panel.rows()[0];
        EXPECT_EQ(row.lowerField()->text(), k.lowerShown);
        EXPECT_EQ(row.upperField()->text(), k.upperShown);
    }
    c.lower = below;
    panel.SetFilter(&f);
    RenderWidget(panel);
    CDM_CriteriaDialog& row = *panel.rows()[0];
    CCriteriaRangeCtrl& strip = *row.rangeControl();
    const int upperX = strip.geometry().upperX;
    QTest::mousePress(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(upperX, 10));
    QTest::mouseMove(&strip, QPoint(upperX - 20, 10));
    QTest::mouseRelease(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(upperX - 20, 10));
    EXPECT_FLOAT_EQ(c.lower, c.dataMin) << "the lower bound takes the end it is drawn at";
    EXPECT_EQ(row.lowerField()->text(), text(c.lower));
    EXPECT_EQ(row.upperField()->text(), text(c.upper));
}

// Capitalisation is held in pence and its list column shows pounds (millions): the row's fields read
// and take the bounds in that column's unit.
TEST_F(DMControlTest, CapitalisationBoundsReadInTheColumnsUnit)
{
    RecordingPanel panel;
    DMFilter& f = Current();
    int index = -1;
    for (size_t i = 0; i < f.criteria.size(); ++i)
        if (f.criteria[i].kind == 11) // capitalisation
            index = int(i);
    ASSERT_GE(index, 0) << "the demo filter screens on capitalisation";
    DMCriterion& cap = f.criteria[size_t(index)];
    EXPECT_DOUBLE_EQ(CriterionShownScale(cap), 0.01);
    EXPECT_DOUBLE_EQ(CriterionShownScale(f.criteria[size_t(index == 0 ? 1 : 0)]), 1.0);
    cap.lower = cap.dataMin;
    cap.upper = cap.dataMax;
    panel.resize(CDM_Control::kDefaultWidth, 640);
    panel.SetFilter(&f);
    RenderWidget(panel);
    CDM_CriteriaDialog* row = nullptr;
    for (CDM_CriteriaDialog* r : panel.rows())
        if (r->criterion() == &cap)
            row = r;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->lowerField()->text(), QString::asprintf("%.2f", double(cap.dataMin) / 100));
    EXPECT_EQ(row->upperField()->text(), QString::asprintf("%.2f", double(cap.dataMax) / 100));
    const double middle = std::round((double(cap.dataMin) + double(cap.dataMax)) / 2) / 100;
    row->lowerField()->setText(QString::number(middle, 'f', 2));
    emit row->lowerField()->editingFinished();
    EXPECT_NEAR(cap.lower, middle * 100, 1);
}

// Deleting a criterion leaves every axis on the criterion it named, or on none, and tells the views.
TEST_F(DMControlTest, DeletingACriterionKeepsTheAxesOnTheirCriteria)
{
    struct Case {
        int deleted;
        std::array<uint32_t, 3> axes;
    } cases[] = {{0, {0, 1, 2}}, {1, {1, 0, 2}}, {2, {1, 2, 0}}};
    for (const Case& c : cases) {
        RecordingPanel panel;
        DMFilter f = Current();
        f.axes = {1, 2, 3};
        panel.SetFilter(&f);
        RenderWidget(panel);
        ASSERT_GT(panel.rows().size(), size_t(c.deleted));
        FakeMessageBox boxes;
        boxes.queue(MsgAnswer::Yes);
        QTest::mouseClick(Control<QWidget>(*panel.rows()[size_t(c.deleted)], 1936), Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Are you sure you want to delete this criteria?"});
        EXPECT_EQ(f.axes, c.axes) << c.deleted;
        EXPECT_EQ(f.criteria.size(), Current().criteria.size() - 1);
        EXPECT_EQ(panel.sent, (std::vector<std::pair<uint32_t, uintptr_t>>{{1208, 1}, {1209, 1}, {1213, 1}}));
    }
    RecordingPanel panel;
    DMFilter f = Current();
    panel.SetFilter(&f);
    FakeMessageBox boxes;
    boxes.queue(MsgAnswer::No);
    panel.RunCommand(1936, 0);
    EXPECT_EQ(f.criteria.size(), Current().criteria.size()) << "No keeps it";
}

TEST_F(DMControlTest, AddCriteriaPacksPeriodsAndKeepsEachKindsChoice)
{
    RecordingPanel panel;
    DMFilter f;
    f.name = "Empty";
    f.sourceKind = 1;
    panel.SetFilter(&f);
    FakeMessageBox boxes;
    // Period 2 of 3 is stored as 5, 9000 as 8000.
    for (const auto& [typed, stored] : {std::pair{"3", 5u}, std::pair{"9000", 8000u}}) {
        ASSERT_TRUE(AddThroughDialog(panel, [typed](CAddCriteriaDlg& d) {
            d.chooseKind(kMovingAverageKind);
            Control<QLineEdit>(d, 1186)->setText(QStringLiteral("20"));
            Control<QLineEdit>(d, 1187)->setText(QString::fromLatin1(typed));
        }));
        EXPECT_EQ(f.criteria.back().setting >> 18, stored);
        EXPECT_EQ((f.criteria.back().setting >> 4) & 0x3FFF, 20u);
    }
    EXPECT_EQ(f.axes, (std::array<uint32_t, 3>{1, 2, 0})) << "the first two became X and Y";
    // The criterion that took Y sets that axis at once, as choosing it for the axis would.
    const std::vector<std::pair<uint32_t, uintptr_t>> tail(panel.sent.end() - 2, panel.sent.end());
    EXPECT_EQ(tail, (std::vector<std::pair<uint32_t, uintptr_t>>{{1213, 1}, {1207, 1}}));
    // The whole range is selected, open at both ends: every value of every source passes.
    EXPECT_EQ(f.criteria[0].lower, kNoLowerLimit);
    EXPECT_EQ(f.criteria[0].upper, kNoUpperLimit);
    EXPECT_FLOAT_EQ(ShownLowerBound(f.criteria[0]), f.criteria[0].dataMin);
    EXPECT_FLOAT_EQ(ShownUpperBound(f.criteria[0]), f.criteria[0].dataMax);
    // Period 1 below 5 is refused with the standard message.
    EXPECT_FALSE(AddThroughDialog(panel, [](CAddCriteriaDlg& d) {
        d.chooseKind(kMovingAverageKind);
        Control<QLineEdit>(d, 1186)->setText(QStringLiteral("4"));
    }));
    EXPECT_EQ(boxes.texts().back(), "Please enter an integer between 5 and 9999.");
    EXPECT_EQ(f.criteria.size(), 2u);
    panel.sent.clear();
    // "Trading days" 15 as the first date of "Price for".
    ASSERT_TRUE(AddThroughDialog(panel, [](CAddCriteriaDlg& d) {
        d.chooseKind(kPriceKind);
        auto* parameters = Control<QComboBox>(d, 1911);
        parameters->setCurrentIndex(3);
        emit parameters->activated(3);
        Control<QAbstractButton>(d, 1164)->click();
        Control<QLineEdit>(d, 1176)->setText(QStringLiteral("15"));
    }));
    EXPECT_EQ(f.criteria.back().firstDate, 0x5000Fu);
    EXPECT_EQ(panel.sent.back(), (std::pair<uint32_t, uintptr_t>{1213, 1})) << "both axes taken: no axis changes";
    EXPECT_EQ(f.criteria.back().parameter, 3);
    // "ROCE" (item 13) is stored as 14.
    ASSERT_TRUE(AddThroughDialog(panel, [](CAddCriteriaDlg& d) {
        d.chooseKind(kAdvancedResultKind);
        auto* parameters = Control<QComboBox>(d, 1911);
        parameters->setCurrentIndex(13);
        emit parameters->activated(13);
        EXPECT_FALSE(Control<QWidget>(d, 3513)->isVisibleTo(&d)) << "ROCE has no variants";
    }));
    EXPECT_EQ(f.criteria.back().parameter, 14);

    // Moving average, then P/E, then moving average again restores the moving-average settings.
    CAddCriteriaDlg d(CriterionDialogFields{}, false, PackedDate(FilterCandidates().referenceDate));
    d.chooseKind(kMovingAverageKind);
    Control<QComboBox>(d, 1911)->setCurrentIndex(6);
    Control<QComboBox>(d, 2092)->setCurrentIndex(2);
    Control<QLineEdit>(d, 1186)->setText(QStringLiteral("30"));
    Control<QLineEdit>(d, 1187)->setText(QStringLiteral("90"));
    d.chooseKind(3);
    EXPECT_FALSE(Control<QWidget>(d, 1186)->isVisibleTo(&d));
    d.chooseKind(kMovingAverageKind);
    EXPECT_EQ(Control<QComboBox>(d, 1911)->currentIndex(), 6);
    EXPECT_EQ(Control<QComboBox>(d, 2092)->currentIndex(), 2);
    EXPECT_EQ(Control<QLineEdit>(d, 1186)->text(), QStringLiteral("30"));
    EXPECT_EQ(Control<QLineEdit>(d, 1187)->text(), QStringLiteral("90"));
}

TEST_F(DMControlTest, EditingACriterionOpensTheDialogInEditMode)
{
    RecordingPanel panel;
    DMFilter f = Current();
    panel.SetFilter(&f);
    RenderWidget(panel);
    ASSERT_GT(panel.rows().size(), 1u);
    InstallCriterionDialog();
    QString caption;
    Answer<CAddCriteriaDlg>([&](CAddCriteriaDlg& d) {
        caption = d.windowTitle();
        EXPECT_TRUE(Control<QWidget>(d, 2085)->isVisibleTo(&d));
        Control<QLineEdit>(d, 2085)->setText(QStringLiteral("1"));
        Control<QLineEdit>(d, 2097)->setText(QStringLiteral("2"));
        d.accept();
        return d.result();
    });
    QTest::mouseDClick(panel.rows()[1], Qt::LeftButton, Qt::NoModifier, QPoint(2, 72));
    EXPECT_EQ(caption, QStringLiteral("Edit Criteria"));
    EXPECT_FLOAT_EQ(f.criteria[1].lower, 1);
    EXPECT_FLOAT_EQ(f.criteria[1].upper, 2);
    EXPECT_EQ(panel.sent, (std::vector<std::pair<uint32_t, uintptr_t>>{{1208, 1}, {1209, 1}}));
}

// An edit that leaves the bounds as shown keeps them as stored, an open bound included; an edit to
// another kind gives the new kind's whole range instead of the old bounds squeezed into it.
TEST_F(DMControlTest, EditingKeepsOpenBoundsAndAKindChangeOpensTheRange)
{
    RecordingPanel panel;
    DMFilter f = Current();
    f.criteria[1].lower = kNoLowerLimit;
    f.axes[1] = 2; // the criterion is the Y axis's
    panel.SetFilter(&f);
    RenderWidget(panel);
    InstallCriterionDialog();
    const DMCriterion before = f.criteria[1];
    Answer<CAddCriteriaDlg>([](CAddCriteriaDlg& d) {
        d.accept();
        return d.result();
    });
    panel.RunCommand(26457, 1);
    EXPECT_EQ(f.criteria[1].lower, kNoLowerLimit) << "left as shown: still open";
    EXPECT_EQ(f.criteria[1].upper, before.upper);
    EXPECT_EQ(panel.sent, (std::vector<std::pair<uint32_t, uintptr_t>>{{1208, 1}, {1209, 1}})) << "the axis keeps its scale";
    panel.sent.clear();
    f.criteria[1].lower = 2;
    f.criteria[1].upper = 14.88f;
    FakeMessageBox boxes;
    Answer<CAddCriteriaDlg>([](CAddCriteriaDlg& d) {
        d.chooseKind(kMovingAverageKind);
        Control<QLineEdit>(d, 1186)->setText(QStringLiteral("20"));
        Control<QLineEdit>(d, 1187)->setText(QStringLiteral("50"));
        d.accept();
        return d.result();
    });
    panel.RunCommand(26457, 1);
    EXPECT_TRUE(boxes.texts().empty());
    const DMCriterion& edited = f.criteria[1];
    EXPECT_EQ(edited.kind, kMovingAverageKind);
    EXPECT_EQ(edited.lower, kNoLowerLimit);
    EXPECT_EQ(edited.upper, kNoUpperLimit);
    EXPECT_LT(ShownLowerBound(edited), ShownUpperBound(edited)) << "never a zero-width range";
    EXPECT_EQ(panel.sent, (std::vector<std::pair<uint32_t, uintptr_t>>{{1208, 1}, {1209, 1}, {1207, 1}}))
        << "the Y axis takes the new measure's scale";
}

TEST_F(DMControlTest, RendersOfTheAddCriteriaDialog)
{
    struct Case {
        uint8_t kind;
        int parameter;
        const char* name;
    } cases[] = {{kMovingAverageKind, 3, "dm-add-criteria-average"},
                 {kPriceKind, 8, "dm-add-criteria-price-high"},
                 {kPriceKind, 6, "dm-add-criteria-price-between"},
                 {13, 1, "dm-add-criteria-results"},
                 {kAdvancedResultKind, 3, "dm-add-criteria-advanced"}};
    for (const Case& c : cases) {
        CriterionDialogFields fields;
        fields.kind = c.kind;
        fields.parameter = uint8_t(c.parameter);
        CAddCriteriaDlg d(fields, c.kind == 13, PackedDate(FilterCandidates().referenceDate));
        d.adjustSize();
        const AddCriteriaControls shown = AddCriteriaControlsFor(c.kind, c.parameter);
        EXPECT_EQ(Control<QWidget>(d, 1829)->isVisibleTo(&d), shown.firstDate) << c.name;
        EXPECT_EQ(Control<QWidget>(d, 3957)->isVisibleTo(&d), shown.lookBack) << c.name;
        SaveRender(RenderWidget(d), c.name);
    }
}

// The dialog takes its size when it opens on the first kind, and a window manager need not let it grow;
// every kind and parameter chosen later finds its lists kept wide enough for their texts ("Moving
// average value" whole), however the layout squeezes them.
TEST_F(DMControlTest, TheAddCriteriaListsFitEveryKindChosenAfterOpening)
{
    CAddCriteriaDlg d(CriterionDialogFields{}, false, PackedDate(FilterCandidates().referenceDate));
    d.show();
    auto* parameters = Control<QComboBox>(d, 1911);
    auto narrowest = [](const QComboBox& list) { return std::max(list.minimumWidth(), list.minimumSizeHint().width()); };
    for (int kind = 0; kind < Control<QComboBox>(d, 1949)->count(); ++kind) {
        d.chooseKind(kind);
        for (int p = 0; p < std::max(parameters->count(), 1); ++p) {
            if (parameters->count() > 0) {
                parameters->setCurrentIndex(p);
                emit parameters->activated(p);
            }
            for (int id : {1911, 3513, 1912, 2101}) {
                auto* list = Control<QComboBox>(d, id);
                if (list->isVisibleTo(&d) && list->count() > 0)
                    EXPECT_GE(narrowest(*list), list->sizeHint().width())
                        << "kind " << kind << ", parameter " << p << ", list " << id << ": "
                        << list->currentText().toStdString();
            }
        }
    }
    d.chooseKind(kMovingAverageKind);
    EXPECT_EQ(parameters->itemText(0), QStringLiteral("Moving average value"));
}

// The range strip's drags: handles 7 pixels apart, nothing while a run is busy or the criterion is
// locked; and a render of each state.
TEST_F(DMControlTest, TheRangeStripDragsWithinItsRules)
{
    DMCriterion c;
    c.dataMin = 0;
    c.dataMax = 100;
    c.average = 20;
    c.lower = 10;
    c.upper = 60;
    c.mode = 2;
    CCriteriaRangeCtrl strip;
    strip.resize(214, 22);
    strip.SetData(&c);
    strip.SetLocked(1);
    int moved = 0, finished = 0;
    QObject::connect(&strip, &CCriteriaRangeCtrl::boundMoved, [&] { ++moved; });
    QObject::connect(&strip, &CCriteriaRangeCtrl::rangeChanged, [&] { ++finished; });
    QTest::mousePress(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(56, 10));
    QTest::mouseMove(&strip, QPoint(200, 10));
    QTest::mouseRelease(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
    EXPECT_EQ(strip.geometry().lowerX, strip.geometry().upperX - 7);
    EXPECT_GT(moved, 0);
    EXPECT_EQ(finished, 1);

    const float lower = c.lower;
    DataMiningRunBusy = 1;
    QTest::mousePress(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    QTest::mouseRelease(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    DataMiningRunBusy = 0;
    EXPECT_FLOAT_EQ(c.lower, lower) << "no drag while a run is busy";
    c.locked = 1;
    QTest::mousePress(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    QTest::mouseRelease(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    EXPECT_FLOAT_EQ(c.lower, lower) << "no drag on a locked criterion";

    // An upper bound below the lower shows the whole range.
    c = DMCriterion{0, 0, 0, 0, 0};
    c.dataMax = 100;
    c.average = 20;
    c.lower = 50;
    c.upper = 5;
    c.mode = 2;
    strip.SetData(&c);
    EXPECT_FLOAT_EQ(c.lower, 0);
    EXPECT_FLOAT_EQ(c.upper, 100);

    struct State {
        const char* name;
        uint8_t inverted, locked, noData;
        int enabled;
    } states[] = {{"dm-range-selected", 0, 0, 0, 1}, {"dm-range-inverted", 1, 0, 0, 1},
                  {"dm-range-locked", 0, 1, 0, 1},   {"dm-range-disabled", 0, 0, 0, 0},
                  {"dm-range-no-data", 0, 0, 1, 1}};
    for (const State& s : states) {
        c.lower = 10;
        c.upper = 60;
        c.inverted = s.inverted;
        c.locked = s.locked;
        c.noData = s.noData;
        strip.SetData(&c);
        strip.SetLocked(s.enabled);
        SaveRender(RenderWidget(strip), s.name);
    }
}

// A range typed into one view's panel reaches the other data-mining view showing the same filter: its
// table and its own panel's row follow.
TEST_F(DMControlTest, AChangeReachesEveryViewShowingTheFilter)
{
    CViewDataMining& first = MakeView();
    std::unique_ptr<CViewDataMining> second = SecondView(first);
    const int rowsBefore = ShareListCount(second->list);
    CDM_CriteriaDialog& row = *first.panel()->rows()[0];
    const DMCriterion& c = Current().criteria[0];
    const QString typed = QString::asprintf("%.2f", double(c.lower + (c.upper - c.lower) * 0.8f));
    row.lowerField()->setText(typed);
    emit row.lowerField()->editingFinished();
    while (DeliverPostedMessages() > 0) {
    }
    EXPECT_EQ(second->panel()->rows()[0]->lowerField()->text(), typed);
    EXPECT_LT(ShareListCount(second->list), rowsBefore) << "the narrower range keeps fewer shares";
    EXPECT_EQ(ShareListCount(second->list), ShareListCount(first.list));
    second.reset();
}

// A filter deleted through one window's panel moves every window off it: the other view and its
// panel, which showed it too, paint and work on the replacement (under the sanitizers a read of the
// freed filter fails at once).
TEST_F(DMControlTest, ADeletedFilterMovesEveryWindowShowingItOn)
{
    CViewDataMining& first = MakeView();
    std::unique_ptr<CViewDataMining> second = SecondView(first);
    DMFilter* deleted = CurrentFilter();
    ASSERT_EQ(second->GetDataMiningFilter(), deleted);
    const std::string deletedName = deleted->name;
    SetModalDialogRunner([](QDialog& dialog) {
        return dynamic_cast<CSelectFilterDlg*>(&dialog) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    FakeMessageBox boxes;
    boxes.queue(MsgAnswer::Yes);
    ASSERT_TRUE(first.panel()->RunCommand(26478));
    ASSERT_EQ(FindFilterPosition(deletedName), -1);
    DMFilter* replacement = CurrentFilter();
    ASSERT_NE(replacement, nullptr);

    // Before any message is delivered, the other window already holds the replacement.
    for (CViewDataMining* v : {&first, second.get()}) {
        EXPECT_EQ(v->GetDataMiningFilter(), replacement);
        EXPECT_EQ(v->panel()->filter(), replacement);
        RenderWidget(*v);
        RenderWidget(*v->panel());
    }
    while (DeliverPostedMessages() > 0) {
    }
    const std::string title = "Filter: " + replacement->name;
    for (CViewDataMining* v : {&first, second.get()}) {
        EXPECT_EQ(v->panel()->title()->text().toStdString(), title);
        EXPECT_EQ(v->GraphInput().filter, replacement);
        RenderWidget(*v);
    }
    EXPECT_EQ(ShareListCount(second->list), ShareListCount(first.list));
    // The other window's panel works on the replacement.
    ASSERT_FALSE(replacement->criteria.empty());
    ASSERT_TRUE(second->panel()->RunCommand(26770, 0));
    EXPECT_EQ(replacement->criteria[0].mode, 0);
    while (DeliverPostedMessages() > 0) {
    }
    RenderWidget(*second);
    second.reset();
}

// The view replaces its copy of the source's rows at every refresh; a criterion added or edited after
// the source grew takes its statistics over the rows the view shows now, the same the next refresh
// gives (under the sanitizers an old copy read after it was freed fails at once).
TEST_F(DMControlTest, CriteriaAddedAndEditedAfterTheSourceGrowsReadTheViewsCurrentRows)
{
    Current().flags &= uint8_t(~kFilterPortfolioSource);
    Current().sourceKind = 4; // FTSE 100: fewer rows than "Shares"
    CViewDataMining& v = MakeView();
    CDM_Control& panel = *v.panel();
    panel.resize(CDM_Control::kDefaultWidth, 640);
    RenderWidget(panel);
    const int before = v.GraphInput().sourceRows;
    Control<QAbstractButton>(panel, 1999)->click();
    while (DeliverPostedMessages() > 0) {
    }
    ASSERT_EQ(Current().sourceKind, 1);
    ASSERT_GT(v.GraphInput().sourceRows, before) << "the source grew";

    auto refreshedAgrees = [&](size_t index, const char* step) {
        const DMCriterion taken = Current().criteria[index];
        Current().criteria[index].dataMin = Current().criteria[index].dataMax = 0; // recomputed, not kept
        v.OnRefresh();
        const DMCriterion& fresh = Current().criteria[index];
        EXPECT_FLOAT_EQ(taken.dataMin, fresh.dataMin) << step;
        EXPECT_FLOAT_EQ(taken.dataMax, fresh.dataMax) << step;
        EXPECT_FLOAT_EQ(taken.average, fresh.average) << step;
    };
    ASSERT_TRUE(AddThroughDialog(panel, [](CAddCriteriaDlg& d) { d.chooseKind(kPriceKind); }));
    const size_t added = Current().criteria.size() - 1;
    ASSERT_LT(Current().criteria[added].dataMin, Current().criteria[added].dataMax);
    refreshedAgrees(added, "added");

    InstallCriterionDialog();
    Answer<CAddCriteriaDlg>([](CAddCriteriaDlg& d) {
        d.chooseKind(kMovingAverageKind);
        Control<QLineEdit>(d, 1186)->setText(QStringLiteral("10"));
        d.accept();
        return d.result();
    });
    panel.RunCommand(26457, int(added));
    ASSERT_EQ(Current().criteria[added].kind, kMovingAverageKind);
    refreshedAgrees(added, "edited");
}

// The filter's own commands: its note, a copy under a new name, and a rename that refuses a taken name.
TEST_F(DMControlTest, NoteCopyAndRename)
{
    RecordingPanel panel;
    DMFilter& f = Current();
    panel.SetFilter(&f);
    FakeMessageBox boxes;
    Answer<CEditNoteDlg>([](CEditNoteDlg& d) {
        d.findChild<QLineEdit*>()->setText(QStringLiteral("Cheap and paying"));
        return int(QDialog::Accepted);
    });
    panel.RunCommand(2005);
    EXPECT_EQ(f.note, "Cheap and paying");
    EXPECT_EQ(panel.note()->text(), QStringLiteral("Cheap and paying"));
    EXPECT_EQ(panel.sent.back(), (std::pair<uint32_t, uintptr_t>{1213, 1}));

    std::vector<QString> captions;
    auto name = [&](const char* text) {
        Answer<CFilterNameDlg>([&captions, text](CFilterNameDlg& d) {
            captions.push_back(d.windowTitle());
            // The caption is read whole beside the title bar's buttons.
            EXPECT_GE(d.minimumWidth(), d.fontMetrics().horizontalAdvance(d.windowTitle()) + 120);
            d.SetName(QString::fromLatin1(text));
            return int(QDialog::Accepted);
        });
    };
    const size_t count = FilterList().size();
    name("Value copy");
    panel.RunCommand(26691);
    ASSERT_EQ(FilterList().size(), count + 1);
    const int copy = FindFilterPosition("Value copy");
    ASSERT_GT(copy, 0);
    EXPECT_EQ(FilterList()[size_t(copy - 1)]->criteria.size(), f.criteria.size());
    EXPECT_EQ(boxes.texts().back(), "A copy of the filter '" + f.name + "' has been made.");

    // OK waits for a name no filter has: the filter's own, another's or none greys it, and Return does
    // nothing then; letter case counts. Cancel leaves the name.
    std::vector<std::pair<QString, bool>> offered;
    Answer<CFilterNameDlg>([&](CFilterNameDlg& d) {
        captions.push_back(d.windowTitle());
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("1"));
        for (const QString& text : {d.Name(), QStringLiteral("Value copy"), QString(), QStringLiteral("value copy")}) {
            d.SetName(text);
            offered.emplace_back(text, ok->isEnabled());
        }
        d.SetName(QStringLiteral("Value copy"));
        d.accept(); // Return in the name field
        EXPECT_NE(d.result(), int(QDialog::Accepted)) << "a taken name is not accepted";
        return int(QDialog::Rejected);
    });
    const std::string old = f.name;
    panel.RunCommand(26477);
    EXPECT_EQ(f.name, old);
    EXPECT_EQ(offered, (std::vector<std::pair<QString, bool>>{{QString::fromLatin1(old.c_str()), false},
                                                             {QStringLiteral("Value copy"), false},
                                                             {QString(), false},
                                                             {QStringLiteral("value copy"), true}}));
    name("Bargains");
    panel.RunCommand(26477);
    EXPECT_EQ(f.name, "Bargains");
    EXPECT_EQ(panel.title()->text(), QStringLiteral("Filter: Bargains"));
    EXPECT_EQ(captions, (std::vector<QString>{QStringLiteral("Enter Filter Name"), QStringLiteral("Edit Filter Name"),
                                              QStringLiteral("Edit Filter Name")}));
}

// The panel docks at the left of the view inside the view's child window; the layout renders whole.
TEST_F(DMControlTest, ThePanelDocksBesideTheViewInItsWindow)
{
    QMdiArea area;
    area.resize(1400, 800);
    RegisterDataMiningView();
    auto* v = dynamic_cast<CViewDataMining*>(CreateViewWindowForKind(kViewDataMining));
    v->list = CreateListSource(v, 1, kFamilyShares, nullptr);
    QMdiSubWindow* child = area.addSubWindow(v);
    child->resize(1380, 780);
    MainFrameState().activeView = v;
    v->OnRefresh();
    ASSERT_NE(v->panel(), nullptr);
    EXPECT_EQ(v->panel()->parentWidget(), child);
    EXPECT_EQ(child->widget(), v) << "the child window still holds the view";
    area.show();
    QApplication::processEvents();
    EXPECT_LT(v->panel()->geometry().right(), v->geometry().left());
    SaveRender(RenderWidget(*child), "dm-layout-with-panel");
    MainFrameState().activeView = nullptr;
    delete child;
}

} // namespace
