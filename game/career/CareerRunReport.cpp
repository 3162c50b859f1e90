/*
 * Prints a career to a C stream as four lines: totals, palmares places, season progress and
 * calendar date. Print only reads: it asks the career's modules for money, programme and shop,
 * takes season and date straight from the config, and turns ids into list places through the DB
 * queries. PrintRunning reaches the current career by way of the game director and hands it to
 * Print. A static initialiser registers PrintRunning with ProgramReportLines, so no caller has to
 * name it.
 */
#include "game/career/CareerRunReport.h"

#include <string>

#include "fsm/FSMMenuState.h"
#include "game/career/CareerMacroController.h"
#include "game/flow/director/GDController.h"
#include "game/flow/program/ProgramReportLines.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/career/CareerShopRecords.h"

void CareerRunReport::Print(const CareerMacroController& career, std::FILE* out)
{
    // Each module pointer may be null and is tested at every use, so a missing module costs its
    // own figures (0 or "none") and the other lines still print.
    const ICareerState* state = career.GetModule<ICareerState>();
    const ICareerProgram* program = career.GetModule<ICareerProgram>();
    const ICareerBuyableItemsModule* shop = career.GetModule<ICareerBuyableItemsModule>();
    std::fprintf(out, "Qel2 career: money %d, reputation %d, event ", state ? int(state->GetMoney()) : 0,
                 state ? int(state->GetReputation()) : 0);
    ZUN::CObjectId event, rally;
    if (program) program->GetNextEvent(event, rally);
    if (program && DB::FindCareerEvent(event))
        std::fprintf(out, "%zu of %zu", DB::GetCareerEventIndex(event), DB::GetCareerEventCount());
    else std::fprintf(out, "none");
    int sponsors = 0;
    if (program) sponsors = int(!program->GetPrimarySponsor().IsEmpty()) + int(!program->GetSecondarySponsor().IsEmpty());
    // Which sponsors: their places in the sponsor list, "none" for a sponsor not chosen.
    auto place = [](const ZUN::CObjectId& sponsor) {
        return DB::FindCareerSponsor(sponsor) ? std::to_string(DB::GetCareerSponsorIndex(sponsor)) : std::string("none");
    };
    const std::string main = program ? place(program->GetPrimarySponsor()) : "none";
    const std::string side = program ? place(program->GetSecondarySponsor()) : "none";
    size_t owned = 0;
    // With no shop the condition fails at once, leaving owned at 0 beside the database's full car
    // count.
    for (size_t i = 0; shop && i < DB::GetCareerVehicleCount(); ++i)
        if (const DB::CareerVehicle* car = DB::GetCareerVehicle(i))
            owned += shop->IsBought(ICareerBuyableItemsModule::kCar, car->GetId()) ? 1 : 0;
    // The events the career has finished: those with a place in its palmares.
    size_t done = 0;
    std::string places;
    for (size_t i = 0; program && i < DB::GetCareerEventCount(); ++i) {
        // Inside this loop place and event hide the sponsor lambda and the next-event id above.
        // The -1 is only a starting value; a place is printed only once GetPalmaresResult returns
        // true.
        int32_t place = -1;
        const DB::CareerEvent* event = DB::GetCareerEvent(i);
        if (!event || !program->GetPalmaresResult(event->GetId(), place)) continue;
        ++done;
        // Events 3 and 5 finished at places 0 and 2 give "event 3 place 0, event 5 place 2".
        places += (places.empty() ? "" : ", ") + std::string("event ") +
                  std::to_string(DB::GetCareerEventIndex(event->GetId())) + " place " + std::to_string(place);
    }
    std::fprintf(out, ", sponsors %d (main %s, side %s of %zu), owned cars %zu of %zu, events done %zu\n", sponsors,
                 main.c_str(), side.c_str(), DB::GetCareerSponsorCount(), owned, DB::GetCareerVehicleCount(), done);
    std::fprintf(out, "Qel2 career places: %s\n", places.empty() ? "none" : places.c_str());
    // Where the season stands: the programme's events taken (started or skipped) and the
    // events the two slots run.
    const GameData::CareerConfig& config = career.GetConfig();
    const DB::CareerRaceProgram* season = DB::FindCareerRaceProgram(config.SelectedProgram);
    // A slot counts as running only when it holds a container and its event id has a record;
    // otherwise it reads "none".
    auto running = [](const GameData::CareerEventEvolution& slot) {
        return slot.EventContainer && DB::FindCareerEvent(slot.EventId)
                   ? "event " + std::to_string(DB::GetCareerEventIndex(slot.EventId))
                   : std::string("none");
    };
    // The index names the last event taken, hence the added 1: index 2 prints 3 taken, and -1
    // prints 0. Without a matching programme record the total is 0.
    std::fprintf(out, "Qel2 career season: %d of %zu event(s) taken, running %s and %s\n",
                 int(config.GetCurrentEventIndex()) + 1, season ? season->m_aCareerEvent.Count() : size_t(0),
                 running(config.PrimaryEventEvolution).c_str(), running(config.SecondaryEventEvolution).c_str());
    // The career's calendar: its date (day/month/year) and the season it runs, the first
    // being season 1.
    const GameData::DynamicDate& date = config.CurrentDate;
    std::fprintf(out, "Qel2 career date: %u/%u/%u, season %u\n", unsigned(date.m_ucDay), unsigned(date.m_ucMonth),
                 unsigned(date.m_usYear), config.GetSeasonIndex() + 1u);
}

void CareerRunReport::PrintRunning(std::FILE* out)
{
    CGDController* director = CGDController::GetInstance();
    FSMMenuState* phase = director ? director->GetPhaseState("GameModeConf") : nullptr;
    CMacroController* owner = phase ? phase->GetMacroController() : nullptr;
    // The type test has to come before the static_cast: the phase may be owned by another kind of
    // controller, and then nothing is printed.
    if (!owner || !owner->GetType().IsA(CareerMacroController::kType)) return;
    Print(*static_cast<CareerMacroController*>(owner), out);
}

namespace {

const bool s_reportAdded =
    ProgramReportLines::Add(&CareerRunReport::PrintRunning, ProgramReportLines::Place::kModes);

} // namespace
