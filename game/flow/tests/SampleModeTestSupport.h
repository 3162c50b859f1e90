// Shared by the game-mode controller tests: the sample game found from the disk's root, as
// the container tests find it, whatever installation root an earlier test left; the mode
// flow that records what a controller fires and sets; and the stage times of its drivers.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fsm/FSMParameterList.h"
#include "game/flow/director/MainMenuMacroController.h"
#include "game/gamedata/config/MainMenuConfig.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/containers/RaceEvent.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/genericlib/DataPackageClass.h"
#include "game/gamedata/containers/tests/ContainerTestSupport.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/EventResult.h"
#include "platform/engine/FilePaths.h"

namespace modetest {

using Steps = std::vector<std::string>;

// The mode's flow: the labels fired, in order, and the parameters set.
struct ModeFlow : IFSMLabelHandler, IFSMParameterHandler {
    void FireLabel(const FSMLabel& label) override { fired.push_back(std::string(label.view())); }
    void SetParameter(std::string_view name, bool value) override { list.Set(name, value); }
    bool GetParameter(std::string_view name, bool& o_value) const override { return list.Get(name, o_value); }
    FSMParameterList* GetParameterList() override { return &list; }
    // A parameter that must have been set.
    bool Param(std::string_view name) const
    {
        bool value = false;
        EXPECT_TRUE(list.Get(name, value)) << name;
        return value;
    }

    Steps fired;
    FSMParameterList list;
};

class SampleModeGame : public containerstest::SampleGame {
protected:
    void SetUp() override
    {
        savedRoot = ZUN::GetInstallRoot();
        ZUN::SetInstallRoot("/");
        containerstest::SampleGame::SetUp();
    }
    void TearDown() override
    {
        containerstest::SampleGame::TearDown();
        ZUN::SetInstallRoot(savedRoot.c_str());
    }

    // The configuration as the mode's menus leave it: the test's choices and options.
    template <class Config>
    void GiveChoices(Config& config)
    {
        config.GetPlayerChoice() = choice;
        config.SetOptions(&options);
        config.SetRaceOptions(&raceOptions);
    }
    // The mode fires into the flow and sets its parameters there, until released.
    template <class Mode>
    static void Connect(Mode& mode, ModeFlow& flow)
    {
        mode.SetLabelSink(&flow);
        mode.SetFsmParams(&flow);
    }
    template <class Mode>
    static void Release(Mode& mode)
    {
        mode.SetLabelSink(nullptr);
        mode.SetFsmParams(nullptr);
    }

    // The four drivers of a stage get their times: the first `players` are the players, the
    // others the sample's computer drivers in their slots; a time of 0 did not finish.
    static void SetStageTimes(GameData::EventResult& r, int32_t players, const std::array<float, 4>& times)
    {
        using namespace containerstest;
        const ZUN::CObjectId drivers[] = {kAubert, kLaine, kMorgan, kVirta};
        for (int32_t i = 0; i < 4; ++i) {
            const ParticipantId who = i < players ? Player(i) : ParticipantId(drivers[i]);
            CAbsVehicleResults v;
            v.fRaceTime = times[size_t(i)];
            v.bFinish = times[size_t(i)] > 0.0f;
            r.AddResult(who, drivers[i]);
            r.SetResult(who, drivers[i], v, false);
        }
    }

    std::string savedRoot;
};

// The package the main menu hands the mode it starts, as the game builds it: its blocks
// point at the main menu's records, the player's race options set to light damage and the
// opponents' level 2 (the defaults are full damage and level 0).
struct MainMenuPackage {
    MainMenuPackage()
    {
        GameData::RaceOptions& race = *menu.GetProgression()->GetRaceOptions();
        race.SetDamageMultiplier(ZUN::CObjectId("DAMAGE_LOW"));
        race.SetOpponentsLevel(2);
        menu.RegisterConfigBlocks(&package);
        menu.LoadConfigBlocks(&package);
    }
    GameData::RaceOptions* RaceOptions() const { return menu.GetProgression()->GetRaceOptions(); }
    // The player's last choices in the main menu's record, as a rally leaves them: the coast
    // rally, the official category, Sanna Laine at the wheel (not the roster's first driver).
    GameData::PlayerChoice& SetLastChoices()
    {
        GameData::PlayerChoice& last = *menu.GetProgression()->GetPlayerChoice();
        last.m_oRallyKey = ZUN::CObjectId("RALLY_SAMPLE_COAST");
        last.m_oTeamCategoryKey = ZUN::CObjectId("QEL");
        last.m_aoPilotKey[0] = containerstest::kLaine;
        return last;
    }

    CMainMenuMacroController menu;
    ZUN::Metadata::DataPackageClass package{"InformationsPackage"};
};

// The race a mode hands over is run with the main menu's race options: the event reads
// them (the opponents' level) and the race's settings carry the sample's light damage.
inline void ExpectThePlayersRaceOptions(const MainMenuPackage& menu, const GameData::RaceEvent* event,
                                        const CAbsRaceSettings& settings)
{
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->m_pRaceOptions, menu.RaceOptions());
    EXPECT_EQ(event->GetDifficulty(), 2);
    EXPECT_FLOAT_EQ(settings.DamageMultiplier, 0.5f);
    EXPECT_FLOAT_EQ(settings.GraphicalDamageMultiplier, 0.75f);
    EXPECT_FLOAT_EQ(settings.DamageImpulseMultiplier, 0.5f);
    EXPECT_FLOAT_EQ(settings.m_fWreckDamageMultiplier, 0.25f);
}

} // namespace modetest
