// Resource sets: the graphic resource manager's names, table and build protocol, the
// construction works it files at start-up, and the set manager that builds what a game
// situation asks for on the worker, keeps what it shares, releases the rest and tells its
// observers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "game3d/resources/MenuWorldSettingParam.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/ResourceWorks.h"
#include "game3d/resources/SetManager.h"
#include "game3d/resources/LoadDB.h"
#include "libs/db/Database.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/Event.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/WorldManager.h"

using namespace ResourceManagement;
using ZUN::CObjectId;

namespace {

const std::string kSetTestData = QEL_TEST_DATA;
const std::string kTypes = kSetTestData + "/GraphicResources.xml";
const std::string kSets = kSetTestData + "/GraphicSets.xml";

ResourceParams KeyRequest(const char* key, const char* value)
{
    ResourceParams p;
    p.AddParam(CObjectId(key), value);
    return p;
}

// The game's manager with the builders a test needs: each builds a composite of its type
// (through the begin and register steps) unless told to fail; the track's may wait.
class SetBuilders : public QEL_GraphicResourceManager {
public:
    // Runs on the worker when a set is requested. It counts first, then signals pEntered, then
    // blocks on pGate, so a test that has seen pEntered knows the build has begun and cannot
    // finish until the gate opens. Both events are optional and belong to the test.
    Resource* CreateTrack(const Id& id, const Params& request) override
    {
        ++trackCalls;
        if (pEntered) pEntered->Set();
        if (pGate) pGate->Wait();
        return Build(id, "Track", request);
    }
    Resource* CreateRaceCar(const Id& id, const Params& request, const VehicleConfigParam*) override
    {
        ++carCalls;
        return Build(id, "Car", request);
    }
    Resource* CreateTyreTexture(const Id& id, const Params& request) override
    {
        // Failing here skips the begin step, so a refused tyre texture claims no id and registers
        // nothing.
        return failTyres ? nullptr : Build(id, "TyreTexture", request);
    }
    Resource* CreateMenuWorld(const Id& id, const Params& request, const WorldViewSettings&) override
    {
        ++menuWorldCalls;
        return Build(id, "MenuWorld", request);
    }

    // The composite is a local that ends with this call, so callers work with the pointer
    // RegisterComposite returns. Passing the request to BeginComposite is what brings in the
    // dependencies. The result is null when the registration is refused, for example before the
    // manager is initialized.
    Resource* Build(const Id& id, const char* type, const Params& request)
    {
        ResourceComposite r({id, -1}, &GetResourcesManager());
        BeginComposite(r, id, CObjectId(type), &request);
        return RegisterComposite(r);
    }

    // The counters are atomic because builders run on the worker while the test thread reads them.
    // The flag and the two pointers below are plain, so set them while no build can be running.
    std::atomic<int> trackCalls{0};
    std::atomic<int> carCalls{0};
    std::atomic<int> menuWorldCalls{0};
    bool failTyres = false;
    ZUN::CEvent* pGate = nullptr;
    ZUN::CEvent* pEntered = nullptr;
};

// The options belong to the one XML manager of the process, so the old value is put back on
// destruction; otherwise one test would change how later ones read their files.
class SetXmlParsing {
public:
    SetXmlParsing() : m_saved(GetXmlManager()->GetOptions()) { GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml); }
    ~SetXmlParsing() { GetXmlManager()->SetOptions(m_saved); }

private:
    uint32_t m_saved;
};

// Each test gets a fresh fixture and so an empty resource table, which is why tests may count on
// positions starting at 0.
class GraphicManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx.Initialize(kTypes.c_str(), nullptr);
        ASSERT_TRUE(gfx.IsInitialized()) << gfx.GetInitializeError();
    }
    // Declared before the manager, so parsing is switched on before gfx exists, and the old
    // options return after gfx is destroyed.
    SetXmlParsing xml;
    SetBuilders gfx;
};

} // namespace

TEST_F(GraphicManager, ResourceNamesFromTypeRequestAndIndex)
{
    // A name is the type, then each key value, then the index. The index is added just when no
    // value went into the name and it is not 0, so index 3 gives Prop_3 and index 0 gives plain
    // Prop.
    EXPECT_EQ(gfx.MakeResourceName(CObjectId("Prop"), nullptr, 3), "Prop_3");
    EXPECT_EQ(gfx.MakeResourceName(CObjectId("Prop"), nullptr, 0), "Prop");
    EXPECT_EQ(gfx.MakeResourceId(CObjectId("Prop"), nullptr, 3), CObjectId("Prop_3"));

    // The sub-request adds its own type and value: Car, c1, TyreTexture and D make
    // Car_c1_TyreTexture_D. Indices 7 and 0 lead to the same name, so equal requests meet the same
    // resource.
    ResourceParams car = KeyRequest("CarId", "c1");
    car.AddSubRequest(CObjectId("TyreTexture"), KeyRequest("Brand", "D"), CObjectId());
    EXPECT_EQ(gfx.MakeResourceName(CObjectId("Car"), &car, 7), "Car_c1_TyreTexture_D") << "values counted: no index";
    EXPECT_EQ(gfx.MakeResourceId(CObjectId("Car"), &car, 0), CObjectId("Car_c1_TyreTexture_D"));

    // A request that does not fit the type (a missing or an extra key) names nothing.
    EXPECT_TRUE(gfx.MakeResourceId(CObjectId("Car"), nullptr, 0).IsEmpty());
    ResourceParams extra = KeyRequest("CarId", "c1");
    extra.AddParam(CObjectId("Colour"), "red");
    EXPECT_TRUE(gfx.MakeResourceId(CObjectId("Car"), &extra, 0).IsEmpty());
    // The key is present but its value is blank, which counts as a request that does not fit.
    // Callers must therefore be ready for an empty id.
    const ResourceParams blank = KeyRequest("CarId", "");
    EXPECT_TRUE(gfx.MakeResourceId(CObjectId("Car"), &blank, 0).IsEmpty());
    EXPECT_TRUE(gfx.MakeResourceId(CObjectId("Unknown"), nullptr, 0).IsEmpty());
}

TEST_F(GraphicManager, AStaleInstanceIsStillFoundAndLocateRepairsIt)
{
    // A takes position 0 and B position 1. The instance in an id is such a position, kept as a
    // hint for quick lookup.
    ASSERT_NE(gfx.Build(CObjectId("A"), "Prop", ResourceParams()), nullptr);
    Resource* b = gfx.Build(CObjectId("B"), "Prop", ResourceParams());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetResourceId().instance, 1);

    // RemoveResource takes the entry out of the table and hands the object over, so the test has
    // to delete it.
    Resource* a = gfx.RemoveResource({CObjectId("A"), -1});
    ASSERT_NE(a, nullptr);
    MemDeleteObject(a);
    // B moved to position 0 while its own id still says 1.
    EXPECT_EQ(gfx.FindSlot({CObjectId("B"), 1}), 0u);
    EXPECT_EQ(b->GetResourceId().instance, 1) << "FindSlot leaves the hint alone";
    EXPECT_EQ(gfx.FindResource(b->GetResourceId()), b);
    // An instance of -1 gives no hint, so the search goes by id alone. Unlike FindSlot, LocateSlot
    // writes the position it found back into the resource, here 0 in place of 1.
    EXPECT_EQ(gfx.LocateSlot({CObjectId("B"), -1}), 0u);
    EXPECT_EQ(b->GetResourceId().instance, 0);
    // A slot equal to the resource count means not found, so compare before using it as a
    // position.
    EXPECT_EQ(gfx.FindSlot({CObjectId("Nothing"), 0}), gfx.GetResourceCount());
}

TEST_F(GraphicManager, ASecondInitializeChangesNothing)
{
    // The counts are taken before the second call, which names a different file. Were that file
    // read, types or materials would be added or replaced.
    const size_t types = gfx.GetTypeCount();
    ASSERT_EQ(types, 9u);
    const size_t materials = gfx.GetMaterialTextureParams().size();
    EXPECT_TRUE(gfx.Initialize((kSetTestData + "/ResourceDescriptors.xml").c_str(), nullptr) || true);
    EXPECT_TRUE(gfx.IsInitialized());
    EXPECT_EQ(gfx.GetTypeCount(), types);
    EXPECT_EQ(gfx.GetMaterialTextureParams().size(), materials);

    // Uses a manager of its own, because the one in the fixture is already initialized. The same
    // object goes through the failure, the refused build and the second start, so a failed
    // Initialize must leave no half-filled state that blocks the next.
    SetBuilders fresh;
    EXPECT_FALSE(fresh.Initialize((kSetTestData + "/Missing.xml").c_str(), nullptr));
    EXPECT_FALSE(fresh.IsInitialized());
    EXPECT_NE(fresh.GetInitializeError().find("Missing.xml"), std::string::npos);
    EXPECT_EQ(fresh.Build(CObjectId("X"), "Prop", ResourceParams()), nullptr) << "nothing registers before";
    fresh.Initialize(kTypes.c_str(), nullptr);
    EXPECT_TRUE(fresh.IsInitialized()) << "a failed start may be tried again";
}

TEST_F(GraphicManager, TheGameTablesForTyres)
{
    EXPECT_EQ(gfx.GetWheelMaterialPrefixes(QEL_GraphicResourceManager::kAsphalt).size(), 4u);
    EXPECT_EQ(gfx.GetWheelMaterialPrefixes(QEL_GraphicResourceManager::kGravel).size(), 3u);
    EXPECT_EQ(gfx.GetWheelMaterialPrefixes(QEL_GraphicResourceManager::kSnow).size(), 3u);
    // Index 3 is the last of the four asphalt prefixes; gravel and snow have three each. The order
    // inside these tables is part of what is checked, here and for the wheel positions.
    EXPECT_EQ(gfx.GetWheelMaterialPrefixes(QEL_GraphicResourceManager::kAsphalt)[3], "WHEEL_P_ASPHW_");
    EXPECT_EQ(gfx.GetWheelPositions(), (std::vector<std::string>{"FR", "FL", "RR", "RL", "RC"}));
    ASSERT_EQ(gfx.GetMaterialTextureParams().size(), 5u);
    EXPECT_EQ(gfx.GetMaterialTextureParams()[0].label, CObjectId("diffuse"));
    EXPECT_EQ(gfx.GetMaterialTextureParams()[4].shaderParamId, 0x35B01123u);
}

// Dependencies come from the sub-requests and are built inside the call that builds their parent,
// so the children can be checked as soon as Build returns, without a worker.
TEST_F(GraphicManager, DependenciesAreBuiltAtOnceAndAFailedOneIsLeftOut)
{
    ResourceParams car = KeyRequest("CarId", "c1");
    car.AddSubRequest(CObjectId("TyreTexture"), KeyRequest("Brand", "D"), CObjectId());
    car.AddSubRequest(CObjectId("Sign"), ResourceParams(), CObjectId()); // not a component of a car

    gfx.failTyres = true;
    // The car is still built when its tyre texture fails. The texture's id must not stay pending,
    // or the next car asking for TyreTexture_D could not build it.
    Resource* without = gfx.Build(CObjectId("Car1"), "Car", car);
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(without->GetChildCount(), 0u);
    EXPECT_FALSE(gfx.IsPending(CObjectId("TyreTexture_D")));

    gfx.failTyres = false;
    Resource* with = gfx.Build(CObjectId("Car2"), "Car", car);
    ASSERT_NE(with, nullptr);
    // Two sub-requests give one child, as the sign is skipped. The child's id was left empty in
    // the request, so it is made from type and brand: TyreTexture_D. The parent holds the one
    // reference.
    ASSERT_EQ(with->GetChildCount(), 1u);
    EXPECT_EQ(with->GetChild(0)->GetResourceId().id, CObjectId("TyreTexture_D"));
    EXPECT_EQ(with->GetChild(0)->GetRefCount(), 1);
    EXPECT_TRUE(with->IsSealed());

    // An id the requester gives is kept; a child already built is shared.
    ResourceParams given = KeyRequest("CarId", "c2");
    // The same brand under an explicit id makes a separate resource, so Car3 adds no reference to
    // TyreTexture_D. That is why the count below ends at 2, for Car2 and Car4, and not at 3.
    given.AddSubRequest(CObjectId("TyreTexture"), KeyRequest("Brand", "D"), CObjectId("MyTyre"));
    Resource* third = gfx.Build(CObjectId("Car3"), "Car", given);
    ASSERT_EQ(third->GetChildCount(), 1u);
    EXPECT_EQ(third->GetChild(0)->GetResourceId().id, CObjectId("MyTyre"));
    Resource* fourth = gfx.Build(CObjectId("Car4"), "Car", car);
    ASSERT_EQ(fourth->GetChildCount(), 1u);
    EXPECT_EQ(fourth->GetChild(0), with->GetChild(0));
    EXPECT_EQ(with->GetChild(0)->GetRefCount(), 2);
}

// BeginComposite claims an id for the first build that asks, and RegisterComposite accepts just
// the holder of that claim. This keeps two builds of one id from both reaching the table.
TEST_F(GraphicManager, OnlyTheBuildThatClaimedAnIdRegistersIt)
{
    const CObjectId id("Claimed");
    ResourceComposite full({id, -1}, &gfx.GetResourcesManager());
    ResourceComposite late({id, -1}, &gfx.GetResourcesManager());
    // Both flags start at the opposite of the expected answer, so the checks pass only if
    // BeginComposite writes them.
    bool fullClaimed = false, lateClaimed = true;
    gfx.BeginComposite(full, id, CObjectId("Prop"), nullptr, &fullClaimed);
    gfx.BeginComposite(late, id, CObjectId("Prop"), nullptr, &lateClaimed);
    EXPECT_TRUE(fullClaimed);
    EXPECT_FALSE(lateClaimed);
    EXPECT_FALSE(late.IsSealed()) << "a bare object";
    // The late build is refused while the first is still open, and the refusal must leave the
    // first one's claim in place, or the registration below would fail.
    EXPECT_EQ(gfx.RegisterComposite(late), nullptr) << "the late bare build registers nothing";
    Resource* registered = gfx.RegisterComposite(full);
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(gfx.FindResource({id, -1}), registered);
    EXPECT_EQ(gfx.RegisterComposite(full), nullptr) << "registered once";

    // A cancelled build frees the id for the next.
    ResourceComposite failed({CObjectId("Again"), -1}, &gfx.GetResourcesManager());
    // Cancelling ends this build for good: the composite can no longer be registered, although its
    // id is free and a new composite may claim it.
    gfx.BeginComposite(failed, CObjectId("Again"), CObjectId("Prop"), nullptr);
    EXPECT_TRUE(gfx.CancelResource(failed));
    EXPECT_EQ(gfx.RegisterComposite(failed), nullptr);
    EXPECT_NE(gfx.Build(CObjectId("Again"), "Prop", ResourceParams()), nullptr);
}

// Ties three things together for each work: its number, its place in the registration table and
// the class the registry creates for it. A new work needs a row here at the same position as in
// kResourceWorks.
TEST_F(GraphicManager, EveryWorkIdCreatesItsClass)
{
    struct Case {
        uint64_t id;
        const std::type_info& cls;
    };
    const Case cases[] = {
        {0x724A5AC13AB6759Cull, typeid(CreateTrackWork)},
        {0x4B96CE2F7685C90Aull, typeid(ImportShadersWork)},
        {0xD9EA512A3BCF0D5Full, typeid(ImportPhantomSplineTexturesWork)},
        {0x1AC923A3AE03DB76ull, typeid(ImportGfxZunXmlFilesWork)},
        {0xDE40CC59C3963FC5ull, typeid(CreateMenuWorldWork)},
        {0x60F9BF1131F9BF4Aull, typeid(CreatePhantomCarWork)},
        {0x8C97AB9257272CE6ull, typeid(CreateCustomTexturePoolWork)},
        {0xD3081D889002D011ull, typeid(CreateTyreTextureWork)},
        {0xBD6BF36DBA4E4914ull, typeid(CreateRaceCarWork)},
        {0x0CAFDFDB5BC19C15ull, typeid(CreateTrackSignWork)},
        {0xD58BBD8AC3946070ull, typeid(CreateCrewIndividualWork)},
        {0xEE7B795671E22896ull, typeid(CreateHandsWork)},
        {0xFA706677F2E55C6Cull, typeid(CreateCockpitWork)},
        {0x317F57487C4DBA30ull, typeid(LinkCockpitAndHandsWork)},
        {0x9B525670FAFC4102ull, typeid(LinkRaceCarAndCrewWork)},
        {0xB803A37EB85BA5F6ull, typeid(LinkMenuCarWork)},
        {0x8C47E9C2B6A14D9Aull, typeid(CreateDriverNameWork)},
        {0x53192E7CBAA9187Dull, typeid(CreateDriverNameTexturePoolWork)},
        {0x82119147F5046551ull, typeid(CreateCarMeshPriority)},
        {0x0FC241000B10D2D3ull, typeid(ImportParticleSystem)},
        {0x244B779D1813E66Aull, typeid(ImportParticleType)},
        {0x3B8ED36FC2B74A81ull, typeid(CreateTextureDetailWork)},
        {0xB58BE23736B86453ull, typeid(CreateLiveryTextureWork)},
        {0x32458261353E7154ull, typeid(CreateGlassTextureWork)},
        {0xCB673373EBB15D62ull, typeid(CreateGlassMaskWork)},
        {0xACFB4A8C4A36B7A4ull, typeid(CustomizeCarWork)},
        {0x964018B1101E56E9ull, typeid(InitTextureWriterWork)},
        {0x0FBAF5E3212AA12Cull, typeid(LoadDB)},
    };
    // The loop reads both arrays with one index, so their lengths must agree before it starts.
    ASSERT_EQ(std::size(cases), kResourceWorkCount);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(kResourceWorks[i].typeId, cases[i].id) << "registration order, entry " << i;
        WorkBase* work = WorksRegistry::GetInstance()->Create(cases[i].id);
        ASSERT_NE(work, nullptr) << std::hex << cases[i].id;
        // Applied to the object and not the pointer, typeid gives the class actually created, so a
        // number bound to the wrong class is caught.
        EXPECT_EQ(typeid(*work), cases[i].cls) << std::hex << cases[i].id;
        EXPECT_EQ(work->GetTypeId(), cases[i].id);
        MemDeleteObject(work);
    }
    // The descriptions name a work by its number; a name is hashed and meets no work.
    const ResourceParams trackRequest = KeyRequest("TrackId", "t");
    const ResourceTypeEntry* track = gfx.FindTypeEntry(CObjectId("Track"), &trackRequest);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->workClassId.Get64(), CreateTrackWork::kTypeId);
    const ResourceTypeEntry* named = gfx.FindTypeEntry(CObjectId("Named"), nullptr);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->workClassId, CObjectId("CreateTrack"));
}

TEST_F(GraphicManager, WorksAnswerWhetherTheirBuilderGaveAResource)
{
    // Takes over the work it is given: binds it to the parameters and the manager, runs it, and
    // deletes it. The answer is saved first because the work is gone by the time it is returned.
    // Bind gets the address of the parameters, so they must outlive the run.
    auto run = [&](WorkBase* work, const ResourceWorkParams& params) {
        auto* bound = dynamic_cast<ResourceWork*>(work);
        EXPECT_NE(bound, nullptr);
        bound->Bind(&params, &gfx);
        const bool ok = work->Run();
        MemDeleteObject(work);
        return ok;
    };
    ResourceWorkParams menu;
    menu.resource = {CObjectId("MenuWorld1"), -1};
    menu.typeId = CObjectId("MenuWorld");
    // The work refuses before it reaches the builder, which the call count of 0 shows. With the
    // settings attached as custom parameter, the same parameters give true and one call.
    EXPECT_FALSE(run(CreateMenuWorldWork::Create(), menu)) << "no view settings: nothing is built";
    EXPECT_EQ(gfx.menuWorldCalls, 0);
    menu.request.SetCustomParam(MenuWorldSettingParam());
    EXPECT_TRUE(run(CreateMenuWorldWork::Create(), menu));
    EXPECT_EQ(gfx.menuWorldCalls, 1);

    ResourceWorkParams sign;
    sign.resource = {CObjectId("Sign1"), -1};
    sign.typeId = CObjectId("Sign");
    // SetBuilders has no sign builder of its own, so the call lands in the base manager, whose
    // null becomes false here. The work after it is run without Bind and must also answer false.
    EXPECT_FALSE(run(CreateTrackSignWork::Create(), sign)) << "a builder the game has not got answers null";
    EXPECT_FALSE(CreateTrackSignWork().Run()) << "no target";
}

namespace {

// Everything observers are told, in order.
class SetListener : public SetManager::Observer {
public:
    // The log is held by reference so that several listeners can write into one list. Their order
    // relative to each other can then be compared, which separate logs would lose.
    explicit SetListener(const char* name, std::vector<std::string>& log) : m_name(name), m_log(log) {}
    void OnItemAdded(const CObjectId&, const ResourceId&) override { m_log.push_back(m_name + " added"); }
    void OnItemRemoved(const CObjectId&, const ResourceId&) override { m_log.push_back(m_name + " removed"); }
    void OnCreationFailed(const CObjectId&, const ResourceParams&) override { m_log.push_back(m_name + " failed"); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// The set manager is given the addresses of the worker and of gfx, so both are declared before it
// and outlive it. The worker is not started in SetUp, which lets a test look at requests while
// they are still queued.
class ResourceSets : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx.Initialize(kTypes.c_str(), nullptr);
        ASSERT_TRUE(gfx.IsInitialized());
        // Comes after gfx.Initialize, since the sets are set up against a manager that already
        // knows its types.
        ASSERT_TRUE(sets.Initialize(kSets.c_str(), &gfx, nullptr)) << sets.GetInitializeError();
    }
    void TearDown() override
    {
        // A track build may still be waiting on the gate. Opening it first lets the worker leave
        // that build before it is stopped.
        gate.Set();
        worker.Stop();
    }
    void Start() { ASSERT_TRUE(worker.Start(&engine)); }
    // Waits for the worker to run dry, then runs one engine frame on the test thread; the tests
    // look at tracked items and observer logs after that frame. The wait is capped at 5000 polls
    // and reports nothing itself, so a stuck worker shows up in the checks that follow.
    void Settle()
    {
        for (int i = 0; i < 5000 && (worker.GetQueuedCount() || worker.IsBusy()); ++i) ZUN::Sleep(1);
        ZUN::Sleep(2);
        engine.RunFrame();
    }
    // Drops the instance from each id, so comparisons do not depend on where a resource sits in
    // the table.
    std::vector<CObjectId> Tracked(const char* type)
    {
        std::vector<ResourceId> ids;
        sets.GetTrackedResources(CObjectId(type), ids);
        std::vector<CObjectId> out;
        for (const ResourceId& r : ids) out.push_back(r.id);
        return out;
    }
    static SetParameterList Params(std::initializer_list<std::pair<const char*, ResourceParams>> list)
    {
        SetParameterList out;
        for (const auto& [type, params] : list) out.push_back({CObjectId(type), params});
        return out;
    }

    SetXmlParsing xml;
    ZUN::CThreadManager engine;
    WorkingThread worker;
    SetBuilders gfx;
    SetManager sets{&worker};
    ZUN::CEvent gate;
    std::vector<std::string> log;
};

} // namespace

TEST_F(ResourceSets, AskedSetIsBuiltOnTheWorkerAndTheSameSetTwiceStartsNothing)
{
    Start();
    SetListener all("all", log), tracks("tracks", log);
    sets.GetTracker().AddObserver(&all);
    EXPECT_TRUE(sets.GetTracker().AddGroupObserver(CObjectId("Track"), &tracks));
    EXPECT_FALSE(sets.GetTracker().AddGroupObserver(CObjectId("Track"), &tracks)) << "once per group";

    ASSERT_TRUE(sets.RequestSet(CObjectId("Race"), Params({{"Track", KeyRequest("TrackId", "t1")}})));
    // The caller named just the track; the shaders come from the set's own description, which asks
    // for them by default.
    EXPECT_EQ(sets.GetPendingCount(), 2u) << "the track and the shaders";
    Settle();
    EXPECT_EQ(sets.GetPendingCount(), 0u);
    EXPECT_EQ(Tracked("Track"), std::vector<CObjectId>{CObjectId("Track_t1")});
    EXPECT_EQ(Tracked("Shaders"), std::vector<CObjectId>{CObjectId("Shaders")});
    EXPECT_EQ(gfx.trackCalls, 1);
    Resource* track = gfx.FindResource({CObjectId("Track_t1"), -1});
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->GetRefCount(), 1) << "the tracker holds it";
    // The shaders were started (and built) first; for the track its group heard first.
    EXPECT_EQ(log, (std::vector<std::string>{"all added", "tracks added", "all added"}));

    // The pending count is 0 before any settling, so the repeated request was matched with the
    // tracked items at once. The unchanged call and reference counts show that nothing was rebuilt
    // or held twice.
    ASSERT_TRUE(sets.RequestSet(CObjectId("Race"), Params({{"Track", KeyRequest("TrackId", "t1")}})));
    EXPECT_EQ(sets.GetPendingCount(), 0u);
    Settle();
    EXPECT_EQ(gfx.trackCalls, 1);
    EXPECT_EQ(track->GetRefCount(), 1);
    EXPECT_EQ(Tracked("Track").size(), 1u);

    // An unknown set is refused without disturbing the current one, which stays Race.
    EXPECT_FALSE(sets.RequestSet(CObjectId("Nowhere"), {}));
    EXPECT_EQ(sets.GetCurrentSet(), sets.FindSet(CObjectId("Race")));

    // Another track: the first is released and unloaded, the observers told.
    log.clear();
    ASSERT_TRUE(sets.RequestSet(CObjectId("Race"), Params({{"Track", KeyRequest("TrackId", "t2")}})));
    Settle();
    EXPECT_EQ(Tracked("Track"), std::vector<CObjectId>{CObjectId("Track_t2")});
    EXPECT_EQ(gfx.FindResource({CObjectId("Track_t1"), -1}), nullptr);
    // The old track is removed before the new one is added, and the group observer hears both
    // before the general one. The shaders are absent from the log because both requests need them,
    // so they stay.
    EXPECT_EQ(log, (std::vector<std::string>{"tracks removed", "all removed", "tracks added", "all added"}));
}

TEST_F(ResourceSets, StartedRequestsKeepTheirOwnCopyOfTheListTheyCameFrom)
{
    ResourceParams car = KeyRequest("CarId", "c1");
    car.AddSubRequest(CObjectId("TyreTexture"), KeyRequest("Brand", "D"), CObjectId());
    {
        SetParameterList list = Params({{"Track", KeyRequest("TrackId", "t1")}, {"Car", car}});
        ASSERT_TRUE(sets.RequestSet(CObjectId("Race"), list));
        list.clear(); // the caller's list goes; the pending requests hold their own
    }
    const CObjectId trackId("Track_t1");
    // Made from the caller's request, whose tyre entry has an empty resource id. The expected ids
    // are Car_c1_TyreTexture_D here and TyreTexture_D below.
    const CObjectId carId = gfx.MakeResourceId(CObjectId("Car"), &car, 0);
    const CObjectId tyreId = gfx.MakeResourceId(CObjectId("TyreTexture"), &car.GetSubRequestAt(0).request.operator*(), 0);
    // The first pass runs with the worker stopped, so the parameters come from pending requests;
    // the second runs after the builds, when they come from tracked items. The answers must be the
    // same in both states.
    for (const bool built : {false, true}) {
        if (built) {
            Start();
            Settle();
            EXPECT_EQ(Tracked("Track"), std::vector<CObjectId>{trackId});
        }
        const ResourceParams* track = sets.GetRequestParams(CObjectId("Track"), {trackId, -1});
        ASSERT_NE(track, nullptr) << built;
        EXPECT_EQ(std::string(track->GetParam(CObjectId("TrackId")).view()), "t1") << built;
        const ResourceParams* carRequest = sets.GetRequestParams(CObjectId("Car"), {carId, -1});
        ASSERT_NE(carRequest, nullptr) << built;
        ASSERT_EQ(carRequest->GetSubRequestCount(), 1u);
        // The id was filled into the manager's copy when the request was started; the caller's own
        // request still has it empty.
        EXPECT_EQ(carRequest->GetSubRequestAt(0).resourceId, tyreId) << "the component's id written in";
        EXPECT_EQ(std::string(carRequest->GetParam(CObjectId("CarId")).view()), "c1") << built;
    }
}

TEST_F(ResourceSets, MinimumCountsAndFreeInstanceIndices)
{
    Start();
    // No parameters are passed, so the minimum alone decides what is started. Indices begin at 1,
    // giving Prop_1 to Prop_3.
    ASSERT_TRUE(sets.RequestSet(CObjectId("Menu"), {}));
    Settle();
    const CObjectId p1("Prop_1"), p2("Prop_2"), p3("Prop_3"), p4("Prop_4");
    auto sorted = [](std::vector<CObjectId> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(Tracked("Prop")), sorted({p1, p2, p3})) << "three default requests for minimum 3";

    // With force the release goes below the minimum, from three to two, and leaves a gap at index
    // 2. The next Menu request fills up to three again and reuses that gap instead of moving on to
    // Prop_4.
    ASSERT_TRUE(sets.ReleaseTracked(CObjectId("Prop"), {p2, -1}, true));
    EXPECT_FALSE(sets.ReleaseTracked(CObjectId("Prop"), {p1, -1}, false)) << "down to the minimum needs force";
    ASSERT_TRUE(sets.RequestSet(CObjectId("Menu"), {}));
    EXPECT_EQ(sets.GetPendingCount(), 1u) << "two tracked: one default request";
    ASSERT_NE(sets.FindPending(CObjectId("Prop"), p2), nullptr) << "the first free index";
    Settle();

    // An explicit request is not met by the default props already there. With 1 to 3 in use it
    // gets index 4, one more than the minimum.
    ASSERT_TRUE(sets.RequestSet(CObjectId("Menu"), Params({{"Prop", ResourceParams()}})));
    ASSERT_NE(sets.FindPending(CObjectId("Prop"), p4), nullptr);
    Settle();
    EXPECT_EQ(sorted(Tracked("Prop")), sorted({p1, p2, p3, p4}));

    // With 1 to 4 in use no free index is left, and index 0 adds no suffix, so the pending id is
    // plain Prop.
    ASSERT_TRUE(sets.RequestSet(CObjectId("Menu"), Params({{"Prop", ResourceParams()}})));
    EXPECT_NE(sets.FindPending(CObjectId("Prop"), CObjectId("Prop")), nullptr) << "all taken: index 0";
}

TEST_F(ResourceSets, ACancelledRequestNeverCompletesARunningOneIsUnloaded)
{
    // Queued while the worker is not running, then left behind by the next set.
    ASSERT_TRUE(sets.RequestSet(CObjectId("Race"), Params({{"Track", KeyRequest("TrackId", "t1")}})));
    ASSERT_NE(sets.FindPending(CObjectId("Track"), CObjectId("Track_t1")), nullptr);
    // Menu does not need the track. As its work has not begun, the request can be dropped on the
    // spot, and starting the worker afterwards must not build it.
    ASSERT_TRUE(sets.RequestSet(CObjectId("Menu"), {}));
    EXPECT_EQ(sets.FindPending(CObjectId("Track"), CObjectId("Track_t1")), nullptr);
    Start();
    Settle();
    EXPECT_EQ(gfx.trackCalls, 0);
    EXPECT_TRUE(Tracked("Track").empty());

    // Left behind while its work runs: built, then unloaded on completion.
    gate.Reset();
    ZUN::CEvent entered;
    // Set while the worker is idle and before the request is made, so the coming build is sure to
    // see both events.
    gfx.pGate = &gate;
    gfx.pEntered = &entered;
    ASSERT_TRUE(sets.RequestSet(CObjectId("Race"), Params({{"Track", KeyRequest("TrackId", "t2")}})));
    // Without this wait the track might still be queued when Menu is requested, and it would be
    // cancelled as in the first half of the test instead of being caught while running.
    ASSERT_TRUE(entered.Wait(5000));
    ASSERT_TRUE(sets.RequestSet(CObjectId("Menu"), {}));
    const SetManager::ResourceRequest* running = sets.FindPending(CObjectId("Track"), CObjectId("Track_t2"));
    ASSERT_NE(running, nullptr);
    // A running work cannot be taken back, so its request stays pending and is merely marked
    // unwanted. The record is read before the gate opens, because completion removes it.
    EXPECT_FALSE(running->wanted);
    gate.Set();
    Settle();
    // The one call is for t2; t1 was dropped before it could run.
    EXPECT_EQ(gfx.trackCalls, 1);
    EXPECT_EQ(sets.GetPendingCount(), 0u);
    EXPECT_TRUE(Tracked("Track").empty());
    EXPECT_EQ(gfx.FindResource({CObjectId("Track_t2"), -1}), nullptr) << "unloaded";
}

TEST_F(ResourceSets, CacheReleasesTheOldestAndAFailedWorkLeavesNothing)
{
    Start();
    SetListener all("all", log), signs("signs", log);
    sets.GetTracker().AddObserver(&all);
    sets.GetTracker().AddGroupObserver(CObjectId("Sign"), &signs);
    // The sign is asked for on purpose although SetBuilders cannot build it: its work fails while
    // the track and both cars succeed, so one request covers both outcomes.
    ASSERT_TRUE(sets.RequestSet(CObjectId("Race"), Params({{"Track", KeyRequest("TrackId", "t1")},
                                                           {"Car", KeyRequest("CarId", "c1")},
                                                           {"Car", KeyRequest("CarId", "c2")},
                                                           {"Sign", ResourceParams()}})));
    Settle();
    EXPECT_EQ(sets.GetPendingCount(), 0u);
    EXPECT_TRUE(Tracked("Sign").empty());
    ASSERT_GE(log.size(), 2u);
    auto failed = std::find(log.begin(), log.end(), "all failed");
    ASSERT_NE(failed, log.end());
    ASSERT_NE(failed + 1, log.end());
    // For failures the general observer hears first, the reverse of the order used for added and
    // removed items. Code that listens in both ways should not count on one fixed order.
    EXPECT_EQ(*(failed + 1), "signs failed") << "the tracker's observers first";

    const auto* c1 = sets.GetTracker().FindItem(CObjectId("Car"), CObjectId("Car_c1"));
    const auto* c2 = sets.GetTracker().FindItem(CObjectId("Car"), CObjectId("Car_c2"));
    ASSERT_TRUE(c1 && c2);
    // The stamps are compared instead of assuming which car came first. The ids are copied now,
    // since the next request releases one of the two items these pointers refer to.
    const CObjectId oldest = c1->stamp < c2->stamp ? c1->id.id : c2->id.id;
    const CObjectId newer = c1->stamp < c2->stamp ? c2->id.id : c1->id.id;
    // The cars already there stay (a cache), the new one takes the oldest one's place.
    ASSERT_TRUE(sets.RequestSet(CObjectId("Race"), Params({{"Track", KeyRequest("TrackId", "t1")},
                                                           {"Car", KeyRequest("CarId", "c3")}})));
    Settle();
    const std::vector<CObjectId> cars = Tracked("Car");
    // Two cars are tracked and a third is asked for: the one with the smaller stamp leaves, so two
    // remain. The other stays although the new request does not name it.
    EXPECT_EQ(cars.size(), 2u);
    EXPECT_EQ(std::count(cars.begin(), cars.end(), oldest), 0) << "the smallest stamp went";
    EXPECT_EQ(std::count(cars.begin(), cars.end(), newer), 1);
    EXPECT_EQ(std::count(cars.begin(), cars.end(), CObjectId("Car_c3")), 1);
}

TEST_F(ResourceSets, KeptFilesSurviveTheRemovalOfTheirFirstUser)
{
    Start();
    // Registers a loaded file world by hand under the name the set's types refer to, so the sky
    // and the ground find it by name. The handle is kept to recognise it later.
    ZUN::CWorld* world = ZUN::CWorldManager::Create(ResourcesManager::kFileWorldClassId);
    const ResourcesManager::FileHandle shared = gfx.GetResourcesManager().AddFileWorld(world, "Data\\Shared.bin");
    ASSERT_FALSE(shared.IsInvalid());

    ASSERT_TRUE(sets.RequestSet(CObjectId("Outdoor"), {}));
    Settle();
    Resource* sky = gfx.FindResource({CObjectId("Sky"), -1});
    ASSERT_NE(sky, nullptr);
    ASSERT_EQ(sky->GetFileCount(), 1u);
    // An equal handle means the sky took the world already registered and did not add a second
    // one.
    EXPECT_EQ(sky->GetFileAt(0).handle, shared);

    ASSERT_TRUE(sets.RequestSet(CObjectId("Field"), {}));
    // Checked before settling: the sky leaves during RequestSet itself, before the ground is
    // tracked. If the file went with its first user, the ground would find the handle invalid.
    EXPECT_EQ(gfx.FindResource({CObjectId("Sky"), -1}), nullptr) << "the sky is gone";
    EXPECT_TRUE(gfx.GetResourcesManager().IsValidHandle(shared)) << "its file is kept for the ground";
    Settle();
    Resource* ground = gfx.FindResource({CObjectId("Ground"), -1});
    ASSERT_NE(ground, nullptr);
    ASSERT_EQ(ground->GetFileCount(), 1u);
    EXPECT_EQ(ground->GetFileAt(0).handle, shared);
    EXPECT_NE(ground->GetFileAt(0).world, nullptr);
}

namespace {

// Stands in for the game and writes down each call in order, so the whole course of the load can
// be compared as one list.
class DataOwner : public IGameDataLoadOwner {
public:
    bool LoadGameData() override
    {
        marks.push_back("game data");
        // Reports that no game data was loaded; the work must go on regardless.
        return false;
    }
    void SetGameDataLoaded(bool loaded) override { marks.push_back(loaded ? "set" : "cleared"); }
    void OnGameFilesLoaded(bool loaded, const std::string& reason) override
    {
        marks.push_back(loaded ? "game files" : "no game files");
        why = reason;
    }
    void SetUpOnlineStatistics() override
    {
        // Asks the database at the moment of the call, so the mark shows whether the data already
        // counted as loaded when the statistics were set up.
        marks.push_back(DB::IsGameDataLoaded() ? "online statistics over the database" : "online statistics");
    }
    void OnGameDataLoadEnded(bool, size_t) override { marks.push_back("ended"); }
    std::vector<std::string> marks;
    std::string why;
};

} // namespace

TEST(GameDataLoad, TheMarkIsSetAlsoWithFilesMissing)
{
    // There is no manager fixture here, so the works are registered by hand before the registry is
    // asked to create one.
    RegisterResourceWorks();
    WorkBase* work = WorksRegistry::GetInstance()->Create(LoadDB::kTypeId);
    auto* load = dynamic_cast<LoadDB*>(work);
    ASSERT_NE(load, nullptr);
    DataOwner owner;
    const uint32_t none = 0;
    // Bind receives addresses of two locals, so both must live until Run has returned.
    load->Bind(&none, &owner);
    // No game data and no database files where the test runs.
    EXPECT_TRUE(work->Run());
    // The owner's mark is cleared first and set last, so it is not set while the load is under
    // way. In between, the database already counts as loaded when the statistics are set up,
    // although the files were refused.
    EXPECT_EQ(owner.marks, (std::vector<std::string>{"cleared", "game data", "no game files",
                                                     "online statistics over the database", "ended", "set"}));
    EXPECT_NE(owner.why.find("GameConfig.xml"), std::string::npos) << "the refused file is named: " << owner.why;
    // The registry handed the work over on creation, so the test deletes it, after the last look
    // at what the run left behind.
    MemDeleteObject(work);
}
