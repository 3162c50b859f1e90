// A small race for the HUD controllers' tests: n cars (the first a local human) with play
// components, the race current while the fixture lives, and helpers that send the race's
// events as the race core sends them.
#pragma once
#include <memory>

#include "libs/gamelib/RaceEvents.h"
#include "libs/gamelib/VData.h"
#include "libs/gamelib/tests/PlayTestSupport.h"

namespace HudTest {

struct HudRace {
    explicit HudRace(int n = 2, int laps = 1) : rig(n, laps) { rig.race.Activate(); }
    ~HudRace() { CurrentRace = nullptr; }

    CRace& Race() { return rig.race; }
    VData* Entry(int i) { return rig.race.GetVData(i); }
    CXR_BaseVehicle* Car(int i) { return rig.manager->GetVehicle(i); }
    CAbsVehicleResults& Results(int i) { return rig.Results(i); }
    CVehicleCfg& Config(int i) { return *rig.settings.Partecipant[size_t(i)]; }
    void Send(int event, uintptr_t argument = 0) { rig.race.Notify(event, argument); }
    void SendEntry(int event, int i) { Send(event, uintptr_t(Entry(i))); }
    void SendPartial(int i, int split)
    {
        RacePartialEvent e{Entry(i), split};
        Send(RaceEvent_PartialTime, uintptr_t(&e));
    }
    void SendCounter(int event, int i, int value, int kind)
    {
        RaceCounterEvent e{Entry(i), value, kind};
        Send(event, uintptr_t(&e));
    }

    RaceTest::PlayRig rig;
};

// A full field without play rules (up to 21 cars, the first a local human), current while
// it lives: enough for the standings, which read the participants' results.
struct FieldRace {
    explicit FieldRace(int n)
    {
        RaceTest::FillSettings(settings, n);
        race.SetComponentsFile(nullptr);
        EXPECT_TRUE(race.Init(&settings));
        race.Activate();
    }
    ~FieldRace() { CurrentRace = nullptr; }
    VData* Entry(int i) { return race.GetVData(i); }
    CXR_BaseVehicle* Car(int i) { return race.GetVehicleManager()->GetVehicle(i); }
    CAbsVehicleResults& Results(int i) { return settings.Partecipant[size_t(i)]->Results; }
    void SendPartial(int i, int split)
    {
        RacePartialEvent e{Entry(i), split};
        race.Notify(RaceEvent_PartialTime, uintptr_t(&e));
    }

    CAbsRaceSettings settings; // outlives the race
    RaceTest::TestRace race;
};

} // namespace HudTest
