/*
 * Notes the paint of the player's own car while a race is there and prints the last note in the
 * run report. OnFrame rewrites one shared line, and Print, which is registered at load, only reads
 * it, so the line outlives the race it describes.
 */
#include "game/flow/program/RaceCarPaintRunReport.h"

#include <string>

#include "game/flow/program/ProgramReportLines.h"
#include "game3d/resources/ParticipantRequests.h"
#include "libs/db/CareerQueries.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/VehicleCfg.h"

namespace {

std::string s_line;

} // namespace

void RaceCarPaintRunReport::OnFrame()
{
    const CAbsRace* race = CurrentRace;
    const CAbsRaceSettings* settings = race ? race->GetSettings() : nullptr;
    if (!settings) return;
    for (size_t i = 0; i < settings->Partecipant.Count(); ++i) {
        const CVehicleCfg* car = settings->Partecipant[i];
        if (!car || !car->Pilot.IsEqual(ResourceManagement::kCustomDriverId)) continue;
        const ResourceManagement::CrewLiveryInfo& paint = car->Customization.m_crewLivery;
        // The index counts from 0 and the report from 1, so the first livery prints as 1. The
        // lookup comes first to give "none" for a livery outside the list.
        const std::string place = DB::FindCareerLivery(paint.m_liveryId)
                                      ? std::to_string(DB::GetCareerLiveryIndex(paint.m_liveryId) + 1)
                                      : std::string("none");
        ResourceManagement::ResourceParams livery;
        // Only the yes or no counts here; the parameters built are dropped.
        const bool asked = ResourceManagement::BuildLiveryParams(car->Vehicle, car->Customization, livery);
        char text[160];
        std::snprintf(text, sizeof text, "livery %s, %d colour(s) %08X %08X %08X, livery %s", place.c_str(),
                      int(paint.m_iColorCount), unsigned(paint.m_colors[0]), unsigned(paint.m_colors[1]),
                      unsigned(paint.m_colors[2]), asked ? "asked" : "not asked");
        s_line = text;
        // The first car with the custom driver settles the line; later participants are not looked
        // at.
        return;
    }
}

void RaceCarPaintRunReport::Print(std::FILE* out)
{
    if (!s_line.empty()) std::fprintf(out, "Qel2 race car paint: %s\n", s_line.c_str());
}

namespace {

// The constant exists for its initialiser, which adds the printer at load under the default place,
// kEnd.
const bool s_raceCarPaintAdded = ProgramReportLines::Add(&RaceCarPaintRunReport::Print);

} // namespace
