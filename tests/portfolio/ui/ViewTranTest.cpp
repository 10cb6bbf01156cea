// The "Portfolio" layout's transactions and cash views on the demo data, and the record and cash
// dialogs driven by control id.
#include "portfolio/ui/ViewTran.h"

#include "core/CashAccounts.h"
#include "core/ColumnDef.h"
#include "core/ColumnSpec.h"
#include "core/Database.h"
#include "core/DateText.h"
#include "core/FormatNumber.h"
#include "core/PackedDate.h"
#include "core/RecordAccess.h"
#include "core/RecordLookup.h"
#include "core/ShareList.h"
#include "core/TransactionTypes.h"
#include "core/WindowLayouts.h"
#include "devtools/lib/DemoPortfolios.h"
#include "devtools/lib/PriceDatabase.h"
#include "lists/ColumnHeading.h"
#include "lists/ListColumnCommands.h"
#include "lists/ListOptions.h"
#include "lists/CellValue.h"
#include "lists/ListSettings.h"
#include "lists/RowSort.h"
#include "lists/SyntheticRecords.h"
#include "lists/ui/ViewList.h"
#include "platform/ByteOrder.h"
#include "platform/MessageDispatch.h"
#include "portfolio/CashEntry.h"
#include "portfolio/HoldingsPass.h"
#include "portfolio/PortfolioFile.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "portfolio/PortfolioRoutines.h"
#include "portfolio/Transaction.h"
#include "portfolio/TransactionRows.h"
#include "portfolio/UndoRing.h"
#include "portfolio/ui/CashDialogs.h"
#include "portfolio/ui/PortfolioChooser.h"
#include "portfolio/ui/PortfolioWindows.h"
#include "portfolio/ui/RecordTransaction.h"
#include "portfolio/ui/TransactionRecordDlg.h"
#include "portfolio/ui/ViewCash.h"
#include "shell/LayoutStateHooks.h"
#include "shell/PortfolioCommands.h"
#include "portfolio/ui/ViewPort.h"
#include "shell/ui/CalcEdit.h"
#include "shell/ui/ChildWindow.h"
#include "shell/ui/DateEdit.h"
#include "shell/ui/ModalDialog.h"
#include "support/FakeMessageBox.h"
#include "support/ui/ControlById.h"
#include "support/ui/PortfolioLayoutFrame.h"
#include "support/ui/Render.h"
#include "views/FrameState.h"
#include "views/ui/ViewClassRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <tuple>

using namespace qv;
using namespace qv::test;

namespace {

namespace C = TransactionControl;
namespace L = TransactionLayout;
constexpr int kPortfolioLayout = 3;

// QLineEdit::setText does not emit textEdited; only user edits do. Emitting it by hand runs the
// dialog's handlers that keep linked figures in step, as real typing would.
void Type(QWidget& dialog, int id, const QString& text)
{
    auto* edit = Control<QLineEdit>(dialog, id);
    edit->setText(text);
    emit edit->textEdited(text);
}

QString Text(QWidget& dialog, int id) { return Control<QLineEdit>(dialog, id)->text(); }

// Length of a transaction chain, 0 for null.
int Count(const Transaction* t)
{
    int n = 0;
    for (; t; t = t->next)
        ++n;
    return n;
}

// Counts the paints a widget gets.
struct PaintCounter : QObject {
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};

// Fixture on the Portfolio layout frame. It finds the transactions and cash views, points an
// unsourced transactions list at portfolio 0, makes that view active, and turns showGains off. The
// destructor resets the static view flags and showGains so they do not reach the next test.
class TransactionLayoutViews : public PortfolioLayoutFrame {
protected:
    TransactionLayoutViews()
    {
        tran = FindView<CViewTran>();
        cash = FindView<CViewCash>();
        EXPECT_NE(tran, nullptr);
        EXPECT_NE(cash, nullptr);
        // EXPECT_NE does not stop the constructor, so tran and its list are checked before they
        // are used.
        if (tran && tran->list && !tran->list->source) {
            tran->list->source = Demo();
            tran->OnRefresh();
        }
        Activate(tran);
        TransactionDialogDefaults().showGains = false;
    }
    ~TransactionLayoutViews() override
    {
        CViewTran::TotalsOnly() = CViewTran::HeldOnly() = false;
        TransactionDialogDefaults().showGains = false;
    }
    // A buy dated 1/6/2020, on that day.
    static TransactionDialogSetup BuyOnFirstJune2020()
    {
        TransactionDialogSetup setup;
        setup.type = 1;
        setup.date = setup.today = PackDate(1, 6, 2020);
        return setup;
    }
    void Activate(CViewBase* view) { MainFrameState().activeView = view; }
    Portfolio* Demo() const { return FindPortfolioByNumber(0); }
    int Rows(CViewListTop* view) const { return ShareListCount(view->list); }
    // Finds a row by pointer identity: the entry's record must be the transaction's own byte
    // buffer. Returns -1 when the transaction is not listed.
    int RowOf(CViewTran* view, const Transaction* t) const
    {
        for (int i = 0; i < Rows(view); ++i)
            if (view->list->entries[i].record == t->bytes.data())
                return i;
        return -1;
    }
    // The demo account chosen for the cash view, as the account chooser does.
    void ShowAccount(CashAccount* account)
    {
        // The account is made current, then applied to the view, then the view is refreshed, in
        // that order, so the refresh reads the chosen account.
        CashAccounts().current = account;
        GetLayoutStateHooks().applyCashAccount(*cash, account->number);
        cash->OnRefresh();
    }
    // The first account whose kind is 0. TheDemoCashAccount test reads a non-negative kind as a
    // portfolio number, so this account belongs with portfolio 0, which Demo() returns.
    CashAccount* DemoAccount() const
    {
        for (CashAccount* a = CashAccounts().head; a; a = a->next)
            if (a->kind == 0)
                return a;
        return nullptr;
    }
    // A share of the demo database the demo portfolio holds.
    uint16_t HeldShare() const { return Demo()->transactions->shareId(); }
    // A fresh ordinary portfolio in the chain.
    Portfolio* NewEmptyPortfolio()
    {
        // Number 7 and an empty transaction chain. It is pushed at the chain's head rather than
        // appended.
        auto* p = new Portfolio;
        p->number = 7;
        p->name = "Test";
        p->next = PortfolioChain();
        PortfolioChain() = p;
        return p;
    }
    // Records through the dialog, typing the shares and a price in pence.
    // A dialog shown again (after the sale question's No) is cancelled.
    bool Record(Portfolio* p, int type, uint16_t id, const char* shares, const char* pence)
    {
        // Only the first CTransactionRecord shown is filled in and accepted. Any other dialog, or
        // any later showing, is rejected. Message boxes go through the FakeMessageBox, not this
        // runner. The runner is cleared after the call, and the result is RecordTransaction's own
        // answer.
        int shown = 0;
        SetModalDialogRunner([&](QDialog& d) {
            auto* dialog = dynamic_cast<CTransactionRecord*>(&d);
            if (!dialog || shown++ > 0)
                return int(QDialog::Rejected);
            Type(d, C::Shares, QString::fromLatin1(shares));
            Type(d, C::Price, QString::fromLatin1(pence));
            d.accept();
            return d.result();
        });
        const bool stored = RecordTransaction(p, type, id, 0, 0, nullptr, nullptr);
        SetModalDialogRunner(nullptr);
        return stored;
    }

    CViewTran* tran = nullptr;
    CViewCash* cash = nullptr;
    FakeMessageBox boxes;
};

// A buy of 250 at 120 pence is stored with an undo step and a 'Latest' row. The amount is 250 ×
// 1.2 = 300. The buy carries portfolio number 7 and the share's type, and the share joins the
// portfolio's entries. A later dividend dialog for the same share starts from the 250 held.
TEST_F(TransactionLayoutViews, ABuyIsStoredWithAnUndoStepAndANewDividendStartsFromTheHolding)
{
    Portfolio* p = NewEmptyPortfolio();
    const uint16_t id = HeldShare();
    const int undoBefore = GetUndoRing().writePosition();
    ASSERT_TRUE(Record(p, 1, id, "250", "120"));
    EXPECT_NE(GetUndoRing().writePosition(), undoBefore);
    ASSERT_EQ(Count(p->transactions), 2) << "the buy and its 'Latest' row";
    auto buy = DecodeTransaction(p->transactions->bytes);
    ASSERT_TRUE(buy);
    EXPECT_EQ(buy->type, 1);
    EXPECT_FLOAT_EQ(buy->shares, 250);
    EXPECT_FLOAT_EQ(buy->price, 1.2f) << "a price typed in pence is stored in pounds";
    EXPECT_FLOAT_EQ(buy->amount, 300);
    EXPECT_EQ(buy->portfolioNumber, 7);
    ASSERT_NE(FindShareRecord(id), nullptr);
    EXPECT_EQ(buy->shareType, SubRecordKindOf(FirstSubRecord(FindShareRecord(id)))) << "the line's own share type";
    EXPECT_EQ(CountPortfolioEntries(*p), 1u) << "the share joins the portfolio's entries";
    // The buy is on disk at once, in the interim copy a crash leaves for the next start.
    const auto interim = ReadFileBytes(AppPath(*MakePortfolioFileName(p->number, true)), UINT64_MAX);
    ASSERT_TRUE(interim);
    EXPECT_TRUE(PortfolioImageReadsWhole(*interim));
    EXPECT_EQ(*interim, BuildPortfolioImage(*p));

    // Type 3 opens with the 250 shares already held and 10 in the rate field. Rejecting it makes
    // RecordTransaction return false.
    SetModalDialogRunner([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Record a transaction");
        EXPECT_EQ(Text(d, C::Shares), "250");
        EXPECT_EQ(Text(d, C::RateOrNew), "10");
        EXPECT_EQ(Control<QComboBox>(d, C::Type)->currentIndex(), 2);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(RecordTransaction(p, 3, id, 0, 0, nullptr, nullptr));
    EXPECT_EQ(Count(p->transactions), 2) << "Cancel stores nothing";
}

// Selling more than the portfolio holds on the date would record a negative holding and a profit
// never made: the dialog asks first, and No stores nothing.
TEST_F(TransactionLayoutViews, ASaleOfMoreThanIsHeldAsksFirst)
{
    // Buys 250, then tries to sell 800. The question quotes the 250 held, and No stores nothing.
    // Selling exactly 250 asks nothing. After that, 10 more with Yes is stored, and the question
    // quotes 0 held.
    Portfolio* p = NewEmptyPortfolio();
    const uint16_t id = HeldShare();
    ASSERT_TRUE(Record(p, 1, id, "250", "120"));
    ASSERT_EQ(Count(p->transactions), 2);

    // Queued before the call, so the question finds its answer.
    boxes.queue(MsgAnswer::No);
    EXPECT_FALSE(Record(p, 2, id, "800", "650"));
    EXPECT_EQ(Count(p->transactions), 2) << "No stores nothing";
    ASSERT_EQ(boxes.texts().size(), 1u);
    const std::string asked = boxes.texts()[0];
    EXPECT_EQ(asked.rfind("You hold only 250 shares of ", 0), 0u) << asked;
    EXPECT_NE(asked.find("Record the sale anyway?"), std::string::npos) << asked;

    ASSERT_TRUE(Record(p, 2, id, "250", "650"));
    EXPECT_EQ(boxes.texts().size(), 1u) << "selling the whole holding asks nothing";
    boxes.queue(MsgAnswer::Yes);
    ASSERT_TRUE(Record(p, 2, id, "10", "650")) << "Yes records the sale as typed";
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[1].rfind("You hold only 0 shares of ", 0), 0u) << boxes.texts()[1];
}

// With no shares the price is the whole amount: a purchase or sale of 0 shares is recorded only when
// the user says so, and Return (the question's default) records nothing.
TEST_F(TransactionLayoutViews, ABuyOrSaleOfNoSharesAsksFirst)
{
    // For a buy (1) and then a sale (2), empty shares trigger the question. No answer is queued,
    // so the box's default applies and nothing is stored. The text gives 396 pence as 3.96. A
    // queued Yes with "0" then stores the lump sum, and 10 shares at the end asks nothing.
    Portfolio* p = NewEmptyPortfolio();
    const uint16_t id = HeldShare();
    for (int type : {1, 2}) {
        const int before = Count(p->transactions);
        EXPECT_FALSE(Record(p, type, id, "", "396")) << type;
        EXPECT_EQ(Count(p->transactions), before) << "the default answer stores nothing";
        ASSERT_FALSE(boxes.texts().empty());
        EXPECT_EQ(boxes.texts().back().rfind("No number of shares is given: \xa3" "3.96 will be recorded", 0), 0u)
            << boxes.texts().back();
        boxes.queue(MsgAnswer::Yes);
        EXPECT_TRUE(Record(p, type, id, "0", "396")) << "a lump sum the user confirms is kept";
    }
    const size_t asked = boxes.texts().size();
    ASSERT_TRUE(Record(p, 1, id, "10", "396"));
    EXPECT_EQ(boxes.texts().size(), asked) << "a purchase with shares asks nothing";
}

// In pence, 100 × 250p plus 10 broker gives a total of 260. Switching to pounds shows 2.5. With
// the price typed last, a total of 510 gives (510 − 10) / 2.5 = 200 shares. With shares typed
// last, it gives a price of (510 − 10) / 100 = 5.
TEST_F(TransactionLayoutViews, TheDialogKeepsItsFiguresInStepAndAsksAboutTheFuture)
{
    TransactionDialogSetup setup;
    setup.type = 1;
    setup.date = setup.today = PackDate(1, 6, 2020);
    setup.previousHolding = 200;
    CTransactionRecord dialog(setup);
    Control<QRadioButton>(dialog, C::Pence)->setChecked(true);
    Type(dialog, C::Shares, "100");
    Type(dialog, C::Price, "250");
    Type(dialog, C::Broker, "10");
    EXPECT_EQ(Text(dialog, C::Total), "260");
    Control<QRadioButton>(dialog, C::Pounds)->setChecked(true);
    EXPECT_EQ(Text(dialog, C::Price), "2.5");
    Type(dialog, C::Total, "510");
    EXPECT_EQ(Text(dialog, C::Shares), "200") << "the price was typed last: the shares follow the total";
    Type(dialog, C::Shares, "100");
    Type(dialog, C::Total, "510");
    EXPECT_EQ(Text(dialog, C::Price), "5") << "the shares were typed last: the price follows the total";

    // A dividend's tax credit is shown in pounds and pence.
    Control<QComboBox>(dialog, C::Type)->setCurrentIndex(TransactionItemOfType(3));
    // A net dividend of 400 at rate 10 shows a credit of 44.44, which matches 400 × 10 / 90.
    Type(dialog, C::Shares, "2000");
    Type(dialog, C::Total, "400");
    Type(dialog, C::RateOrNew, "10");
    EXPECT_EQ(Text(dialog, C::CreditOrRatio), "44.44");

    // For type 13, the previous holding of 200 is shown read-only. A new holding of 500 gives a
    // ratio of 500 / 200 = 2.5. A ratio typed as 0 comes out as 1 in the built fields.
    Control<QComboBox>(dialog, C::Type)->setCurrentIndex(TransactionItemOfType(13));
    EXPECT_EQ(Text(dialog, C::Previous), "200");
    EXPECT_TRUE(Control<QLineEdit>(dialog, C::Previous)->isReadOnly());
    Type(dialog, C::RateOrNew, "500");
    EXPECT_EQ(Text(dialog, C::CreditOrRatio), "2.5");
    Type(dialog, C::CreditOrRatio, "0");
    dialog.accept();
    TransactionFields split = BuildTransactionFields(dialog.answer(), 1, "A", 0, nullptr);
    EXPECT_EQ(split.type, 13);
    EXPECT_FLOAT_EQ(split.splitRatio, 1) << "a ratio of 0 is stored as 1";

    // A date one day past today raises the future-date warning. No keeps the dialog from
    // accepting.
    setup.date = setup.today + 1;
    CTransactionRecord future(setup);
    boxes.queue(MsgAnswer::No);
    future.accept();
    EXPECT_NE(future.result(), QDialog::Accepted);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "Warning - the transaction's date is set in the future. Is this ok?");
}

// The unattended edit's change reaches the stored answer: a window keeping the old record then
// shows otherwise than a fresh one.
TEST_F(TransactionLayoutViews, AnUnattendedEditRaisesThePriceOrNothingWhereNoFigureIsShown)
{
    // With 100 shares at 250p, the raise puts the price at 251, and the total follows: 100 × 2.51
    // = 251. The accepted answer holds 2.51 in pounds. A split, or a plain QDialog with none of
    // these fields, makes RaiseTransactionFigure return false.
    TransactionDialogSetup setup;
    setup.type = 1;
    setup.date = setup.today = PackDate(1, 6, 2020);
    CTransactionRecord dialog(setup);
    Control<QRadioButton>(dialog, C::Pence)->setChecked(true);
    Type(dialog, C::Shares, "100");
    Type(dialog, C::Price, "250");
    ASSERT_TRUE(RaiseTransactionFigure(dialog));
    EXPECT_EQ(Text(dialog, C::Price), "251");
    EXPECT_EQ(Text(dialog, C::Total), "251") << "the total follows the typed price";
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dialog.answer().figures.price, 2.51);

    // A split shows neither a price nor a total: nothing is typed.
    Control<QComboBox>(dialog, C::Type)->setCurrentIndex(TransactionItemOfType(13));
    EXPECT_FALSE(RaiseTransactionFigure(dialog));
    QDialog other;
    EXPECT_FALSE(RaiseTransactionFigure(other));
}

TEST_F(TransactionLayoutViews, RebasingIsOfferedByDate)
{
    // The rebasing boxes are checked with the gains part shown. PackDate takes day, month, year,
    // so the cases are 1 April 1982, 6 April 1982 and 1 January 1965.
    TransactionDialogDefaults().showGains = true;
    const struct {
        PackedDate date;
        bool b1965, b1982;
    } cases[] = {{PackDate(1, 4, 1982), false, true}, {PackDate(6, 4, 1982), false, false}, {PackDate(1, 1, 1965), true, true}};
    for (const auto& c : cases) {
        TransactionDialogSetup setup;
        setup.type = 1;
        setup.date = setup.today = c.date;
        CTransactionRecord dialog(setup);
        EXPECT_EQ(Control(dialog, C::Base1965)->isEnabled(), c.b1965) << c.date;
        EXPECT_EQ(Control(dialog, C::Base1982)->isEnabled(), c.b1982) << c.date;
        // In every case, ticking Ignore disables the IgnorePounds field.
        Control<QCheckBox>(dialog, C::Ignore)->setChecked(true);
        EXPECT_FALSE(Control(dialog, C::IgnorePounds)->isEnabled());
    }
}

// "Show CGT" makes the shown dialog wider; it moves so that it stays on the screen.
TEST_F(TransactionLayoutViews, ShowCgtKeepsTheDialogOnTheScreen)
{
    // The dialog is placed in the screen's bottom-right corner, then widened with ShowGains. Where
    // the new size fits, it must still lie inside the available area. A frame taller than the area
    // must sit at its top.
    CTransactionRecord dialog(BuyOnFirstJune2020());
    dialog.show();
    ASSERT_NE(dialog.screen(), nullptr);
    const QRect area = dialog.screen()->availableGeometry();
    // In the corner, where the part shown grows the dialog past the screen's edge.
    dialog.move(area.right() + 1 - dialog.frameGeometry().width(), area.bottom() + 1 - dialog.frameGeometry().height());
    const QSize shortSize = dialog.frameGeometry().size();
    Control<QPushButton>(dialog, C::ShowGains)->click();
    const QRect frame = dialog.frameGeometry();
    EXPECT_GT(frame.width(), shortSize.width());
    if (frame.width() <= area.width()) {
        EXPECT_LE(frame.right(), area.right());
    }
    if (frame.height() <= area.height()) {
        EXPECT_LE(frame.bottom(), area.bottom());
        EXPECT_GE(frame.top(), area.top());
    } else {
        EXPECT_EQ(frame.top(), area.top());
    }
    dialog.hide();
}

TEST_F(TransactionLayoutViews, ShowCgtWidensTheDialogAndLeavesTheDateLineClear)
{
    // ShowGains must widen the dialog by more than it heightens it: at most 110% of the old
    // height. The date edit keeps at least its minimum height, and its bottom stays above the
    // Previous field. A second click restores the exact old size.
    CTransactionRecord dialog(BuyOnFirstJune2020());
    dialog.show();
    QApplication::processEvents();
    const QSize shortSize = dialog.size();
    Control<QPushButton>(dialog, C::ShowGains)->click();
    QApplication::processEvents();
    // The part stands beside the fields, so a screen that held the dialog still holds it.
    EXPECT_GT(dialog.width(), shortSize.width());
    EXPECT_LE(dialog.height(), shortSize.height() * 11 / 10);
    auto* date = dialog.findChild<CDateEdit*>();
    ASSERT_NE(date, nullptr);
    EXPECT_GE(date->height(), date->minimumHeight());
    const int dateBottom = date->mapTo(&dialog, QPoint(0, date->height())).y();
    EXPECT_LE(dateBottom, Control<QLineEdit>(dialog, C::Previous)->mapTo(&dialog, QPoint(0, 0)).y())
        << "the day line under the date is not covered";
    SaveRender(RenderWidget(dialog), "record-transaction-show-cgt");
    Control<QPushButton>(dialog, C::ShowGains)->click();
    QApplication::processEvents();
    EXPECT_EQ(dialog.size(), shortSize) << "Hide CGT gives the short dialog back";
    dialog.hide();
}

// One render per layout: buy (1), dividend (3), split (13), order (17). Shares are hidden only for
// the split. Cash and broker are hidden for split and order, and stamp for those two and the
// dividend.
TEST_F(TransactionLayoutViews, DialogRendersForEachLayout)
{
    ASSERT_TRUE(FontsAvailable());
    const struct {
        int type;
        const char* name;
    } cases[] = {{1, "transaction-dialog-buy"}, {3, "transaction-dialog-dividend"}, {13, "transaction-dialog-split"},
                 {17, "transaction-dialog-order"}};
    for (const auto& c : cases) {
        TransactionDialogSetup setup;
        setup.portfolioName = "Demo Portfolio";
        setup.shareName = "Alpha Holdings";
        setup.lines = {{"Alpha Holdings", 31}};
        setup.type = c.type;
        setup.date = setup.today = PackDate(8, 12, 2026);
        setup.previousHolding = 250;
        setup.accounts = {{"Global Account", 1}};
        CTransactionRecord dialog(setup);
        SaveRender(RenderWidget(dialog), c.name);
        const bool split = c.type == 13, order = c.type == 17;
        EXPECT_EQ(Control(dialog, C::Shares)->isHidden(), split) << c.name;
        EXPECT_EQ(Control(dialog, C::Cash)->isHidden(), split || order) << c.name;
        EXPECT_EQ(Control(dialog, C::Broker)->isHidden(), split || order) << c.name;
        EXPECT_EQ(Control(dialog, C::Stamp)->isHidden(), split || order || c.type == 3) << c.name;
    }
}

// The view lists every transaction. Command 26102 narrows the rows to just the 'Latest' rows, and
// a second run of it comes before the next step. A bought-and-sold run of share 0x4FFF adds three
// rows: buy, sale and its 'Latest' row. Command 26541 leaves it out and keeps only runs that still
// hold shares.
TEST_F(TransactionLayoutViews, TheViewListsEveryRunClosedByItsLatestRowNarrowedOnRequest)
{
    ASSERT_NE(tran, nullptr);
    Portfolio* demo = Demo();
    ASSERT_EQ(tran->portfolio(), demo);
    EXPECT_EQ(Rows(tran), Count(demo->transactions));
    EXPECT_EQ(tran->headerItems().empty() ? "" : tran->headerItems()[0].label, "Transactions for Portfolio:");

    // A run sold out completely: held only leaves it out, and buying again brings it back.
    const uint16_t id = HeldShare();
    ASSERT_TRUE(Record(demo, 1, id, "10", "100"));
    const int withBuy = Count(demo->transactions);
    // Counts the 'Latest' rows the view should keep when narrowed.
    std::vector<Transaction*> all = TransactionRowsOf(*demo, false, false);
    int latest = 0;
    for (Transaction* t : all)
        latest += t->type() == kLatestRowType;
    ASSERT_TRUE(tran->RunCommand(26102));
    Settle();
    EXPECT_EQ(Rows(tran), latest);
    EXPECT_EQ(tran->list->entries[0].record[L::Type], kLatestRowType);
    SaveRender(tran->RenderImage(tran->size()), "transactions-totals");
    ASSERT_TRUE(tran->RunCommand(26102));

    TransactionFields sold;
    sold.type = 1;
    sold.shareId = 0x4FFF;
    sold.date = PackDate(1, 1, 2020);
    sold.shares = 5;
    sold.texts[0] = "Zulu Gone";
    sold.texts[1] = "Bought on a tip";
    StoreTransaction(*demo, sold, nullptr);
    sold.type = 2;
    sold.date = PackDate(1, 2, 2020);
    StoreTransaction(*demo, sold, nullptr);
    // Marked changed so the refresh picks up the two rows stored directly.
    demo->changed = 1;
    tran->OnRefresh();
    EXPECT_EQ(Rows(tran), withBuy + 3);
    ASSERT_TRUE(tran->RunCommand(26202));
    // std::max guards against RowOf's −1 for an unlisted transaction.
    tran->list->current = tran->list->firstVisible = std::max(RowOf(tran, demo->transactions) , 0);
    // Scrolls so the 0x4FFF rows sit two below the top for the notes render.
    for (int i = 0; i < Rows(tran); ++i)
        if (LoadU16(tran->list->entries[i].record + L::ShareId) == 0x4FFF)
            tran->list->firstVisible = std::max(i - 2, 0);
    SaveRender(tran->RenderImage(tran->size()), "transactions-notes");
    ASSERT_TRUE(tran->RunCommand(26541));
    Settle();
    EXPECT_LE(Rows(tran), withBuy);
    for (int i = 0; i < Rows(tran); ++i) {
        const uint8_t* r = tran->list->entries[i].record;
        EXPECT_NE(LoadU16(r + L::ShareId), 0x4FFF);
        if (r[L::Type] == kLatestRowType) {
            EXPECT_NE(LoadF32(r + L::Holding), 0) << "every run left holds shares";
        }
    }
    ASSERT_TRUE(tran->RunCommand(26541));
}

// The Time and "% Price +/-" items add their columns; a notes column, which shares the time
// column's field code, does not tick the Time item.
TEST_F(TransactionLayoutViews, TheTimeAndPriceChangeColumnsAreAddedByTheirItems)
{
    ASSERT_NE(tran, nullptr);
    // Headings of the current column layout, read in display order.
    auto headings = [&] {
        std::vector<std::string> out;
        const std::span<const uint8_t> layout = ListLayout(tran->list, tran->kind);
        for (int i = 0; i < ListColumnCount(tran->list, tran->kind); ++i)
            out.push_back(GetColumnHeading(tran->list, GetColumnDef(layout.data(), i), true));
        return out;
    };
    // Runs the view's command update and returns the checked state, treating unset as false. The
    // command must also be handled and enabled.
    auto checked = [&](uint32_t command) {
        CommandUi ui{command, false, std::nullopt, std::nullopt};
        EXPECT_TRUE(tran->UpdateCommand(ui)) << command;
        EXPECT_TRUE(ui.enabled) << command;
        return ui.checked.value_or(false);
    };
    // Command 26202 runs first, and Time must start unchecked. Each item must then tick itself and
    // add a column with its heading.
    ASSERT_TRUE(tran->RunCommand(26202));
    EXPECT_FALSE(checked(26047));
    for (auto [command, heading] :
         {std::pair{26047u, "Time"}, std::pair{26658u, "Price %"}, std::pair{26096u, "Share type"}}) {
        ASSERT_TRUE(tran->RunCommand(command));
        EXPECT_TRUE(checked(command)) << command;
        const std::vector<std::string> shown = headings();
        EXPECT_NE(std::find(shown.begin(), shown.end(), heading), shown.end()) << heading;
    }

    // The share type column names each line's own type as the shares list does, 'Latest' rows too.
    const std::span<const uint8_t> layout = ListLayout(tran->list, tran->kind);
    // The column whose definition code is 3 is the one the test reads as the share type.
    const uint8_t* typeColumn = nullptr;
    for (int i = 0; i < ListColumnCount(tran->list, tran->kind); ++i)
        if (const uint8_t* def = GetColumnDef(layout.data(), i); ColumnDefCode(def) == 3)
            typeColumn = def;
    ASSERT_NE(typeColumn, nullptr);
    // A share-list column spec built with InitColumnSpec and 7, whose first byte holds its size.
    // Each row's cell must match the text this spec gives on the share record at the row's line.
    std::array<uint8_t, kColumnSpecBytes> shareTypeColumn{};
    InitColumnSpec(shareTypeColumn, 7);
    shareTypeColumn[0] = uint8_t(kColumnSpecBytes);
    auto cell = [](uint8_t* record, uint32_t extra, const uint8_t* column, const ShareList* list) {
        char text[kCellTextBytes] = {};
        FormatColumnValue(record, extra, column, text, sizeof text, 0, list, 0);
        return std::string(text);
    };
    int latestRows = 0;
    for (int row = 0; row < Rows(tran); ++row) {
        RecordCursor& entry = tran->list->entries[row];
        SCOPED_TRACE(row);
        RecordCursor share = FindRecordById(LoadU16(entry.record + L::ShareId), 0);
        ASSERT_NE(share.record, nullptr);
        const std::string shown = cell(entry.record, entry.count, typeColumn, tran->list);
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(shown, cell(share.record, entry.record[L::Line], shareTypeColumn.data(), nullptr));
        latestRows += entry.record[L::Type] == kLatestRowType;
    }
    EXPECT_GT(latestRows, 0);
    // A zeroed record with only a share type set and no line formats as empty text.
    uint8_t noLine[L::FixedSize + 8] = {};
    noLine[L::ShareType] = 31;
    EXPECT_EQ(cell(noLine, 0, typeColumn, tran->list), "") << "a record without a line has no type";
}

// "Tran table 2" and the other numbered tables show their own columns in the views of this layout,
// at once, with the table's sort.
TEST_F(TransactionLayoutViews, ANumberedTableShowsItsOwnColumns)
{
    // On both views, tables 2, 4 and then 1 are selected as the frame's commands would select
    // them. Each sets the table number, the setting's column layout and its sort. The sort column
    // is the absolute stored sort minus one: a stored −3 gives column 2.
    auto* port = FindView<CViewPort>();
    ASSERT_NE(port, nullptr);
    for (CViewListTop* view : std::vector<CViewListTop*>{tran, port}) {
        Activate(view);
        for (int n : {1, 3, 0}) {
            SCOPED_TRACE(testing::Message() << view->kind << " table " << n + 1);
            // What the frame's "Table n" commands ask of the active view.
            view->SelectColumnSetting(n, true, true);
            Settle();
            EXPECT_EQ(view->list->tableSetting, n);
            EXPECT_EQ(view->list->columnLayout, SettingLayout(view->kind, n, 0));
            EXPECT_EQ(view->list->sortColumn, std::abs(GetSettingSort(view->kind, n, 0)) - 1);
            if (n == 1)
                SaveRender(view->RenderImage(view->size()), view == static_cast<CViewListTop*>(tran) ? "transactions-table-2" : "portfolio-table-2");
        }
    }
}

// Opening a cell on a 'Latest' row only shows the refusal box. The guarded commands are disabled
// there. On an ordinary row, edit is enabled until TotalsOnly is set. The add command 26029 stays
// enabled.
TEST_F(TransactionLayoutViews, LatestRowsAreNotEditedAndTheGuardedCommandsFollowTheRow)
{
    ASSERT_NE(tran, nullptr);
    Transaction* latest = nullptr;
    Transaction* first = Demo()->transactions;
    for (Transaction* t = first; t; t = t->next)
        if (t->type() == kLatestRowType && !latest)
            latest = t;
    ASSERT_NE(latest, nullptr);
    tran->OpenCell(RowOf(tran, latest), 0);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "'Latest' rows can not be edited");
    for (uint32_t command : {25033u, 25163u, 26203u, 26557u, 26558u}) {
        CommandUi ui{command, false, std::nullopt, std::nullopt};
        ASSERT_TRUE(tran->UpdateCommand(ui));
        EXPECT_FALSE(ui.enabled) << command;
    }
    tran->list->current = RowOf(tran, first);
    CommandUi edit{25033, false, std::nullopt, std::nullopt};
    ASSERT_TRUE(tran->UpdateCommand(edit));
    EXPECT_TRUE(edit.enabled);
    CViewTran::TotalsOnly() = true;
    ASSERT_TRUE(tran->UpdateCommand(edit));
    EXPECT_FALSE(edit.enabled) << "totals only refuses editing";
    CViewTran::TotalsOnly() = false;
    CommandUi add{26029, false, std::nullopt, std::nullopt};
    ASSERT_TRUE(tran->UpdateCommand(add));
    EXPECT_TRUE(add.enabled);
}

// Recording or editing a transaction remakes the 'Latest' rows (and an edit its own record) under the
// view: the row that was current stays current, at the same place in the window, wherever the new row
// lands.
TEST_F(TransactionLayoutViews, TheCurrentRowStaysCurrentAfterARecordOrAnEdit)
{
    ASSERT_NE(tran, nullptr);
    Portfolio* p = Demo();
    // Transactions of the first share sort above the chosen row. A buy of that share therefore
    // lands above it and pushes it down one.
    const uint16_t firstShare = p->transactions->shareId();
    // A buy in the middle, of a later share than the first.
    int row = Rows(tran) / 2;
    // Skips non-buys and the first share's rows, so the chosen row is a buy below where the new
    // row lands.
    while (row < Rows(tran) && (tran->list->entries[row].record[L::Type] != 1 ||
                                LoadU16(tran->list->entries[row].record + L::ShareId) == firstShare))
        ++row;
    ASSERT_LT(row, Rows(tran));
    ASSERT_GT(row, 4);
    // Keeps the current row 4 below the window's top. The earlier check that row > 4 keeps
    // firstVisible at 0 or more.
    auto setCurrent = [&](int r) {
        tran->list->current = r;
        tran->list->firstVisible = r - 4;
    };
    setCurrent(row);
    Transaction* current = tran->CurrentRecord();
    ASSERT_NE(current, nullptr);
    const int rowsBefore = Rows(tran);

    // A buy of the first share: its row lands above the current one.
    ASSERT_TRUE(Record(p, 1, firstShare, "100", "120"));
    Settle();
    ASSERT_EQ(Rows(tran), rowsBefore + 1);
    EXPECT_EQ(tran->CurrentRecord(), current);
    // One row was inserted above, so both the current row and the window's top move down by one.
    EXPECT_EQ(tran->list->current, row + 1);
    EXPECT_EQ(tran->list->firstVisible, row + 1 - 4) << "the row keeps its place in the window";

    // An edit makes the record anew; the edited row stays current.
    int shown = 0;
    // The edit dialog gets 321 shares and is accepted. Any second showing is rejected.
    SetModalDialogRunner([&shown](QDialog& d) {
        if (shown++ > 0)
            return int(QDialog::Rejected);
        Type(d, C::Shares, QStringLiteral("321"));
        d.accept();
        return d.result();
    });
    ASSERT_TRUE(tran->RunCommand(25033));
    SetModalDialogRunner(nullptr);
    Settle();
    ASSERT_NE(tran->CurrentRecord(), nullptr);
    EXPECT_FLOAT_EQ(LoadF32(tran->CurrentRecord()->bytes.data() + L::Shares), 321);
    EXPECT_EQ(tran->list->current, row + 1);

    // A 'Latest' row is made anew by every pass and stays current as its share's 'Latest' row.
    int latest = row + 1;
    while (tran->list->entries[latest].record[L::Type] != kLatestRowType)
        ++latest;
    const uint16_t latestShare = LoadU16(tran->list->entries[latest].record + L::ShareId);
    setCurrent(latest);
    ASSERT_TRUE(Record(p, 1, firstShare, "50", "120"));
    Settle();
    ASSERT_NE(tran->CurrentRecord(), nullptr);
    EXPECT_EQ(tran->CurrentRecord()->type(), kLatestRowType);
    EXPECT_EQ(tran->CurrentRecord()->shareId(), latestShare);
    EXPECT_EQ(tran->list->current, latest + 1);
}

// An edit that moves its record (a new date puts it elsewhere in its share's run) keeps that record
// current, at the same place in the window, though nothing of the old row's key is left to find it by.
TEST_F(TransactionLayoutViews, AnEditThatMovesItsRowKeepsItCurrent)
{
    ASSERT_NE(tran, nullptr);
    // A share whose run starts with two or more buys (moving a buy among them oversells nothing),
    // below the first screen, whose next row comes more than a day after the last of them.
    auto shareOf = [&](int row) { return LoadU16(tran->list->entries[row].record + L::ShareId); };
    auto typeOf = [&](int row) { return tran->list->entries[row].record[L::Type]; };
    // Adds days through day numbers, so ±1 crosses month and year ends correctly.
    auto dateOf = [&](int row, int days) {
        return DayNumberToDate(DateToDayNumber(PackedDate(LoadU16(tran->list->entries[row].record + L::Date))) + days);
    };
    int first = -1, last = -1;
    // last < 0 stops the loop at the first run found.
    for (int i = 8; i + 2 < Rows(tran) && last < 0; ++i) {
        if (shareOf(i) == shareOf(i - 1))
            continue;
        int j = i;
        while (j < Rows(tran) && shareOf(j) == shareOf(i) && typeOf(j) == 1)
            ++j;
        if (j - i >= 2 && j < Rows(tran) && (typeOf(j) == kLatestRowType || dateOf(j, 0) > dateOf(j - 1, 1))) {
            first = i;
            last = j - 1;
        }
    }
    ASSERT_GE(first, 0) << "the demo has a run of two buys";
    struct Case {
        const char* name;
        int from;
        PackedDate date;
        int to;
    };
    // Moving the first buy to a day after the last lands it at last's row. Moving the last buy to
    // a day before the first lands it at first's row. Both keep the row three below the window's
    // top.
    const Case cases[] = {
        {"a later date moves the run's first buy after its last", first, dateOf(last, 1), last},
        {"an earlier date moves the run's last buy before its first", last, dateOf(first, -1), first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tran->list->current = c.from;
        tran->list->firstVisible = c.from - 3;
        // The edit dialog is found by its date field. A dialog without one is rejected.
        SetModalDialogRunner([&c](QDialog& d) {
            auto* field = d.findChild<CDateEdit*>();
            if (!field)
                return int(QDialog::Rejected);
            field->edit()->setText(QString::fromStdString(FormatDate(c.date)));
            d.accept();
            return d.result();
        });
        ASSERT_TRUE(tran->RunCommand(25033));
        SetModalDialogRunner(nullptr);
        Settle();
        ASSERT_NE(tran->CurrentRecord(), nullptr);
        EXPECT_EQ(tran->CurrentRecord()->date(), c.date);
        EXPECT_EQ(tran->list->current, c.to);
        EXPECT_EQ(tran->list->current - tran->list->firstVisible, 3) << "the row keeps its place in the window";
    }
}

TEST_F(TransactionLayoutViews, DeletingAsksAndACopyHasNoCashAccount)
{
    ASSERT_NE(tran, nullptr);
    Portfolio* demo = Demo();
    Portfolio* income = FindPortfolioByNumber(1);
    Transaction* first = demo->transactions;
    // The first transaction is given cash account 2. Its copy into Income (number 1) must carry
    // 0xFFFF and Income's own number, and the source keeps all its rows.
    StoreU16(&first->bytes[L::CashAccount], 2);
    tran->list->current = RowOf(tran, first);
    const int before = Count(demo->transactions);
    const int incomeBefore = Count(income->transactions);
    SetModalDialogRunner([](QDialog& d) {
        auto& chooser = static_cast<CPortfolioChooser&>(d);
        chooser.portfolioList()->setCurrentItem(chooser.portfolioList()->findItems("Income", Qt::MatchExactly).front());
        chooser.accept();
        return chooser.result();
    });
    ASSERT_TRUE(tran->RunCommand(26557));
    ASSERT_EQ(Count(income->transactions), incomeBefore + 1);
    bool found = false;
    for (const Transaction* t = income->transactions; t; t = t->next)
        if (t->shareId() == first->shareId() && t->date() == first->date() && t->type() == first->type()) {
            found = true;
            EXPECT_EQ(LoadU16(&t->bytes[L::CashAccount]), 0xFFFF);
            EXPECT_EQ(LoadU16(&t->bytes[L::PortfolioNumber]), 1);
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(Count(demo->transactions), before) << "a copy leaves the source";

    // No keeps every transaction. Yes on the second transaction's row removes it. The next row
    // takes its index, and firstVisible stays at row − 1.
    boxes.queue(MsgAnswer::No);
    ASSERT_TRUE(tran->RunCommand(25163));
    EXPECT_EQ(Count(demo->transactions), before);
    boxes.queue(MsgAnswer::Yes);
    const int32_t row = RowOf(tran, demo->transactions->next);
    ASSERT_GT(row, 0);
    tran->list->current = row;
    tran->list->firstVisible = row - 1;
    ASSERT_TRUE(tran->RunCommand(25163));
    EXPECT_EQ(boxes.texts().back(), "Are you sure you want to delete this transaction?");
    EXPECT_LT(Count(demo->transactions), before);
    // The row after it takes its place, one below the window's top as it stood.
    EXPECT_EQ(tran->list->current, row);
    EXPECT_EQ(tran->list->firstVisible, row - 1);
}

// A delete, or a move to another portfolio, takes the current row away: the user's place is kept, the
// row after it current at the height the deleted row was shown at, not the top of the rows.
TEST_F(TransactionLayoutViews, RemovingARowKeepsTheUsersPlace)
{
    ASSERT_NE(tran, nullptr);
    auto keyAt = [&](int row) { return KeyOfRow(tran->list, row); };
    // Moves down past 'Latest' rows, where delete and move are disabled, to the first row they can
    // act on.
    auto editableFrom = [&](int row) {
        while (row + 1 < Rows(tran) && tran->list->entries[row].record[L::Type] == kLatestRowType)
            ++row;
        return row;
    };
    // The move command's chooser is answered with Income.
    SetModalDialogRunner([](QDialog& d) {
        auto& chooser = static_cast<CPortfolioChooser&>(d);
        chooser.portfolioList()->setCurrentItem(chooser.portfolioList()->findItems("Income", Qt::MatchExactly).front());
        chooser.accept();
        return chooser.result();
    });
    // Delete asks, so Yes is queued for it. The move asks no question.
    const struct {
        const char* name;
        uint32_t command;
        bool asks;
    } cases[] = {{"delete", 25163, true}, {"move to another portfolio", 26558, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row is taken from mid-list and sits five below the window's top. Afterwards the row
        // that followed it must be current, at the same index and height. It is matched by share,
        // type, date and line.
        const int row = editableFrom(Rows(tran) / 2);
        ASSERT_GT(row, 5);
        ASSERT_LT(row + 1, Rows(tran));
        tran->list->current = row;
        tran->list->firstVisible = row - 5;
        const auto next = keyAt(row + 1);
        ASSERT_TRUE(next);
        const int before = Rows(tran);
        if (c.asks)
            boxes.queue(MsgAnswer::Yes);
        ASSERT_TRUE(tran->RunCommand(c.command));
        Settle();
        ASSERT_LT(Rows(tran), before);
        const auto now = keyAt(tran->list->current);
        ASSERT_TRUE(now);
        EXPECT_EQ(std::tie(now->shareId, now->type, now->date, now->line), std::tie(next->shareId, next->type, next->date, next->line));
        EXPECT_EQ(tran->list->current, row);
        EXPECT_EQ(tran->list->current - tran->list->firstVisible, 5) << "at the height the deleted row had";
    }
    SetModalDialogRunner(nullptr);
}

TEST_F(TransactionLayoutViews, ThePortfolioViewsBuyOpensTheDialogForItsShare)
{
    ASSERT_NE(tran, nullptr);
    // A buy from the portfolio view leaves its share pending. The program message with 2 opens the
    // dialog for that share. The runner reads the chosen type from the combo and rejects. The
    // message answers 1.
    PendingTransactionShare() = {HeldShare(), 0};
    int type = -1;
    SetModalDialogRunner([&](QDialog& d) {
        type = TransactionTypeOfItem(Control<QComboBox>(d, C::Type)->currentIndex());
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(SendProgramMessage(*tran, kMsgRecordPending, 2), 1);
    EXPECT_EQ(type, 2);
}

TEST_F(TransactionLayoutViews, TheDemoCashAccountShowsItsStatementWithOneBalanceRule)
{
    ASSERT_NE(cash, nullptr);
    ShowAccount(DemoAccount());
    ASSERT_EQ(cash->account(), DemoAccount());
    CashAccount& account = *cash->account();
    EXPECT_GT(Rows(cash), 0);
    // The statement and the portfolio's cash figure agree: orders and splits move no cash.
    double expected = 0;
    // The walk only finds the account again to work out expected. An account with a negative kind
    // is valued with no portfolio.
    for (const CashAccount* a = CashAccounts().head; a; a = a->next)
        if (a == &account)
            expected = CashBalanceAt(account, account.kind >= 0 ? FindPortfolioByNumber(uint16_t(account.kind)) : nullptr,
                                     0xFFFF);
    SaveRender(cash->RenderImage(cash->size()), "cash-account-demo");
    const std::vector<HeaderItem> strip = cash->headerItems();
    ASSERT_GE(strip.size(), 2u);
    EXPECT_EQ(strip[0].label, "Cash account:");
    // The strip's money text and the view's balance are checked only when the account is attached
    // to a portfolio.
    if (account.kind >= 0) {
        // The strip and a valuation, which sums the account up to a date, show the one figure to the penny.
        EXPECT_EQ(strip[1].value, FormatMoney(expected, true, false));
        EXPECT_NEAR(cash->balance(), expected, 0.001);
    }

    PortfolioHistoryInput input;
    ASSERT_TRUE(PortfolioHistoryInputOf(*Demo(), true, input));
    EXPECT_FALSE(input.cash.empty()) << "the value history counts the attached account's cash";
    // The value graph ends on the strip's cash: its entries, and only the transactions that name the
    // attached account (not those with no account, 0xFFFF).
    double charted = 0;
    for (const HistoryCashEntry& e : input.cash)
        charted += (e.type == 1 || e.type == 3 ? -1.0 : 1.0) * e.amount;
    bool unnamed = false;
    // Looks for a cash-moving transaction with no account (0xFFFF). Only the check at the end uses
    // it, to show such rows exist and are left out of the sum.
    for (const Transaction* t = Demo()->transactions; t; t = t->next)
        unnamed = unnamed || (t->bytes.size() >= TransactionLayout::FixedSize &&
                              LoadU16(&t->bytes[TransactionLayout::CashAccount]) == 0xFFFF && TranCashSign(t->type()) != 0);
    for (const HistoryTransaction& t : input.chain)
        if (t.cashAccount)
            charted += TranCashSign(t.type) * double(t.amount);
    // The history's cash must match the account's balance to within 0.05.
    EXPECT_NEAR(charted, CashBalanceAt(*DemoAccount(), Demo(), 0xFFFF), 0.05);
    EXPECT_TRUE(unnamed) << "the demo has cash-moving transactions without an account";
}

TEST_F(TransactionLayoutViews, AWindowLayoutKeepsTheCashViewsAccount)
{
    ASSERT_NE(cash, nullptr);
    const LayoutStateHooks& hooks = GetLayoutStateHooks();
    ASSERT_TRUE(hooks.saveCashAccount && hooks.applyCashAccount) << "the cash view installs them";
    // The frame's current account is the first (as after a start): the layout's account wins over it.
    CashAccount* demo = DemoAccount();
    ASSERT_NE(demo, nullptr);
    ASSERT_NE(demo, CashAccounts().head);
    CashAccounts().current = CashAccounts().head;
    hooks.applyCashAccount(*cash, demo->number);
    cash->OnRefresh();
    EXPECT_EQ(cash->account(), demo);
    cash->OnRefresh();
    EXPECT_EQ(cash->account(), demo) << "a later refresh keeps it";
    EXPECT_EQ(hooks.saveCashAccount(*cash), demo->number);
    // Applying a number with no account (999) falls back to the first account after the refresh.
    hooks.applyCashAccount(*cash, 999);
    cash->OnRefresh();
    EXPECT_EQ(cash->account(), CashAccounts().head) << "an account no longer there: the first";
}

// A credit added through the dialog gives one more row. The note is kept whole, and the
// 20-character reference is cut to 19. The undo step is named as a change to the account. An
// Interest row's edit command then opens the dialog with the edit title.
TEST_F(TransactionLayoutViews, CashEntriesAreAddedAndEditedThroughTheirDialog)
{
    ASSERT_NE(cash, nullptr);
    Activate(cash);
    ShowAccount(DemoAccount());
    ASSERT_NE(cash->account(), nullptr);
    const int rows = Rows(cash);
    SetModalDialogRunner([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Add a Credit transaction");
        // Id 2151 is the amount's calculator edit. The text is set and the edit is sent message
        // 1086 before the note (2152) and reference (2329) are typed.
        auto* amount = Control<CCalcEdit>(d, 2151);
        amount->edit()->setText("80.25");
        SendProgramMessage(*amount, 1086, 0x10000);
        Type(d, 2152, "A long description of where the money came from");
        Type(d, 2329, "REF-20-CHARACTERS-XX");
        SaveRender(RenderWidget(d), "cash-dialog-credit");
        d.accept();
        return d.result();
    });
    ASSERT_TRUE(cash->RunCommand(26572));
    ASSERT_EQ(Rows(cash), rows + 1);
    CashAccount& account = *cash->account();
    const auto end = CashEntriesEnd({account.data, account.dataSize});
    ASSERT_TRUE(end);
    // The new entry is the last of the block.
    uint32_t pos = 0, last = 0;
    // Each entry's first byte is its length. Stepping through the block up to its end leaves last
    // at the start of the final entry, the one just added.
    while (pos < *end) {
        last = pos;
        pos += account.data[pos];
    }
    auto entry = DecodeCashEntry({account.data + last, account.dataSize - last});
    ASSERT_TRUE(entry);
    EXPECT_FLOAT_EQ(entry->amount, 80.25f);
    EXPECT_EQ(entry->note, "A long description of where the money came from");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry->description.data())), "REF-20-CHARACTERS-X")
        << "the reference is cut to 19 and keeps its NUL";
    EXPECT_EQ(UndoCommandState(GetUndoRing(), false).text, "Undo change to '" + account.name + "'\tCtrl+Z")
        << "an entry added is no rename of the account";

    // The last Interest entry row in the statement becomes current for the edit command.
    for (int i = 0; i < Rows(cash); ++i)
        if (cash->list->entries[i].count == kCashRowEntry && cash->list->entries[i].record[CashEntryLayout::Type] == kCashInterest)
            cash->list->current = i;
    SetModalDialogRunner([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Edit an Interest transaction");
        SaveRender(RenderWidget(d), "cash-dialog-edit-interest");
        return int(QDialog::Rejected);
    });
    CommandUi edit{26576, false, std::nullopt, std::nullopt};
    ASSERT_TRUE(cash->UpdateCommand(edit));
    EXPECT_TRUE(edit.enabled);
    ASSERT_TRUE(cash->RunCommand(26576));
}

// The transactions window beside the cash window repaints when a credit is added, as its header
// counts the attached account's balance.
TEST_F(TransactionLayoutViews, ACashEntryRepaintsThePortfolioHeaderBeside)
{
    // The paint counter is installed only after pending events are processed. Paints from setting
    // up the layout are therefore not counted; only those caused by the credit are.
    ASSERT_NE(cash, nullptr);
    ASSERT_NE(tran, nullptr);
    Activate(cash);
    ShowAccount(DemoAccount());
    QApplication::processEvents();
    PaintCounter painted(*tran);
    SetModalDialogRunner([](QDialog& d) {
        auto* amount = Control<CCalcEdit>(d, 2151);
        amount->edit()->setText("25000");
        SendProgramMessage(*amount, 1086, 0x10000);
        d.accept();
        return d.result();
    });
    ASSERT_TRUE(cash->RunCommand(26572));
    SetModalDialogRunner(nullptr);
    QApplication::processEvents();
    EXPECT_GT(painted.count, 0) << "the header beside shows the new balance";
}

TEST_F(TransactionLayoutViews, TheAccountDialogsGateTheirAnswers)
{
    // OK stays off while the name is empty or matches the head account's name, and comes on for
    // "Savings". Control 2154 stays disabled.
    CCashAccountName name;
    auto* ok = Control<QPushButton>(name, 1);
    EXPECT_FALSE(ok->isEnabled());
    Control<QLineEdit>(name, 2155)->setText(QString::fromLatin1(CashAccounts().head->name.c_str()));
    EXPECT_FALSE(ok->isEnabled()) << "a name in use";
    Control<QLineEdit>(name, 2155)->setText("Savings");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(Control(name, 2154)->isEnabled());
    SaveRender(RenderWidget(name), "cash-dialog-name");

    // Mode 1 is the delete chooser: it has no new entry, a delete title, and no OK without a
    // selection. Mode 0 has one new entry, and one click on the first item accepts it with the
    // head account.
    CCashAccountSelect remove(1);
    auto* list = Control<QListWidget>(remove, 1061);
    EXPECT_TRUE(list->findItems(" << new >>", Qt::MatchExactly).isEmpty());
    EXPECT_EQ(remove.windowTitle(), "Select a Cash Account to delete");
    list->clearSelection();
    EXPECT_FALSE(Control<QPushButton>(remove, 1)->isEnabled()) << "no answer without a selection";
    CCashAccountSelect choose(0);
    EXPECT_EQ(Control<QListWidget>(choose, 1061)->findItems(" << new >>", Qt::MatchExactly).size(), 1);
    // One click on an account answers it.
    choose.show();
    QApplication::processEvents();
    auto* accounts = Control<QListWidget>(choose, 1061);
    QTest::mouseClick(accounts->viewport(), Qt::LeftButton, {}, accounts->visualItemRect(accounts->item(0)).center());
    EXPECT_EQ(choose.result(), QDialog::Accepted);
    EXPECT_EQ(choose.chosen(), CashAccounts().head);

    // For portfolio 99, which no longer exists, the box is unticked and the answer is −1. For
    // portfolio 1 it is ticked and answers 1.
    CCashAttachPortfolio gone(99);
    EXPECT_FALSE(Control<QCheckBox>(gone, 2127)->isChecked()) << "attached to a deleted portfolio";
    EXPECT_EQ(gone.answer(), -1);
    CCashAttachPortfolio attached(1);
    EXPECT_TRUE(Control<QCheckBox>(attached, 2127)->isChecked());
    EXPECT_EQ(attached.answer(), 1);
}

} // namespace
