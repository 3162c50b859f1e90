/*
 * Builds three texts for the program's report: the state changes seen during the "Race" phase, the
 * cars' finish times and the starts of extra time. Each state change in that phase appends its own
 * entry, then polls the current race's cars for new results, so a finish is logged at the next
 * such change and not at the moment it happens. Extra time comes by another path: an observer
 * attached to the race when a state change first finds it. The entries build up across races until
 * they are printed.
 */
#include "game/flow/reports/RaceStatesWatch.h"

#include <string_view>

#include "fsm/FSMMenuState.h"
#include "game/flow/director/GDController.h"
#include "game/flow/program/ProgramReportLines.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/genericlib/IObject.h"

namespace {

// Follows a race's events for the start of its extra time.
class ExtraTimeFollower : public IObject {
public:
    void Watch(CAbsRace* race)
    {
        if (race) race->AddObserver(this);
    }
    void OnNotify(IObject* source, int32_t event, uintptr_t) override
    {
        // The cast gives null for a source that is not a race, so such a notification is ignored.
        const auto* race = dynamic_cast<const CAbsRace*>(source);
        if (event == RaceEvent_ExtraTimeStarted && race) RaceStatesWatch::Get().NoteExtraTime(race->GetRaceClock());
    }
};

ExtraTimeFollower& ExtraTimes()
{
    static auto* s_follower = new ExtraTimeFollower();
    return *s_follower;
}

} // namespace

RaceStatesWatch::RaceStatesWatch() { CGDController::FollowStateEvents(m_following); }

// Never freed: the director it follows may end while the process's statics end.
RaceStatesWatch& RaceStatesWatch::Get()
{
    static auto* s_watch = new RaceStatesWatch();
    return *s_watch;
}

void RaceStatesWatch::OnStateChanged(const char* flow, const char*, const char* to, const FSMTagArray&,
                                     const FSMTagArray&)
{
    CGDController* director = CGDController::GetInstance();
    const FSMMenuState* phase = director ? director->GetCurrentPhase() : nullptr;
    // Comparing through string_view matches the characters of the name, not its address.
    if (!phase || std::string_view(phase->GetName()) != "Race") return;
    m_states += std::string(m_states.empty() ? "" : ", ") + (flow ? flow : "") + "/" + (to ? to : "");
    const CAbsRace* race = CurrentRace.Get();
    // A changed race pointer, null included, clears the finish bits, so the new race's cars can be
    // logged under the same indices.
    if (race != m_pRace) {
        m_pRace = race;
        m_uFinished = 0;
        ExtraTimes().Watch(CurrentRace.Get());
    }
    const CXR_BaseVehicleManager* cars = race ? race->GetVehicleManager() : nullptr;
    // Each car owns one bit of the finish mask, so the index stays below 32 to keep the shift
    // valid.
    for (int i = 0; cars && i < cars->GetVehicleCount() && i < 32; ++i) {
        const CXR_BaseVehicle* car = cars->GetVehicle(i);
        const CAbsVehicleResults* results = car ? car->GetResults() : nullptr;
        // Logs a car once a race: car 2 sets bit 2 (value 4), and later state changes skip it.
        if (!results || !results->bFinish || ((m_uFinished >> i) & 1u)) continue;
        m_uFinished |= 1u << i;
        char line[64];
        // A race of laps (a super special stage's) says how many the car ran.
        if (results->iLap > 1)
            std::snprintf(line, sizeof(line), "car %d in %.2f s after %d laps", i, double(results->fRaceTime),
                          int(results->iLap));
        else
            std::snprintf(line, sizeof(line), "car %d in %.2f s", i, double(results->fRaceTime));
        m_finishes += std::string(m_finishes.empty() ? "" : ", ") + line;
    }
}

void RaceStatesWatch::NoteExtraTime(float raceClock)
{
    char line[48];
    std::snprintf(line, sizeof(line), "from %.2f s", double(raceClock));
    m_extraTimes += std::string(m_extraTimes.empty() ? "" : ", ") + line;
}

void RaceStatesWatch::Print(std::FILE* out)
{
    // Static so that it can be registered as a plain function; a text with no entries prints no
    // line.
    const RaceStatesWatch& watch = Get();
    if (!watch.m_states.empty()) std::fprintf(out, "Qel2 race states: %s\n", watch.m_states.c_str());
    if (!watch.m_finishes.empty()) std::fprintf(out, "Qel2 race finishes: %s\n", watch.m_finishes.c_str());
    if (!watch.m_extraTimes.empty()) std::fprintf(out, "Qel2 race extra time: %s\n", watch.m_extraTimes.c_str());
}

namespace {

// Made at this library's start-up, so that it follows the first director from its start.
const bool s_raceStatesAdded =
    (RaceStatesWatch::Get(), ProgramReportLines::Add(&RaceStatesWatch::Print, ProgramReportLines::Place::kRaceLog));

} // namespace
