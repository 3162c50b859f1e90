// What the game observers hear from the portals manager while a race is started and left.
#include <gtest/gtest.h>

#include <vector>

#include "fsm/PortalsManager.h"
#include "game/flow/race/RaceMacroController.h"
#include "libs/genericlib/IObject.h"

namespace {

// Notices of the portals manager, in the order they came.
class NoticeRecorder : public IObject {
public:
    NoticeRecorder() { PortalsManager::GetInstance()->AddObserver(this); }
    ~NoticeRecorder() override { PortalsManager::GetInstance()->RemoveObserver(this); }
    void OnNotify(IObject* source, int32_t event, uintptr_t) override
    {
        if (source == PortalsManager::GetInstance()) events.push_back(event);
    }
    void Release() override {}
    std::vector<int32_t> events;
};

TEST(RaceNotices, StartingTellsRunningAndLeavingTellsStoppedThenLeft)
{
    NoticeRecorder observer;
    RaceMacroController race(nullptr, 0);
    EXPECT_TRUE(observer.events.empty()) << "nothing before the race runs";
    race.StartRace();
    EXPECT_EQ(observer.events, std::vector<int32_t>{PortalsManager::kRaceRunning});
    race.ExitRace();
    EXPECT_EQ(observer.events,
              (std::vector<int32_t>{PortalsManager::kRaceRunning, PortalsManager::kRaceStopped, PortalsManager::kRaceLeft}));
    EXPECT_EQ(int(PortalsManager::kRaceStopped), 1);
    EXPECT_EQ(int(PortalsManager::kRaceLeft), 2);
}

} // namespace
