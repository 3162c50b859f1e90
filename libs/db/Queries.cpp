// The database's query functions.
#include "libs/db/Queries.h"

#include <cstring>

namespace DB {

namespace {

const ICustomRecords<IPilot>* s_customPilots = nullptr;
const ICustomRecords<ITeam>* s_customTeams = nullptr;
const ICustomSlots<IGameStyle>* s_customGameStyles = nullptr;
const ICustomRankedSlots<IPhotoAfxPreset>* s_customPhotoAfxPresets = nullptr;
const ICustomSlots<IIdealSettings>* s_customPresets = nullptr;

// The first custom record whose id matches; null when none or none registered.
template <typename I>
const I* FindCustom(const ICustomRecords<I>* custom, const ZUN::CObjectId& id)
{
    if (!custom) return nullptr;
    // The holder may answer null for a position, so each record is tested before its id is read;
    // an empty place is passed over and does not end the search.
    for (size_t i = 0; i < custom->GetCount(); ++i)
        if (const I* r = custom->GetAt(i); r && r->GetId().IsEqual(id)) return r;
    return nullptr;
}

// The list of the database the queries read, or null before it is filled.
template <typename L>
const L* List(L Database::*member)
{
    // The database is asked for on every call and not remembered, so queries made before it exists
    // give their empty answers and start working once it is there.
    Database* db = GetQueriedDatabase();
    return db ? &(db->*member) : nullptr;
}

// The trailing decltype gives each instance the exact return type of its own list. It is not
// evaluated, so List runs only once, in the body.
template <typename L>
auto Find(L Database::*member, const ZUN::CObjectId& id) -> decltype(List(member)->FindItem(id))
{
    const L* list = List(member);
    return list ? list->FindItem(id) : nullptr;
}
template <typename L>
auto Get(L Database::*member, size_t index) -> decltype(List(member)->GetItem(index))
{
    const L* list = List(member);
    return list ? list->GetItem(index) : nullptr;
}
template <typename L>
size_t Count(L Database::*member)
{
    const L* list = List(member);
    return list ? list->GetItemCount() : 0;
}
// Returns a reference, so the case without a database needs an object that outlives the call: the
// shared empty id, not a temporary.
template <typename L>
const ZUN::CObjectId& Package(L Database::*member, const ZUN::CObjectId& id)
{
    const L* list = List(member);
    return list ? list->FindItemPackage(id) : GetSharedEmptyId();
}
// The test runs inside this call only, which is why the callers' lambdas may capture their
// arguments by reference.
template <typename L, typename Test>
auto FindIf(L Database::*member, Test&& test) -> decltype(List(member)->FindItemIf(test))
{
    const L* list = List(member);
    return list ? list->FindItemIf(test) : nullptr;
}

// Null and empty names take the same path, so the id is never built from a null pointer.
ZUN::CObjectId IdOfName(const char* name) { return ZUN::CObjectId(name && *name ? name : ""); }

} // namespace

// Stores the pointer alone and replaces an earlier holder without telling it. The matching clear
// is unconditional, so an owner should first compare GetCustomPilots with itself, or it would
// withdraw a holder that another owner has registered since.
void SetCustomPilots(const ICustomRecords<IPilot>* pilots) { s_customPilots = pilots; }
void ClearCustomPilots() { s_customPilots = nullptr; }
void SetCustomTeams(const ICustomRecords<ITeam>* teams) { s_customTeams = teams; }
void ClearCustomTeams() { s_customTeams = nullptr; }
const ICustomRecords<IPilot>* GetCustomPilots() { return s_customPilots; }
const ICustomRecords<ITeam>* GetCustomTeams() { return s_customTeams; }
void SetCustomGameStyles(const ICustomSlots<IGameStyle>* styles) { s_customGameStyles = styles; }
void ClearCustomGameStyles() { s_customGameStyles = nullptr; }
void SetCustomPhotoAfxPresets(const ICustomRankedSlots<IPhotoAfxPreset>* presets) { s_customPhotoAfxPresets = presets; }
void ClearCustomPhotoAfxPresets() { s_customPhotoAfxPresets = nullptr; }
void SetCustomPresets(const ICustomSlots<IIdealSettings>* presets) { s_customPresets = presets; }
void ClearCustomPresets() { s_customPresets = nullptr; }

const OptionDefaults* GetOptionDefaults() { return List(&Database::m_OptionDefaults); }

// The stock style wins when both sources hold the id, the reverse of FindIdealSettings. A player's
// style with a stock id can therefore be reached by index but not by id.
const IGameStyle* FindGameStyle(const ZUN::CObjectId& id)
{
    if (const IGameStyle* style = Find(&Database::m_GameStyleList, id)) return style;
    return s_customGameStyles ? s_customGameStyles->Find(id) : nullptr;
}

const IGameStyle* GetGameStyle(size_t index)
{
    // Stock styles take the first indices and the player's slots follow. With 3 stock styles,
    // index 2 is the last stock one and index 4 becomes the player's slot 4 - 3 = 1. The test
    // against the stock count also keeps the unsigned subtraction from wrapping.
    size_t own = Count(&Database::m_GameStyleList);
    if (index < own) return Get(&Database::m_GameStyleList, index);
    return s_customGameStyles ? s_customGameStyles->GetAt(index - own) : nullptr;
}

size_t GetGameStyleCount(bool includeEmpty)
{
    return Count(&Database::m_GameStyleList) + (s_customGameStyles ? s_customGameStyles->Count(includeEmpty) : 0);
}

const IPhotoAfxPreset* FindPhotoAfxPreset(const ZUN::CObjectId& id)
{
    if (const IPhotoAfxPreset* preset = Find(&Database::m_PhotoAfxPresetList, id)) return preset;
    return s_customPhotoAfxPresets ? s_customPhotoAfxPresets->Find(id) : nullptr;
}

const IPhotoAfxPreset* GetPhotoAfxPreset(size_t index)
{
    // Past the stock presets the index is a rank among the player's filled slots, not a slot
    // number. With 4 stock presets, index 5 asks for the filled slot of rank 1, wherever it lies.
    size_t own = Count(&Database::m_PhotoAfxPresetList);
    if (index < own) return Get(&Database::m_PhotoAfxPresetList, index);
    return s_customPhotoAfxPresets ? s_customPhotoAfxPresets->GetNonEmpty(index - own, false) : nullptr;
}

size_t GetPhotoAfxPresetCount(bool includeEmpty, bool includePlayer)
{
    size_t own = Count(&Database::m_PhotoAfxPresetList);
    if (includePlayer && s_customPhotoAfxPresets) own += s_customPhotoAfxPresets->Count(includeEmpty);
    return own;
}

// The index goes to the holder unshifted, so it is the player's own slot number and not a place in
// the joint list that GetPhotoAfxPreset reads.
int32_t GetPlayerPhotoAfxPresetRank(size_t index)
{
    return s_customPhotoAfxPresets ? s_customPhotoAfxPresets->NonEmptyRank(index) : -1;
}

const IIdealSettings* FindIdealSettings(const ZUN::CObjectId& id)
{
    // The player's presets must be asked first here, as this is what lets one of them stand in for
    // a stock preset of the same id.
    if (s_customPresets)
        if (const IIdealSettings* custom = s_customPresets->Find(id)) return custom;
    return Find(&Database::m_IdealSettingsList, id);
}

const IIdealSettings* GetIdealSettings(size_t index)
{
    size_t own = Count(&Database::m_IdealSettingsList);
    if (index < own) return Get(&Database::m_IdealSettingsList, index);
    return s_customPresets ? s_customPresets->GetAt(index - own) : nullptr;
}

size_t GetIdealSettingsCount()
{
    // The player's empty slots are counted too, so an index below this count does not promise a
    // filled preset; check what GetIdealSettings returns.
    return Count(&Database::m_IdealSettingsList) + (s_customPresets ? s_customPresets->Count(true) : 0);
}

// This and the one-line queries below hand out pointers and references into the lists themselves,
// so they are good only as long as the database keeps those records.
const Track* FindTrack(const ZUN::CObjectId& id) { return Find(&Database::m_TrackList, id); }
const Track* GetTrack(size_t index) { return Get(&Database::m_TrackList, index); }
const ZUN::CObjectId& GetTrackPackage(const ZUN::CObjectId& id) { return Package(&Database::m_TrackList, id); }
const TrackRecord* FindTrackRecord(const ZUN::CObjectId& id) { return Find(&Database::m_TrackRecordList, id); }
const Vehicle* FindVehicle(const ZUN::CObjectId& id) { return Find(&Database::m_VehicleList, id); }
const Vehicle* GetVehicle(size_t index) { return Get(&Database::m_VehicleList, index); }
size_t GetVehicleCount() { return Count(&Database::m_VehicleList); }

// A linear scan in the same order as GetVehicle, so the result can be passed straight to it. Test
// for kNotListed first: it is the largest size_t, not a small error value.
size_t FindVehicleIndex(const ZUN::CObjectId& id)
{
    for (size_t i = 0, n = GetVehicleCount(); i < n; ++i)
        if (const Vehicle* car = GetVehicle(i); car && car->GetId().IsEqual(id)) return i;
    return kNotListed;
}

// The player's drivers are not searched. An index found here still fits GetPilot, because the
// database's drivers come first there.
size_t FindPilotIndex(const ZUN::CObjectId& id)
{
    for (size_t i = 0, n = Count(&Database::m_PilotList); i < n; ++i)
        if (const IPilot* pilot = Get(&Database::m_PilotList, i); pilot && pilot->GetId().IsEqual(id)) return i;
    return kNotListed;
}
const VehicleProperty* FindVehicleProperty(const ZUN::CObjectId& id) { return Find(&Database::m_VehiclePropertyList, id); }
const AudioKit* FindAudioKit(const ZUN::CObjectId& id) { return Find(&Database::m_AudioKitList, id); }
const Manufacturer* FindManufacturer(const ZUN::CObjectId& id) { return Find(&Database::m_ManufacturerList, id); }
const Manufacturer* GetManufacturer(size_t index) { return Get(&Database::m_ManufacturerList, index); }
size_t GetManufacturerCount() { return Count(&Database::m_ManufacturerList); }
const Nation* GetNation(size_t index) { return Get(&Database::m_NationList, index); }
size_t GetNationCount() { return Count(&Database::m_NationList); }
const Category* FindCategory(const ZUN::CObjectId& id) { return Find(&Database::m_CategoryList, id); }
const Category* GetCategory(size_t index) { return Get(&Database::m_CategoryList, index); }
const Rally* FindRally(const ZUN::CObjectId& id) { return Find(&Database::m_RallyList, id); }
const Rally* GetRally(size_t index) { return Get(&Database::m_RallyList, index); }
const ZUN::CObjectId& GetRallyPackage(const ZUN::CObjectId& id) { return Package(&Database::m_RallyList, id); }
const Championship* FindChampionship(const ZUN::CObjectId& id) { return Find(&Database::m_ChampionshipList, id); }
const ZUN::CObjectId& GetChampionshipPackage(const ZUN::CObjectId& id)
{
    return Package(&Database::m_ChampionshipList, id);
}
const Challenge* FindChallenge(const ZUN::CObjectId& id) { return Find(&Database::m_ChallengeList, id); }
const Challenge* GetChallenge(size_t index) { return Get(&Database::m_ChallengeList, index); }
size_t GetChallengeCount() { return Count(&Database::m_ChallengeList); }
const ChallengeCategory* GetChallengeCategory(size_t index) { return Get(&Database::m_ChallengeCategoryList, index); }
size_t GetChallengeCategoryCount() { return Count(&Database::m_ChallengeCategoryList); }
const ButtonList* FindButtonList(const ZUN::CObjectId& id) { return Find(&Database::m_ButtonListGroup, id); }
const DataContent* FindDataContent(const ZUN::CObjectId& id) { return Find(&Database::m_DataContentList, id); }
const DataContent* GetDataContent(size_t index) { return Get(&Database::m_DataContentList, index); }
size_t GetDataContentCount() { return Count(&Database::m_DataContentList); }
const Terrain* FindTerrain(const ZUN::CObjectId& id) { return Find(&Database::m_TerrainList, id); }
const Tyre* FindTyre(const ZUN::CObjectId& id) { return Find(&Database::m_TyreList, id); }
const TyreManufacturer* FindTyreManufacturer(const ZUN::CObjectId& id)
{
    return Find(&Database::m_TyreManufacturerList, id);
}
const RandomObjectType* FindRandomObjectType(const ZUN::CObjectId& id)
{
    return Find(&Database::m_RandomObjectTypeList, id);
}
const FilterGroup* FindFilterGroup(const ZUN::CObjectId& id) { return Find(&Database::m_FilterGroupList, id); }
const Loading* FindLoading(const ZUN::CObjectId& id) { return Find(&Database::m_LoadingList, id); }
const PlayerConfig* FindPlayerConfig(const ZUN::CObjectId& id) { return Find(&Database::m_PlayerConfigList, id); }

const IPilot* FindPilot(const ZUN::CObjectId& id)
{
    // The placeholder id is tested before any search, so it means the first database driver even
    // when the player's drivers are registered. Without a database the result is null.
    if (id.IsEqual(kNullDbHashId)) return Get(&Database::m_PilotList, 0);
    if (const IPilot* custom = FindCustom(s_customPilots, id)) return custom;
    return Find(&Database::m_PilotList, id);
}

const IPilot* GetPilot(size_t index)
{
    size_t own = Count(&Database::m_PilotList);
    if (index < own) return Get(&Database::m_PilotList, index);
    return s_customPilots ? s_customPilots->GetAt(index - own) : nullptr;
}

// Searches the database's drivers only. Folding 64 bits to 32 can make two ids alike: high word 1
// with low word 2 and high word 2 with low word 1 both fold to 3, and then the first in list order
// is returned.
const IPilot* FindPilotByHash32(uint32_t fold)
{
    return FindIf(&Database::m_PilotList, [&](const Pilot& p) { return p.GetId().Hash32() == fold; });
}

const IPilot* FindPilotByXLastId(int32_t xLastId)
{
    return FindIf(&Database::m_PilotList, [&](const Pilot& p) { return p.GetXLastId() == xLastId; });
}

const ITeam* FindTeam(const ZUN::CObjectId& id)
{
    if (id.IsEqual(kNullDbHashId)) return Get(&Database::m_TeamList, 0);
    if (const ITeam* custom = FindCustom(s_customTeams, id)) return custom;
    return Find(&Database::m_TeamList, id);
}

// Asks the database's teams before the player's, the opposite of FindTeam, and gives the
// placeholder id no special meaning. Replacing the body with a call to FindTeam would change both.
const ITeam* FindTeamOfPilot(const IPilot* pilot)
{
    if (!pilot) return nullptr;
    if (const ITeam* team = Find(&Database::m_TeamList, pilot->GetTeam())) return team;
    return FindCustom(s_customTeams, pilot->GetTeam());
}

// Compares the car each team drives, not the team's own id. Several teams may share a car; the
// first in list order is returned.
const ITeam* FindTeamByRecordId(const ZUN::CObjectId& vehicleId)
{
    return FindIf(&Database::m_TeamList, [&](const Team& t) { return t.GetVehicle().IsEqual(vehicleId); });
}

const ZUN::CObjectId& GetTeamPackage(const ZUN::CObjectId& id) { return Package(&Database::m_TeamList, id); }

const Nation* FindNation(const ZUN::CObjectId& id)
{
    if (id.IsEqual(kNullDbHashId)) return GetNation(0);
    return Find(&Database::m_NationList, id);
}

const Track* FindTrackByHash32(uint32_t fold, bool fallback)
{
    // These placeholders are refused before the search and the fallback, so a random or invalid
    // choice gives null even with `fallback` set. Moved below, the test would let them turn into
    // the "not installed" stage.
    if (fold == kRandomTrackId.Hash32() || fold == kInvalidTrackId.Hash32()) return nullptr;
    if (const Track* t = FindIf(&Database::m_TrackList, [&](const Track& r) { return r.GetId().Hash32() == fold; }))
        return t;
    return fallback ? FindTrack(kNoDlcStageId) : nullptr;
}

const Rally* FindRallyByHash32(uint32_t fold, bool fallback)
{
    // The random and invalid track ids are refused here as well as the invalid rally id, so a
    // choice saved with any of the three gives null and not the fallback rally.
    if (fold == kRandomTrackId.Hash32() || fold == kInvalidTrackId.Hash32() || fold == kInvalidRallyId.Hash32())
        return nullptr;
    if (const Rally* r = FindIf(&Database::m_RallyList, [&](const Rally& x) { return x.GetId().Hash32() == fold; }))
        return r;
    return fallback ? FindRally(kNoDlcRallyId) : nullptr;
}

// The flag works the other way round from the one of the track and rally look-ups: true here asks
// for null when nothing matches.
const Category* FindCategoryByHash32(uint32_t fold, bool noFallback)
{
    if (const Category* c =
            FindIf(&Database::m_CategoryList, [&](const Category& x) { return x.GetId().Hash32() == fold; }))
        return c;
    return noFallback ? nullptr : GetCategory(0);
}

const Vehicle* FindVehicleByHash32(uint32_t fold)
{
    return FindIf(&Database::m_VehicleList, [&](const Vehicle& v) { return v.GetId().Hash32() == fold; });
}

const Vehicle* FindVehicleByXLastId(int32_t xLastId)
{
    return FindIf(&Database::m_VehicleList, [&](const Vehicle& v) { return v.m_iXLastId == xLastId; });
}

const Category* FindCategoryByName(const char* name) { return FindCategory(IdOfName(name)); }
const Championship* FindChampionshipByName(const char* name) { return FindChampionship(IdOfName(name)); }

bool CategoryAllowsPowerStage(const ZUN::CObjectId& categoryId)
{
    const Category* c = FindCategory(categoryId);
    return c && c->m_bAllowsPowerStage;
}

// A championship carries no mark of its own for this. It counts as official when at least one
// category names it, so the answer costs a scan of the categories.
bool IsOfficialChampionship(const ZUN::CObjectId& championshipId)
{
    return FindIf(&Database::m_CategoryList, [&](const Category& c) {
               return c.m_oOfficialChampionship.IsEqual(championshipId);
           }) != nullptr;
}

void GetCategoriesForGameMode(const ZUN::CObjectId& gameModeId, ZUN::CGrowableArray<ZUN::CObjectId>& out)
{
    const GameModeCategories* mode = Find(&Database::m_CategoriesGameModes, gameModeId);
    if (!mode) return;
    out.Assign(mode->m_aCategory);
}

bool IsTrackSuperSpecialStage(const ZUN::CObjectId& trackId)
{
    const Track* t = FindTrack(trackId);
    return t && t->m_bIsSuperSingleStage;
}

namespace {
StageStandIn g_standIn;
} // namespace

void SetStageStandIn(const std::string& key)
{
    g_standIn = StageStandIn();
    if (key.empty()) return;
    g_standIn.key = ZUN::CObjectId(key);
    // The key is used as written for the folder and the file name. Key "ABC" gives
    // "Data\Tracks\ABC\ABC" here and "GfxPak\ABCMap.lib" below.
    g_standIn.mapFile = "Data\\Tracks\\" + key + "\\" + key;
    g_standIn.mapTextureLib = "GfxPak\\" + key + "Map.lib";
}

const StageStandIn* FindStageStandIn(const ZUN::CObjectId& trackId)
{
    if (g_standIn.key.IsEmpty() || trackId == g_standIn.key) return nullptr;
    const Track* t = FindTrack(trackId);
    return t && !t->m_bIsSuperSingleStage ? &g_standIn : nullptr;
}

// Appends to `out` without clearing it and without removing repeats: a stage run by two of the
// given rallies appears twice. Rallies the database does not know are skipped.
void CollectSuperSingleStages(ZUN::CGrowableArray<ZUN::CObjectId>& out, const ZUN::CGrowableArray<ZUN::CObjectId>& rallies)
{
    for (const ZUN::CObjectId& rallyId : rallies) {
        const Rally* rally = FindRally(rallyId);
        if (!rally) continue;
        for (const ZUN::CObjectId& stage : rally->m_aStage)
            if (IsTrackSuperSpecialStage(stage)) out.PushBack(stage);
    }
}

size_t GetRallyStageIndex(const ZUN::CObjectId& rallyId, const ZUN::CObjectId& trackId)
{
    const Rally* rally = FindRally(rallyId);
    if (!rally) return 0;
    // FindObjectIdInArray reports a missing id by an index that is not below the count, so the
    // result must be compared with Count before it is used. The other searches here rely on the
    // same rule.
    size_t i = FindObjectIdInArray(rally->m_aStage, trackId);
    return i < rally->m_aStage.Count() ? i : 0;
}

bool HasRalliesInPackage(const ZUN::CObjectId& packageId)
{
    // Looks at the packages of the full rally list, not at the available rallies;
    // DataContentHasRallies answers for those.
    const RallyList* list = List(&Database::m_RallyList);
    if (!list) return false;
    for (size_t i = 0; i < list->GetPackageCount(); ++i)
        if (list->GetPackage(i).id.IsEqual(packageId) && list->GetPackage(i).items.Count() > 0) return true;
    return false;
}

void GetAvailableRallyIds(ZUN::CGrowableArray<ZUN::CObjectId>& out)
{
    const AvailableRallies* list = List(&Database::m_AvailableRallies);
    if (!list) return;
    for (size_t i = 0, n = list->GetItemCount(); i < n; ++i) out.PushBack(list->GetIdAt(i));
}

void GetAvailableRallyIdsByPackage(ZUN::CGrowableArray<ZUN::CObjectId>& out,
                                   const ZUN::CGrowableArray<ZUN::CObjectId>& packages, bool exclude)
{
    const AvailableRallies* list = List(&Database::m_AvailableRallies);
    if (!list) return;
    // The count and the look-up must get the same packages and the same flag, since `i` numbers
    // the filtered rallies and not the whole list.
    for (size_t i = 0, n = list->GetIdCount(packages, exclude); i < n; ++i)
        out.PushBack(list->GetIdAt(i, packages, exclude));
}

int32_t GetPointsForPosition(const ZUN::CObjectId& tableId, uint32_t position)
{
    const PointsTable* t = Find(&Database::m_PointsTableList, tableId);
    // A position past the table's items comes back as GetItemAt gives it; the table's default
    // points are not put in its place. A caller that wants them asks GetPointsTableFallback.
    return t ? t->GetItemAt(position) : 0;
}

int32_t GetPointsTableFallback(const ZUN::CObjectId& tableId)
{
    const PointsTable* t = Find(&Database::m_PointsTableList, tableId);
    return t ? t->m_iDefaultPoints : 0;
}

int32_t GetPointsTableRetirePoints(const ZUN::CObjectId& tableId)
{
    const PointsTable* t = Find(&Database::m_PointsTableList, tableId);
    return t ? t->m_iRetirePoints : 0;
}

// 0 is also the index of the first category, so a caller that must tell a null category or a
// missing list apart has to check beforehand.
size_t GetChallengeCategoryIndex(const ChallengeCategory* category)
{
    const ChallengeCategoryList* list = List(&Database::m_ChallengeCategoryList);
    return list && category ? list->GetItemIndex(category->GetId()) : 0;
}

const ChallengeCategory* FindChallengeCategoryOfChallenge(const ZUN::CObjectId& challengeId)
{
    return FindIf(&Database::m_ChallengeCategoryList, [&](const ChallengeCategory& c) {
        return FindObjectIdInArray(c.m_aChallenge, challengeId) < c.m_aChallenge.Count();
    });
}

// The maker and the rally must both match in one assignment. Null means either that no assignment
// fits or that the assigned tyre has no record.
const Tyre* FindAssignedTyre(const ZUN::CObjectId& manufacturerId, const ZUN::CObjectId& rallyId)
{
    const TyreAssignment* a = FindIf(&Database::m_TyreAssignmentList, [&](const TyreAssignment& x) {
        return x.m_oManufacturerKey.IsEqual(manufacturerId) && x.m_oRallyKey.IsEqual(rallyId);
    });
    return a ? FindTyre(a->m_oTyreKey) : nullptr;
}

bool IsExcludedByList(const ZUN::CObjectId& listId, const ZUN::CObjectId& id)
{
    const Exclude* list = Find(&Database::m_ExcludeList, listId);
    if (!list) return false;
    bool listed = FindObjectIdInArray(list->m_aItem, id) < list->m_aItem.Count();
    // The flag turns the list's meaning round. When it is set, the listed ids are excluded and the
    // rest allowed; when it is clear, the list names the allowed ids and everything else is
    // excluded. A missing list has already returned false, so it excludes nothing in either sense.
    return listed ? list->m_bExcluded : !list->m_bExcluded;
}

bool IsContentLocked(const ZUN::CObjectId& kind, const ZUN::CObjectId& id) { return IsExcludedByList(kind, id); }

const PlayerConfig* FindPlayerConfigByNumber(int32_t number)
{
    return FindIf(&Database::m_PlayerConfigList, [&](const PlayerConfig& p) { return p.m_iNumber == number; });
}

void GetPlayerConfigColorByNumber(int32_t number, float out[4])
{
    const PlayerConfig* p = FindPlayerConfigByNumber(number);
    if (!p) return;
    out[0] = p->m_fRColor;
    out[1] = p->m_fGColor;
    out[2] = p->m_fBColor;
    out[3] = p->m_fAColor;
}

void GetPlayerConfigColor32(const ZUN::CObjectId& id, uint8_t out[4])
{
    const PlayerConfig* p = FindPlayerConfig(id);
    if (!p) return;
    // Expects channels from 0 to 1 and cuts off the fraction without rounding: 0.5 gives 127.5 and
    // so 127, while 1.0 gives 255.
    auto byte = [](float channel) { return uint8_t(int32_t(channel * 255.0f)); };
    // The byte order starts with blue, unlike the float version above, so the two outputs cannot
    // be exchanged element by element.
    out[0] = byte(p->m_fBColor);
    out[1] = byte(p->m_fGColor);
    out[2] = byte(p->m_fRColor);
    out[3] = byte(p->m_fAColor);
}

void CollectDataContents(ZUN::CGrowableArray<ZUN::CObjectId>& out, uint32_t ownedPacks)
{
    const DataContentList* contents = List(&Database::m_DataContentList);
    if (!contents) return;
    ZUN::CGrowableArray<ZUN::CObjectId> included;
    for (size_t i = 0, n = contents->GetItemCount(); i < n; ++i) {
        const DataContent* c = contents->GetItem(i);
        // The modulo keeps the shift below 32, as shifting a 32-bit value by 32 or more is
        // undefined. Order index 33 reads bit 1, the same bit as order index 1, so such packs are
        // owned together.
        bool owned = (ownedPacks >> (uint32_t(c->m_iOrderIndex) % 32u)) & 1u;
        // The default content is included whatever the mask says, so a mask of 0 still yields the
        // rallies of the game's own package.
        if (c->GetId().IsEqual(DefaultContentId) || owned) included.PushBack(c->GetId());
    }
    // Rallies are collected only after all owned packs are known, in one call, and are added
    // behind whatever `out` already holds.
    GetAvailableRallyIdsByPackage(out, included, false);
}

bool DataContentHasRallies(const ZUN::CObjectId& package)
{
    const AvailableRallies* list = List(&Database::m_AvailableRallies);
    if (!list) return false;
    ZUN::CGrowableArray<ZUN::CObjectId> packages;
    packages.PushBack(package);
    return list->GetIdCount(packages, false) > 0;
}

void CollectSuperSpecialStageTracks(ZUN::CGrowableArray<ZUN::CObjectId>& out)
{
    ZUN::CGrowableArray<ZUN::CObjectId> rallies;
    GetAvailableRallyIds(rallies);
    CollectSuperSingleStages(out, rallies);
}

// The list is reached as const, yet the roster comes back modifiable, so callers can change it
// through this pointer.
Roster* FindRoster(const ZUN::CObjectId& id)
{
    const RosterMng* list = List(&Database::m_RosterMng);
    return list ? list->Find(id) : nullptr;
}

Roster* GetRosterAt(size_t index)
{
    const RosterMng* list = List(&Database::m_RosterMng);
    return list ? list->GetRosterAt(index) : nullptr;
}

// Returns a reference, so callers can read the entry without a null test even for an unknown
// roster. GetRosterEntryVehicle depends on this when it reads the car directly from the result.
const RosterEntry& FindRosterEntry(const ZUN::CObjectId& rosterId, const ZUN::CObjectId& driverId)
{
    const Roster* roster = FindRoster(rosterId);
    return roster ? roster->FindEntry(driverId) : GetSharedEmptyRosterEntry();
}

const Vehicle* GetRosterEntryVehicle(const ZUN::CObjectId& rosterId, const ZUN::CObjectId& driverId)
{
    return FindVehicle(FindRosterEntry(rosterId, driverId).m_oVehicle);
}

Roster* GetOfficialRoster(const ZUN::CObjectId& categoryId)
{
    const OfficialRosters* rosters = List(&Database::m_OfficialRosters);
    if (!rosters) return nullptr;
    const Category* category = FindCategory(categoryId);
    // Follows the derivation one step only: a category derived from another derived one uses its
    // direct source's id, not the source's source. An unknown category is looked up under the id
    // given.
    const ZUN::CObjectId& id = category && category->m_bIsDerived ? category->m_oDerivedFrom : categoryId;
    return rosters->FindRosterOfCategory(id);
}

void CollectRosterPackages(const ZUN::CObjectId& rosterId, ZUN::CGrowableArray<ZUN::CObjectId>& out)
{
    if (const RosterMng* list = List(&Database::m_RosterMng)) list->CollectRosterPackages(rosterId, out);
}

const VehicleDamageConfig* GetDamageConfig() { return List(&Database::m_DamageConfig); }

const IdealStageTimes* FindIdealStageTimes(const ZUN::CObjectId& stageId)
{
    const IdealTimesList* list = List(&Database::m_IdealTimesList);
    return list ? list->FindStage(stageId) : nullptr;
}

float GetIdealTime(const IdealStageTimes* times, const ZUN::CObjectId& category, size_t index)
{
    // The bound test also serves GetRallyIdealTime, which passes a lap count less one and relies
    // on getting 0 when that lies past the stored times.
    if (!times || index >= kIdealTimeCount) return 0.0f;
    for (const IdealCategoryTimes& entry : times->m_aCategories)
        if (entry.m_oCategory.IsEqual(category)) return entry.m_afTimes[index];
    return 0.0f;
}

// For five stages whose last is a super special stage of 2 laps, the count falls from 5 to 4 and
// then, without `wholeRally`, to 3. The result is the totals of stages 0 to 2 plus time index 1 of
// stage 4. With `wholeRally`, stage 3 is added as well.
float GetRallyIdealTime(const ZUN::CObjectId& rallyId, const ZUN::CObjectId& category, bool wholeRally)
{
    const Rally* rally = FindRally(rallyId);
    // The empty list must be refused here, because the last stage is read at count - 1, which
    // would wrap round for a count of 0.
    if (!rally || rally->m_aStage.Empty()) return 0.0f;
    size_t count = rally->m_aStage.Count();
    const Track* last = FindTrack(rally->m_aStage[count - 1]);
    const bool closingSuperSpecial = last && last->m_bIsSuperSingleStage;
    // The closing stage is taken off before the limit of three is applied. In a rally of three
    // stages that ends with a super special one, the loop therefore adds two totals and the
    // closing stage adds its lap time once, not a total as well.
    if (closingSuperSpecial) --count;
    if (!wholeRally && count > 3) count = 3;
    float sum = 0.0f;
    for (size_t i = 0; i < count; ++i)
        sum += GetIdealTime(FindIdealStageTimes(rally->m_aStage[i]), category, kIdealTimeCount - 1);
    // The time for the super special stage's laps; a lap count out of the five times adds 0.
    if (closingSuperSpecial && last->m_iLapCount >= 1)
        sum += GetIdealTime(FindIdealStageTimes(rally->m_aStage[rally->m_aStage.Count() - 1]), category,
                            size_t(last->m_iLapCount - 1));
    return sum;
}

float GetScaledRallyIdealTime(const ZUN::CObjectId& rally, const ZUN::CObjectId& category, bool wholeRally,
                              float factor)
{
    return GetRallyIdealTime(rally, category, wholeRally) * factor;
}

bool IsSameStageList(const ZUN::CGrowableArray<ZUN::CObjectId>& stages, const Rally* rally)
{
    // The counts are compared first, so the loop can index both lists with the same `i`. Two empty
    // lists count as the same.
    if (!rally || stages.Count() != rally->m_aStage.Count()) return false;
    for (size_t i = 0; i < stages.Count(); ++i)
        if (!stages[i].IsEqual(rally->m_aStage[i])) return false;
    return true;
}

const char* GetPartyColorName(size_t index)
{
    // Reads the current game configuration, whereas the damage multiplier queries below read the
    // one in the database. The returned text belongs to that configuration's string and must not
    // be kept beyond it.
    const GameConfig* config = GameConfig::GetCurrent();
    if (!config || index >= config->m_aPartyColorNames.Count()) return "Default";
    return config->m_aPartyColorNames[index].c_str();
}

size_t GetDamageMultiplierCount()
{
    const GameConfig* config = List(&Database::m_GameConfig);
    return config ? config->m_aDamageMultipliers.Count() : 0;
}

size_t GetDamageMultiplierIndex(const ZUN::CObjectId& key)
{
    const GameConfig* config = List(&Database::m_GameConfig);
    if (!config) return 0;
    for (size_t i = 0; i < config->m_aDamageMultipliers.Count(); ++i)
        if (config->m_aDamageMultipliers[i].key.IsEqual(key)) return i;
    return 0;
}

const ZUN::CObjectId& GetGameConfigItem(size_t index)
{
    const GameConfig* config = List(&Database::m_GameConfig);
    return config ? config->GetDamageMultiplierKey(index) : GetSharedEmptyId();
}

// Starts from the available rallies, so a stage run only by a rally outside that list gives null
// even though FindRally knows the rally. Available ids without a rally record are skipped.
const Rally* FindRallyOfStage(const ZUN::CObjectId& stageId)
{
    const AvailableRallies* list = List(&Database::m_AvailableRallies);
    if (!list) return nullptr;
    for (size_t i = 0, n = list->GetItemCount(); i < n; ++i) {
        const Rally* rally = FindRally(list->GetIdAt(i));
        if (rally && FindObjectIdInArray(rally->m_aStage, stageId) < rally->m_aStage.Count()) return rally;
    }
    return nullptr;
}

// Goes from driver to tyre maker and from stage to rally, then looks for the assignment joining
// the two. If several available rallies run the stage, the first decides the tyre.
const Tyre* FindTyreForStage(const ZUN::CObjectId& stageId, const ZUN::CObjectId& driverId)
{
    const IPilot* driver = FindPilot(driverId);
    const Rally* rally = FindRallyOfStage(stageId);
    if (!driver || !rally) return nullptr;
    return FindAssignedTyre(driver->GetTyreManufacturer(), rally->GetId());
}

const ZUN::CObjectId& GetPlayerConfigByNumber(int32_t number)
{
    const PlayerConfig* config = FindPlayerConfigByNumber(number);
    return config ? config->GetId() : GetSharedEmptyId();
}

// Recognises configurations by their number through GetPlayerConfigByNumber, so one numbered 4 or
// more is not accepted even though FindPlayerConfig finds it.
bool IsPlayerConfigId(const ZUN::CObjectId& id)
{
    for (int32_t number = 0; number < 4; ++number)
        if (GetPlayerConfigByNumber(number).IsEqual(id)) return true;
    return false;
}

} // namespace DB
