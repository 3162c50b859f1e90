// How the player's bike was drawn and heard in the run's races, read from the current race
// each frame and printed in the run's report: the model its graphics were built from (the
// graphic configuration's component name), its wheels linked to the physics' and how often
// each tyre was drawn at its physics wheel's hub (within the suspension's play: the bike's
// tyres spin where its model has them) and turned to the wheel's spin, how far the front's
// fork turned and the chassis leant, whether the rider sits on the bike's own seat, and the
// engine's sound: the script it was read from, the engine loops heard (by their wave's name)
// and the range of pitch they played at, as a ratio of their own ("Qel2 bike looks: race 1:
// Ardena M1 drawn as TestBike, 2 wheels linked (WheelFront, WheelRear), at their physics hubs
// in 380 of 380 frames, turned with their spin in 380 of 380, the fork turned up to 12.3
// degrees, leant up to 31.0 degrees, the rider on its seat; engine
// Sfx\Scripts\Engine\TestBike.eng, heard BikeIdle, BikeLow at 0.71 to 1.52 of their pitch").
// Nothing for a run whose player never rode a bike.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "game/audio/CarEngineSound.h"
#include "game/audio/SoundComponent.h"
#include "game/audio/SoundManager.h"
#include "game/flow/program/ProgramReportLines.h"
#include "game/flow/reports/RaceSoundWatch.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/GraphicComponentVehicle.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/genericlib/StringRoutines.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/physics/Wheel.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/WaveForm.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"
#include "platform/engine/Sound.h"
#include "platform/render/Object3d.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kLooksDegrees = 180.0f / kPi;
// A drawn tyre within this of its physics wheel's hub stands at it: the bike's model holds its
// tyres where the wheels stand at rest, the suspension moves the physics' hubs a few
// centimetres about them.
constexpr float kHubTolerance = 0.1f;
// A drawn wheel's turn within this of its physics wheel's spin follows it.
constexpr float kSpinTolerance = 0.01f;

// One race of the run whose player rode a bike.
struct BikeLooks {
    std::string vehicle;
    std::string model;
    std::vector<std::string> wheels;
    int frames = 0;
    int placed = 0;
    int spun = 0;
    float forkTurn = 0.0f;
    float lean = 0.0f;
    bool seated = false;
    std::string engineScript;
    std::set<std::string> heard;
    float lowestPitch = 0.0f;
    float highestPitch = 0.0f;
};

std::vector<BikeLooks> s_looksRaces;
const CAbsRace* s_race = nullptr;
const CXR_PhysicsComponent* s_looksBike = nullptr;

float LooksDistance(const ZUN::GVector3& a, const ZUN::GVector3& b)
{
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

// The difference of two angles, folded into [0, pi].
float AngleApart(float a, float b)
{
    const float d = std::fmod(std::fabs(a - b), 2.0f * kPi);
    return std::min(d, 2.0f * kPi - d);
}

std::string ShownName(const CXR_BaseVehicle& vehicle)
{
    const DB::Vehicle* entry = DB::FindVehicle(vehicle.m_oVehicle);
    PlixTextsManager* texts = GetPlixTextsManager();
    TextLib::TextEntry name = entry ? entry->m_Texts : TextLib::TextEntry();
    const char16_t* shown = entry && texts ? texts->GetText(name) : nullptr;
    return shown && *shown ? ZUN::Utf16ToUtf8(shown) : "unknown";
}

void ReadDrawn(BikeLooks& now, CXR_BaseVehicle& vehicle, const CXR_PhysicsComponent& physics)
{
    GCLib::GraphicComponentInterface* graphics = vehicle.GetGraphicComponent();
    auto* body = dynamic_cast<GCLib::GraphicComponentVehicle*>(
        graphics ? graphics->FindChildComponent(CXR_GraphicsManager::kVehicleKey) : nullptr);
    if (!body) return;
    if (now.model.empty() && body->GetGraphicConfig()) now.model = body->GetGraphicConfig()->GetComponentName();
    const auto& links = body->GetWheelLinks();
    if (now.wheels.empty())
        for (const auto& link : links) now.wheels.push_back(link.m_pItem ? link.m_pItem->GetName().c_str() : "?");
    // The rider's seat: the crew's driver seated on the bike's own seat dummy.
    if (GCLib::GraphicComponentInterface* driver = graphics->FindChildComponent(CXR_GraphicsManager::kDriverKey)) {
        const ZUN::CObject3d* seat = driver->FindObject3d(ZUN::CObjectId("DRIVERPOS"));
        const ZUN::CObject3d* dummy = body->FindObject3d(ZUN::CObjectId("Dummy_pilota"));
        now.seated = seat && dummy && seat->GetParent() == dummy;
    }
    const ZUN::CObject3d* chassis = body->GetChassisObject();
    if (!chassis || links.Count() == 0 || vehicle.CockpitView || !vehicle.Visible) return;
    ++now.frames;
    bool placed = true, spun = true;
    for (const auto& link : links) {
        const ZUN::CObject3d* tyre = link.m_pItem && link.m_pItem->GetObjectCount() ? link.m_pItem->GetEntry(0).object : nullptr;
        const Physics::Wheel* wheel = physics.GetWheel(int(link.m_uiWheelIndex));
        if (!tyre || !wheel) {
            placed = spun = false;
            continue;
        }
        // The physics wheel's position is where it meets the ground; its hub a radius above.
        const ZUN::GVector3 hub{wheel->m_vPos.x + wheel->m_vUp.x * wheel->m_fWheelRadius,
                                wheel->m_vPos.y + wheel->m_vUp.y * wheel->m_fWheelRadius,
                                wheel->m_vPos.z + wheel->m_vUp.z * wheel->m_fWheelRadius};
        placed = placed && LooksDistance(tyre->GetWorldPosition(), hub) <= kHubTolerance;
        // The tyre's matrix turns it about its axle by the wheel's spin: its second row is
        // (0, cos, sin) times its scale.
        const ZUN::GMatrix& m = tyre->GetLocalMatrix();
        spun = spun && AngleApart(std::atan2(m.m[1][2], m.m[1][1]), wheel->m_sData.fAngle) <= kSpinTolerance;
        // The front's fork (its second object) stands at the hub turned with the steering:
        // its side row leaves the chassis' X by the steered angle.
        if (link.m_uiWheelIndex == 0 && link.m_pItem->GetObjectCount() > 1)
            if (const ZUN::CObject3d* fork = link.m_pItem->GetEntry(1).object) {
                const ZUN::GMatrix& f = fork->GetLocalMatrix();
                now.forkTurn = std::max(now.forkTurn, std::atan2(std::fabs(f.m[0][2]), f.m[0][0]) * kLooksDegrees);
            }
    }
    if (placed) ++now.placed;
    if (spun) ++now.spun;
    // The lean: how far the chassis' side leaves the level.
    const ZUN::GMatrix& w = chassis->GetWorldMatrix();
    const float side = std::sqrt(w.m[0][0] * w.m[0][0] + w.m[0][1] * w.m[0][1] + w.m[0][2] * w.m[0][2]);
    if (side > 0.0f) now.lean = std::max(now.lean, std::asin(std::min(1.0f, std::fabs(w.m[0][1]) / side)) * kLooksDegrees);
}

void ReadHeard(BikeLooks& now)
{
    const CXR_SoundManager* sounds = CXR_SoundManager::PeekInstance();
    const CXR_SoundComponent* focus = sounds ? sounds->GetFocus() : nullptr;
    const DUN_CarEngineSound* engine = focus ? focus->m_poEngine : nullptr;
    if (!engine) return;
    now.engineScript = engine->GetScriptFile();
    for (int i = 0; i < DUN_CarEngineSound::kMaxWaveForms; ++i) {
        const CXR_WaveForm* form = engine->GetWaveForm(i);
        const CXR_Sound* sound = form ? form->GetSound() : nullptr;
        const ZUN::ISound* voice = sound ? sound->GetEngineSound() : nullptr;
        if (!voice || !sound->IsPlaying() || voice->GetState() != ZUN::ISound::kStatePlaying || sound->GetBaseFrequency() <= 0)
            continue;
        const std::string name = RaceSoundWatch::VoiceName(*voice);
        if (name.empty()) continue;
        const float pitch = sound->GetFreq() / float(sound->GetBaseFrequency());
        if (!std::isfinite(pitch)) continue;
        if (now.heard.empty()) now.lowestPitch = now.highestPitch = pitch;
        now.heard.insert(name);
        now.lowestPitch = std::min(now.lowestPitch, pitch);
        now.highestPitch = std::max(now.highestPitch, pitch);
    }
}

void ReadLooksRace()
{
    const CAbsRace* race = CurrentRace.Get();
    const VData* player = race ? race->GetHumanVData(0) : nullptr;
    CXR_BaseVehicle* vehicle = player ? player->vehicle : nullptr;
    CXR_PhysicsComponent* physics = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
    const bool bike = physics && physics->IsTwoWheeled();
    if (race != s_race || physics != s_looksBike) {
        s_race = race;
        s_looksBike = physics;
        if (bike) {
            s_looksRaces.emplace_back();
            s_looksRaces.back().vehicle = ShownName(*vehicle);
        }
    }
    if (!bike || s_looksRaces.empty()) return;
    ReadDrawn(s_looksRaces.back(), *vehicle, *physics);
    ReadHeard(s_looksRaces.back());
}

void PrintLooks(std::FILE* out)
{
    if (s_looksRaces.empty()) return;
    std::string line;
    for (size_t i = 0; i < s_looksRaces.size(); ++i) {
        const BikeLooks& r = s_looksRaces[i];
        std::string wheels, heard;
        for (const std::string& w : r.wheels) wheels += (wheels.empty() ? "" : ", ") + w;
        for (const std::string& h : r.heard) heard += (heard.empty() ? "" : ", ") + h;
        char text[640];
        std::snprintf(text, sizeof text,
                      "race %zu: %s drawn as %s, %zu wheels linked (%s), at their physics hubs in %d of %d frames, "
                      "turned with their spin in %d of %d, the fork turned up to %.1f degrees, leant up to %.1f degrees, "
                      "the rider %s; engine %s, heard %s at %.2f to %.2f of their pitch",
                      i + 1, r.vehicle.c_str(), r.model.empty() ? "nothing" : r.model.c_str(), r.wheels.size(),
                      wheels.empty() ? "none" : wheels.c_str(), r.placed, r.frames, r.spun, r.frames, double(r.forkTurn),
                      double(r.lean), r.seated ? "on its seat" : "not seated",
                      r.engineScript.empty() ? "none" : r.engineScript.c_str(), heard.empty() ? "nothing" : heard.c_str(),
                      double(r.lowestPitch), double(r.highestPitch));
        line += (line.empty() ? "" : "; ") + std::string(text);
    }
    std::fprintf(out, "Qel2 bike looks: %s\n", line.c_str());
}

const bool s_bikeLooksReportAdded = ProgramReportLines::AddFrameReader(&ReadLooksRace) && ProgramReportLines::Add(&PrintLooks);

} // namespace
