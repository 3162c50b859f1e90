// The achievements line of the program's run report: how many achievements are loaded and
// unlocked, and each number the service took by the name of the achievement that carries it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/reports/AchievementsRunReport.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/db/progression/tests/ProgressionTestSupport.h"
#include "platform/engine/FilePaths.h"

namespace {

// The achievements file is written in the test program's own folder, outside any
// installation: the whole disk is the root while it is read, whatever the tests before left.
struct AchievementsWholeDiskRoot {
    std::string saved = ZUN::GetInstallRoot();
    AchievementsWholeDiskRoot() { ZUN::SetInstallRoot("/"); }
    ~AchievementsWholeDiskRoot() { ZUN::SetInstallRoot(saved.empty() ? nullptr : saved.c_str()); }
};

TEST(AchievementsRunReport, NamesEachNumberTakenInItsOrderByTheAchievementThatCarriesIt)
{
    dblib::UnlockableMng manager;
    {
        AchievementsWholeDiskRoot root;
        progtest::Load(manager, R"(<Achievement Name="ACH_ONE" Context="A"><X360_Achievement_ID>1</X360_Achievement_ID></Achievement>
                                   <Achievement Name="ACH_TWO" Context="B"><X360_Achievement_ID>2</X360_Achievement_ID></Achievement>
                                   <Achievement Name="ACH_PLAIN" Context="C"/>
                                   <Achievement Name="ACH_PLAIN_TOO" Context="D"/>)");
    }
    ASSERT_EQ(manager.GetCount(), 4u);
    struct Case {
        const char* what;
        std::vector<const char*> events; // reported before the line is made
        std::vector<int32_t> taken;
        const char* line;
    } cases[] = {
        {"nothing taken", {}, {}, "4 loaded, 0 unlocked now; committed none"},
        {"in the order taken", {"B", "A"}, {2, 1}, "4 loaded, 2 unlocked now; committed ACH_TWO (2), ACH_ONE (1)"},
        {"a number no achievement carries", {}, {9}, "4 loaded, 0 unlocked now; committed unknown (9)"},
        {"no number: the first achievement without one", {"D"}, {-1}, "4 loaded, 1 unlocked now; committed ACH_PLAIN (-1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager.ResetAll();
        for (const char* event : c.events) manager.NotifyEvent(event, true);
        ZUN::CGrowableArray<int32_t> taken;
        for (int32_t number : c.taken) taken.PushBack(number);
        EXPECT_EQ(AchievementsRunReport::Describe(&manager, taken), c.line);
    }
}

TEST(AchievementsRunReport, WithoutTheGamesAchievementsEveryNumberIsUnknown)
{
    ZUN::CGrowableArray<int32_t> taken;
    taken.PushBack(3);
    EXPECT_EQ(AchievementsRunReport::Describe(nullptr, taken), "0 loaded, 0 unlocked now; committed unknown (3)");
}

} // namespace
