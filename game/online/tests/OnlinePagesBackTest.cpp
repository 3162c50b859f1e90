// The pad's back on the online pages: it presses the page's back button, whose "BACK" reaches
// the page's controller, and each controller leaves its page with the label "BACK" (the time
// records, the rankings, the progression table, the friends list and the lobby's match
// options); other events fire nothing of the kind.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fsm/ViewController.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/online/controllers/OL_FriendsListController.h"
#include "game/online/controllers/OL_LeaderboardBaseController.h"
#include "game/online/controllers/OL_LeaderboardGhostController.h"
#include "game/online/controllers/OL_MatchOptionsController.h"
#include "game/online/controllers/OL_ProgressionTableController.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Variant.h"

namespace online_pages_back_test {

using Make = std::function<std::unique_ptr<ViewController>(RecordingFlow&)>;

template <typename Controller>
Make Maker()
{
    return [](RecordingFlow& flow) { return std::make_unique<Controller>(nullptr, nullptr, &flow, nullptr); };
}

TEST(OnlinePagesBack, EachPagesBackButtonLeavesItsPage)
{
    const struct {
        const char* page;
        Make make;
    } pages[] = {
        {"rankings", Maker<OL_LeaderboardBaseController>()},
        {"time records", Maker<OL_LeaderboardGhostController>()},
        {"progression", Maker<OL_ProgressionTableController>()},
        {"friends", Maker<OL_FriendsListController>()},
        {"match options", Maker<OL_MatchOptionsController>()},
    };
    for (const auto& each : pages) {
        RecordingFlow flow;
        std::unique_ptr<ViewController> controller = each.make(flow);
        controller->SendEvent("GOTO_NOWHERE", ZUN::GVariant(), ZUN::CObjectId());
        EXPECT_TRUE(flow.labels.empty()) << each.page;
        controller->SendEvent("BACK", ZUN::GVariant(), ZUN::CObjectId());
        EXPECT_EQ(flow.labels, (std::vector<std::string>{"BACK"})) << each.page;
    }
}

} // namespace online_pages_back_test
