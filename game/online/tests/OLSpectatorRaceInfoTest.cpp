// What the host tells spectators of the running race: each participant's entry from his
// results (the flag, his place, the five sectors' states), the participants taken in their
// order, and the session's helpers reading the current race once installed.
#include "game/online/session/OLSpectatorRaceInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/gamedata/results/AbsVehicleResults.h"
#include "libs/gamelib/GameOnlineManagerBase.h"
#include "libs/network/base/BitStream.h"

// Named: the test sources share one unity file.
namespace OLSpectatorRaceInfoTest {

using Entry = ONLINE::MsgSpectatorInfo::Entry;
using Sectors = std::array<uint8_t, 5>;

constexpr uint8_t D = OLSpectatorRaceInfo::kSectorDone;
constexpr uint8_t R = OLSpectatorRaceInfo::kSectorDriven;
constexpr uint8_t C = OLSpectatorRaceInfo::kSectorToCome;

// Copies the five sector states into a std::array, which compares by value, so a whole row can be
// checked at once.
Sectors SectorsOf(const Entry& e) { return {e.m_aSmall[0], e.m_aSmall[1], e.m_aSmall[2], e.m_aSmall[3], e.m_aSmall[4]}; }

TEST(OLSpectatorRaceInfo, AnEntryTellsTheResultThePlaceAndEachSectorsState)
{
    // Four split times bound five sectors, the fifth ending at the finish, and a time of 0 means
    // none was taken. The place is what goes in; the value is what the entry should hold after
    // limiting.
    struct Case {
        const char* what;
        bool hasResults;
        bool racing;
        std::array<float, 4> splits;
        bool finished;
        bool out;
        bool resultKnown;
        int32_t place;
        bool flag;
        uint8_t value;
        Sectors sectors;
    };
    // The latest split with a time decides how many sectors are done. With 11, 0, 36, 0 that is
    // the third, so the first three count as done despite the gap and the fourth is being driven.
    // A driven sector appears just while the race runs and the flag is down: retiring after one
    // split leaves one done and four to come. Places are held to 0 to 31, so 40 becomes 31 and -1
    // becomes 0.
    const Case cases[] = {
        {"no results at all", false, true, {}, false, false, false, 0, false, 0, {C, C, C, C, C}},
        {"the count-down", true, false, {}, false, false, false, 2, false, 2, {C, C, C, C, C}},
        {"off the line", true, true, {}, false, false, false, 1, false, 1, {R, C, C, C, C}},
        {"two splits", true, true, {11.0f, 23.5f, 0, 0}, false, false, false, 3, false, 3, {D, D, R, C, C}},
        {"the second split missed", true, true, {11.0f, 0, 36.0f, 0}, false, false, false, 1, false, 1, {D, D, D, R, C}},
        {"the last sector", true, true, {11.0f, 23.5f, 36.0f, 48.0f}, false, false, false, 4, false, 4, {D, D, D, D, R}},
        {"over the line", true, true, {11.0f, 23.5f, 36.0f, 48.0f}, true, false, false, 1, true, 1, {D, D, D, D, D}},
        {"retired after a split", true, true, {11.0f, 0, 0, 0}, false, true, false, 5, true, 5, {D, C, C, C, C}},
        {"a result heard first", true, true, {11.0f, 23.5f, 0, 0}, false, false, true, 2, true, 2, {D, D, C, C, C}},
        {"a place past five bits", true, true, {}, false, false, false, 40, false, 31, {R, C, C, C, C}},
        {"no place", true, true, {}, false, false, false, -1, false, 0, {R, C, C, C, C}},
    };
    for (const Case& c : cases) {
        CAbsVehicleResults results;
        for (int i = 0; i < 4; ++i) results.fPartialRaceTime[i] = c.splits[size_t(i)];
        results.bFinish = c.finished;
        results.bOut = c.out;
        results.iPos = c.place;
        // The case without results passes a null pointer, which must still yield an entry with the
        // player's id, value 0 and all sectors to come.
        const Entry e = OLSpectatorRaceInfo::MakeEntry(0x1234, c.hasResults ? &results : nullptr, c.resultKnown, c.racing);
        EXPECT_EQ(e.m_Key.m_uiPlayerId, 0x1234u) << c.what;
        EXPECT_EQ(e.m_Key.m_uKind, 0) << c.what << ": the player's own car";
        EXPECT_EQ(e.m_bFlag, c.flag) << c.what;
        EXPECT_EQ(e.m_uValue, c.value) << c.what;
        EXPECT_EQ(SectorsOf(e), c.sectors) << c.what;
        EXPECT_FALSE(e.m_bRead) << c.what;
    }
}

TEST(OLSpectatorRaceInfo, TheRacingParticipantsAreTakenInTheirOrderSixteenAtMost)
{
    // Both vectors get their full size up front, because participants keep pointers into the
    // results and the list keeps pointers into the pool. Growing either later would leave those
    // pointers dangling.
    std::vector<NetRaceParticipant> pool(20);
    std::vector<CAbsVehicleResults> results(pool.size());
    for (size_t i = 0; i < pool.size(); ++i) {
        pool[i].key.id = 0x100 + i;
        results[i].iPos = int32_t(i % 8) + 1;
        pool[i].results = &results[i];
    }
    pool[1].key.custom = 1;           // a spectator's mark
    pool[2].key.id = 0;               // nobody
    pool[3].results = nullptr;        // raced as a ghost without results
    pool[4].record.finished = true;   // its result came in
    std::vector<const NetRaceParticipant*> list;
    for (const NetRaceParticipant& p : pool) list.push_back(&p);
    list[5] = nullptr;

    ONLINE::MsgSpectatorInfo info;
    // Stale entries, which Fill has to replace and not append to.
    info.m_aEntries.resize(3);
    ASSERT_TRUE(OLSpectatorRaceInfo::Fill(list.data(), int(list.size()), true, info));
    ASSERT_EQ(info.m_aEntries.size(), ONLINE::MsgSpectatorInfo::kMaxEntries) << "what was there before goes";
    std::vector<uint64_t> ids;
    for (const Entry& e : info.m_aEntries) ids.push_back(e.m_Key.m_uiPlayerId);
    // Indices 1, 2 and 5 drop out as spectator, nobody and null. The sixteen taken are 0, 3, 4 and
    // 6 to 18, so index 19 (0x113) falls to the limit although it is racing.
    const std::vector<uint64_t> expected = {0x100, 0x103, 0x104, 0x106, 0x107, 0x108, 0x109, 0x10A,
                                            0x10B, 0x10C, 0x10D, 0x10E, 0x10F, 0x110, 0x111, 0x112};
    EXPECT_EQ(ids, expected);
    // Positions here count the entries taken, not the pool: entry 1 is participant 3, entry 2 is
    // participant 4 and entry 3 is participant 6, whose place is 6 % 8 + 1 = 7.
    EXPECT_EQ(SectorsOf(info.m_aEntries[1]), (Sectors{C, C, C, C, C})) << "no results: nothing to show yet";
    EXPECT_TRUE(info.m_aEntries[2].m_bFlag) << "the result heard from its machine";
    EXPECT_EQ(info.m_aEntries[3].m_uValue, 7);

    // The bytes the spectators get: id, count, then 16 key bytes and 2 bytes of fields each.
    NET::BitStream out(512);
    info.Write(out);
    // 2 + 16 * 18 = 290 bytes, within the 512 given to the stream. A change to an entry's fields
    // on the wire shows up here.
    EXPECT_EQ(out.GetByteLength(), 2u + 16u * 18u);

    // One null and the marked spectator: both are skipped, so Fill returns false, and it still
    // clears the sixteen entries left from before.
    const NetRaceParticipant* none[2] = {nullptr, &pool[1]};
    EXPECT_FALSE(OLSpectatorRaceInfo::Fill(none, 2, true, info)) << "nobody racing: nothing to send";
    EXPECT_TRUE(info.m_aEntries.empty());
    // A null list is refused even with a count of 4, so the count alone does not lead to a read.
    EXPECT_FALSE(OLSpectatorRaceInfo::Fill(nullptr, 4, true, info));
}

} // namespace OLSpectatorRaceInfoTest
