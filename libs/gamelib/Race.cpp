#include "libs/gamelib/Race.h"

#include "libs/gamelib/IRaceViewManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/input/InputPeripheral.h"
#include "game/input/InputPeripheralFilter.h"
#include "game/race/animators/ClothManager.h"
#include "game/race/trackobjects/CollidableObjectManager.h"
#include "game/race/trackobjects/CollidableObjectManagerThreadSync.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/Terrain.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/RaceCameraFocus.h"
#include "libs/gamelib/ExhaustHeat.h"
#include "libs/gamelib/RoadHeatShimmer.h"
#include "libs/gamelib/TrackLightProbePlace.h"
#include "libs/gamelib/RaceGraphics.h"
#include "libs/gamelib/ChallengePhantomPlayer.h"
#include "libs/gamelib/ChallengePhantomRecorder.h"
#include "libs/gamelib/ChallengeRules.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/gamelib/GridPlacer.h"
#include "libs/gamelib/AIComponent.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/PropertyValueText.h"
#include "libs/genericlib/ReportSink.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/physics/Wheel.h"
#include "libs/zunutils/SceneFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/StreamingManager.h"
#include "platform/engine/String.h"
#include "platform/engine/InputManager.h"

namespace {

const ZUN::LogContext s_trackLog("/GAME/RACE");

// Bits of the physics state word that keep a slot's input out of its car: driven by the
// computer, or held by the race.
constexpr uint16_t kStateNoLocalInput = 0x0002 | 0x0020;

ZUN::TString ElementName(const CXR_XmlElement& e) { return ZUN::Utf16ToUtf8(e.GetNameView()); }

// An element's text as 8-bit characters, at most 31 of them.
ZUN::TString LaneText(const CXR_XmlElement& e)
{
    // An element without content gives an empty text, which ReadCheckpoints turns into an empty
    // id, marking the lane as unused.
    if (!e.GetFirstChild()) return {};
    ZUN::TString text = ZUN::Utf16ToUtf8(e.GetValue());
    if (text.size() > 31) text.resize(31);
    return text;
}

// The fallback stands in for a missing or empty attribute, for text that does not begin with a
// number and for infinite or NaN values. Text after a number is ignored, so "12.5m" reads as 12.5.
float RaceFloatAttribute(const CXR_XmlElement& e, const char16_t* name, float fallback)
{
    const char16_t* text = e.GetAttribute(name);
    if (!text || !*text) return fallback;
    const ZUN::TString narrow = ZUN::Utf16ToUtf8(text);
    char* end = nullptr;
    const float v = std::strtof(narrow.c_str(), &end);
    return end != narrow.c_str() && std::isfinite(v) ? v : fallback;
}

// Visits the direct child elements in document order and passes over text and other nodes. A
// return inside the callback ends the work on that child alone, which the readers below use as a
// "continue".
template <typename F>
void ForEachElementOf(const CXR_XmlElement& e, F&& f)
{
    for (const CXR_XmlElement* c = e.GetFirstChild(); c; c = c->GetNextSibling())
        if (c->IsElement()) f(*c);
}

// The lanes' elements, in the order of the lane table.
constexpr const char* kLaneElements[CRace::kLaneCount] = {"ABTrack", "ACTrack", "BATrack",
                                                           "BCTrack", "CATrack", "CBTrack"};
// From and to segments of each lane.
constexpr int kLaneSegments[CRace::kLaneCount][2] = {{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}};

} // namespace

CRace::CRace()
{
    // Only the transfer step's activation makes a race current.
    CurrentRace = nullptr;
}

// The ghosts go first because the recorder was handed the player's physics and results and the
// track surface. The markers are taken out of the registry before they are deleted, since the
// registry holds their bare pointer.
CRace::~CRace()
{
    DestroyGhosts();
    UnpublishMarkers();
    MemDeleteObject(m_pMarkers);
    m_pMarkers = nullptr;
    StopControllerFeedback();
    // Another race may have been activated since, and its entry must stay.
    if (CurrentRace == this) CurrentRace = nullptr;
    ZUN::Streaming::Manager::GetInstance()->StopRunning();
    // The cameras stop driving the world's camera before the world can go.
    if (IRaceViewManager* views = GetRaceViewManager()) views->SetViewCamera(nullptr);
    // ... nor hands it their after effects, which go with them.
    if (m_pWorld && GetCameraManager() &&
        m_pWorld->GetPendingAfterEffects() == &GetCameraManager()->GetContext().afx)
        m_pWorld->SetPendingAfterEffects(nullptr, nullptr);
    // The race is over for its world: it stops drawing and its own syncs leave the engine.
    if (m_pWorld) {
        m_pWorld->Deactivate();
        // Its animated objects' sounds go back before the race's sounds go.
        m_pWorld->ClearAnimatedObjects();
        m_pWorld->RemoveThreadSyncs();
        m_pWorld->LeaveEngine();
    }
    // This comes last because the steps above still work on m_pWorld; it drops the reference the
    // race holds.
    SetGameWorld(nullptr);
}

// The race keeps one counted reference to its world. The new world's reference is taken before the
// old one is released, so passing the world already held cannot drop its count to zero in between.
// Passing null just lets go. The overprint is detached in every case, also when the same world is
// set again.
void CRace::SetGameWorld(ZUN::CGameWorld* world)
{
    // The world stops playing back the race's overprint before the race can go.
    if (m_pWorld && m_pWorld->GetOverprint3D() == &m_oOverprint3D) m_pWorld->SetOverprint3D(nullptr);
    if (world) ZUN::ObjectRef::AddRef(world);
    if (m_pWorld) ZUN::ObjectRef::Release(m_pWorld);
    m_pWorld = world;
}

void CRace::Report(const std::string& line)
{
    // The line goes through "%s" because it can hold file names and element text, where a percent
    // sign would otherwise be read as a format.
    s_trackLog.Log(1, "%s", line.c_str());
    m_loadReport += line;
    m_loadReport += '\n';
}

void CRace::SetTrackSurface(CollisionLib::Terrain* surface)
{
    // The surface is remembered even when there is no physics world yet to receive it; LoadMarkers
    // and the finish lines read it from here. A null surface is passed on to the physics world
    // like any other.
    m_pTrackSurface = surface;
    PhysicsSimulation* simulation = m_pVehicleManager ? m_pVehicleManager->GetPhysicsSimulation() : nullptr;
    if (Physics::World* world = simulation ? simulation->GetWorld() : nullptr) world->SetTerrain(surface);
}

// --- Track files

bool CRace::LoadDocument(const char* key, const char* what, bool (CRace::*read)(const void* root))
{
    // A race without a scene file, or a track that leaves this key empty, simply has no such
    // document, and that counts as success. False means that a named file could not be read or
    // that its reader refused it.
    const char* file = m_pSceneFile ? m_pSceneFile->GetValue(key) : "";
    if (!file || !*file) return true;
    CXR_XmlDoc* doc = GetXmlManager()->Open(file, true);
    const CXR_XmlElement* root = doc && GetXmlManager()->LoadDocument(doc, false) ? doc->GetRootElement() : nullptr;
    bool ok = root != nullptr;
    if (!root) Report(std::string(file) + ": the " + what + " under \"" + key + "\" cannot be read");
    else ok = (this->*read)(root);
    // The root element belongs to the document, so closing waits until the reader has returned. A
    // document that was opened but could not be loaded is closed here as well.
    if (doc) GetXmlManager()->Close(doc);
    return ok;
}

bool CRace::LoadCheckpoints()
{
    return LoadDocument("Checkpoints", "checkpoints", &CRace::ReadCheckpoints);
}

bool CRace::ReadCheckpoints(const void* rootPtr)
{
    // The values are written over those already in m_checkpoints: a lane or segment the file does
    // not mention keeps what it had. Elements with unknown names are passed over without a report.
    const auto& root = *static_cast<const CXR_XmlElement*>(rootPtr);
    const char* file = m_pSceneFile->GetValue("Checkpoints");
    ForEachElementOf(root, [&](const CXR_XmlElement& c) {
        const ZUN::TString name = ElementName(c);
        for (int lane = 0; lane < kLaneCount; ++lane) {
            if (name != kLaneElements[lane]) continue;
            const ZUN::TString text = LaneText(c);
            m_checkpoints.aLaneIds[lane] = text.empty() ? ZUN::CObjectId() : ZUN::CObjectId(std::string_view(text));
            return;
        }
        static const char* const kSegments[3] = {"SegmentA", "SegmentB", "SegmentC"};
        for (int s = 0; s < 3; ++s) {
            if (name != kSegments[s]) continue;
            ForEachElementOf(c, [&](const CXR_XmlElement& p) {
                if (ElementName(p) != "Checkpoint") return;
                const char16_t* idText = p.GetAttribute(u"id");
                const ZUN::TString id = idText ? ZUN::Utf16ToUtf8(idText) : ZUN::TString();
                // Each segment has two checkpoints; any other id would write past them.
                if (id != "0" && id != "1") {
                    Report(std::string(file) + ": " + kSegments[s] + " checkpoint id \"" + std::string(id) +
                           "\" is neither 0 nor 1; skipped");
                    return;
                }
                // Only "0" and "1" get this far, so whatever is not "1" is the first checkpoint.
                // If an id appears twice in a segment, the later element replaces the earlier one.
                Checkpoint& cp = m_checkpoints.aSegments[s].aCheckpoints[id == "1" ? 1 : 0];
                // A checkpoint without a readable value counts as 0, and so do its two offsets.
                cp.fValue = p.GetFloat(0.0f);
                cp.fGfxDeltaRight = RaceFloatAttribute(p, u"GfxDeltaRight", 0.0f);
                cp.fGfxDeltaLeft = RaceFloatAttribute(p, u"GfxDeltaLeft", 0.0f);
            });
            return;
        }
    });
    // The gates the race shows are those of the course's lane: the first one named.
    m_checkpointConfiguration.Clear();
    // Lanes are tried in table order and the first with an id wins. If CATrack alone is named,
    // that is lane 4 with the segments {2, 0}, so "from" is filled from SegmentC and "to" from
    // SegmentA. With no lane named the configuration stays empty.
    for (int lane = 0; lane < kLaneCount; ++lane) {
        if (m_checkpoints.aLaneIds[lane] == ZUN::CObjectId()) continue;
        CheckpointConfiguration::SegmentCheckpoint from[2], to[2];
        for (int i = 0; i < 2; ++i) {
            const Checkpoint& a = m_checkpoints.aSegments[kLaneSegments[lane][0]].aCheckpoints[i];
            const Checkpoint& b = m_checkpoints.aSegments[kLaneSegments[lane][1]].aCheckpoints[i];
            from[i] = {a.fValue, a.fGfxDeltaRight, a.fGfxDeltaLeft};
            to[i] = {b.fValue, b.fGfxDeltaRight, b.fGfxDeltaLeft};
        }
        m_checkpointConfiguration.BuildLane(from, to);
        break;
    }
    return true;
}

// Any negative distance is stored as -1, the mark for a pair without a place, and NaN ends up
// there too because its comparison fails. So -3 becomes -1 while 0 is kept as a real place. False
// is returned only for a pair number outside the table.
bool CRace::SetChallengeSignPlace(int pair, float distance)
{
    if (pair < 0 || pair >= kChallengeSignPairs) return false;
    m_afChallengeSignPlaces[pair] = distance >= 0.0f ? distance : -1.0f;
    return true;
}

bool CRace::GetChallengeSignPlace(int pair, float& distance) const
{
    // The negated comparison also turns away NaN. On false the caller's distance is left
    // untouched.
    if (pair < 0 || pair >= kChallengeSignPairs || !(m_afChallengeSignPlaces[pair] >= 0.0f)) return false;
    distance = m_afChallengeSignPlaces[pair];
    return true;
}

GateSplineMapper CRace::MakeGateSplineMapper() const
{
    CXR_PlayManager* play = m_pVehicleManager ? m_pVehicleManager->GetPlayManager() : nullptr;
    const CXR_SampledSpline* line = play ? play->GetTrackSpline(0) : nullptr;
    const CXR_SplineInfo* start = FindStartSample();
    if (!line || !start) return GateSplineMapper(nullptr, 0.0f, 0.0f);
    const MarkerSection* finish = m_pMarkers ? m_pMarkers->Find("FinishLines") : nullptr;
    const CXR_SplineInfo* end =
        finish && finish->Point.Count() > 0 ? line->FindNearestSample(finish->Point[0].Position) : nullptr;
    return GateSplineMapper(line, start->m_fDistanceToEnd, end ? end->m_fDistanceToEnd : 0.0f);
}

bool CRace::LoadExtraData()
{
    return LoadDocument("ExtraData", "extra data", &CRace::ReadExtraData);
}

bool CRace::ReadExtraData(const void* rootPtr)
{
    // Each value is read with the current one as its fallback, so a missing or unreadable
    // attribute changes nothing in m_extra. Problems in the AI element are reported but do not
    // make the document fail.
    const auto& root = *static_cast<const CXR_XmlElement*>(rootPtr);
    auto vector = [](const CXR_XmlElement& e, const char16_t* name, ZUN::GVector3& out) {
        const char16_t* text = e.GetAttribute(name);
        if (!text) return;
        // The text is parsed into a local vector first, so a text that fails halfway cannot leave
        // a partly written result in m_extra.
        ZUN::GVector3 v;
        if (ReadPropertyValue(ZUN::Utf16ToUtf8(text).c_str(), &v)) out = v;
    };
    ForEachElementOf(root, [&](const CXR_XmlElement& c) {
        if (ElementName(c) == "AI") {
            // The computer drivers' tuning of the track; a refused element keeps the last one.
            std::string why;
            if (m_pVehicleManager && !m_pVehicleManager->GetAITrackData().Read(c, &why)) Report("extra data: " + why);
            return;
        }
        if (ElementName(c) != "Game") return;
        ForEachElementOf(c, [&](const CXR_XmlElement& g) {
            const ZUN::TString name = ElementName(g);
            if (name == "ResultBackgroundCamera") {
                vector(g, u"Position", m_extra.ResultCameraPosition);
                vector(g, u"Interest", m_extra.ResultCameraInterest);
                vector(g, u"Up", m_extra.ResultCameraUp);
                m_extra.ResultCameraFocal = RaceFloatAttribute(g, u"Focal", m_extra.ResultCameraFocal);
            } else if (name == "RespawnData") {
                m_extra.RespawnDistance = RaceFloatAttribute(g, u"RespawnDistance", m_extra.RespawnDistance);
            } else if (name == "StartClockData") {
                const float hour = RaceFloatAttribute(g, u"StartClockHour", float(m_extra.StartClockHour));
                // Fractions are cut off, so 7.5 gives 7. Values such as -1 or 24 lie outside the
                // day and leave the former hour in place.
                if (hour >= 0.0f && hour < 24.0f) m_extra.StartClockHour = int32_t(hour);
            }
        });
    });
    return true;
}

void CRace::UnpublishMarkers()
{
    // The registry has one entry under this name, and another race may have put its own markers
    // there. The entry is removed only while it still points at this race's markers.
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    const ZUN::RegistryBinding* b = registry && m_pMarkers ? registry->Find(kMarkersName) : nullptr;
    if (b && b->pObject == m_pMarkers) registry->Unregister(kMarkersName);
}

// The race takes ownership of the markers given; null leaves it without any. The registry entry
// has to go before the old markers are deleted, or it would point at freed memory. The new markers
// are not published here, unlike those LoadMarkers reads. The markers already held must not be
// passed in, since they are deleted before the pointer is stored.
void CRace::ReplaceMarkers(Markers* markers)
{
    UnpublishMarkers();
    MemDeleteObject(m_pMarkers);
    m_pMarkers = markers;
}

bool CRace::LoadMarkers()
{
    // A track that names no markers file is reported only when the race has no markers from
    // elsewhere, and it still counts as success. A named file that cannot be read gives false.
    bool ok = true;
    const char* file = m_pSceneFile ? m_pSceneFile->GetValue("MarkersFile") : "";
    if (!file || !*file) {
        if (!m_pMarkers) Report("the track names no \"MarkersFile\": no starting grid or finish lines");
    } else {
        XmlMetadataSerializer loader;
        auto* markers = static_cast<Markers*>(loader.LoadObject(file, Markers::GetMetaClass()));
        if (!markers) {
            Report(std::string(file) + ": the markers cannot be read" +
                   (loader.GetError().empty() ? std::string() : ": " + loader.GetError()));
            ok = false;
        } else {
            // The old markers are given up only once the new ones have been read, so a file that
            // fails leaves the race with the markers it had. The registry gets the bare pointer
            // while the race stays the owner.
            UnpublishMarkers();
            MemDeleteObject(m_pMarkers);
            m_pMarkers = markers;
            if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry())
                registry->Insert(kMarkersName, m_pMarkers, Markers::GetMetaClass(), 0);
        }
    }
    // This runs whatever became of the markers. It needs the track surface and the cars to be
    // there already; a car without physics is skipped.
    if (m_pTrackSurface && m_pVehicleManager)
        for (int i = 0; i < m_pVehicleManager->GetVehicleCount(); ++i) {
            CXR_BaseVehicle* v = m_pVehicleManager->GetVehicle(i);
            if (CXR_PhysicsComponent* car = v ? v->GetPhysicsComponent() : nullptr) car->FollowTerrain(*m_pTrackSurface);
        }
    return ok;
}

// --- Lanes

bool CRace::FindLaneSegments(const ZUN::CObjectId& lane, float distance, float out[4]) const
{
    // Unused lanes have an empty id in the table, so an empty id asked for would match the first
    // of them.
    if (lane.IsEmpty()) return false;
    for (int l = 0; l < kLaneCount; ++l) {
        if (!m_checkpoints.aLaneIds[l].IsEqual(lane)) continue;
        const Segment& from = m_checkpoints.aSegments[kLaneSegments[l][0]];
        const Segment& to = m_checkpoints.aSegments[kLaneSegments[l][1]];
        out[0] = from.aCheckpoints[0].fValue;
        out[1] = from.aCheckpoints[1].fValue;
        // The second segment is measured back from the given distance, and its checkpoints are
        // taken in reverse so that the results run on in order. With a distance of 1000 and
        // checkpoints at 200 and 350, out[2] is 1000 - 350 = 650 and out[3] is 1000 - 200 = 800.
        out[2] = distance - to.aCheckpoints[1].fValue;
        out[3] = distance - to.aCheckpoints[0].fValue;
        return true;
    }
    return false;
}

bool CRace::FindLaneOffsets(const ZUN::CObjectId& lane, float first[4], float second[4]) const
{
    // The offsets come in the same order as the four values of FindLaneSegments, so entry i of
    // either array belongs to value i there. Both arrays are left untouched when the lane is not
    // found.
    if (lane.IsEmpty()) return false;
    for (int l = 0; l < kLaneCount; ++l) {
        if (!m_checkpoints.aLaneIds[l].IsEqual(lane)) continue;
        const Segment& from = m_checkpoints.aSegments[kLaneSegments[l][0]];
        const Segment& to = m_checkpoints.aSegments[kLaneSegments[l][1]];
        first[0] = from.aCheckpoints[0].fGfxDeltaRight;
        first[1] = from.aCheckpoints[1].fGfxDeltaRight;
        // Along with the reversed checkpoints of the second segment, the sides change places:
        // "first" holds the right offsets of the "from" segment and then the left ones of the "to"
        // segment, and "second" holds the opposite sides.
        first[2] = to.aCheckpoints[1].fGfxDeltaLeft;
        first[3] = to.aCheckpoints[0].fGfxDeltaLeft;
        second[0] = from.aCheckpoints[0].fGfxDeltaLeft;
        second[1] = from.aCheckpoints[1].fGfxDeltaLeft;
        second[2] = to.aCheckpoints[1].fGfxDeltaRight;
        second[3] = to.aCheckpoints[0].fGfxDeltaRight;
        return true;
    }
    return false;
}

// --- The race

bool CRace::Init(CAbsRaceSettings* settings)
{
    // Peripherals left from an earlier Init are freed here. The slot's pointer is cleared first if
    // it refers to one of them; a peripheral set from outside through SetInputPeripheral is kept.
    // The bound flag is cleared too, so that Start binds the new peripheral to its car.
    for (int i = 0; i < kMaxRaceVehicles; ++i) {
        if (m_apInput[i] == m_apOwnInput[i].get()) m_apInput[i] = nullptr;
        m_apOwnInput[i].reset();
        m_abOwnInputBound[i] = false;
    }
    if (!CAbsRace::Init(settings)) return false;
    int local = 0;
    for (int i = 0; i < settings->NumVehicles && i < kMaxRaceVehicles; ++i) {
        const VData* v = GetVData(i);
        const uint8_t flags = v ? v->flags : 0;
        // Only participants driven by a person on this machine get a peripheral; remote and
        // special ones are skipped and do not count towards "local".
        if (!(flags & CVehicleCfg::kFlagHuman) || (flags & (CVehicleCfg::kFlagRemote | CVehicleCfg::kFlagSpecial))) continue;
        int map = -1;
        ZUN::CInputManager* input = GetInputManager();
        // The nth local player takes the nth action map with this name, each search going on just
        // after the last hit. For the second player, with hits at 2 and 5, the loop searches from
        // 0, then from 3, and ends with 5. When there are too few maps the search stops with -1.
        for (int n = 0, from = 0; input && n <= local && from >= 0; ++n) {
            map = input->FindActionMap("GameActionMap", from);
            from = map < 0 ? -1 : map + 1;
        }
        ++local;
        auto peripheral = std::make_unique<InputPeripheral>();
        peripheral->SetActionMapIndex(map);
        peripheral->SetControlMode(GetInputMode());
        // The slot keeps a bare pointer. It stays valid through the move below because only the
        // ownership moves, not the object.
        SetInputPeripheral(i, peripheral.get());
        m_apOwnInput[i] = std::move(peripheral);
    }
    return true;
}

void CRace::SetInputPeripheral(int slot, InputPeripheral* peripheral)
{
    // The race does not own what is set here, so the peripheral must outlive its use in the slot
    // or be taken out with null. Slots out of range are ignored.
    if (slot >= 0 && slot < kMaxRaceVehicles) m_apInput[slot] = peripheral;
}

// The base keeps the mode and the peripherals now in the slots are switched at once. Peripherals
// made by a later Init start with the mode the race then reports.
void CRace::SetInputMode(int mode)
{
    CAbsRace::SetInputMode(mode);
    for (InputPeripheral* input : m_apInput)
        if (input) input->SetControlMode(mode);
}

void CRace::StepVehicle(int index)
{
    InputPeripheral* input = index >= 0 && index < kMaxRaceVehicles ? m_apInput[index] : nullptr;
    VData* v = GetVData(index);
    CXR_PhysicsComponent* car = v && v->vehicle ? v->vehicle->GetPhysicsComponent() : nullptr;
    if (!input || !car) return;
    // When the computer drives the car or the race holds it, the peripheral is not even read, and
    // the car's driver input stays as whoever controls it has left it.
    if ((car->GetState() & kStateNoLocalInput) || v->vehicle->SpecialHuman) return;
    input->Read(GetRaceCycleLength());
    car->GetDriverInput() = input->GetFilteredInput();
}

int CRace::HandleVehicleEvent(VData* v, int code, uintptr_t data)
{
    if (!v) return -1;
    const ChallengeRules* challenge = m_pSettings ? m_pSettings->m_pChallengeConfig : nullptr;
    // The count comes from the challenge's data and is capped at the size of the table, so an
    // index below it stays inside m_aTimeCheckpoints. Without a challenge it is 0, which rules out
    // every index.
    const int count = challenge ? int(challenge->m_iTimeCheckpointCount < int(ChallengeRules::kMaxTimeCheckpoints)
                                          ? challenge->m_iTimeCheckpointCount
                                          : int(ChallengeRules::kMaxTimeCheckpoints))
                                : 0;
    // The low 32 bits of the data are read as a signed number, so the index can be negative and is
    // checked at both ends before use.
    const int index = int(int32_t(data));
    switch (code) {
    case 102:
        // At a time checkpoint that sets or extends the time left, the challenge's end limit is
        // put back before the race ends. The last entry is accepted here, unlike in case 113.
        if (challenge && index >= 0 && index < count) {
            const int kind = challenge->m_aTimeCheckpoints[index].m_iKind;
            if (kind == ChallengeRules::kSetTimeLeft || kind == ChallengeRules::kExtendTimeLeft)
                m_fTimeLimit = challenge->m_fEndTimeLimit;
        }
        EndRaceNow();
        return 0;
    case 106: Notify(RaceEvent_Challenge106, 0); return 0;
    case 107: Notify(RaceEvent_Challenge107, 0); return 0;
    case 108: return 0; // the camera's motion reset waits for the race cameras
    // Two numbers share the payload: the low 16 bits of the data, with the car's index above them.
    // Data 5 from car 3 is sent as 0x00030005.
    case 109: Notify(RaceEvent_Relayed109, (data & 0xFFFF) | (uintptr_t(uint32_t(v->index)) << 16)); return 0;
    case 112: Notify(RaceEvent_WreckDelayOver, data); return 0;
    case 113: {
        // The last entry is the finish, which the time checkpoints never reach.
        if (!challenge || index < 0 || index >= count - 1) return 0;
        const ChallengeRules::TimeCheckpoint& cp = challenge->m_aTimeCheckpoints[index];
        if (cp.m_iKind == ChallengeRules::kSetTimeLeft)
            m_fTimeLimit = cp.m_fValue;
        else if (cp.m_iKind == ChallengeRules::kExtendTimeLeft)
            m_fTimeLimit = cp.m_fValue - m_fRaceClock + m_fTimeLimit;
        else
            return 0;
        // The car's own times start again together with the race clock, because the new limit
        // counts from zero. Checkpoints of other kinds have returned before this and leave all the
        // clocks running.
        if (v->results) {
            v->results->fRaceTime = 0.0f;
            v->results->fLapTime = 0.0f;
        }
        m_fRaceClock = 0.0f;
        return 0;
    }
    default: return CAbsRace::HandleVehicleEvent(v, code, data);
    }
}

void CRace::Start(int restart)
{
    // The race's own peripherals take their cars, which exist once the race is built, and
    // the race hears those cars' physics.
    for (int i = 0; i < kMaxRaceVehicles; ++i) {
        InputPeripheral* own = m_apOwnInput[i].get();
        // Each own peripheral is bound once per Init, so a restart does not bind it again. A slot
        // whose peripheral was replaced from outside is passed over, and a car that has no physics
        // yet is tried again at the next Start.
        if (!own || m_abOwnInputBound[i] || m_apInput[i] != own) continue;
        const VData* v = GetVData(i);
        CXR_PhysicsComponent* car = v && v->vehicle ? v->vehicle->GetPhysicsComponent() : nullptr;
        if (!car) continue;
        if (own->GetFilter()) own->GetFilter()->SetVehicle(car);
        car->AddObserver(this);
        m_abOwnInputBound[i] = true;
    }
    // Every car raced on this machine tells the race its laps, the computer drivers' too: on
    // a circuit the race counts their laps and finishes them after the last one, as it does
    // its players' (a remote car's laps come from its own machine).
    for (int i = 0; i < GetNumVehicles(); ++i) {
        const VData* v = GetVData(i);
        CXR_PhysicsComponent* car = v && v->vehicle && !v->IsRemote() ? v->vehicle->GetPhysicsComponent() : nullptr;
        if (car) car->AddObserver(this);
    }
    CAbsRace::Start(restart);
    PlaceOnStartingGrid();
    // The pages drawn in the scene read the race through their managers' values.
    m_oOverprint3D.PublishObject("Race", this);
    // The co-drivers start from where the play rules now place their cars.
    if (m_pVehicleManager)
        m_pVehicleManager->PrepareCodrivers(m_pSceneFile ? m_pSceneFile->GetValue("CodriverPacenotesList") : nullptr);
    if (m_pVehicleManager)
        m_pVehicleManager->PrepareReverb(m_pSceneFile ? m_pSceneFile->GetValue("SfxReverbPreset") : nullptr);
    // The course's markers are placed now the race stands at its start.
    CallCallbacks(0);
}

void CRace::OnPaused()
{
    CAbsRace::OnPaused();
    SetGraphicsMode(false);
}

void CRace::OnResumed()
{
    CAbsRace::OnResumed();
    SetGraphicsMode(false);
}

void CRace::RestartFlow()
{
    CAbsRace::RestartFlow();
    // Both requests are dropped, so a restart asked for before this point is not carried out a
    // second time.
    m_bRestartRequestA = m_bRestartRequestB = false;
}

void CRace::ChangeStateByType(int type)
{
    if (m_pFlow) m_pFlow->ChangeStateByType(type);
}

void CRace::CompleteRestart()
{
    ChangeStateByType(1);
    // An online race only changes its state here and does not start itself again.
    if (IsRestartRequested() && !IsOnline()) Start(0);
}

void CRace::OnPrePhysics()
{
    // The request is looked at before the flags are cleared on the next line, so it counts for
    // this step alone. Only a quick race is completed from here; in other race types the flags are
    // simply dropped.
    if (IsRestartRequested() && m_pSettings && (m_pSettings->RaceType & EQuickRace)) CompleteRestart();
    m_bRestartRequestA = m_bRestartRequestB = false;
    if (GetCurrentStateType() == 1) ChangeStateByType(2);
}

void CRace::RestartVehicleRun(bool countAttempt, int slot)
{
    Notify(RaceEvent_RunRestart, 0);
    const int type = m_pSettings ? int(m_pSettings->RaceType) : 0;
    // Only time attacks and qualifications set a single car back to the start. Other race types
    // just send their events, the second one only when online.
    if (!(type & (ETimeAttack | EQualifications))) {
        if (IsOnline()) Notify(RaceEvent_RunRestartedAtStart, 0);
        return;
    }
    VData* v = nullptr;
    // Slot -1 stands for the first human player, and only this way of calling sends the event that
    // carries the vehicle.
    if (slot == -1) {
        v = GetHumanVData(0);
        if (v) Notify(RaceEvent_RunRestartedAtStart, uintptr_t(v->vehicle));
    } else {
        v = GetVData(slot);
    }
    if (!v || !v->vehicle) return;
    CXR_BaseVehicle& vehicle = *v->vehicle;
    CXR_PlayComponent* play = vehicle.GetPlayComponent();
    CXR_PhysicsComponent* physics = vehicle.GetPhysicsComponent();
    const bool online = IsOnline();
    // The count is first raised to the highest reached so far, so that a new attempt continues
    // from there. With Attempts at 2 and MaxAttempts at 3 it becomes 3, and if the restart counts
    // as an attempt both then become 4. Counting stops at INT16_MAX rather than overflow.
    if (play && play->Attempts < play->MaxAttempts) play->Attempts = play->MaxAttempts;
    // Tyres are renewed only in an offline run whose car has the mode flag for it; online they
    // keep their wear.
    if (physics && (physics->ModeFlags & CXR_PhysicsComponent::kModeResetTyres) && !online)
        for (int w = 0; w < physics->GetWheelCount(); ++w)
            if (Physics::Wheel* wheel = physics->GetWheel(w)) wheel->ResetTyreCondition();
    if ((type & ETimeAttack) && v->results) v->results->fLapTime = 0.0f;
    PutVehicleAtStart(vehicle);
    if (type & EQualifications) {
        if (play && play->AttemptCounts && countAttempt && play->Attempts < INT16_MAX) {
            ++play->Attempts;
            if (play->Attempts > play->MaxAttempts) play->MaxAttempts = play->Attempts;
        }
        v->restarted = true;
    }
    // The run is driven alone: the cars kept out of rivalry leave the road.
    if (!online || (type & ETimeAttack))
        for (int i = 0; m_pVehicleManager && i < m_pVehicleManager->GetVehicleCount(); ++i) {
            CXR_BaseVehicle* other = m_pVehicleManager->GetVehicle(i);
            const CXR_PhysicsComponent* p = other && other != &vehicle ? other->GetPhysicsComponent() : nullptr;
            if (p && (p->GetState() & CXR_AIComponent::kFlagNoRival)) {
                other->Visible = false;
                other->ActiveFlag = false;
            }
        }
}

const CXR_SplineInfo* CRace::FindStartSample() const
{
    CXR_PlayManager* play = m_pVehicleManager ? m_pVehicleManager->GetPlayManager() : nullptr;
    const CXR_SampledSpline* line = play ? play->GetTrackSpline(0) : nullptr;
    if (!line) return nullptr;
    const MarkerSection* grid = m_pMarkers ? m_pMarkers->Find("StartingGrid") : nullptr;
    if (grid && grid->Point.Count() > 0) return line->FindNearestSample(grid->Point[0].Position);
    return &line->GetSample(0);
}

bool CRace::PutVehicleAtStart(CXR_BaseVehicle& vehicle)
{
    // Returns false without touching the rules or the driver when there is no line, no start
    // sample or no place found on the line. A car without an AI component is still placed and
    // gives true.
    CXR_PlayManager* play = m_pVehicleManager ? m_pVehicleManager->GetPlayManager() : nullptr;
    const CXR_SampledSpline* line = play ? play->GetTrackSpline(0) : nullptr;
    const CXR_SplineInfo* start = FindStartSample();
    if (!line || !start) return false;
    // A rolling start from 100 m before the start sample; the others stay where they are.
    const CXR_SplineInfo* at = GridPlacer::PlaceOneAlongSpline(*line, *start, kRollingStartDistance, vehicle);
    if (!at) return false;
    // The run starts again from there.
    if (CXR_PlayComponent* p = vehicle.GetPlayComponent()) {
        // The play rules first find their splines at the new place and are then reset; otherwise
        // the run would begin from the spot the car has just left.
        p->BindSplines(at->m_vPosition);
        p->Reset();
    }
    if (auto* ai = dynamic_cast<CXR_AIComponent*>(vehicle.GetAIComponent())) {
        if (vehicle.Remote) {
            // A remote car is not handed to the computer on this machine, so its AI component is
            // set to human driven.
            ai->SetHumanDriven();
        } else {
            // The computer drives the run-up, then hands the car back.
            if (const CXR_SampledSpline* own = ai->GetLine(ai->GetCurrentLine()))
                ai->GetFollower().Reset(own, at->m_vPosition);
            ai->SetAIDriven();
            ai->EnterStart();
            // Only a local player's car is handed back, and not when the computer is set to drive
            // the players too. The mark below holds the AI's race time at this moment, from which
            // the run-up can be measured.
            ai->DelayedHandOver = vehicle.LocalHuman && !CXR_AIComponent::ComputerDrivesPlayers();
            ai->HandOverMark = ai->RaceTime;
        }
    }
    return true;
}

void CRace::Activate()
{
    if (m_pWorld && m_pSettings) m_pWorld->SetWeather(m_pSettings->Weather);
    // From here on this is the race that code reading CurrentRace sees, and its phantoms become
    // the current register with it.
    CurrentRace = this;
    PhantomsRegister::SetCurrent(&GetPhantoms());
    // On the main thread, once the cars exist and before their first start builds their
    // sound inputs: each car's sound from its data, with the track's environment sounds.
    if (m_pVehicleManager)
        m_pVehicleManager->SetupRaceSounds(m_pSceneFile ? m_pSceneFile->GetValue("PosedSoundScript") : nullptr);
    // The environment's mobile sounds exist now: the world's animated objects take theirs.
    if (m_pWorld && m_pWorld->GetSourceWorld()) m_pWorld->FindAnimatedObjectSounds();
}

void CRace::SetupCameras()
{
    IRaceViewManager* views = GetRaceViewManager();
    if (!views) return;
    CXR_PlayManager* play = m_pVehicleManager ? m_pVehicleManager->GetPlayManager() : nullptr;
    const CXR_SampledSpline* line = play ? play->GetTrackSpline(0) : nullptr;
    // The camera library knows the weathers by name.
    const char* weather = "Sunny";
    // A weather with another name, or a race without settings, keeps "Sunny".
    for (const char* name : {"Sunny", "Wet", "Cloudy", "Rainy"})
        if (m_pSettings && m_pSettings->Weather == ZUN::CObjectId(name)) weather = name;
    views->LoadRaceCameras(this, line, m_pSceneFile, weather, kCamerasFile, kOrbitCameraFile);
    // The race world's scenes are drawn through the camera the race cameras drive.
    if (m_pWorld && m_pWorld->GetCurrentCamera()) views->SetViewCamera(m_pWorld->GetCurrentCamera());
    views->FollowPlayerVehicle(true);
}

void CRace::OnViewUpdated(const ZUN::GVector3& eye, const ZUN::GVector3& target)
{
    // The eye and target are stored for the world's thread data on each call. A world or player
    // missing here just leaves out the steps that need them.
    if (CThreadWorldData* data = m_pWorld ? m_pWorld->GetThreadWorldData() : nullptr) data->StoreVectors(eye, target);
    // The world's effects focus on the player's car, whichever car the cameras follow.
    const VData* player = GetHumanVData(0);
    if (player && player->vehicle) RaceCameraFocus::Apply(m_pWorld, player->vehicle->GetPhysicsComponent());
    // Under a sunny climate the air shimmers over the road ahead of the player's car.
    if (player && player->vehicle) RoadHeatShimmer::Apply(m_pWorld, player->vehicle->GetPhysicsComponent(), eye, target);
    // Each running car's exhaust heats the air behind its tail.
    for (int i = 0; i < kMaxRaceVehicles; ++i) {
        const VData* v = m_apVData[i];
        if (!v || !v->vehicle) continue;
        std::string error;
        ExhaustHeat::Apply(m_pWorld, *v->vehicle, &error);
        const void* car = v->vehicle;
        // This runs on every view update, so the cars already reported are remembered by address
        // and each is reported once. The address is only compared. A second, different error of
        // the same car is not reported.
        if (!error.empty() && std::find(m_exhaustErrorsReported.begin(), m_exhaustErrorsReported.end(), car) ==
                                  m_exhaustErrorsReported.end()) {
            m_exhaustErrorsReported.push_back(car);
            Report(error);
            // The race runs on without that car's heat; whoever runs the game is told which
            // file and key to mend.
            ReportSink::Send("race", error);
        }
    }
    // The light along the track lights the cars as the stretch the player's car is on.
    if (const CXR_PlayComponent* play = player && player->vehicle ? player->vehicle->GetPlayComponent() : nullptr)
        TrackLightProbePlace::Apply(m_pWorld, play->GetSpline(), play->GetLineDistanceToEnd());
    // The race camera's after effects (the stage's look, its haze, its motion blur) are the
    // world's from its next synchronisation; photo mode hands its own camera's while open.
    if (m_pWorld && GetCameraManager()) m_pWorld->SetPendingAfterEffects(&GetCameraManager()->GetContext().afx, nullptr);
}

void CRace::PrepareWorld()
{
    // The ready flag makes this a one-time step. It is set before the observers are told, so they
    // find a world whose scenes and overprint have been set up.
    if (!m_pWorld || m_pWorld->m_bWorldReady) return;
    m_pWorld->SetupRaceScenes();
    m_pWorld->ActivateForRace();
    m_pWorld->m_bWorldReady = true;
    SetupOverprint3D();
    NotifyObservers(&RaceLifeCycleEventsObserver::OnWorldReady);
}

void CRace::ResetGraphics()
{
    RaceConstruction::RaceGraphics* graphics = m_pVehicleManager ? m_pVehicleManager->GetRaceGraphics() : nullptr;
    if (!graphics) return;
    graphics->ResetGraphics();
    // The graphics mode is forced only when there were graphics to reset.
    SetGraphicsMode(true);
}

void CRace::SetupOverprint3D()
{
    // A world without an engine belongs to a race stepped without drawing (the tools' races
    // on a thread manager alone): there are no labels to draw, and nothing is missing.
    if (!m_pWorld->GetEngine()) return;
    std::string why;
    // Problems here are reported and the race goes on. A failed setup leaves the world without an
    // overprint, while a page list that cannot be loaded still lets the other list be drawn.
    if (!m_oOverprint3D.Setup(m_pWorld->GetEngine(), &why)) {
        Report(why);
        return;
    }
    // The labels drawn with the scene's depth, then the ones drawn over everything.
    const char* lists[Overprint3DContainer::kPageManagerCount] = {
        m_pSettings ? m_pSettings->m_szOverprintList : nullptr,
        m_pSettings ? m_pSettings->m_szOverprintListNoZBuffer : nullptr};
    for (int i = 0; i < Overprint3DContainer::kPageManagerCount; ++i) {
        why.clear();
        if (lists[i] && *lists[i] && !m_oOverprint3D.LoadPageList(i, lists[i], &why)) Report(why);
    }
    m_oOverprint3D.SetActive(true);
    m_pWorld->SetOverprint3D(&m_oOverprint3D);
}

bool CRace::PlaceOnStartingGrid()
{
    // The error text doubles as the result: it is cleared here, filled by the grid placer, and an
    // empty one at the end means success. Without a vehicle manager there is nothing to place,
    // which counts as success.
    m_gridError.clear();
    if (!m_pVehicleManager) return true;
    const MarkerSection* finish = m_pMarkers ? m_pMarkers->Find("FinishLines") : nullptr;
    const MarkerSection* grid = m_pMarkers ? m_pMarkers->Find("StartingGrid") : nullptr;
    if (finish)
        if (CXR_PlayManager* play = m_pVehicleManager->GetPlayManager()) {
            // The number of finish lines is set before the lines are registered by index, and both
            // happen before StartRace below.
            play->SetFinishLineCount(int(finish->Point.Count()));
            for (size_t i = 0; i < finish->Point.Count(); ++i) play->RegisterFinishLine(int(i), finish->Point[i].Position);
        }
    // The cars the grid's markers cannot hold stand behind its last one.
    if (grid && grid->Point.Count() > 0 && !GridPlacer::PlaceOnGrid(*m_pVehicleManager, *grid, &m_gridError))
        Report(m_gridError);
    // The play rules start from where the vehicles now stand.
    if (CXR_PlayManager* play = m_pVehicleManager->GetPlayManager()) {
        // Start point, hole shot, jumps and change zones are all handed over before StartRace, and
        // the computer drivers start after that, once the play rules are running.
        if (grid && grid->Point.Count() > 0) play->SetStartPoint(grid->Point[0].Position);
        const MarkerSection* hole = m_pMarkers ? m_pMarkers->Find("HoleShot") : nullptr;
        if (hole && hole->Point.Count() > 0) play->SetHoleShot(hole->Point[0].Position);
        LoadJumps(*play);
        SetupChangeZones(*play);
        play->StartRace();
    }
    m_pVehicleManager->StartAI();
    return m_gridError.empty();
}

void CRace::LoadJumps(CXR_PlayManager& play) const
{
    // The list is emptied first, as this runs at each start and would otherwise add the same jumps
    // again.
    play.ClearJumps();
    const MarkerSection* jumps = m_pMarkers ? m_pMarkers->Find("Jumps") : nullptr;
    if (!jumps) return;
    for (int line = 0; line < CXR_PlayManager::kSplineCount; ++line) {
        const CXR_SampledSpline* spline = play.GetTrackSpline(line);
        if (!spline) continue;
        // Each pair of points spans a take-off across the road; the line must pass between.
        for (size_t i = 0; i + 1 < jumps->Point.Count(); i += 2) {
            const ZUN::GVector3 a = jumps->Point[i].Position, b = jumps->Point[i + 1].Position;
            const CXR_SplineInfo* at = spline->FindNearestSample((a + b) * 0.5f);
            if (!at) continue;
            const ZUN::GVector3 side = at->GetSideXZ(*spline);
            // Both points are measured along the road's sideways direction from the line, in the
            // ground plane, with height left out.
            const float first = (a.x - at->m_vPosition.x) * side.x + (a.z - at->m_vPosition.z) * side.z;
            const float second = (b.x - at->m_vPosition.x) * side.x + (b.z - at->m_vPosition.z) * side.z;
            // The line passes between the points when the first lies on the negative side and the
            // second on the positive one. Offsets of -3 and 4 give a jump reaching 3 and 4 to the
            // two sides; 2 and 9 lie on the same side and give none, and neither do 4 and -3, so
            // the order within a pair matters.
            if (first < 0.0f && second > 0.0f) play.AddJump(line, {at->m_fDistanceToEnd, -first, second});
        }
    }
}

void CRace::SetupChangeZones(CXR_PlayManager& play) const
{
    const MarkerSection* zones = m_pMarkers ? m_pMarkers->Find("ChangeZone") : nullptr;
    // There is room for two points per zone, and points beyond the last zone are left out.
    ZUN::GVector3 points[2 * CXR_PlayManager::kMaxChangeZones];
    int count = 0;
    if (zones)
        for (size_t i = 0; i < zones->Point.Count() && count < 2 * CXR_PlayManager::kMaxChangeZones; ++i)
            points[count++] = zones->Point[i].Position;
    // The call is made with a count of 0 as well, so the play rules are told when a track has no
    // zones.
    play.SetChangeZones(points, count);
}

bool CRace::LoadTrackLines()
{
    const char* file = m_pSceneFile ? m_pSceneFile->GetValue("BufFile") : "";
    CXR_PlayManager* play = m_pVehicleManager ? m_pVehicleManager->GetPlayManager() : nullptr;
    // With no file named, or no play manager to hold the lines, there is nothing to load and that
    // is no error.
    if (!file || !*file || !play) return true;
    std::string error;
    if (play->LoadSplines(file, &error)) {
        BuildFinishLines();
        BuildDrivePath();
        return true;
    }
    Report(error);
    return false;
}

void CRace::BuildFinishLines()
{
    const MarkerSection* finish = m_pMarkers ? m_pMarkers->Find("FinishLines") : nullptr;
    CXR_PlayManager* play = m_pVehicleManager ? m_pVehicleManager->GetPlayManager() : nullptr;
    RaceConstruction::RaceGraphics* graphics = m_pVehicleManager ? m_pVehicleManager->GetRaceGraphics() : nullptr;
    const CXR_SampledSpline* line = play ? play->GetTrackSpline(0) : nullptr;
    if (!finish || !graphics || !line) return;
    std::vector<float> distances;
    for (size_t i = 0; i < finish->Point.Count(); ++i)
        if (const CXR_SplineInfo* at = line->FindNearestSample(finish->Point[i].Position))
            distances.push_back(line->GetLength() - at->m_fDistanceToEnd);
    if (distances.empty()) return;
    // The markers can stand in any order in the file, so the distances are sorted to run from the
    // start of the line to its end.
    std::sort(distances.begin(), distances.end());
    graphics->CreateFinishLines(distances.data(), distances.size(), m_pTrackSurface, *line);
}

void CRace::BuildDrivePath()
{
    CXR_PlayManager* play = m_pVehicleManager ? m_pVehicleManager->GetPlayManager() : nullptr;
    RaceConstruction::RaceGraphics* graphics = m_pVehicleManager ? m_pVehicleManager->GetRaceGraphics() : nullptr;
    const CXR_SampledSpline* line = play ? play->GetTrackSpline(0) : nullptr;
    const CAbsRaceSettings* settings = GetSettings();
    // The path is made only when the settings ask for the trajectory help.
    if (!graphics || !line || !settings || !settings->TrajectoryHelp) return;
    graphics->CreateRaceDrivePath(*line);
}

bool CRace::LoadCollidableObjects()
{
    CXR_BaseVehicleManager* vehicles = GetVehicleManager();
    PhysicsSimulation* simulation = vehicles ? vehicles->GetPhysicsSimulation() : nullptr;
    if (!simulation) return false;
    // The objects can be made only once for a physics simulation; a second call is reported and
    // refused, leaving the first objects as they are.
    if (simulation->GetCollidableObjectManager()) {
        Report("the track objects were made already: the second scene is ignored");
        return false;
    }
    CXR_PlayManager* play = vehicles->GetPlayManager();
    CollidableObjectManager* objects =
        simulation->CreateCollidableObjects(play ? play->GetTrackSpline(0) : nullptr, nullptr, false);
    // A physics without a rigid-body world simulates no track objects.
    if (!objects) return false;
    // A faulty configuration is reported, but the objects are still set up with what there is.
    if (*objects->GetConfigurationError())
        Report(std::string("the track objects: ") + objects->GetConfigurationError());
    // The cloth hears the poles come into the window from the start.
    if (auto* cloth = dynamic_cast<PhysicsAnimators::ClothManager*>(simulation->GetClothAnimator()))
        cloth->Attach(objects, simulation->GetWorld());
    std::vector<CDeformableCollidableObj3d*> placed;
    CollectCollidableScene(placed);
    CollidableObjectScene scene;
    // The scene only points into the vector, so "placed" has to stay alive and unchanged until the
    // setup call below has returned.
    scene.objects = placed.data();
    scene.objectCount = placed.size();
    PhysicsSimulation::SimulatedVehicle* focus = simulation->GetFocusVehicle();
    // Without a focus vehicle the objects are set up with no car to centre on.
    simulation->SetUpCollidableObjects(focus ? focus->GetSimulatedPhysics() : nullptr, scene, false);
    // Moved objects reach the world's copies every frame.
    if (m_pWorld)
        if (CollidableObjectManagerThreadSync* sync = objects->MakeThreadSync()) m_pWorld->AddThreadSync(sync);
    return true;
}

void CRace::CollectCollidableScene(std::vector<CDeformableCollidableObj3d*>& out) const
{
    // The list is emptied even when there is no world, so old entries do not survive. The pointers
    // still belong to the world's manager, and the caller must not delete them.
    out.clear();
    if (!m_pWorld) return;
    CDeformableCollidableObj3dManager& collidables = m_pWorld->GetCollidableObjects();
    out.reserve(collidables.GetCount());
    for (size_t i = 0; i < collidables.GetCount(); ++i) out.push_back(collidables.GetAt(i));
}

void CRace::DestroyGhosts()
{
    m_pGhostRecorder.reset();
    m_pGhostPlayer.reset();
}

void CRace::CreateChallengeGhosts(PhantomsRegister* ghosts)
{
    // The old ghosts go before any of the checks below, so a race that needs none ends up with
    // none.
    DestroyGhosts();
    CAbsRaceSettings* settings = GetSettings();
    const ChallengeRules* rules = settings ? settings->m_pChallengeConfig : nullptr;
    if (!rules || !(static_cast<int>(settings->RaceType) & EChallenge) || settings->Partecipant.Count() == 0) return;
    const VData* human = nullptr;
    // The first local player with a vehicle is the one recorded, and the search stops there.
    // Without such a player no ghost is made at all, not even one that would only be played back.
    for (int i = 0; i < GetNumVehicles() && !human; ++i)
        if (const VData* v = GetVData(i); v && v->IsLocalHuman() && v->vehicle) human = v;
    if (!human) return;
    // The ghost's configuration is the last participant in the settings, whose hash identifies it
    // to the recorder or the player.
    CVehicleCfg* ghost = settings->Partecipant[settings->Partecipant.Count() - 1];
    if (!ghost) return;
    // Recording takes precedence: with both flags set only the recorder is made, so at most one of
    // the two exists at a time.
    if (rules->m_bFlag1) {
        const CXR_PhysicsComponent* physics = human->vehicle->GetPhysicsComponent();
        if (!physics) return;
        m_pGhostRecorder = std::make_unique<ChallengePhantomRecorder>(
            physics, human->results, ghost, ghost->ParticipantHash, GetLifeCycleEventsPublisher(), ghosts, nullptr,
            GetTrackSurface());
    } else if (rules->m_bFlag2) {
        CXR_PlayManager* play = m_pVehicleManager ? m_pVehicleManager->GetPlayManager() : nullptr;
        m_pGhostPlayer = std::make_unique<ChallengePhantomPlayer>(GetLifeCycleEventsPublisher(), ghosts, ghost,
                                                                  ghost->ParticipantHash, rules->m_szGhostFile,
                                                                  play ? play->GetTrackSpline(0) : nullptr, nullptr,
                                                                  GetTrackSurface());
    }
}
