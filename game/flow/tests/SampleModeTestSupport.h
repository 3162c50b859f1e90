// Shared by the game-mode controller tests: the sample game found from the disk's root, as
// the container tests find it, whatever installation root an earlier test left; the mode
// flow that records what a controller fires and sets; and the stage times of its drivers.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fsm/FSMParameterList.h"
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

} // namespace modetest
