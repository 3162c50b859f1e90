// The ghost slots and the store the game modes keep them in: which fields the header check
// covers, when a finished drive replaces a stored ghost, copying a ghost between slots of
// two sizes, the loaded-ghost ids, the packed date, and the store's new-ghost and changed
// marks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/gamedata/playermade/GhostStore.h"
#include "game/gamedata/playermade/PhantomDataSlots.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/TimeUtils.h"
#include "libs/iolib/DataIntegrity.h"

using GameData::GhostStore;
using GameData::PhantomDataSlots;
using Struct = GameData::PhantomDataSlots::PhantomDataStruct;

namespace ghostslotstest {

// With the defaults this is a finished drive: no distance is left to the end and fast-forward was
// not used. A distance above 0 makes it an unfinished one.
CAbsVehicleResults Drive(float time, float distanceFromEnd = 0.0f, bool fastForward = false)
{
    CAbsVehicleResults r;
    r.fRaceTime = time;
    r.fRealDistanceFromEnd = distanceFromEnd;
    r.bFastForwardUsed = fastForward;
    return r;
}

// A used slot holding a drive of `time` seconds and a path of `bytes`.
Struct Ghost(float time, std::vector<uint8_t> bytes, int32_t bufferSize = 16)
{
    // The header's Checksum and team are not set here, so a test that needs a sealed header must
    // go through StoreRun.
    Struct s(bufferSize);
    s.header.VehicleResults = Drive(time);
    s.header.m_bUsed = true;
    s.header.DriverHash = ZUN::CObjectId("PILOT_A");
    s.header.VehicleHash = ZUN::CObjectId("CAR_A");
    s.header.TrackHash = ZUN::CObjectId("TRACK_A");
    s.header.CalendarTime = 0x0123'4567'89AB'CDEFull;
    s.SetPilotName(u"Ann");
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns a slot.
    EXPECT_TRUE(s.WriteBuffer(bytes));
    return s;
}

// Each test leaves the integrity mark as it found it (clear).
struct IntegrityMarkGuard {
    // The mark is shared by the whole program, and while it is set ShouldReplace refuses every
    // drive. Clearing it in a destructor also covers a test that an ASSERT ends early, so later
    // tests do not fail because of it.
    ~IntegrityMarkGuard() { ClearDataIntegrityMark(); }
};

TEST(GhostSlotChecksum, NameTeamAndGridPositionLeaveItWhileTheDriveTheDateAndTheIdsEnterIt)
{
    const Struct base = Ghost(61.5f, {});
    const uint64_t sum = base.ComputeChecksum();
    EXPECT_EQ(sum >> 32, 0u) << "only the low word carries the check";

    struct Case {
        const char* what;
        // A plain function pointer is enough because none of the lambdas below captures anything.
        void (*change)(PhantomDataSlots::Header&);
        bool changes;
    };
    // Adding 0.0004 to 61.5 does change the stored float, yet the sum must stay the same, so the
    // check takes the time in coarser steps than the float holds; 0.002 is enough to change it.
    const Case cases[] = {
        {"team", [](PhantomDataSlots::Header& h) { h.TeamHash = ZUN::CObjectId("TEAM_B"); }, false},
        {"name", [](PhantomDataSlots::Header& h) { h.PilotName[0] = u'Z'; }, false},
        {"grid", [](PhantomDataSlots::Header& h) { h.StartingGridPos = 7; }, false},
        {"time within half a millisecond", [](PhantomDataSlots::Header& h) { h.VehicleResults.fRaceTime += 0.0004f; }, false},
        {"time", [](PhantomDataSlots::Header& h) { h.VehicleResults.fRaceTime += 0.002f; }, true},
        {"version", [](PhantomDataSlots::Header& h) { h.Version = 3; }, true},
        {"date", [](PhantomDataSlots::Header& h) { h.CalendarTime ^= 0x10; }, true},
        {"track", [](PhantomDataSlots::Header& h) { h.TrackHash = ZUN::CObjectId("TRACK_B"); }, true},
        {"car", [](PhantomDataSlots::Header& h) { h.VehicleHash = ZUN::CObjectId("CAR_B"); }, true},
        {"driver", [](PhantomDataSlots::Header& h) { h.DriverHash = ZUN::CObjectId("PILOT_B"); }, true},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh copy, so a change that must not count is never mixed with
        // one that must.
        Struct changed = base;
        c.change(changed.header);
        EXPECT_EQ(changed.ComputeChecksum() != sum, c.changes) << c.what;
    }
}

TEST(GhostSlotReplace, OnlyAFinishedDriveUnderTheLimitReplacesAndAnEqualTimeDoes)
{
    // Needed because the end of this test sets the integrity mark.
    IntegrityMarkGuard guard;
    const Struct empty(16);
    const Struct stored = Ghost(80.0f, {1});
    Struct storedForwarded = Ghost(80.0f, {1});
    storedForwarded.header.VehicleResults.bFastForwardUsed = true;

    struct Case {
        const char* what;
        const Struct* slot;
        CAbsVehicleResults run;
        bool replaces;
    };
    // A clean drive of 95 s replaces the stored 80 s when that one was fast-forwarded, but with
    // both fast-forwarded the time decides again and 95 s is refused. The limit itself is
    // excluded: 480 s does not replace even an empty slot.
    const Case cases[] = {
        {"empty slot, finished", &empty, Drive(90.0f), true},
        {"empty slot, not at the end", &empty, Drive(50.0f, 3.0f), false},
        {"faster but not at the end", &stored, Drive(50.0f, 0.5f), false},
        {"equal time", &stored, Drive(80.0f), true},
        {"faster", &stored, Drive(79.0f), true},
        {"slower", &stored, Drive(80.5f), false},
        {"slower than a fast-forwarded ghost", &storedForwarded, Drive(95.0f), true},
        {"slower, both fast-forwarded", &storedForwarded, Drive(95.0f, 0.0f, true), false},
        {"at the limit", &empty, Drive(480.0f), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.slot->ShouldReplace(c.run, 480.0f), c.replaces) << c.what;

    // From here on the mark is set, so the table above has to be checked first.
    OnDataArchiveCheckFailed("data.mix");
    EXPECT_FALSE(empty.ShouldReplace(Drive(10.0f), 480.0f)) << "never while the game data is modified";
}

TEST(GhostSlots, ConstructionClearAndNamesFollowTheSlotsBufferSize)
{
    PhantomDataSlots slots(3, 24, 480.0f);
    ASSERT_EQ(slots.GetSlotCount(), 3);
    EXPECT_EQ(slots.GetBufferSize(), 24);
    // Valid indexes run from 0 to 2; the count itself and a negative index give null rather than
    // another slot.
    EXPECT_EQ(slots.GetSlot(3), nullptr);
    EXPECT_EQ(slots.GetSlot(-1), nullptr);
    EXPECT_EQ(slots.GetInputStream(3), nullptr);
    for (int32_t i = 0; i < 3; ++i) {
        const Struct& s = *slots.GetSlot(i);
        EXPECT_EQ(s.GetBufferSize(), 24);
        EXPECT_EQ(s.recording, std::vector<uint8_t>(24, 0));
        EXPECT_EQ(s.header.Version, 2);
        EXPECT_FALSE(s.header.m_bUsed);
        EXPECT_TRUE(s.header.TrackHash.IsEmpty());
    }

    // This reference is kept across ClearAll below, so the later checks look at the same slot
    // object and not at a replacement.
    Struct& s = *slots.GetSlot(1);
    std::u16string longName(200, u'x');
    s.SetPilotName(longName.c_str());
    // The 200 characters are cut to 127, which leaves room for the closing zero; the string on the
    // left is built up to that zero.
    EXPECT_EQ(std::u16string(s.header.PilotName), std::u16string(127, u'x'));
    ASSERT_TRUE(s.GetOutputStream().Write("\x05\x06", 2));
    uint8_t first = 0;
    // Reading a byte shows that the input stream sees what the output stream wrote, and moves the
    // position to 1, so the check for position 0 after ClearAll means something.
    ASSERT_TRUE(slots.GetInputStream(1)->Read(&first, 1));
    EXPECT_EQ(first, 5);
    s.header.m_bUsed = true;
    s.header.Checksum = 9;
    // Set away from the default so that ClearAll has to put 2 back; leaving the field alone or
    // zeroing it would both fail.
    s.header.Version = 1;

    slots.ClearAll();
    EXPECT_EQ(s.recording, std::vector<uint8_t>(24, 0));
    EXPECT_EQ(s.header.PilotName[0], 0);
    EXPECT_FALSE(s.header.m_bUsed);
    EXPECT_EQ(s.header.Checksum, 0u);
    EXPECT_EQ(s.header.Version, 2);
    EXPECT_EQ(slots.GetInputStream(1)->GetPosition(), 0u);
    EXPECT_EQ(s.GetOutputStream().GetSize(), 0u);
}

TEST(GhostSlots, StoreRefusesWhatDoesNotReplaceUnlessForcedAndCopiesTheSmallerBuffer)
{
    // Both slots hold 8 bytes, which the larger and smaller sources below are measured against.
    PhantomDataSlots slots(2, 8, 480.0f);
    const Struct slower = Ghost(90.0f, {1, 2, 3}, 8);
    ASSERT_TRUE(slots.Store(0, slower, false));
    EXPECT_TRUE(slots.GetSlot(0)->header.m_bUsed);
    EXPECT_EQ(std::u16string(slots.GetSlot(0)->header.PilotName), u"Ann");

    const Struct evenSlower = Ghost(95.0f, {7}, 8);
    // Slower than the stored 90 s, so without force nothing is written and the old time must still
    // be there.
    EXPECT_FALSE(slots.Store(0, evenSlower, false));
    EXPECT_EQ(slots.GetSlot(0)->header.VehicleResults.fRaceTime, 90.0f);
    EXPECT_TRUE(slots.Store(0, evenSlower, true)) << "forced";
    EXPECT_EQ(slots.GetSlot(0)->header.VehicleResults.fRaceTime, 95.0f);

    // Force skips the comparison with the stored ghost only; a missing slot and a ghost without a
    // time are refused all the same.
    EXPECT_FALSE(slots.Store(2, slower, true)) << "no such slot";
    EXPECT_FALSE(slots.Store(1, Ghost(0.0f, {}, 8), true)) << "no time";
    EXPECT_FALSE(slots.GetSlot(1)->header.m_bUsed);

    // A source of a larger buffer gives only what the slot holds; a smaller one fills the
    // start and leaves no older byte behind.
    const Struct large = Ghost(50.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 12);
    // Storing 12 bytes in a slot of 8 keeps the first 8; a longer buffer is cut here, not refused.
    ASSERT_TRUE(slots.Store(1, large, false));
    EXPECT_EQ(slots.GetSlot(1)->recording, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    const Struct small = Ghost(40.0f, {9, 9}, 2);
    ASSERT_TRUE(slots.Store(1, small, false));
    // The two new bytes are followed by zeros where 3 to 8 of the previous ghost stood. The slot
    // also keeps its own size of 8 and does not take over the source's 2.
    EXPECT_EQ(slots.GetSlot(1)->recording, (std::vector<uint8_t>{9, 9, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(slots.GetSlot(1)->GetBufferSize(), 8);
}

TEST(GhostSlots, WritingTheDriveSealsTheHeaderAndRefusesAPathLongerThanTheBuffer)
{
    PhantomDataSlots slots(1, 4, 480.0f);
    PhantomDataSlots::RunDescription d;
    d.pilotName = u"Bo";
    d.track = ZUN::CObjectId("TRACK_A");
    d.calendarTime = 77;
    // Five bytes do not fit in four, and a drive written directly is refused rather than cut as a
    // copied ghost is. The slot must stay unused afterwards, so the refusal may not leave a
    // half-filled header.
    EXPECT_FALSE(slots.StoreRun(0, Drive(60.0f), d, {1, 2, 3, 4, 5}, false));
    EXPECT_FALSE(slots.GetSlot(0)->header.m_bUsed);
    EXPECT_TRUE(slots.StoreRun(0, Drive(60.0f), d, {1, 2}, false));
    const Struct& s = *slots.GetSlot(0);
    EXPECT_EQ(s.recording, (std::vector<uint8_t>{1, 2, 0, 0}));
    EXPECT_EQ(s.header.Version, 2);
    EXPECT_EQ(s.header.CalendarTime, 77u);
    // Computing the sum again gives the stored one, so no field that enters the sum may be changed
    // after it has been sealed.
    EXPECT_EQ(s.header.Checksum, s.ComputeChecksum());
}

TEST(GhostSlots, LoadedGhostIdsNameTheFirstFourSlotsAndFallBackToTheFirst)
{
    // Slots 0 to 3 have a name of their own; 7 and -1 lie outside that range and get the name of
    // slot 0.
    const struct {
        int32_t slot;
        const char* name;
    } cases[] = {{0, "__Loaded_Phantom0__"}, {1, "__Loaded_Phantom1__"}, {2, "__Loaded_Phantom2__"},
                 {3, "__Loaded_Phantom3__"}, {7, "__Loaded_Phantom0__"}, {-1, "__Loaded_Phantom0__"}};
    for (const auto& c : cases) EXPECT_EQ(GameData::GetLoadedPhantomId(c.slot), ZUN::CObjectId(c.name)) << c.slot;
}

TEST(GhostSlots, TheWritingDatePacksAndUnpacks)
{
    // Most fields take their largest value, so one packed into too few bits, or spilling into its
    // neighbour, comes back changed.
    DateTime when;
    when.day = 31;
    when.month = 12;
    when.year = 2026;
    when.dayOfWeek = 4;
    when.hour = 23;
    when.minute = 59;
    when.second = 58;
    when.milliseconds = 999;
    const uint64_t packed = PackDateTime(when);
    // The hour takes bits 0 to 4, the day bits 27 to 31, the month bits 32 to 35 and the year bits
    // 36 to 51. Day, month and year touch without a gap: 27 + 5 = 32 and 32 + 4 = 36.
    EXPECT_EQ(packed & 0x1F, 23u);
    EXPECT_EQ((packed >> 27) & 0x1F, 31u);
    EXPECT_EQ((packed >> 32) & 0xF, 12u);
    EXPECT_EQ((packed >> 36) & 0xFFFF, 2026u);
    // The minute, second, milliseconds and day of the week have no bit position checked above; the
    // way back covers them.
    const DateTime back = UnpackDateTime(packed);
    EXPECT_EQ(back.day, 31);
    EXPECT_EQ(back.month, 12);
    EXPECT_EQ(back.year, 2026);
    EXPECT_EQ(back.dayOfWeek, 4);
    EXPECT_EQ(back.hour, 23);
    EXPECT_EQ(back.minute, 59);
    EXPECT_EQ(back.second, 58);
    EXPECT_EQ(back.milliseconds, 999);
}

TEST(GhostStore, NewGhostMarksAndResetClearEverySlot)
{
    GhostStore store(3, 8, 480.0f);
    EXPECT_FALSE(store.HasNewGhost());
    store.SetNewGhost(2, 1);
    EXPECT_TRUE(store.HasNewGhost());
    // Writing 2 over the 1 takes the mark away again, so the value is compared with 1 and not
    // merely tested for being non-zero.
    store.SetNewGhost(2, 2);
    EXPECT_FALSE(store.HasNewGhost()) << "only the value 1 is a new ghost";
    store.SetNewGhost(1, 1);
    store.ClearNewGhosts();
    EXPECT_FALSE(store.HasNewGhost());

    // The store is given a ghost, a current slot other than 0 and a mark, so that each of the
    // things Reset must undo has something to undo.
    ASSERT_TRUE(store.Store(1, Ghost(70.0f, {4}, 8), false));
    store.SetCurrentSlot(2);
    store.SetNewGhost(1, 1);
    store.Reset();
    EXPECT_FALSE(store.GetSlots().GetSlot(1)->header.m_bUsed);
    EXPECT_EQ(store.GetSlots().GetSlot(1)->recording, std::vector<uint8_t>(8, 0));
    EXPECT_EQ(store.GetCurrentSlot(), 0);
    EXPECT_FALSE(store.HasNewGhost());

    GhostStore none(0, 8, 480.0f);
    EXPECT_FALSE(none.HasNewGhost()) << "a store without slots has no new ghost";

    // Built without arguments, the store has one slot of 153600 bytes and a limit of 480 s.
    GhostStore standard;
    EXPECT_EQ(standard.GetSlots().GetSlotCount(), 1);
    EXPECT_EQ(standard.GetSlots().GetBufferSize(), 153600);
    EXPECT_EQ(standard.GetSlots().GetMaxTime(), 480.0f);
}

TEST(GhostStore, StoringMarksTheStoreAndSlotZeroUnlessTheDataIsModified)
{
    IntegrityMarkGuard guard;
    // The lent slots are declared before the store and so are destroyed after it; the store works
    // on them directly, as the check through `lent` shows.
    PhantomDataSlots lent(2, 8, 480.0f);
    GhostStore store(lent);
    // A ghost without a time is refused, and a refused store must not set the changed marks.
    EXPECT_FALSE(store.Store(1, Ghost(0.0f, {}, 8), false));
    EXPECT_FALSE(store.IsAnySlotChanged());
    ASSERT_TRUE(store.Store(1, Ghost(70.0f, {4}, 8), false));
    EXPECT_TRUE(lent.GetSlot(1)->header.m_bUsed) << "the lent slots hold the ghost";
    EXPECT_TRUE(store.IsAnySlotChanged());
    // Storing in slot 1 sets the general mark only; the mark for slot 0 needs a store into slot 0
    // itself.
    EXPECT_FALSE(store.IsSlot0Changed());
    ASSERT_TRUE(store.Store(0, Ghost(70.0f, {4}, 8), false));
    EXPECT_TRUE(store.IsSlot0Changed());

    // A second store is used because the first already has both marks set.
    GhostStore modified(2, 8, 480.0f);
    OnDataArchiveCheckFailed("data.mix");
    // Forced, because ShouldReplace refuses every drive while the integrity mark is set. The ghost
    // is still kept and the general mark still set; only the mark for slot 0 is held back.
    ASSERT_TRUE(modified.Store(0, Ghost(70.0f, {4}, 8), true));
    EXPECT_TRUE(modified.IsAnySlotChanged());
    EXPECT_FALSE(modified.IsSlot0Changed()) << "a modified installation never improves slot 0";
}

// The reflection resizes "Data" as any array: the slots it drops go with their places (the
// address-sanitizer run reports a slot left behind), those it adds are slots of the slots'
// size by the time they are used, and a slot written through it is copied, never adopted.
TEST(GhostSlotsOwnership, TheReflectionNeverLeavesASlotBehindNorAdoptsOne)
{
    const ZUN::Metadata::Class* cls = PhantomDataSlots::GetMetaClass();
    const ZUN::Metadata::Property* data = cls->FindProperty("Data");
    ASSERT_NE(data, nullptr);
    PhantomDataSlots slots(4, 16, 480.0f);
    PhantomDataSlots::RunDescription description;
    // The path fills slot 1 completely, so any byte lost while resizing would be seen.
    ASSERT_TRUE(slots.StoreRun(1, Drive(61.0f), description, std::vector<uint8_t>(16, 0x5A), false));
    // Shrinking keeps the first slots as they were.
    ASSERT_TRUE(data->Resize(&slots, 2));
    EXPECT_EQ(slots.GetSlotCount(), 2);
    ASSERT_NE(slots.GetSlot(1), nullptr);
    EXPECT_TRUE(slots.GetSlot(1)->header.m_bUsed);
    EXPECT_EQ(slots.GetSlot(1)->recording, std::vector<uint8_t>(16, 0x5A));
    // The dropped index now gives null and not a pointer to the slot that was there.
    EXPECT_EQ(slots.GetSlot(2), nullptr);
    // Growing adds usable slots; before any use they take the slots' size.
    ASSERT_TRUE(data->Resize(&slots, 5));
    for (int32_t i = 2; i < 5; ++i) EXPECT_NE(slots.GetSlot(i), nullptr) << i;
    // ClearAll is the first use of the slots added by the resize, so only after it is their buffer
    // size compared with 16.
    slots.ClearAll();
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(slots.GetSlot(i)->GetBufferSize(), 16) << i;
    // Written through the reflection: the slot takes a copy; the source stays the caller's.
    Struct source(16);
    source.header.m_bUsed = true;
    source.recording.assign(16, 0x11);
    ASSERT_TRUE(data->SetElement(&slots, 3, &source));
    EXPECT_NE(slots.GetSlot(3), &source);
    EXPECT_EQ(slots.GetSlot(3)->recording, source.recording);
    // The source is changed after the write; if the slot shared its buffer it would now read 0x22
    // and not 0x11.
    source.recording.assign(16, 0x22);
    EXPECT_EQ(slots.GetSlot(3)->recording, std::vector<uint8_t>(16, 0x11));
    // The reading stream is the slot's own, over its own buffer.
    ZUN::MemInputStream* input = slots.GetInputStream(3);
    ASSERT_NE(input, nullptr);
    uint8_t first = 0;
    ASSERT_TRUE(input->Read(&first, 1));
    EXPECT_EQ(first, 0x11);
    // Copies and moves of the whole keep every slot whole.
    PhantomDataSlots copy(slots);
    // The copy is made from `slots` and then moved from, so the checks below cover both ways in
    // one pass; `copy` is not used again.
    PhantomDataSlots moved(std::move(copy));
    EXPECT_EQ(moved.GetSlotCount(), 5);
    EXPECT_EQ(moved.GetSlot(3)->recording, std::vector<uint8_t>(16, 0x11));
    // Shrinking to 0 must release all five slots, which the address sanitizer would otherwise
    // report.
    ASSERT_TRUE(data->Resize(&moved, 0));
    EXPECT_EQ(moved.GetSlotCount(), 0);
}

} // namespace ghostslotstest
