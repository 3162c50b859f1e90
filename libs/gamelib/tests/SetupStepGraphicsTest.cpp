// The set-up step's graphics: the dirt of the track's surface on each car's wheels and rims
// (the dirt set's textures found in the race world), and the crews a player made painted
// in their colours on the driver, the co-driver and both hands.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"
#include "game3d/graphic_component/gclib/GraphicConfigRecords.h"
#include "game3d/resources/ParticipantRequests.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/ResourceNames.h"
#include "libs/db/QelPilotXmlParser.h"
#include "libs/db/QelVehicleXmlParser.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceData.h"
#include "libs/gamelib/RaceGraphicsSetUp.h"
#include "libs/gamelib/SetupStep.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Registry.h"
#include "libs/renderlib/sections/MeshPriorityTable.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/render/Object3d.h"

using namespace ResourceManagement;
using ZUN::CObjectId;

namespace {

// A component that knows some materials by name and some objects, and notes what the step
// sets on it.
class Recorder : public GCLib::GraphicComponentInterface {
public:
    // A material's index is its position in the materials list, which the test fills beforehand.
    // The setters below turn that index back into the name, so the list must not be reordered once
    // an index has been handed out.
    int32_t FindMaterialByName(const char* name) const override
    {
        for (size_t i = 0; i < materials.size(); ++i)
            if (materials[i] == name) return int32_t(i);
        return -1;
    }
    // Hashes each known name and compares, so a material drawn by an object built in AddObject,
    // which carries just its hash, can be matched to its name here. A hash outside the list gives
    // -1, which is how the "Unknown" material of the crews test stays unpainted.
    int32_t FindMaterial(uint64_t nameHash) const override
    {
        for (size_t i = 0; i < materials.size(); ++i)
            if (ZUN::Hash64(materials[i].data(), materials[i].size()) == nameHash) return int32_t(i);
        return -1;
    }
    // Keeps one entry per material: a second texture on the same material overwrites the first,
    // whatever its slot. The dirt test relies on this to see which texture was set last. The index
    // is used unchecked, so -1 must not be passed in.
    bool SetMaterialTexture(int32_t material, uint32_t slot, ZUN::Object* texture) override
    {
        textures[materials[size_t(material)]] = {slot, texture};
        return true;
    }
    void ReplaceTexture(const CObjectId& id, ZUN::Object* texture) override { replaced.push_back({id, texture}); }
    // Notes the material and the parameter but drops the value, so the tests check what is painted
    // and in which order, not the colour itself. Unlike the textures, repeated calls are all kept.
    bool SetMaterialParameter(int32_t material, uint32_t parameter, const GCLib::MaterialStore::Value&) override
    {
        painted.push_back({materials[size_t(material)], parameter});
        return true;
    }
    GCLib::GraphicComponentInterface* FindChildComponent(const CObjectId& id) const override
    {
        auto it = children.find(id.Get64());
        return it == children.end() ? nullptr : it->second;
    }
    GCLib::GraphicConfigHandle* GetGraphicConfig() const override { return config; }
    // Null until AddWorldMesh has been called once.
    ZUN::CWorld* GetWorld() const override { return world.Get(); }
    // An object of the component's world drawing a mesh of that name.
    void AddWorldMesh(const char* name)
    {
        // The world is created with the first mesh and shared by the later ones.
        if (!world) world = ZUN::TRef<ZUN::CWorld>(MemNew<ZUN::CWorld>());
        ZUN::TRef<ZUN::CObject3d> object(new ZUN::CObject3d());
        // The mesh has no material, because a test that uses it looks at the mesh's name alone.
        ZUN::TRef<ZUN::CMesh> mesh(new ZUN::CMesh(nullptr));
        mesh->SetNameId(ZUN::Hash64(name));
        object->AddMesh(mesh.Get());
        world->GetObjectManager().Add(object.Get());
    }
    ZUN::CObject3d* FindObject3d(const CObjectId& id) const override
    {
        auto it = objects.find(id.Get64());
        return it == objects.end() ? nullptr : it->second.Get();
    }
    // An object drawn with the named materials.
    void AddObject(const char* name, std::initializer_list<const char*> with)
    {
        // Each material gets a mesh of its own, in the order given, and that order shows up again
        // in the painted list.
        ZUN::TRef<ZUN::CObject3d> object(new ZUN::CObject3d());
        for (const char* m : with) {
            ZUN::TRef<ZUN::Material> material(new ZUN::Material());
            material->SetNameId(ZUN::Hash64(m, std::strlen(m)));
            ZUN::TRef<ZUN::CMesh> mesh(new ZUN::CMesh(material.Get()));
            object->AddMesh(mesh.Get());
        }
        objects[CObjectId(name).Get64()] = object;
    }

    std::vector<std::string> materials;
    std::map<std::string, std::pair<uint32_t, ZUN::Object*>> textures;
    std::vector<std::pair<CObjectId, ZUN::Object*>> replaced;
    std::vector<std::pair<std::string, uint32_t>> painted;
    std::map<uint64_t, ZUN::TRef<ZUN::CObject3d>> objects;
    std::map<uint64_t, GCLib::GraphicComponentInterface*> children;
    GCLib::GraphicConfigHandle* config = nullptr;
    ZUN::TRef<ZUN::CWorld> world;
};

// The resource types the manager is initialized with. The bracketed words in a path are filled
// from the request's parameters: with the dirt set "Mud" and the terrain "SNOW", dirt01 becomes
// Data\Dirt\Mud\SNOW_dirt.dds, and the dirt test puts a texture named SNOW_dirt in the race world
// to be found for it.
constexpr const char kGraphicsTypes[] = R"(<Resources>
  <Resource Type="Car" Params="CarId,CrewId"/>
  <Resource Type="CrewDriver" Params="CrewId,ParticipantId"/>
  <Resource Type="CrewCodriver" Params="CrewId,ParticipantId"/>
  <Resource Type="Hands" Params="HandsId"/>
  <Resource Type="DirtTexture" Params="CarId,DirtSet,TerranType">
    <File Label="dirt01" Path="Data\Dirt\[DirtSet]\[TerranType]_dirt.dds" IsTexture="true"/>
    <File Label="mudNormal" Path="Data\Dirt\[DirtSet]\[TerranType]_mud.dds" IsTexture="true"/>
    <File Label="rim_dirt_mask" Path="Data\Dirt\[DirtSet]\rim.dds" IsTexture="true"/>
  </Resource>
</Resources>)";

// Gives each test a resource manager, the pilot and vehicle databases, and a race with its
// settings and world, but no track and no participants. A test adds those with OnTrack and Racing,
// then registers recorders as the components the step will look up.
class SetupGraphics : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The parser options are shared by the whole process, so the old value is kept for
        // TearDown to put back.
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_XmlMng::kOptionParseXml);
        // The counter gives each test its own folder, so a file written by one test cannot be read
        // by the next.
        root = QelTest::TempFolder() + "setup-graphics-" + std::to_string(++s_count) + "/";
        std::filesystem::create_directories(root);
        ZUN::SetInstallRoot(root.c_str());
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before Initialize reads it below.
        std::ofstream(root + "Types.xml") << kGraphicsTypes;
        // The two pilots differ in the name the database gives them. The crews test expects the
        // crew of "Lind" to keep its colours and the crew of "999" to be painted.
        QelPilotXmlParser::GetInstance()->Add(CObjectId("P_Lind"), "Lind");
        QelPilotXmlParser::GetInstance()->Add(CObjectId("P_Mine"), "999");
        QelVehicleXmlParser::GetInstance()->Add(CObjectId("V_Kestrel"), "Kestrel");
        // Needs the install root and Types.xml from the lines above, as the file is named relative
        // to that root.
        graphics.Initialize("Types.xml", nullptr);
        ASSERT_TRUE(graphics.IsInitialized()) << graphics.GetInitializeError();

        data = MemNew<RaceConstruction::RaceData>();
        data->m_pGraphics = &graphics;
        data->m_pSettings = MemNew<CAbsRaceSettings>();
        data->m_pRace = MemNew<CRace>();
        data->m_pRace->SetComponentsFile(nullptr);
        // The registry returns the world as its base class. The cast relies on the class id asked
        // for being that of CGameWorld.
        data->m_pWorld = static_cast<ZUN::CGameWorld*>(
            ZUN::TRegistry<ZUN::CWorld, uint32_t>::GetInstance()->Create(ZUN::CGameWorld::kClassId));
        ASSERT_NE(data->m_pWorld, nullptr);
        data->m_pRace->SetGameWorld(data->m_pWorld);
    }
    void TearDown() override
    {
        // The race data goes first, while the databases and the track package it was set up with
        // still exist. The lines after it empty the process-wide singletons, so the next test
        // starts without these pilots, vehicles and tracks.
        RaceConstruction::ReleaseRaceData(data);
        QelPilotXmlParser::GetInstance()->Clear();
        QelVehicleXmlParser::GetInstance()->Clear();
        CTrackGfxZunMng::GetInstance()->UnloadPackage(CObjectId("DEFAULT_CONTENT"));
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }
    // The race's track of that surface, with the dirt set "Mud".
    void OnTrack(const char* surface)
    {
        // A fresh name per call, because one test may call this several times before the package
        // is unloaded. Each call makes the newest track the race's; the earlier ones stay in the
        // package unused.
        const std::string name = "DirtTrack" + std::to_string(++s_tracks);
        auto* track = MemNew<CTrackGfxZun>();
        track->m_id = CObjectId(std::string_view(name));
        track->m_szId = name;
        track->m_szTerrainType = surface;
        track->m_szDirtSet = "Mud";
        CTrackGfxZunMng::GetInstance()->AddTrack(CObjectId("DEFAULT_CONTENT"), track);
        data->m_pSettings->Track = track->m_id;
    }
    void Racing(std::initializer_list<const char*> pilots)
    {
        // Participants are appended in the order of the list, so the first pilot has index 0, the
        // index that CarOf and the crew requests use.
        for (const char* pilot : pilots) {
            CVehicleCfg* p = data->m_pSettings->AddParticipant();
            p->Pilot = CObjectId(pilot);
            p->Vehicle = CObjectId("V_Kestrel");
        }
        // Set to the length of this list, not added to, so a test calls Racing once with all its
        // pilots.
        data->m_pSettings->NumVehicles = int32_t(pilots.size());
    }
    // Registers a recorder under the id the manager derives from the type and the request. The
    // step finds it if it builds an equal request, so the parameters here must match the step's
    // exactly. The component is not copied: it has to outlive its resource.
    void Register(const CObjectId& type, const ResourceParams& request, GCLib::GraphicComponentInterface* component)
    {
        const CObjectId id = graphics.MakeResourceId(type, &request, 0);
        GraphicComponentResource r({id, -1}, &graphics.GetResourcesManager());
        graphics.BeginGraphicComponent(r, id, type, &request);
        r.SetObject(component);
        // A fatal failure in a helper leaves the helper but not the test, so the test goes on
        // after reporting it.
        ASSERT_NE(graphics.RegisterGraphicComponent(r), nullptr);
    }
    // The participant's car as the step finds it.
    void CarOf(int index, const char* pilot, Recorder& car)
    {
        // Built by the same function that makes car requests in the library, with the vehicle
        // every participant of Racing drives, so the pilot and index passed in must be those of
        // that participant.
        ResourceParams params;
        ASSERT_TRUE(BuildCarParams(CObjectId("V_Kestrel"), CObjectId(pilot), CObjectId(), index, params));
        Register(Names::kCar, params, &car);
    }
    // A texture in the race world under the name of its file.
    ZUN::ITexture* WorldTexture(const char* name)
    {
        ZUN::ITexture* texture = new ZUN::CTexture2D();
        // The name is the file's without folder or extension, such as "SNOW_dirt".
        texture->SetNameId(ZUN::Hash64(name, std::strlen(name)));
        data->m_pWorld->GetTextureManager().Add(texture);
        return texture;
    }

    // Owners first: the components outlive the resources and the race that point at them.
    Recorder cars[3], crews[4], hands;
    QEL_GraphicResourceManager graphics;
    RaceConstruction::RaceData* data = nullptr;
    QEL_SetupStep step;
    std::string root;

private:
    static inline int s_count = 0;
    static inline int s_tracks = 0;
    uint32_t m_options = 0;
};

} // namespace

TEST(SetupDirtTables, TheSurfaceNamesItsTableAndAnyOtherTakesGravels)
{
    // The comparison is exact and case matters: "asph" falls back to table 0 while "ASPH" gives 2.
    // Null and the empty string take the same fallback.
    const std::pair<const char*, int> cases[] = {{"GRAV", 0}, {"SNOW", 1}, {"ASPH", 2}, {"MUD", 0}, {"", 0},
                                                 {nullptr, 0}, {"asph", 0}};
    for (const auto& [surface, table] : cases)
        EXPECT_EQ(QEL_SetupStep::DirtTableOf(surface), table) << (surface ? surface : "(none)");
}

TEST_F(SetupGraphics, TheDirtSetsTexturesReachTheCarAndItsWheelsOfTheTracksSurface)
{
    struct Case {
        const char* surface;  // the track's
        const char* terrain;  // as the dirt set's files name it
        const char* wheel;    // the wheel materials' prefix
        const char* rim;
    };
    // "ASPHW" is expected to use the files and wheel materials of "ASPH". For "MUD" the two names
    // part: the files keep the track's own surface, MUD_dirt, while the materials are those of
    // gravel. Gravel and snow share one rim material.
    const Case cases[] = {
        {"SNOW", "SNOW", "WHEEL_M_SNOW", "RIM_GRAV_SNOW"},
        {"ASPHW", "ASPH", "WHEEL_M_ASPH", "RIM_ASPH"},
        // A surface the tables do not know dirties as gravel.
        {"MUD", "MUD", "WHEEL_M_GRAV", "RIM_GRAV_SNOW"},
    };
    Racing({"P_Lind"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.surface);
        // Lives for one pass, so its resource has to be removed before the pass ends.
        Recorder car;
        OnTrack(c.surface);
        CarOf(0, "P_Lind", car);
        const std::string carId = "Kestrel";
        // Two wheels that should be dirtied, one rim whose mask is missing, and a wheel whose name
        // ends in "Kestrelx". In the "MUD" pass that last name differs from the first by the final
        // "x" alone, so the count of two textures below shows that the car's whole suffix must
        // match.
        car.materials = {std::string(c.wheel) + "_FLA@Car" + carId, std::string(c.wheel) + "_RRB@Car" + carId,
                         std::string(c.rim) + "_FRA@Car" + carId, "WHEEL_M_GRAV_FLA@Car" + carId + "x"};
        ZUN::ITexture* dirt = WorldTexture((std::string(c.terrain) + "_dirt").c_str());
        ZUN::ITexture* mud = WorldTexture((std::string(c.terrain) + "_mud").c_str());
        // The rim's mask is not in the world: the rims keep theirs.

        QEL_SetupStep::AssignDirtTextures(*data);
        // Two of the three files of the dirt set have a texture in the world, and each of those is
        // replaced once under its label, in the order of the type's file list.
        ASSERT_EQ(car.replaced.size(), 2u);
        EXPECT_EQ(car.replaced[0], std::make_pair(CObjectId("dirt01"), static_cast<ZUN::Object*>(dirt)));
        EXPECT_EQ(car.replaced[1], std::make_pair(CObjectId("mudNormal"), static_cast<ZUN::Object*>(mud)));
        // The mud's normals come after the dirt on the same wheels, under their own parameter.
        ASSERT_EQ(car.textures.size(), 2u);
        // The dirt was set on this wheel too, but the recorder keeps the last texture per
        // material, so the mud is what remains.
        EXPECT_EQ(car.textures[car.materials[0]], std::make_pair(0x2FA71D81u, static_cast<ZUN::Object*>(mud)));
        EXPECT_EQ(car.textures[car.materials[1]], std::make_pair(0x2FA71D81u, static_cast<ZUN::Object*>(mud)));
        EXPECT_EQ(car.textures.count(car.materials[2]), 0u);
        // The next surface's car is registered anew.
        data->m_pWorld->GetTextureManager().RemoveAll();
        // The lock is held for the whole walk, since the resource list changes under it.
        ScopedCriticalSection guard(graphics.GetLock());
        // Walks from the end so that removing an entry does not shift those still to be visited.
        // Just the component resources go; they point at this pass's car. RemoveResource hands the
        // object back, and it is deleted here.
        for (size_t i = graphics.GetResourceCount(); i-- > 0;)
            if (Resource* r = graphics.GetResourceAt(i); r && r->GetClassId() == Names::kGraphicComponentResource)
                MemDeleteObject(graphics.RemoveResource(r->GetResourceId()));
    }
}

TEST_F(SetupGraphics, APlayersCrewIsPaintedOnItsDriverCodriverAndBothHandsAndADatabaseCrewIsNot)
{
    OnTrack("GRAV");
    Racing({"P_Lind", "P_Mine"});
    // Participant i owns crews[2 * i] as driver and crews[2 * i + 1] as co-driver, so 0 and 1
    // belong to "P_Lind" and 2 and 3 to "P_Mine". Both seats share one request; the resource type
    // is what tells their ids apart.
    for (int i = 0; i < 2; ++i) {
        ResourceParams crew;
        BuildCrewParams(data->m_pSettings->Partecipant[i]->Pilot, CObjectId(), i, nullptr, crew);
        Register(Names::kCrewDriver, crew, &crews[2 * i]);
        Register(Names::kCrewCodriver, crew, &crews[2 * i + 1]);
    }
    for (Recorder& crew : crews) {
        crew.materials = {"Suit", "Helmet", "Face"};
        // "Face" is known to the component but not drawn by this object, and "Unknown" is drawn
        // but not known. Neither may be painted, which leaves "Suit" and "Helmet".
        crew.AddObject("BaseDriver", {"Suit", "Helmet", "Unknown"});
    }
    ResourceParams mine;
    // The hands are requested by the name the database gives "P_Mine", not by the pilot's id.
    mine.AddParam(CObjectId("HandsId"), "999");
    Register(Names::kHands, mine, &hands);
    hands.materials = {"Glove", "Skin"};
    hands.AddObject("HAND_L", {"Glove"});
    hands.AddObject("HAND_R", {"Glove", "Skin"});

    step.ColourCrews(*data);
    EXPECT_TRUE(crews[0].painted.empty()) << "a crew of the database keeps its colours";
    EXPECT_TRUE(crews[1].painted.empty());
    // Three parameters per material, all three for one material before the next begins.
    const std::vector<std::pair<std::string, uint32_t>> suitAndHelmet = {
        {"Suit", 0x35313354u}, {"Suit", 0x56313354u}, {"Suit", 0x77313354u},
        {"Helmet", 0x35313354u}, {"Helmet", 0x56313354u}, {"Helmet", 0x77313354u}};
    EXPECT_EQ(crews[2].painted, suitAndHelmet) << "the driver's materials the component knows, in colour order";
    EXPECT_EQ(crews[3].painted, suitAndHelmet);
    // The left hand gives three entries and the right hand six. "Glove" is drawn by both hands and
    // so is painted twice: the step goes object by object and does not skip a material it has
    // already done.
    const std::vector<std::pair<std::string, uint32_t>> bothHands = {
        {"Glove", 0x35313354u}, {"Glove", 0x56313354u}, {"Glove", 0x77313354u},
        {"Glove", 0x35313354u}, {"Glove", 0x56313354u}, {"Glove", 0x77313354u},
        {"Skin", 0x35313354u},  {"Skin", 0x56313354u},  {"Skin", 0x77313354u}};
    EXPECT_EQ(hands.painted, bothHands);
}

TEST_F(SetupGraphics, TheRacingCarsWithTheReferenceMeshAndTheirCrewsDecorateTheMeshPriorityModelsAnew)
{
    // The order of the models fixes the indices checked at the end: 0 for the car, 1 for the
    // driver, 2 for the co-driver. "Body" is the reference mesh a racing car must have.
    std::ofstream(root + "Priority.xml") << "<MeshPriorityXml><Model Name=\"Car\"><MeshLogicalGroup Name=\"Shell\">"
                                            "<Mesh Name=\"Body\" bReference=\"true\"/></MeshLogicalGroup></Model>"
                                            "<Model Name=\"Driver\"/><Model Name=\"Codriver\"/></MeshPriorityXml>";
    RenderLib::MeshPriorityTable* table = RenderLib::MeshPriorityTable::GetInstance();
    ASSERT_TRUE(table->Load((root + "Priority.xml").c_str()));
    // A leftover from an earlier race, there to show that the step clears the table before it adds
    // its own decorations.
    table->AddDecoration("Car", "@LastRace");
    OnTrack("GRAV");
    Racing({"P_Lind", "P_Mine", "P_Lind"});
    // Init creates the vehicles from the settings, so the track and the participants have to be in
    // place before it.
    ASSERT_TRUE(data->m_pRace->Init(data->m_pSettings));

    // The first car with its crew but a model without the table's reference mesh (a bike
    // of its own look), the second with it and no co-driver, the third with it and a crew.
    const char* names[] = {"@Car0", "@Drv0", "@Co0", "@Car1", "@Drv1", "@Car2", "@Drv2", "@Co2"};
    // The recorders keep plain pointers to these handles, so the handles are declared first and
    // outlive them.
    GCLib::GraphicConfigHandle handles[8];
    Recorder parts[8];
    for (int i = 0; i < 8; ++i) {
        // The last argument is the decoration the step is expected to add to the table for this
        // part.
        handles[i].Adopt("Component.xml", MemNew<GCLib::sGraphicConfig>(), names[i]);
        parts[i].config = &handles[i];
    }
    // A mesh in the world is named after the table's mesh, an "@" and the part's own decoration:
    // "Body", "@" and "@Car1" give "Body@@Car1". The first car has "Frame" instead, so neither it
    // nor its crew may appear, although its driver and co-driver are complete.
    parts[0].AddWorldMesh("Frame@@Car0");
    parts[3].AddWorldMesh("Body@@Car1");
    parts[5].AddWorldMesh("Body@@Car2");
    cars[0].children = {{CObjectId("Vehicle").Get64(), &parts[0]}, {CObjectId("Driver").Get64(), &parts[1]},
                        {CObjectId("Codriver").Get64(), &parts[2]}};
    // No co-driver here, so the lookup of that child gives null and the co-driver model gets one
    // decoration fewer than the driver model.
    cars[1].children = {{CObjectId("Vehicle").Get64(), &parts[3]}, {CObjectId("Driver").Get64(), &parts[4]}};
    cars[2].children = {{CObjectId("Vehicle").Get64(), &parts[5]}, {CObjectId("Driver").Get64(), &parts[6]},
                        {CObjectId("Codriver").Get64(), &parts[7]}};
    CXR_BaseVehicleManager* vehicles = data->m_pRace->GetVehicleManager();
    ASSERT_EQ(vehicles->GetVehicleCount(), 3);
    for (int i = 0; i < 3; ++i) vehicles->GetVehicle(i)->SetGraphicComponent(&cars[i]);

    QEL_SetupStep::SetupOpaqueDynamicSection(*data);
    const RenderLib::MeshPriorityXml* xml = table->GetXml();
    ASSERT_NE(xml, nullptr);
    // Copies a model's decorations into standard strings, so that the whole list is compared at
    // once, order included.
    auto decorations = [&](size_t model) {
        std::vector<std::string> out;
        for (const ZUN::TString& d : xml->Model[model].Decorations) out.emplace_back(d.c_str());
        return out;
    };
    EXPECT_EQ(decorations(0), (std::vector<std::string>{"@Car1", "@Car2"})) << "the last race's are gone";
    EXPECT_EQ(decorations(1), (std::vector<std::string>{"@Drv1", "@Drv2"}));
    EXPECT_EQ(decorations(2), (std::vector<std::string>{"@Co2"}));
    // The table is a singleton, so this test's decorations are taken out before another test uses
    // it.
    table->ClearDecorations();
    // The parts are locals and die when the test returns, while the race lives until TearDown. The
    // vehicles are detached here so that releasing the race cannot reach them through the cars.
    for (int i = 0; i < 3; ++i) vehicles->GetVehicle(i)->SetGraphicComponent(nullptr);
}

namespace {

// Notes the set-up the step asks of the graphics above the race core, in order.
class RecordingSetUp : public RaceConstruction::RaceGraphicsSetUp {
public:
    // Any other type is logged as "crew ?", which makes the comparison with the expected log fail.
    void SetupCrew(RaceConstruction::RaceData&, const CObjectId& crewType) override
    {
        log.push_back(crewType == Names::kCrewDriver ? "crew driver" : crewType == Names::kCrewCodriver ? "crew codriver"
                                                                                                       : "crew ?");
    }
    void SetupPhantoms(RaceConstruction::RaceData&) override { log.push_back("phantoms"); }
    void SetupLocalHumanModules(RaceConstruction::RaceData&, CXR_BaseVehicle* human) override
    {
        log.push_back("local human");
        localHuman = human;
    }
    void SetupWaterInteraction(RaceConstruction::RaceData&) override { log.push_back("water"); }
    void SetupPhotoModeLod(RaceConstruction::RaceData&) override { log.push_back("photo mode"); }
    void SetupCameraLod(RaceConstruction::RaceData&) override { log.push_back("camera detail"); }

    std::vector<std::string> log;
    // Stays null unless the step calls SetupLocalHumanModules with a vehicle.
    CXR_BaseVehicle* localHuman = nullptr;
};

// Installs the set-up for one test.
struct Installed {
    explicit Installed(RaceConstruction::RaceGraphicsSetUp* setUp) { RaceConstruction::RaceGraphicsSetUp::Install(setUp); }
    ~Installed() { RaceConstruction::RaceGraphicsSetUp::Install(nullptr); }
};

} // namespace

TEST_F(SetupGraphics, TheGraphicsAboveTheRaceCoreAreSetUpInTheirOrderTheLocalHumansOnlyWithOne)
{
    OnTrack("GRAV");
    Racing({"P_Lind", "P_Mine"});
    // Set before Init, which builds the race from these settings. The human is the second
    // participant, so the checks below tell the human's vehicle from merely the first one.
    data->m_pSettings->Partecipant[1]->Flags = CVehicleCfg::kFlagHuman;
    ASSERT_TRUE(data->m_pRace->Init(data->m_pSettings));
    RecordingSetUp above;
    {
        // The inner block ends the installation before the second build below, while the recorder
        // itself lives on to be read.
        Installed installed(&above);
        step.BuildRaceGraphics(*data);
    }
    const std::vector<std::string> withHuman = {"crew driver", "crew codriver", "phantoms", "local human",
                                                "water",       "photo mode",    "camera detail"};
    EXPECT_EQ(above.log, withHuman);
    // Stops the test here if the race has no human, as the next line reads through the pointer.
    ASSERT_NE(data->m_pRace->GetHumanVData(0), nullptr);
    EXPECT_EQ(above.localHuman, data->m_pRace->GetHumanVData(0)->vehicle);
    EXPECT_EQ(above.localHuman, data->m_pRace->GetVehicleManager()->GetVehicle(1));

    // Nothing installed: the step's own graphics only.
    above.log.clear();
    // Builds the same race a second time. The log was emptied above, so any entry now would come
    // from a call to a set-up that is no longer installed.
    step.BuildRaceGraphics(*data);
    EXPECT_TRUE(above.log.empty());
}

TEST_F(SetupGraphics, WithoutALocalHumanNoModuleFollowsOne)
{
    OnTrack("GRAV");
    Racing({"P_Lind", "P_Mine"});
    ASSERT_TRUE(data->m_pRace->Init(data->m_pSettings));
    RecordingSetUp above;
    // Declared after the recorder, so it is destroyed first and the recorder is uninstalled while
    // it still exists.
    Installed installed(&above);
    step.BuildRaceGraphics(*data);
    // The same order as with a human, less the "local human" entry: "water" follows "phantoms"
    // directly.
    EXPECT_EQ(above.log, (std::vector<std::string>{"crew driver", "crew codriver", "phantoms", "water", "photo mode",
                                                   "camera detail"}));
    EXPECT_EQ(above.localHuman, nullptr);
}
