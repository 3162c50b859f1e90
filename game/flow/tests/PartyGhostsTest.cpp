// The hot seat's ghosts of the party modes: who races whose run, which runs a turn keeps,
// what a loaded game keeps, and the party modes' registration of the ghosts.
#include "game/flow/modes/PartyGhosts.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/flow/modes/ChampionshipPartyMacroController.h"
#include "game/flow/modes/RallyPartyMacroController.h"

namespace {

// A run in the buffer, as the ghost module stores one when the race is left.
void PutRun(GameData::PhantomDataSlots& buffers, int32_t slot)
{
    // ASSERT_NE returns only from this helper, so a bad slot number fails the test without
    // stopping the caller.
    GameData::PhantomDataSlots::Slot* buffer = buffers.GetSlot(slot);
    ASSERT_NE(buffer, nullptr);
    // Only the header's flag is set; no recording bytes are needed for a buffer to count as
    // holding a run.
    buffer->header.m_bUsed = true;
}

// Lists the store's ghost marks in slot order, so index i of the result tells whether the run in
// buffer i is raced.
std::vector<int> Raced(PartyGhosts& ghosts)
{
    std::vector<int> raced;
    for (int32_t i = 0; i < ghosts.GetStore().GetSlotCount(); ++i) raced.push_back(ghosts.GetStore().GetNewGhost(i));
    return raced;
}

TEST(PartyGhosts, EachTurnRacesTheRunsOfThoseWhoDroveBeforeAndKeepsItsOwn)
{
    GameData::PhantomDataSlots buffers(4);
    uint8_t used[4] = {};
    // Four buffers but a party of three, so slot 3 lies past the party. The marks in used are
    // written through this array, which the test reads back directly.
    PartyGhosts ghosts(buffers, used, 3);

    ghosts.Load(0);
    EXPECT_EQ(ghosts.GetStore().GetCurrentSlot(), 0) << "the first driver's run goes to his buffer";
    EXPECT_EQ(Raced(ghosts), (std::vector<int>{0, 0, 0, 0})) << "nobody drove before him";
    PutRun(buffers, 0);
    ghosts.Play(0);
    // Buffer 1 holds no run yet, so this turn must leave used[1] at 0.
    ghosts.Play(1);
    EXPECT_EQ((std::vector<int>{used[0], used[1], used[2], used[3]}), (std::vector<int>{1, 0, 0, 0}))
        << "only a buffer holding a run is marked";

    ghosts.Load(1);
    EXPECT_EQ(ghosts.GetStore().GetCurrentSlot(), 1);
    EXPECT_EQ(Raced(ghosts), (std::vector<int>{1, 0, 0, 0}));
    PutRun(buffers, 1);
    ghosts.Play(1);
    ghosts.Load(2);
    EXPECT_EQ(Raced(ghosts), (std::vector<int>{1, 1, 0, 0}));

    // A run of a player past the party is never raced.
    PutRun(buffers, 3);
    // Buffer 3 now has both a run and a mark, so only the party's size can keep it out of the
    // race.
    used[3] = 1;
    ghosts.Load(0);
    EXPECT_EQ(Raced(ghosts), (std::vector<int>{0, 1, 0, 0})) << "his own run is not raced against";

    ghosts.Reset();
    EXPECT_EQ(Raced(ghosts), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(ghosts.GetStore().GetCurrentSlot(), 0);
}

TEST(PartyGhosts, ALoadedGameKeepsOnlyTheMarkedBuffersThatHoldARun)
{
    GameData::PhantomDataSlots buffers(4);
    // With the runs put below, the slots cover each combination: 0 has mark and run, 1 only a
    // mark, 2 only a run, 3 neither.
    uint8_t used[4] = {1, 1, 0, 0};
    PutRun(buffers, 0);
    PutRun(buffers, 2);
    PartyGhosts ghosts(buffers, used, 4);
    // The argument is the turn to go on with: slot 3 becomes current and races the one kept run,
    // in slot 0.
    ghosts.SetupLoaded(3);
    EXPECT_EQ((std::vector<int>{used[0], used[1], used[2], used[3]}), (std::vector<int>{1, 0, 0, 0}))
        << "a mark without a run, or a run without a mark, is not kept";
    EXPECT_EQ(ghosts.GetStore().GetCurrentSlot(), 3);
    EXPECT_EQ(Raced(ghosts), (std::vector<int>{1, 0, 0, 0}));
}

// Mode is a dependent type, so the GetModule calls below need the template keyword to parse.
template <typename Mode>
void ExpectGhostsRegistered()
{
    Mode mode;
    PartyGhosts& ghosts = mode.GetPartyGhosts();
    EXPECT_EQ(mode.template GetModule<IPhantomModule>(), &ghosts.GetModule());
    EXPECT_EQ(mode.template GetModule<IGameModeRaceBehaviourModule>(), &ghosts.GetRaceBehaviours());
    EXPECT_EQ(ghosts.GetRaceBehaviours().GetListenerCount(), 1u) << "the race's life reaches the ghosts";
    // Addresses are compared, so an equal copy of the buffers would not pass.
    EXPECT_EQ(&ghosts.GetStore().GetSlots(), &mode.GetPartyConfig().GetHotSeatPhantoms())
        << "the runs live in the saved configuration";
}

TEST(PartyGhosts, BothPartyModesRegisterTheirGhostsOverTheirConfigurationsBuffers)
{
    ExpectGhostsRegistered<RallyPartyMacroController>();
    ExpectGhostsRegistered<ChampionshipPartyMacroController>();
}

} // namespace
