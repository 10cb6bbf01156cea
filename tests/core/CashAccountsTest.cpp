// Cash accounts: numbering, the limit of 1000, the naming dialog, copying and removal.
#include "core/CashAccounts.h"

#include "support/FakeMessageBox.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Fixture for every test here: the account list, the naming dialog and the message boxes are
// shared program state, so each test starts with no accounts, no dialog and no boxes recorded.
class CashAccountsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Freeing the accounts after each test is what lets every test expect its first account to
        // get number 1.
        FreeCashAccounts();
        // With the dialog cleared, an empty name given to NewCashAccount in the next test meets no
        // dialog and is refused.
        SetNewCashAccountDialog({});
    }
    test::FakeMessageBox boxes_;
};

// Reads the numbers by walking the list from head along next, so the result is in list order, not
// number order.
std::vector<uint32_t> Numbers()
{
    std::vector<uint32_t> out;
    for (CashAccount* a = CashAccounts().head; a; a = a->next)
        out.push_back(a->number);
    return out;
}

} // namespace

TEST_F(CashAccountsTest, LowestFreeNumbersAndRemoval)
{
    CashAccount* a = NewCashAccount("Global Account");
    CashAccount* b = NewCashAccount("Second");
    CashAccount* c = NewCashAccount("Third");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->kind, -1);
    EXPECT_EQ(a->dataSize, kCashBlockBytes);
    EXPECT_EQ(a->data[0], 0);
    EXPECT_EQ(a->data[kCashBlockBytes - 1], 0);
    CashAccounts().current = a;

    // a is both the head and the current account; after removal the current one moves to b, the
    // account that followed it.
    RemoveCashAccount(a); // the head moves
    EXPECT_EQ(Numbers(), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(CashAccounts().current, b);
    // Numbers 2 and 3 are taken, so the free number 1 is reused, yet the new account still goes to
    // the end of the list.
    CashAccount* d = NewCashAccount("Fourth");
    EXPECT_EQ(d->number, 1u) << "the lowest free number";
    EXPECT_EQ(Numbers(), (std::vector<uint32_t>{2, 3, 1})) << "appended at the end";
    // Removing an account that is not in the list, or null, must leave all three accounts in
    // place.
    CashAccount stranger;
    RemoveCashAccount(&stranger);
    RemoveCashAccount(nullptr);
    EXPECT_EQ(Numbers().size(), 3u);
}

// Numbers run from 1 to 999: the account that would take number 1000 is refused.
TEST_F(CashAccountsTest, The999thAccountIsAllowedAndTheThousandthRefused)
{
    // These 998 accounts take numbers 1 to 998, so "last" gets 999.
    for (int i = 0; i < 998; ++i)
        ASSERT_NE(NewCashAccount("a"), nullptr);
    CashAccount* last = NewCashAccount("last");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->number, 999u);
    // The refused call returns null and shows one information box.
    EXPECT_EQ(NewCashAccount("one too many"), nullptr);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "Only 1000 cash accounts allowed");
    EXPECT_EQ(boxes_.shown()[0].icon, MsgIcon::Information);
}

TEST_F(CashAccountsTest, AnUnnamedAccountAsksTheDialog)
{
    EXPECT_EQ(NewCashAccount(""), nullptr) << "no dialog: cancelled";
    // A dialog that answers with an empty optional counts as Cancel: nothing is added and the list
    // stays empty.
    SetNewCashAccountDialog([] { return std::optional<NewCashAccountAnswer>(); });
    EXPECT_EQ(NewCashAccount(""), nullptr);
    EXPECT_EQ(CashAccounts().head, nullptr);
    SetNewCashAccountDialog([] { return std::optional<NewCashAccountAnswer>({"Savings", 3}); });
    CashAccount* named = NewCashAccount("");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->name, "Savings");
    EXPECT_EQ(named->kind, 3);
    EXPECT_EQ(named->number, 1u);
}

TEST_F(CashAccountsTest, CopiesDuplicateTheBlock)
{
    CashAccount* a = NewCashAccount("From");
    CashAccount* b = NewCashAccount("To");
    a->kind = 4;
    a->data[0] = 9;
    // With true, b takes a's name and a separate buffer holding the same bytes, but keeps its own
    // number and kind; with false, number and kind are copied as well, and a's link to b is
    // untouched.
    CopyCashAccount(*b, *a, true);
    EXPECT_EQ(b->name, "From");
    EXPECT_EQ(b->number, 2u);
    EXPECT_EQ(b->kind, -1);
    EXPECT_NE(b->data, a->data);
    EXPECT_EQ(b->data[0], 9);
    CopyCashAccount(*b, *a, false);
    EXPECT_EQ(b->number, 1u);
    EXPECT_EQ(b->kind, 4);
    EXPECT_EQ(a->next, b);
}
