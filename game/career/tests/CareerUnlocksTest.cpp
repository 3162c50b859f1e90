// Unlocks, new marks and grants on the fixture career.
#include <gtest/gtest.h>

#include "CareerFixture.h"
#include "game/gamedata/career/CareerUnlockInfo.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"

namespace careertest {

using ZUN::CObjectId;
using U = ICareerUnlockableItemsModule;

// A reward of reputation and money, with tokens.
DB::CareerReward Reward(int32_t reputation, int32_t credits, std::initializer_list<const char*> tokens = {})
{
    // Only reputation, money and tokens are filled in; the other fields keep the record's
    // defaults.
    DB::CareerReward reward;
    reward.m_iReputation = reputation;
    reward.m_iCredits = credits;
    for (const char* token : tokens) reward.m_aTokens.PushBack(CObjectId(token));
    return reward;
}

TEST_F(CareerModules, UnlockConditionsByKind)
{
    struct Case {
        const char* what;
        int32_t kind;
        const char* item;
        int32_t reputation;
        bool unlocked;
    };
    // Thresholds are inclusive: 99 fails and 100 passes. Rows that must fail for another reason
    // use a reputation of 5000 or 50000, well past the thresholds, so that a locked token, the
    // mechanic kind or a missing record is what decides.
    const Case cases[] = {
        {"programme below its reputation", U::kRaceProgram, "PROGRAM_PRO", 99, false},
        {"programme at its reputation", U::kRaceProgram, "PROGRAM_PRO", 100, true},
        {"programme whose token is locked", U::kRaceProgram, "PROGRAM_LOCKED", 5000, false},
        {"colour at its reputation", U::kColor, "COLOR_FREE_LATE", 100, true},
        {"car behind a locked token", U::kCar, "CAREER_CAR_B4", 5000, false},
        {"car at its reputation", U::kCar, "CAREER_FIX_3", 300, true},
        // The office's PR (its manager's 3) decides, not the reputation.
        {"event needing PR 3 with the office at PR 3", U::kEvent, "EVENT_QEL_CHAMP", 0, true},
        {"mechanics never", U::kMechanic, "MECHANIC_CHIEF", 50000, false},
        {"unknown record", U::kColor, "COLOR_NONE", 50000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one career without a rebuild, because asking whether an item is unlocked
        // buys and grants nothing. Only the reputation has to be set anew.
        SetStanding(0, c.reputation);
        EXPECT_EQ(unlocks.IsItemUnlocked(c.kind, CObjectId(c.item)), c.unlocked);
    }
}

TEST_F(CareerModules, AnEventNeedingPrIsOpenOnlyOnceResearched)
{
    SetStanding(0, 50000);
    const CObjectId event("EVENT_QEL_CHAMP");
    // This check is stricter than IsItemUnlocked, which accepts the same event without research.
    // Even a reputation of 50000 does not replace the researched mark.
    EXPECT_FALSE(unlocks.IsEventUnlocked(event));
    // The state tables are addressed by the item's index in the database, so the id has to be
    // translated first.
    career->EventsState.Set(GameData::CareerIds::kResearched, int32_t(DB::GetCareerEventIndex(event)), true);
    EXPECT_TRUE(unlocks.IsEventUnlocked(event));
}

TEST_F(CareerModules, ARaceProgrammeStaysNewUntilAllProgrammesAreCleared)
{
    SetStanding(0, 0);
    // The gain from 0 to 100 reaches the programme's threshold exactly, which is enough to mark it
    // new.
    unlocks.GrantReward(Reward(100, 0), CObjectId(), CObjectId());
    const CObjectId program("PROGRAM_PRO");
    ASSERT_TRUE(unlocks.IsNew(U::kRaceProgram, program));
    EXPECT_TRUE(unlocks.GetNewFlag(U::kRaceProgram));
    // Clearing a single race programme has no effect on its mark. Only ClearAllNew removes it,
    // together with the flag of the kind.
    unlocks.ClearNew(U::kRaceProgram, program);
    EXPECT_TRUE(unlocks.IsNew(U::kRaceProgram, program));
    EXPECT_TRUE(unlocks.ClearAllNew(U::kRaceProgram));
    EXPECT_FALSE(unlocks.IsNew(U::kRaceProgram, program));
    EXPECT_FALSE(unlocks.GetNewFlag(U::kRaceProgram));
}

TEST_F(CareerModules, TheShopMarkStaysWhileACarOrLiveryIsStillNew)
{
    SetStanding(0, 0);
    // A gain of 300 crosses the thresholds of the late colours at 100 and of the car at 300 in one
    // step, so both kinds carry new marks.
    unlocks.GrantReward(Reward(300, 0), CObjectId(), CObjectId());
    ASSERT_TRUE(unlocks.IsNew(U::kColor, CObjectId("COLOR_FREE_LATE")));
    ASSERT_TRUE(unlocks.IsNew(U::kCar, CObjectId("CAREER_FIX_3")));
    // The colour flag falls only when no colour is new any more, so all three newly reached
    // colours have to be cleared.
    unlocks.ClearNew(U::kColor, CObjectId("COLOR_FREE_LATE"));
    unlocks.ClearNew(U::kColor, CObjectId("COLOR_PAID_LATE"));
    // The sample's paint of a first event's reputation.
    unlocks.ClearNew(U::kColor, CObjectId("COLOR_SILVER"));
    EXPECT_FALSE(unlocks.GetNewFlag(U::kColor));
    // The shop flag covers several kinds. The car alone still holds it up, and clearing the car
    // lets it fall.
    EXPECT_TRUE(unlocks.GetNewFlag(U::kNewShop));
    unlocks.ClearNew(U::kCar, CObjectId("CAREER_FIX_3"));
    EXPECT_FALSE(unlocks.GetNewFlag(U::kNewShop));
}

TEST_F(CareerModules, ACrossedThresholdUnlocksListsAndTakesWhatIsFree)
{
    // The season is checked at 0 first, so that reading 1 at the end proves the grant refreshed
    // the statistics by itself.
    ASSERT_EQ(stats->CurrentSeason, 0);
    SetStanding(0, 0);
    // Prizes already pending would add to the counts below, so they are emptied before the grant.
    career->UnlockInfo.ClearCounts();
    unlocks.GrantReward(Reward(150, 0), CObjectId(), CObjectId());
    EXPECT_EQ(state.GetReputation(), 150);
    const GameData::CareerUnlockInfo* prizes = unlocks.GetPendingPrizes();
    ASSERT_NE(prizes, nullptr);
    ASSERT_EQ(prizes->RaceProgramsCount, 1);
    EXPECT_TRUE(prizes->GetDBItem(U::kRaceProgram, 0)->ItemID.IsEqual(CObjectId("PROGRAM_PRO")));
    // The two paints of the fixture and the sample's of a first event's reputation.
    EXPECT_EQ(prizes->ColorsCount, 3);
    // Both late colours are unlocked by the gain, but only the one without a price is taken at
    // once. The other is left for the player to buy.
    EXPECT_TRUE(buyable.IsBought(ICareerBuyableItemsModule::kColor, CObjectId("COLOR_FREE_LATE")));
    EXPECT_FALSE(buyable.IsBought(ICareerBuyableItemsModule::kColor, CObjectId("COLOR_PAID_LATE")));
    // PROGRAM_LOCKED passes its threshold too, but its token is locked.
    EXPECT_FALSE(unlocks.IsNew(U::kRaceProgram, CObjectId("PROGRAM_LOCKED")));
    EXPECT_EQ(stats->CurrentSeason, 1); // refreshed
    unlocks.ClearPendingPrizes();
    // The pointer was fetched before the clearing and now reads 0, so it refers to the career's
    // live record and not to a snapshot. Values needed later must be copied out first.
    EXPECT_EQ(prizes->ColorsCount, 0);
}

TEST_F(CareerModules, AGainOfZeroStillGrantsTokensRefreshesAndListsTheirItems)
{
    ASSERT_EQ(stats->CurrentSeason, 0);
    // The reputation starts beyond the programme's threshold. Marks are given for thresholds
    // crossed by the gain, and a gain of 0 crosses none.
    SetStanding(0, 5000);
    career->UnlockInfo.ClearCounts();
    // The token alone opens the items behind it: CAREER_CAR_B4 stays locked at this same
    // reputation without it.
    unlocks.GrantReward(Reward(0, 0, {"TOKEN_CHAMP_WON"}), CObjectId(), CObjectId());
    EXPECT_TRUE(career->UnlockableTokensStatus.Get(GameData::CareerIds::kUnlocked,
                                                   int32_t(DB::GetCareerTokenIndex(CObjectId("TOKEN_CHAMP_WON")))));
    EXPECT_TRUE(unlocks.IsNew(U::kCar, CObjectId("CAREER_CAR_B4")));
    EXPECT_TRUE(unlocks.IsNew(U::kColor, CObjectId("COLOR_GOLD")));
    // Nothing by reputation: the programme behind 100 was passed long ago.
    EXPECT_FALSE(unlocks.IsNew(U::kRaceProgram, CObjectId("PROGRAM_PRO")));
    EXPECT_EQ(stats->CurrentSeason, 1); // refreshed
}

// The career's one maximum (its "MaxMoney") caps both.
TEST_F(CareerModules, MoneyAndReputationStopAtTheCareersMaximum)
{
    // Both sums overshoot the cap: 99000 + 5000 would be 104000 and 99990 + 100 would be 100090.
    // Each is cut to 100000.
    SetStanding(99000, 99990);
    unlocks.GrantSourcedReward(Reward(100, 5000), CObjectId("OBJECTIVE_X"), 3, CObjectId(), CObjectId());
    EXPECT_EQ(state.GetMoney(), 100000);
    EXPECT_EQ(state.GetReputation(), 100000);
    const GameData::CareerUnlockInfo* prizes = unlocks.GetPendingPrizes();
    ASSERT_GE(prizes->CreditsCount, 1);
    const GameData::CareerUnlockInfoCredits* credits = prizes->GetCredits(size_t(prizes->CreditsCount - 1));
    // The prize entry keeps the full reward of 5000, although only 1000 of it fitted under the
    // maximum. It must not be read as the amount actually added.
    EXPECT_EQ(credits->Credits, 5000);
    EXPECT_TRUE(credits->ObjectiveID.IsEqual(CObjectId("OBJECTIVE_X")));
    const int32_t before = prizes->CreditsCount;
    // The money is already at its maximum, and this reward names no source; it adds no entry to
    // the list.
    unlocks.GrantReward(Reward(0, 10), CObjectId(), CObjectId());
    EXPECT_EQ(prizes->CreditsCount, before);
    unlocks.ClearMoneyPrizes();
    EXPECT_EQ(prizes->CreditsCount, 0);
}

TEST_F(CareerModules, SponsorsGainExperienceByTheirMultiplierAndTheSideSponsorItsShare)
{
    SetStanding(0, 0);
    // The value starts at 0, so a lookup that writes nothing reads as no experience.
    auto xp = [&](const char* sponsor) {
        unsigned int value = 0;
        career->SponsorProgressionTable.GetValue(GameData::CareerIds::kSponsorXP,
                                                 int32_t(DB::GetCareerSponsorIndex(CObjectId(sponsor))), value);
        return value;
    };
    // The starting experience is read first, because the checks are about the gain and a sponsor
    // may not begin at 0.
    const unsigned int fuel = xp("SPONSOR_FUEL"), tyres = xp("SPONSOR_TYRES");
    // The reward carries no money, so the experience comes from the reputation gain of 200. The
    // first sponsor gets the whole of it times its multiplier; the second gets only the side
    // share.
    unlocks.GrantReward(Reward(200, 0), CObjectId("SPONSOR_FUEL"), CObjectId("SPONSOR_TYRES"));
    EXPECT_EQ(xp("SPONSOR_FUEL"), fuel + 300u);  // 200 x 1.5
    EXPECT_EQ(xp("SPONSOR_TYRES"), tyres + 15u); // 200 x 1.0 x 7.5 %
}

TEST_F(CareerModules, RespectToTwoMakersOneWithoutGainCountsOnceAndOpensTheTeam)
{
    SetStanding(0, 1000);
    // Both makers are entered in the respect table first, since a gain for a maker without an
    // entry is dropped.
    career->PlayerState.Respect.InsertOrAssign(CObjectId("MAKER_ARDENA"), 40);
    career->PlayerState.Respect.InsertOrAssign(CObjectId("MAKER_BOREAL"), 0);
    career->UnlockInfo.ClearCounts();
    const int32_t count = career->ApplyRespectCount;
    SortedIdMap<int32_t> gains;
    gains.InsertOrAssign(CObjectId("MAKER_ARDENA"), 15);
    gains.InsertOrAssign(CObjectId("MAKER_BOREAL"), 0);
    unlocks.AddManufacturerRespect(gains);
    // The counter goes up once per call and not once per maker, and the maker with a gain of 0
    // does not stop it.
    EXPECT_EQ(career->ApplyRespectCount, count + 1);
    EXPECT_EQ(state.GetRespect(CObjectId("MAKER_ARDENA")), 55);
    // Respect goes from 40 to 40 + 15 = 55, and the team's threshold lies on that way, so it is
    // marked new and listed as a prize.
    EXPECT_TRUE(unlocks.IsQelTeamNew(CObjectId("TEAM_INFO_ARDENA")));
    EXPECT_EQ(unlocks.GetPendingPrizes()->QELTeamsCount, 1);
    EXPECT_TRUE(unlocks.HasNewItems());
    // The team was new just before, yet the result is false, so it does not report that there was
    // a mark to clear.
    EXPECT_FALSE(unlocks.ClearQelTeamNew(CObjectId("TEAM_INFO_ARDENA")));
}

TEST_F(CareerModules, RespectForAMakerOutsideTheTableChangesNothingButCounts)
{
    const int32_t count = career->ApplyRespectCount;
    SortedIdMap<int32_t> gains;
    gains.InsertOrAssign(CObjectId("MAKER_NOBODY"), 30);
    // The gain is lost because the maker has no entry to add it to, but the call still counts.
    unlocks.AddManufacturerRespect(gains);
    EXPECT_EQ(state.GetRespect(CObjectId("MAKER_NOBODY")), 0);
    EXPECT_EQ(career->ApplyRespectCount, count + 1);
    SortedIdMap<int32_t> none;
    // A map holding nothing but gains of 0 does not count as an application, so the counter stays
    // where the first call left it.
    none.InsertOrAssign(CObjectId("MAKER_NOBODY"), 0);
    unlocks.AddManufacturerRespect(none);
    EXPECT_EQ(career->ApplyRespectCount, count + 1);
}

TEST_F(CareerModules, TheNewMarksAreRecomputedFromTheTablesAndClearedAll)
{
    // Marks written straight into the tables do not go through the module, so its flags have to be
    // recomputed before they show.
    career->GarageEmployeesState.Set(GameData::CareerIds::kNew, 0, true);
    career->SponsorsState.Set(GameData::CareerIds::kNew, 1, true);
    unlocks.RecomputeNewFlags();
    EXPECT_TRUE(unlocks.GetNewFlag(U::kMechanic));
    EXPECT_TRUE(unlocks.HasNewGarageItems());
    EXPECT_TRUE(unlocks.HasNewItems());
    // The mechanic's flag is still set here, yet HasNewItems turns false: garage items are
    // reported by HasNewGarageItems alone and do not count towards it.
    unlocks.ClearNewFlag(U::kSponsor);
    EXPECT_FALSE(unlocks.HasNewItems());
    unlocks.ClearAllNewFlags();
    for (int32_t flag = 0; flag < U::kNewFlagCount; ++flag) EXPECT_FALSE(unlocks.GetNewFlag(flag)) << flag;
    // Recomputing reads the tables again. The garage flag stays down only because ClearAllNewFlags
    // also removed the marks of the items; clearing the flags alone would let them return.
    unlocks.RecomputeNewFlags();
    EXPECT_FALSE(unlocks.HasNewGarageItems());
}

TEST_F(CareerModules, ALoadedCareerSmallerThanTheDatabaseReadsTheMissingItemsAsAbsent)
{
    // A career saved before the database grew: its colour table holds one item.
    career->ColorsState.Init(1, 2);
    // The fresh table has room for two properties, which are found by their ids, so both have to
    // be named before New and Bought can be looked up.
    career->ColorsState.SetPropertyId(0, GameData::CareerIds::kNew);
    career->ColorsState.SetPropertyId(1, GameData::CareerIds::kBought);
    // Money and reputation are ample, so the missing table row is the only thing that can refuse
    // the purchase. Nothing may be charged for it.
    SetStanding(100000, 5000);
    EXPECT_FALSE(unlocks.IsNew(U::kColor, CObjectId("COLOR_PAID_LATE")));
    EXPECT_FALSE(buyable.Buy(ICareerBuyableItemsModule::kColor, CObjectId("COLOR_PAID_LATE")));
    EXPECT_EQ(state.GetMoney(), 100000);
    // Clearing a mark on an item outside the table does nothing, and the index must not be used to
    // write past the single row.
    unlocks.ClearNew(U::kColor, CObjectId("COLOR_PAID_LATE"));
    career->UnlockInfo.ClearCounts();
    // On a full table this token marks both COLOR_GOLD and CAREER_CAR_B4. Here the colour is
    // skipped, and the grant must still go on to the car.
    unlocks.GrantReward(Reward(0, 0, {"TOKEN_CHAMP_WON"}), CObjectId(), CObjectId());
    EXPECT_FALSE(unlocks.IsNew(U::kColor, CObjectId("COLOR_GOLD")));
    // The colour the career does not hold is neither marked nor listed; the car it holds is.
    EXPECT_FALSE(unlocks.GetNewFlag(U::kColor));
    EXPECT_EQ(unlocks.GetPendingPrizes()->ColorsCount, 0);
    EXPECT_TRUE(unlocks.IsNew(U::kCar, CObjectId("CAREER_CAR_B4")));
}

} // namespace careertest
