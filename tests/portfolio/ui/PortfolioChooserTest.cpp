// Tests of the portfolio chooser, the new-name dialog and the group's adjust dialog, driven by control id.
#include "portfolio/ui/PortfolioChooser.h"

#include "core/ShareList.h"
#include "devtools/lib/ShareListChain.h"
#include "platform/ByteOrder.h"
#include "portfolio/PortfolioChooserRules.h"
#include "portfolio/PortfolioFile.h"
#include "portfolio/PortfolioMaking.h"
#include "portfolio/PortfolioRoutines.h"
#include "portfolio/ui/PortfolioNameDlgs.h"
#include "shell/ui/ModalDialog.h"
#include "support/FakeMessageBox.h"
#include "support/ui/ControlById.h"
#include "support/ui/Render.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

using namespace qv;
using namespace qv::test;

namespace {

// Fixture for every chooser test. SetUp builds a five-portfolio chain: user portfolios 0 and 2,
// two of the preset kinds at high numbers, and group 5. It swaps the name dialog for a hook that
// hands out names_ in order and logs each mode it is asked with. TearDown undoes each global that
// SetUp or a test sets.
class Chooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Emptying the chain first means only the numbers added below are taken. The
        // lowest-free-number tests depend on that.
        FreePortfolioChain();
        Add(0, "Growth", kUserPortfolio);
        Add(0xFF03, "Alarms", kPresetList);
        Add(0xFF05, "Data Mining Results", kFilterPreset);
        Add(2, "Income", kUserPortfolio);
        Portfolio* group = Add(5, "Everything", kGroupPortfolio);
        // In these tests a member key is one more than the portfolio number. Income (2) is key 3,
        // and Growth (0) comes back as key 1 in the adjust test.
        SetGroupMemberKeys(*group, {3}); // Income
        // The chooser reads this current list's source. Tests set list_->source to pick which
        // portfolio counts as current.
        list_ = CreateShareList(0, 0, kFamilyShares, nullptr, true);
        CurrentShareList() = list_;
        // The filter list is filled from this callback, so it offers exactly these two names.
        SetChooserFilterNames([] { return std::vector<std::string>{"Value shares", "Momentum"}; });
        // Each call logs the mode, then consumes the front of names_. An empty queue answers
        // false, as a cancelled name dialog would.
        dialogs_.askName = [this](const Portfolio&, int mode, std::string& name) {
            askedModes_.push_back(mode);
            if (names_.empty())
                return false;
            name = names_.front();
            names_.erase(names_.begin());
            return true;
        };
        // ANewGroupTakesItsMembersHoldings changes dialogs_ after SetUp and installs it again
        // through this same call.
        SetPortfolioDialogHooks(dialogs_);
        // Off by default. The filter-list, preset-button and one-click tests turn it on before
        // building their chooser.
        ChooserAdvanced() = false;
    }
    // Globals are cleared after the chains are freed, so nothing is left pointing at freed lists
    // or portfolios.
    void TearDown() override
    {
        SetPortfolioDialogHooks({});
        SetChooserFilterNames({});
        SetModalDialogRunner(nullptr);
        FreePortfolioChain();
        dev::FreeShareListChain();
        CurrentShareList() = nullptr;
        ChosenPortfolio() = nullptr;
        ChooserAdvanced() = false;
    }
    // Builds a portfolio with empty entries and appends it to the chain. The pointer is returned
    // so callers such as SetUp can set group members.
    static Portfolio* Add(uint16_t number, const char* name, uint8_t type)
    {
        auto* p = new Portfolio;
        p->number = number;
        p->name = name;
        p->type = type;
        ResetPortfolioEntries(*p);
        AppendToChain(p);
        return p;
    }
    // Item texts in row order, so a whole list can be compared with one vector.
    static std::vector<std::string> Texts(QListWidget* list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list->count(); ++i)
            out.push_back(list->item(i)->text().toStdString());
        return out;
    }
    // An ASSERT in a helper only returns from the helper; the calling test is still marked failed.
    // Clearing the selection first leaves exactly one item current and selected, as a click would.
    static void Select(QListWidget* list, const char* text)
    {
        auto found = list->findItems(QString::fromLatin1(text), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text;
        list->clearSelection();
        list->setCurrentItem(found.front());
        found.front()->setSelected(true);
    }
    // The share list made current in SetUp. Tests point its source at a portfolio to mark that
    // portfolio as current.
    ShareList* list_ = nullptr;
    PortfolioDialogHooks dialogs_;
    // Names the askName hook hands out, front first.
    std::vector<std::string> names_;
    // Every mode askName was called with, in order. An empty log shows the name dialog was not
    // reached.
    std::vector<int> askedModes_;
    // Records each message box's text and hands out answers queued with queue().
    FakeMessageBox boxes_;
};

// Income is the current portfolio. The table shows which portfolios each mode lists. No mode lists
// Alarms or Data Mining Results, and only mode 4 drops Income.
TEST_F(Chooser, EachModeListsItsPortfoliosAndNewEntries)
{
    list_->source = FindPortfolioByNumber(2); // Income is the current list's portfolio
    using V = std::vector<std::string>;
    // Mode 0 is the only case offering both the new-portfolio and new-group entries.
    const V groupAndNew = {"Growth", "Income", "Everything (Group)", " << new >>", " << new group >>"};
    struct Case {
        int mode;
        V expected;
    } cases[] = {
        {0, groupAndNew},
        {1, {"Growth", "Income", "Everything (Group)"}},
        {2, {"Growth", "Income"}},
        {3, {"Growth", "Income"}},
        {4, {"Growth"}}, // never the portfolio merged into
        {5, {"Growth", "Income"}},
        {6, {"Growth", "Income"}},
        {7, {"Growth", "Income", " << new >>"}},
        {8, {"Growth", "Income", " << new >>"}},
        {9, {"Growth", "Income", "Everything (Group)"}},
    };
    // A fresh chooser per mode, so nothing set up by one mode carries into the next.
    for (const Case& c : cases) {
        CPortfolioChooser chooser;
        chooser.SetPortfolioChooserMode(c.mode);
        EXPECT_EQ(Texts(Control<QListWidget>(chooser, 1061)), c.expected) << "mode " << c.mode;
        // extended() is expected true for modes 0, 3 and 6 only.
        EXPECT_EQ(chooser.extended(), c.mode == 0 || c.mode == 3 || c.mode == 6) << c.mode;
        const bool offersNewFilter = c.mode == 0 || c.mode == 7 || c.mode == 8;
        // List 1063 is the filter list. Its first entry is the new entry only in modes 0, 7 and 8.
        EXPECT_EQ(Texts(Control<QListWidget>(chooser, 1063)).front() == " << new >>", offersNewFilter) << c.mode;
    }
    // A group as the current portfolio narrows mode 9 to its members.
    list_->source = FindPortfolioByNumber(5);
    // With group 5 current, mode 9 lists only the group's member: key 3, which is Income. The
    // title keeps its trailing space.
    CPortfolioChooser chooser;
    chooser.SetPortfolioChooserMode(9);
    EXPECT_EQ(Texts(chooser.portfolioList()), V{"Income"});
    EXPECT_EQ(chooser.windowTitle().toStdString(), "Portfolio ");
}

// With the chain empty, nothing is listed. OK stays disabled, and a direct accept() still ends
// Rejected without setting ChosenPortfolio.
TEST_F(Chooser, OkIsOfferedOnlyForAListedEntry)
{
    FreePortfolioChain();
    CPortfolioChooser chooser;
    chooser.SetPortfolioChooserMode(1); // nothing to list, nothing to choose
    EXPECT_EQ(chooser.portfolioList()->count(), 0);
    EXPECT_FALSE(Control<QPushButton>(chooser, 1)->isEnabled());
    chooser.accept();
    EXPECT_EQ(chooser.result(), QDialog::Rejected);
    EXPECT_EQ(ChosenPortfolio(), nullptr);
}

// Numbers 0, 2, 5 and the two high numbers are taken, so the new portfolio gets 1. askName is
// asked exactly once, with kNameNewPortfolio.
TEST_F(Chooser, ANewPortfolioTakesTheLowestFreeNumberAndAGroupAsksItsMembers)
{
    names_ = {"Pension"};
    CPortfolioChooser chooser;
    chooser.SetPortfolioChooserMode(0);
    Select(chooser.portfolioList(), " << new >>");
    chooser.accept();
    ASSERT_EQ(chooser.result(), QDialog::Accepted);
    ASSERT_NE(chooser.chosen(), nullptr);
    EXPECT_EQ(chooser.chosen()->number, 1); // 0 and 2 are taken
    EXPECT_EQ(chooser.chosen()->name.str(), "Pension");
    EXPECT_EQ(askedModes_, std::vector<int>{kNameNewPortfolio});

    // A new group whose members are not chosen ends as cancelled.
    names_ = {"Both"};
    // "Both" names the new group. dialogs_ has no adjustMembers hook in this test, so no members
    // are chosen.
    CPortfolioChooser second;
    second.SetPortfolioChooserMode(0);
    Select(second.portfolioList(), " << new group >>");
    second.accept();
    EXPECT_EQ(second.result(), QDialog::Rejected);
    // A cancelled new group leaves the global answer unset, as well as the result Rejected.
    EXPECT_EQ(ChosenPortfolio(), nullptr);
}

// Numbers 1 to kHighestPortfolioNumber are filled, with 0 already Growth. NewPortfolio then
// returns null after one kNoMorePortfolios box. An empty askedModes_ shows the number check comes
// before the name dialog.
TEST_F(Chooser, NoPortfolioIsMadeOnceEveryNumberIsTaken)
{
    for (uint16_t n = 1; n <= kHighestPortfolioNumber; ++n)
        if (!FindPortfolioByNumber(n))
            Add(n, "Full", kUserPortfolio);
    names_ = {"One too many"};
    EXPECT_EQ(NewPortfolio(""), nullptr);
    ASSERT_EQ(boxes_.texts().size(), 1u);
    EXPECT_EQ(boxes_.texts()[0], kNoMorePortfolios);
    EXPECT_TRUE(askedModes_.empty());
}

// Two different filters are picked in turn. Both answers are the same Portfolio object, renamed to
// the filter and marked changed. SetUp already adds one kFilterPreset portfolio, so a final count
// of one shows no second was made.
TEST_F(Chooser, AFilterPickedTwiceReusesTheOneFilterDrivenPortfolio)
{
    Portfolio* first = nullptr;
    for (const char* filter : {"Value shares", "Momentum"}) {
        // Set before each chooser is built. The ASSERT on the filter list's visibility depends on
        // it.
        ChooserAdvanced() = true;
        CPortfolioChooser chooser;
        chooser.SetPortfolioChooserMode(0);
        ASSERT_TRUE(chooser.filterList()->isVisibleTo(&chooser));
        Select(chooser.filterList(), filter);
        // Clearing the portfolio list's selection makes accept() answer from the filter list.
        chooser.portfolioList()->clearSelection();
        chooser.accept();
        ASSERT_EQ(chooser.result(), QDialog::Accepted) << filter;
        Portfolio* p = chooser.chosen();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->type, kFilterPreset);
        EXPECT_EQ(p->name.str(), filter);
        EXPECT_EQ(p->changed, 1);
        if (!first)
            first = p;
        EXPECT_EQ(p, first);
    }
    int filterPortfolios = 0;
    for (const Portfolio* p = PortfolioChain(); p; p = p->next)
        filterPortfolios += p->type == kFilterPreset;
    EXPECT_EQ(filterPortfolios, 1);
}

// Preset buttons by control id. A button whose portfolio is not in the chain leaves the result at
// 0. The Alarms button accepts and answers the portfolio numbered 0xFF03.
TEST_F(Chooser, PresetButtonsAnswerTheirPortfolioOrNothing)
{
    ChooserAdvanced() = true;
    CPortfolioChooser chooser;
    chooser.SetPortfolioChooserMode(0);
    Control<QPushButton>(chooser, 18119)->click(); // New Highs: not in this chain
    EXPECT_EQ(chooser.result(), 0);
    Control<QPushButton>(chooser, 18117)->click(); // Alarms
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(ChosenPortfolio(), FindPortfolioByNumber(0xFF03));
}

// Growth is deleted while it is the current list's source. The confirmation defaults to No.
// Afterwards the chooser's first entry is Income. Cancelling the outer chooser then moves list_ to
// Income (number 2), skipping the presets ahead of it in the chain, and chooses nothing.
TEST_F(Chooser, CancelAfterDeletingTheCurrentPortfolioMovesTheListToTheFirstUserPortfolio)
{
    Portfolio* growth = FindPortfolioByNumber(0);
    list_->source = growth;
    CPortfolioChooser chooser;
    chooser.SetPortfolioChooserMode(0);
    chooser.SetShowDelete(true);
    // The Delete button's own chooser (mode 1) answers Growth, and the question Yes.
    SetModalDialogRunner([&](QDialog& d) {
        auto& inner = static_cast<CPortfolioChooser&>(d);
        EXPECT_EQ(inner.mode(), 1);
        Select(inner.portfolioList(), "Growth");
        inner.accept();
        return inner.result();
    });
    boxes_.queue(MsgAnswer::Yes);
    // Button id 3 is the Delete button, shown because SetShowDelete(true) was called.
    Control<QPushButton>(chooser, 3)->click();
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "Are you sure you want to delete the portfolio Growth?");
    EXPECT_EQ(boxes_.shown()[0].defaultButton, 1); // No
    EXPECT_EQ(FindPortfolioByNumber(0), nullptr);
    EXPECT_EQ(Texts(chooser.portfolioList()).front(), "Income");
    chooser.reject();
    EXPECT_EQ(list_->source, FindPortfolioByNumber(2));
    EXPECT_EQ(ChosenPortfolio(), nullptr);
}

// The duplicate check is exact and case-sensitive. "income" and "INCOME " pass, while the existing
// "Income" and the empty string are refused. The name field holds at most 50 characters.
TEST_F(Chooser, TheNewNameDialogRefusesOnlyAnExactDuplicate)
{
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"", false}, {"Income", false}, {"income", true}, {"INCOME ", true}, {"Savings", true}};
    CNewName dialog(QStringLiteral("Choose a name for the portfolio"), QString(), "", false);
    for (const Case& c : cases) {
        Control<QLineEdit>(dialog, 1060)->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(Control<QPushButton>(dialog, 1)->isEnabled(), c.ok) << c.text;
    }
    EXPECT_EQ(Control<QLineEdit>(dialog, 1060)->maxLength(), 50);
    // The helpers build the dialog's second line and title from the mode; the rename line quotes
    // the old name.
    EXPECT_EQ(PortfolioNameLine(kRenamePortfolio, "Income"), "Previous name: Income");
    EXPECT_EQ(PortfolioNameTitle(kNameNewGroup), "Choose a name for the group portfolio");
}

// The adjust dialog writes member keys straight into the group. Adding Growth gives {3, 1} at
// once, and reject() puts back {3}. The second dialog clears the members, adds Growth and accepts,
// leaving {1}.
TEST_F(Chooser, TheAdjustDialogEditsMembersInPlaceAndCancelPutsThemBack)
{
    Portfolio* group = FindPortfolioByNumber(5);
    {
        CAdjustPortfolios dialog(*group);
        EXPECT_EQ(Texts(dialog.excluded()), std::vector<std::string>{"Growth"});
        EXPECT_EQ(Texts(dialog.included()), std::vector<std::string>{"Income"});
        // Id 1602 moves Growth, the one excluded entry, into the group.
        Control<QPushButton>(dialog, 1602)->click(); // >> adds Growth
        EXPECT_EQ(GroupMemberKeys(*group), (std::vector<uint16_t>{3, 1}));
        dialog.reject();
    }
    EXPECT_EQ(GroupMemberKeys(*group), std::vector<uint16_t>{3});
    CAdjustPortfolios dialog(*group);
    Control<QPushButton>(dialog, 1605)->click(); // << removes all
    Control<QPushButton>(dialog, 1603)->click(); // > adds the selected (Growth)
    // changed is cleared first, so the final check proves that accept() set it.
    group->changed = 0;
    dialog.accept();
    EXPECT_EQ(GroupMemberKeys(*group), std::vector<uint16_t>{1});
    EXPECT_EQ(group->changed, 1);
}

// Renders every chooser mode, with advanced and delete turned on only in mode 0. It also renders
// the rename dialog and the adjust dialog for group 5. Each SaveRender must return a non-empty
// result.
TEST_F(Chooser, RendersOfEveryModeAndTheSmallDialogs)
{
    // Without fonts the renders are not taken at all.
    ASSERT_TRUE(FontsAvailable());
    for (int mode = 0; mode < kChooserModes; ++mode) {
        ChooserAdvanced() = mode == 0;
        CPortfolioChooser chooser;
        chooser.SetPortfolioChooserMode(mode);
        chooser.SetShowDelete(mode == 0);
        EXPECT_FALSE(SaveRender(RenderWidget(chooser), QString("portfolio-chooser-mode-%1").arg(mode)).isEmpty());
    }
    CNewName name(QString::fromStdString(PortfolioNameTitle(kRenamePortfolio)),
                  QString::fromStdString(PortfolioNameLine(kRenamePortfolio, "Income")), "Income", false);
    EXPECT_FALSE(SaveRender(RenderWidget(name), "portfolio-new-name").isEmpty());
    CAdjustPortfolios adjust(*FindPortfolioByNumber(5));
    EXPECT_FALSE(SaveRender(RenderWidget(adjust), "portfolio-adjust-group").isEmpty());
}

// Deleting a member through the chooser's Delete leaves no window on the group with its rows: the
// group is made again from the members left and every list showing it takes the new rows.
TEST_F(Chooser, DeletingAMemberRefillsEveryWindowOnItsGroup)
{
    // The buffers live in records until the test ends, because the RecordCursors handed to the
    // portfolios point into them. Each 16-byte buffer is zeroed, then gets 16 in its first two
    // bytes and the share id in the next two.
    std::vector<std::unique_ptr<uint8_t[]>> records;
    auto share = [&records](uint16_t id) {
        auto& r = records.emplace_back(std::make_unique<uint8_t[]>(16));
        std::memset(r.get(), 0, 16);
        StoreU16(r.get(), 16);
        StoreU16(r.get() + 2, id);
        return RecordCursor{r.get(), 0};
    };
    Portfolio* growth = FindPortfolioByNumber(0);
    Portfolio* income = FindPortfolioByNumber(2);
    Portfolio* group = FindPortfolioByNumber(5);
    // Growth holds shares 1 and 2, and Income holds 3, 4 and 5. Together the group rebuilt below
    // has five entries.
    for (uint16_t id : {1, 2})
        AddPortfolioEntry(*growth, share(id));
    for (uint16_t id : {3, 4, 5})
        AddPortfolioEntry(*income, share(id));
    SetGroupMemberKeys(*group, {1, 3});
    RebuildGroupPortfolio(group);
    // Cleared so the later check of changed proves that the delete set it.
    group->changed = 0;
    ShareList* first = CreateShareList(1, 0, kFamilyShares, nullptr, true);
    ShareList* second = CreateShareList(1, 0, kFamilyShares, nullptr, true);
    // Both lists show the group. The second is given 4 where the first gets 0, and its current row
    // is expected to be 0 after the delete.
    SetShareListSource(first, group, 0, 0, true, false);
    SetShareListSource(second, group, 4, 0, true, false);
    ASSERT_EQ(ShareListCount(first), 5);
    ASSERT_EQ(ShareListCount(second), 5);

    CPortfolioChooser chooser;
    chooser.SetPortfolioChooserMode(0);
    chooser.SetShowDelete(true);
    SetModalDialogRunner([&](QDialog& d) {
        auto& inner = static_cast<CPortfolioChooser&>(d);
        Select(inner.portfolioList(), "Income");
        inner.accept();
        return inner.result();
    });
    boxes_.queue(MsgAnswer::Yes);
    // Deletes Income through the nested chooser the runner answers, confirmed by the queued Yes.
    Control<QPushButton>(chooser, 3)->click();
    ASSERT_EQ(FindPortfolioByNumber(2), nullptr);
    chooser.reject();

    // Only Growth (key 1) remains, so the group holds its two shares.
    EXPECT_EQ(GroupMemberKeys(*group), std::vector<uint16_t>{1});
    EXPECT_EQ(CountPortfolioEntries(*group), 2u);
    EXPECT_TRUE(group->changed) << "the group's totals are worked out again at its next refresh";
    for (ShareList* list : {first, second}) {
        ASSERT_EQ(ShareListCount(list), 2);
        // Shares 1 and 2 sum to 3 in either order, so the check does not depend on row order.
        EXPECT_EQ(EntryRecordId(list->entries[0]) + EntryRecordId(list->entries[1]), 3);
    }
    EXPECT_EQ(second->current, 0) << "a list on a share the group no longer holds moves to its first row";
}

// A toolbar shortcut to a deleted portfolio moves to the first user or group portfolio left, never to
// a pre-set list at the head of the chain; with none left it is not moved.
TEST_F(Chooser, AShortcutToADeletedPortfolioMovesToAUserPortfolio)
{
    // std::exchange installs a logging hook and keeps the old one. Deleting 0, then 5, then 2 logs
    // both 0 and 5 moving to 2. When Income goes, only presets are left, so nothing is logged.
    std::vector<std::pair<uint16_t, uint16_t>> moved;
    auto kept = std::exchange(GetPortfolioRoutineHooks().replaceShortcuts,
                              [&moved](uint16_t removed, uint16_t replacement) { moved.emplace_back(removed, replacement); });
    for (uint16_t number : {0, 5, 2})
        DeletePortfolio(FindPortfolioByNumber(number));
    // Put back before the checks. The logging lambda refers to moved, a local of this test.
    GetPortfolioRoutineHooks().replaceShortcuts = std::move(kept);
    EXPECT_EQ(moved, (std::vector<std::pair<uint16_t, uint16_t>>{{0, 2}, {5, 2}}));
}

} // namespace

namespace {

// Calls NewGroupPortfolio directly. The adjustMembers hook picks Growth and Income (keys 1 and 3).
// The group takes 1, the lowest free number, and its name is asked once, with kNameNewGroup.
TEST_F(Chooser, ANewGroupTakesItsMembersHoldings)
{
    names_ = {"Both"};
    dialogs_.adjustMembers = [](Portfolio& group) {
        SetGroupMemberKeys(group, {1, 3});
        return true;
    };
    // dialogs_ was changed after SetUp installed it, so it is installed again here.
    SetPortfolioDialogHooks(dialogs_);
    Portfolio* group = NewGroupPortfolio();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->number, 1);
    EXPECT_EQ(group->type, kGroupPortfolio);
    EXPECT_EQ(GroupMemberKeys(*group), (std::vector<uint16_t>{1, 3}));
    EXPECT_EQ(askedModes_, std::vector<int>{kNameNewGroup});
}

} // namespace

// A single left click on an entry accepts the chooser. Income in list 1061 answers number 2.
// Momentum in filter list 1063 answers 0xFF05, the kFilterPreset portfolio SetUp adds.
TEST_F(Chooser, OneClickOnAnEntryChoosesItFromEitherList)
{
    struct Case {
        int list;
        const char* entry;
        uint16_t chosenNumber; // the portfolio answered
    };
    for (const Case& c : {Case{1061, "Income", 2}, Case{1063, "Momentum", 0xFF05}}) {
        ChooserAdvanced() = true;
        CPortfolioChooser chooser;
        chooser.SetPortfolioChooserMode(0);
        // Shown and events processed, so items have real visual rects and the viewport receives
        // the synthetic click.
        chooser.show();
        QApplication::processEvents();
        QListWidget* list = Control<QListWidget>(chooser, c.list);
        const QList<QListWidgetItem*> found = list->findItems(QString::fromLatin1(c.entry), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << c.entry;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
        EXPECT_EQ(chooser.result(), QDialog::Accepted) << c.entry;
        ASSERT_NE(ChosenPortfolio(), nullptr) << c.entry;
        EXPECT_EQ(ChosenPortfolio()->number, c.chosenNumber) << c.entry;
    }
}
