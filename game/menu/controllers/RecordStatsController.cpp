/*
 * Collects one stage's race counters and its table of best times into a list for the page. The
 * counters are summed from the active statistics over their categories, while the rows come from a
 * separate registry entry that holds the records per stage. FillRecords is static and writes only
 * to the list it is given, so it serves callers without a controller; the controller itself runs
 * it on "GET_RECORDS".
 */
#include "game/menu/controllers/RecordStatsController.h"

#include <cstring>

#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(RecordStatsController, "RecordStatsController")
{
    c.Member("Records", &RecordStatsController::m_records);
    c.Member("Stage", &RecordStatsController::m_stage);
}

namespace {

bool IsEmptyRecord(const GameStats::TrackRecord& record)
{
    const GameStats::TrackRecord empty;
    // A slot counts as empty only when name, car and time all equal those of a default-constructed
    // record; one differing field makes it a real one.
    return std::memcmp(record.PlayerName, empty.PlayerName, sizeof empty.PlayerName) == 0 &&
           record.UsedCar == empty.UsedCar && record.RecordTime == empty.RecordTime;
}

const DB::Rally* RallyOf(uint64_t stage) { return DB::FindRallyOfStage(ZUN::CObjectId::FromHash(stage)); }

} // namespace

RecordStatsController::RecordStatsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                             IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_stage(""), m_published(registry)
{
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    // Only the stage is set here; the records stay unfilled until the page sends "GET_RECORDS".
    if (const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this)) m_stage = choices->GetTrackKey();
}

void RecordStatsController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (FrontEnd::EventIs(name, "BACK")) {
        // The page's way back (the pad's back on "PCBTN_BACK") returns to the extras.
        FrontEnd::FireLabel(*this, "BACK");
        return;
    }
    if (!name || std::strcmp(name, "GET_RECORDS") != 0) return;
    m_stage = ZUN::CObjectId::FromHash(value.GetObjectId());
    FillRecords(m_records, m_stage);
}

void RecordStatsController::FillRecords(DataView::TrackRecordsList& records, const ZUN::CObjectId& stage)
{
    // Everything is reset before the first return, so a list that is used again never shows the
    // numbers of an earlier stage.
    records.RallyRacedTimes = records.RallyNumWon = records.TrackRacedTimes = records.TrackNumWon = 0;
    records.Records.Clear();
    const DB::Rally* rally = DB::FindRallyOfStage(stage);
    if (!rally) return;
    dblib::GameStatsRegistry* registry = dblib::GetGameStatsRegistry();
    if (auto* stats = registry ? static_cast<GameStats::StatsContainer*>(registry->Find(ZUN::Hash64("StatsContainer")))
                               : nullptr) {
        GameStats::GlobalStats& active = stats->GetActiveStats();
        for (size_t c = 0; c < active.CategoriesStats.GetUsedCount(); ++c) {
            const GameStats::StatsArray<GameStats::TrackStats>& tracks = active.CategoriesStats.m_oValues[c].General.Tracks;
            for (size_t t = 0; t < tracks.GetUsedCount(); ++t) {
                const GameStats::TrackStats& track = tracks.m_oValues[t];
                // The stage's own races go into both pairs of counters, as its rally matches below
                // too. With 3 races here and 2 on another stage of the rally, the stage shows 3
                // and the rally 5.
                if (track.Id == stage.Get64()) {
                    records.TrackRacedTimes += track.RacedTimes;
                    records.TrackNumWon += track.Won;
                }
                // The comparison is by pointer, which relies on the database returning the same
                // object for each stage of a rally. The return above ensures that rally is not
                // null, so a track without a rally never matches.
                if (RallyOf(track.Id) == rally) {
                    records.RallyRacedTimes += track.RacedTimes;
                    records.RallyNumWon += track.Won;
                }
            }
        }
    }
    auto* kept = registry ? static_cast<GameStats::TracksRecordStats*>(registry->Find(ZUN::Hash64("TracksRecordStats")))
                          : nullptr;
    const GameStats::SingleTrackRecordStats* table = kept ? kept->GetTrack(stage.Get64()) : nullptr;
    // The counters are already filled at this point; a stage without a record table just gets no
    // rows.
    if (!table) return;
    for (size_t i = 0; i < GameStats::SingleTrackRecordStats::kMaxRecords; ++i) {
        const GameStats::TrackRecord& record = table->Records[i];
        if (IsEmptyRecord(record)) continue;
        DataView::TrackRecord* row = records.Records.EmplaceBack();
        if (!row) return;
        // The position is the slot's number, not the row's: if slots 0 and 2 are used, the rows
        // show 1 and 3.
        row->Position = int32_t(i + 1);
        std::memset(row->PlayerName, 0, sizeof row->PlayerName);
        // Stops at whichever comes first: the shown length, the end of the stored array or a zero
        // character. The row was zeroed before, so a shorter name is followed by zeros.
        for (size_t k = 0; k < kShownNameLength && k < std::size(record.PlayerName) && record.PlayerName[k]; ++k)
            row->PlayerName[k] = record.PlayerName[k];
        const DB::Vehicle* car = DB::FindVehicle(ZUN::CObjectId::FromHash(record.UsedCar));
        const DB::Manufacturer* maker = car ? DB::FindManufacturer(car->m_oManufacturer) : nullptr;
        // A car or manufacturer the database does not know leaves logo and name blank, but the row
        // with its time is kept.
        row->CarLogo = maker ? maker->m_szBrandTextureName.c_str() : "";
        row->VehicleName = car ? car->m_Texts : TextLib::TextEntry();
        row->RecordTime = record.RecordTime;
    }
}
