// What the player's car's antenna, driver, crew and pedals did in the run's races, read from
// the current race each frame and printed in the run's report:
// - the antenna: how many of the car's antennas were set up, the frames it was read in, those
//   its spring's rod leaned more than 2 degrees from the car's up (and the most it leaned),
//   and of those the frames its drawn top bone lay within 3 degrees of the rod ("Qel2
//   antenna: race 1: 1 antenna(s), 4360 frames, swayed over 2 degrees in 4128 (up to 71),
//   its top bone along the rod in 3985 (96 %)");
// - the driver's inverse kinematics: the frames its arms were posed in, those whose drawn
//   wrists both lay within 1 cm of the steering wheel's hand places, and how far the wheel
//   (the line between its two hand places) turned across the driver's body ("Qel2 crew:
//   race 1: the driver's arms posed in 4360 frames, hands on the wheel in 4315 (98 %), the
//   wheel turned up to 23.9 degrees"), and the crew's own meshes (the suits and helmets the
//   car's scene hangs on the driver's bones and the co-driver's seat) in the frames the render
//   side drew: the frames with any, and the most pieces in one (", the crew's meshes drawn in
//   4360 frames (up to 16 pieces)");
// - the crew's bones under their clips and the driver's inverse kinematics over them: of the
//   frames each crew member's bones were read, those its drawn bones stood off their rest
//   (turned more than half a degree) and the most turned, and of the driver's such frames
//   those his hands held the wheel ("Qel2 crew: IK over the clips: race 1: the driver's 2
//   bone(s) off their rest in 812 of 4360 frames (up to 7.9 degrees), the co-driver's 2 in
//   1900 of 4360 (up to 28.0), the hands on the wheel in 800 of the driver's 812");
// - the crew's animations: the clips each crew member's list gave it and the categories they
//   fill, and the reactions started ("Qel2 crew animations: race 1: driver 14 clip(s) in 13
//   categories, co-driver 9 in 7; bumps 97, crashes 3, pace-note reactions 23");
// - the pedals the levers behaviour swings: the most the clutch and the brake pedal turned
//   ("Qel2 pedals: race 1: clutch up to 30.0 degrees, brake up to 30.0 degrees").
// Nothing for a race whose player's car has none of them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/flow/program/ProgramReportLines.h"
#include "game/flow/reports/BehaviourOfClass.h"
#include "game/flow/reports/RaceEntries.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/Race.h"
#include "platform/engine/Hash.h"
#include "platform/render/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/RenderDevice.h"
#include "game3d/graphic_component/cockpit/LeverBehaviour.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/vehicle/AntennaBehaviour.h"
#include "game3d/graphic_component/vehicle/CrewCodriverBehaviour.h"
#include "game3d/graphic_component/vehicle/CrewDriverBehaviour.h"
#include "game3d/graphic_component/vehicle/DriverIKBehaviour.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "platform/engine/Hash.h"

namespace {

using ZUN::GMatrix;
using ZUN::GVector3;

constexpr float kDegrees = 57.29578f;
// An antenna leaning more than this from the car's up sways; its drawn top bone this close
// to the rod's direction follows it.
constexpr float kSwaying = 2.0f;
constexpr float kAlongTheRod = 3.0f;
// A drawn wrist this close to its hand place holds the wheel.
constexpr float kOnTheWheel = 0.01f;

struct CarRace {
    int antennas = 0;
    int antennaFrames = 0;
    int swayFrames = 0;
    int boneAlongRod = 0;
    float tipSway = 0.0f;
    int posedFrames = 0;
    int handsOnWheel = 0;
    float wheelTurn = 0.0f;
    // The crew's animations: clips and categories each member's list gave it, and the
    // reactions started (a bump, a crash, a pace note read).
    size_t driverClips = 0, codriverClips = 0;
    int driverCategories = 0, codriverCategories = 0;
    int bumps = 0, crashes = 0, paceNotes = 0;
    bool bumpWas[2] = {false, false}, crashWas[2] = {false, false}, noteWas = false;
    bool pedals = false;
    float clutch = 0.0f;
    float brake = 0.0f;
    // The crew's own meshes in the frames the render side drew: the frames with any, and
    // the most pieces (draws in a crew material) in one.
    int crewDrawnFrames = 0;
    int crewMostPieces = 0;
    // The crew's bones: per member the bones, the frames read, those off their rest and
    // the most turned; the driver's frames off his rest with the hands on the wheel.
    size_t bones[2] = {0, 0};
    int boneFrames[2] = {0, 0}, bonesMoved[2] = {0, 0};
    float boneTurn[2] = {0.0f, 0.0f};
    bool handsNow = false;
    int movedWithHands = 0;
};

RaceEntries<CarRace> s_carBehaviourRaces;

GVector3 Row(const GMatrix& m, int r) { return GVector3{m.m[r][0], m.m[r][1], m.m[r][2]}; }

// The angle between two directions, in degrees; 0 for one of no length.
float AngleBetween(const GVector3& a, const GVector3& b)
{
    const float la = a.Length(), lb = b.Length();
    if (!(la > 0.0f) || !(lb > 0.0f)) return 0.0f;
    return std::acos(std::clamp(a.Dot(b) / (la * lb), -1.0f, 1.0f)) * kDegrees;
}

void ReadAntenna(const GCLib::AntennaBehaviour& antenna, const Physics::Vehicle& physics, CarRace& now)
{
    const GVector3 up = Row(physics.m_oReference.m_mRotation, 1);
    int active = 0;
    for (int i = 0; i < 3; ++i) {
        const GCLib::AntennaBehaviour::AntennaState& state = antenna.GetAntenna(i);
        if (!state.Active || state.BoneCount == 0) continue;
        ++active;
        const GVector3 rod = state.Spring.GetTipPoint() - state.Spring.GetBaseWorldPoint();
        const float sway = AngleBetween(rod, up);
        now.tipSway = std::max(now.tipSway, sway);
        if (sway > kSwaying) ++now.swayFrames;
        // The drawn top bone points up the rod from the spring's base to its tip.
        const GMatrix top = GCLib::GetObjectCachedWorldMatrix(state.Bones[state.BoneCount - 1].Get());
        if (sway > kSwaying && AngleBetween(Row(top, 1), rod) <= kAlongTheRod) ++now.boneAlongRod;
    }
    now.antennas = std::max(now.antennas, active);
    if (active) ++now.antennaFrames;
}

void ReadDriver(const GCLib::DriverIKBehaviour& ik, CarRace& now)
{
    const GCLib::DriverIKBehaviour::Chain& right = ik.GetChain(GCLib::DriverIKBehaviour::kRight);
    const GCLib::DriverIKBehaviour::Chain& left = ik.GetChain(GCLib::DriverIKBehaviour::kLeft);
    if (!right.wrist || !right.handle || !left.wrist || !left.handle || !right.elements[0].object) return;
    ++now.posedFrames;
    auto at = [](const ZUN::CObject3d* o) { return Row(GCLib::GetObjectCachedWorldMatrix(o), 3); };
    const float reach =
        std::max((at(right.wrist) - at(right.handle)).Length(), (at(left.wrist) - at(left.handle)).Length());
    now.handsNow = reach <= kOnTheWheel;
    if (now.handsNow) ++now.handsOnWheel;
    // The wheel's turn: its hand places' line against the driver's body's side and up.
    const GMatrix body = GCLib::GetObjectCachedWorldMatrix(right.elements[0].object);
    const GVector3 across = at(right.handle) - at(left.handle);
    const float turn = std::atan2(across.Dot(Row(body, 1)), across.Dot(Row(body, 0))) * kDegrees;
    now.wheelTurn = std::max(now.wheelTurn, std::fabs(turn));
}

int Categories(const GCLib::CrewAnimationsBehaviour& crew)
{
    int n = 0;
    for (int k = 0; k < GCLib::CrewAnimationsBehaviour::kCategoryCount; ++k)
        n += crew.GetSlotCount(GCLib::CrewAnimationsBehaviour::Category(k)) > 0;
    return n;
}

// A reaction counts when it starts: playing now, not the frame before.
void CountStart(bool now, bool& was, int& count)
{
    if (now && !was) ++count;
    was = now;
}

void ReadCrew(const GCLib::CrewAnimationsBehaviour& crew, int member, CarRace& now)
{
    (member == 0 ? now.driverClips : now.codriverClips) = crew.GetRecordCount();
    // The drawn bones against their rest: the turn of their up and forward axes.
    const GCLib::CrewSkeletonPose& skeleton = crew.GetSkeleton();
    if (skeleton.GetBoneCount() > 0) {
        float most = 0.0f;
        for (size_t i = 0; i < skeleton.GetBoneCount(); ++i) {
            const GMatrix drawn = GCLib::GetObjectDrivingMatrix(skeleton.GetBoneObject(i));
            const GMatrix& rest = skeleton.GetBoneRest(i);
            most = std::max({most, AngleBetween(Row(drawn, 1), Row(rest, 1)), AngleBetween(Row(drawn, 2), Row(rest, 2))});
        }
        now.bones[member] = skeleton.GetBoneCount();
        ++now.boneFrames[member];
        now.boneTurn[member] = std::max(now.boneTurn[member], most);
        if (most > 0.5f) {
            ++now.bonesMoved[member];
            if (member == 0 && now.handsNow) ++now.movedWithHands;
        }
    }
    (member == 0 ? now.driverCategories : now.codriverCategories) = Categories(crew);
    CountStart(crew.IsBumpPlaying(), now.bumpWas[member], now.bumps);
    CountStart(crew.IsCrashPlaying(), now.crashWas[member], now.crashes);
    if (const auto* codriver = dynamic_cast<const GCLib::CrewCodriverBehaviour*>(&crew))
        CountStart(codriver->IsPaceNotePlaying(), now.noteWas, now.paceNotes);
}

void ReadPedals(const GCLib::LeverBehaviour& levers, CarRace& now)
{
    auto turned = [](const GCLib::PoseObject& pose) {
        return pose.object ? AngleBetween(Row(GCLib::GetObjectDrivingMatrix(pose.object), 0), Row(pose.rest, 0)) : 0.0f;
    };
    if (!levers.GetLeftLever().object && !levers.GetRightLever().object) return;
    now.pedals = true;
    now.clutch = std::max(now.clutch, turned(levers.GetLeftLever()));
    now.brake = std::max(now.brake, turned(levers.GetRightLever()));
}

// The draws of the frame in the crew's materials (the suits and helmets of the car's scene):
// the material in force is the one the drawer last began or applied. Each piece counts once in
// the picture and once in the shadow map, however many of the map's cascades it is cast into.
int CrewPiecesDrawn(const ZUN::CRenderDevice& device)
{
    static const uint64_t kSuit = ZUN::Hash64("Suit@TestCarCrew"), kHelmet = ZUN::Hash64("Helmet@TestCarCrew");
    const ZUN::Material* material = nullptr;
    int pieces = 0;
    std::vector<std::array<float, 7>> cast;
    for (const ZUN::RenderEvent& e : device.GetEvents()) {
        if ((e.kind == ZUN::RenderEventKind::kTechniqueBegin ||
             (e.kind == ZUN::RenderEventKind::kParameters && e.flags == ZUN::kParametersMaterial)) &&
            e.subject)
            material = static_cast<const ZUN::Material*>(e.subject);
        else if (e.kind == ZUN::RenderEventKind::kDraw && material &&
                 (material->GetNameId() == kSuit || material->GetNameId() == kHelmet)) {
            if (e.HasBufferDraw() && e.GetBufferDraw().shadowCaster) {
                const ZUN::SBufferDraw& d = e.GetBufferDraw();
                // A piece is its stretch of its buffer where it stands.
                const std::array<float, 7> piece{float(uintptr_t(d.pBuffer) & 0xFFFFFF), float(d.firstVertex),
                                                 float(d.startIndex), float(d.indexCount), d.world.m[3][0],
                                                 d.world.m[3][1], d.world.m[3][2]};
                if (std::find(cast.begin(), cast.end(), piece) != cast.end()) continue;
                cast.push_back(piece);
            }
            ++pieces;
        }
    }
    return pieces;
}

void ReadCarBehaviours()
{
    const CAbsRace* race = CurrentRace.Get();
    CarRace* entry = s_carBehaviourRaces.Follow(race);
    const VData* player = race ? race->GetHumanVData(0) : nullptr;
    CXR_BaseVehicle* vehicle = player ? player->vehicle : nullptr;
    const CXR_PhysicsComponent* physics = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
    if (!physics || !entry) return;
    CarRace& now = *entry;
    GCLib::GraphicComponentInterface* graphics = vehicle->GetGraphicComponent();
    auto child = [](GCLib::GraphicComponentInterface* parent, const char* key) {
        return parent ? parent->FindChildComponent(ZUN::CObjectId(key)) : nullptr;
    };
    GCLib::GraphicComponentInterface* body = child(graphics, "Vehicle");
    if (const auto* antenna = FindBehaviourOfClass<GCLib::AntennaBehaviour>(body, GCLib::AntennaBehaviour::kClassId))
        ReadAntenna(*antenna, *physics, now);
    if (const auto* ik = FindBehaviourOfClass<GCLib::DriverIKBehaviour>(body, GCLib::DriverIKBehaviour::kClassId))
        ReadDriver(*ik, now);
    const char* members[2] = {"Driver", "Codriver"};
    const uint32_t crewClasses[2] = {GCLib::CrewDriverBehaviour::kClassId, GCLib::CrewCodriverBehaviour::kClassId};
    for (int m = 0; m < 2; ++m) {
        GCLib::GraphicComponentInterface* crew = child(graphics, members[m]);
        if (const auto* animations = FindBehaviourOfClass<GCLib::CrewAnimationsBehaviour>(crew, crewClasses[m]))
            ReadCrew(*animations, m, now);
    }
    GCLib::GraphicComponentInterface* cockpit = vehicle->GetCockpitGraphicComponent();
    GCLib::GraphicComponentInterface* inside = child(cockpit, "CockpitTag");
    if (const auto* levers = FindBehaviourOfClass<GCLib::LeverBehaviour>(inside, GCLib::LeverBehaviour::kClassId))
        ReadPedals(*levers, now);
    if (const ZUN::CRenderDevice* device = RaceEntriesBase::RenderDeviceOf(race)) {
        const int pieces = CrewPiecesDrawn(*device);
        if (pieces > 0) ++now.crewDrawnFrames;
        now.crewMostPieces = std::max(now.crewMostPieces, pieces);
    }
}

int Percent(int part, int whole) { return whole > 0 ? int(100LL * part / whole) : 0; }

void PrintCarBehaviours(std::FILE* out)
{
    std::string antenna, crew, animations, pedals, bones;
    auto add = [](std::string& line, const char* text) { line += (line.empty() ? "" : "; ") + std::string(text); };
    for (size_t i = 0; i < s_carBehaviourRaces.GetEntries().size(); ++i) {
        const CarRace& r = s_carBehaviourRaces.GetEntries()[i];
        char text[320];
        if (r.antennaFrames) {
            std::snprintf(text, sizeof text,
                          "race %zu: %d antenna(s), %d frames, swayed over 2 degrees in %d (up to %.0f), its top bone "
                          "along the rod in %d (%d %%)",
                          i + 1, r.antennas, r.antennaFrames, r.swayFrames, r.tipSway, r.boneAlongRod,
                          Percent(r.boneAlongRod, r.swayFrames));
            add(antenna, text);
        }
        if (r.posedFrames) {
            std::snprintf(text, sizeof text,
                          "race %zu: the driver's arms posed in %d frames, hands on the wheel in %d (%d %%), the wheel "
                          "turned up to %.1f degrees",
                          i + 1, r.posedFrames, r.handsOnWheel, Percent(r.handsOnWheel, r.posedFrames), r.wheelTurn);
            std::string entry = text;
            std::snprintf(text, sizeof text, ", the crew's meshes drawn in %d frames (up to %d pieces)", r.crewDrawnFrames,
                          r.crewMostPieces);
            entry += text;
            add(crew, entry.c_str());
        }
        if (r.boneFrames[0] || r.boneFrames[1]) {
            std::snprintf(text, sizeof text,
                          "race %zu: the driver's %zu bone(s) off their rest in %d of %d frames (up to %.1f degrees), "
                          "the co-driver's %zu in %d of %d (up to %.1f), the hands on the wheel in %d of the driver's %d",
                          i + 1, r.bones[0], r.bonesMoved[0], r.boneFrames[0], r.boneTurn[0], r.bones[1], r.bonesMoved[1],
                          r.boneFrames[1], r.boneTurn[1], r.movedWithHands, r.bonesMoved[0]);
            add(bones, text);
        }
        if (r.driverClips || r.codriverClips) {
            std::snprintf(text, sizeof text,
                          "race %zu: driver %zu clip(s) in %d categories, co-driver %zu in %d; bumps %d, crashes %d, "
                          "pace-note reactions %d",
                          i + 1, r.driverClips, r.driverCategories, r.codriverClips, r.codriverCategories, r.bumps,
                          r.crashes, r.paceNotes);
            add(animations, text);
        }
        if (r.pedals) {
            std::snprintf(text, sizeof text, "race %zu: clutch up to %.1f degrees, brake up to %.1f degrees", i + 1,
                          r.clutch, r.brake);
            add(pedals, text);
        }
    }
    if (!antenna.empty()) std::fprintf(out, "Qel2 antenna: %s\n", antenna.c_str());
    if (!crew.empty()) std::fprintf(out, "Qel2 crew: %s\n", crew.c_str());
    if (!bones.empty()) std::fprintf(out, "Qel2 crew: IK over the clips: %s\n", bones.c_str());
    if (!animations.empty()) std::fprintf(out, "Qel2 crew animations: %s\n", animations.c_str());
    if (!pedals.empty()) std::fprintf(out, "Qel2 pedals: %s\n", pedals.c_str());
}

const bool s_carBehavioursReportAdded =
    ProgramReportLines::AddFrameReader(&ReadCarBehaviours) && ProgramReportLines::Add(&PrintCarBehaviours);

} // namespace
