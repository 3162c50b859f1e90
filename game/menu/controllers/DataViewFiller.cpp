/*
 * Copies game state into the flat records and data views that the menu pages show: database
 * records, race standings and online matches. A typical fill fetches or computes an EventResult,
 * ranks or projects it on a copy, then walks it in order and writes one row per driver, with
 * shared helpers for the driver, the trend arrow and the player's mark. Where a page appears
 * before the mode has booked the latest race, the fill counts that race itself without touching
 * the containers. The two rally tables share one scratch set of results, made on first use and
 * cleared before each computation. Many picture names are raw pointers into database records and
 * last only as long as those.
 */
#include "game/menu/controllers/DataViewFiller.h"

#include <algorithm>
#include <utility>
#include <cstdio>
#include <memory>
#include <string_view>

#include "game/dataviews/RecordFillers.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/gamedata/containers/ResultsTreeNode.h"
#include "game/gamedata/containers/StageRanking.h"
#include "game/gamedata/containers/TournamentContainer.h"
#include "game/gamedata/results/EventResult.h"
#include "game/career/ICareerProgram.h"
#include "game/dataviews/TimeAttackResultsDataView.h"
#include "game/gamedata/results/ChampItemResults.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "game/dataviews/TournamentResultsDataView.h"
#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/gamedata/playermade/PhantomDataSlots.h"
#include "game/gamedata/results/VehicleResultsItemResults.h"
#include "game/dataviews/TournamentStandingsDataView.h"
#include "game/gamedata/history/EventHistoryItems.h"
#include "libs/genericlib/Memory.h"
#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "libs/db/ChampionshipPoints.h"
#include "libs/db/SpecialIds.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/SearchManagerBase.h"
#include "libs/db/OnlineConfig.h"
#include "game/gamedata/results/TournamentItemResults.h"
#include "game/flow/modules/GameStatsModule.h"
#include "game/gamedata/results/ItemResults.h"
#include "game/gamedata/results/ParticipantId.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "libs/db/TableRecords.h"
#include "libs/db/VehicleDamageConfig.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "platform/engine/Hash.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/TimeGapText.h"
#include "game/menu/controllers/CategoryList.h"
#include "game/savegame/CountPhantomSaves.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"

namespace {

// The names of a list of strings, as pointers into the record that keeps them.
void FillNames(ZUN::CGrowableArray<const char*>& out, const ZUN::CGrowableArray<ZUN::TString>& names)
{
    // A failed PushBack ends the copy and keeps the names taken so far. The stored pointers are
    // valid only while `names` and its strings stay unchanged.
    out.Clear();
    for (const ZUN::TString& name : names)
        if (!out.PushBack(name.c_str())) return;
}

} // namespace

// The working results of the rally tables: the earlier and the current standings and the
// stage's results, each as large as a field can be.
struct DataViewFiller::Scratch {
    static constexpr uint32_t kFieldSize = 21;
    Scratch()
    {
        // The standings use rally items, which carry the total time, and the stage uses
        // single-stage items. FillRallyStandingsRow tests for these classes before it reads a
        // time.
        earlier.CreateRallyItems(kFieldSize);
        current.CreateRallyItems(kFieldSize);
        stage.CreateSingleStageItems(kFieldSize);
    }
    GameData::EventResult earlier;
    GameData::EventResult current;
    GameData::EventResult stage;
};

// The special members are defaulted here, where Scratch is a complete type: the unique_ptr that
// holds it needs that to delete it.
DataViewFiller::DataViewFiller() = default;
DataViewFiller::~DataViewFiller() = default;
DataViewFiller::DataViewFiller(DataViewFiller&&) noexcept = default;
DataViewFiller& DataViewFiller::operator=(DataViewFiller&&) noexcept = default;

namespace {

// The type descriptor is tested before the static_cast. A null item and an item of another class
// both give null, which callers treat as having no stage data.
const GameData::SingleStageItemResults* StageItem(const GameData::ItemResults* item)
{
    return item && item->GetTypeDescriptor()->IsA(GameData::kSingleStageItemResultsType)
               ? static_cast<const GameData::SingleStageItemResults*>(item)
               : nullptr;
}

// A stage result under the super-rally rule: the car was wrecked and the driver rejoined.
bool UnderSuperRallyRule(const GameData::SingleStageItemResults& item) { return item.IsWrecked(); }

// A stage every driver of which is through: with a time, a wreck or a retirement.
bool StageDrivenToAnEnd(const GameData::EventResult& stage)
{
    // An empty stage does not count as driven; without this test the loop would pass it. A single
    // driver still on the road, or an item that is no stage result, makes the answer false.
    if (stage.GetCount() == 0) return false;
    for (uint32_t i = 0; i < stage.GetCount(); ++i) {
        const GameData::SingleStageItemResults* item = StageItem(stage.GetResult(i));
        if (!item || !(item->IsRetired() || item->IsWrecked() || item->GetLapResults().HasTotal())) return false;
    }
    return true;
}

} // namespace

// Both places are 0-based. From 4 to 2 gives the up arrow, from 2 to 4 the down arrow. An absent
// driver's -1 becomes 4294967295 and so gives up. Without earlier standings there is no arrow,
// only the empty string.
const char* DataViewFiller::TrendArrow(const GameData::EventResult* earlier, const ParticipantId& participant,
                                       size_t index)
{
    if (!earlier) return "";
    // Compared unsigned: a driver absent before (-1) counts as coming from below.
    const uint32_t before = uint32_t(earlier->FindResultIndex(participant));
    const uint32_t now = uint32_t(index);
    if (before < now) return kTrendDown;
    if (before > now) return kTrendUp;
    return kTrendSame;
}

// Reads row.Pilot.Key, so the row's driver must be filled before this is called; the fills in this
// code keep that order.
void DataViewFiller::MarkPlayerRow(DataView::BaseResultRow& row, const ParticipantId& participant,
                                   const IPlayerChoices& choices) const
{
    const bool human = choices.IsPilotChosen(row.Pilot.Key);
    row.State = human ? DataView::HIGHLIGHTED : DataView::DEFAULT;
    // The number is reset first, so a reused row cannot keep an old one. It is set only for a
    // chosen pilot in a game of two or more players, and only when the participant has a player
    // configuration.
    row.PlayerNumber = kNoPlayerNumber;
    if (!human || choices.GetNumPlayers() <= 1) return;
    if (const DB::PlayerConfig* config = DB::FindPlayerConfig(participant.GetId())) row.PlayerNumber = config->m_iNumber;
}

// A wrecked car is given the slowest classified time plus the configured penalty: 250 s with a
// penalty of 30 s gives 280 s. Called with 0.0 it returns the penalty alone, which the rally rows
// use. Without a damage configuration the penalty is 0.
float DataViewFiller::SuperRallyTime(double slowest)
{
    const DB::VehicleDamageConfig* damage = DB::GetDamageConfig();
    return float(slowest + double(damage ? damage->m_fWreckedVehiclePenalty : 0.0f));
}

// Expects a ranked stage: it walks from the tail, so the first classified driver it meets is the
// slowest. Retired and wrecked drivers are passed over, as their times are not ones the penalty
// may be added to. When the walk finds nobody, kNoSlowestTime is returned.
double DataViewFiller::SlowestClassifiedTime(const GameData::EventResult& stage)
{
    for (uint32_t i = stage.GetCount(); i-- > 1;) {
        const GameData::SingleStageItemResults* item = StageItem(stage.GetResult(i));
        if (!item || item->IsRetired() || UnderSuperRallyRule(*item)) continue;
        return double(item->GetLapResults().GetTotalLapTime());
    }
    return kNoSlowestTime;
}

const char* DataViewFiller::StageIconAt(size_t index)
{
    return index < std::size(kStageIcons) ? kStageIcons[index] : "";
}

int32_t DataViewFiller::CountStoredGhosts(const ZUN::CObjectId& rally, int32_t stage, bool online)
{
    return SaveGame::CountPhantomSaves(rally, stage, online);
}

const char* DataViewFiller::RaceRallyBigLogo(const IPlayerChoices* choices) const
{
    if (!choices) return "";
    ZUN::CObjectId rally = choices->GetRallyKey();
    // Choices that name a stage but no rally, as for a lone stage, take the rally that stage
    // belongs to.
    if (rally.IsEmpty() && !choices->GetTrackKey().IsEmpty())
        if (const DB::Rally* owner = DB::FindRallyOfStage(choices->GetTrackKey())) rally = owner->GetId();
    // The record is a local, but the returned pointer is not into it: LogoBig points to the string
    // kept by the database's rally record, so it outlives this call.
    DataView::Rally record;
    return FillRally(record, rally, false, 0) && record.LogoBig ? record.LogoBig : "";
}

// An unknown id returns false before anything is written, so the caller's record keeps its
// content. A `stageCount` of 0 lists all the rally's stages; 8 asked of a rally with 6 lists 6.
bool DataViewFiller::FillRally(DataView::Rally& rally, const ZUN::CObjectId& id, bool ghostFlags, size_t stageCount,
                               GhostCount ghosts) const
{
    const DB::Rally* record = DB::FindRally(id);
    if (!record) return false;
    rally.Key = id;
    rally.Name = record->m_Name;
    rally.ShortName = record->m_ShortName;
    rally.Description = record->m_Description;
    rally.Difficulty = record->m_iDifficulty;
    rally.Surface = record->m_szSurface.c_str();
    rally.Preview = record->m_szPreview.c_str();
    rally.Icon = record->m_szIcon.c_str();
    rally.Logo = record->m_szLogo.c_str();
    rally.LogoBig = record->m_szLogoBig.c_str();
    FillNames(rally.Backgrounds, record->m_aBackground);
    FillNames(rally.Maps, record->m_aMap);
    rally.Enabled = IsContentEnabled(ZUN::CObjectId(kRallyContent), id);
    FillNationById(rally.Nation, record->m_oNation, ZUN::CObjectId());
    rally.Groups.Clear();
    for (const ZUN::CObjectId& group : record->m_aGroup)
        if (!rally.Groups.PushBack(group)) break;

    // A count beyond the rally's stages lists those it has: there is no stage to read past them.
    const size_t stages = stageCount != 0 ? std::min(stageCount, record->m_aStage.Count()) : record->m_aStage.Count();
    // The entries are refilled in place, so a page filled again keeps their room; each is
    // filled as a new one would be.
    ZUN::CGrowableArray<DataView::Stage>& list = rally.Stages.Stage;
    list.Resize(stages);
    for (size_t j = 0; j < list.Count(); ++j) {
        DataView::Stage& stage = list[j];
        // Cleared because FillStage writes OfficialRally only when it finds a rally for the stage;
        // a reused entry would otherwise keep the one of its last use.
        stage.OfficialRally = ZUN::CObjectId();
        if (!FillStageById(stage, record->m_aStage[j])) stage = DataView::Stage();
        // Has to follow FillStageById, which sets the icon to the empty string. The icon depends
        // on the stage's place in this list, not on the stage itself.
        stage.Icon = StageIconAt(j);
        // The callback is asked only when the caller wants ghost flags and gave one. It gets the
        // rally and the 0-based place of the stage, once for online ghosts and once for local
        // ones.
        stage.HasOnlinePhantom = ghostFlags && ghosts && ghosts(id, int32_t(j), true) != 0;
        stage.HasLocalPhantom = ghostFlags && ghosts && ghosts(id, int32_t(j), false) != 0;
    }
    return true;
}

void DataViewFiller::FillStage(DataView::Stage& stage, const DB::Track& track) const
{
    stage.Key = track.GetId();
    if (const DB::Rally* rally = DB::FindRallyOfStage(track.GetId())) stage.OfficialRally = rally->GetId();
    stage.Name = track.m_Texts;
    stage.Description = track.m_Description;
    stage.Difficulty = track.m_iDifficulty;
    stage.Length = track.m_iLength;
    stage.Preview = track.m_szPicture.c_str();
    // A stage by itself has no place in a rally, so icon and number are neutral here. Callers that
    // know the place, such as FillRally and FillSpecialStageStandings, set theirs afterwards.
    stage.Icon = "";
    stage.Number = 0;
    stage.Enabled = IsContentEnabled(ZUN::CObjectId(kStageContent), track.GetId());
    FillNames(stage.Images, track.m_aBackground);
    stage.Terrains.Clear();
    // The list of shares has no count: the first null from GetTerrainShareAt ends it. The
    // percentage comes from the share and is set even when its terrain is not in the database.
    for (size_t i = 0; const DB::TrackTerrain* share = track.GetTerrainShareAt(i); ++i) {
        DataView::Terrain* entry = stage.Terrains.PushBack(DataView::Terrain{});
        if (!entry) break;
        FillStageTerrain(*entry, DB::FindTerrain(share->m_oId));
        entry->Percentage = share->m_iPercentage;
    }
}

// For an unknown stage the record is left as it was and false returned; FillRally then puts a
// default record in its place.
bool DataViewFiller::FillStageById(DataView::Stage& stage, const ZUN::CObjectId& id) const
{
    const DB::Track* track = DB::FindTrack(id);
    if (!track) return false;
    FillStage(stage, *track);
    return true;
}

void DataViewFiller::FillStageTerrain(DataView::Terrain& entry, const DB::Terrain* terrain) const
{
    if (!terrain) return;
    entry.Key = terrain->GetId();
    entry.Name = terrain->m_Name;
    entry.Picture = terrain->m_szPicture.c_str();
}

void DataViewFiller::FillNationById(DataView::Nation& nation, const ZUN::CObjectId& id,
                                    const ZUN::CObjectId& selected) const
{
    DataView::FillNationRecordById(nation, id, selected);
}

bool DataViewFiller::IsContentEnabled(const ZUN::CObjectId& kind, const ZUN::CObjectId& item) const
{
    return !DB::IsContentLocked(kind, item);
}

void DataViewFiller::FillVehicle(DataView::Vehicle& vehicle, const DB::Vehicle* record) const
{
    DataView::FillVehicleRecord(vehicle, record);
    // The category is looked up from the record, so it is filled only when there is one;
    // FillVehicleById passes null on for an unknown id.
    if (record) CategoryList::FillCategoryById(vehicle.Category, record->m_oCategory, CategoryList::kSinglePlayerGroup);
}

void DataViewFiller::FillVehicleById(DataView::Vehicle& vehicle, const ZUN::CObjectId& id) const
{
    FillVehicle(vehicle, DB::FindVehicle(id));
}

void DataViewFiller::FillDriver(DataView::Driver& driver, const ZUN::CObjectId& driverId,
                                const ZUN::CObjectId& vehicleId) const
{
    DataView::FillDriverRecord(driver, DB::FindPilot(driverId), DB::FindVehicle(vehicleId));
}

void DataViewFiller::FillRowDriver(DataView::BaseResultRow& row, const GameData::ItemResults& item,
                                   const ZUN::CObjectId& roster) const
{
    // A result names only its driver. The roster entry found with that name gives the driver and
    // car pair, so the same driver can sit in a different car under another roster.
    const DB::RosterEntry& entry = DB::FindRosterEntry(roster, item.GetGameObjHash());
    DataView::FillDriverRecord(row.Pilot, DB::FindPilot(entry.m_oDriver), DB::FindVehicle(entry.m_oVehicle));
}

// Times, retirement and penalty are written only for a stage result. For another class the row
// keeps what it had, so it should come in new, as FillStandingsRows passes it.
void DataViewFiller::FillStageResultRow(DataView::BaseResultRow& row, const GameData::ItemResults& item, size_t index,
                                        const ZUN::CObjectId& roster) const
{
    row.Position = int32_t(index + 1);
    if (item.GetTypeDescriptor()->IsA(GameData::kSingleStageItemResultsType)) {
        const auto& stage = static_cast<const GameData::SingleStageItemResults&>(item);
        row.RaceTime = stage.GetLapResults().GetTotalLapTime();
        row.Retired = stage.IsRetired();
        row.PenaltyTime = stage.GetPenaltyTime();
    }
    FillRowDriver(row, item, roster);
}

// Unlike FillStageResultRow, this shows a time and nothing else: Retired is forced to false, even
// for a retired driver, and the penalty is not written.
void DataViewFiller::FillStageTimeRow(DataView::BaseResultRow& row, const GameData::ItemResults& item, size_t index,
                                      const ZUN::CObjectId& roster) const
{
    row.Position = int32_t(index + 1);
    if (item.GetTypeDescriptor()->IsA(GameData::kSingleStageItemResultsType))
        row.RaceTime = static_cast<const GameData::SingleStageItemResults&>(item).GetLapResults().GetTotalLapTime();
    row.Retired = false;
    FillRowDriver(row, item, roster);
}

bool DataViewFiller::CopyRankedStageStandings(const IInRaceResults& results, const ZUN::CObjectId& container,
                                              GameData::EventResult& stage)
{
    // The standings are copied into a result of the container's own record class, as large
    // as a stage's field can be.
    constexpr uint32_t kFieldSize = 21;
    // The container's name selects the record class of the copy and, for the super special stage,
    // a ranking function of its own. A container with a new record class needs its branch here.
    const bool superSpecial = container.IsEqual(ZUN::CObjectId("SuperSingleStageContainer"));
    if (superSpecial) stage.CreateSuperSingleStageItems(kFieldSize);
    else if (container.IsEqual(ZUN::CObjectId("PowerStageContainer"))) stage.CreatePowerStageItems(kFieldSize);
    else stage.CreateSingleStageItems(kFieldSize);
    // On failure the result is created but not filled, so callers give up on false. On success
    // only this copy is reordered; the container keeps its entry order.
    if (!results.GetStandings(container, stage)) return false;
    // A stage's list is kept in the order its drivers were entered until the stage ends and
    // ranks it; the pages shown before that (the finish, the results) rank their copy the
    // same way, or the simulated field entered first would stand before the player.
    if (superSpecial) GameData::RankSuperSpecialStageResults(stage);
    else GameData::RankStageResults(stage);
    return true;
}

bool DataViewFiller::FillSpecialStageStandings(DataView::SpecialStageStandings& standings, const IInRaceResults& results,
                                               const IPlayerChoices& choices, const ZUN::CObjectId& container) const
{
    // Emptied before the standings are asked for, so a failed fill shows an empty table and not
    // the rows of an earlier stage. The rally and stage fields are left alone in that case.
    standings.Results.Result = ZUN::CGrowableArray<DataView::BaseResultRow>();
    GameData::EventResult stage;
    if (!CopyRankedStageStandings(results, container, stage)) return false;
    FillRally(standings.CurrentRally, choices.GetRallyKey(), false, 0);
    FillStageById(standings.CurrentStage, choices.GetTrackKey());
    // A stage outside a rally is the first and only one; inside one, the stages behind it.
    static const ZUN::CObjectId s_rally("RallyContainer");
    // With 3 of 8 stages completed, the stage just driven gets number 3 (0-based, so the fourth)
    // and the count is 8. A lone stage gets 0 of 1.
    if (results.HasContainer(s_rally)) {
        // The rally's completed count is the number of its stages before the one being run,
        // in every player's turn of it alike (the mode takes the stage into the rally once
        // all have driven it): that count is the stage just driven, for a party's first
        // players as for its last, as the rally's standings page marks it.
        standings.CurrentStage.Number = results.GetCompletedRaceCount(s_rally);
        standings.StageNumber = results.GetRaceCount(s_rally);
    } else {
        standings.CurrentStage.Number = 0;
        standings.StageNumber = 1;
    }
    FillStandingsRows(standings, stage, choices);
    return true;
}

// For a result the caller already holds. It must be ranked, since positions come from the order of
// its items and the slowest time is searched from its end.
void DataViewFiller::FillLoneStageStandings(DataView::SpecialStageStandings& standings, const GameData::EventResult& stage,
                                            const IPlayerChoices& choices) const
{
    FillRally(standings.CurrentRally, choices.GetRallyKey(), false, 0);
    FillStageById(standings.CurrentStage, choices.GetTrackKey());
    standings.CurrentStage.Number = 0;
    standings.StageNumber = 1;
    FillStandingsRows(standings, stage, choices);
}

void DataViewFiller::FillStandingsRows(DataView::SpecialStageStandings& standings, const GameData::EventResult& stage,
                                       const IPlayerChoices& choices) const
{
    standings.Results.Result = ZUN::CGrowableArray<DataView::BaseResultRow>();
    const ZUN::CObjectId roster = choices.GetCurrentRosterKey();
    // Worked out once for the whole table; each wrecked driver gets the same replaced time from
    // it.
    const double slowest = SlowestClassifiedTime(stage);
    for (uint32_t i = 0; i < stage.GetCount(); ++i) {
        const GameData::ItemResults* item = stage.GetResult(i);
        if (!item) continue;
        DataView::BaseResultRow row;
        FillStageResultRow(row, *item, i, roster);
        const GameData::SingleStageItemResults* timed = StageItem(item);
        // The time a wrecked driver really recorded is replaced in the row, not in the result, so
        // the result can be shown again.
        if (timed && UnderSuperRallyRule(*timed)) row.RaceTime = SuperRallyTime(slowest);
        MarkPlayerRow(row, item->GetParticipant(), choices);
        standings.Results.Result.PushBack(row);
    }
}

// `rows` must have room for four entries. The 0-based places of wrecked drivers are written from
// the front, so wrecks at 5 and 9 give rows[0] = 5 and rows[1] = 9. Entries beyond those found are
// not touched, so the caller has to preset them to tell them apart.
void DataViewFiller::FindSuperRallyRows(int32_t* rows, const IInRaceResults& results,
                                        const ZUN::CObjectId& container) const
{
    if (!rows) return;
    constexpr size_t kRows = 4;
    GameData::EventResult stage;
    if (!CopyRankedStageStandings(results, container, stage)) return;
    size_t found = 0;
    for (uint32_t i = 0; i < stage.GetCount() && found < kRows; ++i) {
        const GameData::SingleStageItemResults* item = StageItem(stage.GetResult(i));
        if (item && UnderSuperRallyRule(*item)) rows[found++] = int32_t(i);
    }
}

void DataViewFiller::FillRallyStandingsRow(DataView::RallyStandingsRow& row, const DB::RosterEntry& entry,
                                           const GameData::EventResult& current, const GameData::EventResult* earlier,
                                           const GameData::EventResult& stage, size_t index) const
{
    const GameData::ItemResults* item = current.GetResult(uint32_t(index));
    DataView::FillDriverRecord(row.BaseInfo.Pilot, DB::FindPilot(entry.m_oDriver), DB::FindVehicle(entry.m_oVehicle));
    row.BaseInfo.Position = int32_t(index + 1);
    // The stage's order differs from the rally's, so the driver's stage result is found by
    // participant and not by index. It is null when he has none in this stage, and the stage time
    // and penalty then read 0.
    const GameData::SingleStageItemResults* own = item ? StageItem(stage.FindResult(item->GetParticipant())) : nullptr;
    row.BaseInfo.Retired = own && own->IsRetired();
    row.RallyTime = item && item->GetTypeDescriptor()->IsA(GameData::kRallyItemResultsType)
                        ? static_cast<const GameData::RallyItemResults*>(item)->GetTotalTime()
                        : 0.0f;
    if (own) {
        row.BaseInfo.RaceTime = own->GetLapResults().GetTotalLapTime();
        // Here the penalty is added to the driver's own stage time: SuperRallyTime(0.0) gives the
        // penalty alone. The stage's own page instead builds on the slowest classified time.
        if (UnderSuperRallyRule(*own))
            row.BaseInfo.RaceTime = float(double(row.BaseInfo.RaceTime) + double(SuperRallyTime(0.0)));
        row.PenaltyTime = own->GetPenaltyTime();
    } else {
        row.BaseInfo.RaceTime = 0.0f;
        row.PenaltyTime = 0.0f;
    }
    // The penalty is kept in two places of the row, its own field and the base row's; both are
    // written from one value so that they agree.
    row.BaseInfo.PenaltyTime = row.PenaltyTime;
    row.HasPenalty = row.PenaltyTime > 0.0f;
    row.DriverTrend = item ? TrendArrow(earlier, item->GetParticipant(), index) : "";
}

void DataViewFiller::FillRallyColumn(DataView::RallyStandings& column, const GameData::EventResult& current,
                                     const GameData::EventResult* earlier, const GameData::EventResult& stage,
                                     const ZUN::CObjectId& roster, const IPlayerChoices& choices) const
{
    ZUN::CGrowableArray<DataView::RallyStandingsRow>& rows = column.Results.Result;
    // Sized for the whole field first, then filled without gaps and cut to the rows used. The rows
    // are reused between fills, so a field that is not written on each pass would show the driver
    // of the last one. The position still comes from `i`, the place in the standings.
    rows.Resize(current.GetCount());
    size_t used = 0;
    for (uint32_t i = 0; i < current.GetCount(); ++i) {
        const GameData::ItemResults* item = current.GetResult(i);
        if (!item) continue;
        DataView::RallyStandingsRow& row = rows[used++];
        FillRallyStandingsRow(row, DB::FindRosterEntry(roster, item->GetGameObjHash()), current, earlier, stage, i);
        MarkPlayerRow(row.BaseInfo, item->GetParticipant(), choices);
    }
    rows.Resize(used);
}

void DataViewFiller::FillRallyStandings(DataView::RallyStandings& standings, const IInRaceResults& results,
                                        const ZUN::CObjectId& roster, const IPlayerChoices& choices)
{
    static const ZUN::CObjectId s_rally("RallyContainer");
    // Made on the first fill and kept for later ones, so a page that refills does not create three
    // results of 21 drivers each time.
    if (!m_pScratch) m_pScratch = std::make_unique<Scratch>();
    Scratch& work = *m_pScratch;
    const int32_t completed = results.GetCompletedRaceCount(s_rally);
    FillStageById(standings.CurrentStage, choices.GetTrackKey());
    standings.CurrentStageNum = completed;
    work.earlier.Clear(false);
    work.current.Clear(false);
    work.stage.Clear(false);
    // With 3 stages completed, `earlier` holds the standings after stage index 2, and the results
    // fetched next are those of index 3, the stage just run. The arrows compare the two. On the
    // first stage there is nothing earlier, and the arrows stay empty.
    if (completed > 0) results.ComputeStandingsAfter(s_rally, work.earlier, completed - 1, nullptr);
    results.GetRaceResults(s_rally, work.stage, completed, false);
    // The page comes before the mode takes the stage just run into the rally's standings:
    // once every driver of it is through, they are counted over it here, or the field would
    // stand in its starting order, a driver out of the rally at its head.
    const bool counted = !results.IsFinished(s_rally) && StageDrivenToAnEnd(work.stage) &&
                         results.ComputeStandingsAfter(s_rally, work.current, completed, nullptr);
    // Taken when the rally is finished, when a driver of the stage is still out, or when the
    // computation fails. The copy is cleared again, since a failed computation may have left
    // entries in it, and the container's own standings are used.
    if (!counted) {
        work.current.Clear(false);
        results.GetStandings(s_rally, work.current);
    }
    FillRally(standings.CurrentRally, choices.GetRallyKey(), false, size_t(results.GetRaceCount(s_rally)));
    FillRallyColumn(standings, work.current, completed > 0 ? &work.earlier : nullptr, work.stage, roster, choices);
}

void DataViewFiller::FillRallyStandingsOverview(DataView::RallyStandingsOverview& overview,
                                                const IInRaceResults& results, const ZUN::CObjectId& roster,
                                                const IPlayerChoices& choices)
{
    static const ZUN::CObjectId s_rally("RallyContainer");
    if (!m_pScratch) m_pScratch = std::make_unique<Scratch>();
    Scratch& work = *m_pScratch;
    const int32_t completed = results.GetCompletedRaceCount(s_rally);
    overview.CurrentStage = completed;
    // The page opens on the last completed stage, which is index 2 when 3 are completed, or on
    // index 0 before any is.
    overview.SelectedStage = completed > 0 ? completed - 1 : 0;
    overview.StageCount = results.GetRaceCount(s_rally);
    FillRally(overview.CurrentRally, choices.GetRallyKey(), false, size_t(overview.StageCount));
    ZUN::CGrowableArray<DataView::RallyStandings>& columns = overview.Standings.Standing;
    // The columns and their rows keep their room from one fill to the next.
    columns.Resize(size_t(std::max(completed, 0)));
    // One column for each completed stage, each recomputed from the start. Column 2 shows the
    // standings after stage index 2, with arrows against those after index 1; column 0 has no
    // arrows. The three scratch results are cleared in each turn because they are shared by all
    // columns.
    for (int32_t e = 0; e < completed; ++e) {
        work.earlier.Clear(false);
        work.current.Clear(false);
        work.stage.Clear(false);
        if (e > 0) results.ComputeStandingsAfter(s_rally, work.earlier, e - 1, nullptr);
        results.ComputeStandingsAfter(s_rally, work.current, e, nullptr);
        results.GetRaceResults(s_rally, work.stage, e, false);
        FillRallyColumn(columns[size_t(e)], work.current, e > 0 ? &work.earlier : nullptr, work.stage, roster, choices);
    }
}

// Minutes and seconds are padded to two digits, so 3 minutes and 5 seconds start as "03:05:"; the
// milliseconds follow without padding.
void DataViewFiller::FormatStageTime(ZUN::TString& out, float seconds)
{
    int minutes = 0, wholeSeconds = 0, milliseconds = 0;
    TextLib::SplitRaceTime(seconds, &minutes, &wholeSeconds, &milliseconds);
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%u", unsigned(minutes), unsigned(wholeSeconds), unsigned(milliseconds));
    out = text;
}

void DataViewFiller::FillStageTimeTexts(DataView::StageTime& texts, const IGameStatsModule& stats) const
{
    static constexpr uint64_t kStatsContainer = ZUN::Hash64("StatsContainer");
    dblib::GameStatsRegistry* registry = dblib::GetGameStatsRegistry();
    const auto* container =
        registry ? static_cast<const GameStats::StatsContainer*>(registry->Find(kStatsContainer)) : nullptr;
    // Without a registry, or without the statistics in it, both texts are left as the caller had
    // them.
    if (!container) return;
    FormatStageTime(texts.RaceTime, container->Race.RaceResultTime);
    int32_t rank = 0;
    // A run without a rank in the records is written as position "0"; the rank is reset in case
    // the failed call changed it.
    if (!stats.GetLastRaceRecordRank(rank)) rank = 0;
    char text[16];
    std::snprintf(text, sizeof text, "%u", unsigned(rank));
    texts.Position = text;
}

bool DataViewFiller::IsHumanParticipant(const ParticipantId& participant, int32_t players)
{
    // A participant is human when it equals one built from the configuration of player number 0 to
    // players - 1. A count of 0 therefore makes nobody human.
    for (int32_t i = 0; i < players; ++i)
        if (participant.IsEqual(ParticipantId(DB::GetPlayerConfigByNumber(i)))) return true;
    return false;
}

void DataViewFiller::FillTournamentResults(DataView::TournamentResultsDataView& view, const IInRaceResults& results,
                                           const IPlayerChoices& choices) const
{
    static constexpr const char* kTimeFormat = "TIME_FORMAT_2";
    // A career's tournament stands in the choices for the rally its duels belong to: its
    // name and picture.
    if (const DB::Rally* rally = DB::FindRally(choices.GetRallyKey())) {
        view.RallyLogo.Set(rally->m_szLogo.c_str());
        view.RallyName.Set(rally->m_Name);
    } else if (const DB::CareerTournament* tournament = DB::FindCareerTournament(choices.GetRallyKey())) {
        view.RallyLogo.Set(tournament->m_szPicture.c_str());
        view.RallyName.Set(tournament->m_Name);
    }
    if (const DB::Track* track = DB::FindTrack(choices.GetTrackKey())) view.StageName.Set(track->m_Texts);
    // The flags of all rows are reset first, because the loop below skips a row whose item is no
    // stage result and such a row must not stay marked as the player's.
    const size_t rows = view.Participants.GetCount();
    for (size_t i = 0; i < rows; ++i) {
        DataView::TournamentParticipantResults& row = view.Participants.Row(i);
        row.IsPlayer.Set(false);
        row.IsNotPlayer.Set(true);
    }
    static const ZUN::CObjectId s_tournament("TournamentContainer");
    constexpr uint32_t kFieldSize = 21;
    GameData::EventResult standings;
    standings.CreateTournamentItems(kFieldSize);
    results.GetStandings(s_tournament, standings);
    // The completed count is also the index of the first race not booked yet, which is the duel
    // just driven while this page is up. At least two items are made for it, even when the
    // standings are empty.
    const int32_t race = results.GetCompletedRaceCount(s_tournament);
    GameData::EventResult duel;
    duel.CreateSuperSingleStageItems(std::max(standings.GetCount(), 2u));
    results.GetRaceResults(s_tournament, duel, race, true);
    // The duel is booked only once the race is left: until then its results are as the race
    // wrote them, in starting order, and may hold the ghost of the player's run beside the
    // two drivers. The page shows the two alone, the faster first.
    if (standings.GetCount() > 0) GameData::KeepMatchEntrants(duel, standings);
    const size_t written = std::min<size_t>(rows, duel.GetCount());
    // After the two entrants are kept and ranked, the first item is the winner. The gaps of both
    // rows are taken against this time, so the winner's own gap is zero.
    const GameData::SingleStageItemResults* leader = StageItem(duel.GetResult(0));
    const float leaderTime = leader ? leader->GetLapResults().GetTotalLapTime() : 0.0f;
    const int32_t players = choices.GetNumPlayers();
    for (size_t i = 0; i < written; ++i) {
        DataView::TournamentParticipantResults& row = view.Participants.Row(i);
        const GameData::SingleStageItemResults* item = StageItem(duel.GetResult(uint32_t(i)));
        if (!item) continue;
        if (const DB::IPilot* pilot = DB::FindPilot(item->GetGameObjHash())) {
            row.Driver.Set(pilot->GetCompleteName());
            row.ImageLeft.Set(pilot->GetCarBigLeft().c_str());
            row.ImageRight.Set(pilot->GetCarBigRight().c_str());
            const DB::Nation* nation = DB::FindNation(pilot->GetNation());
            row.Flag.Set(nation ? nation->m_szFlagTexture.c_str() : nullptr);
        }
        const bool human = IsHumanParticipant(item->GetParticipant(), players);
        row.IsPlayer.Set(human);
        row.IsNotPlayer.Set(!human);
        if (item->IsRetired()) {
            // A retired driver's record holds the no-time mark: no time or gap, "DNF" as the
            // rally standings show him.
            TextLib::TextEntry text;
            text.SetFromName("DNF", 0);
            row.Time.Set(text);
            row.Gap.Set(TextLib::TextEntry());
            // Leaves before the time is read, as it is only a mark here. The name, pictures and
            // flags set above stay.
            continue;
        }
        const float time = item->GetLapResults().GetTotalLapTime();
        TextLib::TextEntry text = row.Time.Get();
        TextLib::TextEntry::SetRaceTime(text, time, 2, kTimeFormat);
        row.Time.Set(text);
        TextLib::TextEntry gap = row.Gap.Get();
        Widgets::FormatTimeDifference(gap, time, leaderTime, 2, false);
        row.Gap.Set(gap);
    }
    // The rows past this duel's drivers would still show an earlier duel's: they are cleared.
    for (size_t i = written; i < rows; ++i) {
        DataView::TournamentParticipantResults& row = view.Participants.Row(i);
        row.Driver.Set(TextLib::TextEntry());
        row.ImageLeft.Set(nullptr);
        row.ImageRight.Set(nullptr);
        row.Flag.Set(nullptr);
        row.Time.Set(TextLib::TextEntry());
        row.Gap.Set(TextLib::TextEntry());
    }
}

// Levels count down to 1, the final. With 16 entrants, races 0-7 are level 4, 8-11 level 3, 12-13
// level 2 and 14 level 1. Race 15 and later give 0, as does a negative race.
int32_t DataViewFiller::TournamentLevelOfRace(int32_t race, int32_t n)
{
    // n & (n - 1) is 0 only for a power of two: 16 & 15 is 0, while 12 & 11 is 8. Other sizes have
    // no full bracket, so 0 is returned and the standings fill stops at its first race.
    if (n < 2 || (n & (n - 1)) != 0 || race < 0) return 0;
    int32_t level = 0;
    for (int32_t m = n; m > 1; m /= 2) ++level;
    int32_t start = 0;
    for (int32_t count = n / 2; level > 0; count /= 2, --level) {
        if (race < start + count) return level;
        start += count;
    }
    return 0;
}

// The counterpart of TournamentLevelOfRace. With 16 entrants, level 4 starts at race 0, level 3 at
// 8, level 2 at 12 and level 1 at 14. Level 0 gives 15, which is also the number of races;
// FillTournamentStandings uses this to ask for all of them.
int32_t DataViewFiller::TournamentFirstRaceOfLevel(int32_t level, int32_t n)
{
    if (n < 2 || (n & (n - 1)) != 0) return 0;
    int32_t top = 0;
    for (int32_t m = n; m > 1; m /= 2) ++top;
    int32_t first = 0;
    for (int32_t l = top, count = n / 2; l > level && l > 0; --l, count /= 2) first += count;
    return first;
}

namespace {

using TournamentItem = GameData::TournamentItemResults;

// The two drivers of a race, in the order of its participants.
bool RaceDrivers(const GameData::EventHistoryItem* race, const GameData::ItemResults*& a,
                 const GameData::ItemResults*& b)
{
    // Both outputs are written in any case, null where a driver is absent, so the caller's
    // pointers are defined even when false is returned.
    const GameData::EventResult* r = race ? &race->GetResults() : nullptr;
    a = r && r->GetCount() > 0 ? r->GetResult(0) : nullptr;
    b = r && r->GetCount() > 1 ? r->GetResult(1) : nullptr;
    return a && b;
}

// The winner of a race, looked up in the standings: in the first level the one who has not
// lost and won more; in later levels the one with more races won. Null while undecided.
const GameData::ItemResults* DuelWinner(const GameData::EventResult& standings, const GameData::ItemResults* a,
                                        const GameData::ItemResults* b, bool firstLevel)
{
    // The result returned is the race's item, not the standings' one; the standings only decide. A
    // driver absent from them leaves the race undecided, and so does an equal number of wins.
    const TournamentItem* x = a ? standings.FindTournamentResult(a->GetParticipant()) : nullptr;
    const TournamentItem* y = b ? standings.FindTournamentResult(b->GetParticipant()) : nullptr;
    if (!x || !y) return nullptr;
    if (firstLevel) {
        if (x->GetStageLose() == 0 && x->GetStageWon() > y->GetStageWon()) return a;
        if (y->GetStageLose() == 0 && y->GetStageWon() > x->GetStageWon()) return b;
        return nullptr;
    }
    if (x->GetStageWon() > y->GetStageWon()) return a;
    if (y->GetStageWon() > x->GetStageWon()) return b;
    return nullptr;
}

void SetPlayerFlags(DataView::TournamentBasePhaseResults& entry, bool human)
{
    entry.IsPlayer.Set(human);
    entry.NotIsPlayer.Set(!human);
}

void SetWinnerFlags(DataView::TournamentBasePhaseResults& entry, const GameData::ItemResults* winner,
                    const ParticipantId& participant)
{
    // Without a winner both flags end up false, so an undecided duel marks neither driver as
    // through nor as out. This is why the second flag is not simply the opposite of the first.
    entry.IsPhaseWinner.Set(winner && winner->GetParticipant().IsEqual(participant));
    entry.NotIsPhaseWinner.Set(winner && !winner->GetParticipant().IsEqual(participant));
}

void ResetEntry(DataView::TournamentBasePhaseResults& entry)
{
    entry.IsPlayer.Set(false);
    entry.NotIsPlayer.Set(true);
    entry.IsPhaseWinner.Set(false);
    entry.NotIsPhaseWinner.Set(false);
}

// A driver's entry of the first level or the winner's.
void FillDriverEntry(DataView::TournamentPhaseResults& entry, int32_t players, const GameData::ItemResults& item,
                     const ZUN::CObjectId& roster, const GameData::ItemResults* winner, bool currentLevel)
{
    // Fields whose database record is not found are left as they are; the entry is not cleared
    // here.
    SetPlayerFlags(entry, DataViewFiller::IsHumanParticipant(item.GetParticipant(), players));
    const ZUN::CObjectId& driver = item.GetGameObjHash();
    const DB::IPilot* pilot = DB::FindPilot(driver);
    if (pilot) entry.Driver.Set(pilot->GetCompleteName());
    const DB::Vehicle* vehicle = DB::FindVehicle(DB::FindRosterEntry(roster, driver).m_oVehicle);
    if (const DB::Manufacturer* maker = vehicle ? DB::FindManufacturer(vehicle->m_oManufacturer) : nullptr)
        entry.CarBrand.Set(maker->m_szBrandTextureName.c_str());
    if (const DB::Nation* nation = pilot ? DB::FindNation(pilot->GetNation()) : nullptr)
        entry.Flag.Set(nation->m_szFlagTexture.c_str());
    const bool won = winner && winner->GetParticipant().IsEqual(item.GetParticipant());
    // In the current level an undecided driver gets neither mark. In an earlier level whoever is
    // not the winner is out, and his entry is faded. Nothing here brings the alpha back up, so the
    // caller must reset it before a fill.
    if (currentLevel) {
        SetWinnerFlags(entry, winner, item.GetParticipant());
    } else if (won) {
        entry.IsPhaseWinner.Set(true);
        entry.NotIsPhaseWinner.Set(false);
    } else {
        entry.IsPhaseWinner.Set(false);
        entry.NotIsPhaseWinner.Set(true);
        entry.Alpha.Set(DataViewFiller::kFadedAlpha);
    }
}

} // namespace

void DataViewFiller::FillTournamentStandings(DataView::TournamentStandingsDataView& view, IInRaceResults* results,
                                             const IPlayerChoices& choices, bool complete) const
{
    // Every entry as new: the flags down and, unlike the flags alone, the full drawing back,
    // or a driver faded in an earlier tournament of the run would stay faded.
    for (size_t i = 0; i < view.Phase1.GetCount(); ++i) {
        ResetEntry(view.Phase1.Row(i));
        view.Phase1.Row(i).Alpha.Set(kEntryAlpha);
    }
    for (auto* list : {&view.Phase2, &view.Phase3, &view.Phase4})
        for (size_t i = 0; i < list->GetCount(); ++i) ResetEntry(list->Row(i));
    // The champion's entry differs from the reset ones: NotIsPlayer is false as well, so before
    // there is a champion no flag of it is up.
    DataView::TournamentPhaseResults& champion = view.Winner.GetRecord();
    champion.IsPlayer.Set(false);
    champion.NotIsPlayer.Set(false);
    champion.IsPhaseWinner.Set(false);
    champion.NotIsPhaseWinner.Set(false);
    champion.Alpha.Set(kEntryAlpha);
    // With no results the view is left as the empty bracket just prepared.
    if (!results) return;

    static const ZUN::CObjectId s_tournament("TournamentContainer");
    constexpr uint32_t kFieldSize = 21;
    GameData::EventResult standings;
    standings.CreateTournamentItems(kFieldSize);
    results->GetStandings(s_tournament, standings);
    const int32_t n = int32_t(standings.GetCount());
    view.IsTableSmallEnabled.Set(n < 16);
    view.IsTableBigEnabled.Set(n >= 16);
    int32_t completed = results->GetCompletedRaceCount(s_tournament);
    // `current` is the level of the next race to be booked, and `first` the opening level, the
    // highest number. With 8 entrants and 4 races completed, current is 2 and first is 3.
    int32_t current = TournamentLevelOfRace(completed, n);
    const int32_t first = TournamentLevelOfRace(0, n);
    // A list of pointers to race results, where an entry may be null. Single entries can be
    // exchanged here for a copy without changing the container, and the list is then passed to the
    // computation of the standings.
    GameData::HistoryItems races;
    for (int32_t r = 0; r < results->GetRaceCount(s_tournament); ++r)
        races.PushBack(results->GetRaceResultObject(s_tournament, r, true));
    const int32_t players = choices.GetNumPlayers();

    // The duel just raced counts before the mode books it (once the race is left): the
    // bracket the player sees after it already shows who went through. A copy of its results,
    // kept to its two drivers and ranked, stands in for the race's own.
    struct ItemDeleter {
        void operator()(GameData::EventHistoryItem* item) const { MemDeleteObject(item); }
    };
    // Owns the copy that an entry of `races` points to, so it has to live as long as that list is
    // read, which is down to the end of this method.
    std::unique_ptr<GameData::EventHistoryItem, ItemDeleter> raced;
    // Only a race that has really been run between two entrants is counted early. With `complete`
    // this is skipped, since the races are then played out below.
    if (!complete && completed >= 0 && size_t(completed) < races.Count() && races[size_t(completed)] &&
        GameData::IsMatchRun(races[size_t(completed)]->GetResults(), standings)) {
        raced.reset(races[size_t(completed)]->Clone());
        if (raced) {
            GameData::KeepMatchEntrants(raced->GetResults(), standings);
            races[size_t(completed)] = raced.get();
            // Computed from the list with the copy in it, so the wins already include this duel.
            // With 8 entrants the final is race 6; the level of race 7 is 0, and the maximum with
            // 1 keeps the final as the current level.
            results->ComputeStandingsAfter(s_tournament, standings, completed, &races);
            // The final raced leaves the last level the current one: its winner is the
            // tournament's.
            current = std::max(TournamentLevelOfRace(completed + 1, n), 1);
            ++completed;
        }
    }

    // The target is the number of races to be played. With 16 entrants and level 4 current, a
    // human in the next race stops it at 8, the first race of level 3. Without one it is 15, the
    // whole bracket.
    if (complete) {
        const GameData::EventHistoryItem* next = results->GetRaceResultObject(s_tournament, completed, false);
        const GameData::ItemResults* lead = next && next->GetResults().GetCount() > 0 ? next->GetResults().GetResult(0) : nullptr;
        // A human still in: the current level is played to its end; otherwise the whole
        // tournament.
        const int32_t target = lead && IsHumanParticipant(lead->GetParticipant(), players)
                                   ? TournamentFirstRaceOfLevel(current - 1, n)
                                   : n - 1;
        results->PrepareStandings(s_tournament, target, &races);
        standings.Clear(false);
        results->ComputeStandingsAfter(s_tournament, standings, target - 1, &races);
        // The last race that counts now: with a target of 8 this is race 7. The bracket below
        // compares the feeding races with it. Setting the current level to 1 keeps the loop from
        // breaking off at an early level and lets the final be recognised.
        completed = target - 1;
        current = 1;
    }

    const TournamentItem* leader = standings.GetTournamentResult(0);
    const TournamentItem* second = standings.GetTournamentResult(1);
    // The final is decided when the first driver has strictly more wins than the second. With 8
    // entrants both finalists arrive with 2 wins, and only after the final is it 3 against 2.
    const bool finished = current == 1 && leader && second && second->GetStageWon() < leader->GetStageWon();
    view.IsFinished.Set(finished);
    view.NotIsFinished.Set(!finished);
    const ZUN::CObjectId roster = choices.GetCurrentRosterKey();
    if (finished) FillDriverEntry(champion, players, *leader, roster, leader, current == first);
    // A duel once counted holds its two drivers ranked, the winner first; a first-level pair
    // keeps the sides it was drawn with.
    ZUN::CGrowableArray<ParticipantId> drawn;
    results->GetDrawnEntrants(s_tournament, drawn);

    for (int32_t r = 0; r < int32_t(races.Count()); ++r) {
        const int32_t level = TournamentLevelOfRace(r, n);
        // Races come in order of falling level, so the first one past the final, or more than one
        // level beyond the current, ends the loop. The level right after the current is still
        // entered, as its entries show the races that feed it.
        if (level == 0 || level < current - 1) break;
        if (level == first) {
            const GameData::ItemResults* a = nullptr;
            const GameData::ItemResults* b = nullptr;
            if (!RaceDrivers(races[size_t(r)], a, b)) continue;
            // Race r was drawn from entrants 2r and 2r + 1. The sides are exchanged only when the
            // pair stands exactly reversed; for any other pair the race's own order is kept. This
            // keeps the drivers in their places in the bracket after the winner has been ranked
            // first.
            if (size_t(2 * r + 1) < drawn.Count() && a->GetParticipant().IsEqual(drawn[size_t(2 * r + 1)]) &&
                b->GetParticipant().IsEqual(drawn[size_t(2 * r)]))
                std::swap(a, b);
            const GameData::ItemResults* winner = DuelWinner(standings, a, b, true);
            // Race 3 fills rows 6 and 7 of the first phase. The size test lets a smaller list take
            // the part that fits.
            const GameData::ItemResults* sides[2] = {a, b};
            for (size_t side = 0; side < 2; ++side)
                if (size_t(2 * r) + side < view.Phase1.GetCount())
                    FillDriverEntry(view.Phase1.Row(size_t(2 * r) + side), players, *sides[side], roster, winner,
                                    first == current);
            continue;
        }
        // A race of a later level: the two races that fed it, in order.
        auto* list = level == 3 ? &view.Phase2 : level == 2 ? &view.Phase3 : level == 1 ? &view.Phase4 : nullptr;
        // The place of the race within its level: with 16 entrants, race 9 is in level 3, which
        // starts at race 8, so its index is 1.
        const int32_t index = r - TournamentFirstRaceOfLevel(level, n);
        bool stop = false;
        for (int32_t w = 0; w < 2 && !stop; ++w) {
            // Race `index` of a level is fed by races 2 * index and 2 * index + 1 of the level
            // before. For race 9 of 16 entrants, these are races 2 and 3.
            const int32_t feed = TournamentFirstRaceOfLevel(level + 1, n) + 2 * index + w;
            const GameData::ItemResults* a = nullptr;
            const GameData::ItemResults* b = nullptr;
            const GameData::ItemResults* winner = nullptr;
            // The feeding race must be counted, have two drivers and have a winner. The first one
            // that fails ends the whole fill: the entries not reached keep their reset flags and
            // show as undecided. The winner rule of the opening level applies when the feeding
            // race belongs to it.
            if (feed > completed || feed >= int32_t(races.Count()) || !RaceDrivers(races[size_t(feed)], a, b) ||
                !(winner = DuelWinner(standings, a, b, level + 1 == first))) {
                stop = true;
                break;
            }
            const GameData::ItemResults* sides[2] = {a, b};
            for (size_t side = 0; side < 2; ++side) {
                // Each race of a later level takes four entries, two drivers for each race that
                // fed it. With index 1, the first feeding race fills 4 and 5, the second 6 and 7.
                const size_t at = size_t(4 * index + 2 * w) + side;
                if (list && at < list->GetCount()) {
                    SetPlayerFlags(list->Row(at), IsHumanParticipant(sides[side]->GetParticipant(), players));
                    SetWinnerFlags(list->Row(at), winner, sides[side]->GetParticipant());
                }
                if (current == level + 1 && finished) SetWinnerFlags(champion, winner, sides[side]->GetParticipant());
            }
        }
        if (stop) break;
    }
}

// With splits at 30, 65, 100 and 140 s and a finish at 180 s, the five sectors are 30, 35, 35, 40
// and 40 s. On lap times, `k` is a lap, and one past the history gives 0.
float DataViewFiller::SectorTime(const CAbsVehicleResults& run, size_t k, bool lapTimes)
{
    if (lapTimes) return k < std::size(run.fLapTimeHistory) ? run.fLapTimeHistory[k] : 0.0f;
    // Four cumulative splits: each sector is the difference from the one before, the last
    // runs from the fourth split to the finish.
    if (k == 0) return run.fPartialRaceTime[0];
    if (k < 4) return run.fPartialRaceTime[k] - run.fPartialRaceTime[k - 1];
    return run.fRaceTime - run.fPartialRaceTime[3];
}

void DataViewFiller::FillSectorGap(DataView::GhostRowMov& row, float player, float ghost) const
{
    TextLib::TextEntry gap = row.GapTime.Get();
    Widgets::FormatTimeDifference(gap, player, ghost, 2, false);
    row.GapTime.Set(gap);
    // A tie counts for the player: with equal times his sector is green and the ghost's red.
    const bool ahead = ghost >= player;
    row.PlayerImage.Set(ahead ? "sector_green" : "sector_red");
    row.GhostImage.Set(ahead ? "sector_red" : "sector_green");
}

void DataViewFiller::FillTimeAttackResults(DataView::TimeAttackResultsDataView& view, const IInRaceResults& results,
                                           const IPhantomModule* ghosts, const ZUN::CObjectId& roster,
                                           const ZUN::CObjectId& track) const
{
    static constexpr const char* kTimeFormat = "TIME_FORMAT_2";
    static const ZUN::CObjectId s_timeAttack("TimeAttackContainer");
    constexpr uint32_t kRuns = 4;
    constexpr size_t kRows = 5;
    GameData::EventResult runs;
    runs.CreateTimeAttackItems(kRuns);
    results.GetStandings(s_timeAttack, runs);
    // An unknown roster leaves the view entirely as it was, since the fields are first written
    // further down.
    if (!DB::FindRoster(roster)) return;
    const DB::Track* record = DB::FindTrack(track);
    // True only when the track has a record. The lap count is later read through `record` under
    // this flag alone, so the null test must stay part of it.
    const bool superStage = record && DB::IsTrackSuperSpecialStage(track);
    auto runOf = [&runs](const ParticipantId& who) -> const GameData::TimeAttackItemResults* {
        const GameData::ItemResults* item = runs.FindResult(who);
        return item && item->GetTypeDescriptor()->IsA(GameData::kTimeAttackItemResultsType)
                   ? static_cast<const GameData::TimeAttackItemResults*>(item)
                   : nullptr;
    };
    const GameData::TimeAttackItemResults* player = runOf(ParticipantId(DB::GetPlayerConfigByNumber(0)));
    int32_t ghostSlot = 0;
    const GameData::TimeAttackItemResults* ghost = runOf(ParticipantId(GameData::GetLoadedPhantomId(0)));
    // The ghost may sit in either of two slots. The first one is tried, then the second; the slot
    // is remembered because the ghost's car is read from the header of the same slot.
    if (!ghost) {
        ghostSlot = 1;
        ghost = runOf(ParticipantId(GameData::GetLoadedPhantomId(1)));
    }
    DataView::GhostMov& vs = view.GhostMov;
    DataView::NoGhostMov& alone = view.NoGhostMov;
    // Set as for a ghost that was beaten. The branches below correct it: without a ghost
    // HasPhantom goes down, and with both runs Won comes from their times.
    view.HasPhantom.Set(true);
    vs.Won.Set(true);
    for (size_t k = 0; k < kRows; ++k) {
        if (k < vs.Sector.GetCount()) vs.Sector.Row(k).Title.Set(TextLib::TextEntry("OL_SECTOR", uint16_t(k)));
        if (k < alone.Sector.GetCount()) alone.Sector.Row(k).Title.Set(TextLib::TextEntry("OL_SECTOR", uint16_t(k)));
    }
    // Stays 0 when the player has no run, and the loops at the end then hide all the sector rows.
    size_t shown = 0;
    auto timeText = [](float seconds) {
        TextLib::TextEntry text;
        TextLib::TextEntry::SetRaceTime(text, seconds, 2, kTimeFormat);
        return text;
    };
    if (player) {
        const ZUN::CObjectId& driver = player->GetGameObjHash();
        DataView::Driver shownDriver;
        FillDriver(shownDriver, driver, DB::FindRosterEntry(roster, driver).m_oVehicle);
        vs.CarBrandPlayer.Set(shownDriver.Car.LogoBig);
        alone.CarBrandPlayer.Set(shownDriver.Car.LogoBig);
        const DB::IPilot* pilot = DB::FindPilot(driver);
        vs.CarlogoP1.Set(pilot ? pilot->GetCarBigLeft().c_str() : nullptr);
        alone.CarlogoP1.Set(pilot ? pilot->GetCarBigLeft().c_str() : nullptr);
        const CAbsVehicleResults& run = player->GetVehicleResults();
        view.PlayerTotalTime = run.fRaceTime;
        vs.PlayerTime.Set(timeText(run.fRaceTime));
        alone.PlayerTime.Set(timeText(run.fRaceTime));
        // On a super special stage the rows are laps: 3 laps show 3 rows, a negative count none,
        // and more than 5 are cut to 5. Other stages show the five sectors.
        shown = superStage ? std::min<size_t>(size_t(std::max(record->m_iLapCount, 0)), kRows) : kRows;
        for (size_t k = 0; k < shown; ++k) {
            const float sector = SectorTime(run, k, superStage);
            if (k < vs.Sector.GetCount()) vs.Sector.Row(k).PlayerTime.Set(timeText(sector));
            if (k < alone.Sector.GetCount()) alone.Sector.Row(k).SectorTime.Set(timeText(sector));
        }
    }
    if (ghost) {
        // The ghost's car is the one stored with the ghost, not the roster's, as the run may have
        // been driven in another car. Without a header an empty id is looked up.
        const GameData::PhantomDataSlots::Header* header = ghosts ? ghosts->GetGhost(ghostSlot) : nullptr;
        const ZUN::CObjectId vehicle = header ? header->VehicleHash : ZUN::CObjectId();
        const ZUN::CObjectId& driver = ghost->GetGameObjHash();
        // A custom driver has no car pictures of his own here, so the brand logo and icon of the
        // vehicle are shown instead.
        if (driver.IsEqual(ZUN::CObjectId("CUSTOM_DRIVER"))) {
            DataView::Vehicle car;
            FillVehicleById(car, vehicle);
            vs.CarBrandGhost.Set(car.LogoBig);
            vs.CarlogoP2.Set(car.Icon);
        } else {
            DataView::Driver shownDriver;
            FillDriver(shownDriver, driver, vehicle);
            vs.CarBrandGhost.Set(shownDriver.Car.LogoBig);
            const DB::IPilot* pilot = DB::FindPilot(driver);
            vs.CarlogoP2.Set(pilot ? pilot->GetCarBigRight().c_str() : nullptr);
        }
        const CAbsVehicleResults& run = ghost->GetVehicleResults();
        vs.GhostTime.Set(timeText(run.fRaceTime));
        // The winner, the gap and the sector comparison need both runs. A ghost without the
        // player's run shows only its total time and its car.
        if (player) {
            const CAbsVehicleResults& own = player->GetVehicleResults();
            // A dead heat over the whole run is not a win, whereas in a single sector a tie goes
            // to the player.
            vs.Won.Set(own.fRaceTime < run.fRaceTime);
            TextLib::TextEntry gap = vs.GapTime.Get();
            Widgets::FormatTimeDifference(gap, own.fRaceTime, run.fRaceTime, 2, false);
            vs.GapTime.Set(gap);
            for (size_t k = 0; k < shown && k < vs.Sector.GetCount(); ++k) {
                const float theirs = SectorTime(run, k, superStage);
                vs.Sector.Row(k).GhostTime.Set(timeText(theirs));
                FillSectorGap(vs.Sector.Row(k), SectorTime(own, k, superStage), theirs);
            }
        }
    } else {
        view.HasPhantom.Set(false);
    }
    // Goes over all rows of each list, not just those filled, so a row left over from a stage with
    // more sectors is hidden.
    for (size_t k = 0; k < vs.Sector.GetCount(); ++k) vs.Sector.Row(k).Visible.Set(k < shown);
    for (size_t k = 0; k < alone.Sector.GetCount(); ++k) alone.Sector.Row(k).Visible.Set(k < shown);
}

namespace {

// A null item or one without championship points counts as 0, so callers may pass the outcome of a
// lookup directly.
int32_t PointsOf(const GameData::ItemResults* item)
{
    return item && item->GetTypeDescriptor()->IsA(GameData::kChampItemResultsType)
               ? static_cast<const GameData::ChampItemResults*>(item)->GetPoints()
               : 0;
}

} // namespace

void DataViewFiller::FillChampionshipStandingsRow(DataView::ChampionshipStandingsRow& row, const DB::RosterEntry& entry,
                                                  const GameData::EventResult& current,
                                                  const GameData::EventResult* earlier, size_t index) const
{
    const GameData::ItemResults* item = current.GetResult(uint32_t(index));
    DataView::FillDriverRecord(row.BaseInfo.Pilot, DB::FindPilot(entry.m_oDriver), DB::FindVehicle(entry.m_oVehicle));
    row.BaseInfo.Position = int32_t(index + 1);
    row.BaseInfo.RaceTime = 0.0f;
    // No power stage place yet. The caller, which has the rally's results, replaces it after this
    // fill.
    row.PowerStagePosition = -1;
    row.Score = PointsOf(item);
    row.DriverGlobalTrend = item ? TrendArrow(earlier, item->GetParticipant(), index) : "";
}

void DataViewFiller::FillChampionshipGainRow(DataView::ChampionshipStandingsRow& row, const ZUN::CObjectId& driver,
                                             const ZUN::CObjectId& vehicle, const GameData::EventResult& current,
                                             const GameData::EventResult* earlier, size_t index) const
{
    const GameData::ItemResults* item = current.GetResult(uint32_t(index));
    DataView::FillDriverRecord(row.BaseInfo.Pilot, DB::FindPilot(driver), DB::FindVehicle(vehicle));
    row.BaseInfo.Position = int32_t(index + 1);
    row.BaseInfo.RaceTime = 0.0f;
    // The score is the gain of the last event: 43 points now and 25 before show 18. A driver who
    // was not in the earlier standings, or a table without earlier standings, shows his full
    // points.
    const int32_t before = item && earlier ? PointsOf(earlier->FindResult(item->GetParticipant())) : 0;
    row.Score = PointsOf(item) - before;
    row.DriverGlobalTrend = item ? TrendArrow(earlier, item->GetParticipant(), index) : "";
}

// Returns the championship's own entry for the rally, or null unless its last stage has been run
// and not yet booked. With 8 stages, that is when 7 are completed and stage index 7 has results.
// The entry is not the caller's to change or free: the fill below clones it.
GameData::EventHistoryItem* DataViewFiller::RallyJustEnded(const IInRaceResults& results, int32_t completed)
{
    static const ZUN::CObjectId s_champ("ChampionshipContainer");
    static const ZUN::CObjectId s_rally("RallyContainer");
    if (!results.HasContainer(s_rally) || results.IsFinished(s_rally) || results.IsFinished(s_champ)) return nullptr;
    const int32_t stages = results.GetRaceCount(s_rally);
    // The stage just run is the one after the completed ones: the rally's last.
    if (stages <= 0 || results.GetCompletedRaceCount(s_rally) + 1 != stages) return nullptr;
    if (!results.GetRaceResultObject(s_rally, stages - 1, false)) return nullptr;
    return results.GetRaceResultObject(s_champ, completed, false);
}

bool DataViewFiller::RallyLeftByEveryPlayer(const GameData::EventContainer& chain, const IInRaceResults& results,
                                            const IPlayerChoices& choices, GameData::EventResult& out,
                                            GameData::EventResult& rally)
{
    static const ZUN::CObjectId s_champ("ChampionshipContainer");
    static const ZUN::CObjectId s_rally("RallyContainer");
    if (!results.HasContainer(s_rally) || results.IsFinished(s_champ)) return false;
    // On the tree's copies: the containers themselves are not touched.
    GameData::ResultsTreeNode tree;
    // Both steps may fail: the tree cannot be built, or the rally has not been left by the
    // players. Either way the method returns false with the outputs untouched.
    if (!tree.Build(&chain) || !tree.EndRallyLeftByPlayers(choices.GetNumPlayers())) return false;
    const GameData::ResultsTreeNode* champ = tree.FindLevel(s_champ);
    const GameData::ResultsTreeNode* level = tree.FindLevel(s_rally);
    // The two copies are made one after the other, so on false `out` may already have been
    // overwritten. The outputs may be used only when true is returned.
    return champ && level && out.CopyFrom(champ->GetResult()) && rally.CopyFrom(level->GetResult());
}

void DataViewFiller::FillChampionshipStandings(DataView::ChampionshipStandings& standings,
                                               const IInRaceResults& results, const ZUN::CObjectId& roster,
                                               const IPlayerChoices& choices, const ICareerProgram* career,
                                               const GameData::EventContainer* chain) const
{
    static const ZUN::CObjectId s_champ("ChampionshipContainer");
    const int32_t completed = results.GetCompletedRaceCount(s_champ);
    standings.CurrentRallyID = completed;
    standings.NumRallies = results.GetRaceCount(s_champ);
    const DB::Category* category = DB::FindCategory(choices.GetTeamCategoryKey());
    if (career) {
        if (const DB::CareerEvent* event = DB::FindCareerEvent(career->GetCurrentEventId()))
            standings.EventName = event->m_Name;
    } else {
        // The official calendar in its order, or a calendar of the player's own.
        ZUN::CGrowableArray<ZUN::CObjectId> chosen;
        choices.GetRallyIds(chosen);
        const DB::Championship* official = category ? DB::FindChampionship(category->m_oOfficialChampionship) : nullptr;
        // The calendars must agree in length and in order. The same rallies driven in another
        // order already count as a custom championship.
        bool same = official && official->m_aRally.Count() == chosen.Count();
        for (size_t i = 0; same && i < chosen.Count(); ++i) same = official->m_aRally[i].IsEqual(chosen[i]);
        standings.EventName = TextLib::TextEntry(same ? "CHAMP_EVENT_TITLE_OFFICIAL" : "CHAMP_EVENT_TITLE_CUSTOM", 0);
    }
    if (category) standings.CurrentCategory = category->m_Name;
    FillRally(standings.CurrentRally, choices.GetRallyKey(), false, 0);
    constexpr uint32_t kFieldSize = 21;
    GameData::EventResult current, earlier, rally;
    current.CreateChampItems(kFieldSize);
    earlier.CreateChampItems(kFieldSize);
    rally.CreateRallyItems(kFieldSize);
    results.GetStandings(s_champ, current);
    // The earlier table leaves out the latest rally, so the arrows show what that rally changed.
    // Before the first rally is completed it stays empty and is not passed to the rows.
    if (completed > 0) results.ComputeStandingsAfter(s_champ, earlier, completed - 1, nullptr);
    bool rallyRun = results.GetRaceResults(s_champ, rally, completed, false);
    // In the race the page comes after the rally's last stage, before the mode has taken the
    // rally into the championship: the table counts the rally just run, ranked with that stage.
    if (GameData::EventHistoryItem* ended = RallyJustEnded(results, completed)) {
        static const ZUN::CObjectId s_rally("RallyContainer");
        // The clone takes the rally's final standings, computed with its last stage, while the
        // original in the championship stays as it is.
        GameData::EventHistoryItem* copy = ended->Clone();
        if (copy && results.ComputeStandingsAfter(s_rally, copy->GetResults(), results.GetCompletedRaceCount(s_rally),
                                                  nullptr)) {
            // The same races as the championship's, with the clone in the place of the rally just
            // run. The list only points to the clone and ends with this block, before the clone is
            // freed below.
            GameData::HistoryItems races;
            for (int32_t r = 0; r < results.GetRaceCount(s_champ); ++r)
                races.PushBack(r == completed ? copy : results.GetRaceResultObject(s_champ, r, true));
            current.Clear(false);
            results.ComputeStandingsAfter(s_champ, current, completed, &races);
            // The rows need this rally's results for the power stage place, so they are copied out
            // before the clone is freed.
            rallyRun = rally.CopyFrom(copy->GetResults());
        }
        if (copy) MemDeleteObject(copy);
    } else if (GameData::EventResult projected, rallyEnd; chain && projected.CreateChampItems(kFieldSize) &&
               rallyEnd.CreateRallyItems(kFieldSize) &&
               RallyLeftByEveryPlayer(*chain, results, choices, projected, rallyEnd)) {
        // The players all out of the rally before its last stage: the mode finishes it
        // without them and counts it, and the table shows it counted so.
        current.CopyFrom(projected);
        rallyRun = rally.CopyFrom(rallyEnd);
    }
    standings.Results.Result = ZUN::CGrowableArray<DataView::ChampionshipStandingsRow>();
    for (uint32_t i = 0; i < current.GetCount(); ++i) {
        const GameData::ItemResults* item = current.GetResult(i);
        if (!item) continue;
        DataView::ChampionshipStandingsRow row;
        FillChampionshipStandingsRow(row, DB::FindRosterEntry(roster, item->GetGameObjHash()), current,
                                     completed > 0 ? &earlier : nullptr, i);
        const GameData::ItemResults* own = rallyRun ? rally.FindResult(item->GetParticipant()) : nullptr;
        // The rally's place is 1-based and the row's 0-based: 1 becomes 0, and 0 becomes -1, the
        // same value as for a driver without a result in this rally.
        if (own && own->GetTypeDescriptor()->IsA(GameData::kRallyItemResultsType))
            row.PowerStagePosition = static_cast<const GameData::RallyItemResults*>(own)->GetPowerStagePosition() - 1;
        MarkPlayerRow(row.BaseInfo, item->GetParticipant(), choices);
        standings.Results.Result.PushBack(row);
    }
}

namespace {

constexpr size_t kOLNameUnits = 32;

// The array has a fixed width of 32 UTF-16 units. A shorter name is padded with zeros, which also
// wipes an older, longer one; a name of 32 units or more fills it without a terminator, so readers
// must respect the width.
void CopyOLName(char16_t (&out)[kOLNameUnits], std::u16string_view name)
{
    const size_t n = std::min(name.size(), kOLNameUnits);
    std::copy_n(name.data(), n, out);
    std::fill(out + n, out + kOLNameUnits, u'\0');
}

// Null when the car or its manufacturer is unknown, unlike the two logo helpers below, which give
// an empty string. A caller that needs a string has to turn the null into one, as the starting
// grid does.
const char* BrandLogo(const DB::Vehicle* vehicle, bool big)
{
    const DB::Manufacturer* brand = vehicle ? DB::FindManufacturer(vehicle->m_oManufacturer) : nullptr;
    if (!brand) return nullptr;
    return big ? brand->m_szBrandTextureNameBig.c_str() : brand->m_szBrandTextureName.c_str();
}

const char* RallyLogo(const DB::Rally* rally) { return rally ? rally->m_szLogo.c_str() : ""; }
const char* CategoryMiniLogo(const DB::Category* category) { return category ? category->m_szTextureMiniLogo.c_str() : ""; }

// The mini logo of the category the match's attributes name.
const char* MatchCategoryMiniLogo(const DataViewFiller::OLMatch& match)
{
    const uint32_t category = match.attributes ? uint32_t(match.attributes->GetInt("category")) : 0;
    return CategoryMiniLogo(DB::FindCategoryByHash32(category, true));
}

// The event counter and the names and pictures of the stage, rally and category.
template <typename Header>
void FillOLHeaderNames(Header& header, const DataViewFiller::OLMatch& match)
{
    // A name is written only when its record is known, so the header keeps its old text otherwise.
    // The logo is written in both cases and becomes empty without a rally.
    if (match.track) header.CurrentStageName = match.track->m_Texts;
    if (match.rally) header.CurrentRallyName = match.rally->m_Name;
    header.CurrentRallyLogo = RallyLogo(match.rally);
}

// Without a series the counter stays as it was. With `everyMode` the mode is not looked at unless
// `needsTwoRaces` is set as well; without it, mode 101 shows 0 of 0 and only modes 102 to 104 get
// real values.
void FillOLCounter(int32_t& current, int32_t& count, const DataViewFiller::OLMatch& match, bool everyMode,
                   bool needsTwoRaces)
{
    const GameData::OLChampionship* series = match.series;
    if (!series) return;
    if (match.mode == 101 && !everyMode) {
        current = count = 0;
        return;
    }
    if (!everyMode && match.mode != 102 && match.mode != 103 && match.mode != 104) return;
    // In this mode the counter stays at 0 of 0 during the first race, index 0, and appears from
    // the second one.
    if (match.mode == 104 && needsTwoRaces && series->GetCurrentRaceIndex() < 1) {
        current = count = 0;
        return;
    }
    current = series->GetCurrentRaceIndex();
    count = int32_t(series->GetRaceCount());
}

// The place (0-based) a participant held before the latest race; -1 when he held none. In
// the points table it is kept by each entry; a total-time table finds it in the table of
// the race before.
int32_t PreviousPlace(const GameData::OLChampionship& series, const GameData::OLStanding& entry, bool timeTable)
{
    // A stored place at or beyond kMaxParticipants means that the entry held none, and becomes -1.
    if (!timeTable)
        return entry.m_uiPlaceBeforeLastRace < GameData::OLChampionship::kMaxParticipants
                   ? int32_t(entry.m_uiPlaceBeforeLastRace)
                   : -1;
    // During race index 3 the table kept for race 2 is searched. The first race has none before
    // it.
    const int32_t race = series.GetCurrentRaceIndex();
    const GameData::OLChampionship::Standings* before = race > 0 ? series.GetSnapshot(uint32_t(race - 1)) : nullptr;
    if (!before) return -1;
    for (uint32_t i = 0; i < before->m_uiCount; ++i)
        if (before->m_aEntries[i].GetKey() == entry.GetKey()) return int32_t(i);
    return -1;
}

bool OwnPreviousPlaceKnown(const GameData::OLChampionship& series, const GameData::OLChampionship::Standings& table,
                           bool timeTable)
{
    // Decides whether a table shows arrows at all: only when the local participant is in it and
    // held a place before the latest race. One who has just joined would otherwise see arrows for
    // changes he took no part in.
    for (uint32_t i = 0; i < table.m_uiCount; ++i)
        if (table.m_aEntries[i].GetKey() == series.GetLocalParticipant())
            return PreviousPlace(series, table.m_aEntries[i], timeTable) >= 0;
    return false;
}

// Whether a standings row at 0-based place `i` is shown.
bool ShowsStandingsRow(const GameData::OLStanding& entry, uint32_t i, bool podiumAndOwn)
{
    return !podiumAndOwn || i < 3 || entry.m_Player.m_bIsLocal;
}

void FillStandingsBase(DataView::OLBaseResultRow& row, const GameData::OLStanding& entry, uint32_t i)
{
    // The row starts from its defaults, so the fields not written below, such as the race time, do
    // not depend on what it held.
    row = DataView::OLBaseResultRow();
    row.Position = int32_t(i + 1);
    row.PowerPos = 0;
    CopyOLName(row.PlayerName, entry.m_Player.GetName());
    row.CarLogo = BrandLogo(entry.m_Player.m_pCar, true);
    row.IsLocalPlayer = entry.m_Player.m_bIsLocal;
    row.PlayerKey = entry.m_Player.m_uiPlayerId;
}

// The sector's time of a competitor; false when he has none for it.
bool OLSectorTime(const DataViewFiller::OLCompetitor& c, int32_t sector, float& time)
{
    if (sector == 0) {
        time = c.splits[0];
        return c.splits[0] != 0.0f;
    }
    if (sector >= 1 && sector <= 3) {
        time = c.splits[sector] - c.splits[sector - 1];
        // A split of 0 means not reached. The difference is written even then, so a caller must
        // not use `time` when false is returned.
        return c.splits[sector] != 0.0f;
    }
    if (sector == 4) {
        time = c.totalTime - c.splits[3];
        // The last sector also asks for no distance left: the total alone would not show that the
        // run ended at the finish. Any other value of `sector` falls through to the whole race.
        return c.distanceToEnd == 0.0f && time > 0.0f;
    }
    time = c.totalTime;
    return c.distanceToEnd == 0.0f;
}

// The order of a sector: the timed first, faster first; the whole race: the finished by
// their time, then the others by the distance they still had to run.
struct OLSectorOrder {
    int32_t sector;
    bool operator()(const DataViewFiller::OLCompetitor& a, const DataViewFiller::OLCompetitor& b) const
    {
        float ta = 0.0f;
        float tb = 0.0f;
        const bool ha = OLSectorTime(a, sector, ta);
        const bool hb = OLSectorTime(b, sector, tb);
        // A competitor with a time goes before one without, whatever their distances. With times
        // of 41 s and 40 s the second goes first.
        if (ha != hb) return ha;
        if (ha) return ta < tb;
        // In a single sector two competitors without a time are equal, so a stable sort leaves
        // them in the order they came in. For the whole race, 200 m still to run goes before 900
        // m.
        return sector == DataViewFiller::kOLWholeRace && a.distanceToEnd < b.distanceToEnd;
    }
};

} // namespace

DataViewFiller::OLCompetitor DataViewFiller::OLCompetitorOf(const GameData::OLSingleStageItemResult& item)
{
    OLCompetitor c;
    const GameData::OLPlayerData& player = item.GetPlayer();
    c.name = player.m_szName;
    c.key = player.m_uiPlayerId;
    c.isLocal = player.m_bIsLocal;
    c.disconnected = player.m_bDisconnected;
    const GameData::LapResults& lap = item.GetLapResults();
    for (uint32_t i = 0; i < 4; ++i) {
        const GameData::SectorTime* split = lap.GetSector(i);
        // An absent or non-positive split becomes 0, the value that OLSectorTime reads as not
        // reached. Likewise a run without a total gets a total of 0.
        c.splits[i] = split && split->Get() > 0.0f ? split->Get() : 0.0f;
    }
    c.totalTime = lap.HasTotal() ? lap.GetTotalLapTime() : 0.0f;
    c.distanceToEnd = lap.GetDistanceToEnd();
    c.vehicle = player.m_pCar;
    return c;
}

void DataViewFiller::FillOLBaseResultRow(DataView::OLBaseResultRow& row, const GameData::OLSingleStageItemResult& item,
                                         int32_t position, bool powerStage)
{
    const GameData::OLPlayerData& player = item.GetPlayer();
    const GameData::LapResults& lap = item.GetLapResults();
    row.Position = position;
    // The power stage place is 0-based, so the first gets 0; -1 marks a stage that is not a power
    // stage.
    row.PowerPos = powerStage ? position - 1 : -1;
    CopyOLName(row.PlayerName, player.GetName());
    row.RaceTime = lap.GetTotalLapTime();
    // A finish needs a total time and no distance left to run; either one by itself still counts
    // as not finished.
    row.DidNotFinish = !(lap.HasTotal() && !(lap.GetDistanceToEnd() > 0.0f));
    row.CarLogo = BrandLogo(player.m_pCar, true);
    row.CarLogoSmall = BrandLogo(player.m_pCar, false);
    row.IsLocalPlayer = player.m_bIsLocal;
    row.IsSpecialOpponent = player.m_bFlag3;
    row.Disconnected = player.m_bDisconnected;
    row.PlayerKey = player.m_uiPlayerId;
}

void DataViewFiller::FillOLSpecialStageStandings(DataView::OLSpecialStageStandings& standings,
                                                 const GameData::OLSingleStageItemResult* const* items, size_t count,
                                                 const OLMatch& match, bool powerStage)
{
    FillOLCounter(standings.CurrentEvent, standings.EventsCount, match, false, true);
    FillOLHeaderNames(standings, match);
    standings.CurrentCategoryLogo = CategoryMiniLogo(match.category);
    standings.Results.Result.Clear();
    for (size_t i = 0; i < count; ++i) {
        const GameData::OLSingleStageItemResult* item = items[i];
        // Drivers still on the stage are left out, but one who disconnected is listed. The
        // position comes from the place in `items`, so leaving a driver out does not move those
        // after him up.
        if (!item || !(item->IsFinished() || item->GetPlayer().m_bDisconnected)) continue;
        DataView::OLBaseResultRow row;
        FillOLBaseResultRow(row, *item, int32_t(i + 1), powerStage);
        standings.Results.Result.PushBack(row);
    }
}

void DataViewFiller::FillOLSectorsHeader(DataView::OLSectorsStandings& standings, const OLMatch& match)
{
    FillOLCounter(standings.CurrentEvent, standings.EventsCount, match, false, false);
    FillOLHeaderNames(standings, match);
}

const char* DataViewFiller::OLTrend(int32_t position, int32_t previous)
{
    // `position` is 1-based and `previous` 0-based. Position 2 after a previous 4 compares 2 with
    // 5 and gives the up arrow. A previous place of -1 gives 0 and shows no change, where
    // TrendArrow would show a climb.
    const int32_t q = previous + 1;
    if (q <= 0 || position == q) return kTrendSame;
    return position < q ? kTrendUp : kTrendDown;
}

void DataViewFiller::FillOLRallyStandings(DataView::OLRallyStandings& standings, const OLMatch& match,
                                          bool podiumAndOwn)
{
    FillOLCounter(standings.CurrentEvent, standings.EventsCount, match, true, false);
    FillOLHeaderNames(standings, match);
    standings.CurrentCategoryLogo = CategoryMiniLogo(match.category);
    standings.Results.Result.Clear();
    const GameData::OLChampionship* series = match.series;
    const GameData::OLChampionship::Standings* table = series ? series->GetCurrentSnapshot() : nullptr;
    // Without a table the rows stay cleared, and only the header is filled.
    if (!table) return;
    const bool trend = standings.CurrentEvent != 0 && OwnPreviousPlaceKnown(*series, *table, true);
    for (uint32_t i = 0; i < table->m_uiCount; ++i) {
        const GameData::OLStanding& entry = table->m_aEntries[i];
        // The shortened table keeps real places: a local player in seventh follows the first three
        // as number 7.
        if (!ShowsStandingsRow(entry, i, podiumAndOwn)) continue;
        DataView::OLRallyStandingsRow row;
        FillStandingsBase(row.BaseInfo, entry, i);
        row.RallyTime = entry.m_fTotalTime;
        row.Opponent = "";
        row.ShowTrend = trend;
        row.DriverTrend = OLTrend(int32_t(i + 1), PreviousPlace(*series, entry, true));
        standings.Results.Result.PushBack(row);
    }
}

void DataViewFiller::FillOLChampionshipStandings(DataView::OLChampionshipStandings& standings, const OLMatch& match,
                                                 bool podiumAndOwn)
{
    FillOLCounter(standings.CurrentEvent, standings.EventsCount, match, true, false);
    if (match.rally) standings.CurrentRallyName = match.rally->m_Name;
    standings.CurrentRallyLogo = RallyLogo(match.rally);
    standings.CurrentCategoryLogo = CategoryMiniLogo(match.category);
    standings.Results.Result.Clear();
    const GameData::OLChampionship* series = match.series;
    if (!series) return;
    // Takes the series' points standings, which exist from the start, where the rally table takes
    // the snapshot of the current race and may find none.
    const GameData::OLChampionship::Standings& table = series->GetStandings();
    const bool trend = standings.CurrentEvent != 0 && OwnPreviousPlaceKnown(*series, table, false);
    for (uint32_t i = 0; i < table.m_uiCount; ++i) {
        const GameData::OLStanding& entry = table.m_aEntries[i];
        if (!ShowsStandingsRow(entry, i, podiumAndOwn)) continue;
        DataView::OLChampionshipStandingsRow row;
        FillStandingsBase(row.BaseInfo, entry, i);
        row.Score = entry.m_iPoints;
        row.ShowTrend = trend;
        row.DriverGlobalTrend = OLTrend(int32_t(i + 1), PreviousPlace(*series, entry, false));
        standings.Results.Result.PushBack(row);
    }
}

namespace {

// The participant's points in the series' standings; `score` kept when he has no entry.
void ScoreOf(const GameData::OLChampionship* series, const GameData::OLSingleStageItemResult& item, int32_t& score)
{
    // The score is left as it was both without a series and without an entry, so the caller should
    // set a starting value.
    if (!series) return;
    const GameData::OLChampionship::Standings& table = series->GetStandings();
    const GameData::OLParticipantKey key = GameData::OLParticipantKey::Of(item.GetPlayer());
    for (uint32_t i = 0; i < table.m_uiCount; ++i)
        if (table.m_aEntries[i].GetKey() == key) {
            score = table.m_aEntries[i].m_iPoints;
            return;
        }
}

} // namespace

void DataViewFiller::FillOLDuelHeader(ZUN::TString& leftPicture, ZUN::TString& rightPicture, int32_t& leftScore,
                                      int32_t& rightScore, const OLMatch& match,
                                      const GameData::OLSingleStageItemResult* const* items, size_t count)
{
    // The pictures are emptied first, so a side without a driver shows none. The scores are not
    // reset. The first item is the left side and the second the right.
    leftPicture = "";
    rightPicture = "";
    if (count > 0 && items[0]) {
        if (const DB::IPilot* driver = items[0]->GetPlayer().m_pDriver) leftPicture = driver->GetCarBigLeft();
        ScoreOf(match.series, *items[0], leftScore);
    }
    if (count > 1 && items[1]) {
        if (const DB::IPilot* driver = items[1]->GetPlayer().m_pDriver) rightPicture = driver->GetCarBigRight();
        ScoreOf(match.series, *items[1], rightScore);
    }
}

void DataViewFiller::FillOLDuelHeaderFromResult(ZUN::TString& leftPicture, ZUN::TString& rightPicture,
                                                int32_t& leftScore, int32_t& rightScore, const OLMatch& match,
                                                const GameData::EventResult& result)
{
    // The header needs the first two only.
    const GameData::OLSingleStageItemResult* items[2] = {};
    size_t count = 0;
    // Items of another class are passed over, so the two sides are the first two online results
    // and not necessarily the first two items.
    for (uint32_t i = 0; i < result.GetCount() && count < 2; ++i)
        if (const auto* item = dynamic_cast<const GameData::OLSingleStageItemResult*>(result.GetResult(i)))
            items[count++] = item;
    FillOLDuelHeader(leftPicture, rightPicture, leftScore, rightScore, match, items, count);
}

void DataViewFiller::FillOLStartingGrid(DataView::OLStartingGrid& grid, const uint64_t* slotPlayers, size_t slotCount,
                                        const GameData::EventResult* result)
{
    auto& rows = grid.StartingGridRow;
    rows.Clear();
    // One row for each slot, taken or not, so the grid keeps its shape. A player id of 0 marks a
    // free slot; an id without a result is shown as free too.
    for (size_t i = 0; i < slotCount; ++i) {
        const GameData::OLSingleStageItemResult* item = nullptr;
        if (result && slotPlayers && slotPlayers[i] != 0)
            item = dynamic_cast<const GameData::OLSingleStageItemResult*>(
                result->FindResult(ParticipantId::ConstructFromGuid(slotPlayers[i])));
        DataView::OLStartingGridRow row;
        if (item) {
            const GameData::OLPlayerData& who = item->GetPlayer();
            const std::u16string_view name = who.GetName();
            row.PlayerNick.SetText(name.substr(0, std::min(name.size(), kOLNameUnits)));
            // The number shown comes from the player's index in the match's list, not from the
            // slot he is drawn in.
            row.Position = who.m_iListIndex + 1;
            row.Ready = who.m_bDisconnected ? kOLGridExit : kOLGridNotReady;
            row.BigReady = who.m_bDisconnected ? kOLGridExit2P : kOLGridNotReady2P;
            const char* logo = BrandLogo(who.m_pCar, true);
            row.CarLogo = logo ? logo : "";
            row.IsLocalPlayer = who.m_bIsLocal;
            row.IsSpecialOpponent = who.m_bFlag3;
        } else {
            row.PlayerNick = TextLib::TextEntry(kOLEmptySlotName, kOLEmptySlotRow);
            row.Position = 0;
            row.Ready = kOLGridExit;
            row.BigReady = kOLGridExit2P;
            row.CarLogo = "";
        }
        rows.PushBack(std::move(row));
    }
}

void DataViewFiller::FillOLSectorTable(int32_t sector, DataView::OLBaseResultRowList& rows, OLCompetitor* competitors,
                                       size_t count, size_t limit, bool powerStage)
{
    // A stable insertion sort: a race holds sixteen at most, and the page refills with every
    // split time, so the sort must not take room of its own as std::stable_sort does.
    const OLSectorOrder before{sector};
    // Sorts the caller's array in place. Neighbours change places only when the later one goes
    // strictly before, so equal competitors keep their order.
    for (size_t i = 1; i < count; ++i)
        for (size_t j = i; j > 0 && before(competitors[j], competitors[j - 1]); --j)
            std::swap(competitors[j], competitors[j - 1]);
    bool localSeen = false;
    for (size_t i = 0; i < count; ++i) {
        const OLCompetitor& c = competitors[i];
        if (localSeen && i >= limit) break;
        // The local player is shown wherever he stands. With a limit of 2 and him in fifth, the
        // rows are 1 and 5; with him in first or second, they are 1 and 2. The last line within
        // the limit is thus held back for him until he has been seen, and without a local player
        // it stays unused.
        const bool shown = i + 1 < limit || c.isLocal || (i + 1 == limit && localSeen);
        localSeen = localSeen || c.isLocal;
        if (!shown) continue;
        DataView::OLBaseResultRow row;
        row.Position = int32_t(i + 1);
        row.PowerPos = powerStage ? int32_t(i) : -1;
        CopyOLName(row.PlayerName, c.name ? std::u16string_view(c.name) : std::u16string_view());
        row.PlayerKey = c.key;
        row.IsLocalPlayer = c.isLocal;
        row.Disconnected = c.disconnected;
        row.CarLogo = BrandLogo(c.vehicle, true);
        row.CarLogoSmall = BrandLogo(c.vehicle, false);
        row.IsSpecialOpponent = false;
        float time = 0.0f;
        // The time is shown only when it is valid, since OLSectorTime may have written a
        // difference for a sector that was not reached.
        row.DidNotFinish = !OLSectorTime(c, sector, time);
        row.RaceTime = row.DidNotFinish ? 0.0f : time;
        rows.Result.PushBack(row);
    }
}

void DataViewFiller::FillOLSectorsStandings(DataView::OLSectorsStandings& standings, const OLCompetitor* competitors,
                                            size_t count, int32_t totalsSector)
{
    DataView::OLBaseResultRowList* lists[] = {&standings.Sector1, &standings.Sector2, &standings.Sector3,
                                              &standings.Sector4, &standings.Sector5, &standings.CurrentSectorTotals};
    for (DataView::OLBaseResultRowList* list : lists) list->Result.Clear();
    constexpr size_t kMaxCompetitors = 16;
    OLCompetitor own[kMaxCompetitors];
    const size_t n = std::min(count, kMaxCompetitors);
    for (int32_t k = 0; k <= 5; ++k) {
        // Copied afresh for each table, because the sort reorders the array. All six tables start
        // from the order the caller gave, which settles their ties in the same way, and the
        // caller's own array is not changed.
        std::copy_n(competitors, n, own);
        // The first five tables are sectors 0 to 4 with two rows each. The sixth shows the sector
        // asked for by the caller, with room for the whole field.
        FillOLSectorTable(k < 5 ? k : totalsSector, *lists[k], own, n, k < 5 ? 2 : kMaxCompetitors, false);
    }
    standings.TotalsSector = totalsSector;
}

void DataViewFiller::FillOLRallyStandingsOverview(DataView::OLRallyStandingsOverview& overview, int32_t selected,
                                                  const OLMatch& match)
{
    const GameData::OLChampionship* series = match.series;
    if (!series) return;
    overview.CurrentCategoryLogo = MatchCategoryMiniLogo(match);
    // The stage last raced: the current race once its results are in.
    const int32_t current = series->GetCurrentRaceIndex();
    const GameData::OLChampionship::RaceBlock* block = current >= 0 ? series->GetRace(uint32_t(current)) : nullptr;
    // With a current race of 3 whose results are still empty, the last one raced is 2. Before the
    // first race has results this is -1, and no selection counts as raced.
    const int32_t lastRaced = block && block->m_uiCount > 0 ? current : current - 1;
    overview.StagesCount = int32_t(series->GetRaceCount());
    overview.LastRacedStage = lastRaced;
    const bool raced = selected >= 0 && selected <= lastRaced;
    if (raced) {
        const DB::Rally* rally = DB::FindRally(series->GetRaceDescription(0)->m_oSecond);
        overview.CurrentRallyLogo = RallyLogo(rally);
        if (rally) overview.CurrentRallyName = rally->m_Name;
        overview.SelectedStage = selected;
    } else {
        const uint32_t fold = match.attributes ? uint32_t(match.attributes->GetInt("rally")) : 0;
        if (fold != DB::kInvalidRallyId.Hash32()) {
            const DB::Rally* rally = DB::FindRallyByHash32(fold, false);
            overview.CurrentRallyLogo = RallyLogo(rally);
            if (rally) overview.CurrentRallyName = rally->m_Name;
        } else {
            overview.CurrentRallyLogo = kNoRallyPicture;
            const int32_t policy = match.attributes ? match.attributes->GetInt("policy") : 0;
            if (policy == 1) overview.CurrentRallyName.SetFromName("OL_VOTING_RALLY", 0);
            if (policy == 2) overview.CurrentRallyName.SetFromName("OL_HOST_SELECT_RALLY", 0);
        }
        overview.SelectedStage = selected > 0 ? selected : 0;
    }
    // A stage that has not been raced gets a placeholder name and an empty table, so the results
    // of the stage shown before do not remain.
    if (!raced) {
        overview.SelectedStageName.SetFromName("RALLY_OVERVIEW_EMPTY", 1);
        overview.Results.Result.Clear();
        return;
    }
    if (const DB::Track* track = DB::FindTrack(series->GetRaceDescription(uint32_t(selected))->m_oTrack))
        overview.SelectedStageName = track->m_Texts;
    overview.Results.Result.Clear();
    const GameData::OLChampionship::Standings* table = series->GetSnapshot(uint32_t(selected));
    if (!table) return;
    for (uint32_t i = 0; i < table->m_uiCount; ++i) {
        const GameData::OLStanding& entry = table->m_aEntries[i];
        DataView::OLRallyStandingsOverviewRow row;
        row.Position = int32_t(i + 1);
        CopyOLName(row.PlayerName, entry.m_Player.GetName());
        row.CarLogo = BrandLogo(entry.m_Player.m_pCar, true);
        row.RallyTime = entry.m_fTotalTime;
        row.IsLocalPlayer = entry.m_Player.m_bIsLocal;
        row.PlayerKey = entry.m_Player.m_uiPlayerId;
        // The first stage has no standings before it, so its arrows are hidden. The stored
        // previous place is 0-based: a 3 means fourth, and position 2 then shows the up arrow.
        row.ShowTrend = overview.SelectedStage > 0;
        row.Opponent = "";
        const int32_t q = int32_t(entry.m_uiPreviousPlace) + 1;
        row.DriverTrend = row.Position < q ? kTrendUp : row.Position > q ? kTrendDown : kTrendSame;
        overview.Results.Result.PushBack(row);
    }
}

void DataViewFiller::FillOLChampionshipStandingsOverview(DataView::OLChampionshipStandingsOverview& overview,
                                                         const OLMatch& match)
{
    const GameData::OLChampionship* series = match.series;
    if (!series) return;
    overview.CurrentCategoryLogo = MatchCategoryMiniLogo(match);
    const int32_t current = series->GetCurrentRaceIndex();
    // The races held: up to the current one, unless the series has moved on to a race that
    // is still to be run (between its events, in the lobby).
    const GameData::OLChampionship::RaceBlock* next = current >= 0 ? series->GetRace(uint32_t(current)) : nullptr;
    // With a current race of 2 that has an empty result block, two races were held, 0 and 1; once
    // its results are in, there are three. The clamp below keeps the count within the series'
    // races and the room for them.
    const int32_t held = next && next->m_uiCount == 0 ? current : current + 1;
    const uint32_t races = uint32_t(std::clamp(held, 0, int32_t(std::min<uint32_t>(
                                                            series->GetRaceCount(), GameData::OLChampionship::kMaxRaces))));
    overview.Flags.Flag.Resize(races);
    for (uint32_t race = 0; race < races; ++race) {
        const DB::Rally* rally = DB::FindRally(series->GetRaceDescription(race)->m_oSecond);
        const DB::Nation* nation = rally ? DB::FindNation(rally->m_oNation) : nullptr;
        // A race whose rally or nation is not in the database gets the world flag, so the column
        // is never without a picture.
        overview.Flags.Flag[race].FlagName = nation ? nation->m_szFlagTexture.c_str() : kWorldFlag;
    }
    // Rows are overwritten in place, so that a page refilled after every race keeps their
    // points' room.
    const GameData::OLChampionship::Standings& table = series->GetStandings();
    overview.Results.Result.Resize(table.m_uiCount);
    for (uint32_t i = 0; i < table.m_uiCount; ++i) {
        const GameData::OLStanding& entry = table.m_aEntries[i];
        // The row may hold another participant's data from the last fill, so each field is written
        // again and the points are cleared before new ones are added.
        DataView::OLChampionshipStandingsOverviewRow& row = overview.Results.Result[i];
        row.Position = int32_t(i + 1);
        CopyOLName(row.PlayerName, entry.m_Player.GetName());
        row.CarLogo = BrandLogo(entry.m_Player.m_pCar, true);
        row.TotalPoints = entry.m_iPoints;
        row.IsLocalPlayer = entry.m_Player.m_bIsLocal;
        row.PlayerKey = entry.m_Player.m_uiPlayerId;
        ZUN::CGrowableArray<int32_t>& points = row.Points.Point;
        points.Clear();
        // Room for all columns is taken at once. The races held come first, and the rest is filled
        // up to kOLPointColumns with kOLNotRun, so a race still to come reads differently from one
        // without points.
        points.Reserve(std::max<size_t>(races, kOLPointColumns));
        for (uint32_t race = 0; race < races; ++race) {
            uint32_t place = 0;
            const GameData::OLSingleStageItemResult* item = series->FindParticipantResultRow(race, entry.GetKey(), &place);
            // A participant who took no part in the race, or was disconnected in it, gets the mark
            // for no points and not the points of a place.
            points.PushBack(!item || item->GetPlayer().m_bDisconnected ? kOLNoPoints : DB::GetChampionshipPoints(place));
        }
        while (points.Count() < kOLPointColumns) points.PushBack(kOLNotRun);
    }
}

namespace {

// A match parameter not chosen yet (every bit set) names no record, not a missing one.
constexpr uint32_t kOLUnsetParameter = 0xFFFFFFFFu;

} // namespace

const DB::Rally* DataViewFiller::FillOLMatchPlaceNames(TextLib::TextEntry& rallyName, TextLib::TextEntry& stageName,
                                                       const ONLINE::MatchData& match)
{
    const bool voting = match.GetInt("policy") == 1;
    const uint32_t rallyFold = uint32_t(match.GetInt("rally"));
    const DB::Rally* rally = rallyFold == kOLUnsetParameter ? nullptr : DB::FindRallyByHash32(rallyFold, true);
    if (rally) {
        rallyName = rally->m_Name;
        // The stand-in for content this installation lacks: the online table names it.
        if (rally->GetId() == DB::kNoDlcRallyId)
            if (const DB::Rally* offered = DB::GetOnlineConfig().FindOnlineRallyByHash32(rallyFold))
                rallyName = offered->m_Name;
    } else {
        rallyName.SetFromName(voting ? "OL_VOTING_RALLY" : "OL_HOST_SELECT_RALLY", 0);
    }
    const uint32_t trackFold = uint32_t(match.GetInt("track"));
    const DB::Track* track = trackFold == kOLUnsetParameter ? nullptr : DB::FindTrackByHash32(trackFold, true);
    // The stage's name is shown only together with a known rally. Otherwise the text says who will
    // choose it, the vote or the host, even if the match already names a track.
    if (track && rally) {
        stageName = track->m_Texts;
        if (track->GetId() == DB::kNoDlcStageId)
            if (const DB::Track* offered = DB::GetOnlineConfig().FindOnlineTrackByHash32(trackFold))
                stageName = offered->m_Texts;
    } else {
        stageName.SetFromName(voting ? "OL_VOTING_TRACK" : "OL_HOST_SELECT_STAGE", 0);
    }
    return rally;
}

void DataViewFiller::FillOLSearchResultsRow(DataView::OLSearchResultsRow& row, int32_t position,
                                            std::u16string_view hostName, int32_t players,
                                            const ONLINE::MatchData& match, uint32_t installedPacks)
{
    row.Position = position;
    CopyOLName(row.MatchName, hostName);
    // A reported count of 0 or less is shown as 1.
    row.NumberOfPlayers = players > 0 ? players : 1;
    row.MaxNumberOfPlayers = match.GetInt("maxplayers");
    row.GameMode = match.m_iMatchType;
    row.RaceStarted = match.IsInProgress() && uint32_t(match.GetInt("raceinfo")) < 2u;
    row.PrivateMatch = match.GetInt("privacy") == 1;
    // The category the match names, or the first one for a category not known here.
    const DB::Category* category = DB::FindCategoryByHash32(uint32_t(match.GetInt("category")), false);
    // The row gets a null picture only when the lookup finds no category at all.
    row.CategoryLogo = category ? category->m_szTextureLogoLeft.c_str() : nullptr;
    row.VotingStyle = match.GetInt("policy");
    row.Damages = match.GetInt("damage");
    // Each bit is a pack the match uses. A mask of 5 with only 4 installed leaves 4, which differs
    // from 5, so the match is locked. A mask of 0 is never locked, and extra installed packs do
    // not matter.
    row.DLCMask = match.GetInt("dlc");
    // A match on packs this game lacks is shown locked: its host refuses the join.
    row.DLCLocked = (uint32_t(row.DLCMask) & installedPacks) != uint32_t(row.DLCMask);
    FillOLMatchPlaceNames(row.RallyName, row.StageName, match);
    const bool series = row.GameMode == ONLINE::MatchData::kTypeSingleRally ||
                        row.GameMode == ONLINE::MatchData::kTypeChampionship;
    // Only a single rally or a championship has several stages. Its status is 0-based, so a value
    // of 2 is shown as stage 3; other modes read 1 of 1.
    row.RacedStages = series ? match.GetInt("champstatus") + 1 : 1;
    row.TotalStages = series ? match.GetInt("numstages") : 1;
}

void DataViewFiller::FillOLSearchResults(DataView::OLSearchResults& results, ONLINE::SearchManagerBase& search,
                                         uint32_t installedPacks)
{
    ZUN::CGrowableArray<DataView::OLSearchResultsRow>& rows = results.Results.Match;
    rows.Clear();
    results.Retrieving = !search.HasResults();
    // While the search is still running the list stays empty and the flag is up, so the page can
    // tell this from a search that found nothing.
    if (results.Retrieving) return;
    const uint32_t count = search.GetResultCount();
    for (uint32_t i = 0; i < count; ++i) {
        const ONLINE::SearchManagerBase::ResultSummary summary = search.GetResultSummary(i);
        // A new record for each result, so a parameter that one match does not carry cannot come
        // from the match read before it.
        ONLINE::MatchData match;
        search.ReadResultInto(i, match);
        DataView::OLSearchResultsRow row;
        FillOLSearchResultsRow(row, int32_t(i) + 1, summary.m_sHostName, summary.m_iPlayerCount, match,
                               installedPacks);
        rows.PushBack(row);
    }
}
