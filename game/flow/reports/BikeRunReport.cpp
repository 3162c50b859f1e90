// What the player's bike did in the run's races, read from the current race each frame and
// printed in the run's report: the bike (its steering law and its rider's kind), the states of
// its computer rider in the order it first went through them, its rider's falls, its take-offs
// and the tricks the trick race element scored for it (the player's trick play element's
// points), and its rider's stamina from the start to the finish ("Qel2 bikes: race 1:
// Ardena M1, older lean steering, sprung rider; AI states OnStartGrid, Starting,
// FollowRacingLine; falls 0, take-offs 0; tricks scored 0 (points 0); stamina none"), and the
// points of each race's tricks by kind ("Qel2 tricks scored: race 1: 1 trick(s), difficulty 3,
// performance 2, variety 3, audience 1"). Nothing for a run whose player never rode a bike.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "game/flow/program/ProgramReportLines.h"
#include "game/race/TrickPlayElement.h"
#include "libs/genericlib/Publisher.h"
#include "libs/genericlib/StringRoutines.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/gamelib/AIComponent.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/Stamina.h"
#include "libs/physics/BikeInputHandler.h"
#include "libs/physics/HandlebarBikeInputHandler.h"
#include "libs/physics/PhysicsRider.h"
#include "libs/physics/Rider.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"

namespace {

// Counts the tricks the player's trick play element scores (each points notice a trick
// caused; a landing's bonus names none). The race's step may run on another thread than the
// frame's end reads the count on.
class TrickCounter : public TrickPlayElement::Observer {
public:
    void OnPointsUpdate(const ZUN::Metadata::Class*, const TrickPlayElement::PointsUpdateParams& record) override
    {
        if (record.m_pTrick) m_tricks.fetch_add(1, std::memory_order_relaxed);
    }
    void Listen(TrickPlayElement* element)
    {
        m_subscriber.SetPublisher(element ? &element->GetObservers() : nullptr);
        m_tricks.store(0, std::memory_order_relaxed);
    }
    int Count() const { return m_tricks.load(std::memory_order_relaxed); }

private:
    std::atomic<int> m_tricks{0};
    SubscriberHelper<TrickPlayElement::Observer> m_subscriber{this};
};

// One race of the run whose player rode a bike.
struct BikeRace {
    std::string vehicle;
    std::string steering;
    std::string rider;
    std::vector<std::string> states;
    int falls = 0;
    int takeOffs = 0;
    int tricks = 0;
    int points = 0;
    TrickPlayElement::Points kinds;
    bool stamina = false;
    float staminaStart = 0.0f;
    float staminaLeast = 0.0f;
    float staminaEnd = 0.0f;
    bool fallen = false;
    bool airborne = false;
};

std::vector<BikeRace> s_bikeRaces;
const CAbsRace* s_bikeRace = nullptr;
const CXR_PhysicsComponent* s_bike = nullptr;
const TrickPlayElement* s_trickElement = nullptr;
TrickCounter s_tricks;

void ReadBikes()
{
    const CAbsRace* race = CurrentRace.Get();
    const VData* player = race ? race->GetHumanVData(0) : nullptr;
    CXR_BaseVehicle* vehicle = player ? player->vehicle : nullptr;
    CXR_PhysicsComponent* physics = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
    const auto* handler =
        physics ? dynamic_cast<const Physics::BikeInputHandler*>(physics->FindElement(ZUN::CObjectId("InputHandler"))) : nullptr;
    if (race != s_bikeRace || physics != s_bike) {
        s_bikeRace = race;
        s_bike = physics;
        if (handler) {
            BikeRace next;
            // By the name the player reads.
            const DB::Vehicle* entry = DB::FindVehicle(vehicle->m_oVehicle);
            PlixTextsManager* texts = GetPlixTextsManager();
            TextLib::TextEntry name = entry ? entry->m_Texts : TextLib::TextEntry();
            const char16_t* shown = entry && texts ? texts->GetText(name) : nullptr;
            next.vehicle = shown && *shown ? ZUN::Utf16ToUtf8(shown) : "unknown";
            next.steering = dynamic_cast<const Physics::HandlebarBikeInputHandler*>(handler) ? "handlebar steering"
                                                                                              : "older lean steering";
            next.rider = dynamic_cast<const Physics::PhysicsRider*>(handler->GetRider()) ? "rider body" : "sprung rider";
            s_bikeRaces.push_back(next);
        }
    }
    if (!handler || s_bikeRaces.empty()) return;
    BikeRace& now = s_bikeRaces.back();
    GameObjectComponent* component = vehicle->GetAIComponent();
    if (const CXR_AIComponent* ai = component ? component->AsAIComponent() : nullptr) {
        const char* state = ai->GetStateName();
        if (state && *state && std::find(now.states.begin(), now.states.end(), state) == now.states.end())
            now.states.emplace_back(state);
    }
    const Physics::Rider* rider = handler->GetRider();
    const bool fallen = rider && rider->IsFallen;
    if (fallen && !now.fallen) ++now.falls;
    now.fallen = fallen;
    if (handler->IsAirborne && !now.airborne) ++now.takeOffs;
    now.airborne = handler->IsAirborne;
    const CXR_PlayComponent* play = vehicle->GetPlayComponent();
    if (!play) return;
    auto* tricks = dynamic_cast<TrickPlayElement*>(play->FindPlayElement(ZUN::CObjectId("TrickPlayElement")));
    if (tricks != s_trickElement) {
        s_trickElement = tricks;
        s_tricks.Listen(tricks);
    }
    if (tricks) {
        const TrickPlayElement::Points& p = tricks->GetPoints();
        now.points = p.m_DifficultyPoints + p.m_PerformancePoints + p.m_VarietyPoints + p.m_AudienceInvolvmentPoints;
        now.kinds = p;
        now.tricks = s_tricks.Count();
    }
    if (const auto* stamina = dynamic_cast<const Stamina*>(play->FindPlayElement(ZUN::CObjectId("Stamina")))) {
        if (!now.stamina) now.staminaStart = now.staminaLeast = stamina->CurAmount;
        now.stamina = true;
        now.staminaLeast = std::min(now.staminaLeast, stamina->CurAmount);
        now.staminaEnd = stamina->CurAmount;
    }
}

void PrintBikes(std::FILE* out)
{
    if (s_bikeRaces.empty()) return;
    std::string line;
    for (size_t i = 0; i < s_bikeRaces.size(); ++i) {
        const BikeRace& r = s_bikeRaces[i];
        std::string states;
        for (const std::string& s : r.states) states += (states.empty() ? "" : ", ") + s;
        char stamina[96] = "none";
        if (r.stamina)
            std::snprintf(stamina, sizeof stamina, "%.1f to %.1f, least %.1f", double(r.staminaStart), double(r.staminaEnd),
                          double(r.staminaLeast));
        char text[512];
        std::snprintf(text, sizeof text,
                      "race %zu: %s, %s, %s; AI states %s; falls %d, take-offs %d; tricks scored %d (points %d); stamina %s", i + 1,
                      r.vehicle.c_str(), r.steering.c_str(), r.rider.c_str(), states.empty() ? "none" : states.c_str(), r.falls,
                      r.takeOffs, r.tricks, r.points, stamina);
        line += (line.empty() ? "" : "; ") + std::string(text);
    }
    std::fprintf(out, "Qel2 bikes: %s\n", line.c_str());
    std::string tricks;
    for (size_t i = 0; i < s_bikeRaces.size(); ++i) {
        const BikeRace& r = s_bikeRaces[i];
        char text[256];
        std::snprintf(text, sizeof text, "race %zu: %d trick(s), difficulty %d, performance %d, variety %d, audience %d", i + 1,
                      r.tricks, r.kinds.m_DifficultyPoints, r.kinds.m_PerformancePoints, r.kinds.m_VarietyPoints,
                      r.kinds.m_AudienceInvolvmentPoints);
        tricks += (tricks.empty() ? "" : "; ") + std::string(text);
    }
    std::fprintf(out, "Qel2 tricks scored: %s\n", tricks.c_str());
}

const bool s_bikeReportAdded = ProgramReportLines::AddFrameReader(&ReadBikes) && ProgramReportLines::Add(&PrintBikes);

} // namespace
