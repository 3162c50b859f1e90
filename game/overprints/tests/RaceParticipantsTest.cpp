// The race's participants as the HUD collects them: roster order, withdrawn ones in their
// roster place, then the extras.
#include <gtest/gtest.h>

#include <vector>

#include "game/overprints/RaceParticipants.h"
#include "libs/gamelib/VehicleCfg.h"

namespace {

ParticipantId Key(const char* name) { return ParticipantId(ZUN::CObjectId(name)); }

std::vector<CVehicleCfg*> Collected(const RaceParticipants& participants, CVehicleCfg* already = nullptr)
{
    ZUN::CGrowableArray<CVehicleCfg*> out;
    if (already) out.PushBack(already);
    participants.CollectAll(out);
    return std::vector<CVehicleCfg*>(out.begin(), out.end());
}

class Participants : public ::testing::Test {
protected:
    CVehicleCfg cars[6];
    RaceParticipants participants;
};

TEST_F(Participants, TheRosterOrderHoldsWhateverTheKeysOrderThenTheExtrasFollow)
{
    // Roster order differs from key order (online keys sort after the named ones).
    const ParticipantId keys[] = {ParticipantId::ConstructFromGuid(7), Key("Zed"), Key("Amy"),
                                  ParticipantId::ConstructFromGuid(3)};
    for (int i = 0; i < 4; ++i) {
        participants.AddToRoster(keys[i]);
        ASSERT_TRUE(participants.SetActive(keys[i], &cars[i]));
    }
    participants.AddToRoster(keys[1]); // kept once
    EXPECT_EQ(participants.GetRosterCount(), 4u);
    participants.AddExtra(&cars[5]);
    participants.AddExtra(&cars[4]);
    EXPECT_EQ(Collected(participants), (std::vector<CVehicleCfg*>{&cars[0], &cars[1], &cars[2], &cars[3], &cars[5], &cars[4]}));
    // The output is not cleared first.
    EXPECT_EQ(Collected(participants, &cars[4]).front(), &cars[4]);
    EXPECT_EQ(Collected(participants, &cars[4]).size(), 7u);

    // A withdrawn participant keeps its roster place.
    ASSERT_TRUE(participants.Withdraw(keys[1]));
    EXPECT_FALSE(participants.Withdraw(keys[1]));
    EXPECT_EQ(participants.GetActiveCount(), 3u);
    EXPECT_EQ(Collected(participants)[1], &cars[1]);
}

TEST_F(Participants, AllWithdrawnComeInRosterOrderThenTheExtras)
{
    const ParticipantId keys[] = {Key("Carl"), Key("Bea"), Key("Ann")};
    for (int i = 0; i < 3; ++i) {
        participants.AddToRoster(keys[i]);
        participants.SetActive(keys[i], &cars[i]);
    }
    for (int i : {2, 0, 1}) ASSERT_TRUE(participants.Withdraw(keys[i]));
    participants.AddExtra(&cars[3]);
    EXPECT_EQ(participants.GetWithdrawnCount(), 3u);
    EXPECT_EQ(Collected(participants), (std::vector<CVehicleCfg*>{&cars[0], &cars[1], &cars[2], &cars[3]}));
    // Back in the race: active again, still in its roster place.
    ASSERT_TRUE(participants.SetActive(keys[1], &cars[1]));
    EXPECT_EQ(participants.GetWithdrawnCount(), 2u);
    EXPECT_EQ(Collected(participants), (std::vector<CVehicleCfg*>{&cars[0], &cars[1], &cars[2], &cars[3]}));
}

TEST_F(Participants, AKeyInNoTableAddsNothingAndAnEmptyRosterGivesOnlyTheExtras)
{
    participants.AddExtra(&cars[2]);
    participants.AddExtra(nullptr);
    EXPECT_EQ(Collected(participants), std::vector<CVehicleCfg*>{&cars[2]});
    participants.AddToRoster(Key("Ghost"));
    participants.AddToRoster(Key("Ann"));
    participants.SetActive(Key("Ann"), &cars[0]);
    EXPECT_FALSE(participants.SetActive(Key("Nobody"), nullptr));
    EXPECT_EQ(Collected(participants), (std::vector<CVehicleCfg*>{&cars[0], &cars[2]}));
}

} // namespace
