// The pace-note strip driven by a car on a straight stage: icons queued once each into the
// slots in turn, a restart that skips the icons behind the car, a rewind behind an icon, a
// queue that lost step with the strip, the slots' animation labels and the timing offset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "HudRaceSupport.h"
#include "game/overprints/PaceNoteController.h"
#include "game3d/graphic_component/dressing/GameConfig.h"
#include "libs/gamelib/CarAIComponent.h"
#include "libs/gamelib/RaceDistanceOverride.h"

namespace {

struct PaceNoteRig {
    PaceNoteRig()
    {
        RaceTest::DrawStage(race.rig.play->EditTrackSpline(0), 1000.0f);
        race.rig.play->UpdateSplineRecords();
        race.rig.Place(0, {0.0f, 0.0f, 0.0f});
        race.rig.play->StartRace();
        // Stage distances counted from the line's first sample.
        stageStart.Flag = 1;
        stageStart.Distance = 1000.0f;
        race.rig.Physics(0).GetEngine().m_sData.iGear = 2; // first gear
        race.Car(0)->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, &ai);
        config.m_PaceNoteIcons = {{0, "ic_left"}, {1, "ic_right"}};
        config.m_PaceNoteKeyIndices = {{ZUN::CObjectId("L3"), 0}, {ZUN::CObjectId("R2"), 1}};
        config.m_uiNotesSpecialDistance = 20;
        for (int i = 1; i <= 7; ++i) {
            CXR_PaceNoteIcon note;
            std::snprintf(note.PaceNoteType, sizeof note.PaceNoteType, "%s", i % 2 ? "L3" : "R2");
            note.Distance = 100.0f * float(i) + 0.4f; // whole metres: 100, 200 ...
            icons.PushBack(note);
        }
        controller = std::make_unique<PaceNoteController>(&config);
        controller->SetWidget(&strip);
        controller->SetTarget(race.Car(0));
        controller->SetIcons(&icons);
        controller->SetEnabled(true);
        controller->SetTimingOffset(0.0f);
    }
    ~PaceNoteRig() { race.Car(0)->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, nullptr); }
    // The car driven (or rewound) metre by metre to that stage distance, the strip updated
    // each frame; the play rules follow it sample by sample.
    void DriveTo(float distance)
    {
        const float step = distance >= at ? 1.0f : -1.0f;
        while (std::fabs(distance - at) > 1.0f) {
            at += step;
            Frame();
        }
        at = distance;
        Frame();
    }
    void Frame()
    {
        race.rig.Place(0, {0.0f, 0.0f, at});
        race.rig.Step();
        controller->Update(0.04f);
    }
    std::vector<int32_t> QueuedDistances() const
    {
        std::vector<int32_t> out;
        for (const auto& q : controller->GetQueue()) out.push_back(q.distance);
        return out;
    }

    HudTest::HudRace race{1};
    RaceDistanceOverride stageStart;
    float at = 0.0f;
    CXR_CarAIComponent ai;
    CXR_GameConfig config;
    ZUN::CGrowableArray<CXR_PaceNoteIcon> icons;
    Widgets::Racing::PaceNote strip{"MOV_arrows"};
    std::unique_ptr<PaceNoteController> controller;
};

TEST(PaceNoteController, EachIconIsQueuedOnceIntoTheSlotsInTurn)
{
    PaceNoteRig r;
    r.DriveTo(0.0f);
    EXPECT_EQ(r.QueuedDistances(), (std::vector<int32_t>{100})) << "the first icon shows before the car reaches it";
    EXPECT_EQ(r.strip.PeekSlot(0).icon, 0);
    r.DriveTo(50.0f);
    r.DriveTo(101.0f);
    r.DriveTo(102.0f);
    EXPECT_EQ(r.QueuedDistances(), (std::vector<int32_t>{100})) << "its whole-metre distance is queued once";
    std::vector<int> slots;
    for (float d : {201.0f, 301.0f, 401.0f}) r.DriveTo(d);
    for (const auto& q : r.controller->GetQueue()) slots.push_back(q.slot);
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 0}));
    // The first slot's clip reports that its icon came in.
    r.strip.ReportLabel("FRM_1_2");
    EXPECT_EQ(r.controller->GetQueue().front().state, PaceNoteController::kShown);
}

TEST(PaceNoteController, ARestartMidStageSkipsThePassedIconsAndShowsTheNextAtOnce)
{
    PaceNoteRig r;
    for (float d : {0.0f, 101.0f, 201.0f, 250.0f}) r.DriveTo(d);
    r.race.Send(RaceEvent_StateChanged, 1);
    EXPECT_EQ(r.controller->GetNextIcon(), 2);
    EXPECT_TRUE(r.controller->GetQueue().empty());
    r.DriveTo(251.0f);
    EXPECT_EQ(r.QueuedDistances(), (std::vector<int32_t>{300}));
}

TEST(PaceNoteController, GoingBackBehindAnIconClearsTheStrip)
{
    PaceNoteRig r;
    for (float d : {0.0f, 101.0f, 201.0f, 301.0f}) r.DriveTo(d);
    ASSERT_EQ(r.controller->GetNextIcon(), 3);
    const uint32_t clears = r.strip.GetClearCount();
    r.DriveTo(250.0f); // a rewind put the car back before the icon at 300
    EXPECT_GT(r.strip.GetClearCount(), clears);
    EXPECT_EQ(r.controller->GetNextIcon(), 2);
    EXPECT_EQ(r.QueuedDistances(), (std::vector<int32_t>{300})) << "the strip starts again from the next icon";
}

TEST(PaceNoteController, AQueueOfMoreThanFiveIsCleared)
{
    PaceNoteRig r;
    for (float d : {0.0f, 101.0f, 201.0f, 301.0f, 401.0f, 501.0f}) r.DriveTo(d);
    ASSERT_EQ(r.controller->GetQueue().size(), 5u);
    r.DriveTo(601.0f);
    ASSERT_EQ(r.controller->GetQueue().size(), 6u);
    const uint32_t clears = r.strip.GetClearCount();
    r.DriveTo(602.0f);
    EXPECT_EQ(r.strip.GetClearCount(), clears + 1);
    EXPECT_LE(r.controller->GetQueue().size(), 1u);
}

// The timing offset moves where each icon comes in: a delay of 30 m shows it 30 m later, an
// advance of 30 m that much earlier.
TEST(PaceNoteController, TheTimingOffsetMovesWhereEachIconComesIn)
{
    const float offsets[] = {0.0f, 30.0f, -30.0f};
    float cameIn[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        PaceNoteRig r;
        r.controller->SetTimingOffset(offsets[i]);
        EXPECT_FLOAT_EQ(r.controller->GetTimingOffset(), offsets[i]);
        r.DriveTo(0.0f);
        while (r.at < 300.0f && r.QueuedDistances().size() < 2) {
            r.at += 1.0f;
            r.Frame();
        }
        ASSERT_EQ(r.QueuedDistances(), (std::vector<int32_t>{100, 200})) << offsets[i];
        cameIn[i] = r.at;
    }
    EXPECT_FLOAT_EQ(cameIn[1] - cameIn[0], 30.0f) << "delayed";
    EXPECT_FLOAT_EQ(cameIn[2] - cameIn[0], -30.0f) << "in advance";
}

TEST(PaceNoteController, TheStripHidesInReverseAndAtTheRaceEnd)
{
    PaceNoteRig r;
    r.DriveTo(10.0f);
    EXPECT_TRUE(r.strip.IsVisible());
    r.race.rig.Physics(0).GetEngine().m_sData.iGear = 0;
    r.DriveTo(11.0f);
    EXPECT_FALSE(r.strip.IsVisible());
    r.race.rig.Physics(0).GetEngine().m_sData.iGear = 2;
    r.DriveTo(12.0f);
    EXPECT_TRUE(r.strip.IsVisible());
    r.race.Send(RaceEvent_RaceEnded);
    r.DriveTo(13.0f);
    EXPECT_FALSE(r.strip.IsVisible());
}

} // namespace
