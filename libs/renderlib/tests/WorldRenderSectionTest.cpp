// The section base: which objects a section takes by their properties, mirror matrices,
// the section light looked up again after it was removed, and changes that arrive as
// commands at the synchronisation point.
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/SectionHelpers.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "libs/renderlib/world/Base3dWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "libs/genericlib/Memory.h"
#include "platform/engine/Hash.h"

using namespace RenderLib;
using ZUN::CObject3d;
using ZUN::GVariant;

namespace {

// Records the calls a section makes to it and the size of the last list it was handed. Nothing
// fills its draw list, so it adds nothing to draw.
struct CountingPlugIn : CWRSPlugInInterface {
    uint32_t GetClassId() const override { return kPlugInSort; }
    void Initialize() override { ++initialised; }
    void SetObjects(ZUN::TManager<CObject3d>& objects) override
    {
        ++handOvers;
        lastCount = objects.GetSize();
    }
    void Clear() override { ++clears; }
    const SectionDrawList& GetDrawList(const uint32_t*, uint32_t, uint32_t, ZUN::CRenderDevice*,
                                       ZUN::CCamera*) override
    {
        return list;
    }
    // A member rather than a local, because GetDrawList returns a reference that has to outlive
    // the call.
    SectionDrawList list;
    int initialised = 0, handOvers = 0, clears = 0;
    size_t lastCount = 0;
};

// Takes its class id per instance, so one type can play a PVS, grass or environment map section in
// the same table of cases.
struct RecordingSection : CWorldRenderSection {
    explicit RecordingSection(uint32_t classId) : classId(classId) {}
    uint32_t GetClassId() const override { return classId; }
    int Render(ZUN::CRenderDevice*, ZUN::CCamera*, const uint32_t*, uint32_t, float, float) override { return 1; }
    void OnLightChanged() override { ++lightChanges; }
    uint32_t classId;
    int lightChanges = 0;
};

// A counted object made through the engine allocator's counterpart the tests release.
template <typename T, typename... Args>
T* Make(Args&&... args)
{
    T* o;
    // T decides the branch at compile time, so MemNew is not instantiated for a type outside
    // CAllocatedObject, nor plain new for one derived from it.
    if constexpr (std::is_base_of_v<CAllocatedObject, T>) o = MemNew<T>(std::forward<Args>(args)...);
    else o = new T(std::forward<Args>(args)...);
    // This reference belongs to the caller, who pairs it with ObjectRef::Release. Lists, sections
    // and worlds that take the object hold references of their own.
    ZUN::ObjectRef::AddRef(o);
    return o;
}

// Property names are hashed with Hash64 here, so the cases can spell them as text. The object
// comes back with the one reference from Make.
CObject3d* ObjectWith(std::initializer_list<std::pair<const char*, GVariant>> properties)
{
    auto* o = Make<CObject3d>();
    for (const auto& p : properties) o->SetProperty(ZUN::Hash64(p.first), p.second);
    return o;
}

} // namespace

class SectionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before the engine and the world exist, so whatever they create and fail to let go
        // shows up as a difference in TearDown.
        m_baseline = ZUN::CRenderObject::GetLiveCount();
        m_engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
        m_world = MemNew<Base3dWorld>();
        ZUN::ObjectRef::AddRef(m_world);
        // A failure here skips the test body, but TearDown still runs. The reference must
        // therefore be taken before this line, or the Release there would have nothing to match
        // it.
        ASSERT_TRUE(m_world->AttachToEngine(m_engine.get(), nullptr));
    }
    void TearDown() override
    {
        // The world goes before the engine it is attached to, and the count is compared last, when
        // neither can keep an object alive any more.
        ZUN::ObjectRef::Release(m_world);
        m_engine.reset();
        EXPECT_EQ(m_baseline, ZUN::CRenderObject::GetLiveCount());
    }
    // The section is returned without Initialize, so a test can first set a light name or a
    // plug-in, or do without a world altogether. The caller releases it.
    RecordingSection* NewSection(uint32_t classId, int32_t reflection = kReflectionNone)
    {
        auto* s = Make<RecordingSection>(classId);
        s->SetReflectionMode(reflection);
        return s;
    }
    // One whole engine frame: posted commands are carried out at its synchronisation point, and
    // the render phase that hands lists to a plug-in runs too.
    void Sync() { m_engine->RunFrame(0.0f, 1.0f / 60); }

    int64_t m_baseline = 0;
    std::unique_ptr<ZUN::CEngine> m_engine;
    Base3dWorld* m_world = nullptr;
};

TEST_F(SectionFixture, TryAddObjectFollowsReflectionEnvironmentAndPvsRules)
{
    // The test takes no reference to the source world, so the one held by m_world keeps it alive.
    // After SetSourceWorld(nullptr) the pointer must not be used.
    auto* source = MemNew<ZUN::CWorld>();
    m_world->SetSourceWorld(source);
    CObject3d* staticInSource = ObjectWith({{"ZUN_Category", GVariant::FromText("Static")}});
    // The first object in the source world, so its index there is 0, which is what the loop
    // expects for it.
    source->GetObjectManager().Add(staticInSource);

    const GVariant yes = GVariant::FromBool(true), no = GVariant::FromBool(false);
    // Each row makes its own object while the table is built, and the loop releases it. The
    // exception is staticInSource, which the source world's list shares and which is released
    // after the loop.
    struct Case {
        const char* what;
        uint32_t classId;
        int32_t reflection;
        CObject3d* object;
        bool accepted;
    } cases[] = {
        {"precomputed, ReflexCast only", kSectionDefault, kReflectionPrecomputed, ObjectWith({{"ReflexCast", yes}}), true},
        {"precomputed, ReflexOnly false beats ReflexCast", kSectionDefault, kReflectionPrecomputed,
         ObjectWith({{"ReflexOnly", no}, {"ReflexCast", yes}}), false},
        {"precomputed, neither", kSectionDefault, kReflectionPrecomputed, ObjectWith({}), false},
        {"dynamic, ReflexOnly true", kSectionDefault, kReflectionDynamic, ObjectWith({{"ReflexOnly", yes}}), true},
        {"none, ReflexOnly true", kSectionDefault, kReflectionNone, ObjectWith({{"ReflexOnly", yes}}), false},
        {"none, ReflexCast true", kSectionDefault, kReflectionNone, ObjectWith({{"ReflexCast", yes}}), true},
        {"EnvCastOnly elsewhere", kSectionDefault, kReflectionNone, ObjectWith({{"EnvCastOnly", yes}}), false},
        {"EnvCastOnly in EnvmapPVS", kSectionEnvmapPVS, kReflectionNone, ObjectWith({{"EnvCastOnly", yes}}), true},
        {"PVS, Static outside the source world", kSectionPVS, kReflectionNone,
         ObjectWith({{"ZUN_Category", GVariant::FromText("static")}}), false},
        {"Grass, AlphaStatic outside the source world", kSectionGrass, kReflectionNone,
         ObjectWith({{"ZUN_Category", GVariant::FromText("AlphaStatic")}}), false},
        {"PVS, Static in the source world", kSectionPVS, kReflectionNone, staticInSource, true},
        {"PVS, other category", kSectionTessellablePVS, kReflectionNone,
         ObjectWith({{"ZUN_Category", GVariant::FromText("Cars")}}), true},
        {"Default, Static outside the source world", kSectionDefault, kReflectionNone,
         ObjectWith({{"ZUN_Category", GVariant::FromText("Static")}}), true},
    };
    for (const Case& c : cases) {
        // A new section per row, so an object accepted in one case cannot influence the next.
        RecordingSection* s = NewSection(c.classId, c.reflection);
        s->Initialize(nullptr, m_engine->GetThreadManager(), m_world);
        EXPECT_EQ(c.accepted, s->TryAddObject(c.object)) << c.what;
        // The second offer fails for either kind of row: a refused object is refused again, and an
        // accepted one is already in the list.
        EXPECT_FALSE(s->TryAddObject(c.object)) << c.what << " (offered twice)";
        EXPECT_EQ(c.accepted ? 1u : 0u, s->GetObjects().GetSize()) << c.what;
        EXPECT_EQ(s->GetObjects().GetSize(), s->GetWorldIndices().Count()) << c.what;
        if (c.accepted) {
            // The world index is the object's position in the source world, and 0xFFFFFFFF marks
            // an object that is not there.
            const uint32_t expected = c.object == staticInSource ? 0u : 0xFFFFFFFFu;
            EXPECT_EQ(expected, s->GetWorldIndices()[0]) << c.what;
        }
        // Sections that were initialised with a world give up their links before the test's
        // reference goes. Tests that never call Initialize go straight to Release.
        s->ReleaseLinks();
        ZUN::ObjectRef::Release(s);
        if (c.object != staticInSource) ZUN::ObjectRef::Release(c.object);
    }
    // The persistent main commands hold their sections until the manager lets them go.
    m_world->SetSourceWorld(nullptr);
    ZUN::ObjectRef::Release(staticInSource);
}

TEST_F(SectionFixture, PrecomputedReflectionMirrorsInTheObjectsPlane)
{
    // Not initialised: TryAddObject and the mirror matrices work without a world.
    RecordingSection* s = NewSection(kSectionDefault, kReflectionPrecomputed);
    auto* mirror = ObjectWith({{"ReflexCast", GVariant::FromBool(true)}});
    // The box has no height, so its plane is y = 0 in the object's own space. The translation
    // below lifts it to y = 5.
    mirror->SetBoundingBox({{-1, 0, -1}, {1, 0, 1}});
    ZUN::GMatrix at;
    D3DXMatrixTranslation(&at, 0, 5, 0);
    mirror->SetLocalMatrix(at);
    // Accepted by its property like the other one, but without a box there is no plane to mirror
    // in, so it gets no matrix.
    auto* boxless = ObjectWith({{"ReflexCast", GVariant::FromBool(true)}});
    ASSERT_TRUE(s->TryAddObject(mirror));
    ASSERT_TRUE(s->TryAddObject(boxless));
    EXPECT_EQ(nullptr, s->GetReflectionMatrix(boxless));
    const ZUN::GMatrix* m = s->GetReflectionMatrix(mirror);
    ASSERT_NE(nullptr, m);
    EXPECT_NEAR(1.0f, m->m[0][0], 1e-6f);
    EXPECT_NEAR(-1.0f, m->m[1][1], 1e-6f);
    // Mirroring in y = 5 is y' = 10 - y, and the translation sits in the fourth row. The point at
    // y = 8 therefore lands at 10 - 8 = 2.
    EXPECT_NEAR(10.0f, m->m[3][1], 1e-5f);
    ZUN::GVector3 p{3, 8, 2}, q;
    D3DXVec3TransformCoord(&q, &p, m);
    EXPECT_NEAR(2.0f, q.y, 1e-5f);
    EXPECT_TRUE(s->RemoveObject(mirror));
    EXPECT_EQ(nullptr, s->GetReflectionMatrix(mirror));
    // Zero although the boxless object is still in the section: the count covers matrices, not
    // objects, and removing the mirror dropped the only one.
    EXPECT_EQ(0u, s->GetReflectionCount());
    ZUN::ObjectRef::Release(s);
    ZUN::ObjectRef::Release(mirror);
    ZUN::ObjectRef::Release(boxless);
}

TEST_F(SectionFixture, RemovingTheSectionLightRearmsItsLookup)
{
    auto* sun = Make<ZUN::CLight>(ZUN::kClassDirectionalLight);
    // The section finds its light by name, so the id has to be the hash of the same text that
    // SetLightName gets.
    sun->SetId(ZUN::Hash64("Sun"));
    m_world->GetLightManager().Add(sun);
    RecordingSection* s = NewSection(kSectionDefault);
    s->SetLightName("Sun", true);
    s->Initialize(nullptr, m_engine->GetThreadManager(), m_world);
    // Initialize leaves the lookup pending even though the light is already in the world; the
    // synchronisation resolves it.
    EXPECT_TRUE(s->IsLightPending());
    Sync();
    EXPECT_EQ(sun, s->GetSectionLight());
    EXPECT_FALSE(s->IsLightPending());
    EXPECT_EQ(1, s->lightChanges);
    Sync();
    // With nothing pending, another frame does not look the light up again, so OnLightChanged is
    // not repeated.
    EXPECT_EQ(1, s->lightChanges);
    // Being the section's light does not put the sun in its object list. It has to be added first,
    // or RemoveObject would find nothing to remove.
    ASSERT_TRUE(s->TryAddObject(sun));
    ASSERT_TRUE(s->RemoveObject(sun));
    EXPECT_EQ(nullptr, s->GetSectionLight());
    EXPECT_TRUE(s->IsLightPending());
    Sync();
    EXPECT_EQ(sun, s->GetSectionLight());
    EXPECT_EQ(2, s->lightChanges);
    // A name the world cannot resolve is looked up again at every synchronisation.
    s->SetLightName("Moon", false);
    s->RemoveAllObjects();
    Sync();
    Sync();
    EXPECT_TRUE(s->IsLightPending());
    // Still 2: neither the new name, nor emptying the section, nor the two failed lookups call
    // OnLightChanged.
    EXPECT_EQ(2, s->lightChanges);
    s->ReleaseLinks();
    ZUN::ObjectRef::Release(s);
    ZUN::ObjectRef::Release(sun);
}

TEST_F(SectionFixture, ChangesArriveAsCommandsAndReachThePlugInOnce)
{
    RecordingSection* s = NewSection(kSectionDefault);
    auto* plugIn = Make<CountingPlugIn>();
    s->SetPlugIn(plugIn);
    s->Initialize(nullptr, m_engine->GetThreadManager(), m_world);
    // SetPlugIn and Initialize between them initialise the plug-in exactly once.
    EXPECT_EQ(1, plugIn->initialised);
    EXPECT_EQ(1u, m_world->GetSectionCommandManager()->GetPostedCount());
    ZUN::TManager<CObject3d> batch;
    CObject3d* a = ObjectWith({});
    CObject3d* b = ObjectWith({});
    batch.Add(a);
    batch.Add(b);
    EXPECT_TRUE(s->PostAddObjects(&batch));
    EXPECT_TRUE(s->PostAddRenderState({kRenderStateMisc, kRenderStateZWriteEnable, 0}));
    EXPECT_TRUE(s->PostAddRenderState({kRenderStateBlend, 0, 7}));
    // A true result from the post calls means queued, not done: the section is unchanged until the
    // next frame.
    EXPECT_EQ(0u, s->GetObjects().GetSize());
    Sync();
    EXPECT_EQ(2u, s->GetObjects().GetSize());
    // Two states were posted and both posts returned true, yet one is in the list, so the result
    // of a post does not tell whether the state is kept.
    EXPECT_EQ(1u, s->GetRenderStates().Count());
    // The main command stays; the render phase handed the new list over once.
    EXPECT_EQ(1u, m_world->GetSectionCommandManager()->GetPersistentCount());
    EXPECT_EQ(1, plugIn->handOvers);
    EXPECT_EQ(2u, plugIn->lastCount);
    Sync();
    EXPECT_EQ(1, plugIn->handOvers);

    EXPECT_TRUE(s->PostRemoveObject(a));
    Sync();
    EXPECT_EQ(1u, s->GetObjects().GetSize());
    EXPECT_EQ(1u, s->GetWorldIndices().Count());
    EXPECT_TRUE(s->Clear());
    Sync();
    EXPECT_EQ(1, plugIn->clears);
    EXPECT_EQ(0u, s->GetObjects().GetSize());
    // One hand-over for the batch, one for the removal and one for the emptied list. The frame
    // without changes added none.
    EXPECT_EQ(3, plugIn->handOvers);

    ZUN::CRenderDevice& device = *m_engine->GetRenderDevice();
    // The states are applied through the section's state context, so it is opened on the device
    // first and closed afterwards. The device's count of open contexts has to return to 0.
    s->GetStateContext().Open(&device);
    s->ApplyRenderStates();
    EXPECT_EQ(0u, device.GetRenderState(kRenderStateMisc, kRenderStateZWriteEnable));
    // Goes straight into the list without passing through PostAddRenderState, so ApplyRenderStates
    // meets an entry that no command has handled.
    s->GetRenderStates().PushBack({9, 1, 1});
    s->ApplyRenderStates();
    s->GetStateContext().Close();
    EXPECT_EQ(0, device.GetOpenStateContexts());

    batch.RemoveAll();
    ZUN::ObjectRef::Release(a);
    ZUN::ObjectRef::Release(b);
    ZUN::ObjectRef::Release(plugIn);
    s->ReleaseLinks();
    ZUN::ObjectRef::Release(s);
}

TEST_F(SectionFixture, RemovingAnObjectKeepsTheWorldIndicesInStep)
{
    auto* source = MemNew<ZUN::CWorld>();
    m_world->SetSourceWorld(source);
    CObject3d* objects[3] = {ObjectWith({}), ObjectWith({}), ObjectWith({})};
    // Added in the reverse of the section's order, with objects[0] left out, so a position in the
    // section cannot be mistaken for a world index. The section's three entries become absent, 1,
    // 0.
    source->GetObjectManager().Add(objects[2]);
    source->GetObjectManager().Add(objects[1]);
    RecordingSection* s = NewSection(kSectionDefault);
    s->Initialize(nullptr, m_engine->GetThreadManager(), m_world);
    for (CObject3d* o : objects) ASSERT_TRUE(s->TryAddObject(o));
    EXPECT_EQ(0xFFFFFFFFu, s->GetWorldIndices()[0]);
    EXPECT_EQ(1u, s->GetWorldIndices()[1]);
    EXPECT_EQ(0u, s->GetWorldIndices()[2]);
    ASSERT_TRUE(s->RemoveObject(objects[1]));
    // A second removal reports false and must leave both lists alone, which the count of 2 below
    // confirms.
    EXPECT_FALSE(s->RemoveObject(objects[1]));
    ASSERT_EQ(2u, s->GetWorldIndices().Count());
    EXPECT_EQ(0xFFFFFFFFu, s->GetWorldIndices()[0]);
    EXPECT_EQ(0u, s->GetWorldIndices()[1]);
    // Entry 1 of the objects and entry 1 of the indices both belong to objects[2] now. Dropping an
    // entry from just one list would pair objects with wrong indices.
    EXPECT_EQ(objects[2], s->GetObjects().GetAt(1));
    s->ReleaseLinks();
    ZUN::ObjectRef::Release(s);
    m_world->SetSourceWorld(nullptr);
    for (CObject3d* o : objects) ZUN::ObjectRef::Release(o);
}

TEST_F(SectionFixture, LowResMaterialTakesItsTechniques)
{
    auto* effect = Make<ZUN::CEffect>("LowResMaterial.fx");
    // One technique per line, numbered from 0 in this order. The plain set lacks a four-weight
    // technique and the gamma-corrected set lacks a one-weight one, so each lookup has a gap.
    effect->LoadManifest("generic\nSkinned_1Weight\nGeneric_GammaCorrection\nSkinned_4Weights_GammaCorrection");
    auto* material = Make<ZUN::Material>();
    material->SetEffect(effect);
    RecordingSection* s = NewSection(kSectionDefault);
    s->SetLowResMaterial(material, false);
    EXPECT_EQ(effect->GetTechnique(0).handle, s->GetLowResTechnique(0));
    EXPECT_EQ(effect->GetTechnique(1).handle, s->GetLowResTechnique(1));
    EXPECT_EQ(nullptr, s->GetLowResTechnique(2));
    // Setting the same material again fills all three slots anew. Slot 1 held technique 1 and
    // becomes null, rather than keeping the old handle or falling back to the plain technique.
    s->SetLowResMaterial(material, true);
    EXPECT_EQ(effect->GetTechnique(2).handle, s->GetLowResTechnique(0));
    EXPECT_EQ(nullptr, s->GetLowResTechnique(1));
    EXPECT_EQ(effect->GetTechnique(3).handle, s->GetLowResTechnique(2));
    ZUN::ObjectRef::Release(s);
    ZUN::ObjectRef::Release(material);
    ZUN::ObjectRef::Release(effect);
}

TEST(SectionHelpers, RenderableObjectsAndSharedBlends)
{
    ZUN::CLight ambient(ZUN::kClassAmbientLight);
    ZUN::CLight point(ZUN::kClassPointLight);
    CObject3d hidden;
    hidden.SetProperty(ZUN::Hash64("ZUN_Category"), GVariant::FromText("notrenderable"));
    CObject3d plain;
    // A collision shape is never drawn, whatever it carries; a name that only starts so is.
    CObject3d shape;
    shape.SetId(ZUN::Hash64("COLLISIONSHAPE"));
    CObject3d shapeLike;
    shapeLike.SetId(ZUN::Hash64("COLLISIONSHAPES"));
    EXPECT_FALSE(IsRenderableObject(&shape));
    EXPECT_TRUE(IsRenderableObject(&shapeLike));
    EXPECT_FALSE(IsRenderableObject(&ambient));
    EXPECT_TRUE(IsRenderableObject(&point));
    EXPECT_FALSE(IsRenderableObject(&hidden));
    EXPECT_TRUE(IsRenderableObject(&plain));
    // Null counts as not renderable, so a caller need not test the pointer first.
    EXPECT_FALSE(IsRenderableObject(nullptr));

    // Height and length are ignored: both vectors point along +x in the XZ plane, so the factor is
    // 0. It reaches 0.5 at a right angle and 1 for opposite directions.
    EXPECT_FLOAT_EQ(0.0f, AngleFactorXZ({1, 5, 0}, {2, -1, 0}));
    EXPECT_FLOAT_EQ(0.5f, AngleFactorXZ({1, 0, 0}, {0, 0, 3}));
    EXPECT_FLOAT_EQ(1.0f, AngleFactorXZ({1, 0, 0}, {-1, 0, 0}));
    // A vertical vector has no direction in the XZ plane, and the result is then 1.
    EXPECT_FLOAT_EQ(1.0f, AngleFactorXZ({0, 1, 0}, {1, 0, 0}));
    EXPECT_EQ(2.0f, BlendTowardsIfSet(0.25f, 2.0f, kUnsetFloat));
    // The first argument weighs the second one, not the target: 0.25 * 2 + 0.75 * 4 = 3.5. An
    // unset target, as above, returns the second argument unchanged.
    EXPECT_FLOAT_EQ(0.75f * 4.0f + 0.25f * 2.0f, BlendTowardsIfSet(0.25f, 2.0f, 4.0f));
}

TEST_F(SectionFixture, LowQualityLevelFollowsTheLodModeAndTheObjectsLetter)
{
    RecordingSection* s = NewSection(kSectionDefault);
    s->SetDefaultLowQualityLod(2);
    // Letters count from a = 0 in either case: "b" gives 1, "A" gives 0 and "z" gives 25, which is
    // not limited by the 4 passed in. An empty text counts as no letter.
    CObject3d* lettered = ObjectWith({{"LowQualityLOD", GVariant::FromText("b")}});
    CObject3d* bare = ObjectWith({});
    CObject3d* far = ObjectWith({{"LowQualityLOD", GVariant::FromText("z")}});
    CObject3d* blank = ObjectWith({{"LowQualityLOD", GVariant::FromText("")}});
    CObject3d* own = ObjectWith({{"CarLod", GVariant::FromText("A")}, {"LowQualityLOD", GVariant::FromText("C")}});
    const struct {
        int32_t mode;
        CObject3d* object;
        int32_t expected;
    } cases[] = {
        {4, lettered, 1}, {4, bare, 3},  {4, far, 25}, {4, blank, 3}, {4, own, 0},
        {1, lettered, 3}, {2, bare, 2},  {2, lettered, 1}, {3, lettered, ZUN::CLODModel3d::kAutomaticLOD},
        {7, lettered, 2},
    };
    // The section's own property is read first and "LowQualityLOD" is the fallback: in mode 4 the
    // object with both gets 0 from "A", not 2 from "C", while the lettered one still gets 1.
    s->SetLowQualityLodProperty("CarLod");
    for (const auto& c : cases) {
        s->SetLodMode(c.mode);
        EXPECT_EQ(c.expected, s->GetLowQualityLod(c.object, 4, 2)) << "mode " << c.mode;
    }
    // Without a property name of its own the section reads "LowQualityLOD" alone.
    s->SetLowQualityLodProperty(nullptr);
    s->SetLodMode(4);
    EXPECT_EQ(2, s->GetLowQualityLod(own, 4, 2));
    for (CObject3d* o : {lettered, bare, far, blank, own}) ZUN::ObjectRef::Release(o);
    ZUN::ObjectRef::Release(s);
}

TEST_F(SectionFixture, LowQualityModelsOnlyLoseDetailWhileDrawnAndGetTheirLevelBack)
{
    auto lodModel = [](int32_t active, float x, const char* letter) {
        auto* model = Make<ZUN::CLODModel3d>();
        // The checks read level numbers and nothing is drawn, so the level needs no mesh.
        model->AddLODMesh(3, nullptr);
        model->SetActiveLOD(active);
        if (letter) model->SetProperty("LowQualityLOD", GVariant::FromText(letter));
        ZUN::GMatrix m;
        m.SetIdentity();
        m.SetTranslation({x, 0.0f, 0.0f});
        model->SetLocalMatrix(m);
        return model;
    };
    // A higher level is coarser. In mode 4 the letter "b" asks for 1, which replaces an active 0
    // but not an active 2. In mode 3 the distance decides: 150 gives level 1 and 250 gives level
    // 2.
    const struct {
        int32_t mode;
        int32_t active;
        float x;
        const char* letter;
        int32_t drawn;
    } cases[] = {
        {4, 2, 0.0f, "b", 2},                                 // finer choice: stays
        {4, 0, 0.0f, "b", 1},                                 // coarser choice: taken
        {4, ZUN::CLODModel3d::kAutomaticLOD, 0.0f, nullptr, 3}, // automatic: always taken
        {3, ZUN::CLODModel3d::kAutomaticLOD, 150.0f, nullptr, 1},
        {3, 0, 250.0f, nullptr, 2},
    };
    // Never given a matrix, so between the mode 3 rows just the model's x changes the distance.
    auto* camera = Make<CObject3d>();
    for (const auto& c : cases) {
        RecordingSection* s = NewSection(kSectionDefault);
        s->Initialize(nullptr, m_engine->GetThreadManager(), m_world);
        s->SetLowQualityModels(true);
        s->SetLodMode(c.mode);
        ZUN::CLODModel3d* model = lodModel(c.active, c.x, c.letter);
        CObject3d* plain = ObjectWith({});
        ZUN::TManager<CObject3d> batch;
        batch.Add(model);
        batch.Add(plain);
        ASSERT_TRUE(s->PostAddObjects(&batch));
        Sync();
        Sync();
        // Two objects were added but one is listed, since the plain one has no levels. The second
        // frame does not list the model twice.
        EXPECT_EQ(1u, s->GetLowQualityLodCount()) << c.x;
        s->ApplyLowQualityLods(camera);
        EXPECT_EQ(c.drawn, model->GetActiveLOD()) << "mode " << c.mode << " at " << c.x;
        s->RestoreLods();
        // The level from before the drawing comes back exactly, the automatic setting included, so
        // a forced level does not outlast the pass.
        EXPECT_EQ(c.active, model->GetActiveLOD()) << "mode " << c.mode << " at " << c.x;
        batch.RemoveAll();
        // Clear is carried out at the synchronisation too, so a frame has to run before the
        // section lets go of the model and the plain object.
        EXPECT_TRUE(s->Clear());
        Sync();
        ZUN::ObjectRef::Release(model);
        ZUN::ObjectRef::Release(plain);
        s->ReleaseLinks();
        ZUN::ObjectRef::Release(s);
    }
    ZUN::ObjectRef::Release(camera);
}
