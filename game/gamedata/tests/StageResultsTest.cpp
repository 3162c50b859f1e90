// Stage records between a race's vehicle results and the event's results: what a finish,
// a wreck or a retirement leaves, and which stage records copy into which.
#include <gtest/gtest.h>

#include <cmath>

#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/PowerStageItemResults.h"
#include "game/gamedata/results/RaceResult.h"
#include "game/gamedata/results/SuperSingleStageItemResults.h"

using GameData::LapResults;
using GameData::SectorTime;
using GameData::SingleStageItemResults;

namespace {

// Checks how stage records take over a vehicle's race results, hand them back and copy into one
// another. StageVehicle builds the usual input; SetFromVehicleResults turns it into a record, and
// WriteVehicleResults fills a vehicle from that record again. The tests with RaceResult and
// EventResult do the same through pools, where items are created first, then participants added,
// and only then results set. In the records -1 means no time, while a vehicle may also carry 0 for
// it. The remaining tests cover sector counts, the wreck events and the reflection data.
const ZUN::CObjectId kStageDriver("STAGE_DRIVER");
ParticipantId StageRacer(const char* name) { return ParticipantId(ZUN::CObjectId(name)); }

// Gives a vehicle with a race time of 200, a penalty of 10 and four splits. The second split is 0
// so that records have to turn it into no time, and the splits add up to 150, so a total computed
// from them would not pass for the race time.
CAbsVehicleResults StageVehicle(bool finish, bool wreck)
{
    CAbsVehicleResults v;
    v.bFinish = finish;
    v.bWreck = wreck;
    v.fRaceTime = 200.0f;
    v.fPenaltyTime = 10.0f;
    const float splits[4] = {50.0f, 0.0f, 40.0f, 60.0f};
    for (int i = 0; i < 4; ++i) v.fBestPartialTime[i] = splits[i];
    return v;
}

// Dereferences the sector unchecked, so i must be below the record's sector count; GetSector gives
// null from there on.
float StageSector(const SingleStageItemResults& r, uint32_t i) { return r.GetLapResults().GetSector(i)->Get(); }

} // namespace

TEST(SectorTime, OnlyAPositiveTimeIsStored)
{
    EXPECT_EQ(SectorTime().Get(), -1.0f);
    // NaN compares false with everything: a test for f > 0 turns it away, whereas one for f <= 0
    // would let it through.
    const float none[] = {0.0f, -3.0f, std::nanf("")};
    for (float f : none) EXPECT_EQ(SectorTime(f).Get(), -1.0f) << f;
    EXPECT_EQ(SectorTime(12.5f).Get(), 12.5f);
}

TEST(LapResults, SectorCountGrowsWithNoTimesAndShrinksFromTheEnd)
{
    LapResults lap(4);
    ZUN::CGrowableArray<SectorTime> times{SectorTime(1.0f), SectorTime(2.0f), SectorTime(3.0f), SectorTime(4.0f)};
    lap.SetTimes(times, 10.0f);
    // A count of zero is refused and leaves the four sectors in place.
    EXPECT_FALSE(lap.SetNumSectors(0));
    EXPECT_EQ(lap.GetNumSectors(), 4u);
    ASSERT_TRUE(lap.SetNumSectors(2));
    EXPECT_EQ(lap.GetSector(2), nullptr);
    EXPECT_EQ(lap.GetSector(1)->Get(), 2.0f);
    // Sectors 2 and 3 held 3 and 4 before the cut; growing again must give -1 there, not the old
    // times.
    ASSERT_TRUE(lap.SetNumSectors(6));
    for (uint32_t i = 2; i < 6; ++i) EXPECT_EQ(lap.GetSector(i)->Get(), -1.0f) << i;
    EXPECT_EQ(lap.GetSector(6), nullptr);
    // The total is kept apart from the sectors: it is still 10 although the times left add up to 1
    // + 2 = 3.
    EXPECT_EQ(lap.GetTotalLapTime(), 10.0f);
}

TEST(LapResults, NoTotalCountsAsFasterSoCallersAskHasTotalFirst)
{
    LapResults a, b, none;
    a.SetTotalLapTime(60.0f);
    b.SetTotalLapTime(61.5f);
    EXPECT_TRUE(a.IsFasterThan(b));
    EXPECT_FALSE(b.IsFasterThan(a));
    // The comparison is strict, so a tie is faster in neither direction and has to be found with
    // HasSameTotal.
    EXPECT_FALSE(a.IsFasterThan(a));
    EXPECT_TRUE(a.HasSameTotal(a));
    EXPECT_FALSE(none.HasTotal());
    // A missing total reads as -1, which is less than 60, so ranking without asking HasTotal would
    // put a lap with no time in front.
    EXPECT_TRUE(none.IsFasterThan(a));
    a.SetTotalLapTime(0.0f);
    EXPECT_FALSE(a.HasTotal()) << "a time of 0 is none";
}

TEST(SingleStageItemResults, VehicleOutcomesGiveRetiredWreckedOrTimes)
{
    // The first two flags are the vehicle's input, the last two the state expected of the record.
    struct Case { bool finish, wreck, retired, wrecked; };
    // Retired needs neither a finish nor a wreck, and wrecked needs both. In the third row a wreck
    // without a finish gives neither mark, yet the record still takes the times.
    const Case cases[] = {
        {false, false, true, false},
        {true, true, false, true},
        {false, true, false, false},
        {true, false, false, false},
    };
    for (const Case& c : cases) {
        SingleStageItemResults r;
        r.SetFromVehicleResults(StageRacer("A"), kStageDriver, StageVehicle(c.finish, c.wreck));
        SCOPED_TRACE(testing::Message() << c.finish << c.wreck);
        EXPECT_EQ(r.IsRetired(), c.retired);
        EXPECT_EQ(r.IsWrecked(), c.wrecked);
        EXPECT_EQ(r.GetPenaltyTime(), 10.0f) << "the penalty is taken over in every case";
        EXPECT_TRUE(r.GetParticipant().IsEqual(StageRacer("A")));
        // Retirement discards times the vehicle did have: the input carries 200 and its splits in
        // this case too.
        if (c.retired) {
            EXPECT_EQ(r.GetLapResults().GetTotalLapTime(), -1.0f);
            for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(StageSector(r, i), -1.0f) << i;
        } else {
            EXPECT_EQ(r.GetLapResults().GetTotalLapTime(), 200.0f);
            EXPECT_EQ(StageSector(r, 0), 50.0f);
            EXPECT_EQ(StageSector(r, 1), -1.0f) << "a split of 0 is no time";
            EXPECT_EQ(StageSector(r, 3), 60.0f);
        }
    }
    CAbsVehicleResults noTime = StageVehicle(true, false);
    // A finish alone gives no total: a race time of 0 is no time, just like a split of 0.
    noTime.fRaceTime = 0.0f;
    SingleStageItemResults r;
    r.SetFromVehicleResults(StageRacer("A"), kStageDriver, noTime);
    EXPECT_EQ(r.GetLapResults().GetTotalLapTime(), -1.0f);
}

TEST(SingleStageItemResults, WritingBackGivesTheScreensTheRecordsState)
{
    SingleStageItemResults wrecked;
    wrecked.SetFromVehicleResults(StageRacer("A"), kStageDriver, StageVehicle(true, true));
    CAbsVehicleResults out;
    // Preset to another reason, so the value checked below must come from the write.
    out.eWreckReason = EXR_WR_INVALID;
    wrecked.WriteVehicleResults(out);
    EXPECT_TRUE(out.bWreck);
    EXPECT_EQ(out.eWreckReason, EXR_WR_BIKE_DAMAGED);
    EXPECT_TRUE(out.bFinish);
    EXPECT_EQ(out.fRaceTime, 200.0f);
    // The record has a single total, which fills both the race time and the lap time.
    EXPECT_EQ(out.fLapTime, 200.0f);
    EXPECT_EQ(out.fPartialLapTime[2], 40.0f);
    // The round trip isn't exact: the split went in as 0 and comes back as -1.
    EXPECT_EQ(out.fBestPartialTime[1], -1.0f);
    EXPECT_EQ(out.fPenaltyTime, 10.0f);

    SingleStageItemResults retired;
    retired.SetFromVehicleResults(StageRacer("A"), kStageDriver, StageVehicle(false, false));
    // The target starts finished, wrecked and with times, the opposite of the record, so a write
    // that only sets marks and never clears them would fail here.
    CAbsVehicleResults back = StageVehicle(true, true);
    back.eWreckReason = EXR_WR_BIKE_DAMAGED;
    retired.WriteVehicleResults(back);
    EXPECT_FALSE(back.bFinish);
    EXPECT_FALSE(back.bWreck);
    EXPECT_EQ(back.eWreckReason, EXR_WR_INVALID);
    EXPECT_EQ(back.fRaceTime, -1.0f);
    EXPECT_EQ(back.fLapTime, -1.0f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(back.fPartialLapTime[i], -1.0f) << i;
}

TEST(SingleStageItemResults, ARecordWithFewerSectorsWritesNoTimeForTheMissingOnes)
{
    SingleStageItemResults r;
    r.SetFromVehicleResults(StageRacer("A"), kStageDriver, StageVehicle(true, false));
    // Cut after filling, so the record keeps 50 and the missing second split, while 40 and 60 are
    // gone.
    ASSERT_TRUE(r.GetLapResults().SetNumSectors(2));
    CAbsVehicleResults out;
    r.WriteVehicleResults(out);
    EXPECT_EQ(out.fBestPartialTime[0], 50.0f);
    // The record has no sector 3, and GetSector would give null for it; the write still has to put
    // -1 in the vehicle's fourth slot.
    EXPECT_EQ(out.fBestPartialTime[3], -1.0f);
}

TEST(SingleStageItemResults, ClearKeepsThePenaltyAndResetForgetsTheIds)
{
    SingleStageItemResults r;
    r.SetFromVehicleResults(StageRacer("A"), kStageDriver, StageVehicle(true, true));
    // Drops the wreck mark, the total of 200 and the splits, but the penalty of 10 and the
    // participant stay, so a caller who wants the penalty gone can't rely on this call.
    r.Clear();
    EXPECT_FALSE(r.IsWrecked());
    EXPECT_FALSE(r.GetLapResults().HasTotal());
    EXPECT_EQ(StageSector(r, 0), -1.0f);
    EXPECT_EQ(r.GetPenaltyTime(), 10.0f);
    EXPECT_TRUE(r.GetParticipant().IsEqual(StageRacer("A")));
    r.Reset();
    EXPECT_FALSE(r.GetParticipant().IsEqual(StageRacer("A")));
}

TEST(SingleStageItemResults, RetirementSticksAcrossTheRacesOfAStage)
{
    GameData::RaceResult stage, heat;
    ASSERT_TRUE(stage.CreateItems<SingleStageItemResults>(2));
    ASSERT_TRUE(heat.CreateItems<SingleStageItemResults>(2));
    // A participant has to be added before a result can be set for him; B, who is never added, is
    // refused at the end of the test.
    ASSERT_TRUE(stage.AddResult(StageRacer("A"), kStageDriver));
    ASSERT_TRUE(heat.AddResult(StageRacer("A"), kStageDriver));
    ASSERT_TRUE(stage.SetResult(StageRacer("A"), kStageDriver, StageVehicle(true, false), false));
    // The last argument becomes the record's static mark, read on the next line.
    ASSERT_TRUE(heat.SetResult(StageRacer("A"), kStageDriver, StageVehicle(false, false), true));
    EXPECT_TRUE(heat.GetResult(0)->IsStatic());

    // The stage held a finish in 200; one retired heat is enough to mark it retired and take that
    // total away.
    stage.AccumulateFrom(heat);
    // The cast relies on CreateItems having made this class. The pointer is read again after the
    // second accumulation, so records must stay where they are in the pool.
    auto* a = static_cast<SingleStageItemResults*>(stage.GetResult(0));
    EXPECT_TRUE(a->IsRetired());
    EXPECT_FALSE(a->GetLapResults().HasTotal());

    ASSERT_TRUE(heat.SetResult(StageRacer("A"), kStageDriver, StageVehicle(true, false), false));
    stage.AccumulateFrom(heat);
    EXPECT_TRUE(a->IsRetired()) << "a later finish does not undo the retirement";
    EXPECT_FALSE(a->GetLapResults().HasTotal());

    CAbsVehicleResults out;
    // The return value only tells whether the participant was found: it is true for A although he
    // retired, and false for B.
    EXPECT_TRUE(stage.WriteResult(StageRacer("A"), out));
    EXPECT_FALSE(out.bFinish);
    EXPECT_FALSE(stage.SetResult(StageRacer("B"), kStageDriver, StageVehicle(true, false), false));
    EXPECT_FALSE(stage.WriteResult(StageRacer("B"), out));
}

TEST(SingleStageItemResults, StageRecordsCopyWithinTheirFamilyOnly)
{
    GameData::SingleStageItemResults single;
    GameData::SuperSingleStageItemResults super;
    GameData::PowerStageItemResults power;
    power.SetFromVehicleResults(StageRacer("P"), kStageDriver, StageVehicle(true, true));

    EXPECT_TRUE(single.CopyFrom(power));
    EXPECT_TRUE(single.IsWrecked()) << "the unsaved wreck mark is copied too";
    EXPECT_EQ(single.GetLapResults().GetTotalLapTime(), 200.0f);
    // A penalty of 3 in place of the 10 taken from the vehicle shows that the copy back really
    // happened.
    single.SetPenaltyTime(3.0f);
    EXPECT_TRUE(power.CopyFrom(single));
    EXPECT_EQ(power.GetPenaltyTime(), 3.0f);
    EXPECT_FALSE(super.CopyFrom(power));
    EXPECT_FALSE(super.GetParticipant().IsEqual(StageRacer("P"))) << "a refused copy changes nothing";
    EXPECT_FALSE(super.CopyFrom(single));
    // The rule isn't symmetric: the plain record takes a super special one, which has just refused
    // the plain one.
    EXPECT_TRUE(single.CopyFrom(super));

    // The caller owns the clone and releases it with MemDeleteObject below. It comes back as the
    // base type, so the descriptor is what shows that the concrete class was kept.
    GameData::ItemResults* clone = power.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetTypeDescriptor(), &GameData::kPowerStageItemResultsType);
    EXPECT_EQ(static_cast<GameData::PowerStageItemResults*>(clone)->GetPenaltyTime(), 3.0f);
    MemDeleteObject(clone);
}

TEST(StageResultReflection, SavedMembersAndStructIds)
{
    using ZUN::Metadata::Class;
    struct Case { Class* cls; const char* name; uint64_t id; const char* member; };
    // Struct ids are hashes of the bare class name, whereas FindClass takes the name with its
    // namespace, so renaming a class affects both lookups.
    const Case cases[] = {
        {SingleStageItemResults::GetMetaClass(), "GameData::SingleStageItemResults",
         ZUN::Hash64("SingleStageItemResults"), "PenaltyTime"},
        {GameData::SuperSingleStageItemResults::GetMetaClass(), "GameData::SuperSingleStageItemResults",
         ZUN::Hash64("SuperSingleStageItemResults"), "Fake"},
        {GameData::PowerStageItemResults::GetMetaClass(), "GameData::PowerStageItemResults",
         ZUN::Hash64("PowerStageItemResults"), "fakeprop"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZUN::Metadata::FindClass(c.name), c.cls) << c.name;
        // The search starts at ItemResults, so a record class must be registered beneath it to be
        // found by its id.
        EXPECT_EQ(GameData::ItemResults::GetMetaClass()->FindSubclassByStructId(c.id), c.cls) << c.name;
        EXPECT_NE(c.cls->FindProperty(c.member), nullptr) << c.name;
        EXPECT_EQ(c.cls->FindProperty("Wrecked"), nullptr) << "the wreck mark is not saved";
    }
    const Class* lap = LapResults::GetMetaClass();
    ASSERT_NE(lap->FindProperty("SectorTime"), nullptr);
    // The number of sectors is part of the saved data, so a loaded record may arrive with a count
    // other than four; OnPostLoad deals with that.
    EXPECT_TRUE(lap->FindProperty("SectorTime")->bDynamicArray);
    EXPECT_EQ(ZUN::Metadata::FindClass("CAbsVehicleResults"), CAbsVehicleResults::GetMetaClass());
    EXPECT_NE(CAbsVehicleResults::GetMetaClass()->FindProperty("eWreckReason"), nullptr);
}

TEST(CAbsVehicleResults, WreckMarksAndValidRaceTime)
{
    // Static because a lambda without captures can't use an ordinary local variable.
    static int32_t s_sent;
    s_sent = 0; // each run of the test starts with nothing sent
    CAbsVehicleResults::SetRaceEventSender([](int32_t code) { s_sent = code; });
    CAbsVehicleResults v;
    // The first argument asks for the event and the second selects it: 0 reports an injured rider,
    // 1 a wreck. The wreck mark is set even when no event is asked for.
    EXPECT_EQ(v.SetWreck(false, 1), 1);
    EXPECT_EQ(s_sent, 0) << "no event without notify";
    EXPECT_TRUE(v.bWreck);
    v.SetWreck(true, 0);
    EXPECT_EQ(s_sent, CAbsVehicleResults::kEventRiderInjured);
    v.SetWreck(true, 1);
    EXPECT_EQ(s_sent, CAbsVehicleResults::kEventWrecked);
    // The sender belongs to the class, not to v, so leaving it set would make later tests call
    // this lambda.
    CAbsVehicleResults::SetRaceEventSender(nullptr);
    v.ClearWreck();
    EXPECT_FALSE(v.bWreck);
    EXPECT_EQ(v.eWreckReason, EXR_WR_INVALID);

    // Pairs of race time and expected answer: 12 is valid, while 0, negative times and 3600 itself
    // give -1.
    const float times[][2] = {{0.0f, -1.0f}, {12.0f, 12.0f}, {3600.0f, -1.0f}, {-5.0f, -1.0f}};
    for (const auto& t : times) {
        v.fRaceTime = t[0];
        EXPECT_EQ(v.GetValidRaceTime(), t[1]) << t[0];
    }
    v.Clear();
    // A cleared vehicle holds 0, not the -1 that records use for no time.
    EXPECT_EQ(v.fRaceTime, 0.0f);
    EXPECT_FALSE(v.bWreck);
}

TEST(StageResultPools, EachCreateMakesItsClassAndTheTypedGetterTakesOnlySuperSpecials)
{
    GameData::EventResult single, super, power;
    ASSERT_TRUE(single.CreateSingleStageItems(2));
    ASSERT_TRUE(super.CreateSuperSingleStageItems(2));
    ASSERT_TRUE(power.CreatePowerStageItems(2));
    EXPECT_FALSE(power.CreateSingleStageItems(2)) << "a pool is made once";
    EXPECT_EQ(single.GetItemClassId(), GameData::kSingleStageItemResultsType.GetId());
    EXPECT_EQ(super.GetItemClassId(), GameData::kSuperSingleStageItemResultsType.GetId());
    EXPECT_EQ(power.GetItemClassId(), GameData::kPowerStageItemResultsType.GetId());
    for (GameData::EventResult* r : {&single, &super, &power}) {
        ASSERT_TRUE(r->AddResult(StageRacer("A"), kStageDriver));
        // The pool decides the class of a record; the participant added has no say in it.
        EXPECT_EQ(r->GetResult(0)->GetTypeDescriptor()->GetId(), r->GetItemClassId());
    }
    EXPECT_NE(super.GetSuperSingleStageResult(0), nullptr);
    // The pool was made for two, but only one participant was added, and the getter goes by the
    // number added.
    EXPECT_EQ(super.GetSuperSingleStageResult(1), nullptr) << "past the count";
    // This pool and the next do have a record at index 0, so the null comes from the class check
    // and not from the index.
    EXPECT_EQ(single.GetSuperSingleStageResult(0), nullptr);
    EXPECT_EQ(power.GetSuperSingleStageResult(0), nullptr);
}

TEST(SingleStageItemResults, ARecordReadBackWithOtherSectorCountsGetsFourAgain)
{
    SingleStageItemResults loaded;
    loaded.SetFromVehicleResults(StageRacer("A"), kStageDriver, StageVehicle(true, false));
    ASSERT_TRUE(loaded.GetLapResults().SetNumSectors(2)) << "as a save edited by hand reads back";
    // Called by name through the class data, the way a record gets its repair after loading, since
    // no save is read here.
    ASSERT_TRUE(SingleStageItemResults::GetMetaClass()->InvokeAction(&loaded, "OnPostLoad"));
    ASSERT_EQ(loaded.GetLapResults().GetNumSectors(), 4u);
    EXPECT_EQ(StageSector(loaded, 0), 50.0f) << "the sectors it had keep their times";
    // This sector held 60 before the cut; restoring the count doesn't restore the time.
    EXPECT_EQ(StageSector(loaded, 3), -1.0f);

    SingleStageItemResults refilled;
    ASSERT_TRUE(refilled.GetLapResults().SetNumSectors(2));
    // The count has to return to four before the splits are copied, or 40 and 60 would find no
    // sector.
    refilled.SetFromVehicleResults(StageRacer("A"), kStageDriver, StageVehicle(true, false));
    ASSERT_EQ(refilled.GetLapResults().GetNumSectors(), 4u);
    EXPECT_EQ(StageSector(refilled, 3), 60.0f) << "all four splits are taken";

    SingleStageItemResults cleared;
    // The opposite case: a record with too many sectors is cut back to four, so index 4 no longer
    // exists.
    ASSERT_TRUE(cleared.GetLapResults().SetNumSectors(6));
    cleared.Clear();
    EXPECT_EQ(cleared.GetLapResults().GetNumSectors(), 4u);
    EXPECT_EQ(cleared.GetLapResults().GetSector(4), nullptr);
}
