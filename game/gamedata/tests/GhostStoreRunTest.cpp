// The player's run written through a game mode's ghost store: it goes to the store's current
// slot under the slots' rules, the store's changed marks follow only the runs the slots took,
// stay set until cleared, and the selection marks ignore slots the store does not have.
#include <gtest/gtest.h>

#include <vector>

#include "game/gamedata/playermade/GhostStore.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "libs/iolib/DataIntegrity.h"

namespace ghoststoreruntest {

using GameData::GhostStore;
using GameData::PhantomDataSlots;

// Only the race time is set. The other results keep the defaults of CAbsVehicleResults, so the
// time alone tells one run from another.
CAbsVehicleResults RunOf(float seconds)
{
    CAbsVehicleResults r;
    r.fRaceTime = seconds;
    return r;
}

PhantomDataSlots::RunDescription Described()
{
    PhantomDataSlots::RunDescription d;
    d.driver = ZUN::CObjectId("DRIVER");
    d.vehicle = ZUN::CObjectId("CAR");
    d.track = ZUN::CObjectId("TRACK");
    return d;
}

// The integrity mark is global to the process. Clearing it on both ends keeps a mark left by an
// earlier test from refusing these runs, and the destructor also runs when an ASSERT leaves the
// test early.
struct IntegrityGuard {
    IntegrityGuard() { ClearDataIntegrityMark(); }
    ~IntegrityGuard() { ClearDataIntegrityMark(); }
};

TEST(GhostStoreRun, TheRunGoesToTheCurrentSlotAndTheMarksFollowOnlyStoredRuns)
{
    IntegrityGuard guard;
    // Two slots, a recording buffer of 8 bytes and a limit of 480 seconds. The refusal cases in
    // the next test sit just past these, with 9 bytes and 481 seconds.
    GhostStore store(2, 8, 480.0f);
    store.SetCurrentSlot(1);
    EXPECT_TRUE(store.StoreRun(RunOf(90.0f), Described(), {1, 2, 3}, false));
    const PhantomDataSlots::Slot* slot = store.GetSlots().GetSlot(1);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->header.m_bUsed);
    EXPECT_EQ(slot->header.TrackHash, ZUN::CObjectId("TRACK"));
    EXPECT_EQ(slot->header.Checksum, slot->header.ComputeChecksum());
    EXPECT_FALSE(store.GetSlots().GetSlot(0)->header.m_bUsed);
    EXPECT_TRUE(store.IsAnySlotChanged());
    EXPECT_FALSE(store.IsSlot0Changed()) << "slot 1 is no improvement of slot 0";

    // A slower run is refused but the store stays changed until the game flow clears it.
    EXPECT_TRUE(store.StoreRun(RunOf(95.0f), Described(), {4}, false));
    // StoreRun returned true for the refused run because it reports the store's changed mark,
    // which the 90 second run had set. The kept time is what proves the refusal.
    EXPECT_FLOAT_EQ(slot->header.VehicleResults.fRaceTime, 90.0f);
    store.ClearChanged();
    EXPECT_FALSE(store.IsAnySlotChanged());
    EXPECT_FALSE(store.StoreRun(RunOf(95.0f), Described(), {4}, false)) << "refused after the clear: unchanged";
    EXPECT_FALSE(store.IsAnySlotChanged());
    // The last argument stores the run even though 95 seconds is slower than the 90 in the slot.
    EXPECT_TRUE(store.StoreRun(RunOf(95.0f), Described(), {4}, true)) << "forced";

    store.ClearChanged();
    store.SetCurrentSlot(0);
    // Slot 0 is still empty, so 80 seconds has nothing to beat.
    EXPECT_TRUE(store.StoreRun(RunOf(80.0f), Described(), {5}, false));
    EXPECT_TRUE(store.IsSlot0Changed());
}

TEST(GhostStoreRun, RunsTheSlotsRefuseLeaveTheStoreUnchanged)
{
    IntegrityGuard guard;
    struct Case {
        const char* what;
        float seconds;
        std::vector<uint8_t> recording;
        bool modified;
    };
    const Case cases[] = {
        {"no time", 0.0f, {1}, false},
        {"over the limit", 481.0f, {1}, false},
        {"a recording longer than the buffer", 60.0f, std::vector<uint8_t>(9, 1), false},
        {"modified game data", 60.0f, {1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that only the last one runs with a mark. Its 60 seconds and
        // single byte would otherwise be accepted.
        ClearDataIntegrityMark();
        if (c.modified) ASSERT_TRUE(OnDataArchiveCheckFailed("data.mix"));
        GhostStore store(2, 8, 480.0f);
        EXPECT_FALSE(store.StoreRun(RunOf(c.seconds), Described(), c.recording, false));
        EXPECT_FALSE(store.IsAnySlotChanged());
        EXPECT_FALSE(store.GetSlots().GetSlot(0)->header.m_bUsed);
    }
}

TEST(GhostStoreRun, SelectionMarksOutsideTheSlotsAreIgnored)
{
    GhostStore store(2, 8, 480.0f);
    EXPECT_EQ(store.GetSlotCount(), 2);
    // Valid slots are 0 and 1, so 5 and -1 lie past both ends. HasNewGhost is checked before slot
    // 1 is marked, because afterwards it would be true anyway.
    store.SetNewGhost(5, 1);
    store.SetNewGhost(-1, 1);
    EXPECT_FALSE(store.HasNewGhost());
    EXPECT_EQ(store.GetNewGhost(5), 0);
    EXPECT_EQ(store.GetNewGhost(-1), 0);
    store.SetNewGhost(1, 1);
    EXPECT_EQ(store.GetNewGhost(1), 1);
    EXPECT_TRUE(store.HasNewGhost());
}

} // namespace ghoststoreruntest
