/*
 * Turns the outcome of a career event into numbers and texts on a shared data view, then keeps the
 * reputation bar moving while the view counts. On activation the objectives, pending prizes,
 * finishing place and cup are worked out first, then the player's money and reputation are set
 * back to the values the count starts from, and everything is committed together. From then on
 * each "ADD_REPUTATION" raises the counter seeded at activation and commits only the bar and
 * level. The pending prizes are the shared input, so they must stay in the unlock module until the
 * controller is destroyed.
 */
#include "game/careerpages/CareerRaceResultRewardsController.h"

#include "game/career/ICareerProgram.h"
#include "game/career/ICareerState.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerObjectiveSet.h"
#include "game/dataviews/CareerRaceResultRewardsDataView.h"
#include "game/gamedata/career/CareerUnlockInfo.h"
#include "game/gamedata/reflection/TypeDescriptors.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/career/CareerShopRecords.h"

namespace {

using DataView::CareerRaceResultRewardsDataView;

// The money-and-reputation prizes earned by an objective: how many.
int32_t CountPrizes(const GameData::CareerUnlockInfo* prizes, const DB::CareerBaseObjective* objective)
{
    // Each entry carrying the objective's id counts, duplicates included: three entries for one
    // stage objective give 3. A missing prize list or an unset objective gives 0, so callers can
    // pass either without a check.
    if (!prizes || !objective) return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < prizes->CreditsCount; ++i)
        if (const GameData::CareerUnlockInfoCredits* p = prizes->GetCredits(size_t(i)))
            count += p->ObjectiveID.IsEqual(objective->GetId()) ? 1 : 0;
    return count;
}

} // namespace

CareerRaceResultRewardsController::~CareerRaceResultRewardsController()
{
    // Clearing waits for destruction because both ComputeRewards and OnActivate read the pending
    // prizes. The module may be absent, and then there is nothing to clear.
    if (ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this))
        unlocks->ClearMoneyPrizes();
}

// Works in the order objectives, rewards, descriptions, met counts, payments. It only sets values;
// committing them is left to the caller. With an unknown event it returns before the first write,
// so the data view keeps what it held.
bool CareerRaceResultRewardsController::ComputeRewards(CareerRaceResultRewardsDataView& data,
                                                       const ICareerProgram& program,
                                                       const ICareerUnlockableItemsModule* unlocks)
{
    const DB::CareerEvent* event = DB::FindCareerEvent(program.GetCurrentEventId());
    if (!event) return false;
    DataView::CareerRaceResultRewardsInternalDataView& values = data.Values.GetRecord();
    values.iChampCredits.Set(0);
    values.iChampReputation.Set(0);
    data.PercentBar.Set(0);
    data.ChampEnabled.Set(false);

    // Either sponsor may be missing. Its icon is then left alone and its objective level falls
    // back to 0.
    const ZUN::CObjectId main = program.GetPrimarySponsor();
    const ZUN::CObjectId side = program.GetSecondarySponsor();
    const DB::CareerSponsor* mainRecord = DB::FindCareerSponsor(main);
    const DB::CareerSponsor* sideRecord = DB::FindCareerSponsor(side);
    if (mainRecord) {
        data.MainSponsorImage.Set(mainRecord->m_szIcon.c_str());
        data.MainSponsorImage1.Set(mainRecord->m_szIcon.c_str());
    }
    if (sideRecord) data.SideSponsorImage.Set(sideRecord->m_szIcon.c_str());
    const int32_t mainLevel = mainRecord ? program.GetObjectiveCount(event->m_oType) : 0;
    const int32_t sideLevel = sideRecord ? program.GetObjectiveCount(DB::kStageId) : 0;
    const int32_t mainIndex = int32_t(DB::GetCareerSponsorIndex(main));
    const int32_t sideIndex = int32_t(DB::GetCareerSponsorIndex(side));

    CareerObjectiveSet set;
    const DB::Rally* rally = nullptr;
    int32_t rallyIndex = 0;
    // Only a championship that is still being driven turns this false; a single rally or a
    // tournament counts as finished at once.
    bool finished = true;
    const bool championship = event->m_oType.IsEqual(DB::kChampionshipId);
    const bool tournament = event->m_oType.IsEqual(DB::kTournamentId);
    if (championship) {
        data.ChampEnabled.Set(true);
        const DB::Championship* c = DB::FindChampionship(event->m_oChampionshipId);
        // While the championship container is current it supplies the rally index. Once it is no
        // longer current, the last rally of the championship is taken instead: with four rallies
        // the index is 3, and with none, or no championship record, it is 0.
        if (program.IsCurrentContainerOfKind(GameData::kChampionshipContainerType.GetId())) {
            rallyIndex = program.GetIndexInContainer(GameData::kChampionshipContainerType.GetId());
            finished = false;
        } else {
            rallyIndex = c && c->m_aRally.Count() > 0 ? int32_t(c->m_aRally.Count()) - 1 : 0;
        }
        // The index is checked against the list before use, since the container's value is not
        // bound to this record. Outside the list the rally stays null and no logo is written.
        if (c && rallyIndex >= 0 && size_t(rallyIndex) < c->m_aRally.Count())
            rally = DB::FindRally(c->m_aRally[size_t(rallyIndex)]);
        set.Set(CareerObjectiveSet::kFirst,
                CareerObjectiveSet::Find(program, DB::kChampionshipId, 0, mainIndex, mainLevel));
        set.Set(CareerObjectiveSet::kSecond, CareerObjectiveSet::Find(program, DB::kRallyId, rallyIndex, mainIndex,
                                                                      program.GetObjectiveCount(DB::kRallyId)));
        set.Set(CareerObjectiveSet::kSide,
                CareerObjectiveSet::Find(program, DB::kStageId, rallyIndex, sideIndex, sideLevel));
    } else if (event->m_oType.IsEqual(DB::kRallyId)) {
        // A lone rally has no championship line, so kFirst is left unset and both remaining
        // objectives are looked up with index 0.
        rally = DB::FindRally(event->m_oRallyId);
        set.Set(CareerObjectiveSet::kSecond, CareerObjectiveSet::Find(program, DB::kRallyId, 0, mainIndex,
                                                                      program.GetObjectiveCount(DB::kRallyId)));
        set.Set(CareerObjectiveSet::kSide, CareerObjectiveSet::Find(program, DB::kStageId, 0, sideIndex, sideLevel));
    } else if (tournament) {
        const DB::CareerTournament* t = DB::FindCareerTournament(event->m_oTournamentId);
        rally = t ? DB::FindRallyOfStage(t->m_oTrack) : nullptr;
        set.Set(CareerObjectiveSet::kSecond,
                CareerObjectiveSet::Find(program, DB::kTournamentId, 0, mainIndex, mainLevel));
        // In a tournament the super special stage objective takes the side line itself, which
        // matters for the separate count of that objective further down.
        set.Set(CareerObjectiveSet::kSide, CareerObjectiveSet::SuperSpecialStageObjective());
    }
    if (rally) data.RallyLogo.Set(rally->m_szLogo.c_str());
    // The rewards must be filled in before the credits and reputation of the three lines are read
    // for the payments below.
    set.SetReward(CareerObjectiveSet::kFirst, program, *event, DB::kChampionshipId, mainLevel);
    set.SetReward(CareerObjectiveSet::kSecond, program, *event, tournament ? DB::kTournamentId : DB::kRallyId,
                  mainLevel);
    set.SetReward(CareerObjectiveSet::kSide, program, *event, DB::kStageId, sideLevel);
    set.Describe(program, *event, rally, rallyIndex, sideIndex, 0.0f, 120.0f);
    set.WriteDescription(CareerObjectiveSet::kFirst, data.ChampDesc);
    set.WriteDescription(CareerObjectiveSet::kSecond, data.RallyDesc);
    set.WriteDescription(CareerObjectiveSet::kSide, data.StageDesc);

    // What was met: the prizes the objectives earned.
    const GameData::CareerUnlockInfo* prizes = unlocks ? unlocks->GetPendingPrizes() : nullptr;
    // The championship and rally results are cut to 0 or 1 because they act as factors on a reward
    // paid once. The stage result stays a full count, as its reward is paid for each prize earned.
    int32_t champMet = CountPrizes(prizes, set.Get(CareerObjectiveSet::kFirst).record) > 0 ? 1 : 0;
    const int32_t rallyMet = CountPrizes(prizes, set.Get(CareerObjectiveSet::kSecond).record) > 0 ? 1 : 0;
    const int32_t stagesMet = CountPrizes(prizes, set.Get(CareerObjectiveSet::kSide).record);
    // Left at 0 for a tournament, where the side line already is this objective and stagesMet has
    // counted it; adding it again would pay it twice.
    const int32_t sssMet =
        !tournament && CountPrizes(prizes, CareerObjectiveSet::SuperSpecialStageObjective()) > 0 ? 1 : 0;
    data.MainChampOutcome.Set(champMet != 0);
    data.FailMainChampOutcome.Set(champMet == 0);
    // A running championship is neither won nor lost yet: the pending flag is raised, the failure
    // flag is taken back, and the factor is zeroed so that the objective adds nothing to the
    // payments.
    if (!finished) {
        data.MainChampOutcomeP.Set(true);
        data.FailMainChampOutcome.Set(false);
        champMet = 0;
    }
    data.MainRallyOutcome.Set(rallyMet != 0);
    data.MainSSSOutcome.Set(sssMet != 0);
    // The multiplier text shows the stage prizes alone, while the payment below also adds the
    // super special stage. With three stages and the special stage met, the text gets 3 and the
    // reward is paid four times.
    TextLib::TextEntry multiplier("CAREER_REWARDS_STAGE_MULTIPLIER", 0);
    multiplier.SetParamInt(u"obj_num", stagesMet);
    data.SideStageOutcome.Set(multiplier);

    // The position counts from 0: a winner has 0, is shown as 1 and takes reward entry 0. A
    // negative position finds no reward, and the place then pays 0.
    const int32_t position = program.GetLastEventPosition();
    TextLib::TextEntry place;
    FormatFinalPosition(event->m_oType, position + 1, place);
    data.RallyPosition.Set(place);
    const DB::CareerReward* placeReward =
        position >= 0 ? DB::GetCareerOrganizationReward(event->m_oOrganizationRewards, size_t(position)) : nullptr;
    values.iCredits.Set(placeReward ? placeReward->m_iCredits : 0);
    values.iReputation.Set(placeReward ? placeReward->m_iReputation : 0);

    // All three cups are hidden first, so a cup shown by an earlier event does not remain when no
    // bonus is found.
    data.CupGoldVisible.Set(false);
    data.CupSilverVisible.Set(false);
    data.CupBronzeVisible.Set(false);
    int32_t bonusCredits = 0, bonusReputation = 0;
    // Both tests are needed, since finished is also true for events that are not championships.
    if (championship && finished) {
        const int32_t cup = program.GetLastChampionshipPosition();
        const DB::CareerReward* bonus =
            cup >= 0 ? DB::GetCareerOrganizationReward(event->m_oOrganizationRewards, size_t(cup)) : nullptr;
        if (bonus) {
            // Places 0, 1 and 2 show gold, silver and bronze. A lower place shows no cup but still
            // collects its bonus if the organization has a reward entry for it.
            data.CupGoldVisible.Set(cup == 0);
            data.CupSilverVisible.Set(cup == 1);
            data.CupBronzeVisible.Set(cup == 2);
            bonusCredits = bonus->m_iCredits;
            bonusReputation = bonus->m_iReputation;
        }
    }
    const CareerObjectiveSet::Objective& first = set.Get(CareerObjectiveSet::kFirst);
    const CareerObjectiveSet::Objective& second = set.Get(CareerObjectiveSet::kSecond);
    const CareerObjectiveSet::Objective& sideLine = set.Get(CareerObjectiveSet::kSide);
    // The cup bonus does not depend on the sponsor's objective. With a bonus of 500 and an
    // objective worth 200, meeting it gives 700 and missing it gives 500.
    values.iChampCredits.Set(bonusCredits + (first.record ? first.credits * champMet : 0));
    values.iChampReputation.Set(bonusReputation + (first.record ? first.reputation * champMet : 0));
    values.iRallyCredits.Set(second.record ? second.credits * rallyMet : 0);
    values.iRallyReputation.Set(second.record ? second.reputation * rallyMet : 0);
    values.iStageCredits.Set(sideLine.record ? sideLine.credits * (stagesMet + sssMet) : 0);
    values.iStageReputation.Set(sideLine.record ? sideLine.reputation * (stagesMet + sssMet) : 0);
    SetNumberText(data.ChampCredits, values.iChampCredits.Get());
    SetNumberText(data.ChampReputation, values.iChampReputation.Get());
    SetNumberText(data.RallyCredits, values.iRallyCredits.Get());
    SetNumberText(data.RallyReputation, values.iRallyReputation.Get());
    SetNumberText(data.StageCredits, values.iStageCredits.Get());
    SetNumberText(data.StageReputation, values.iStageReputation.Get());
    SetNumberText(data.Credits, values.iCredits.Get());
    SetNumberText(data.Reputation, values.iReputation.Get());
    // The view ignores a model change in which Values is not flagged, so the new amounts reach its
    // count-up through this flag.
    data.Values.SetChanged(true);
    return true;
}

void CareerRaceResultRewardsController::OnActivate()
{
    auto* data = FrontEnd::ExistingDataView<CareerRaceResultRewardsDataView>();
    const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    const ICareerState* state = FrontEnd::GetModule<ICareerState>(*this);
    const ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    if (!data || !program) return;
    // The result is not needed here: without an event the starting money, reputation and level are
    // still written below.
    ComputeRewards(*data, *program, unlocks);
    int32_t money = state ? state->GetMoney() : 0;
    int32_t reputation = state ? state->GetReputation() : 0;
    // Takes the pending prizes off the current totals to find where the count starts. Money of
    // 5000 with prizes of 300 and 200 starts at 4500. Only the prizes are taken off, not the place
    // or cup rewards.
    if (const GameData::CareerUnlockInfo* prizes = unlocks ? unlocks->GetPendingPrizes() : nullptr)
        for (int32_t i = 0; i < prizes->CreditsCount; ++i)
            if (const GameData::CareerUnlockInfoCredits* p = prizes->GetCredits(size_t(i))) {
                money -= p->Credits;
                reputation -= p->Reputation;
            }
    data->Values.GetRecord().myCredits.Set(money);
    data->Values.SetChanged(true);
    // Seeds the counter that AddReputation raises step by step; the level shown next to it comes
    // from the same reduced value.
    m_iReputation = reputation;
    SetNumberText(data->RepLev, DB::GetCareerReputationLevel(reputation));
    const DB::CareerEvent* event = DB::FindCareerEvent(program->GetCurrentEventId());
    // Repeated from ComputeRewards because that returns early without an event, and the
    // championship part must then be switched off as well.
    data->ChampEnabled.Set(event && event->m_oType.IsEqual(DB::kChampionshipId));
    data->CommitChanges();
}

void CareerRaceResultRewardsController::HandleAction(const char* name, const ZUN::GVariant& value,
                                                     const ZUN::CObjectId&)
{
    if (FrontEnd::EventIs(name, "ADD_REPUTATION")) AddReputation(value.GetInt());
    else if (FrontEnd::EventIs(name, "CONTINUE")) FrontEnd::FireLabel(*this, "CONTINUE");
}

void CareerRaceResultRewardsController::AddReputation(int32_t amount)
{
    auto* data = FrontEnd::ExistingDataView<CareerRaceResultRewardsDataView>();
    if (!data) return;
    // The level is taken before the amount is added, so the bar of this step is measured against
    // the level the counter started in.
    const int32_t level = DB::GetCareerReputationLevel(m_iReputation);
    const int32_t next = DB::GetCareerReputationForLevel(level + 1);
    // A threshold of 0 for the next level marks the top level. The bar is full at 1000 and the
    // amount is not added.
    if (next == 0) {
        m_iBar = 1000;
    } else {
        const int32_t from = DB::GetCareerReputationForLevel(level);
        m_iReputation += amount;
        // The bar runs from 0 to 1000 between two thresholds. With thresholds 1000 and 3000, a
        // counter of 1500 gives 500 * 1000 / 2000 = 250. An empty span gives a full bar instead of
        // a division by zero.
        const uint32_t span = uint32_t(next - from);
        const uint32_t bar = span ? uint32_t(m_iReputation - from) * 1000u / span : 1000u;
        // A step that crosses the threshold would exceed the range: in the same example a counter
        // of 3100 gives 1050, held at 1000. The next call measures from the new level.
        m_iBar = int32_t(bar > 1000u ? 1000u : bar);
        const int32_t reached = DB::GetCareerReputationLevel(m_iReputation);
        // Plays one level-up per call even if the amount spans several levels; the number shown
        // jumps straight to the level reached.
        if (reached != level) {
            SetNumberText(data->RepLev, reached);
            ++m_iLevelUps;
            PlayLevelUp();
        }
    }
    data->PercentBar.Set(m_iBar);
    data->CommitChanges();
}

bool CareerRaceResultRewardsController::PlayLevelUp()
{
    const Widgets::Action& action = GetPageAction(ZUN::CObjectId("GoToFrameAction"), ZUN::CObjectId(kPage));
    // The page may not offer this action, so it is tested before the call. The caller has counted
    // the level-up by then, whether or not the clip plays.
    if (!action.run) return false;
    action({ZUN::GVariant::FromText("MOV_reward/MOV_level_up"), ZUN::GVariant::FromInt(1)});
    return true;
}
