// What the run's races gave the computer drivers a pace of their own (the head-to-head
// opponent of a super special stage, by the simulated field and the difficulty): read from
// the current race each frame, printed in the run's report. Each such car once a race, when it
// finishes: "car N parameter P at difficulty D, bend ramp R, in T s[ after L laps]", the
// ramp being the one its computer driver took from its configuration; races are parted by
// "; " ("Qel2 opponents' pace: ..."). Nothing when no race gave a car one.
#include <cstdio>
#include <string>

#include "game/flow/program/ProgramReportLines.h"
#include "libs/gamelib/AIComponent.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/VehicleCfg.h"

namespace {

std::string s_opponentPaceLine;
const CAbsRace* s_opponentPaceRace = nullptr;
uint32_t s_reported = 0;

void ReadOpponentPace()
{
    const CAbsRace* race = CurrentRace.Get();
    if (!race) return;
    if (race != s_opponentPaceRace) {
        s_opponentPaceRace = race;
        s_reported = 0;
    }
    const CAbsRaceSettings* settings = race->GetSettings();
    const CXR_BaseVehicleManager* cars = race->GetVehicleManager();
    for (int i = 0; cars && i < cars->GetVehicleCount() && i < 32; ++i) {
        const CXR_BaseVehicle* car = cars->GetVehicle(i);
        const CXR_PhysicsComponent* physics = car ? car->GetPhysicsComponent() : nullptr;
        const CVehicleCfg* config = physics ? physics->GetConfig() : nullptr;
        const CAbsVehicleResults* results = car ? car->GetResults() : nullptr;
        const auto* driver = car ? dynamic_cast<const CXR_AIComponent*>(car->GetAIComponent()) : nullptr;
        if (!config || !config->HasAISpeedParameter() || !results || !results->bFinish || !driver ||
            ((s_reported >> i) & 1u))
            continue;
        s_reported |= 1u << i;
        char text[160];
        std::snprintf(text, sizeof text, "car %d parameter %.2f at difficulty %d, bend ramp %.2f, in %.2f s", i,
                      double(config->m_fAISpeedParameter), settings ? int(settings->DifficultyLevel) : -1,
                      double(driver->OwnThrottleFraction), double(results->fRaceTime));
        std::string entry = text;
        if (results->iLap > 1) entry += " after " + std::to_string(results->iLap) + " laps";
        // A new race of the run starts a new part of the line.
        const bool first = s_reported == (1u << i);
        s_opponentPaceLine += s_opponentPaceLine.empty() ? entry : (first ? "; " : ", ") + entry;
    }
}

void PrintOpponentPace(std::FILE* out)
{
    if (!s_opponentPaceLine.empty()) std::fprintf(out, "Qel2 opponents' pace: %s\n", s_opponentPaceLine.c_str());
}

const bool s_opponentPaceAdded = ProgramReportLines::AddFrameReader(&ReadOpponentPace) && ProgramReportLines::Add(&PrintOpponentPace);

} // namespace
