/*
 * Decides which career items and teams are unlocked, pays out rewards and keeps the "new" marks.
 * The marks live at two levels: a kNew property per row in the career record's tables, and
 * m_newFlags as a quick summary per kind or group. Item methods turn a kind and an id into a table
 * and row through TableOf and IndexOf. Grant is the main path: it pays the player first, then
 * unlocks what the new tokens and reputation allow, and ends by refreshing the statistics and
 * notifying the achievements. Respect for manufacturers takes its own route and opens teams.
 */
#include "game/career/CareerUnlockableItemsModule.h"

#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerStats.h"
#include "game/flow/machine/MacroController.h"
#include "game/gamedata/containers/CareerConfig.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerIndexes.h"
#include "libs/db/career/CareerOfficeRecords.h"
#include "libs/db/career/CareerSettings.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/db/progression/UnlockableMng.h"

using GameData::CareerIds::kNew;
using GameData::CareerIds::kResearched;

namespace {

// A missing record reads as needing no reputation, so callers must rule out unknown ids
// themselves, as Grant does through IndexOf.
template <typename R>
int32_t ReputationOf(const R* record)
{
    return record ? record->m_iMinimumReputation : 0;
}

} // namespace

// Maps a kind to its state table inside the career record, which owns it. Null means no career or
// an unknown kind. Teams have no kind here; their QELTeamsState is handled by separate methods.
GameData::PropertyTableDBExtension* CareerUnlockableItemsModule::TableOf(int32_t kind) const
{
    if (!m_pCareer) return nullptr;
    switch (kind) {
    case kRaceProgram: return &m_pCareer->RaceProgramsStatus;
    case kColor: return &m_pCareer->ColorsState;
    case kLivery: return &m_pCareer->LiveriesState;
    case kEvent: return &m_pCareer->EventsState;
    case kSponsor: return &m_pCareer->SponsorsState;
    case kMechanic: return &m_pCareer->GarageEmployeesState;
    case kStaffMember: return &m_pCareer->OfficeEmployeesState;
    case kCar: return &m_pCareer->VehiclesState;
    default: return nullptr;
    }
}

// Gives the item's row in its kind's table, or -1 for no career, an unknown kind, an unknown item
// or a row beyond the table. A result of 0 or more therefore proves that both m_pCareer and
// TableOf(kind) are non-null, and callers use them without a further test.
int32_t CareerUnlockableItemsModule::IndexOf(int32_t kind, const ZUN::CObjectId& item) const
{
    const GameData::PropertyTableDBExtension* table = TableOf(kind);
    if (!table) return -1;
    // The largest size_t value marks "not found", and it fails the range test at the end without a
    // check of its own.
    size_t index = size_t(-1);
    switch (kind) {
    // The index is asked for only once the record is known to exist; the other cases follow the
    // same pattern.
    case kRaceProgram: index = DB::FindCareerRaceProgram(item) ? DB::GetCareerRaceProgramIndex(item) : index; break;
    case kColor: index = DB::FindCareerColor(item) ? DB::GetCareerColorIndex(item) : index; break;
    case kLivery: index = DB::FindCareerLivery(item) ? DB::GetCareerLiveryIndex(item) : index; break;
    case kEvent: index = DB::FindCareerEvent(item) ? DB::GetCareerEventIndex(item) : index; break;
    case kSponsor: index = DB::FindCareerSponsor(item) ? DB::GetCareerSponsorIndex(item) : index; break;
    case kMechanic: index = DB::FindCareerMechanic(item) ? DB::GetCareerMechanicIndex(item) : index; break;
    case kStaffMember: index = DB::FindCareerStaffMember(item) ? DB::GetCareerStaffMemberIndex(item) : index; break;
    // Only kCar can get here, because TableOf has already turned away unknown kinds. A new kind
    // with a table needs its own case above, or it would be looked up as a vehicle.
    default: index = DB::FindCareerVehicle(item) ? DB::GetCareerVehicleIndex(item) : index; break;
    }
    return index < size_t(table->GetItemCount()) ? int32_t(index) : -1;
}

// All listed tokens must be unlocked, so an empty list passes. Ids the database doesn't know are
// skipped and don't block. Without a career a known token counts as locked.
bool CareerUnlockableItemsModule::TokensUnlocked(const ZUN::CGrowableArray<ZUN::CObjectId>& tokens) const
{
    for (const ZUN::CObjectId& token : tokens) {
        if (!DB::FindCareerToken(token)) continue;
        const int32_t index = int32_t(DB::GetCareerTokenIndex(token));
        if (!m_pCareer || !m_pCareer->UnlockableTokensStatus.Get(GameData::CareerIds::kUnlocked, index)) return false;
    }
    return true;
}

// The office's first team property, which is what the m_iMinimumPR thresholds are compared with; 0
// without a career.
int32_t CareerUnlockableItemsModule::OfficePr() const
{
    return m_pCareer ? m_pCareer->m_CareerOffice.GetTeamProperty(GameData::CareerIds::kOffice,
                                                                  GameData::CareerOffice::kFirstProperty)
                     : 0;
}

// Works the answer out from the requirements instead of reading a stored flag, so it follows
// reputation and tokens as they change. Without a career the reputation and PR thresholds are
// waived, but a known token dependency still locks the item. An unknown item is never unlocked.
bool CareerUnlockableItemsModule::IsItemUnlocked(int32_t kind, const ZUN::CObjectId& item) const
{
    const int32_t reputation = m_pCareer ? m_pCareer->PlayerState.Reputation : 0;
    const bool judged = m_pCareer != nullptr;
    auto byTokensAndReputation = [&](const auto* record) {
        return record && TokensUnlocked(record->m_aTokenDependency) &&
               (!judged || reputation >= record->m_iMinimumReputation);
    };
    switch (kind) {
    case kRaceProgram: return byTokensAndReputation(DB::FindCareerRaceProgram(item));
    case kColor: return byTokensAndReputation(DB::FindCareerColor(item));
    case kLivery: return byTokensAndReputation(DB::FindCareerLivery(item));
    case kCar: return byTokensAndReputation(DB::FindCareerVehicle(item));
    case kEvent: {
        const DB::CareerEvent* record = DB::FindCareerEvent(item);
        if (!record) return false;
        if (!judged) return true;
        // An event with a PR threshold is judged by that alone. With thresholds of PR 3 and
        // reputation 50, a PR of 3 opens it whatever the reputation; the 50 would matter only if
        // the PR threshold were 0.
        if (record->m_iMinimumPR != 0) return OfficePr() >= record->m_iMinimumPR;
        return reputation >= record->m_iMinimumReputation;
    }
    case kSponsor: {
        const DB::CareerSponsor* record = DB::FindCareerSponsor(item);
        return record && TokensUnlocked(record->m_aTokenDependency) && (!judged || OfficePr() >= record->m_iMinimumPR);
    }
    // Mechanics and staff are offered by the office, never unlocked here.
    default: return false;
    }
}

// Needs enough respect from the manufacturer of the team's car and enough reputation. The
// manufacturer is reached from team to career vehicle to vehicle; if a link is missing or the
// manufacturer is empty, only reputation is tested.
bool CareerUnlockableItemsModule::IsTeamUnlocked(const ZUN::CObjectId& team) const
{
    const DB::CareerQELTeamInfo* info = DB::FindCareerTeamInfo(team);
    if (!m_pCareer || !info) return false;
    const DB::CareerVehicle* car = DB::FindCareerVehicle(info->m_oVehicle);
    const DB::Vehicle* vehicle = car ? DB::FindVehicle(car->m_oVehicleKey) : nullptr;
    if (vehicle && !vehicle->m_oManufacturer.IsEmpty() &&
        m_pCareer->PlayerState.GetRespect(vehicle->m_oManufacturer) < info->m_iMinimumRespect)
        return false;
    return m_pCareer->PlayerState.Reputation >= info->m_iMinimumReputation;
}

// Differs from IsItemUnlocked for events with a PR threshold: here the event must have been marked
// kResearched in the career record, and reaching the PR is not enough.
bool CareerUnlockableItemsModule::IsEventUnlocked(const ZUN::CObjectId& event) const
{
    const DB::CareerEvent* record = DB::FindCareerEvent(event);
    if (record && record->m_iMinimumPR >= 1) {
        const int32_t index = IndexOf(kEvent, event);
        return index >= 0 && m_pCareer->EventsState.Get(kResearched, index);
    }
    return IsItemUnlocked(kEvent, event);
}

// Asks for the kResearched mark plus the tokens, whereas IsItemUnlocked compares the sponsor's PR
// threshold with the office.
bool CareerUnlockableItemsModule::IsSponsorAvailable(const ZUN::CObjectId& sponsor) const
{
    const DB::CareerSponsor* record = DB::FindCareerSponsor(sponsor);
    const int32_t index = IndexOf(kSponsor, sponsor);
    if (!record || index < 0) return false;
    return m_pCareer->SponsorsState.Get(kResearched, index) && TokensUnlocked(record->m_aTokenDependency);
}

bool CareerUnlockableItemsModule::IsNew(int32_t kind, const ZUN::CObjectId& item) const
{
    const int32_t index = IndexOf(kind, item);
    return index >= 0 && TableOf(kind)->Get(kNew, index);
}

bool CareerUnlockableItemsModule::IsQelTeamNew(const ZUN::CObjectId& team) const
{
    if (!m_pCareer || !DB::FindCareerTeamInfo(team)) return false;
    return m_pCareer->QELTeamsState.Get(kNew, int32_t(DB::GetCareerTeamInfoIndex(team)));
}

// Scans the rows themselves, not m_newFlags, which is why it can be used to rebuild the flags.
bool CareerUnlockableItemsModule::AnyNew(int32_t kind) const
{
    const GameData::PropertyTableDBExtension* table = TableOf(kind);
    if (!table) return false;
    for (int32_t i = 0; i < table->GetItemCount(); ++i)
        if (table->Get(kNew, i)) return true;
    return false;
}

bool CareerUnlockableItemsModule::AnyNewTeam() const
{
    if (!m_pCareer) return false;
    for (int32_t i = 0; i < m_pCareer->QELTeamsState.GetItemCount(); ++i)
        if (m_pCareer->QELTeamsState.Get(kNew, i)) return true;
    return false;
}

// Clears one item's mark, then derives the kind's flag again from the remaining rows: with two new
// liveries, clearing one keeps the flag up and clearing the second drops it.
void CareerUnlockableItemsModule::ClearNew(int32_t kind, const ZUN::CObjectId& item)
{
    const int32_t index = IndexOf(kind, item);
    if (index < 0) return;
    // A race programme stays new until every programme is cleared at once.
    if (kind != kRaceProgram) TableOf(kind)->Set(kNew, index, false);
    // The kind is a valid position in m_newFlags here, since IndexOf accepts only kinds that have
    // a table.
    m_newFlags[kind] = AnyNew(kind);
    m_newFlags[kNewMechanicsMark] = m_newFlags[kMechanic];
    // Both summaries run after the kind's own flag has been updated.
    SummariseSponsors();
    SummariseShop();
}

// Clears the rows and the flag together. Returns false, with nothing changed, when the kind has no
// table or there is no career.
bool CareerUnlockableItemsModule::ClearAllNew(int32_t kind)
{
    GameData::PropertyTableDBExtension* table = TableOf(kind);
    if (!table) return false;
    table->SetAll(kNew, false);
    ClearNewFlag(kind);
    if (kind == kMechanic) m_newFlags[kNewMechanicsMark] = false;
    return true;
}

// Teams are cleared separately because they lie outside the range of kinds. The flags are reset
// even without a career.
void CareerUnlockableItemsModule::ClearAllNewFlags()
{
    for (int32_t kind = kRaceProgram; kind <= kCar; ++kind)
        if (GameData::PropertyTableDBExtension* table = TableOf(kind)) table->SetAll(kNew, false);
    if (m_pCareer) m_pCareer->QELTeamsState.SetAll(kNew, false);
    for (bool& flag : m_newFlags) flag = false;
}

// Rebuilds the flags from the rows, so it suits a point where the record has changed underneath
// the module. The per-kind and team flags come first and the summaries last.
void CareerUnlockableItemsModule::RecomputeNewFlags()
{
    for (int32_t kind = kRaceProgram; kind <= kCar; ++kind) m_newFlags[kind] = AnyNew(kind);
    m_newFlags[kNewQelTeams] = AnyNewTeam();
    m_newFlags[kNewMechanicsMark] = m_newFlags[kMechanic];
    SummariseSponsors();
    SummariseShop();
}

bool CareerUnlockableItemsModule::GetNewFlag(int32_t flag) const
{
    return flag >= 0 && flag < kNewFlagCount && m_newFlags[flag];
}

// Lowers only the summary flag and leaves the rows alone. If rows are still marked kNew,
// RecomputeNewFlags raises the flag again; ClearAllNew is the call that clears both.
void CareerUnlockableItemsModule::ClearNewFlag(int32_t flag)
{
    if (flag < 0 || flag >= kNewFlagCount) return;
    m_newFlags[flag] = false;
    switch (flag) {
    case kRaceProgram:
    case kEvent:
    case kSponsor:
    case kStaffMember: SummariseSponsors(); break;
    case kColor:
    case kLivery:
    case kCar: SummariseShop(); break;
    case kMechanic: m_newFlags[kNewMechanicsMark] = m_newFlags[kMechanic]; break;
    default: break;
    }
}

// Returns whether any team is still new after this one was cleared. An unknown team changes no
// row, but the flag is still brought up to date.
bool CareerUnlockableItemsModule::ClearQelTeamNew(const ZUN::CObjectId& team)
{
    if (m_pCareer && DB::FindCareerTeamInfo(team))
        m_pCareer->QELTeamsState.Set(kNew, int32_t(DB::GetCareerTeamInfoIndex(team)), false);
    m_newFlags[kNewQelTeams] = AnyNewTeam();
    return m_newFlags[kNewQelTeams];
}

// Points into the career record, so the contents change with later grants and clears. Null without
// a career.
const GameData::CareerUnlockInfo* CareerUnlockableItemsModule::GetPendingPrizes() const
{
    return m_pCareer ? &m_pCareer->UnlockInfo : nullptr;
}

void CareerUnlockableItemsModule::ClearPendingPrizes()
{
    if (m_pCareer) m_pCareer->UnlockInfo.ClearCounts();
}

// Drops only the credit entries; the other pending prizes stay.
void CareerUnlockableItemsModule::ClearMoneyPrizes()
{
    if (m_pCareer) m_pCareer->UnlockInfo.CreditsCount = 0;
}

// Raises the kind's flag and the group marks tied to it. It doesn't touch the table rows, which
// the caller sets.
void CareerUnlockableItemsModule::MarkNew(int32_t kind)
{
    if (kind < kRaceProgram || kind > kCar) return;
    m_newFlags[kind] = true;
    if (kind == kColor || kind == kLivery || kind == kCar) m_newFlags[kNewShop] = true;
    if (kind == kSponsor) m_newFlags[kNewSponsorsOrTeams] = true;
    if (kind == kMechanic) m_newFlags[kNewMechanicsMark] = true;
}

// Marks the item new, offers shop goods to the buyable module and records the item among the
// pending prizes. It doesn't test the requirements, so callers check IsItemUnlocked first. An item
// without a row is ignored altogether.
void CareerUnlockableItemsModule::Unlock(int32_t kind, const ZUN::CObjectId& item, const ZUN::CObjectId& source,
                                         int32_t sourceValue)
{
    const int32_t index = IndexOf(kind, item);
    if (index < 0) return;
    TableOf(kind)->Set(kNew, index, true);
    MarkNew(kind);
    if (kind == kColor || kind == kLivery || kind == kCar) {
        ICareerBuyableItemsModule* buyable = GetHandler() ? GetHandler()->GetModule<ICareerBuyableItemsModule>() : nullptr;
        // The shop interface has its own kind constants, so the kind is translated rather than
        // passed on.
        const int32_t shopKind = kind == kColor ? ICareerBuyableItemsModule::kColor
                                 : kind == kLivery ? ICareerBuyableItemsModule::kLivery
                                                   : ICareerBuyableItemsModule::kCar;
        if (buyable) buyable->TakeIfFree(shopKind, item);
    }
    m_pCareer->UnlockInfo.AppendDBItem(kind, item, source, sourceValue);
}

void CareerUnlockableItemsModule::UnlockItems(int32_t kind, const ZUN::CGrowableArray<ZUN::CObjectId>& items,
                                              const ZUN::CObjectId& source, int32_t sourceValue)
{
    for (const ZUN::CObjectId& item : items)
        if (IsItemUnlocked(kind, item)) Unlock(kind, item, source, sourceValue);
}

// Adds the gain to the sponsor's stored experience, scaled by the sponsor's multiplier and the
// caller's factor. An empty or unknown sponsor is ignored. The career must be set, which Grant has
// checked before it calls.
void CareerUnlockableItemsModule::AddSponsorXp(const ZUN::CObjectId& sponsor, uint32_t gain, float factor)
{
    if (sponsor.IsEmpty() || !DB::FindCareerSponsor(sponsor)) return;
    const DB::CareerSponsor* record = DB::FindCareerSponsor(sponsor);
    const float multiplier = record ? record->m_fXpMultiplier : 1.0f;
    const int32_t row = int32_t(DB::GetCareerSponsorIndex(sponsor));
    unsigned int xp = 0;
    // If the current value can't be read nothing is written, so a failed read doesn't reset the
    // experience.
    if (!m_pCareer->SponsorProgressionTable.GetValue(GameData::CareerIds::kSponsorXP, row, xp)) return;
    // The product is cut down to a whole number: a gain of 10 with multiplier 1.5 and factor 0.25
    // gives 3.75, so 3 is added.
    const unsigned int added = unsigned(double(gain) * double(multiplier) * double(factor));
    m_pCareer->SponsorProgressionTable.SetValue(GameData::CareerIds::kSponsorXP, row, xp + added);
}

// Pays out a reward in a fixed order: money and reputation, sponsor experience, tokens, then
// whatever the rise in reputation opens. The source and its value are only passed along to the
// pending-prize entries. Without a career nothing happens, including the refresh and the
// notification at the end.
void CareerUnlockableItemsModule::Grant(const DB::CareerReward& reward, const ZUN::CObjectId& mainSponsor,
                                        const ZUN::CObjectId& sideSponsor, const ZUN::CObjectId& source,
                                        int32_t sourceValue)
{
    if (!m_pCareer) return;
    GameData::CareerPlayerState& player = m_pCareer->PlayerState;
    player.AddMoney(reward.m_iCredits);
    // Reputation has to be added before the token and reputation passes, because IsItemUnlocked
    // compares against the player's current value.
    player.AddReputation(reward.m_iReputation);

    const DB::CareerSettings* settings = DB::GetCareerSettings();
    // The side sponsor takes its share of the main sponsor's experience, in percent.
    const float sideShare = settings ? settings->m_fSideSponsorPercentage / 100.0f : 0.05f;
    AddSponsorXp(mainSponsor, uint32_t(reward.m_iReputation), 1.0f);
    AddSponsorXp(sideSponsor, uint32_t(reward.m_iReputation), sideShare);

    for (const ZUN::CObjectId& token : reward.m_aTokens) {
        if (!DB::FindCareerToken(token)) continue;
        // The token is stored before its users are checked, since the check reads it back. An item
        // that needs two tokens of this reward fails at the first and is unlocked at the second.
        m_pCareer->UnlockableTokensStatus.Set(GameData::CareerIds::kUnlocked, int32_t(DB::GetCareerTokenIndex(token)), true);
        if (const ZUN::CGrowableArray<DB::CareerTokenEntry>* users = DB::GetCareerTokenUsers(token)) {
            // The database's entry kinds are cast straight to this module's kinds, so the two
            // numberings have to stay in step.
            for (const DB::CareerTokenEntry& entry : *users)
                if (IsItemUnlocked(int32_t(entry.kind), entry.record)) Unlock(int32_t(entry.kind), entry.record, source, sourceValue);
        }
    }

    if (reward.m_iReputation != 0) {
        const int32_t now = player.Reputation;
        // The reputation before the reward is worked back from the current value: 120 now after a
        // reward of 20 gives 100 before, and the passes below look at what lies between the two.
        const int32_t before = now - reward.m_iReputation;
        ZUN::CGrowableArray<ZUN::CObjectId> items;
        struct Pass {
            int32_t kind;
            size_t (*view)(ZUN::CGrowableArray<ZUN::CObjectId>&, int32_t, int32_t);
        };
        // Sponsors are absent because they are judged by PR and not by reputation.
        const Pass passes[] = {{kRaceProgram, &DB::GetCareerRaceProgramsByReputation},
                               {kEvent, &DB::GetCareerEventsByReputation},
                               {kColor, &DB::GetCareerColorsByReputation},
                               {kLivery, &DB::GetCareerLiveriesByReputation},
                               {kCar, &DB::GetCareerVehiclesByReputation}};
        for (const Pass& pass : passes) {
            // The array is shared by the passes and emptied each time, so one kind's ids are not
            // unlocked as another's.
            items.Clear();
            pass.view(items, before, now);
            // The lists are chosen by reputation alone; UnlockItems still filters out items that
            // wait for a token or for PR.
            UnlockItems(pass.kind, items, source, sourceValue);
        }
        ZUN::CGrowableArray<int32_t> slots;
        DB::GetCareerOfficeSlotQuantitiesByReputation(slots, before, now);
        for (int32_t quantity : slots) m_pCareer->UnlockInfo.AppendOfficeSlot(quantity, source, sourceValue);
        // Only staff on this season's list are announced, not everyone in the database who fits
        // the range.
        for (const ZUN::CObjectId& member : m_pCareer->m_SeasonStaffList) {
            const int32_t needed = ReputationOf(DB::FindCareerStaffMember(member));
            const int32_t index = IndexOf(kStaffMember, member);
            // The lower bound is excluded and the upper one included. Going from 100 to 120, a
            // member who needs 100 was within reach before and is skipped, while one who needs 101
            // or 120 is new.
            if (index < 0 || needed <= before || needed > now) continue;
            m_pCareer->OfficeEmployeesState.Set(kNew, index, true);
            m_newFlags[kStaffMember] = true;
            // The prize entry carries the member's summed skill rather than an id.
            m_pCareer->UnlockInfo.AppendOfficeEmployee(
                GameData::CareerOffice::GetMemberSkillSum(GameData::CareerIds::kOffice, member), source, sourceValue);
        }
        slots.Clear();
        DB::GetCareerGarageSlotQuantitiesByReputation(slots, before, now);
        for (int32_t quantity : slots) m_pCareer->UnlockInfo.AppendGarageSlot(quantity, source, sourceValue);
        // The mechanics follow the same rule as the staff above, with the garage's list, table and
        // skills, and raise the extra mechanics mark too.
        for (const ZUN::CObjectId& member : m_pCareer->m_SeasonMechanicsList) {
            const int32_t needed = ReputationOf(DB::FindCareerMechanic(member));
            const int32_t index = IndexOf(kMechanic, member);
            if (index < 0 || needed <= before || needed > now) continue;
            m_pCareer->GarageEmployeesState.Set(kNew, index, true);
            m_newFlags[kMechanic] = true;
            m_newFlags[kNewMechanicsMark] = true;
            m_pCareer->UnlockInfo.AppendGarageEmployee(
                GameData::CareerOffice::GetMemberSkillSum(GameData::CareerIds::kGarage, member), source, sourceValue);
        }
    }

    if (GetHandler()) {
        // Refreshed before the achievements are notified, so that their conditions read statistics
        // that include this reward.
        if (ICareerStats* stats = GetHandler()->GetModule<ICareerStats>()) stats->Refresh();
    }
    if (dblib::UnlockableMng* achievements = DB::GetAchievements()) achievements->NotifyEvent(kUnlockCheckEvent, true);
}

void CareerUnlockableItemsModule::GrantReward(const DB::CareerReward& reward, const ZUN::CObjectId& mainSponsor,
                                              const ZUN::CObjectId& sideSponsor)
{
    Grant(reward, mainSponsor, sideSponsor, ZUN::CObjectId(), 0);
}

// Grants the reward, then adds one entry with its credits and reputation to the pending prizes.
// GrantReward leaves that entry out.
void CareerUnlockableItemsModule::GrantSourcedReward(const DB::CareerReward& reward, const ZUN::CObjectId& source,
                                                     int32_t sourceValue, const ZUN::CObjectId& mainSponsor,
                                                     const ZUN::CObjectId& sideSponsor)
{
    Grant(reward, mainSponsor, sideSponsor, source, sourceValue);
    if (m_pCareer) m_pCareer->UnlockInfo.AppendCredits(reward.m_iCredits, reward.m_iReputation, source, sourceValue);
}

// Applies respect per manufacturer and announces the teams this opens. A null career makes it a
// no-op.
void CareerUnlockableItemsModule::AddManufacturerRespect(const SortedIdMap<int32_t>& gains)
{
    if (!m_pCareer) return;
    GameData::CareerPlayerState& player = m_pCareer->PlayerState;
    bool counted = false;
    ZUN::CGrowableArray<ZUN::CObjectId> teams;
    for (const auto& gain : gains) {
        const int32_t before = player.GetRespect(gain.key);
        player.AddRespect(gain.key, gain.value);
        // Read back after the change, so the range passed on reflects what the record now holds.
        const int32_t now = player.GetRespect(gain.key);
        if (gain.value != 0) counted = true;
        teams.Clear();
        DB::CollectRespectUnlocks(teams, gain.key, before, now);
        for (const ZUN::CObjectId& team : teams) {
            // Crossing the respect threshold is not enough on its own: a team that still lacks
            // reputation is passed over here.
            if (!IsTeamUnlocked(team)) continue;
            m_pCareer->UnlockInfo.AppendQelTeam(team);
            m_pCareer->QELTeamsState.Set(kNew, int32_t(DB::GetCareerTeamInfoIndex(team)), true);
            m_newFlags[kNewQelTeams] = true;
            // The sponsors-and-teams mark follows the teams' own.
            SummariseSponsors();
        }
    }
    // Counts calls and not manufacturers: gains for three of them add 1, and a call whose gains
    // are all zero adds nothing. The tutorial's HasAppliedRespect tests this counter.
    if (counted) ++m_pCareer->ApplyRespectCount;
}
