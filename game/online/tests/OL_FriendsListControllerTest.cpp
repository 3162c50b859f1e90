// The friends page's password events: a typed password is kept as its match key only (the
// key every match uses for that text), an empty one fires "EMPTY_PWD" and keeps the answer,
// a cancel forgets it; the join event fires its label, with its name compared exactly.
#include "game/online/controllers/OL_FriendsListController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "libs/network/match/NetSessionFormats.h"

namespace friends_list_test {

struct Labels : IFSMTransitionHandler {
    int32_t FireLabel(const char* label) override
    {
        fired.emplace_back(label);
        return 1;
    }
    void ExitDialogState(const char*) override {}
    std::vector<std::string> fired;
};

class FriendsPasswords : public ::testing::Test {
protected:
    Labels labels;
    OL_FriendsListController controller{nullptr, nullptr, &labels, nullptr};
};

TEST_F(FriendsPasswords, ATypedPasswordIsKeptAsTheMatchKeyOfItsText)
{
    controller.HandleEvent("OL_PASS_GOT_TEXT,s3cret, with a comma", ZUN::GVariant());
    EXPECT_EQ(controller.GetPasswordResponse(), NET::MakeMatchKey(u"s3cret, with a comma"));
    EXPECT_NE(controller.GetPasswordResponse(), NET::MakeMatchKey(u"s3cret"));
    EXPECT_FALSE(controller.GetPasswordResult()) << "true only while the page reads it";
    EXPECT_EQ(controller.GetRefreshCount(), 1);
    EXPECT_TRUE(labels.fired.empty());
}

TEST_F(FriendsPasswords, AnEmptyPasswordFiresEmptyPwdAndKeepsTheAnswer)
{
    controller.SetPasswordAnswer(77, true);
    for (const char* event : {"OL_PASS_GOT_TEXT", "OL_PASS_GOT_TEXT,"}) {
        SCOPED_TRACE(event);
        labels.fired.clear();
        controller.HandleEvent(event, ZUN::GVariant());
        EXPECT_EQ(labels.fired, (std::vector<std::string>{"EMPTY_PWD"}));
        EXPECT_EQ(controller.GetPasswordResponse(), 77u);
        EXPECT_FALSE(controller.GetPasswordResult());
    }
}

TEST_F(FriendsPasswords, ACancelForgetsTheAnswerAndEventNamesCompareWithCase)
{
    controller.SetPasswordAnswer(77, true);
    controller.HandleEvent("OL_PASS_CANCEL", ZUN::GVariant());
    EXPECT_EQ(controller.GetPasswordResponse(), 0u);
    EXPECT_FALSE(controller.GetPasswordResult());
    EXPECT_EQ(controller.GetRefreshCount(), 1);
    controller.HandleEvent("OL_REINPUT_PWD", ZUN::GVariant());
    EXPECT_EQ(controller.GetRefreshCount(), 2);

    controller.HandleEvent("join_friend", ZUN::GVariant());
    EXPECT_TRUE(labels.fired.empty());
    controller.HandleEvent("JOIN_FRIEND", ZUN::GVariant());
    EXPECT_EQ(labels.fired, (std::vector<std::string>{"JOIN_FRIEND"}));
}

} // namespace friends_list_test
