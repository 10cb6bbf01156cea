// Tests of message boxes.
#include "platform/MessageBox.h"

#include "support/FakeMessageBox.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace qv;

TEST(MessageBox, DefaultAnswerFollowsTheDefaultButton)
{
    // Index 0 names the first button in the set's name, so OkCancel with 1 gives Cancel and
    // YesNoCancel with 2 gives Cancel.
    struct Case { MsgButtons buttons; int def; MsgAnswer answer; };
    const Case cases[] = {
        {MsgButtons::Ok, 0, MsgAnswer::Ok},          {MsgButtons::OkCancel, 1, MsgAnswer::Cancel},
        {MsgButtons::YesNo, 0, MsgAnswer::Yes},      {MsgButtons::YesNo, 1, MsgAnswer::No},
        {MsgButtons::YesNoCancel, 2, MsgAnswer::Cancel}, {MsgButtons::RetryCancel, 0, MsgAnswer::Retry},
        {MsgButtons::RetryCancel, 1, MsgAnswer::Cancel},
        // An index the box has no button at gives Cancel or No where there is one, never Yes.
        {MsgButtons::YesNo, 2, MsgAnswer::No},           {MsgButtons::YesNoCancel, 3, MsgAnswer::Cancel},
        {MsgButtons::OkCancel, -1, MsgAnswer::Cancel},   {MsgButtons::Ok, 1, MsgAnswer::Ok},
    };
    for (const Case& c : cases) {
        MessageRequest r;
        r.buttons = c.buttons;
        r.defaultButton = c.def;
        EXPECT_EQ(DefaultAnswer(r), c.answer);
    }
}

TEST(MessageBox, FakeRecordsTextsAndGivesQueuedAnswers)
{
    // While the fake lives it answers ShowMessage: queued answers go out first, and every text
    // asked is recorded in order.
    test::FakeMessageBox fake;
    fake.queue(MsgAnswer::No);
    EXPECT_EQ(ShowMessage("Save?", "Quorvantis", MsgButtons::YesNo), MsgAnswer::No);
    // With nothing left in the queue the answer is Yes, the first button of the YesNo box.
    EXPECT_EQ(ShowMessage("Again?", "", MsgButtons::YesNo), MsgAnswer::Yes);
    EXPECT_EQ(fake.texts(), (std::vector<std::string>{"Save?", "Again?"}));
}

TEST(MessageBox, AutoAnswerTakesTheDefaultWithoutAskingTheHost)
{
    test::FakeMessageBox fake;
    ::setenv("QV_AUTO_ANSWER", "1", 1);
    // With QV_AUTO_ANSWER set, ShowMessage returns the default answer, here No for index 1 of
    // YesNo.
    EXPECT_EQ(ShowMessage("Quit?", "", MsgButtons::YesNo, MsgIcon::Question, 1), MsgAnswer::No);
    ::unsetenv("QV_AUTO_ANSWER");
    // The fake saw no box, so the answer never came from the host.
    EXPECT_TRUE(fake.shown().empty());
}
