/*
 * Builds three pages of label and value rows from the game statistics and publishes them for
 * display. Refresh is the centre: it empties the pages, picks the record of the chosen category or
 * the overall one, and lets the three fill methods add their rows in a fixed order. The
 * constructor, the "CATEGORY" event and the cheats all end in Refresh, so rows are rebuilt and not
 * patched. A null m_pCategory stands for all categories together.
 */
#include "game/menu/controllers/GameStatsController.h"

#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "game/flow/modules/DefaultOptionsModule.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CheatManager.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/widget/TimeGapText.h"
#include "platform/engine/Hash.h"
#include "platform/engine/String.h"

ZUN_METADATA_DEFINE(GameStatsController, "GameStatsController")
{
    c.Member("Stats", &GameStatsController::m_stats);
    c.Member("IsKilometers", &GameStatsController::m_bIsKilometers);
}

namespace {

struct StatsCheat {
    int32_t number;
    const char* action;
};
// The constructor registers from this table and the destructor unregisters from it, so the two
// cannot get out of step.
constexpr StatsCheat kStatsCheats[] = {{GameStatsController::kCheatGreenSectors, "INCREMENT_GREEN_SECTORS"},
                             {GameStatsController::kCheatWonStages, "INCREMENT_WON_STAGES"},
                             {GameStatsController::kCheatRanDistance, "INCREMENT_RAN_DISTANCE"}};

GameStats::StatsContainer* FindStatsContainer()
{
    dblib::GameStatsRegistry* registry = dblib::GetGameStatsRegistry();
    // The registry finds the object by the hash of its name alone, so the cast holds only while
    // the object under that name is a StatsContainer.
    return registry ? static_cast<GameStats::StatsContainer*>(registry->Find(ZUN::Hash64("StatsContainer"))) : nullptr;
}

TextLib::TextEntry StatsNumber(int32_t value)
{
    TextLib::TextEntry entry;
    entry.SetNumber(value);
    return entry;
}

// "PERCENTAGE_TYPE" with the ratio in whole hundredths: 0.3333 shows 33.
TextLib::TextEntry StatsPercentage(float ratio)
{
    TextLib::TextEntry entry("PERCENTAGE_TYPE", 1);
    const double hundredths = double(ratio) * 100.0;
    // The value is cut, not rounded: 0.669 shows 66. The limits are tested before the cast because
    // converting a negative or too large double to an unsigned integer is undefined; a NaN fails
    // the tests as well and shows 0.
    entry.SetParamUInt(u"number", hundredths > 0.0 && hundredths < 4294967295.0 ? uint32_t(hundredths) : 0u);
    return entry;
}

// The favourite's stored name, or the empty text when there is none.
TextLib::TextEntry StatsFavourite(const GameStats::FavouriteInfo& favourite)
{
    TextLib::TextEntry entry;
    // Both 0 and the empty id mean no favourite. A hash without a stored name is treated the same
    // way.
    if (favourite.m_uiFavoriteHash != 0 && favourite.m_uiFavoriteHash != ZUN::CObjectId::kEmpty && favourite.m_zsFavouriteName[0])
        entry.SetText(std::u16string_view(favourite.m_zsFavouriteName));
    else
        entry.SetFromName("EMPTY_STRING", 1);
    return entry;
}

// The loaded texts' text of that name, empty when none is loaded.
std::u16string_view LoadedText(const char* textName)
{
    PlixTextsManager* texts = GetPlixTextsManager();
    // The view points at the manager's own characters and copies nothing, so it is meant for use
    // at once and not for keeping.
    const char16_t* text = texts ? texts->GetText(textName, 0) : nullptr;
    return text ? std::u16string_view(text) : std::u16string_view();
}

bool HasPlaceholder(std::u16string_view text, std::u16string_view paramName)
{
    // The name is searched for with its marks, as in "%%ss%%", so the same letters inside an
    // ordinary word do not count.
    const std::u16string mark = u"%%" + std::u16string(paramName) + u"%%";
    return text.find(mark) != std::u16string_view::npos;
}

// A duration in days, hours and minutes through "TIME_FORMAT_3". The same text is the race
// clocks' form (sign, minutes, seconds, hundredths) for the records: when the loaded text
// has that form, without days or hours, the duration is told in its terms (every minute in
// "mm", no seconds, no sign), so that the page never shows an unfilled placeholder.
TextLib::TextEntry StatsDuration(float seconds)
{
    // The upper limit keeps the minutes within 32 bits: 2.5e11 seconds are about 4.17e9 minutes,
    // just under the largest value of 4294967295. Negative, zero and NaN durations give 0.
    const uint32_t minutes = seconds > 0.0f && seconds < 2.5e11f ? uint32_t(double(seconds) / 60.0) : 0u;
    TextLib::TextEntry entry;
    // 93784 seconds are 1563 whole minutes, which split into 1 day, 2 hours and 3 minutes; the 4
    // seconds left over are dropped.
    TextLib::TextEntry::SetDurationParams(entry, minutes / 1440u, minutes / 60u % 24u, minutes % 60u, "TIME_FORMAT_3");
    const std::u16string_view text = LoadedText("TIME_FORMAT_3");
    if (HasPlaceholder(text, u"ss") && !HasPlaceholder(text, u"dd") && !HasPlaceholder(text, u"hh")) {
        // Takes the place of the minutes within the hour set above: the 1563 minutes of that
        // example would otherwise show as 3, with the day and hours lost.
        entry.SetParamUInt(u"mm", minutes);
        entry.SetParamText(u"ss", u"00");
        entry.SetParamText(u"ms", u"00");
        entry.SetParamText(u"sign", u"");
    }
    return entry;
}

void AddRow(DataView::GameStatsPage& page, const char* label, const TextLib::TextEntry& value)
{
    // Label and value are appended together, so the same index in both lists belongs to one row.
    // Adding to one list alone would shift every later pair.
    page.LabelsNames.EmplaceBack()->SetFromName(label, 0);
    *page.Values.EmplaceBack() = value;
}

void ClearPage(DataView::GameStatsPage& page)
{
    page.LabelsNames.Clear();
    page.Values.Clear();
}

} // namespace

GameStatsController::GameStatsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                         IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    // Read before the first Refresh, because the distance texts are formatted in this unit. The
    // unit is not read again while the page lives.
    if (const IOptionsModule* options = FrontEnd::GetModule<IOptionsModule>(*this))
        m_bIsKilometers = options->GetKMSpeedUnitActive();
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    // The first fill does not ask for a page refresh; the later ones, after an event or a cheat,
    // do.
    Refresh(false);
    // Each callback holds this controller's address, so the registration must not outlive it.
    for (const StatsCheat& cheat : kStatsCheats)
        CheatManager::GetInstance().Register(
            CheatAction(cheat.number, cheat.action, [this](int32_t number) { RunCheat(number); }, nullptr, 0));
}

GameStatsController::~GameStatsController()
{
    for (const StatsCheat& cheat : kStatsCheats) CheatManager::GetInstance().Unregister(cheat.number);
    m_published.UnpublishAll();
}

void GameStatsController::Refresh(bool notify)
{
    // Emptied before the container is looked up: without one the pages stay blank instead of
    // showing the rows of the previous category.
    ClearPage(m_stats.StatsOne);
    ClearPage(m_stats.StatsTwo);
    ClearPage(m_stats.StatsThree);
    if (GameStats::StatsContainer* container = FindStatsContainer()) {
        GameStats::GlobalStats& active = container->GetActiveStats();
        // Stands in for a category without statistics, so its pages still get their rows, filled
        // from an empty record. It is static, so the pointer to it stays good for the fill
        // methods.
        static const GameStats::CategoryStats kNone;
        const GameStats::CategoryStats* entry = &active.HallOfFameStats;
        if (m_pCategory) {
            entry = active.FindCategory(m_pCategory->GetId());
            if (!entry) entry = &kNone;
        }
        FillStatsOne(container, *entry);
        FillStatsTwo(*entry);
        FillStatsThree(container, *entry);
    }
    // Set even when no container was found, so it tells that a fill has run and not that there are
    // rows.
    m_stats.IsDataSet = true;
    if (notify) FrontEnd::RefreshPage(*this);
}

void GameStatsController::FillStatsOne(const GameStats::StatsContainer* container, const GameStats::CategoryStats& entry)
{
    const GameStats::GenericStats& e = entry.General;
    DataView::GameStatsPage& page = m_stats.StatsOne;
    // GetActiveStats is called on a non-const container, hence the cast; the result is held as
    // const and only read.
    const GameStats::GlobalStats& active = const_cast<GameStats::StatsContainer*>(container)->GetActiveStats();
    AddRow(page, "RACED_SPECIAL_STAGES", StatsNumber(e.RacedStages));
    AddRow(page, "DIFFERENT_RACED_STAGES", StatsNumber(e.DifferentRacedStages));
    AddRow(page, "SPECIAL_STAGE_VICTORIES", StatsNumber(e.WonStages));
    AddRow(page, "STAGE_VICTORY_PERCENTAGE", StatsPercentage(e.StageVictoryPercentage));
    AddRow(page, "FAVORITE_SPECIAL_STAGE", StatsFavourite(e.FavouriteStage));
    AddRow(page, "STAGE_VICTORIES_BEST_STREAK", StatsNumber(e.StageWonInARow));
    // The hall of fame sums the categories, each cut to whole minutes and kilometres first.
    AddRow(page, "TOTAL_RACING_TIME", StatsDuration(m_pCategory ? float(e.RacedTime) : active.GetTotalRacedTime()));
    TextLib::TextEntry distance;
    // As with the racing time, a chosen category shows its own figure and the overall view the
    // total over the categories.
    Widgets::FormatLongDistanceText(distance, m_pCategory ? float(e.DistanceRun) : active.GetTotalDistanceRun(),
                                     m_bIsKilometers, "FORMAT_KILOMETERS_MILES");
    AddRow(page, "RACED_DISTANCE", distance);
    AddRow(page, "RACED_SSS", StatsNumber(e.RacedSSStages));
    AddRow(page, "SSS_VICTORIES", StatsNumber(e.WonSSStages));
}

void GameStatsController::FillStatsTwo(const GameStats::CategoryStats& entry)
{
    const GameStats::EventExtendedStats& e = entry.SinglePlayerOnlyStats;
    DataView::GameStatsPage& page = m_stats.StatsTwo;
    AddRow(page, "RACED_RALLIES", StatsNumber(e.RacedRallies));
    AddRow(page, "DIFFERENT_RACED_RALLIES", StatsNumber(e.DifferentRacedRallies));
    AddRow(page, "RALLY_VICTORIES", StatsNumber(e.WonRallies));
    AddRow(page, "RALLY_VICTORIES_PERCENTAGE", StatsPercentage(e.RallyVictoryPercentage));
    AddRow(page, "RALLY_VICTORIES_BEST_STREAK", StatsNumber(e.RalliesWonInARow));
    AddRow(page, "FAVORITE_RALLY", StatsFavourite(e.FavouriteRally));
    AddRow(page, "COMPLETED_CHAMPIONSHIPS", StatsNumber(e.CompletedChamps));
    AddRow(page, "CHAMPIONSHIP_VICTORIES", StatsNumber(e.ChampsWon));
    AddRow(page, "CHAMPIONSHIP_POINTS", StatsNumber(e.ChampsPoints));
    // The one row of this page taken from the general record; the others come from the
    // single-player one.
    AddRow(page, "NO_DAMAGES_STAGES_STREAK", StatsNumber(entry.General.CurrentStageInARowWithoutDamage));
}

void GameStatsController::FillStatsThree(const GameStats::StatsContainer* container, const GameStats::CategoryStats& entry)
{
    const GameStats::GenericStats& e = entry.General;
    DataView::GameStatsPage& page = m_stats.StatsThree;
    AddRow(page, "FAVORITE_CAR", StatsFavourite(e.FavouriteCar));
    AddRow(page, "FAVORITE_DRIVER", StatsFavourite(e.FavouriteDriver));
    // Stays empty when there is no favourite or the database lacks the terrain. Unlike the other
    // favourites, the name comes from the database and not from the statistics.
    TextLib::TextEntry surface("EMPTY_STRING", 1);
    if (e.FavouriteSurface.m_uiFavoriteHash != 0)
        if (const DB::Terrain* terrain = DB::FindTerrain(ZUN::CObjectId::FromHash(e.FavouriteSurface.m_uiFavoriteHash)))
            surface = terrain->m_Name;
    AddRow(page, "FAVORITE_SURFACE", surface);
    // A favourite category has a meaning only across categories. With one chosen the row is kept
    // and marked as not available, so the rows below it hold their places.
    if (m_pCategory) AddRow(page, "FAVORITE_CATEGORY", TextLib::TextEntry("NOT_AVAILABLE", 0));
    else AddRow(page, "FAVORITE_CATEGORY", StatsFavourite(const_cast<GameStats::StatsContainer*>(container)->GetActiveStats().FavouriteCategory));
    AddRow(page, "GREEN_SECTORS", StatsNumber(e.GreenSectors));
    const struct {
        const char* label;
        float metres;
    } lengths[] = {{"HIGHER_JUMP", e.HighestJump}, {"LONGEST_JUMP", e.LongestJump}, {"LONGEST_SKID", e.LongestSkid}};
    for (const auto& length : lengths) {
        TextLib::TextEntry text;
        Widgets::FormatDistanceText(text, length.metres, m_bIsKilometers, "FORMAT_METERS_YARDS");
        AddRow(page, length.label, text);
    }
    // The row that may follow is the last one, so its absence moves no other row.
    AddRow(page, "USED_RESPAWNS", StatsNumber(e.UsedRespawns));
    // Rewinds are an offline aid: the row is there only for the offline statistics.
    if (container->m_eStatsMode == GameStats::StatsMode::Offline) AddRow(page, "USED_REWIND", StatsNumber(e.UsedRewind));
}

void GameStatsController::RunCheat(int32_t number)
{
    GameStats::StatsContainer* container = FindStatsContainer();
    // A cheat needs a chosen category that the database knows; in the overall view it does
    // nothing.
    if (!m_pCategory || !container || !DB::FindCategory(m_pCategory->GetId())) return;
    // The record is claimed here, not just looked up as in Refresh, because the cheat has to write
    // to it.
    GameStats::CategoryStats* entry = container->GetActiveStats().ClaimCategory(m_pCategory->GetId());
    if (!entry) return;
    if (number == kCheatGreenSectors) {
        ++entry->General.GreenSectors;
    } else if (number == kCheatWonStages) {
        const DB::Track* first = DB::GetTrack(0);
        // The database's first track stands for the stage won. Its races and wins go up together,
        // so the added win also counts as a race.
        GameStats::TrackStats* track = first ? entry->General.Tracks.FindOrClaim(first->GetId().Get64(), true) : nullptr;
        if (!track) return;
        ++track->RacedTimes;
        ++track->Won;
    } else if (number == kCheatRanDistance) {
        // The step is subtracted from the limit instead of added to the distance, so the test
        // itself cannot overflow. A distance too close to the limit is left alone and the page is
        // not refreshed.
        if (entry->General.DistanceRun > std::numeric_limits<int32_t>::max() - kCheatDistance) return;
        entry->General.DistanceRun += kCheatDistance;
    } else {
        return;
    }
    // Reached only after a counter has changed, so the new figure shows at once.
    Refresh(true);
}

void GameStatsController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "CATEGORY")) {
        // The event names the category by a 32-bit hash sent as a signed number; the cast restores
        // its bits, so -1 reads as 4294967295. Zero asks for the overall view, which a null result
        // of the lookup leads to as well.
        const uint32_t fold = uint32_t(value.GetInt());
        m_pCategory = fold == 0 ? nullptr : DB::FindCategoryByHash32(fold, false);
        Refresh(true);
    } else if (EventIs(name, "BACK")) {
        FrontEnd::FireLabel(*this, "BACK");
    }
}
