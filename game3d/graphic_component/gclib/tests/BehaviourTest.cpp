// Items, groups and the behaviour base: tags, ordering, one-shot runs, dependency-driven
// initialisation; and the hiding, level-of-detail and physics-binding behaviours.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game3d/graphic_component/gclib/BehaviourGroup.h"
#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/gclib/HiddenBehaviour.h"
#include "game3d/graphic_component/gclib/LodSelectionBehaviour.h"
#include "game3d/graphic_component/gclib/SetPhysicMatrixBehaviour.h"
#include "GclibTestSupport.h"

using namespace GCLib;
using ZUN::CObjectId;
using ZUN::TRef;

namespace {

// Records the order in which behaviours of a test run.
struct Recorder : GraphicBehaviourInterface {
    // The log is borrowed and has to outlive the recorder. Several recorders share one, which is
    // what makes their relative order visible.
    explicit Recorder(std::vector<std::string>* log) : m_pLog(log) {}
    uint32_t GetClassId() const override { return 0x7E57u; }
    void Update(BehaviourInput*) override { m_pLog->push_back(GetName()); }
    void PostUpdate(BehaviourInput*) override { m_pLog->push_back("post " + GetName()); }
    void Reset() override { m_pLog->push_back("reset " + GetName()); }
    std::vector<std::string>* m_pLog;
};

TEST(GraphicItems, TagTextsGiveOneIdPerNameAndObjectsJoinOnce)
{
    GraphicItem item;
    item.SetName("Wheels");
    item.SetTag("a,b");
    EXPECT_EQ(item.GetTagCount(), 2u);
    EXPECT_TRUE(item.HasTag(CObjectId("a")));
    EXPECT_TRUE(item.HasTag(CObjectId("b")));
    // The text is split at the comma, so the whole of it is not a tag.
    EXPECT_FALSE(item.HasTag(CObjectId("a,b")));
    // A second text adds to the tags already there. Spaces stay part of a name and the empty piece
    // between the commas gives no tag, so two new tags make four.
    item.SetTag(" c ,,d");
    EXPECT_TRUE(item.HasTag(CObjectId(" c ")));
    EXPECT_TRUE(item.HasTag(CObjectId("d")));
    EXPECT_EQ(item.GetTagCount(), 4u);

    gctest::SyncPoint sync;
    TRef<ZUN::CObject3d> wheel(new ZUN::CObject3d());
    wheel->SetId(CObjectId("WHEEL_FL").Get64());
    TRef<ZUN::CObject3d> other(new ZUN::CObject3d());
    other->SetId(CObjectId("WHEEL_FR").Get64());
    EXPECT_EQ(BufferController::Get(wheel.Get()), nullptr);
    EXPECT_EQ(item.AddObject(wheel.Get(), "FRONT,LEFT"), 1u);
    EXPECT_NE(BufferController::Get(wheel.Get()), nullptr) << "joining attaches a buffer controller";
    EXPECT_EQ(item.GetEntry(0).controller, BufferController::Get(wheel.Get()));
    // Joining again leaves the count at 1 and drops the new tags, which is why the lookup of OTHER
    // below finds nothing.
    EXPECT_EQ(item.AddObject(wheel.Get(), "OTHER"), 1u);
    EXPECT_EQ(item.AddObject(nullptr, "X"), 1u);
    EXPECT_EQ(item.AddObject(other.Get(), "FRONT"), 2u);
    EXPECT_EQ(item.FindObjectForId(CObjectId("LEFT")), wheel.Get());
    EXPECT_EQ(item.FindObjectForId(CObjectId("OTHER")), nullptr);
    // Both objects carry FRONT, and they are collected in the order they joined, so the second
    // entry is the other wheel.
    std::vector<GraphicItem::ObjectEntry> front;
    item.CollectEntriesForId(&front, CObjectId("FRONT"));
    ASSERT_EQ(front.size(), 2u);
    EXPECT_EQ(front[1].object, other.Get());
    // Removal goes by the object's own id, not by a tag it joined with; the second attempt finds
    // nothing and says so.
    EXPECT_TRUE(item.RemoveObject(CObjectId("WHEEL_FL")));
    EXPECT_FALSE(item.RemoveObject(CObjectId("WHEEL_FL")));
    EXPECT_EQ(item.GetObjectCount(), 1u);
}

TEST(BehaviourGroups, EqualPrioritiesRunInInsertionOrderAndDisabledOnesAreSkipped)
{
    std::vector<std::string> log;
    Recorder a(&log), b(&log), c(&log), d(&log);
    a.SetName("a");
    b.SetName("b");
    c.SetName("c");
    d.SetName("d");
    BehaviourGroup group;
    group.AddEntry(&a, 5);
    group.AddEntry(&b, 1);
    group.AddEntry(&c, 5);
    group.AddEntry(&d, 1);
    BehaviourInput input;
    group.Update(&input);
    // Lower numbers run first: b and d with priority 1, then a and c with 5, each pair in the
    // order it was added.
    EXPECT_EQ(log, (std::vector<std::string>{"b", "d", "a", "c"}));
    log.clear();
    // The result tells whether an entry of that name exists, so the unknown name gives false.
    EXPECT_TRUE(group.SetEntryEnabled(ZUN::Hash64("d"), false));
    EXPECT_FALSE(group.SetEntryEnabled(ZUN::Hash64("zz"), false));
    EXPECT_FALSE(group.IsEntryEnabled(ZUN::Hash64("d")));
    // There are two switches: d is off through its entry in the group, a through the behaviour
    // itself. Either one keeps it out of both Update and PostUpdate.
    a.SetEnabled(false);
    group.Update(&input);
    group.PostUpdate(&input);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "post b", "post c"}));
    EXPECT_TRUE(group.RemoveBehaviour(ZUN::Hash64("b")));
    // Four entries less b leave three: disabled entries still count.
    EXPECT_EQ(group.GetEntryCount(), 3u);
}

TEST(BehaviourGroups, AOneShotGroupRunsOnceThenIsInactiveAndEmpty)
{
    std::vector<std::string> log;
    Recorder a(&log);
    a.SetName("a");
    BehaviourGroup group;
    group.SetActive(true);
    group.SetOneShot(true);
    group.AddEntry(&a, 0);
    BehaviourInput input;
    group.Update(&input);
    group.PostUpdate(&input);
    group.Update(&input);
    // Three calls leave a single log line. The group is already empty after its first update, so
    // neither the PostUpdate nor the second Update reaches the recorder.
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(group.IsActive());
    EXPECT_EQ(group.GetEntryCount(), 0u);
}

// A component whose behaviours depend on each other as the behaviour file says.
class Dependencies : public ::testing::Test {
protected:
    // The dependencies are behaviour names separated by commas; an empty text means none.
    struct Case {
        const char* name;
        const char* dependencies;
    };
    // Applies the configuration before adding the behaviours, under the same names, so each
    // behaviour can be matched with its entry. It returns void because ASSERT_TRUE needs that.
    void Load(std::initializer_list<Case> cases)
    {
        auto* config = MemNew<sGraphicBehaviourConfig>();
        for (const Case& c : cases) {
            sBehaviour* b = config->m_pBehaviourEntry.EmplaceBack();
            b->m_szBehaviourName = c.name;
            b->m_szDependencies = c.dependencies;
            // One class serves for all the cases, since only names and dependencies matter to
            // these tests.
            b->m_uiClassId = HiddenBehaviour::kClassNeverHidden;
        }
        auto* handle = new BehaviourConfigHandle();
        ASSERT_TRUE(handle->Adopt("Dependencies.xml", config));
        component.ApplyBehaviourConfig(handle);
        for (const Case& c : cases) component.AddBehaviour(HiddenBehaviour::kClassNeverHidden, c.name);
    }
    // The result of the lookup is used unchecked, so the name must be one that Load added.
    bool Initialize(const char* name) { return component.FindBehaviour(ZUN::Hash64(name))->Initialize(&component); }
    bool IsInitialized(const char* name) { return component.FindBehaviour(ZUN::Hash64(name))->IsInitialized(); }
    GraphicComponent component;
};

TEST_F(Dependencies, AnUnknownDependencyDoesNotHoldBack)
{
    Load({{"A", "B,C"}, {"B", ""}});
    // A names B, which exists, and C, which doesn't. Initialising A succeeds and brings B up on
    // the way, although nobody asks for B directly.
    EXPECT_TRUE(Initialize("A"));
    EXPECT_TRUE(IsInitialized("A"));
    EXPECT_TRUE(IsInitialized("B"));
}

TEST_F(Dependencies, ACycleLeavesEveryBehaviourOnItUninitialised)
{
    Load({{"A", "B"}, {"B", "A"}, {"C", ""}});
    // A needs B and B needs A, so neither can come first: the call fails and both stay
    // uninitialised. C is off the cycle and still succeeds.
    EXPECT_FALSE(Initialize("A"));
    EXPECT_FALSE(IsInitialized("A"));
    EXPECT_FALSE(IsInitialized("B"));
    EXPECT_TRUE(Initialize("C"));
    // Without an owner nothing initialises.
    HiddenBehaviour loose;
    EXPECT_FALSE(loose.Initialize(nullptr));
}

// One item of level-of-detail models (one with a level-of-detail child and a plain child)
// and a plain object, driven through their buffer controllers.
class LevelSelection : public ::testing::Test {
protected:
    // Builds the tree model, child, grandchild, with the plain object also under the model. Only
    // the model and the flat object join the item, so the others can be reached just through the
    // hierarchy.
    void SetUp() override
    {
        model->AddChild(child.Get());
        child->AddChild(grandChild.Get());
        model->AddChild(plain.Get());
        model->SetId(1);
        flat->SetId(2);
        item.AddObject(model.Get(), "");
        item.AddObject(flat.Get(), "");
        lod.AddItem(&item);
        input.m_iLodLevel = 2;
        camera = new ZUN::CCamera();
        input.SetCamera(camera.Get());
    }
    // Reads the level waiting in the object's controller. The value -100 stands for no controller
    // or nothing buffered, and can't be confused with the levels 1 to 3 used here.
    int32_t Pending(ZUN::CObject3d* o)
    {
        const BufferController* c = BufferController::Get(o);
        const int32_t* v = c ? c->GetBufferedValue(BufferController::kValueLod) : nullptr;
        return v ? *v : -100;
    }
    // Declared first, so it is constructed before the objects, the item and the behaviour and
    // destroyed after them.
    gctest::SyncPoint sync;
    TRef<ZUN::CLODModel3d> model{new ZUN::CLODModel3d()};
    TRef<ZUN::CLODModel3d> child{new ZUN::CLODModel3d(ZUN::CLODModel3d::kClassLODModelSecond)};
    TRef<ZUN::CObject3d> plain{new ZUN::CObject3d()};
    TRef<ZUN::CLODModel3d> grandChild{new ZUN::CLODModel3d()};
    TRef<ZUN::CObject3d> flat{new ZUN::CObject3d()};
    TRef<ZUN::CCamera> camera;
    GraphicItem item;
    LodSelectionBehaviour lod;
    BehaviourInput input;
};

TEST_F(LevelSelection, TheInputsLevelReachesModelsAndTheirLevelDescendants)
{
    lod.Update(&input);
    // The item holds two objects, but only the level-of-detail model counts as a selection.
    EXPECT_EQ(lod.GetSelectionCount(), 1u);
    EXPECT_EQ(Pending(model.Get()), 2);
    EXPECT_EQ(Pending(child.Get()), 2);
    // The level passes through the child to the grandchild, while the plain object beside the
    // child gets none.
    EXPECT_EQ(Pending(grandChild.Get()), 2);
    EXPECT_EQ(Pending(plain.Get()), -100);
    EXPECT_EQ(Pending(flat.Get()), -100);
    // Applying the values also empties the buffers, so the -100 expected for the child below means
    // that the update without propagation wrote nothing to it.
    sync.Sync();
    EXPECT_EQ(model->GetActiveLOD(), 2);
    EXPECT_EQ(child->GetActiveLOD(), 2);
    lod.SetPropagate(false);
    input.m_iLodLevel = 1;
    lod.Update(&input);
    EXPECT_EQ(Pending(model.Get()), 1);
    EXPECT_EQ(Pending(child.Get()), -100);
}

TEST_F(LevelSelection, HiddenOrCameraLessInputsKeepLevelsUnlessForced)
{
    struct Case {
        bool hidden;
        bool camera;
        bool forced;
        int32_t expected;
    };
    // Hidden, or without a camera, nothing is written. A forced level of 3 wins over both
    // conditions and over the input, and a visible input with a camera gives its own level, 2.
    const Case cases[] = {
        {true, true, false, -100}, {false, false, false, -100}, {true, false, true, 3}, {false, true, false, 2},
        {false, true, true, 3},
    };
    for (const Case& c : cases) {
        // Clears what the previous case wrote; otherwise its level would be read as this one's.
        sync.Sync(); // nothing pending
        input.m_bHidden = c.hidden;
        input.SetCamera(c.camera ? camera.Get() : nullptr);
        // The second argument is the opposite of forced: 3 is passed in each case but takes effect
        // only where that argument is false.
        lod.SetForcedLod(3, !c.forced);
        lod.Update(&input);
        EXPECT_EQ(Pending(model.Get()), c.expected) << c.hidden << c.camera << c.forced;
    }
}

TEST(HiddenBehaviours, EachClassWritesItsHiddenValue)
{
    struct Case {
        uint32_t classId;
        bool inputHidden;
        int32_t written;
    };
    // Following the input gives 1 or 0 as the input says. The two fixed classes get the opposite
    // input, so a behaviour that read it would fail.
    const Case cases[] = {
        {HiddenBehaviour::kClassFollowInput, true, 1},  {HiddenBehaviour::kClassFollowInput, false, 0},
        {HiddenBehaviour::kClassAlwaysHidden, false, 1}, {HiddenBehaviour::kClassNeverHidden, true, 0},
    };
    gctest::SyncPoint sync;
    // Two items whose objects fill more than two of the behaviour's write batches, a batch
    // ending inside the first item and one at the second's last object: the value reaches
    // every object of every item, the second update as well as the first.
    const size_t counts[2] = {HiddenBehaviour::kWriteBatch - 1, HiddenBehaviour::kWriteBatch + 2};
    for (const Case& c : cases) {
        std::vector<TRef<ZUN::CObject3d>> objects[2];
        GraphicItem items[2];
        // Made by class id, as a configuration file would ask for it, so the registration is
        // tested too. The test owns the result and frees it below.
        GraphicBehaviourInterface* behaviour = CreateBehaviour(c.classId);
        ASSERT_NE(behaviour, nullptr);
        EXPECT_EQ(behaviour->GetClassId(), c.classId);
        for (int i = 0; i < 2; ++i) {
            for (size_t k = 0; k < counts[i]; ++k) {
                objects[i].emplace_back(new ZUN::CObject3d());
                // Ids start at 1 in the first item and at 1001 in the second.
                objects[i][k]->SetId(uint64_t(1000 * i + k + 1));
                // The count returned grows by one for each object, which shows that none was
                // refused as already joined.
                ASSERT_EQ(items[i].AddObject(objects[i][k].Get(), ""), k + 1);
            }
            behaviour->AddItem(&items[i]);
        }
        BehaviourInput input;
        input.m_bHidden = c.inputHidden;
        for (int round = 0; round < 2; ++round) {
            // Puts each object into the opposite of the expected state, so one that the update
            // misses fails the check. In the second round the behaviour must write again, although
            // its value is the same as before.
            for (auto& list : objects)
                for (auto& object : list) object->SetHidden(c.written == 0);
            behaviour->Update(&input);
            sync.Sync();
            for (int i = 0; i < 2; ++i)
                for (size_t k = 0; k < counts[i]; ++k)
                    EXPECT_EQ(objects[i][k]->IsHidden(), c.written == 1)
                        << std::hex << c.classId << std::dec << " item " << i << " object " << k << " round " << round;
        }
        // Freed while the items it refers to still exist.
        MemDeleteObject(behaviour);
    }
}

// Angles are in radians. The translation goes into the fourth row, where the behaviours read it.
ZUN::GMatrix Pose(float yaw, float pitch, float roll, float x, float y, float z)
{
    ZUN::GMatrix m;
    D3DXMatrixRotationYawPitchRoll(&m, yaw, pitch, roll);
    m(3, 0) = x;
    m(3, 1) = y;
    m(3, 2) = z;
    return m;
}

TEST(PhysicsBinding, FlatBehaviourStaysUprightWithTheHeading)
{
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    // Forward (third row) along x: a quarter turn.
    m(2, 0) = 1.0f;
    m(2, 2) = 0.0f;
    // The first row is turned along with the third so that the input is a true rotation. Flatten
    // itself reads only the third row's x and z and the translation.
    m(0, 0) = 0.0f;
    m(0, 2) = -1.0f;
    ZUN::GMatrix expected;
    D3DXMatrixRotationY(&expected, 3.14159265f / 2.0f);
    // The heading is atan2(1, 0), half of pi, so the result must equal a plain quarter turn about
    // Y.
    const ZUN::GMatrix flat = SetUpdateLocalFlatMatrixFunctor::Flatten(m);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(flat(r, c), expected(r, c), 1e-5f) << r << c;

    // Pitch and roll must vanish: the up row becomes (0, 1, 0) and the other two lose their y
    // part.
    const ZUN::GMatrix tilted = SetUpdateLocalFlatMatrixFunctor::Flatten(Pose(0.7f, 0.3f, -0.4f, 1, 2, 3));
    EXPECT_NEAR(tilted(1, 0), 0.0f, 1e-5f);
    EXPECT_NEAR(tilted(1, 1), 1.0f, 1e-5f);
    EXPECT_NEAR(tilted(1, 2), 0.0f, 1e-5f);
    EXPECT_NEAR(tilted(0, 1), 0.0f, 1e-5f);
    EXPECT_NEAR(tilted(2, 1), 0.0f, 1e-5f);
    // Pitch shortens the forward row's x and z by the same factor, cos 0.3, which cancels in
    // atan2, so the yaw of 0.7 comes through unchanged.
    EXPECT_NEAR(std::atan2(tilted(2, 0), tilted(2, 2)), 0.7f, 1e-5f);
    EXPECT_FLOAT_EQ(tilted(3, 1), 2.0f);
}

TEST(PhysicsBinding, TranslationKeepsARotationWrittenEarlierThisFrameAndNoItemsWriteNothing)
{
    gctest::SyncPoint sync;
    TRef<ZUN::CObject3d> object(new ZUN::CObject3d());
    GraphicItem item;
    item.AddObject(object.Get(), "");
    const ZUN::GMatrix turned = Pose(1.0f, 0.0f, 0.0f, 0, 0, 0);
    // Only buffered: the object itself still has its old matrix when the behaviours run, so the
    // turn can survive only if the translation is combined with the pending matrix.
    item.GetEntry(0).controller->SetMatrix(turned, 0);
    SetPhysicTranslationBehaviour translation;
    SetPhysicPositionBehaviour idle;
    BehaviourInput input;
    // The pitch of 0.5 is there to be ignored: it would show in the result if more than the
    // translation were taken.
    input.m_mWorld = Pose(0.0f, 0.5f, 0.0f, 7, 8, 9);
    // This behaviour has no items yet. Were it to write, the whole input matrix would replace the
    // pending turn.
    idle.Update(&input);
    translation.AddItem(&item);
    translation.Update(&input);
    sync.Sync();
    ZUN::GMatrix expected = turned;
    // The earlier turn with the input's position (7, 8, 9).
    expected.SetTranslation(ZUN::GVector3{7, 8, 9});
    EXPECT_TRUE(object->GetLocalMatrix().Equals(expected));
    SetPhysicPositionBehaviour position;
    position.AddItem(&item);
    position.Update(&input);
    sync.Sync();
    // The same input through the whole-matrix behaviour now replaces the turn as well, pitch
    // included.
    EXPECT_TRUE(object->GetLocalMatrix().Equals(input.m_mWorld));
}

} // namespace
