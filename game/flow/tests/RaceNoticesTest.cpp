// What the game observers hear from the portals manager while a race is started and left.
#include <gtest/gtest.h>

#include <vector>

#include "fsm/PortalsManager.h"
#include "game/audio/SoundManager.h"
#include "game/flow/race/RaceMacroController.h"
#include "libs/genericlib/IObject.h"
#include "libs/soundlib/Mixer.h"
#include "libs/soundlib/tests/SoundTestSupport.h"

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

// The race's sounds as the race macro controller switches them: the sound manager's one race
// flag and its game categories on from the start of the race to its exit, the ambience off.
class RaceSoundSwitch : public SoundTest::Fixture {
protected:
    void SetUp() override
    {
        SoundTest::Fixture::SetUp();
        CXR_SoundManager::DestroyInstance();
        Start();
    }
    void TearDown() override
    {
        CXR_SoundManager::DestroyInstance();
        SoundTest::Fixture::TearDown();
    }
    bool CategoriesOn(bool on) const
    {
        for (int category : {kSoundCategorySfx, kSoundCategoryEnvironment, kSoundCategoryEngine, kSoundCategoryEffects,
                             kSoundCategoryVoice})
            if (m_mixer->GetCategory(category)->enabled != on) return false;
        return true;
    }
};

TEST_F(RaceSoundSwitch, StartingTheRaceSwitchesItsSoundsOnAndExitingSwitchesThemOff)
{
    CXR_SoundManager* sounds = CXR_SoundManager::GetInstance();
    sounds->SetAmbienceOn(true);
    sounds->EnableGameSounds(false);
    RaceMacroController race(nullptr, 0);
    race.Activate();
    EXPECT_FALSE(sounds->IsRaceActive()) << "the controller's activation is not yet the race";
    race.StartRace();
    EXPECT_TRUE(sounds->IsRaceActive());
    EXPECT_FALSE(sounds->m_bAmbOn);
    EXPECT_TRUE(CategoriesOn(true));
    race.ExitRace();
    EXPECT_FALSE(sounds->IsRaceActive());
    EXPECT_FALSE(sounds->m_bAmbOn);
    EXPECT_TRUE(CategoriesOn(false));
    race.Deactivate();
}

} // namespace
