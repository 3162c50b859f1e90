/*
 * Takes a constructed race to its started state: graphics are prepared, collidable objects loaded,
 * the race started on its grid, the track's streaming begun and player-made crews painted. Run
 * drives this in a fixed order, because the marker callback that BuildRaceGraphics registers must
 * be in the race's list before the race starts. The callbacks take no arguments, so they work from
 * the current race and from the graphics manager kept in the step. They place checkpoint posts or
 * challenge signs by asking the racing line for transforms and queuing the moves on the world's
 * command manager. The race holds pointers to functors inside the step, so ForgetRace has to take
 * them out before the step dies or turns to another race.
 */
#include "libs/gamelib/SetupStep.h"

#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"
#include "game3d/resources/ParticipantRequests.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/ResourceNames.h"
#include "game3d/resources/WorldResource.h"
#include "libs/collisionlib/AdjMap.h"
#include "libs/db/Queries.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/ChallengeRules.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/Markers.h"
#include "libs/renderlib/world/WorldResourceLock.h"
#include "libs/gamelib/PhyFileObjects.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceData.h"
#include "libs/gamelib/RaceGraphics.h"
#include "libs/gamelib/RaceGraphicsSetUp.h"
#include "libs/gamelib/VData.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/renderlib/sections/MeshPriorityTable.h"
#include "libs/renderlib/sections/PriorityRenderSection.h"
#include "libs/iolib/EnFile.h"
#include "libs/zunutils/SceneFile.h"
#include "libs/zunutils/ThreadCommand.h"
#include "libs/zunutils/ThreadCommandManager.h"
#include "libs/genericlib/Memory.h"
#include "platform/render/Object3d.h"
#include "platform/render/World.h"
#include "platform/engine/StreamingManager.h"

using namespace ResourceManagement;

namespace {

// One entry of a surface's dirt table: the material prefix, the texture the dirt set
// names and the material parameter it goes to.
struct DirtEntry {
    const char* prefix;
    // Used in two ways: compared as an object id with the labels of the dirt set's files, and so
    // also the key to the texture found for that label.
    const char* texture;
    uint32_t parameter;
};
// Gravel, snow, tarmac.
constexpr DirtEntry kDirtTables[3][8] = {
    {{"RIM_GRAV_SNOW", "rim_dirt_mask", 0x45276970u}, {"WHEEL_M_GRAV", "dirt01", 0x45276970u},
     {"WHEEL_D_GRAV", "dirt01", 0x45276970u}, {"WHEEL_P_GRAV", "dirt01", 0x45276970u},
     {"WHEEL_M_GRAV", "mudNormal", 0x2FA71D81u}, {"WHEEL_D_GRAV", "mudNormal", 0x2FA71D81u},
     {"WHEEL_P_GRAV", "mudNormal", 0x2FA71D81u}, {"RIM_GRAV_SNOW", "rim_dirt_mask_blurred", 0x35B01123u}},
    {{"RIM_GRAV_SNOW", "rim_dirt_mask", 0x45276970u}, {"WHEEL_M_SNOW", "dirt01", 0x45276970u},
     {"WHEEL_D_SNOW", "dirt01", 0x45276970u}, {"WHEEL_P_SNOW", "dirt01", 0x45276970u},
     {"WHEEL_M_SNOW", "mudNormal", 0x2FA71D81u}, {"WHEEL_D_SNOW", "mudNormal", 0x2FA71D81u},
     {"WHEEL_P_SNOW", "mudNormal", 0x2FA71D81u}, {"RIM_GRAV_SNOW", "rim_dirt_mask_blurred", 0x35B01123u}},
    {{"RIM_ASPH", "rim_dirt_mask", 0x45276970u}, {"WHEEL_M_ASPH", "dirt01", 0x45276970u},
     {"WHEEL_D_ASPH", "dirt01", 0x45276970u}, {"WHEEL_P_ASPH", "dirt01", 0x45276970u},
     {"WHEEL_M_ASPH", "mudNormal", 0x2FA71D81u}, {"WHEEL_D_ASPH", "mudNormal", 0x2FA71D81u},
     {"WHEEL_P_ASPH", "mudNormal", 0x2FA71D81u}, {"RIM_ASPH", "rim_dirt_mask_blurred", 0x35B01123u}},
};
// The eight wheels and rims of a car: front and rear, left and right, two of each.
constexpr const char* kWheelSuffixes[] = {"_FLA@Car", "_RLA@Car", "_FRA@Car", "_RRA@Car",
                                          "_FLB@Car", "_RLB@Car", "_FRB@Car", "_RRB@Car"};
// The crew id of a crew a player made.
constexpr const char kPlayerCrew[] = "999";

// Null both when the manager has no such resource and when the resource has no object, so callers
// test one result only.
GCLib::GraphicComponentInterface* FindComponent(QEL_GraphicResourceManager& graphics, const ZUN::CObjectId& type,
                                                const ResourceParams& request)
{
    GraphicComponentResource* found = graphics.FindGraphicComponent(type, &request, 0);
    return found ? found->GetObject() : nullptr;
}

// A file's name without its folder and extension.
std::string BaseName(const std::string& path)
{
    // The folder is cut before the dot is looked for, so a dot in a folder name cannot shorten the
    // result: "set.1/dirt01.dds" gives "dirt01", and so does "dirt01.dds". A name without a dot is
    // kept whole.
    const size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

// Run on the loading thread while the main one may be merging loaded lists into the world:
// the world's list lock is held for the look-up.
ZUN::ITexture* FindWorldTexture(ZUN::CWorld& world, const std::string& name)
{
    std::lock_guard<std::mutex> guard(RenderLib::WorldResourceListLock());
    // Textures are matched by the 64-bit hash of the name, so the name must be spelled as it was
    // when its id was made. The first match in the manager's order is returned.
    const uint64_t id = ZUN::Hash64(name.data(), name.size());
    ZUN::TManager<ZUN::ITexture>& textures = world.GetTextureManager();
    for (size_t i = 0; i < textures.GetSize(); ++i)
        if (ZUN::ITexture* t = textures.GetAt(i); t && t->GetNameId() == id) return t;
    return nullptr;
}

// An empty decoration counts as none. A caller that gets a non-null result therefore has a usable
// name, and also knows that the component itself was not null.
const char* DecorationOf(const GCLib::GraphicComponentInterface* component)
{
    const GCLib::GraphicConfigHandle* config = component ? component->GetGraphicConfig() : nullptr;
    const char* decoration = config ? config->GetDecoration() : nullptr;
    return decoration && *decoration ? decoration : nullptr;
}

// "<mesh>@<decoration>", as the mesh-priority table names a model's meshes.
std::string DecoratedName(const char* mesh, const char* decoration) { return std::string(mesh) + "@" + decoration; }

// Whether an object of the world draws a mesh of that name.
bool WorldHasMesh(ZUN::CWorld* world, const std::string& name)
{
    if (!world) return false;
    // The name is hashed once and compared with the mesh ids. An object without a mesh array and a
    // null mesh slot are both passed over.
    const uint64_t id = ZUN::Hash64(name.c_str());
    ZUN::TManager<ZUN::CObject3d>& objects = world->GetObjectManager();
    for (size_t i = 0; i < objects.GetSize(); ++i)
        if (const auto* meshes = objects.GetAt(i)->GetMeshArray())
            for (const auto& mesh : *meshes)
                if (mesh && mesh->GetNameId() == id) return true;
    return false;
}

// The objects of the world that draw meshes, appended.
void CollectDrawnObjects(ZUN::CWorld* world, std::vector<ZUN::CObject3d*>& out)
{
    if (!world) return;
    ZUN::TManager<ZUN::CObject3d>& objects = world->GetObjectManager();
    for (size_t i = 0; i < objects.GetSize(); ++i)
        if (objects.GetAt(i)->GetMeshArray()) out.push_back(objects.GetAt(i));
}

// Whether a streaming list is there to be read.
bool CanRead(const std::string& path)
{
    // Opening the file is the whole test. The file object is released whether or not the opening
    // succeeded, so nothing stays open for the streaming that follows.
    CEnFile* file = CreateEnFile();
    if (!file) return false;
    const bool open = file->Open(path.c_str(), "rb");
    file->Release();
    return open;
}

} // namespace

void QEL_SetupStep::StartStreaming(const SceneFile& scene, ZUN::CWorld* world)
{
    ZUN::Streaming::Manager* streaming = ZUN::Streaming::Manager::GetInstance();
    const std::string track = scene.GetValue("ScnFile0");
    // The drive of the track's path; data paths have none, so streaming reads the data root.
    const size_t colon = track.find(':');
    // Keeps everything up to and including the colon and adds a slash: for "D:/tracks/a.bin" the
    // colon is at 1 and the drive path is "D:/". It is set before Run so that it is in place when
    // the list starts to stream.
    streaming->SetDrivePath(colon == std::string::npos ? std::string() : track.substr(0, colon + 1) + "/");
    // A path shorter than four characters cannot hold the extension, and the test also keeps the
    // unsigned subtraction from wrapping round.
    const size_t bin = track.size() >= 4 ? track.size() - 4 : std::string::npos;
    if (bin == std::string::npos || track.compare(bin, 4, ".bin") != 0) return;
    // The merged list is tried first and the first readable one ends the search. For
    // "tracks/a.bin", bin is 8, so the names tried are "tracks/a_streaming_merged.tml" and then
    // "tracks/a_streaming.tml".
    for (const char* suffix : {"_streaming_merged.tml", "_streaming.tml"}) {
        const std::string list = track.substr(0, bin) + suffix;
        if (!CanRead(list)) continue;
        streaming->Run(list, world);
        return;
    }
}

// The order matters: graphics, collidable objects, start, binding of the cars' graphics,
// streaming, colours. A missing race or a grid error ends the step through Fail, while a physics
// file that will not load is only reported.
bool QEL_SetupStep::Run(WorkSequence::SequenceData* base)
{
    auto& data = *static_cast<RaceConstruction::RaceData*>(base);
    if (!data.m_pRace) return data.Fail("there is no race to set up");
    CRace& race = *data.m_pRace;
    // The world's objects marked collidable become the race's track objects (and the poles
    // of its cloth) before the start places their first windows around the grid.
    // The game's graphics first: its course markers are then placed by the start.
    BuildRaceGraphics(data);
    if (data.m_pWorld) {
        const char* phyFile = data.m_pSceneFile ? data.m_pSceneFile->GetValue("PhyFile") : nullptr;
        std::string why;
        // Without a physics file name the world collects its marked objects itself. With one, the
        // instanced objects come from that file, and a failure leaves its reason in why for the
        // report.
        if (!phyFile || !*phyFile) data.m_pWorld->CollectCollidableObjects();
        else if (!LoadInstancedObjects(data.m_pWorld, phyFile, &why))
            data.Report(why + ": every object marked collidable is taken instead");
    }
    // The race's load report grows, so its length is noted first and only the new tail is copied.
    // With 40 characters before the load and 65 after it, the last 25 go to the construction's
    // report.
    const size_t reported = race.GetLoadReport().size();
    race.LoadCollidableObjects();
    data.m_report += race.GetLoadReport().substr(reported);
    race.Start(1);
    // A car the starting grid cannot hold is not raced.
    if (!race.GetGridError().empty()) return data.Fail(race.GetGridError());
    // The cars' graphics are bound to the started cars: the request's first byte is the
    // graphics' set-up value.
    RaceConstruction::RaceGraphics* graphics = data.m_pRaceGraphics;
    // The graphics held by the race's vehicle manager take precedence over those of the
    // construction data, which serve only when the manager or its graphics are absent.
    if (race.GetVehicleManager() && race.GetVehicleManager()->GetRaceGraphics())
        graphics = race.GetVehicleManager()->GetRaceGraphics();
    if (graphics) graphics->SetupVehicleGraphics(race, data.m_pRequest ? int32_t(data.m_pRequest->aWords[0] & 0xFF) : 0);
    race.RestartFlow();

    // Left at its defaults when the race has no "StartingGrid" markers or the section is empty.
    // The parameters are handed over in either case, before any list starts to stream.
    ZUN::Streaming::RuntimeInfo info;
    const MarkerSection* grid = race.GetMarkers() ? race.GetMarkers()->Find("StartingGrid") : nullptr;
    if (grid && grid->Point.Count() > 0) {
        info.bHasPosition = true;
        info.vPosition = grid->Point[0].Position;
    }
    ZUN::Streaming::Manager::GetInstance()->SetUpdateParameters(info);
    if (data.m_pSceneFile) StartStreaming(*data.m_pSceneFile, data.m_pWorld);
    ColourCrews(data);
    return true;
}

int QEL_SetupStep::DirtTableOf(const char* terrainType)
{
    // Null becomes an empty string, since a std::string may not be built from a null pointer. The
    // comparison is exact, so "snow" in lower case falls through to 0.
    const std::string surface = terrainType ? terrainType : "";
    if (surface == "SNOW") return 1;
    if (surface == "ASPH") return 2;
    return 0;
}

void QEL_SetupStep::AssignDirtTextures(RaceConstruction::RaceData& data)
{
    if (!data.m_pGraphics || !data.m_pSettings || !data.m_pWorld) return;
    QEL_GraphicResourceManager& graphics = *data.m_pGraphics;
    const CAbsRaceSettings& s = *data.m_pSettings;
    const ZUN::CObjectId assetKey;
    // Each slot below GetRacingCount() must hold a participant, as it is dereferenced straight
    // away. A car whose parameters, component or dirt type entry cannot be had is skipped and the
    // next one is tried.
    for (int32_t i = 0; i < s.GetRacingCount(); ++i) {
        const CVehicleCfg& p = *s.Partecipant[i];
        ResourceParams car, dirt;
        if (!BuildCarParams(p.Vehicle, p.Pilot, assetKey, i, car)) continue;
        const bool hasDirt = BuildDirtTextureParams(p.Vehicle, s.Track, dirt);
        GCLib::GraphicComponentInterface* component = FindComponent(graphics, Names::kCar, car);
        const ResourceTypeEntry* entry = hasDirt ? graphics.FindTypeEntry(Names::kDirtTexture, &dirt) : nullptr;
        // DirtTableOf returns nothing but 0, 1 or 2, which keeps the index inside kDirtTables
        // whatever the track's parameter says.
        const DirtEntry* table = kDirtTables[DirtTableOf(dirt.GetParam(Names::kTerranType).c_str())];
        if (!component || !entry) continue;
        // The dirt set's textures as the race world holds them, each looked up once.
        std::vector<std::pair<ZUN::CObjectId, ZUN::ITexture*>> found;
        for (const FileEntry& file : graphics.CollectTypeFiles(Names::kDirtTexture, &dirt))
            if (ZUN::ITexture* texture = FindWorldTexture(*data.m_pWorld, BaseName(std::string(file.path)))) {
                // The component first swaps the texture by its label. The wheel and rim materials
                // are then set one by one below, from the same pointers, so the world is searched
                // once per file.
                component->ReplaceTexture(file.label, texture);
                found.emplace_back(file.label, texture);
            }
        const std::string carId(car.GetParam(Names::kCarId).view());
        // Up to 64 materials are tried for each car: eight table entries, each with eight wheel
        // suffixes.
        for (int e = 0; e < 8; ++e) {
            const ZUN::CObjectId wanted(table[e].texture);
            ZUN::ITexture* texture = nullptr;
            // The loop does not stop at a match, so if two files carry the same label the later
            // one is used.
            for (const auto& [label, t] : found)
                if (label == wanted) texture = t;
            if (!texture) continue;
            for (const char* suffix : kWheelSuffixes) {
                // The three pieces are joined without separators: with the snow table, the first
                // suffix and a car id of "12", the name is "WHEEL_M_SNOW_FLA@Car12".
                const std::string material = std::string(table[e].prefix) + suffix + carId;
                // A negative index means that the component has no material of that name. It is
                // passed over, so a model may have fewer wheel materials than the table covers.
                const int32_t index = component->FindMaterialByName(material.c_str());
                if (index >= 0) component->SetMaterialTexture(index, table[e].parameter, texture);
            }
        }
    }
}

void QEL_SetupStep::SetupOpaqueDynamicSection(RaceConstruction::RaceData& data)
{
    RenderLib::MeshPriorityTable* table = RenderLib::MeshPriorityTable::GetInstance();
    if (!table) return;
    // The loop below only adds names, so the table is emptied here to hold this race's vehicles
    // alone.
    table->ClearDecorations();
    // The section orders by the angle of the reference mesh of the last vehicle decorated:
    // only a vehicle whose model has that mesh is decorated and handed to the section. Any
    // other (a model the table does not know) stays in its default section, drawn as ever.
    const char* reference = table->FindReferenceMesh("Car");
    std::vector<ZUN::CObject3d*> ordered;
    CXR_BaseVehicleManager* vehicles = data.m_pRace ? data.m_pRace->GetVehicleManager() : nullptr;
    // Without a reference mesh no vehicle can be tested, so the loop does not run at all. The
    // section below is then still set up, with an undecorated table and an empty object list.
    for (int i = 0; reference && vehicles && i < vehicles->GetVehicleCount(); ++i) {
        const CXR_BaseVehicle* vehicle = vehicles->GetVehicle(i);
        GCLib::GraphicComponentInterface* car = vehicle ? vehicle->GetGraphicComponent() : nullptr;
        GCLib::GraphicComponentInterface* body = car ? car->FindChildComponent(ZUN::CObjectId("Vehicle")) : nullptr;
        const char* decoration = DecorationOf(body);
        // The body needs no null test of its own here: DecorationOf gives null for a null
        // component, and the first half of the condition has already left the loop step in that
        // case.
        if (!decoration || !WorldHasMesh(body->GetWorld(), DecoratedName(reference, decoration))) continue;
        for (const char* category : {"Car", "Driver", "Codriver"}) {
            // The table's "Car" category belongs to the child component called "Vehicle", while
            // the driver and co-driver children carry the name of their category.
            const char* child = std::strcmp(category, "Car") == 0 ? "Vehicle" : category;
            GCLib::GraphicComponentInterface* part = car->FindChildComponent(ZUN::CObjectId(child));
            // A car without a driver or co-driver component, or with an undecorated one, simply
            // adds no name and no objects for that category.
            if (const char* name = DecorationOf(part)) {
                table->AddDecoration(category, name);
                CollectDrawnObjects(part->GetWorld(), ordered);
            }
        }
    }
    if (!data.m_pWorld) return;
    // 20 is the length of the section's name without its terminator.
    auto* section = data.m_pWorld->FindRenderSection(ZUN::Hash64("OpaqueDynamicSection", 20));
    // The class id is checked before the static_cast below, which would otherwise treat a section
    // of another class as a priority section.
    if (!section || section->GetClassId() != RenderLib::PriorityRenderSection::kClassId) return;
    auto* priority = static_cast<RenderLib::PriorityRenderSection*>(section);
    // The section gets its table and is set up from it before the objects are handed over.
    priority->SetMeshPriorityTable(table);
    priority->Setup();
    data.m_pWorld->HandObjectsToSection(ordered, priority);
}

void QEL_SetupStep::BuildRaceGraphics(RaceConstruction::RaceData& data)
{
    // May be null. The crews, phantoms, modules, water and level of detail are then left out,
    // while the dirt textures, the mesh order and the marker callback are still done.
    RaceConstruction::RaceGraphicsSetUp* above = RaceConstruction::RaceGraphicsSetUp::GetInstalled();
    if (above) {
        above->SetupCrew(data, Names::kCrewDriver);
        above->SetupCrew(data, Names::kCrewCodriver);
    }
    AssignDirtTextures(data);
    if (above) above->SetupPhantoms(data);
    // The first human decides more than the modules: a race without one also skips the ordering of
    // the opaque dynamic meshes.
    const VData* human = data.m_pRace ? data.m_pRace->GetHumanVData(0) : nullptr;
    if (human) {
        if (above) above->SetupLocalHumanModules(data, human->vehicle);
        SetupOpaqueDynamicSection(data);
    }
    if (above) {
        above->SetupWaterInteraction(data);
        above->SetupLodSelection(data);
    }
    // The course is marked at each start: a challenge's by its signs, any other by its gates.
    if (data.m_pRace) {
        // Takes out the callbacks of an earlier run first. Without this, building twice for the
        // same race would put a marker callback in its list twice.
        ForgetRace();
        // Kept because the callbacks run later, without the construction data at hand, and look
        // the marker resources up through this pointer. The manager must outlive its use there.
        m_pGraphics = data.m_pGraphics;
        m_pRace = data.m_pRace;
        const bool challenge = data.m_pSettings && data.m_pSettings->HasRaceTypeBits(EChallenge);
        // The places are stored in the race now, so that they are there when its start calls
        // PlaceChallengeSigns. A challenge implies settings, as the flag above was read from them.
        if (challenge) TakeChallengeSignPlaces(*data.m_pRace, data.m_pSettings->m_pChallengeConfig);
        m_pRace->AddCallback(0, challenge ? static_cast<ZUN::GFunctor*>(&m_challengeCallback) : &m_checkpointCallback);
    }
    if (above) {
        CXR_BaseVehicle* reference = nullptr;
        CXR_BaseVehicle* faded = nullptr;
        if (FindSuperSpecialPair(data, reference, faded)) above->SetupSuperSpecialFade(data, reference, faded);
        above->SetupPhotoModeLod(data);
        above->SetupCameraLod(data);
    }
}

// Both outputs are cleared first and set together, so the result can be read from reference alone.
// If both cars belong to local humans, the first is the reference and the second the faded one.
bool QEL_SetupStep::FindSuperSpecialPair(const RaceConstruction::RaceData& data, CXR_BaseVehicle*& reference,
                                         CXR_BaseVehicle*& faded)
{
    reference = faded = nullptr;
    const CAbsRaceSettings* settings = data.m_pSettings;
    if (!settings || !data.m_pRace || settings->NumVehicles != 2) return false;
    if (!DB::IsTrackSuperSpecialStage(settings->Track)) return false;
    const VData* first = data.m_pRace->GetVData(0);
    const VData* second = data.m_pRace->GetVData(1);
    if (!first || !second || !first->vehicle || !second->vehicle) return false;
    // The gap is the local human's to see: without one there is nobody to fade for.
    if (first->IsLocalHuman()) {
        reference = first->vehicle;
        faded = second->vehicle;
    } else if (second->IsLocalHuman()) {
        reference = second->vehicle;
        faded = first->vehicle;
    }
    return reference != nullptr;
}

// The race's list points at functors that are members of this step, so they must be out of it
// before their storage goes.
QEL_SetupStep::~QEL_SetupStep() { ForgetRace(); }

void QEL_SetupStep::ForgetRace()
{
    // A race that is no longer current may be gone: only the current one is still asked.
    if (m_pRace && CurrentRace.Get() == m_pRace) {
        // Which of the two callbacks was added is not recorded, so the removal of both is asked
        // for.
        m_pRace->RemoveCallback(&m_checkpointCallback);
        m_pRace->RemoveCallback(&m_challengeCallback);
    }
    m_pRace = nullptr;
}

namespace {

// Moves a course marker at the world's synchronisation point, where nothing draws it.
class PlaceMarkerCommand : public CThreadCommand {
public:
    PlaceMarkerCommand(ZUN::CObject3d* object, const ZUN::GMatrix& transform) : m_object(object), m_transform(transform) {}
    bool Execute() override
    {
        m_object->SetLocalMatrix(m_transform);
        return true;
    }

private:
    // A counted reference, as the command runs after the call that posted it: the object stays
    // alive until then even if its world lets it go.
    ZUN::TRef<ZUN::CObject3d> m_object;
    // A copy by value. The placing loops reuse their two matrices for the next gate or pair, so a
    // reference would show a later transform by the time the command runs.
    ZUN::GMatrix m_transform;
};

} // namespace

ZUN::CObject3d* QEL_SetupStep::FindMarkerRoot(QEL_GraphicResourceManager& graphics, const ZUN::CObjectId& type,
                                              unsigned index)
{
    // The class id is checked before the cast, so another kind of resource found under that id
    // gives null and is never read as a world.
    Resource* found = graphics.FindResource({graphics.MakeResourceId(type, nullptr, index), -1});
    if (!found || found->GetClassId() != Names::kWorldResource) return nullptr;
    ZUN::CWorld* world = static_cast<WorldResource*>(found)->GetObject();
    if (!world) return nullptr;
    ZUN::TManager<ZUN::CObject3d>& objects = world->GetObjectManager();
    // The root is the first object in the manager's order that has no parent. Moving or hiding
    // this one object is how callers treat the whole marker.
    for (size_t i = 0; i < objects.GetSize(); ++i)
        if (ZUN::CObject3d* o = objects.GetAt(i); o && !o->GetParent()) return o;
    return nullptr;
}

// With a command manager the move is only queued here, to run once, and the root still has its old
// matrix when this returns. Without one the matrix is set at once.
void QEL_SetupStep::PlaceMarker(CRace& race, ZUN::CObject3d* root, const ZUN::GMatrix& transform)
{
    ZUN::CGameWorld* world = race.GetGameWorld();
    ThreadCommandManager* commands = world ? world->GetWorldCommandManager() : nullptr;
    if (commands) {
        commands->Post(MemNew<PlaceMarkerCommand>(root, transform), kPostRunOnce);
        return;
    }
    // A world that was never readied has no synchronisation and draws nothing yet.
    root->SetLocalMatrix(transform);
}

void QEL_SetupStep::HideGate(int gate)
{
    if (!m_pGraphics || gate < 0) return;
    // Marker indices start at 1 and go in pairs: gate 0 has posts 1 and 2, gate 3 has posts 7 and
    // 8. If either is not built, neither is touched.
    ZUN::CObject3d* left = FindMarkerRoot(*m_pGraphics, Names::kCheckpoint, unsigned(2 * gate + 1));
    ZUN::CObject3d* right = FindMarkerRoot(*m_pGraphics, Names::kCheckpoint, unsigned(2 * gate + 2));
    if (!left || !right) return;
    left->SetHidden(true);
    right->SetHidden(true);
}

void QEL_SetupStep::PlaceCheckpoints()
{
    // The race is taken afresh from the current one. The cast also gives null when there is no
    // current race or it is not a CRace, and nothing is placed then.
    auto* race = dynamic_cast<CRace*>(CurrentRace.Get());
    if (!race || !m_pGraphics) return;
    const CheckpointConfiguration& gates = race->GetCheckpointConfiguration();
    const int count = gates.GetGateCount();
    // Posts built for gates the stage does not have would stand where their scene put them
    // (on the road at the world's origin): every built gate past the count is hidden.
    for (int gate = count; FindMarkerRoot(*m_pGraphics, Names::kCheckpoint, unsigned(2 * gate + 1)); ++gate)
        HideGate(gate);
    if (count == 0) {
        // Gates 0 to 3 are tried by number, so a gap among them does not end the hiding as it ends
        // the loop above, which stops at the first missing left post.
        for (int gate = 0; gate < 4; ++gate) HideGate(gate);
        return;
    }
    // Both arrays need their full size before Map, which receives bare pointers and the count to
    // fill. They stay members so that the getters can hand out the last mapping.
    m_gateDistances.resize(size_t(count), 0.0f);
    m_gateValues.resize(size_t(count), 0u);
    const GateSplineMapper mapper = race->MakeGateSplineMapper();
    mapper.Map(gates, m_gateDistances.data(), m_gateValues.data(), size_t(count));
    const bool onMap = dynamic_cast<CXR_AdjMap*>(race->GetTrackSurface()) != nullptr;
    // Off an adjacency map the posts take the transforms computed last.
    ZUN::GMatrix left = ZUN::GMatrix::IDENTITY, right = ZUN::GMatrix::IDENTITY;
    for (int gate = 0; gate < count; ++gate) {
        const CheckpointConfiguration::Entry* entry = gates.GetEntry(gate);
        // A gate past the table's limit or without an entry is hidden, and the loop goes on, so
        // later gates are still placed.
        if (gate >= CheckpointConfiguration::kMaxEntries || !entry) {
            HideGate(gate);
            continue;
        }
        // A gate the racing line does not reach would stand on the one before: hidden.
        if (onMap && !mapper.ComputeTransforms(*entry, m_gateDistances[size_t(gate)], m_gateValues[size_t(gate)], left,
                                               right)) {
            HideGate(gate);
            continue;
        }
        ZUN::CObject3d* leftPost = FindMarkerRoot(*m_pGraphics, Names::kCheckpoint, unsigned(2 * gate + 1));
        ZUN::CObject3d* rightPost = FindMarkerRoot(*m_pGraphics, Names::kCheckpoint, unsigned(2 * gate + 2));
        if (!leftPost || !rightPost) return;
        PlaceMarker(*race, leftPost, left);
        PlaceMarker(*race, rightPost, right);
        // Showing them is needed at every start, as the same posts may have been hidden by an
        // earlier placing.
        leftPost->SetHidden(false);
        rightPost->SetHidden(false);
    }
}

void QEL_SetupStep::TakeChallengeSignPlaces(CRace& race, const ChallengeRules* rules)
{
    // Without rules the race keeps the places it was given.
    if (!rules) return;
    // The order fixes the pairs: 0 is the start point, 1 the end point. The array is sized by the
    // race's constant, so raising that constant needs a point added here, or the loop below would
    // follow a null pointer.
    const ChallengeRules::RoutePoint* points[CRace::kChallengeSignPairs] = {&rules->m_StartPoint, &rules->m_EndPoint};
    for (int pair = 0; pair < CRace::kChallengeSignPairs; ++pair)
        race.SetChallengeSignPlace(pair, points[pair]->m_bSet ? points[pair]->m_fPosition : -1.0f);
}

void QEL_SetupStep::PlaceChallengeSigns()
{
    auto* race = dynamic_cast<CRace*>(CurrentRace.Get());
    if (!race || !m_pGraphics) return;
    const GateSplineMapper mapper = race->MakeGateSplineMapper();
    const bool onMap = dynamic_cast<CXR_AdjMap*>(race->GetTrackSurface()) != nullptr;
    ZUN::GMatrix left = ZUN::GMatrix::IDENTITY, right = ZUN::GMatrix::IDENTITY;
    for (int pair = 0; pair < CRace::kChallengeSignPairs; ++pair) {
        // GetChallengeSignPlace has to come first in the condition below, since it fills this
        // distance for ComputeEdgeTransforms; && keeps that order and skips the second call when
        // there is no place.
        float distance = 0.0f;
        // A pair without a place on the line stays where it is.
        if (onMap && !(race->GetChallengeSignPlace(pair, distance) && mapper.ComputeEdgeTransforms(distance, left, right)))
            continue;
        ZUN::CObject3d* a = FindMarkerRoot(*m_pGraphics, Names::kChallengeSign, unsigned(2 * pair + 1));
        ZUN::CObject3d* b = FindMarkerRoot(*m_pGraphics, Names::kChallengeSign, unsigned(2 * pair + 2));
        // Pair 0 uses signs 1 and 2, pair 1 signs 3 and 4. A pair that is not fully built is
        // passed over without stopping the other.
        if (!a || !b) continue;
        PlaceMarker(*race, a, left);
        PlaceMarker(*race, b, right);
    }
}

bool QEL_SetupStep::ApplyCustomColours(GCLib::GraphicComponentInterface* component, const char* objectName,
                                       const CrewLiveryInfo& livery)
{
    ZUN::CObject3d* object = component ? component->FindObject3d(ZUN::CObjectId(objectName)) : nullptr;
    if (!object) return false;
    GCLib::MaterialStore::Value colours[3];
    for (int c = 0; c < 3; ++c) {
        const uint32_t v = livery.m_colors[c];
        // Bits 16 to 23 become the first component, then bits 8 to 15, bits 0 to 7 and last the
        // top byte, each scaled from 0..255 to 0..1. For 0x80FF4000 this gives about 1.0, 0.251,
        // 0.0 and 0.502.
        colours[c] = GCLib::MaterialStore::Value::Float4(float((v >> 16) & 0xFF) / 255.0f, float((v >> 8) & 0xFF) / 255.0f,
                                                         float(v & 0xFF) / 255.0f, float((v >> 24) & 0xFF) / 255.0f);
    }
    const std::vector<ZUN::TRef<ZUN::CMesh>>* meshes = object->GetMeshArray();
    for (size_t m = 0; meshes && m < meshes->size(); ++m) {
        const ZUN::Material* material = (*meshes)[m] ? (*meshes)[m]->GetMaterial() : nullptr;
        if (!material) continue;
        // The mesh's material is only the way to a name id; the parameters are set on the
        // component's own material of that id. Meshes sharing a material write the same values
        // again, which changes nothing.
        const int32_t index = component->FindMaterial(material->GetNameId());
        if (index < 0) continue;
        for (int c = 0; c < 3; ++c) component->SetMaterialParameter(index, kCustomColourParams[c], colours[c]);
    }
    // True says only that the object was found. It is returned even when it has no meshes or none
    // of its materials is known to the component.
    return true;
}

void QEL_SetupStep::ColourCrew(RaceConstruction::RaceData& data, const ZUN::CObjectId& crewType)
{
    if (!data.m_pGraphics || !data.m_pSettings) return;
    const CAbsRaceSettings& s = *data.m_pSettings;
    for (int32_t i = 0; i < s.GetRacingCount(); ++i) {
        const VehicleCustomization& customization = s.Partecipant[i]->Customization;
        ResourceParams crew;
        // The same parameters serve twice: they tell whether the crew is a player's, and they are
        // the request its component is looked up with.
        BuildCrewParams(s.Partecipant[i]->Pilot, ZUN::CObjectId(), i, &customization, crew);
        if (crew.GetParam(Names::kCrewId).view() != kPlayerCrew) continue;
        // The component may be null if the crew was not built; ApplyCustomColours accepts that and
        // does nothing.
        ApplyCustomColours(FindComponent(*data.m_pGraphics, crewType, crew), "BaseDriver", customization.m_crewLivery);
    }
}

void QEL_SetupStep::ColourHands(RaceConstruction::RaceData& data)
{
    if (!data.m_pGraphics || !data.m_pSettings) return;
    const CAbsRaceSettings& s = *data.m_pSettings;
    for (int32_t i = 0; i < s.GetRacingCount(); ++i) {
        const VehicleCustomization& customization = s.Partecipant[i]->Customization;
        ZUN::TString crew;
        GetCrewIdText(s.Partecipant[i]->Pilot, &customization, crew);
        if (crew != kPlayerCrew) continue;
        ResourceParams hands;
        // The request holds no participant index, so it is the same for each participant with a
        // player's crew. With several of them, the last in order sets the colours of the hands it
        // finds.
        hands.AddParam(ZUN::CObjectId("HandsId"), kPlayerCrew);
        GCLib::GraphicComponentInterface* component = FindComponent(*data.m_pGraphics, Names::kHands, hands);
        ApplyCustomColours(component, "HAND_L", customization.m_crewLivery);
        ApplyCustomColours(component, "HAND_R", customization.m_crewLivery);
    }
}

void QEL_SetupStep::ColourCrews(RaceConstruction::RaceData& data)
{
    ColourCrew(data, Names::kCrewDriver);
    ColourCrew(data, Names::kCrewCodriver);
    ColourHands(data);
}
