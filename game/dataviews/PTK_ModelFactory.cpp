/*
 * Pairs list names with builder functions in one table, which the lookup at the end scans from the
 * top until a name matches. Number ranges and fixed texts are written into the table itself, while
 * rallies, categories, driving styles, damage levels and logos are read from the database when
 * their builder runs. Small keys go into map models, whose keys stop at kMaxKey; folded database
 * ids need the hash list model, which takes any 32-bit key. A builder reports failure by returning
 * null, and the lookup alone decides what replaces it. Nothing here keeps a pointer to a finished
 * model.
 */
#include "game/dataviews/PTK_ModelFactory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "game/dataviews/OLLeaderboardPositionsModel.h"
#include "game/dataviews/PTK_TextfieldHashListModel.h"
#include "game/dataviews/StageModel.h"
#include "libs/db/GameStyle.h"
#include "libs/db/OptionDefaults.h"
#include "libs/db/Queries.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/genericlib/Memory.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/PTK_DefaultListModel.h"
#include "libs/widget/PTK_DefaultObjectSetModel.h"
#include "libs/widget/PTK_ImageMapListModel.h"
#include "libs/widget/PTK_TextfieldMapListModel.h"

namespace {

// A map row: its key, then the dictionary text and its row.
struct MapRow {
    int32_t key;
    const char* text;
    // Picks one row of a dictionary text that holds several; texts with a single wording use 0.
    uint16_t index;
};

PTK_ListModel* Range(int32_t first, int32_t last, int32_t step)
{
    return MemNew<PTK_DefaultListModel>(first, last, step);
}

// Returns null when the model cannot be allocated, which is the signal CreateModel waits for
// before it picks a replacement.
PTK_ListModel* MapOf(const PTK_TextfieldMapListModel::Entry* entries, size_t count)
{
    PTK_TextfieldMapListModel* model = MemNew<PTK_TextfieldMapListModel>();
    if (model) model->SetTexts(entries, count);
    return model;
}

// Resolves each row's text by name first and hands the finished entries over in one call. The rows
// keep the order of the braces, but a value is identified by its key, not by its place.
PTK_ListModel* Map(std::initializer_list<MapRow> rows)
{
    std::vector<PTK_TextfieldMapListModel::Entry> entries(rows.size());
    size_t count = 0;
    for (const MapRow& row : rows) {
        entries[count].key = row.key;
        entries[count].text.SetFromName(row.text, row.index);
        ++count;
    }
    return MapOf(entries.data(), count);
}

// Keys first to last, each with the empty string at row 1: lists whose values show no
// text of their own.
PTK_ListModel* HiddenMap(int32_t first, int32_t last)
{
    // Both ends are included, so 1 to 5 gives 5 - 1 + 1 = 5 entries with keys 1, 2, 3, 4 and 5.
    // The last key must not be more than one below the first, or the negative size turns into a
    // huge unsigned one.
    std::vector<PTK_TextfieldMapListModel::Entry> entries(size_t(last - first + 1));
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].key = first + int32_t(i);
        entries[i].text.SetFromName("EMPTY_STRING", 1);
    }
    return MapOf(entries.data(), entries.size());
}

// Unlike Map, this adds rows one at a time and accepts keys with gaps, as in the online statistics
// pages, where stepping on from key 1 gives key 3.
PTK_ListModel* Hash(std::initializer_list<MapRow> rows)
{
    PTK_TextfieldHashListModel* model = MemNew<PTK_TextfieldHashListModel>();
    if (!model) return nullptr;
    for (const MapRow& row : rows) model->AddRow(TextLib::TextEntry(row.text, row.index), row.key);
    return model;
}

// Reinterprets the 32-bit hash as signed, so ids whose top bit is set become negative keys.
// Whoever looks a row up must fold the id the same way to find it.
int32_t Fold(const ZUN::CObjectId& id)
{
    return int32_t(id.Hash32());
}

// The number of physical-damage levels: the damage settings of the game configuration.
size_t PhysicalDamageLevelCount()
{
    return DB::GetDamageMultiplierCount();
}

// The visible and the hidden list take the same keys from the same level count, so a value valid
// in one is valid in the other; only the texts differ.
PTK_ListModel* PhysicalDamage(bool hidden)
{
    // Keys past a byte would be refused: the list keeps the first 256 levels.
    const size_t levels = std::min(PhysicalDamageLevelCount(), size_t(PTK_MapListModel::kMaxKey) + 1);
    std::vector<PTK_TextfieldMapListModel::Entry> entries(levels);
    size_t count = 0;
    for (size_t i = 0; i < levels; ++i) {
        entries[count].key = int32_t(i);
        if (hidden) {
            entries[count].text.SetFromName("EMPTY_STRING", 1);
        } else {
            // Text names count from 1 while keys count from 0, so key 0 reads PHYSICAL_DAMAGES_1.
            // The longest name, for key 255, takes 17 letters, 3 digits and the terminator, 21 of
            // the 32 bytes.
            char name[32];
            std::snprintf(name, sizeof name, "PHYSICAL_DAMAGES_%d", int(i + 1));
            entries[count].text.SetFromName(name, 0);
        }
        ++count;
    }
    return MapOf(entries.data(), count);
}

PTK_ListModel* DrivingStyles()
{
    PTK_DefaultObjectSetModel* model = MemNew<PTK_DefaultObjectSetModel>();
    if (!model) return nullptr;
    const size_t count = DB::GetGameStyleCount(false);
    for (size_t i = 0; i < count; ++i) {
        const DB::IGameStyle* style = DB::GetGameStyle(i);
        // A missing style is skipped without closing the gap: if style 1 is missing, styles 0 and
        // 2 still sit at rows 0 and 2. Row numbers therefore stay equal to database positions.
        if (!style) continue;
        model->SetRowText(int32_t(i), style->GetName());
        model->SetRowImage(int32_t(i), style->GetPreview().c_str());
    }
    return model;
}

PTK_ListModel* Braking()
{
    const DB::OptionDefaults* defaults = DB::GetOptionDefaults();
    // Without the defaults record the page still gets a usable percentage list instead of a null
    // model.
    if (!defaults) return Range(0, 100, 1);
    const auto& range = defaults->m_BrakeAssistance;
    PTK_DefaultListModel* model = MemNew<PTK_DefaultListModel>();
    // A range the database gives wrong leaves the model's own 0 to 100 by 1.
    if (model) model->SetRange(range.MinValue, range.MaxValue, range.StepValue);
    return model;
}

PTK_ListModel* TestImages()
{
    PTK_ImageMapListModel* model = MemNew<PTK_ImageMapListModel>();
    if (!model) return nullptr;
    for (int32_t key = 0; key <= 9; ++key) model->SetImageName(key, "IMG_test_model");
    return model;
}

// An id without a category record still gets its row, with a default text, so the list has one row
// per id. The model must not be null; the callers check it before they add anything.
void AddCategoryRow(PTK_TextfieldHashListModel* model, const ZUN::CObjectId& id)
{
    const DB::Category* category = DB::FindCategory(id);
    model->AddRow(category ? category->m_Name : TextLib::TextEntry(), Fold(id));
}

PTK_ListModel* Categories(bool withAllClasses)
{
    PTK_TextfieldHashListModel* model = MemNew<PTK_TextfieldHashListModel>();
    if (!model) return nullptr;
    // The row for all classes goes in first under key 0, so GetFirst answers 0 and stepping
    // forward from the last class wraps around to it.
    if (withAllClasses) model->AddRow(TextLib::TextEntry("OL_CLASSES", 0), 0);
    ZUN::CGrowableArray<ZUN::CObjectId> ids;
    DB::GetCategoriesForGameMode(ZUN::CObjectId("SinglePlayer"), ids);
    for (const ZUN::CObjectId& id : ids) AddCategoryRow(model, id);
    return model;
}

// The category a statistics row counts under: the one the record names, else itself.
const ZUN::CObjectId& StatisticsCategory(const ZUN::CObjectId& id)
{
    const DB::Category* category = DB::FindCategory(id);
    return category && !category->m_oStatisticsRefCategory.IsEmpty() ? category->m_oStatisticsRefCategory : id;
}

bool Contains(const ZUN::CGrowableArray<ZUN::CObjectId>& ids, const ZUN::CObjectId& id)
{
    for (const ZUN::CObjectId& each : ids)
        if (each.IsEqual(id)) return true;
    return false;
}

// Builds one list for both offline modes: the all-classes row, then the single-player categories,
// then the career ones. Each id is first replaced by the category its statistics count under.
PTK_ListModel* OfflineStatisticsCategories()
{
    PTK_TextfieldHashListModel* model = MemNew<PTK_TextfieldHashListModel>();
    if (!model) return nullptr;
    model->AddRow(TextLib::TextEntry("OL_CLASSES", 0), 0);
    ZUN::CGrowableArray<ZUN::CObjectId> single;
    ZUN::CGrowableArray<ZUN::CObjectId> career;
    DB::GetCategoriesForGameMode(ZUN::CObjectId("SinglePlayer"), single);
    DB::GetCategoriesForGameMode(ZUN::CObjectId("Career"), career);
    for (const ZUN::CObjectId& id : single) AddCategoryRow(model, StatisticsCategory(id));
    for (const ZUN::CObjectId& id : career) {
        const ZUN::CObjectId& used = StatisticsCategory(id);
        // A career id whose statistics category is among the single-player ids adds no second row.
        // With single-player ids A and B, a career id that counts under B is left out, while one
        // that counts under C is added.
        if (!Contains(single, used)) AddCategoryRow(model, used);
    }
    return model;
}

PTK_ListModel* Rallies()
{
    PTK_TextfieldHashListModel* model = MemNew<PTK_TextfieldHashListModel>();
    if (!model) return nullptr;
    ZUN::CGrowableArray<ZUN::CObjectId> ids;
    DB::CollectDataContents(ids, 0xFFFFFFFFu);
    for (const ZUN::CObjectId& id : ids) {
        const DB::Rally* rally = DB::FindRally(id);
        // A rally without a record keeps its row and key and shows a default text.
        model->AddRow(rally ? rally->m_Name : TextLib::TextEntry(), Fold(id));
    }
    return model;
}

PTK_ListModel* TeamLogos()
{
    // The key of a logo is its database position, so logos past the key limit are cut off instead
    // of being given keys the map model refuses.
    const size_t count = std::min(DB::GetCareerTeamLogoCount(), size_t(PTK_MapListModel::kMaxKey) + 1);
    std::vector<PTK_TextfieldMapListModel::Entry> entries(count);
    size_t filled = 0;
    for (size_t i = 0; i < count; ++i) {
        const DB::CareerTeamLogo* logo = DB::GetCareerTeamLogo(i);
        entries[filled].key = int32_t(i);
        // A missing logo leaves the entry's text at its default but still uses up the position, so
        // the keys of later logos do not shift.
        if (logo) entries[filled].text = logo->m_Name;
        ++filled;
    }
    return MapOf(entries.data(), filled);
}

// The online stage and leaderboard lists have no fallback: null when they cannot be made.
bool IsWithoutFallback(const char* name)
{
    return std::strcmp(name, "OLStageModel") == 0 || std::strcmp(name, "OLLeaderboardPositionModel") == 0;
}

// Order matters only between equal names, where the first wins. Each builder must convert to a
// plain function pointer returning PTK_ListModel*, so the lambdas capture nothing, and those that
// create a derived model directly spell out the return type.
const PTK_ModelFactory::Entry kEntries[] = {
    {"Options_CoDriverTiming",
     [] {
         return Map({{0, "IN_GREAT_ADVANCE", 0},
                     {1, "IN_ADVANCE", 0},
                     {2, "NORMAL", 0},
                     {3, "DELAYED", 0},
                     {4, "VERY_DELAYED", 0}});
     }},
    {"Options_OpponentLevel", [] { return Range(0, 9, 1); }},
    {"Options_PhysicalDamage", [] { return PhysicalDamage(false); }},
    {"Options_HiddenPhysical", [] { return PhysicalDamage(true); }},
    {"Options_DrivingStyle", DrivingStyles},
    {"Options_Transmission", [] { return Map({{0, "SEMI-AUTOMATIC", 0}, {1, "MANUAL", 0}}); }},
    {"Options_SpeedUnit", [] { return Map({{0, "MPH", 0}, {1, "KMH", 0}}); }},
    {"Options_Breaking", Braking},
    {"Options_RewindEffectNumber", [] { return Range(1, 9, 1); }},
    {"Options_HiddenRewind", [] { return HiddenMap(1, 5); }},
    {"Options_Traction", [] { return Range(0, 10, 1); }},
    {"Options_CoDriverVolume", [] { return Range(0, 10, 1); }},
    {"Options_MenuVolume", [] { return Range(0, 10, 1); }},
    {"Options_MusicVolume", [] { return Range(0, 10, 1); }},
    {"Options_RaceVolume", [] { return Range(0, 10, 1); }},
    {"Options_AdvancedWheel", [] { return Range(0, 100, 2); }},
    {"OnOff", [] { return Map({{0, "ON", 0}, {1, "OFF", 0}}); }},
    {"HiddenOnOff", [] { return HiddenMap(0, 1); }},
    {"DamagesShort",
     [] { return Map({{0, "PHYSICAL_DAMAGES_1", 0}, {1, "PHYSICAL_DAMAGES_2", 0}, {2, "PHYSICAL_DAMAGES_3", 0}}); }},
    {"DirectionalAssist", [] { return Map({{0, "DIRECTIONAL_ARROWS", 0}, {1, "TRACK_MAP", 0}, {2, "NONE", 0}}); }},
    {"PhotoAfterEffect", [] { return Range(0, 40, 1); }},
    {"TEST_MODEL", TestImages},
    {"OLGameModes",
     [] {
         // The keys start at 101 while the text rows start at 0, so key 103 shows row 2.
         return Map({{101, "OL_EVENT_STRUCT", 0},
                     {102, "OL_EVENT_STRUCT", 1},
                     {103, "OL_EVENT_STRUCT", 2},
                     {104, "OL_EVENT_STRUCT", 3}});
     }},
    {"OLPrivacySettings", [] { return Map({{0, "OL_PRIVACY_SETTINGS", 0}, {1, "OL_PRIVACY_SETTINGS", 1}}); }},
    {"OLMaxPlayersModel", [] { return Range(2, 16, 1); }},
    {"OLStageSelectionPolicyModel",
     [] {
         return Map({{0, "OL_STAGE_SELECTION_POLICY", 0},
                     {1, "OL_STAGE_SELECTION_POLICY", 1},
                     {2, "OL_STAGE_SELECTION_POLICY", 2}});
     }},
    {"OLStagesPerRallyModel", [] { return Range(2, 6, 1); }},
    {"OLNumberOfRalliesModel", [] { return Range(2, 13, 1); }},
    {"OLRallyModel", Rallies},
    // The online configuration keeps no rally table of its own yet: every rally it could
    // add is already among the packs' rallies.
    {"OLRallyModelAllDLC", Rallies},
    {"OLStageModel", []() -> PTK_ListModel* { return MemNew<StageModel>(false); }},
    {"OLStageModelAllDLC", []() -> PTK_ListModel* { return MemNew<StageModel>(true); }},
    {"OLLeaderboardPositionModel", []() -> PTK_ListModel* { return MemNew<OLLeaderboardPositionsModel>(); }},
    {"OLClassModel", [] { return Categories(false); }},
    {"OLClassAndHOFModel", [] { return Categories(true); }},
    {"StatisticsOfflineCategories", OfflineStatisticsCategories},
    {"StatisticsCategories", [] { return Categories(true); }},
    {"StatisticsPage", [] { return Hash({{1, "STATISTICS", 1}, {2, "STATISTICS", 2}, {3, "STATISTICS", 3}}); }},
    {"OLStatisticsPage", [] { return Hash({{1, "STATISTICS", 1}, {3, "STATISTICS", 2}}); }},
    {"Gender", [] { return Map({{0, "MALE", 0}, {1, "FEMALE", 0}}); }},
    {"TeamLogo", TeamLogos},
};

} // namespace

// The table is static, so the pointer stays valid for the whole run. Pass null when the count is
// not wanted.
const PTK_ModelFactory::Entry* PTK_ModelFactory::GetEntries(size_t* count)
{
    if (count) *count = std::size(kEntries);
    return kEntries;
}

PTK_ListModel* PTK_ModelFactory::CreateModel(const char* name)
{
    if (!name) return Range(0, 100, 1);
    for (const Entry& entry : kEntries) {
        if (std::strcmp(entry.name, name) != 0) continue;
        // A null from the builder ends the search too: later entries are not tried, and the
        // fallback depends on the name alone.
        if (PTK_ListModel* model = entry.build()) return model;
        return IsWithoutFallback(name) ? nullptr : Range(0, 1, 1);
    }
    return Range(0, 100, 1);
}
