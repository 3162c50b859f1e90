// racedemo: one local human in the sample car on the sample stage, built (through the tools'
// shared race set-up, InstalledRace) by the race construction's steps (pre-loading at the
// first hook, loading on the worker, transfer at the first hook, set-up on the worker, ...) from the stage's scene file "TestStage.scn"
// (ground, markers, checkpoints, extra data) and the installation's resource sets: every
// car, its crew and the player's cockpit are built as resources from the sample's scenes
// and put into the race. Started on the stage's starting grid and run through the race flow of the
// sample's "Data\Race\RaceConfigs.xml" ("SingleStage"). The player is the
// scriptable input device read through the sample's action map and the input peripheral:
// the handbrake held through the count-down, full throttle once the race has started; the
// car carries the damage model and the play rules of the installation's component catalogue:
// the play rules follow the car along the stage's line, time its split and finish it at the
// stage's finish line (its marker); the car has its sound from its data, its sound input and
// the stage's reverb presets.
// The stage's placed objects become the race's track objects: its cones and fence posts
// movable, its bush and ramp fixed, and the player's car knocks the cone in its lane.
// The posts of the stage's checkpoint gates are built as resources from the installation's
// marker scene and stand either side of the road between the grid and the finish.
// Prints every state change (232) and count-down step (226), each split (208) and the finish
// (201) with the race time, and the request for the results (241); then the race time beside
// the world it ran in (the rigid-body world, "bullet", with the chassis' shape).
//
// With --ai N (1 to 20) the race is run on the sample stage "SampleStage.scn" instead (or the
// stage --stage names, "Data\Tracks\NAME\NAME.scn": "TrafficStage" holds a grid of 21): the
// player's car is a special human slot that its computer driver drives (the rubber band
// measures from it) beside N computer drivers of the installation's driver table. Each car's
// start pose is printed: every car stands on the ground, at least 4 m from every other (cars
// the grid's markers cannot hold stand behind its last one). Every car must finish without
// being put back on the road or standing stuck more than 3 s (a field of fewer than 8
// computer drivers each within 25 % of the fastest); each car's respawns, where it was put
// back, and top speed are printed.
//
// Each car's seconds in contact with the others (and those after its own finish) are printed,
// with the hits after a finish above 2 m/s; the run goes on past the last finish until every
// car stands parked (within 30 s). --max-contact SECONDS refuses a car in contact for longer
// and any such hit.
//
// The computer drivers' spread prints as the seconds a km between the best and the slowest of
// them; --spread LOW:HIGH holds it within that range. --difficulty N races at the opponents'
// level N (0 to 9: the rubber band's entry) and --player-pace F has the player's computer
// driver run at F of his line's speed, so that the rivals run ahead of him, where the rubber
// band acts.
//
// The fastest car's splits and total print as the stage's reference times, as the database's
// "SpecialStagesTimes.xml" holds them; --reference KEY holds the database stage KEY's to them
// (within 2 %).
//
// --car NAME races every car of the field in the car NAME of the installation's physics
// catalogue ("Data\Physics\VehicleProperties.xml"; the test car "TestCar" by default), and
// --class CATEGORY names the class whose reference times the run prints and --reference
// holds ("QEL" by default): a slower class's times are its own car's, raced.
//
//   racedemo [--ai N] [--stage NAME] [--reference KEY] [--max-contact SECONDS] [--spread LOW:HIGH]
//            [--difficulty N] [--player-pace F] [--car NAME] [--class CATEGORY] [INSTALLATION_FOLDER]
// Exits 1 when something cannot be loaded or the race does not run as the flow says.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/Terrain.h"
#include "libs/collisionlib/VehicleObservers.h"
#include "game3d/resources/ResourceNames.h"
#include "game/components/PhysicsSimulation.h"
#include "game/race/trackobjects/CollidableObjectManager.h"
#include "game/race/trackobjects/CollidableObjectsProcessor.h"
#include "libs/gamelib/AIComponent.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/CheckpointConfiguration.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/SplineInfo.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/SetupStep.h"
#include "libs/gamelib/SfxReverbController.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/graphics/DrawableLine.h"
#include "libs/gamelib/graphics/DrawableSpline.h"
#include "libs/gamelib/graphics/SyncSkidManager.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/physics/VehiclePlacement.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "libs/physics/VehicleStepper.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "platform/engine/ThreadManager.h"
#include "tools/racesetup/FieldRace.h"
#include "tools/racesetup/InstalledRace.h"
#include "game3d/graphic_component/cameras/RaceViewManger.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/GraphicComponentVehicle.h"

#ifndef QEL_SAMPLE_ROOT
#define QEL_SAMPLE_ROOT "build/sample"
#endif

namespace {

constexpr const char kStageScene[] = "Data\\Tracks\\TestStage\\TestStage.scn";
constexpr int kMaxComputerDrivers = kMaxRaceVehicles - 1;
// Cars closer than this on the grid touch.
constexpr float kMinStartGap = 4.0f;
// Fields of fewer computer drivers than this finish within 25 % of the fastest.
constexpr int kCloseFinishField = 8;
// Long enough for a full field to finish the sample's longest stages (14 km at some 30 m/s).
constexpr float kGiveUpRacingAfter = 900.0f;
// A car that has left the grid and stands still (below 1 m/s) longer than this before its
// finish is stuck.
constexpr float kStuckSpeed = 1.0f;
constexpr float kStuckAfter = 3.0f;
// After the last finish every car stands parked within this.
constexpr float kParkWithin = 30.0f;
constexpr const char kCar[] = "TestCar";
constexpr const char kClass[] = "QEL";

// The car the field races and the class its times are printed under.
struct FieldCar {
    std::string car = kCar;
    std::string category = kClass;
};

// A name given on the command line: letters, digits and '_' alone, at most 31 of them.
bool IsKeyName(const std::string& name)
{
    if (name.empty() || name.size() > 31) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}
// The player's keys by step: the handbrake from the first (the foot brake held at a stop
// would ask the automatic gearbox for reverse), the throttle from the start (the count-down
// is 4 s of 0.04 s steps), and a moment on the foot brake 8 s in, past the cones.
constexpr const char kDriverScript[] = "0 key SPACE down\n100 key SPACE up\n100 key UP down\n"
                                       "300 key UP up\n300 key DOWN down\n312 key DOWN up\n312 key UP down\n";
constexpr int kBrakeFrom = 300, kBrakeTo = 312;
constexpr float kGiveUpAfter = 120.0f;

int Fail(const std::string& why)
{
    std::printf("racedemo: %s\n", why.c_str());
    return 1;
}

// The race's own camera manager, built with the race: the sample's cameras loaded from
// "Data/Cameras/Cameras.xml" and "Data/Cameras/OrbitCamera.xml", following the player's car
// and driving the race world's camera. Empty when so; otherwise what is missing.
std::string CheckRaceCameras(const CRace& race)
{
    auto* views = dynamic_cast<CXR_RaceViewManger*>(race.GetRaceViewManager());
    if (!views) return " the race has no race camera manager;";
    std::string wrong;
    if (race.GetCameraManager() != views) wrong += " the race is not seen through its own cameras;";
    if (!views->IsLoaded()) wrong += " the race's cameras were not loaded;";
    const cameralib::CXR_CameraSet* game = views->GetGameCameras();
    const char* const sample[] = {"Rear", "Bonnet", "Cockpit", "Chase"};
    for (const char* name : sample) {
        bool found = false;
        for (size_t i = 0; game && i < game->GetEntryCount(); ++i)
            found = found || (game->GetEntry(i) && game->GetEntry(i)->GetNameId() == ZUN::CObjectId(name));
        if (!found) wrong += std::string(" no game camera \"") + name + "\";";
    }
    if (!views->GetOrbitCamera()) wrong += " no orbit camera from the sample's OrbitCamera.xml;";
    if (!views->GetReplayCameras()) wrong += " no replay cameras;";
    const ZUN::CGameWorld* world = race.GetGameWorld();
    if (!world || !world->GetCurrentCamera() || views->GetViewCamera() != world->GetCurrentCamera())
        wrong += " the race cameras do not drive the race world's camera;";
    const VData* player = race.GetHumanVData(0);
    if (!player || views->GetTargetVehicle() != player->vehicle) wrong += " the cameras do not follow the player's car;";
    return wrong;
}

// The player's car's wheel records, each race step: in the car's frame, where the body
// matrix puts the physics wheel (within 2 cm), turned by the physics wheel's angle; their
// brake heat rises while the foot brake is held.
struct WheelRecordWatch {
    int steps = 0;
    int checked = 0;
    float maxOffset = 0.0f;
    float heatBeforeBraking = -1.0f, heatAfterBraking = -1.0f;
    std::string wrong;

    void Check(const CXR_BaseVehicle& car, int step)
    {
        ++steps;
        const CXR_PhysicsComponent* physics = car.GetPhysicsComponent();
        GCLib::GraphicComponentInterface* graphics = car.GetGraphicComponent();
        auto* body = dynamic_cast<GCLib::GraphicComponentVehicle*>(
            graphics ? graphics->FindChildComponent(CXR_GraphicsManager::kVehicleKey) : nullptr);
        const auto* input = body ? dynamic_cast<const GCLib::BehaviourInputVehicle*>(body->GetInput()) : nullptr;
        if (!physics || !input || !body) {
            Note("step " + std::to_string(step) + ": the car has no body input");
            return;
        }
        if (body->GetWheelLinks().Count() != 4) {
            Note("the body links " + std::to_string(body->GetWheelLinks().Count()) + " wheels, not 4");
            return;
        }
        CXR_GraphicsManager::SVehicleFrame frame;
        CXR_GraphicsManager::ReadVehicleFrame(car, &frame);
        const ZUN::GMatrix& m = frame.m_mBody;
        for (const auto& link : body->GetWheelLinks()) {
            const size_t i = link.m_uiWheelIndex;
            const Physics::Wheel* wheel = physics->GetWheel(int(i));
            if (!wheel || i >= input->Wheels.Count()) continue;
            const GCLib::BehaviourInputVehicle::WheelInput& record = input->Wheels[i];
            const ZUN::GVector3& c = record.m_vCentre;
            const ZUN::GVector3 world{c.x * m.m[0][0] + c.y * m.m[1][0] + c.z * m.m[2][0] + m.m[3][0],
                                      c.x * m.m[0][1] + c.y * m.m[1][1] + c.z * m.m[2][1] + m.m[3][1],
                                      c.x * m.m[0][2] + c.y * m.m[1][2] + c.z * m.m[2][2] + m.m[3][2]};
            const float offset = (world - CXR_GraphicsManager::WheelHub(*wheel)).Length();
            maxOffset = std::max(maxOffset, offset);
            if (offset > 0.02f) Note("step " + std::to_string(step) + ": wheel " + std::to_string(i) + "'s record is " +
                                     std::to_string(offset) + " m from its physics wheel's hub");
            if (record.m_fSpinAngle != wheel->m_sData.fAngle)
                Note("step " + std::to_string(step) + ": wheel " + std::to_string(i) + "'s angle is not its physics angle");
        }
        ++checked;
        const float heat = input->Wheels[0].m_fBrakeHeat;
        if (step == kBrakeFrom) heatBeforeBraking = heat;
        if (step == kBrakeTo) heatAfterBraking = heat;
    }
    void Note(const std::string& what)
    {
        if (wrong.empty()) wrong = " " + what + ";";
    }
    std::string Verdict() const
    {
        std::string out = wrong;
        if (checked == 0) out += " no wheel record was checked;";
        if (!(heatAfterBraking > heatBeforeBraking)) out += " the brake heat did not rise under braking;";
        return out;
    }
};

// Prints the race's events on the time the race has been stepped.
class Printer : public IObject {
public:
    explicit Printer(const InstalledRace& race) : m_race(race) {}
    void OnNotify(IObject*, int32_t event, uintptr_t data) override
    {
        const float now = m_race.Time();
        const double t = double(now);
        switch (event) {
        case RaceEvent_StateChanged:
            std::printf("%7.2f s  232 state type %d\n", t, int(data));
            if (int(data) == 3 && gameAt < 0) gameAt = now;
            break;
        case RaceEvent_CountdownStep: std::printf("%7.2f s  226 count-down step %d\n", t, int(data)); break;
        case RaceEvent_PartialTime: {
            const RacePartialEvent* split = reinterpret_cast<const RacePartialEvent*>(data);
            const int index = split ? split->index : -1;
            const float time = split && split->vdata ? split->vdata->results->fPartialRaceTime[index] : -1.0f;
            std::printf("%7.2f s  208 split %d at %.2f s\n", t, index, double(time));
            ++splits;
            break;
        }
        case RaceEvent_VehicleFinished: {
            const VData* v = reinterpret_cast<const VData*>(data);
            finishTime = v ? v->results->fRaceTime : -1.0f;
            finishAt = now;
            std::printf("%7.2f s  201 finished, race time %.2f s\n", t, double(finishTime));
            break;
        }
        case RaceEvent_ResultsRequested:
            resultsAt = now;
            std::printf("%7.2f s  241 results\n", t);
            break;
        default: break;
        }
    }
    float gameAt = -1.0f, finishAt = -1.0f, finishTime = -1.0f, resultsAt = -1.0f;
    int splits = 0;

private:
    const InstalledRace& m_race;
};

// Counts the times a car is put back on the road, printing where it was put back.
class RespawnCounter : public IObject {
public:
    void OnNotify(IObject* from, int32_t event, uintptr_t) override
    {
        if (event != CXR_PhysicsComponent::kEventRespawned) return;
        ++count;
        if (const auto* car = dynamic_cast<const CXR_PhysicsComponent*>(from))
            std::printf("%d put back on the road at (%.0f, %.0f, %.0f)\n", car->Index, double(car->m_oReference.m_vPos.x),
                        double(car->m_oReference.m_vPos.y), double(car->m_oReference.m_vPos.z));
    }
    int count = 0;
};

// Each car's contacts with the other cars: the seconds it spends touching one, and the hits
// after a finish (the finished car's or the other's) by the speed at which the two closed
// on each other in the step before they touched. Printed for the full-field runs: how much
// a pack rubs and piles up past the line.
class ContactWatch {
public:
    ContactWatch(CXR_PhysicsComponent* const* cars, int count) : m_cars(cars, cars + count)
    {
        for (int i = 0; i < count; ++i) {
            m_links.push_back(std::make_unique<Link>(*this, i));
            if (cars[i]) cars[i]->SubscribeBodyCollisions(m_links.back()->link);
        }
        m_seconds.assign(size_t(count), 0.0f);
        m_secondsAfter.assign(size_t(count), 0.0f);
        m_touching.assign(size_t(count * count), 0);
        m_touched.assign(size_t(count * count), 0);
        m_velocity.assign(size_t(count), ZUN::GVector3{});
    }
    // After each race step: which pairs touch, and the cars' velocities for the next step.
    void Step(float dt, const std::vector<bool>& finished)
    {
        const size_t n = m_cars.size();
        for (size_t i = 0; i < n; ++i) {
            bool any = false;
            for (size_t j = 0; j < n; ++j) {
                const size_t k = i * n + j;
                if (m_touching[k] && !m_touched[k] && i < j && (finished[i] || finished[j])) {
                    const float closing = m_closing[k];
                    worstAfterFinish = std::max(worstAfterFinish, closing);
                    if (closing > kHardHit) ++hardAfterFinish;
                }
                any = any || m_touching[k];
                m_touched[k] = m_touching[k];
                m_touching[k] = 0;
            }
            if (any) (finished[i] ? m_secondsAfter : m_seconds)[i] += dt;
        }
        for (size_t i = 0; i < n; ++i)
            if (m_cars[i]) m_velocity[i] = m_cars[i]->m_oReference.m_vSpeed;
    }
    // Seconds in contact over the whole run, and those after the car's own finish.
    float Seconds(int i) const { return m_seconds[size_t(i)] + m_secondsAfter[size_t(i)]; }
    float SecondsAfterFinish(int i) const { return m_secondsAfter[size_t(i)]; }
    static constexpr float kHardHit = 2.0f; // m/s
    float worstAfterFinish = 0.0f;
    int hardAfterFinish = 0;

private:
    struct Link : Physics::VehicleCollisionsObserver {
        Link(ContactWatch& w, int i) : watch(w), index(i) {}
        void OnCollision(const Physics::CollisionReport& r) override { watch.Note(index, r); }
        ContactWatch& watch;
        int index;
        SubscriberHelper<Physics::VehicleCollisionsObserver> link{this};
    };
    void Note(int i, const Physics::CollisionReport& r)
    {
        const size_t n = m_cars.size();
        for (size_t j = 0; j < n; ++j) {
            if (int(j) == i || !m_cars[j] || m_cars[j]->GetBody() != r.otherObject) continue;
            const size_t a = std::min(size_t(i), j), b = std::max(size_t(i), j);
            const ZUN::GVector3 relative = m_velocity[size_t(i)] - m_velocity[j];
            const float closing = std::fabs(relative.Dot(r.normal));
            for (size_t k : {size_t(i) * n + j, j * n + size_t(i)}) m_touching[k] = 1;
            if (m_closing.size() != n * n) m_closing.assign(n * n, 0.0f);
            m_closing[a * n + b] = std::max(m_touched[a * n + b] ? 0.0f : m_closing[a * n + b], closing);
        }
    }
    std::vector<CXR_PhysicsComponent*> m_cars;
    std::vector<std::unique_ptr<Link>> m_links;
    std::vector<float> m_seconds, m_secondsAfter, m_closing;
    std::vector<uint8_t> m_touching, m_touched;
    std::vector<ZUN::GVector3> m_velocity;
};

// A data file's wide text as plain ASCII ('?' for any other character), for names and numbers.
std::string NarrowText(const char16_t* text)
{
    std::string s;
    for (; text && *text; ++text) s += *text < 128 ? char(*text) : '?';
    return s;
}

// The stage's pace notes (its "NAMEPacenotes.xml", when it has one) against the player's car,
// driven by its computer driver: its speed as it reaches each call point, and how long before
// the bend the call names (the first curve icon from the point on) the call's words end at
// that speed, at the voice bank's pace of a word.
class CallTimer {
public:
    static constexpr float kWordSeconds = 0.8f;

    bool Load(const std::string& file)
    {
        ScopedXmlDocument doc(file.c_str());
        if (!doc.GetRoot()) return false;
        for (CXR_XmlElement* list = doc.GetRoot()->GetFirstChild(); list; list = list->GetNextSibling()) {
            if (!list->IsElement()) continue;
            for (CXR_XmlElement* e = list->GetFirstChild(); e; e = e->GetNextSibling()) {
                float at = 0.0f;
                if (!e->IsElement() || !Number(e->GetAttribute(std::string_view("distance")), at)) continue;
                if (NarrowText(e->GetName()) == "CurveFlag") {
                    m_corners.push_back(at);
                    continue;
                }
                Point p;
                p.distance = at;
                for (CXR_XmlElement* n = e->GetFirstChild(); n; n = n->GetNextSibling())
                    if (n->IsElement()) {
                        const std::string word = NarrowText(n->GetAttribute(std::string_view("type")));
                        if (Severity(word)) p.opensWithBend |= p.count == 0, ++p.bends;
                        p.words += (p.words.empty() ? "" : " ") + word;
                        ++p.count;
                    }
                m_points.push_back(p);
            }
        }
        return !m_points.empty();
    }
    void Step(float stageDistance, float speed)
    {
        for (Point& p : m_points)
            if (p.speed < 0.0f && stageDistance >= p.distance) p.speed = speed;
    }
    // Prints each bend's call and returns what is wrong: a call point not reached, or (when
    // `inTime`) one whose words would end after its bend. The bends are called in their order, each with
    // its severity word ("L4", "HairR", "FlatL") and each with its curve icon: a call's first
    // such word names the next icon not yet called.
    std::string Check(bool inTime) const
    {
        std::string wrong;
        int calls = 0;
        size_t called = 0;
        float least = 1e9f;
        for (const Point& p : m_points) {
            if (p.speed < 0.0f) {
                wrong += " the call \"" + p.words + "\" at " + std::to_string(int(p.distance)) + " m was not reached;";
                continue;
            }
            const size_t corner = called;
            called += p.bends;
            if (!p.opensWithBend || corner >= m_corners.size() || p.speed < 1.0f) continue;
            const float bend = m_corners[corner];
            const float spare = (bend - p.distance) / p.speed - float(p.count) * kWordSeconds;
            std::printf("call \"%s\" at %.1f m, %.1f m/s, bend at %.1f m: its words end %.1f s before it\n", p.words.c_str(),
                        double(p.distance), double(p.speed), double(bend), double(spare));
            ++calls;
            least = std::min(least, spare);
            if (inTime && spare < 0.0f) wrong += " the call \"" + p.words + "\" at " + std::to_string(int(p.distance)) + " m ends after its bend;";
        }
        if (calls) std::printf("pace notes: %d bend call(s), the least %.1f s ahead\n", calls, double(least));
        if (called != m_corners.size()) wrong += " the calls name " + std::to_string(called) + " bends of " + std::to_string(m_corners.size()) + ";";
        return wrong;
    }

private:
    struct Point {
        float distance = 0.0f;
        std::string words;
        int count = 0, bends = 0;
        bool opensWithBend = false;
        float speed = -1.0f;
    };
    static bool Severity(const std::string& w)
    {
        return (w.size() == 2 && (w[0] == 'L' || w[0] == 'R')) || w.rfind("Hair", 0) == 0 || w.rfind("Flat", 0) == 0;
    }
    static bool Number(const char16_t* text, float& out)
    {
        const std::string s = NarrowText(text);
        char* end = nullptr;
        out = std::strtof(s.c_str(), &end);
        return !s.empty() && end && *end == '\0' && std::isfinite(out);
    }
    std::vector<Point> m_points;
    std::vector<float> m_corners;
};

// The reference times the opponents' simulated results are drawn from
// ("Data\\DB\\SpecialStagesTimes.xml"): the `category`'s times of the stage `key`, by
// sector (the splits from 0, the total 4). Empty when the stage has none.
std::vector<std::pair<int, float>> ReferenceTimes(const std::string& key, const std::string& category)
{
    std::vector<std::pair<int, float>> times;
    ScopedXmlDocument doc("Data\\DB\\SpecialStagesTimes.xml");
    for (CXR_XmlElement* st = doc.GetRoot() ? doc.GetRoot()->GetFirstChild() : nullptr; st; st = st->GetNextSibling()) {
        if (!st->IsElement() || NarrowText(st->GetAttribute(std::string_view("key"))) != key) continue;
        for (CXR_XmlElement* c = st->GetFirstChild(); c; c = c->GetNextSibling()) {
            if (!c->IsElement() || NarrowText(c->GetAttribute(std::string_view("category"))) != category) continue;
            for (CXR_XmlElement* t = c->GetFirstChild(); t; t = t->GetNextSibling()) {
                if (!t->IsElement()) continue;
                const std::string sector = NarrowText(t->GetAttribute(std::string_view("sector")));
                const float v = t->GetFloat(-1.0f);
                if (!sector.empty() && std::isfinite(v) && v > 0.0f) times.push_back({std::atoi(sector.c_str()), v});
            }
        }
    }
    return times;
}

// Where each car starts: printed, on the ground, on the road (within the half-widths of the
// stage's line at its nearest sample, less the car's own half-width) and apart. Empty when
// they stand so.
std::string CheckStartPoses(CXR_PhysicsComponent* const* cars, int count, const CXR_SampledSpline* line)
{
    std::string wrong;
    for (int i = 0; i < count; ++i) {
        if (!cars[i]) continue;
        const ZUN::GVector3 at = cars[i]->m_oReference.m_vPos;
        const ZUN::GMatrix& m = cars[i]->m_oReference.m_mRotation;
        ZUN::GVector3 ground = at;
        const bool found = cars[i]->ProbeGround(ground);
        // ProbeGround gives the height the body stands at over the ground found there.
        const float above = at.y - ground.y;
        std::printf("start %d: (%.1f, %.2f, %.1f) heading (%.2f, %.2f), %s\n", i, double(at.x), double(at.y),
                    double(at.z), double(m.m[2][0]), double(m.m[2][2]),
                    found ? (std::fabs(above) < 0.3f ? "on the ground" : "off the ground") : "no ground under it");
        if (!found || std::fabs(above) >= 0.3f) wrong += " car " + std::to_string(i) + " is not on the ground;";
        if (const CXR_SplineInfo* near = line ? line->FindNearestSample(at) : nullptr) {
            const ZUN::GVector3 side = near->m_vSide;
            const float across = side.Length() > 0.0f ? (at - near->m_vPosition).Dot(side) / side.Length() : 0.0f;
            const float room = std::min(near->m_fLeftWidth, near->m_fRightWidth) - cars[i]->m_fSideToCMDistance;
            if (!(std::fabs(across) <= room)) {
                char why[96];
                std::snprintf(why, sizeof why, " car %d starts off the road (%.1f m from the line);", i, double(across));
                wrong += why;
            }
        }
        for (int j = 0; j < i; ++j) {
            if (!cars[j]) continue;
            const ZUN::GVector3 d = at - cars[j]->m_oReference.m_vPos;
            const float gap = std::sqrt(d.x * d.x + d.z * d.z);
            if (gap < kMinStartGap)
                wrong += " cars " + std::to_string(j) + " and " + std::to_string(i) + " start " + std::to_string(gap) +
                         " m apart;";
        }
    }
    return wrong;
}

// After the race: its particle systems came from the vehicles' configuration (and the
// stage's, when it names one), one skid-smoke emitter for each wheel and four exhaust
// emitters for each car, all stepped with the race; the skid hand-over is in the race's world.
int CheckRaceEffects(CRace& race, bool stageParticles, bool playerMarks, ZUN::CThreadManager& engine)
{
    auto* graphics = dynamic_cast<CXR_GraphicsManager*>(race.GetVehicleManager()->GetRaceGraphics());
    if (!graphics) return Fail("the race has no graphics manager");
    std::string wrong;
    const size_t cars = size_t(race.GetNumVehicles());
    if (!graphics->GetParticleCollection(1)) wrong += " the vehicles' particle configuration was not loaded;";
    if (stageParticles != (graphics->GetParticleCollection(2) != nullptr))
        wrong += stageParticles ? " the stage's particle configuration was not loaded;"
                                : " a particle configuration for a stage that names none;";
    ParticleManager& particles = graphics->GetParticleManager();
    const ZUN::CParticleSystem* smoke = particles.GetSystem(ParticleManager::TypeSlot("skidSmokeType"));
    const ZUN::CParticleSystem* exhaust = particles.GetSystem(ParticleManager::TypeSlot("ExhaustType"));
    if (!smoke || smoke->GetEmitterCount() != cars * 4) wrong += " not one skid-smoke emitter for each wheel;";
    if (!exhaust || exhaust->GetEmitterCount() != cars * 4) wrong += " not four exhaust emitters for each car;";
    if (smoke && smoke->GetUpdateCount() == 0) wrong += " the particles were not stepped with the race;";
    const ZUN::ZUN_SyncSkidManager* skids = graphics->GetSkidManager();
    if (!skids || graphics->GetWorld() != race.GetGameWorld()) wrong += " no skid hand-over in the race's world;";
    // The construction's last step readied the world: the engine runs the hand-over each frame.
    const uint32_t syncs = skids ? skids->GetSyncCount() : 0;
    for (int i = 0; i < 3; ++i) engine.RunFrame();
    if (!race.GetGameWorld() || !race.GetGameWorld()->IsActive()) wrong += " the race's world is not active;";
    if (skids && skids->GetSyncCount() != syncs + 3) wrong += " the skid hand-over does not run every engine frame;";
    // The set-up bound the player's car: unless it is a special car (driven by the computer
    // with the others) it lays its tyre marks in trails of its own, one per wheel for each
    // kind of mark, which the hand-over carries to the drawing.
    const CXR_BaseVehicle* player = race.GetVehicleManager()->GetLocalHumanVehicle();
    const VehicleSkidTrails* trails = graphics->FindSkidTrails(player);
    const size_t trailCount = trails ? trails->GetTrailCount() : 0;
    if (graphics->GetFurrows().empty()) wrong += " no track material takes tyre marks;";
    if (playerMarks != (trailCount > 0))
        wrong += trailCount ? " a special car lays tyre marks;" : " the player's car lays no tyre marks;";
    else if (trails && (!skids || skids->GetEntryCount() != trailCount))
        wrong += " the player's tyre marks are not in the skid hand-over;";
    // The stage's finish lines are drawn across the road where its markers meet the line.
    const MarkerSection* finish = race.GetMarkers() ? race.GetMarkers()->Find("FinishLines") : nullptr;
    const CXR_DrawableLine* lines = graphics->GetFinishLines();
    if (finish && finish->Point.Count() && (!lines || !lines->IsBuilt()))
        wrong += " the finish lines are not built where the markers are;";
    // The player asked for the trajectory help: the drive path is drawn along the line, its
    // window around the followed car.
    const CXR_DrawableSpline* path = graphics->GetDrivePath();
    if (!path || !path->IsBuilt()) wrong += " no drive path along the racing line;";
    else if (path->GetCurrentSample() < 0) wrong += " the drive path does not follow the player;";
    // An offline field without ghosts: more than two cars keep 21 timed effects for 5 s.
    const SlotPool& effects = particles.GetEffectSlots();
    if (effects.GetCapacity(0) != (cars > 2 ? 21 : 2)) wrong += " the timed effects do not follow the field;";
    if (!wrong.empty()) return Fail("the race's effects are not as they should be:" + wrong);
    std::printf("particles: %zu emitter(s) of skid smoke stepped %u time(s); skid hand-over run %u time(s) with %zu "
                "trail(s) of the player's tyre marks%s\n",
                smoke->GetEmitterCount(), smoke->GetUpdateCount(), skids->GetSyncCount(), trailCount,
                playerMarks ? "" : " (the player's slot is a special car, which lays none)");
    return 0;
}

// The stage's placed objects as the race's physics holds them, by name: whether they move
// when hit and where their pooled bodies stand (a name without a body stands nowhere).
struct StageObject {
    const char* name;
    bool movable;
    bool pooled = false;
    ZUN::GVector3 at;
};

CollidableObjectManager* TrackObjectsOf(CRace& race)
{
    PhysicsSimulation* simulation = race.GetVehicleManager()->GetPhysicsSimulation();
    return simulation ? simulation->GetCollidableObjectManager() : nullptr;
}

void LocateStageObjects(CollidableObjectManager& objects, std::vector<StageObject>& stage)
{
    for (StageObject& o : stage) {
        o.pooled = false;
        const uint64_t id = ZUN::CObjectId(o.name).Get64();
        for (size_t p = 0; p < objects.GetProcessorCount(); ++p) {
            const CollidableObjectsProcessor* processor = objects.GetProcessor(p);
            for (size_t i = 0; i < processor->GetPoolSlotCount(); ++i) {
                const PoolSlot& slot = processor->GetPoolSlot(i);
                if (!slot.body || !slot.object.Get() || slot.object->GetObjectIdHash() != id) continue;
                // The body itself: its graphics follow only at the world's synchronisation.
                ZUN::GQuaternion rotation;
                slot.body->GetPose(o.at, rotation);
                o.pooled = true;
            }
        }
    }
}

// Empty when every placed object of the stage's archive reached the race's physics as the
// stage's keys say, with a body around the grid for the cones; else what is wrong.
std::string CheckStageObjects(CRace& race, std::vector<StageObject>& stage)
{
    CollidableObjectManager* objects = TrackObjectsOf(race);
    if (!objects) return " the race made no track objects;";
    std::string wrong;
    for (const StageObject& o : stage) {
        const Physics::ObjectProperties* p = objects->GetPropertyMap().Find(ZUN::CObjectId(o.name).Get64());
        if (!p) {
            wrong += std::string(" no track object ") + o.name + ";";
            continue;
        }
        const bool movable = (p->collisionBehaviourType & CollidableObjectManager::kBehaviourDynamic) != 0;
        if (movable != o.movable) wrong += std::string(" ") + o.name + (o.movable ? " does not move;" : " moves;");
    }
    LocateStageObjects(*objects, stage);
    for (const StageObject& o : stage)
        if (std::strncmp(o.name, "TrafficCone", 11) == 0 && !o.pooled)
            wrong += std::string(" ") + o.name + " has no body near the grid;";
    return wrong;
}

// The gates' posts as the start placed them: both posts of every gate of the stage built
// from the marker scene, shown, across the road (the gate's two widths apart) and up the
// stage between the grid (z 14) and the finish (z 190); the posts of further gates hidden.
// Empty when they stand so.
std::string CheckGatePosts(CRace& race, ResourceManagement::QEL_GraphicResourceManager& graphics, int* placed)
{
    const CheckpointConfiguration& gates = race.GetCheckpointConfiguration();
    std::string wrong;
    *placed = 0;
    for (int g = 0; g < gates.GetGateCount(); ++g) {
        const CheckpointConfiguration::Entry* entry = gates.GetEntry(g);
        ZUN::CObject3d* left =
            QEL_SetupStep::FindMarkerRoot(graphics, ResourceManagement::Names::kCheckpoint, unsigned(2 * g + 1));
        ZUN::CObject3d* right =
            QEL_SetupStep::FindMarkerRoot(graphics, ResourceManagement::Names::kCheckpoint, unsigned(2 * g + 2));
        const std::string gate = " gate " + std::to_string(g);
        if (!entry || !left || !right) {
            wrong += gate + " has no posts;";
            continue;
        }
        if (left->IsHidden() || right->IsHidden()) wrong += gate + " is hidden;";
        const ZUN::GMatrix& a = left->GetLocalMatrix();
        const ZUN::GMatrix& b = right->GetLocalMatrix();
        const float width = entry->fGfxDeltaLeft + entry->fGfxDeltaRight;
        if (std::fabs(std::fabs(a.m[3][0] - b.m[3][0]) - width) > 0.05f) wrong += gate + " is not across the road;";
        if (a.m[3][2] < 14.0f || a.m[3][2] > 190.0f) wrong += gate + " is not between grid and finish;";
        ++*placed;
    }
    if (gates.GetGateCount() == 0) wrong += " the stage has no gates;";
    // The set builds posts for more gates than the stage has: those stay out of sight.
    for (int g = gates.GetGateCount();; ++g) {
        ZUN::CObject3d* spare =
            QEL_SetupStep::FindMarkerRoot(graphics, ResourceManagement::Names::kCheckpoint, unsigned(2 * g + 1));
        if (!spare) break;
        if (!spare->IsHidden()) wrong += " the posts of gate " + std::to_string(g) + ", which the stage lacks, stand;";
    }
    return wrong;
}

// What the construction put into the race: every car its car and crew component, the
// local human its cockpit. Empty when a car or the cockpit is missing.
std::string DescribeBuiltGraphics(CRace& race)
{
    CXR_BaseVehicleManager* vehicles = race.GetVehicleManager();
    const int count = vehicles ? vehicles->GetVehicleCount() : 0;
    int cockpits = 0;
    for (int i = 0; i < count; ++i) {
        const CXR_BaseVehicle* vehicle = vehicles->GetVehicle(i);
        if (!vehicle || !vehicle->GetGraphicComponent()) return std::string();
        cockpits += vehicle->GetCockpitGraphicComponent() != nullptr;
    }
    if (count == 0 || cockpits != 1 || !vehicles->GetVehicle(0)->GetCockpitGraphicComponent()) return std::string();
    return "graphics: " + std::to_string(count) + " car(s) with their crews and the player's cockpit, built as resources";
}

// The player's car and the computer drivers race the sample stage to the end.
int RaceComputerDrivers(InstalledRace& installed, int drivers, const char* expectHash, const std::string& stage,
                        const std::string& reference, float maxContact, const float spread[2], float playerPace,
                        const FieldCar& field)
{
    CRace& race = *installed.Race();
    CallTimer calls;
    const bool noted = !stage.empty() && calls.Load("Data\\Tracks\\" + stage + "\\" + stage + "Pacenotes.xml");
    const CXR_BaseVehicle* player = race.GetVehicleManager()->GetVehicle(0);
    const CXR_PlayComponent* play = player ? player->GetPlayComponent() : nullptr;
    FieldRace finishes(race, drivers + 1, true);
    RespawnCounter respawns[kMaxComputerDrivers + 1];
    CXR_PhysicsComponent* cars[kMaxComputerDrivers + 1] = {};
    std::string wrong;
    float topSpeed[kMaxComputerDrivers + 1] = {};
    // Each car's longest stand-still between leaving the grid and its finish.
    float still[kMaxComputerDrivers + 1] = {}, longestStill[kMaxComputerDrivers + 1] = {};
    bool moved[kMaxComputerDrivers + 1] = {};
    float lastTime = 0.0f;
    // Each car's splits and finish on the stepping clock (its race clock starts at the green light).
    std::vector<float> splits[kMaxComputerDrivers + 1];
    float finishedAt[kMaxComputerDrivers + 1] = {};
    for (int i = 0; i <= drivers; ++i) {
        CXR_BaseVehicle* vehicle = race.GetVehicleManager()->GetVehicle(i);
        cars[i] = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
        if (!cars[i] || !vehicle->GetAIComponent()) {
            wrong += " car " + std::to_string(i) + " has no computer driver;";
            continue;
        }
        cars[i]->AddObserver(&respawns[i]);
        if (!cars[i]->IsAIDriven()) wrong += " car " + std::to_string(i) + " is not driven by its computer driver;";
    }
    // A slower player (--player-pace): his computer driver's speed factor, which the rubber
    // band leaves alone, so that the rivals run ahead of him where the level's entry acts.
    if (player && playerPace < 1.0f)
        if (GameObjectComponent* own = player->GetAIComponent())
            if (CXR_AIComponent* ai = own->AsAIComponent()) ai->SpeedFactor = playerPace;
    const CXR_PlayManager* manager = race.GetVehicleManager()->GetPlayManager();
    wrong += CheckStartPoses(cars, drivers + 1, manager ? manager->GetTrackSpline(0) : nullptr);
    ContactWatch contacts(cars, drivers + 1);
    std::vector<bool> finished(size_t(drivers + 1), false);
    // The stage's length from the start line to the finish, as the player's car covered it.
    float stageLength = 0.0f;
    const auto afterStep = [&] {
            const float now = installed.Time(), dt = now - lastTime;
            lastTime = now;
            if (noted && play && cars[0]) calls.Step(play->GetStageDistance(), cars[0]->m_fSpeed);
            for (int i = 0; i <= drivers; ++i) {
                if (!cars[i]) continue;
                topSpeed[i] = std::max(topSpeed[i], cars[i]->m_fSpeed * 3.6f);
                if (cars[i]->m_fSpeed >= kStuckSpeed) moved[i] = true;
                if (const CXR_BaseVehicle* v = race.GetVehicleManager()->GetVehicle(i))
                    if (const CXR_PlayComponent* p = v->GetPlayComponent();
                        p && finishes.FinishTime(i) < 0.0f && size_t(p->GetSectorsPassed()) > splits[i].size())
                        splits[i].push_back(now);
                if (finishes.FinishTime(i) > 0.0f && finishedAt[i] == 0.0f) {
                    finishedAt[i] = now;
                    if (i == 0 && play) stageLength = play->GetStageDistance();
                }
                if (!moved[i] || finishes.FinishTime(i) > 0.0f || cars[i]->m_fSpeed >= kStuckSpeed) still[i] = 0.0f;
                else longestStill[i] = std::max(longestStill[i], still[i] += dt);
            }
            for (int i = 0; i <= drivers; ++i) finished[size_t(i)] = finishes.FinishTime(i) > 0.0f;
            contacts.Step(GetRaceCycleLength(), finished);
        };
    // The race's state at the last finish, which work on the race's speed must leave as it is.
    char hash[17] = "";
    float raced = 0.0f;
    if (wrong.empty()) {
        finishes.RunToLastFinish(installed, kGiveUpRacingAfter, afterStep);
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(FieldRace::StateHash(race)));
        raced = installed.Time();
        // Then on until every car has parked past the line: what the last ones to finish meet
        // there counts as well.
        const float until = raced + kParkWithin;
        bool rolling = true;
        while (rolling && installed.Time() < until) {
            installed.Step();
            afterStep();
            rolling = false;
            for (int i = 0; i <= drivers; ++i) rolling = rolling || (cars[i] && cars[i]->m_fSpeed >= kStuckSpeed);
        }
        if (rolling) wrong += " a car still rolls " + std::to_string(int(kParkWithin)) + " s after the last finish;";
    }
    float fastest = 1e9f;
    for (int i = 0; i <= drivers; ++i)
        if (finishes.FinishTime(i) > 0.0f) fastest = std::min(fastest, finishes.FinishTime(i));
    std::printf("raced %.1f s, all parked %.1f s later\n", double(raced), double(installed.Time() - raced));
    for (int i = 0; i <= drivers && cars[i]; ++i) {
        const ZUN::GVector3 at = cars[i]->m_oReference.m_vPos;
        std::printf("car %d (%s): %.2f s, %d respawn(s), top speed %.1f km/h, %.1f s in contact (%.1f s after its "
                    "finish), at (%.0f, %.0f, %.0f)\n",
                    i, i == 0 ? "the player's, driven" : "computer", double(finishes.FinishTime(i)), respawns[i].count,
                    double(topSpeed[i]), double(contacts.Seconds(i)), double(contacts.SecondsAfterFinish(i)), double(at.x),
                    double(at.y), double(at.z));
        if (finishes.FinishTime(i) < 0.0f) wrong += " car " + std::to_string(i) + " did not finish;";
        // A full field queues into the first bend from a grid 100 m long: only a small one
        // finishes close together.
        else if (drivers < kCloseFinishField && finishes.FinishTime(i) > fastest * 1.25f)
            wrong += " car " + std::to_string(i) + " more than 25 % slower;";
        if (respawns[i].count) wrong += " car " + std::to_string(i) + " was put back on the road;";
        if (longestStill[i] > kStuckAfter) {
            char why[96];
            std::snprintf(why, sizeof why, " car %d stood stuck for %.1f s;", i, double(longestStill[i]));
            wrong += why;
        }
    }
    std::printf("contacts after a finish: %d above %.0f m/s, the hardest at %.1f m/s\n", contacts.hardAfterFinish,
                double(ContactWatch::kHardHit), double(contacts.worstAfterFinish));
    // Asked for (--max-contact): the field races without a pack rubbing for longer than
    // that, and nobody runs into a car that has finished or into one parked past the line.
    if (maxContact >= 0.0f && contacts.hardAfterFinish > 0) {
        char why[96];
        std::snprintf(why, sizeof why, " %d hit(s) after a finish above %.0f m/s;", contacts.hardAfterFinish,
                      double(ContactWatch::kHardHit));
        wrong += why;
    }
    for (int i = 0; i <= drivers && cars[i]; ++i)
        if (maxContact >= 0.0f && contacts.Seconds(i) > maxContact) {
            char why[96];
            std::snprintf(why, sizeof why, " car %d spent %.1f s in contact with others;", i, double(contacts.Seconds(i)));
            wrong += why;
        }
    // The field's spread: the computer drivers' best and slowest times apart, by the km of
    // the stage (their pace, from their driver data and their cars); held within the range
    // asked for (--spread).
    float quickest = 1e9f, slowest = 0.0f;
    for (int i = 1; i <= drivers; ++i)
        if (finishes.FinishTime(i) > 0.0f) {
            quickest = std::min(quickest, finishes.FinishTime(i));
            slowest = std::max(slowest, finishes.FinishTime(i));
        }
    if (drivers > 1 && slowest > 0.0f && stageLength > 100.0f) {
        const float perKm = (slowest - quickest) / (stageLength / 1000.0f);
        std::printf("field spread: the computer drivers' best %.2f s, slowest %.2f s, %.2f s a km over %.2f km\n",
                    double(quickest), double(slowest), double(perKm), double(stageLength / 1000.0f));
        if (spread[0] >= 0.0f && !(perKm >= spread[0] && perKm <= spread[1])) {
            char why[128];
            std::snprintf(why, sizeof why, " the field spreads %.2f s a km, not %.1f to %.1f;", double(perKm),
                          double(spread[0]), double(spread[1]));
            wrong += why;
        }
    } else if (spread[0] >= 0.0f) {
        wrong += " no field spread to measure;";
    }
    for (int i = 0; i <= drivers; ++i)
        if (cars[i]) cars[i]->RemoveObserver(&respawns[i]);
    // The rally stages' notes (made by trackgen, the stages raced for their reference times)
    // are called in time at racing speed; the test stage's few, placed for a standing start
    // just before its first bend, are only reached.
    if (noted) wrong += calls.Check(!reference.empty());
    // The fastest car's splits and total on the race clock: the stage's reference times as the
    // opponents' results take them, held to the database's when asked.
    int best = -1;
    for (int i = 0; i <= drivers; ++i)
        if (finishes.FinishTime(i) > 0.0f && (best < 0 || finishes.FinishTime(i) < finishes.FinishTime(best))) best = i;
    if (best >= 0) {
        const float offset = finishedAt[best] - finishes.FinishTime(best);
        std::vector<std::pair<int, float>> run;
        for (size_t k = 0; k < splits[best].size() && k < 4; ++k) run.push_back({int(k), splits[best][k] - offset});
        run.push_back({4, finishes.FinishTime(best)});
        std::printf("reference times (car %d, %s): <Category category=\"%s\">", best, field.car.c_str(),
                    field.category.c_str());
        for (const auto& [sector, time] : run) std::printf("<Time sector=\"%d\">%.2f</Time>", sector, double(time));
        std::printf("</Category>\n");
        if (!reference.empty()) {
            const std::vector<std::pair<int, float>> held = ReferenceTimes(reference, field.category);
            if (held.size() != run.size()) wrong += " " + reference + " has " + std::to_string(held.size()) + " reference time(s), the run " + std::to_string(run.size()) + ";";
            for (size_t k = 0; k < held.size() && k < run.size(); ++k)
                if (held[k].first != run[k].first || std::fabs(held[k].second - run[k].second) > 0.02f * run[k].second) {
                    char why[128];
                    std::snprintf(why, sizeof why, " %s's reference time of sector %d is %.2f s, the run's %.2f s;", reference.c_str(),
                                  held[k].first, double(held[k].second), double(run[k].second));
                    wrong += why;
                }
        }
    }
    std::printf("final state hash: %s\n", hash);
    if (expectHash && std::strcmp(expectHash, hash) != 0)
        wrong += std::string(" the final state is not the one expected (") + expectHash + ");";
    if (!wrong.empty()) return Fail("the computer drivers did not race as they should:" + wrong);
    std::printf("racedemo: the player's car and %d computer driver(s) finished the stage\n", drivers);
    return 0;
}

int Run(int drivers, const std::string& stage, const char* expectHash, const std::string& reference, float maxContact,
        const float spread[2], int difficulty, float playerPace, const FieldCar& field)
{
    std::string why;
    if (!InstalledRace::LoadRaceData(why)) return Fail(why);
    InstalledRace installed;
    if (!installed.SetUpInput(kDriverScript, why)) return Fail("the player's input cannot be set up: " + why);

    CAbsRaceSettings settings;
    // A car the physics catalogue lacks would be raced as its first entry, silently.
    if (!Physics::VehiclePropertiesCatalog::GetInstance().Find(ZUN::CObjectId(field.car.c_str())))
        return Fail("--car " + field.car + ": no such car in Data\\Physics\\VehicleProperties.xml");
    if (!drivers && field.car != kCar) return Fail("--car " + field.car + " needs --ai N: the lone car's race is the test car's");
    FieldRace::FillSettings(settings, drivers, field.car.c_str());
    settings.DifficultyLevel = difficulty;
    const std::string stageScene = "Data\\Tracks\\" + stage + "\\" + stage + ".scn";
    const char* trackName = drivers ? stage.c_str() : "TestStage";
    const char* sceneFile = drivers ? stageScene.c_str() : kStageScene;
    settings.Track = ZUN::CObjectId(trackName);
    // The stage's graphics entry, as the tracks list will give it; the test stage has its
    // rally plates.
    if (!InstalledRace::AddStage({ZUN::CObjectId(trackName), trackName, sceneFile, drivers ? "" : "Data\\Tracks\\TestStage"}))
        return Fail("no memory for the stage's graphics entry");

    int status = 0;
    std::string built;
    if (!installed.Build(settings, why)) return Fail(why);
    CRace* race = installed.Race();
    RaceConstruction::RaceData* data = installed.Data();
    ZUN::CThreadManager& engine = installed.Engine();
    if (!race->GetRaceFlow()) {
        status = Fail("no race flow for \"SingleStage\"");
    } else if (CurrentRace != race) {
        status = Fail("the built race is not the current race");
    } else if (auto* graphics = dynamic_cast<CXR_GraphicsManager*>(race->GetVehicleManager()->GetRaceGraphics());
               !graphics || !graphics->IsConstructionComplete() || !graphics->GetWorld()) {
        status = Fail("the race's graphics were not completed with its world");
    } else if (built = DescribeBuiltGraphics(*race); built.empty()) {
        status = Fail("the cars were not built through the construction steps: " +
                      (data->m_report.empty() ? std::string("no report") : data->m_report));
    } else if (drivers) {
        std::printf("built from %s through the six construction steps\n%s\n", sceneFile, built.c_str());
        // The report's lines end with their own line ends.
        if (!race->GetLoadReport().empty()) std::fputs(race->GetLoadReport().c_str(), stdout);
        status = RaceComputerDrivers(installed, drivers, expectHash, stage, reference, maxContact, spread, playerPace, field);
    } else {
        std::printf("built from %s through the six construction steps\n%s\n", kStageScene, built.c_str());
        Printer printer(installed);
        race->AddObserver(&printer);
        CXR_BaseVehicle* vehicle = installed.BindPlayer(0);
        CXR_PhysicsComponent* car = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
        // The car's damage model comes from the installation's component catalogue.
        const DamageComponent* damage = vehicle ? vehicle->GetDamageComponent() : nullptr;
        const MarkerSection* grid = race->GetMarkers() ? race->GetMarkers()->Find("StartingGrid") : nullptr;
        if (!damage || !damage->GetSettings()) {
            status = Fail("the car has no damage model");
        } else if (!vehicle->GetComponent(CXR_BaseVehicle::kSlotSound) ||
                   !race->GetVehicleManager()->GetSoundInput(0)) {
            status = Fail("the player's car has no sound or no sound input");
        } else if (!vehicle->GetReverbController() || vehicle->GetReverbController()->GetPresets().Count() == 0) {
            status = Fail("the player's car did not get the stage's reverb presets");
        } else if (!car || !car->HasTerrain() || !grid || grid->Point.Count() == 0) {
            status = Fail("the car is not on the stage's starting grid");
        } else {
            std::printf("damage model: %zu parts, %zu zones\n",
                        damage->GetParts().EveryStep.Count() + damage->GetParts().OnCollision.Count(),
                        damage->GetDamageData().GetZoneCount());
            const ZUN::GVector3 at = car->m_oReference.m_vPos;
            std::printf("on the grid at (%.1f, %.2f, %.1f), %d finish line(s)\n", double(at.x), double(at.y),
                        double(at.z), race->GetVehicleManager()->GetPlayManager()->GetFinishLineCount());
            std::vector<StageObject> stage = {{"TrafficCone1", true}, {"TrafficCone2", true}, {"TrafficCone3", true},
                                              {"FencePost1", true},   {"FencePost2", true},   {"FencePost3", true},
                                              {"Bush1", false},       {"Ramp1", false}};
            const std::string placed = CheckStageObjects(*race, stage);
            if (!placed.empty()) {
                race->RemoveObserver(&printer);
                return Fail("the stage's placed objects are not the race's track objects:" + placed);
            }
            const std::vector<StageObject> before = stage;
            std::printf("track objects: %zu placed objects of the stage, cones at z %.0f\n", stage.size(),
                        double(stage[0].at.z));
            const float step = GetRaceCycleLength();
            std::printf("%s on the test stage, %.2f s steps; flow restarted\n", kCar, double(step));
            float knocked = 0.0f;
            WheelRecordWatch records;
            std::string cameras = CheckRaceCameras(*race);
            int steps = 0;
            while (installed.Time() < kGiveUpAfter && printer.resultsAt < 0.0f) {
                installed.Step();
                records.Check(*vehicle, ++steps);
                // The cones' bodies, while the pool holds them around the car.
                if (CollidableObjectManager* objects = TrackObjectsOf(*race)) LocateStageObjects(*objects, stage);
                for (size_t i = 0; i < 3; ++i) {
                    if (!stage[i].pooled) continue;
                    const float moved = (stage[i].at - before[i].at).Length();
                    knocked = std::max(knocked, moved);
                }
            }
            std::string wrong;
            std::printf("race time %.2f s; %s\n", double(printer.finishTime),
                        Physics::VehiclePlacement::DescribeWorld(*car).c_str());
            if (std::fabs(grid->Point[0].Position.z - at.z) > 0.01f) wrong += " the car did not start on its grid marker;";
            if (!Physics::VehicleStepper::IsCarriedBy(*car, car->GetWorld()))
                wrong += " the chassis is not carried by the rigid-body world;";
            if (printer.gameAt < 0.0f || std::fabs(printer.gameAt - 4.0f) > step * 1.5f)
                wrong += " \"Game\" not 4 s after the restart;";
            if (printer.finishTime < 5.0f || printer.finishTime > 40.0f) wrong += " race time not 5 to 40 s;";
            // The stage's line has one split, halfway up.
            if (printer.splits != 1) wrong += " not one split time;";
            if (printer.resultsAt < 0.0f || std::fabs(printer.resultsAt - printer.finishAt - 2.0f) > 3 * step)
                wrong += " results not asked for 2 s after the finish;";
            // The cone in the player's lane was knocked out of its place; the car drove on.
            std::printf("the cones moved up to %.2f m\n", double(knocked));
            if (knocked < 0.5f) wrong += " the car knocked no cone out of its place;";
            std::printf("wheel records: %d steps checked, at most %.4f m from the physics wheels; brake heat %.4f "
                        "to %.4f under braking\n",
                        records.checked, double(records.maxOffset), double(records.heatBeforeBraking),
                        double(records.heatAfterBraking));
            wrong += records.Verdict();
            std::printf("race cameras: %s\n", cameras.empty() ? "the sample's, driving the race world" : cameras.c_str());
            wrong += cameras;
            int gatesPlaced = 0;
            wrong += CheckGatePosts(*race, installed.Resources().GetGraphics(), &gatesPlaced);
            std::printf("gates: %d placed with their posts built from the marker scene\n", gatesPlaced);
            if (!wrong.empty()) status = Fail("the race did not run as its flow says:" + wrong);
            else std::printf("racedemo: the race ran its flow\n");
        }
        race->RemoveObserver(&printer);
    }
    // Of the sample's stages only the test stage's scene names particles of its own
    // ("ParticlesCfg").
    const bool stageParticles = !drivers || stage == "TestStage";
    if (status == 0 && race) status = CheckRaceEffects(*race, stageParticles, !drivers, engine);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string root = QEL_SAMPLE_ROOT;
    std::string stage = "SampleStage";
    bool stageNamed = false;
    int drivers = 0;
    const char* expectHash = nullptr;
    std::string reference;
    float maxContact = -1.0f;
    float spread[2] = {-1.0f, -1.0f};
    int difficulty = 0;
    float playerPace = 1.0f;
    FieldCar field;
    const auto usage = [] {
        std::printf("usage: racedemo [--ai N (1 to %d)] [--stage NAME] [--expect-hash HEX] [--reference KEY] "
                    "[--max-contact SECONDS] [--spread LOW:HIGH] [--difficulty 0-9] [--player-pace 0.5-1] "
                    "[--car NAME] [--class CATEGORY] [INSTALLATION_FOLDER]\n",
                    kMaxComputerDrivers);
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ai") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[i + 1], &end, 10);
            if (end == argv[i + 1] || *end != '\0' || n < 1 || n > kMaxComputerDrivers) return usage();
            drivers = int(n);
            ++i;
            continue;
        }
        if (std::strcmp(argv[i], "--stage") == 0 && i + 1 < argc) {
            stage = argv[++i];
            stageNamed = true;
            // A folder name of the installation's tracks, nothing that climbs or roots.
            if (stage.empty() || stage.find_first_of("/\\.:") != std::string::npos) return usage();
            continue;
        }
        if (std::strcmp(argv[i], "--expect-hash") == 0 && i + 1 < argc) {
            expectHash = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "--max-contact") == 0 && i + 1 < argc) {
            char* end = nullptr;
            maxContact = std::strtof(argv[i + 1], &end);
            if (end == argv[i + 1] || *end != '\0' || !(maxContact >= 0.0f && maxContact <= kGiveUpRacingAfter)) return usage();
            ++i;
            continue;
        }
        if (std::strcmp(argv[i], "--spread") == 0 && i + 1 < argc) {
            // Seconds a km, from the lower to the upper bound.
            char* end = nullptr;
            const char* text = argv[i + 1];
            spread[0] = std::strtof(text, &end);
            if (end == text || *end != ':') return usage();
            const char* high = end + 1;
            spread[1] = std::strtof(high, &end);
            if (end == high || *end != '\0' || !(spread[0] >= 0.0f && spread[1] >= spread[0] && spread[1] <= 100.0f))
                return usage();
            ++i;
            continue;
        }
        if (std::strcmp(argv[i], "--difficulty") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[i + 1], &end, 10);
            if (end == argv[i + 1] || *end != '\0' || n < 0 || n > 9) return usage();
            difficulty = int(n);
            ++i;
            continue;
        }
        if (std::strcmp(argv[i], "--player-pace") == 0 && i + 1 < argc) {
            char* end = nullptr;
            playerPace = std::strtof(argv[i + 1], &end);
            if (end == argv[i + 1] || *end != '\0' || !(playerPace >= 0.5f && playerPace <= 1.0f)) return usage();
            ++i;
            continue;
        }
        if (std::strcmp(argv[i], "--car") == 0 && i + 1 < argc) {
            field.car = argv[++i];
            if (!IsKeyName(field.car)) return usage();
            continue;
        }
        if (std::strcmp(argv[i], "--class") == 0 && i + 1 < argc) {
            field.category = argv[++i];
            if (!IsKeyName(field.category)) return usage();
            continue;
        }
        if (std::strcmp(argv[i], "--reference") == 0 && i + 1 < argc) {
            reference = argv[++i];
            continue;
        }
        if (argv[i][0] == '-') return usage();
        root = argv[i];
    }
    // The lone car's race is the test stage's, whose gates and cones it checks: a stage named
    // for it would be raced on the test stage instead, silently.
    if (stageNamed && drivers == 0) {
        std::fprintf(stderr, "racedemo: --stage %s needs --ai N: without computer drivers the race is the test "
                             "stage's\n",
                     stage.c_str());
        return 2;
    }
    if (!ZUN::SetInstallRoot(root.c_str())) return Fail("no installation at " + root);
    return Run(drivers, stage, expectHash, reference, maxContact, spread, difficulty, playerPace, field);
}
