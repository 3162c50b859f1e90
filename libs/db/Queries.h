// How the rest of the game reads the database: free functions over `g_database`, each
// answering a record owned by the database, a count, an index, an id or a flag. Look-ups
// walk packages in order, then records in file order, and the first match wins; an
// unknown id gives null, 0, false or the empty package.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "libs/db/CustomRecords.h"
#include "libs/db/Database.h"
#include "libs/db/SpecialIds.h"
#include "libs/db/CareerQueries.h"

namespace DB {

// The player's drivers and teams (null: none registered).
void SetCustomPilots(const ICustomRecords<IPilot>* pilots);
void ClearCustomPilots();
void SetCustomTeams(const ICustomRecords<ITeam>* teams);
void ClearCustomTeams();
// The holders registered now (null: none), so that an owner withdraws only its own.
const ICustomRecords<IPilot>* GetCustomPilots();
const ICustomRecords<ITeam>* GetCustomTeams();
// The player's game styles, photo presets and set-up presets (one holder each).
void SetCustomGameStyles(const ICustomSlots<IGameStyle>* styles);
void ClearCustomGameStyles();
void SetCustomPhotoAfxPresets(const ICustomRankedSlots<IPhotoAfxPreset>* presets);
void ClearCustomPhotoAfxPresets();
void SetCustomPresets(const ICustomSlots<IIdealSettings>* presets);
void ClearCustomPresets();

const Track* FindTrack(const ZUN::CObjectId& id);
const Track* GetTrack(size_t index);
const ZUN::CObjectId& GetTrackPackage(const ZUN::CObjectId& id);
const TrackRecord* FindTrackRecord(const ZUN::CObjectId& id);
const Vehicle* FindVehicle(const ZUN::CObjectId& id);
const Vehicle* GetVehicle(size_t index);
size_t GetVehicleCount();
// The place of the car of that id in the vehicle list, of the driver in the database's own
// driver list; kNotListed when it is not there.
inline constexpr size_t kNotListed = size_t(-1);
size_t FindVehicleIndex(const ZUN::CObjectId& id);
size_t FindPilotIndex(const ZUN::CObjectId& id);
const VehicleProperty* FindVehicleProperty(const ZUN::CObjectId& id);
const AudioKit* FindAudioKit(const ZUN::CObjectId& id);
const Manufacturer* FindManufacturer(const ZUN::CObjectId& id);
const Manufacturer* GetManufacturer(size_t index);
size_t GetManufacturerCount();
const Nation* GetNation(size_t index);
size_t GetNationCount();
const Category* FindCategory(const ZUN::CObjectId& id);
const Category* GetCategory(size_t index);
const Rally* FindRally(const ZUN::CObjectId& id);
const Rally* GetRally(size_t index);
const ZUN::CObjectId& GetRallyPackage(const ZUN::CObjectId& id);
const Championship* FindChampionship(const ZUN::CObjectId& id);
const ZUN::CObjectId& GetChampionshipPackage(const ZUN::CObjectId& id);
const Challenge* FindChallenge(const ZUN::CObjectId& id);
const Challenge* GetChallenge(size_t index);
size_t GetChallengeCount();
const ChallengeCategory* GetChallengeCategory(size_t index);
size_t GetChallengeCategoryCount();
const ButtonList* FindButtonList(const ZUN::CObjectId& id);
const DataContent* FindDataContent(const ZUN::CObjectId& id);
const DataContent* GetDataContent(size_t index);
size_t GetDataContentCount();
const Terrain* FindTerrain(const ZUN::CObjectId& id);
const Tyre* FindTyre(const ZUN::CObjectId& id);
const TyreManufacturer* FindTyreManufacturer(const ZUN::CObjectId& id);
const RandomObjectType* FindRandomObjectType(const ZUN::CObjectId& id);
const FilterGroup* FindFilterGroup(const ZUN::CObjectId& id);
const Loading* FindLoading(const ZUN::CObjectId& id);
const PlayerConfig* FindPlayerConfig(const ZUN::CObjectId& id);

// "NULL_DB_HASH" gives the first database driver; otherwise the player's drivers are
// searched first, so one of them shadows a database driver of the same id.
const IPilot* FindPilot(const ZUN::CObjectId& id);
// Database drivers first, then the player's.
const IPilot* GetPilot(size_t index);
const IPilot* FindPilotByHash32(uint32_t fold);
const IPilot* FindPilotByXLastId(int32_t xLastId);
const ITeam* FindTeam(const ZUN::CObjectId& id);
const ITeam* FindTeamOfPilot(const IPilot* pilot);
const ITeam* FindTeamByRecordId(const ZUN::CObjectId& vehicleId);
const ZUN::CObjectId& GetTeamPackage(const ZUN::CObjectId& id);
const Nation* FindNation(const ZUN::CObjectId& id);

// Folded ids (low word XOR high word) as menus and saved settings keep choices. The random
// and invalid placeholders never match; without a match the fallback gives the
// "not installed" placeholder record.
const Track* FindTrackByHash32(uint32_t fold, bool fallback);
const Rally* FindRallyByHash32(uint32_t fold, bool fallback);
// Without a match: null with `noFallback`, else the first category.
const Category* FindCategoryByHash32(uint32_t fold, bool noFallback);
const Vehicle* FindVehicleByHash32(uint32_t fold);
const Vehicle* FindVehicleByXLastId(int32_t xLastId);
const Category* FindCategoryByName(const char* name);
const Championship* FindChampionshipByName(const char* name);
bool CategoryAllowsPowerStage(const ZUN::CObjectId& categoryId);
bool IsOfficialChampionship(const ZUN::CObjectId& championshipId);
// The categories offered in a game mode; the output stays as it was for an unknown mode.
void GetCategoriesForGameMode(const ZUN::CObjectId& gameModeId, ZUN::CGrowableArray<ZUN::CObjectId>& out);
bool IsTrackSuperSpecialStage(const ZUN::CObjectId& trackId);
// A test run's stand-in stage (Qel2's --stage-stand-in): every road stage of the database (all
// but the super special stages) is raced on the stage whose tracks' list key and folder is
// `key`, and its HUD shows that stage's map, "Data\Tracks\KEY\KEY" with its picture
// "GfxPak\KEYMap.lib"; its own length and reference times stay. Empty: none.
struct StageStandIn {
    ZUN::CObjectId key;
    std::string mapFile, mapTextureLib;
};
void SetStageStandIn(const std::string& key);
// The stand-in raced in the track's stead; null while none replaces it (no stand-in, no such
// track, a super special stage). The record, and the HUD settings pointing into its map's
// names, hold until the next SetStageStandIn (a run sets it once, at its start).
const StageStandIn* FindStageStandIn(const ZUN::CObjectId& trackId);
void CollectSuperSingleStages(ZUN::CGrowableArray<ZUN::CObjectId>& out, const ZUN::CGrowableArray<ZUN::CObjectId>& rallies);
// The track's place among the rally's stages; 0 when not found.
size_t GetRallyStageIndex(const ZUN::CObjectId& rallyId, const ZUN::CObjectId& trackId);
bool HasRalliesInPackage(const ZUN::CObjectId& packageId);
void GetAvailableRallyIds(ZUN::CGrowableArray<ZUN::CObjectId>& out);
void GetAvailableRallyIdsByPackage(ZUN::CGrowableArray<ZUN::CObjectId>& out,
                                   const ZUN::CGrowableArray<ZUN::CObjectId>& packages, bool exclude);
// Points of a 0-based position; -1 past the items. A missing table gives 0.
int32_t GetPointsForPosition(const ZUN::CObjectId& tableId, uint32_t position);
int32_t GetPointsTableFallback(const ZUN::CObjectId& tableId);
int32_t GetPointsTableRetirePoints(const ZUN::CObjectId& tableId);
size_t GetChallengeCategoryIndex(const ChallengeCategory* category);
const ChallengeCategory* FindChallengeCategoryOfChallenge(const ZUN::CObjectId& challengeId);
const Tyre* FindAssignedTyre(const ZUN::CObjectId& manufacturerId, const ZUN::CObjectId& rallyId);
bool IsExcludedByList(const ZUN::CObjectId& listId, const ZUN::CObjectId& id);
// Whether the lock list of that kind of content ("Category", "Rally", "Stage", "Driver":
// the exclude list of that name) keeps the item from the player; a kind without a list
// locks nothing.
bool IsContentLocked(const ZUN::CObjectId& kind, const ZUN::CObjectId& id);
// Copies red, green, blue and alpha; the output is untouched when no configuration matches.
void GetPlayerConfigColorByNumber(int32_t number, float out[4]);
// Blue, green, red, alpha bytes.
void GetPlayerConfigColor32(const ZUN::CObjectId& id, uint8_t out[4]);
const PlayerConfig* FindPlayerConfigByNumber(int32_t number);

// Rosters. An unknown roster gives null, or the shared empty entry for an entry.
Roster* FindRoster(const ZUN::CObjectId& id);
Roster* GetRosterAt(size_t index);
const RosterEntry& FindRosterEntry(const ZUN::CObjectId& rosterId, const ZUN::CObjectId& driverId);
const Vehicle* GetRosterEntryVehicle(const ZUN::CObjectId& rosterId, const ZUN::CObjectId& driverId);
// The official roster of a category; a derived category takes the one of its source.
Roster* GetOfficialRoster(const ZUN::CObjectId& categoryId);
void CollectRosterPackages(const ZUN::CObjectId& rosterId, ZUN::CGrowableArray<ZUN::CObjectId>& out);

const VehicleDamageConfig* GetDamageConfig();
// The defaults of the player's options; null before the database exists.
const OptionDefaults* GetOptionDefaults();

// Game styles: the stock ones, then the player's (empty slots counted on request).
const IGameStyle* FindGameStyle(const ZUN::CObjectId& id);
const IGameStyle* GetGameStyle(size_t index);
size_t GetGameStyleCount(bool includeEmpty);
// Photo presets: the stock ones, then the player's filled slots by rank.
const IPhotoAfxPreset* FindPhotoAfxPreset(const ZUN::CObjectId& id);
const IPhotoAfxPreset* GetPhotoAfxPreset(size_t index);
size_t GetPhotoAfxPresetCount(bool includeEmpty, bool includePlayer);
// The rank of the player's slot among the filled ones; -1 without a holder.
int32_t GetPlayerPhotoAfxPresetRank(size_t index);
// Set-up presets: the player's are searched first, so one of them shadows a stock preset
// of the same id; by index the stock ones come first.
const IIdealSettings* FindIdealSettings(const ZUN::CObjectId& id);
const IIdealSettings* GetIdealSettings(size_t index);
size_t GetIdealSettingsCount();
const IdealStageTimes* FindIdealStageTimes(const ZUN::CObjectId& stageId);
// Reference time `index` (0 to 4; 4 the total) of the record's first entry for the
// category; 0 without a record, without a matching entry or past the five times.
float GetIdealTime(const IdealStageTimes* times, const ZUN::CObjectId& category, size_t index);
// A rally's reference time for a car category: the totals of its first three stages, or of
// all of them with `wholeRally`; a super special stage closing the rally is set apart from
// that count and adds its time for its number of laps. 0 for an unknown rally; a stage
// without reference times adds 0.
float GetRallyIdealTime(const ZUN::CObjectId& rally, const ZUN::CObjectId& category, bool wholeRally);
float GetScaledRallyIdealTime(const ZUN::CObjectId& rally, const ZUN::CObjectId& category, bool wholeRally,
                              float factor);
// Whether the ids are exactly the rally's stages in running order; false without a rally.
bool IsSameStageList(const ZUN::CGrowableArray<ZUN::CObjectId>& stages, const Rally* rally);
// Party colour i of the current game configuration; "Default" past the names.
const char* GetPartyColorName(size_t index);
size_t GetDamageMultiplierCount();
// The first multiplier with that key; 0 both for the first and for none.
size_t GetDamageMultiplierIndex(const ZUN::CObjectId& key);
// The key of multiplier i; the shared empty id past the end.
const ZUN::CObjectId& GetGameConfigItem(size_t index);

// The first available rally, in available-rally order, that runs the stage; null.
const Rally* FindRallyOfStage(const ZUN::CObjectId& stageId);
// The tyre the driver's tyre maker assigns to the rally of the stage; null.
const Tyre* FindTyreForStage(const ZUN::CObjectId& stageId, const ZUN::CObjectId& driverId);
// The key of the configuration with that "Number"; the shared empty id when none.
const ZUN::CObjectId& GetPlayerConfigByNumber(int32_t number);
// Whether the id is the key of player configuration 0, 1, 2 or 3.
bool IsPlayerConfigId(const ZUN::CObjectId& id);

// The rallies of the game's own package and of the owned packs: bit (order index modulo
// 32) of the mask owns a pack.
void CollectDataContents(ZUN::CGrowableArray<ZUN::CObjectId>& out, uint32_t ownedPacks);
// Whether the data-content pack holds an available rally.
bool DataContentHasRallies(const ZUN::CObjectId& package);
// Every super special stage track of the available rallies, once per rally holding it.
void CollectSuperSpecialStageTracks(ZUN::CGrowableArray<ZUN::CObjectId>& out);

} // namespace DB
