// A race-sized world frame after frame: 20 scenes each listing the same 30 sections of
// 1,000 objects, every object tested against the camera, its flag copied and handed to
// the section, through the engine's update, synchronisation and render; 40 skinned
// characters, half skinned in software by the update side's task, half by palettes compiled
// in the render phase.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/renderlib/scene/DefaultWorldScene.h"
#include "libs/renderlib/scene/DropManager.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/DefaultRenderSection.h"
#include "libs/renderlib/sections/PVSRenderSection.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "libs/renderlib/settings/MaterialColorKeepAlphaSetter.h"
#include "libs/renderlib/settings/MaterialParameterSetter.h"
#include "libs/renderlib/settings/MaterialSettings.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Effect.h"
#include "platform/render/PVSWorld.h"

namespace {

constexpr int kScenes = 20;
constexpr int kSections = 30;
constexpr int kObjects = 1000;
constexpr int kSkinned = 40;

struct CountingSection : RenderLib::CWorldRenderSection {
    uint32_t GetClassId() const override { return RenderLib::kSectionDefault; }
    int Render(ZUN::CRenderDevice*, ZUN::CCamera*, const uint32_t* visibility, uint32_t, float, float) override
    {
        const size_t n = GetObjects().GetSize();
        for (size_t i = 0; i < n; ++i) visible += visibility ? visibility[i] : 0;
        return 1;
    }
    uint64_t visible = 0;
};

void BM_WorldFrame(benchmark::State& state)
{
    ZUN::CEngine engine{ZUN::SEngineParams()};
    RenderLib::PrivateRenderTargetManager targets;
    targets.Initialize(&engine, RenderLib::RenderTargetSettings());
    auto* world = MemNew<RenderLib::Base3dWorld>();
    ZUN::ObjectRef::AddRef(world);
    world->AttachToEngine(&engine, &targets);
    engine.GetWorldManager()->AddWorld(world);

    std::vector<CountingSection*> sections;
    std::vector<ZUN::CObject3d*> objects;
    for (int s = 0; s < kSections; ++s) {
        auto* section = MemNew<CountingSection>();
        sections.push_back(section);
        for (int i = 0; i < kObjects; ++i) {
            auto* o = new ZUN::CObject3d();
            ZUN::ObjectRef::AddRef(o);
            o->SetBoundingBox({{-1, -1, -1}, {1, 1, 1}});
            ZUN::GMatrix at;
            D3DXMatrixTranslation(&at, float(i % 50) - 25.0f, float(s) - 15.0f, float(i / 50) * 4.0f - 10.0f);
            o->SetLocalMatrix(at);
            section->TryAddObject(o);
            objects.push_back(o);
        }
        world->AttachRenderSection("Objects", section);
    }
    auto* camera = new ZUN::CCamera();
    camera->SetProjection(1.0f, 16.0f / 9.0f, 0.5f, 60.0f);
    world->SetCurrentCamera(camera);
    for (int c = 0; c < kScenes; ++c) {
        auto* scene = MemNew<RenderLib::CDefaultWorldScene>();
        scene->SetName(c == 0 ? "Main" : "Other");
        ZUN::CGrowableArray<RenderLib::SceneEntryDesc> entries;
        for (CountingSection* s : sections)
            entries.EmplaceBack(s, RenderLib::kEachObject, RenderLib::SceneEntryTargets{2, 2, 1, 1, 2, 0});
        world->AddScene(scene, entries, camera);
    }
    std::vector<ZUN::SkinController*> skins;
    for (int i = 0; i < kSkinned; ++i) {
        auto* skin = new ZUN::SkinController();
        ZUN::ObjectRef::AddRef(skin);
        skin->AddSkeleton(new ZUN::CSkeleton(60));
        if (i % 2) skin->EnableSoftwareSkinning(true, false);
        else skin->EnableCompileSkinPaletteAtRenderPass(true);
        world->GetSkinning().QueueTransferredController(skin);
        skins.push_back(skin);
    }
    world->SetEnabledAll(ZUN::kWorldAll);
    engine.RunFrame(0.0f, 1.0f / 60); // everything arrives
    engine.RunFrame(0.0f, 1.0f / 60); // the first frame drawn grows what it needs

    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) engine.RunFrame(0.0f, 1.0f / 60);
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * int64_t(kScenes) * kSections * kObjects);

    world->Shutdown();
    engine.RunFrame(0.0f, 1.0f / 60);
    engine.GetWorldManager()->RemoveWorld(world);
    ZUN::ObjectRef::Release(world);
    for (ZUN::CObject3d* o : objects) ZUN::ObjectRef::Release(o);
    for (ZUN::SkinController* skin : skins) ZUN::ObjectRef::Release(skin);
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMillisecond);

// A default section's list: 10,000 objects in 40 effect materials, listed by the sort
// plug-in and ordered by effect every frame. After the first frame the pooled items serve.
void BM_SortPlugInList(benchmark::State& state)
{
    constexpr int kListed = 10000;
    constexpr int kMaterials = 40;
    RenderLib::RegisterWorldConstructionKinds();
    std::vector<ZUN::TRef<ZUN::Object>> held;
    std::vector<ZUN::Material*> materials;
    for (int m = 0; m < kMaterials; ++m) {
        auto* effect = new ZUN::CEffect("Bench");
        effect->AddTechnique("Main");
        auto* material = new ZUN::Material();
        material->SetEffect(effect);
        material->SetTechniqueByName("Main");
        held.emplace_back(effect);
        held.emplace_back(material);
        materials.push_back(material);
    }
    ZUN::TManager<ZUN::CObject3d> objects;
    for (int i = 0; i < kListed; ++i) {
        auto* o = new ZUN::CObject3d();
        held.emplace_back(o);
        auto* mesh = new ZUN::CMesh(materials[size_t(i * 7) % kMaterials]);
        held.emplace_back(mesh);
        o->AddMesh(mesh);
        ZUN::GMatrix at;
        D3DXMatrixTranslation(&at, float(i % 100), 0.0f, float(i / 100));
        o->SetLocalMatrix(at);
        objects.Add(o);
    }
    RenderLib::CWRSPlugInInterface* plugIn =
        RenderLib::CreatePlugInWithSorter(RenderLib::kPlugInSort, RenderLib::kSorterMeshesByEffect);
    ZUN::ObjectRef::AddRef(plugIn);
    plugIn->SetObjects(objects);
    auto* camera = new ZUN::CCamera();
    held.emplace_back(camera);
    plugIn->GetDrawList(nullptr, 0, 0, nullptr, camera); // the first frame grows the pool

    size_t listed = 0;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) listed = plugIn->GetDrawList(nullptr, 0, 0, nullptr, camera).size();
    ReportAllocations(state, before);
    if (listed != size_t(kListed)) state.SkipWithError("the list lost items");
    state.SetItemsProcessed(state.iterations() * kListed);
    ZUN::ObjectRef::Release(plugIn);
    objects.RemoveAll();
}
BENCHMARK(BM_SortPlugInList)->Unit(benchmark::kMillisecond);

// A default section of 10,000 objects in 40 effect materials (one effect each), listed by
// the "Sort" plug-in with the effect sorter and drawn by the shared mesh drawer every frame:
// one technique begun per effect, nothing allocated once the first frame has sized the
// plug-in's pool and the device's log.
void BM_DefaultSectionDraw(benchmark::State& state)
{
    constexpr int kListed = 10000;
    constexpr int kMaterials = 40;
    RenderLib::RegisterWorldConstructionKinds();
    std::vector<ZUN::TRef<ZUN::Object>> held;
    std::vector<ZUN::Material*> materials;
    for (int m = 0; m < kMaterials; ++m) {
        auto* effect = new ZUN::CEffect("Bench");
        effect->AddTechnique("Main");
        auto* material = new ZUN::Material();
        material->SetEffect(effect);
        material->SetTechniqueByName("Main");
        held.emplace_back(effect);
        held.emplace_back(material);
        materials.push_back(material);
    }
    auto* section = MemNew<RenderLib::DefaultRenderSection>();
    ZUN::ObjectRef::AddRef(section);
    section->SetPlugIn(RenderLib::CreatePlugInWithSorter(RenderLib::kPlugInSort, RenderLib::kSorterMeshesByEffect));
    section->SetEnableFlags(RenderLib::kEnableUpdate | RenderLib::kEnableRender);
    for (int i = 0; i < kListed; ++i) {
        auto* o = new ZUN::CObject3d();
        held.emplace_back(o);
        auto* mesh = new ZUN::CMesh(materials[size_t(i * 7) % kMaterials]);
        held.emplace_back(mesh);
        o->AddMesh(mesh);
        ZUN::GMatrix at;
        D3DXMatrixTranslation(&at, float(i % 100), 0.0f, float(i / 100));
        o->SetLocalMatrix(at);
        section->TryAddObject(o);
    }
    section->RenderPhase();
    auto* camera = new ZUN::CCamera();
    held.emplace_back(camera);
    ZUN::CRenderDevice device;
    auto frame = [&] {
        device.BeginFrame();
        section->Render(&device, camera, nullptr, 0, 0.0f, 0.0f);
    };
    frame(); // the first frame sizes the pool and the log

    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) frame();
    ReportAllocations(state, before);
    size_t begins = 0, draws = 0;
    for (const ZUN::RenderEvent& e : device.GetEvents()) {
        begins += e.kind == ZUN::RenderEventKind::kTechniqueBegin;
        draws += e.kind == ZUN::RenderEventKind::kDraw;
    }
    state.counters["begins/frame"] = benchmark::Counter(double(begins));
    if (begins != size_t(kMaterials)) state.SkipWithError("a technique was begun more than once per effect");
    if (draws != size_t(kListed)) state.SkipWithError("the frame lost draws");
    state.SetItemsProcessed(state.iterations() * kListed);
    section->ReleaseLinks();
    ZUN::ObjectRef::Release(section);
}
BENCHMARK(BM_DefaultSectionDraw)->Unit(benchmark::kMillisecond);

// Four visibility-set sections of 5,000 source-world objects each in one scene, the
// visible set scripted (one object in eight): every frame the scene's update, the culling
// tasks on the world's schedulers, the flags published at the synchronisation, the render
// phase and the draw of what is visible. Counted in object flags published per second
// (at least 20 million wanted); nothing allocated once every block has been answered.
void BM_PVSSectionsFrame(benchmark::State& state)
{
    constexpr int kPVSSections = 4;
    constexpr int kPerSection = 5000;
    constexpr int kMaterials = 20;
    RenderLib::RegisterWorldConstructionKinds();
    ZUN::CEngine engine{ZUN::SEngineParams()};
    auto* world = MemNew<RenderLib::Base3dWorld>();
    ZUN::ObjectRef::AddRef(world);
    world->AttachToEngine(&engine, nullptr);
    std::vector<ZUN::TRef<ZUN::Object>> held;
    std::vector<ZUN::Material*> materials;
    for (int m = 0; m < kMaterials; ++m) {
        auto* effect = new ZUN::CEffect("Scenery");
        effect->AddTechnique("Main");
        auto* material = new ZUN::Material();
        material->SetEffect(effect);
        material->SetTechniqueByName("Main");
        held.emplace_back(effect);
        held.emplace_back(material);
        materials.push_back(material);
    }
    auto* source = MemNew<ZUN::CPVSWorld>();
    held.emplace_back(source);
    const char* categories[kPVSSections] = {"Trees", "Rocks", "Houses", "Fences"};
    std::vector<uint32_t> visible;
    for (int c = 0; c < kPVSSections; ++c) {
        for (int i = 0; i < kPerSection; ++i) {
            auto* o = new ZUN::CObject3d();
            held.emplace_back(o);
            auto* mesh = new ZUN::CMesh(materials[size_t(i) % kMaterials]);
            held.emplace_back(mesh);
            o->AddMesh(mesh);
            o->SetProperty(ZUN::Hash64("ZUN_Category"), ZUN::GVariant::FromText(categories[c]));
            ZUN::GMatrix at;
            D3DXMatrixTranslation(&at, float(i % 100), float(c), float(i / 100));
            o->SetLocalMatrix(at);
            const uint32_t index = uint32_t(source->GetObjectManager().GetSize());
            source->GetObjectManager().Add(o);
            if (index % 8 == 3) visible.push_back(index);
        }
    }
    source->SetVisibleSet(visible);
    world->SetSourceWorld(source);
    ZUN::CRenderDevice device;
    auto* scene = MemNew<RenderLib::CDefaultWorldScene>();
    ZUN::ObjectRef::AddRef(scene);
    scene->Initialize(&device, engine.GetThreadManager(), nullptr, world, "");
    auto* camera = new ZUN::CCamera();
    held.emplace_back(camera);
    std::vector<RenderLib::PVSRenderSection*> sections;
    for (int c = 0; c < kPVSSections; ++c) {
        auto* section = MemNew<RenderLib::PVSRenderSection>();
        ZUN::ObjectRef::AddRef(section);
        section->SetPlugIn(RenderLib::CreatePlugInWithSorter(RenderLib::kPlugInSort, RenderLib::kSorterMeshesByEffect));
        section->SetEnableFlags(RenderLib::kEnableUpdate | RenderLib::kEnableRender);
        section->Initialize(&device, engine.GetThreadManager(), world);
        section->SetScene(scene);
        section->TryAddObject(source->GetObjectManager().GetAt(size_t(c) * kPerSection));
        sections.push_back(section);
    }
    auto frame = [&] {
        scene->Update(0.0f, 0.0f);
        for (auto* s : sections) s->Update(camera, 0.0f, 0.0f);
        world->WaitForTasks();
        scene->SyncPhase();
        for (auto* s : sections) s->SyncPhase();
        for (auto* s : sections) s->RenderPhase();
        device.BeginFrame();
        for (auto* s : sections) s->Render(&device, camera, nullptr, 0, 0.0f, 0.0f);
    };
    frame(); // the blocks are built
    frame(); // the first culling registers them; only the first section's is in its update
    frame(); // every block is answered: the lists, the pool and the log take their size

    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) frame();
    ReportAllocations(state, before);
    size_t draws = 0;
    for (const ZUN::RenderEvent& e : device.GetEvents()) draws += e.kind == ZUN::RenderEventKind::kDraw;
    if (draws != visible.size()) state.SkipWithError("the frame drew other than the visible set");
    state.counters["flags/s"] =
        benchmark::Counter(double(state.iterations()) * kPVSSections * kPerSection, benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * int64_t(kPVSSections) * kPerSection);
    for (auto* s : sections) {
        s->ReleaseLinks();
        ZUN::ObjectRef::Release(s);
    }
    scene->DetachFromWorld();
    ZUN::ObjectRef::Release(scene);
    world->SetSourceWorld(nullptr);
    ZUN::ObjectRef::Release(world);
}
BENCHMARK(BM_PVSSectionsFrame)->Unit(benchmark::kMillisecond);

} // namespace


// Two full lens-drop pools (water with trails, dirt) simulated and drawn each frame: no
// allocation, and the drop updates a second reported (goal: at least ten million).
static void BM_LensDropsFrame(benchmark::State& state)
{
    RenderLib::CXR_DropManager drops;
    drops.CreateEffect();
    ZUN::CTexture2D sprite;
    sprite.Create(64, 64, 1, 21, 0, 0, 0, 0, 0);
    drops.GetDropEffect()->SetDropSprite(&sprite);
    RenderLib::CXR_DropManager::WaterParamGroup water;
    RenderLib::CXR_DropManager::DirtParamGroup dirt;
    water.DoRender = water.DoDropBorn = true;
    water.KillWhenExitBounds = false;
    water.StillNewDrops = 4000.0f;
    dirt.DoRender = dirt.DoDropBorn = true;
    dirt.MaxLife = 0.0f;
    dirt.StillNewDrops = 4000.0f;
    drops.SetParams(water, dirt);
    drops.SyncPhase();
    drops.SetFrameTime(1.0f / 60.0f);
    ZUN::CRenderDevice device(1280, 720);
    ZUN::CCamera camera;
    ZUN::GMatrix placement;
    placement.SetIdentity();
    float z = 0.0f;
    // One frame fills both pools and makes the effect's records.
    drops.RenderDrops(&device, &camera);
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        z += 0.05f;
        placement.SetTranslation(ZUN::GVector3{0.0f, 0.0f, z});
        camera.SetLocalMatrix(placement);
        drops.GetDropEffect()->ClearLog();
        drops.RenderDrops(&device, &camera);
        benchmark::DoNotOptimize(drops.GetWaterPool().count);
    }
    ReportAllocations(state, before);
    state.counters["drops"] = double(drops.GetWaterPool().count + drops.GetDirtPool().count);
    state.counters["updates/s"] =
        benchmark::Counter(double(state.iterations()) * 2.0 * RenderLib::CXR_DropManager::kPoolSize,
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LensDropsFrame)->Unit(benchmark::kMicrosecond);

// A stage's worth of objects joining the world parameters: 10,000 objects sharing 100
// materials offered to four entries and every material written once (goal: under 5 ms);
// then the synchronisation's push when nothing waits, which must not allocate.
namespace {

constexpr int kParamObjects = 10000;
constexpr int kParamMaterials = 100;

struct ParameterScene {
    ParameterScene()
    {
        const float f = 0.5f;
        const ZUN::GVector4 v{0.5f, 0.5f, 0.5f, 1.0f};
        for (int i = 0; i < kParamMaterials; ++i) {
            ZUN::TRef<ZUN::Material> m(new ZUN::Material());
            m->AddParam(Semantic(1), 4, &f);
            m->AddParam(Semantic(2), 8, &v);
            m->AddParam(Semantic(3), 16, &v);
            m->AddParam(Semantic(4), 16, &v);
            materials.push_back(m);
        }
        for (int i = 0; i < kParamObjects; ++i) {
            ZUN::TRef<ZUN::CObject3d> o(new ZUN::CObject3d());
            o->AddMesh(new ZUN::CMesh(materials[size_t(i % kParamMaterials)].Get()));
            objects.push_back(o);
        }
    }
    static ZUN::Graphics::ParamSemantic Semantic(uint32_t id) { return ZUN::Graphics::ParamSemantic::FromId(id); }
    void AddEntries(RenderLib::MaterialSettings& settings) const
    {
        using E = RenderLib::MaterialSettingEntry;
        settings.AddSetter<RenderLib::MaterialParameterSetter<float>>(E::kAll, Semantic(1));
        settings.AddSetter<RenderLib::MaterialParameterSetter<ZUN::GVector2>>(E::kAll, Semantic(2));
        settings.AddSetter<RenderLib::MaterialParameterSetter<ZUN::GVector4>>(E::kAll, Semantic(3));
        settings.AddSetter<RenderLib::MaterialColorKeepAlphaSetter>(E::kAll, Semantic(4));
    }

    std::vector<ZUN::TRef<ZUN::Material>> materials;
    std::vector<ZUN::TRef<ZUN::CObject3d>> objects;
};

} // namespace

static void BM_MaterialSettingsFill(benchmark::State& state)
{
    ParameterScene scene;
    RenderLib::MaterialSettings settings;
    for (auto _ : state) {
        state.PauseTiming();
        settings.Clear();
        scene.AddEntries(settings);
        state.ResumeTiming();
        for (const ZUN::TRef<ZUN::CObject3d>& o : scene.objects) settings.AddObject(o.Get(), nullptr);
        settings.ApplyPending();
        benchmark::DoNotOptimize(settings.IsDirty());
    }
    state.counters["materials"] = double(settings.GetEntry(0).GetMaterialCount());
}
BENCHMARK(BM_MaterialSettingsFill)->Unit(benchmark::kMillisecond);

static void BM_MaterialSettingsIdlePush(benchmark::State& state)
{
    ParameterScene scene;
    RenderLib::MaterialSettings settings;
    scene.AddEntries(settings);
    for (const ZUN::TRef<ZUN::CObject3d>& o : scene.objects) settings.AddObject(o.Get(), nullptr);
    settings.ApplyPending();
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        // The environment gives the values it gave before: the set is marked, nothing waits.
        settings.SetValue<RenderLib::MaterialParameterSetter<float>>(RenderLib::MaterialSettingEntry::kAll,
                                                                     ParameterScene::Semantic(1), 0.0f);
        settings.ApplyPending();
        benchmark::DoNotOptimize(settings.IsDirty());
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_MaterialSettingsIdlePush)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
