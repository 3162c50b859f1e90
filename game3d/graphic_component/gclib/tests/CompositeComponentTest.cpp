// Components made of child components, components that know their owner, and the level-of-
// detail tuning aid driving a component built from the sample files.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicComponentComposite.h"
#include "game3d/graphic_component/gclib/GraphicFactory.h"
#include "game3d/graphic_component/gclib/LodBehaviourDebug.h"
#include "game3d/graphic_component/gclib/LodSelectionBehaviour.h"
#include "game3d/graphic_component/gclib/OwnedGraphicComponent.h"
#include "GclibTestSupport.h"
#include "libs/genericlib/Metadata.h"

using namespace GCLib;
using ZUN::CObjectId;

namespace {

// A child that writes every call it gets into a shared log and answers with its own flag
// and count.
class RecordingChild : public GraphicComponentInterface {
public:
    // The log and the deleted flag are borrowed, so both must outlive the child. The flag may be
    // left null, as it is for children that live on the stack; the log is written without a check
    // and must be given.
    RecordingChild(const char* name, bool answer, size_t count, std::vector<std::string>* log, bool* deleted = nullptr)
        : m_name(name), m_answer(answer), m_count(count), m_pLog(log), m_pDeleted(deleted)
    {
        // The own id comes from the name and is separate from the id passed to AddChild. The
        // lookup test depends on the two being different.
        m_id = CObjectId(name);
    }
    // The flag lies outside the object so that a test can learn of the deletion without touching
    // freed memory.
    ~RecordingChild() override
    {
        if (m_pDeleted) *m_pDeleted = true;
    }
    // Const so that the const IsReady can use it too; the log can still grow because it is reached
    // through a pointer.
    bool Note(const char* call) const
    {
        m_pLog->push_back(m_name + " " + call);
        return m_answer;
    }
    bool Prepare() override { return Note("Prepare"); }
    bool IsReady() const override { return Note("IsReady"); }
    void SetHidden(bool) override { Note("SetHidden"); }
    void Update(float, float, ZUN::CCamera*) override { Note("Update"); }
    bool SetMaterialParameter(int32_t, uint32_t, const MaterialStore::Value&) override { return Note("SetMaterialParameter"); }
    bool SetMaterialTexture(int32_t, uint32_t, ZUN::Object*) override { return Note("SetMaterialTexture"); }
    // The comma operator logs the call, drops the flag Note returns and answers with the count.
    // AddGroup and AddObject3d do the same.
    size_t AddBehaviour(uint32_t, const char*) override { return Note("AddBehaviour"), m_count; }
    bool RemoveBehaviour(uint64_t) override { return Note("RemoveBehaviour"); }
    bool RemoveItem(uint64_t) override { return Note("RemoveItem"); }
    bool EnableBehaviour(uint64_t, bool) override { return Note("EnableBehaviour"); }
    bool SetBehaviourEnabledInGroup(uint64_t, uint64_t, bool) override { return Note("SetBehaviourEnabledInGroup"); }
    size_t AddGroup(const char*, uint32_t) override { return Note("AddGroup"), m_count; }
    bool RemoveGroup(uint64_t) override { return Note("RemoveGroup"); }
    bool SetGroupActivation(uint64_t, int32_t) override { return Note("SetGroupActivation"); }
    size_t AddObject3d(ZUN::CObject3d*, const char*) override { return Note("AddObject3d"), m_count; }
    bool RemoveObject3d(const CObjectId&) override { return Note("RemoveObject3d"); }
    void SetInput(BehaviourInput*) override { Note("SetInput"); }
    // The entry is written before the base call, while the members are certainly still alive. The
    // base call has to stay: the release test expects the child to be deleted at the sync.
    void Release() override
    {
        Note("Release");
        GraphicComponentInterface::Release();
    }

private:
    std::string m_name;
    bool m_answer;
    size_t m_count;
    std::vector<std::string>* m_pLog;
    bool* m_pDeleted;
};

// A composite that reports its own destruction. Unlike in RecordingChild, the flag is written
// without a null check, so a valid pointer is required.
class NamedComposite : public GraphicComponentComposite {
public:
    explicit NamedComposite(bool* deleted) : m_pDeleted(deleted) { m_id = CObjectId("Car"); }
    ~NamedComposite() override { *m_pDeleted = true; }

private:
    bool* m_pDeleted;
};

// The composite's boolean answers over its children, each call in child order.
struct BoolCall {
    // Must match the text the child passes to Note, since the expected log is built from it: "A "
    // plus "Prepare" has to equal the logged "A Prepare".
    const char* name;
    std::function<bool(GraphicComponentInterface&)> call;
};

// One entry per boolean call, so a single test can run the same cases over them all. The list is a
// function-local static, built on first use, and the returned reference stays valid for the whole
// run.
const std::vector<BoolCall>& BoolCalls()
{
    static const std::vector<BoolCall> calls = {
        {"Prepare", [](GraphicComponentInterface& c) { return c.Prepare(); }},
        {"IsReady", [](GraphicComponentInterface& c) { return c.IsReady(); }},
        {"SetMaterialParameter",
         [](GraphicComponentInterface& c) { return c.SetMaterialParameter(0, 1, MaterialStore::Value::Float(1)); }},
        {"SetMaterialTexture", [](GraphicComponentInterface& c) { return c.SetMaterialTexture(0, 1, nullptr); }},
        {"RemoveBehaviour", [](GraphicComponentInterface& c) { return c.RemoveBehaviour(1); }},
        {"RemoveItem", [](GraphicComponentInterface& c) { return c.RemoveItem(1); }},
        {"EnableBehaviour", [](GraphicComponentInterface& c) { return c.EnableBehaviour(1, true); }},
        {"SetBehaviourEnabledInGroup",
         [](GraphicComponentInterface& c) { return c.SetBehaviourEnabledInGroup(1, 2, true); }},
        {"RemoveGroup", [](GraphicComponentInterface& c) { return c.RemoveGroup(1); }},
        {"SetGroupActivation", [](GraphicComponentInterface& c) { return c.SetGroupActivation(1, 2); }},
        {"RemoveObject3d", [](GraphicComponentInterface& c) { return c.RemoveObject3d(CObjectId("x")); }},
    };
    return calls;
}

TEST(CompositeComponents, BooleanAnswersAreTrueOnlyWhenEveryChildSaysSoAndEveryChildIsAsked)
{
    struct Case {
        bool first, second, expected;
    };
    // The false-then-true case is the one that catches short-circuiting: if the composite stopped
    // at the first false, the log would hold only A's entry and the comparison below would fail.
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const BoolCall& call : BoolCalls()) {
        GraphicComponentComposite empty;
        // With no children nothing can say no, so the answer is true. The counts in the next test
        // start from 0 instead.
        EXPECT_TRUE(call.call(empty)) << call.name << ": no children";
        for (const Case& c : cases) {
            // A new log for each case keeps entries of earlier cases out of the comparison. It is
            // declared before the children that point to it, so it is also destroyed after them.
            std::vector<std::string> log;
            RecordingChild a("A", c.first, 0, &log), b("B", c.second, 0, &log);
            GraphicComponentComposite composite;
            composite.AddChild(&a, CObjectId("First"));
            composite.AddChild(&b, CObjectId("Second"));
            EXPECT_EQ(call.call(composite), c.expected) << call.name << " " << c.first << c.second;
            const std::vector<std::string> expected = {std::string("A ") + call.name, std::string("B ") + call.name};
            EXPECT_EQ(log, expected) << call.name;
        }
    }
}

TEST(CompositeComponents, CountsAreSummedAndPlainCallsReachEveryChildInOrder)
{
    std::vector<std::string> log;
    RecordingChild a("A", true, 2, &log), b("B", true, 3, &log);
    GraphicComponentComposite composite;
    composite.AddChild(&a, CObjectId("First"));
    // The null is put between two real children to show that it neither takes up a slot nor
    // disturbs the order of A and B.
    composite.AddChild(nullptr, CObjectId("Nothing"));
    composite.AddChild(&b, CObjectId("Second"));
    EXPECT_EQ(composite.GetChildCount(), 2u) << "a null child is not added";
    // 2 from A plus 3 from B. The children's flags play no part in the sum.
    EXPECT_EQ(composite.AddBehaviour(1, "x"), 5u);
    EXPECT_EQ(composite.AddGroup("g", 0), 5u);
    EXPECT_EQ(composite.AddObject3d(nullptr, nullptr), 5u);
    // The three counting calls above have already logged six entries, which would otherwise stand
    // ahead of the expected ones.
    log.clear();
    composite.SetHidden(true);
    composite.Update(0.0f, 0.0f, nullptr);
    composite.SetInput(nullptr);
    // Each call reaches both children before the next call begins, hence the A, B pairs.
    const std::vector<std::string> expected = {"A SetHidden", "B SetHidden", "A Update",
                                               "B Update",    "A SetInput",  "B SetInput"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(GraphicComponentComposite().AddBehaviour(1, "x"), 0u);
    EXPECT_EQ(composite.GetClassId(), GraphicComponentComposite::kClassId);
}

TEST(CompositeComponents, ChildrenAreFoundByTheirOwnIdOrByTheIdTheyWereAddedUnder)
{
    std::vector<std::string> log;
    // Two children share the own id "Driver" on purpose, to pin down which one a lookup or a
    // removal picks.
    RecordingChild driver("Driver", true, 0, &log), codriver("Codriver", true, 0, &log),
        spare("Driver", true, 0, &log);
    GraphicComponentComposite composite;
    composite.AddChild(&driver, CObjectId("Seat1"));
    composite.AddChild(&codriver, CObjectId("Seat2"));
    composite.AddChild(&spare, CObjectId("Seat3"));

    // Both driver and spare match; the one added first wins.
    EXPECT_EQ(composite.FindChild(CObjectId("Driver")), &driver);
    EXPECT_EQ(composite.FindChild(CObjectId("Seat2")), nullptr) << "own ids, not entry ids";
    EXPECT_EQ(composite.FindChildComponent(CObjectId("Seat2")), &codriver);
    EXPECT_EQ(composite.FindChildComponent(CObjectId("Codriver")), nullptr) << "entry ids, not own ids";
    // Both ids must match in the same entry. The first "Driver" sits under Seat1 and is passed
    // over, so the result is spare. In the next check both ids exist, but in different entries,
    // and nothing is found.
    EXPECT_EQ(composite.FindChildEntry(CObjectId("Driver"), CObjectId("Seat3")), &spare);
    EXPECT_EQ(composite.FindChildEntry(CObjectId("Codriver"), CObjectId("Seat1")), nullptr);
    EXPECT_EQ(composite.GetChildAt(1), &codriver);
    // Valid indices are 0 to 2 here; one past the end gives null.
    EXPECT_EQ(composite.GetChildAt(3), nullptr);

    // Removal goes by own id and takes out a single match. Later children move down, so codriver
    // goes from index 1 to 0 and spare becomes the first "Driver".
    EXPECT_TRUE(composite.RemoveChild(CObjectId("Driver")));
    EXPECT_EQ(composite.GetChildCount(), 2u);
    EXPECT_EQ(composite.GetChildAt(0), &codriver) << "the first of the two is taken out";
    EXPECT_EQ(composite.FindChild(CObjectId("Driver")), &spare);
    // An entry is still held under Seat2, so the refusal shows that entry ids are not accepted for
    // removal.
    EXPECT_FALSE(composite.RemoveChild(CObjectId("Seat2")));
}

TEST(CompositeComponents, ReleaseReleasesEveryChildAndDeletesAllAtTheSync)
{
    gctest::SyncPoint sync;
    std::vector<std::string> log;
    bool aDeleted = false, bDeleted = false, compositeDeleted = false;
    // These three are made with MemNew, not on the stack, because releasing them ends in their
    // deletion.
    auto* composite = MemNew<NamedComposite>(&compositeDeleted);
    auto* a = MemNew<RecordingChild>("A", true, 0, &log, &aDeleted);
    auto* b = MemNew<RecordingChild>("B", true, 0, &log, &bDeleted);
    composite->AddChild(a, CObjectId("First"));
    composite->AddChild(b, CObjectId("Second"));
    // Set after both children are in, and expected to be handed on to them, since each child's own
    // release needs a place to queue its deletion.
    composite->SetThreadManager(&sync.threads);
    EXPECT_EQ(a->GetThreadManager(), &sync.threads);
    EXPECT_EQ(b->GetThreadManager(), &sync.threads);

    composite->Release();
    const std::vector<std::string> expected = {"A Release", "B Release"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(aDeleted || bDeleted || compositeDeleted) << "the render side may still read them";
    // The deferred deletions happen here. From this point the three pointers are dangling and only
    // the flags may be read.
    sync.Sync();
    EXPECT_TRUE(aDeleted);
    EXPECT_TRUE(bDeleted);
    EXPECT_TRUE(compositeDeleted);
}

struct Vehicle {};

// Counts the owner notifications, so the test can see that the hook runs as well as that the
// pointer is stored.
class WatchedOwner : public OwnedGraphicComponent<Vehicle> {
public:
    void OnOwnerChanged() override { ++changes; }
    int changes = 0;
};

TEST(OwnedComponents, TheRegistryMakesTheGenericFormAndTheOwnerIsStoredAndAnnounced)
{
    // Made through the registry by class id alone. The dynamic_cast below then checks the real
    // type of the object, which the id by itself would not prove.
    GraphicComponentInterface* made = CreateGraphicComponent(0xFDBF25FFu, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetClassId(), 0xFDBF25FFu);
    auto* owned = dynamic_cast<OwnedGraphicComponent<T>*>(made);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->GetOwner(), nullptr);
    MemDeleteObject(made);

    Vehicle car;
    WatchedOwner component;
    // The class id does not depend on the owner type: the Vehicle form reports the same id as the
    // one from the registry.
    EXPECT_EQ(component.GetClassId(), 0xFDBF25FFu);
    component.SetOwner(&car);
    EXPECT_EQ(component.GetOwner(), &car);
    component.SetOwner(nullptr);
    EXPECT_EQ(component.GetOwner(), nullptr);
    // One notification for setting the car and one for clearing it; a null owner is announced as
    // well.
    EXPECT_EQ(component.changes, 2);
}

// The sample car with the tuning aid added under "LodDebug".
class LodDebug : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        component = static_cast<GraphicComponent*>(CreateGraphicComponentFromFiles(
            (gctest::kData + "/Car.xml").c_str(), (gctest::kData + "/CarBehaviours.xml").c_str(), car.world.Get(),
            nullptr, &sync.threads, true, &error));
        // If this fails, gtest skips the test body but still runs TearDown, which is why TearDown
        // checks the pointer.
        ASSERT_NE(component, nullptr) << error;
    }
    void TearDown() override
    {
        // Release only queues the deletion, so the sync must follow while the car and the sync
        // point, members of this fixture, still exist.
        if (component) component->Release();
        sync.Sync();
    }
    // Adds the aid to the component and finds it again by the hash of the same name. Returns null
    // if it was not added, so callers assert on the result before using it.
    LodBehaviourDebug* AddDebug()
    {
        component->AddBehaviour(LodBehaviourDebug::kClassId, "LodDebug");
        auto* debug = static_cast<LodBehaviourDebug*>(component->FindBehaviour(ZUN::Hash64("LodDebug")));
        if (debug) {
            // An EXPECT and not an ASSERT, because gtest's fatal assertions work only in functions
            // that return void.
            EXPECT_TRUE(component->Prepare());
        }
        return debug;
    }
    // Gives -100 both when the object has no controller and when no level is buffered, so a test
    // can read "nothing pending" as a plain number.
    static int32_t PendingLevel(const ZUN::CObject3d* o)
    {
        const BufferController* c = BufferController::Get(o);
        const int32_t* v = c ? c->GetBufferedValue(BufferController::kValueLod) : nullptr;
        return v ? *v : -100;
    }
    static const ZUN::GMatrix* PendingMatrix(const ZUN::CObject3d* o)
    {
        const BufferController* c = BufferController::Get(o);
        return c ? c->GetBufferedMatrix(0) : nullptr;
    }

    gctest::XmlText text;
    gctest::SyncPoint sync;
    gctest::CarWorld car;
    GraphicComponent* component = nullptr;
    BehaviourInput input;
};

TEST_F(LodDebug, TheRecordIsReflectedWithItsSixMembersInOrder)
{
    const ZUN::Metadata::Class* info = ZUN::Metadata::FindClass("GraphicComponentInfo");
    ASSERT_NE(info, nullptr);
    // The order counts, since the names are compared by index. Despite its prefix, m_bYRotationDeg
    // holds an angle in degrees, as the tests with 90.0f and 45.0f show.
    const char* names[] = {"m_uiForcedLodLevel", "m_bForceLodLevel", "m_fDistance",
                           "m_szModelName",      "m_bActiveBehaviour", "m_bYRotationDeg"};
    ASSERT_EQ(info->GetPropertyCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(info->GetPropertyAt(i)->szName, names[i]);
    LodBehaviourDebug debug;
    ASSERT_TRUE(info->FindProperty("m_uiForcedLodLevel")->SetFromText(&debug.GetInfo(), 0, "2"));
    EXPECT_EQ(debug.GetInfo().m_uiForcedLodLevel, 2);
}

TEST_F(LodDebug, InitialisationTakesTheRootObjectsAndTheComponentsName)
{
    LodBehaviourDebug* debug = AddDebug();
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(debug->GetRootObjectCount(), 2u);
    EXPECT_EQ(debug->GetInfo().m_szModelName, "TestCar");
    EXPECT_FALSE(debug->GetInfo().m_bActiveBehaviour);
}

TEST_F(LodDebug, AnInactiveAidWritesNothing)
{
    LodBehaviourDebug* debug = AddDebug();
    ASSERT_NE(debug, nullptr);
    // Forcing and turning are both requested while m_bActiveBehaviour keeps its initial false, so
    // that flag alone must hold back the level and the matrix.
    debug->GetInfo().m_bForceLodLevel = true;
    debug->GetInfo().m_uiForcedLodLevel = 2;
    debug->GetInfo().m_bYRotationDeg = 90.0f;
    debug->Update(&input);
    debug->PostUpdate(&input);
    EXPECT_EQ(PendingLevel(car.chassis), -100);
    EXPECT_EQ(PendingMatrix(car.wheel), nullptr);
}

TEST_F(LodDebug, WithoutLevelBehavioursTheComponentIsForcedAndClearingLeavesZero)
{
    // The sample files bring a level behaviour named "Lod". While it is present it takes the
    // forcing in place of the component, as the next test shows, so it has to go first.
    ASSERT_TRUE(component->RemoveBehaviour(ZUN::Hash64("Lod")));
    LodBehaviourDebug* debug = AddDebug();
    ASSERT_NE(debug, nullptr);
    GraphicComponentInfo& info = debug->GetInfo();
    info.m_bActiveBehaviour = true;
    info.m_bForceLodLevel = true;
    info.m_uiForcedLodLevel = 2;
    debug->Update(&input);
    EXPECT_EQ(PendingLevel(car.chassis), 2);
    EXPECT_EQ(PendingLevel(car.chassisChild), 2);
    // Uses up the pending 2. Without this the later check for -100 could still see the level from
    // the first update.
    sync.Sync();
    info.m_bForceLodLevel = false;
    debug->Update(&input);
    // Update writes the 0 back into the record itself; the test cleared only the flag.
    EXPECT_EQ(info.m_uiForcedLodLevel, 0);
    EXPECT_EQ(PendingLevel(car.chassis), -100) << "clearing forces nothing";
}

TEST_F(LodDebug, LevelBehavioursOfTheComponentTakeTheForcing)
{
    // A second level behaviour beside "Lod" from the files, to show that the forcing reaches both
    // and not just the first one found.
    component->AddBehaviour(LodSelectionBehaviour::kClassId, "Levels");
    LodBehaviourDebug* debug = AddDebug();
    ASSERT_NE(debug, nullptr);
    auto* levels = static_cast<LodSelectionBehaviour*>(component->FindBehaviour(ZUN::Hash64("Levels")));
    auto* fileLevels = static_cast<LodSelectionBehaviour*>(component->FindBehaviour(ZUN::Hash64("Lod")));
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(fileLevels, nullptr);
    GraphicComponentInfo& info = debug->GetInfo();
    info.m_bActiveBehaviour = true;
    info.m_bForceLodLevel = true;
    info.m_uiForcedLodLevel = 1;
    debug->Update(&input);
    EXPECT_TRUE(levels->IsForced());
    EXPECT_EQ(levels->GetForcedLevel(), 1);
    EXPECT_TRUE(fileLevels->IsForced());
    EXPECT_EQ(PendingLevel(car.chassis), -100) << "the component itself is not forced";
    info.m_bForceLodLevel = false;
    debug->Update(&input);
    EXPECT_FALSE(levels->IsForced());
    EXPECT_FALSE(fileLevels->IsForced());
}

TEST_F(LodDebug, ThePlacementTurnsAboutTheVerticalEachFrameAndReachesTheRootObjects)
{
    LodBehaviourDebug* debug = AddDebug();
    ASSERT_NE(debug, nullptr);
    GraphicComponentInfo& info = debug->GetInfo();
    info.m_bActiveBehaviour = true;
    info.m_bYRotationDeg = 45.0f;
    // The turn adds up over updates: 45 degrees twice gives 90, so m[0][0] is cos 90 = 0 and
    // m[0][2] is -sin 90 = -1. If each update started afresh, they would be about 0.707 and
    // -0.707.
    debug->Update(&input);
    debug->Update(&input);
    // Two quarter-turn halves: x goes to -z (a row vector times a rotation about y).
    const ZUN::GMatrix& placement = info.m_mPlacement;
    EXPECT_NEAR(placement.m[0][0], 0.0f, 1e-5f);
    EXPECT_NEAR(placement.m[0][2], -1.0f, 1e-5f);
    EXPECT_NEAR(placement.m[1][1], 1.0f, 1e-5f);
    debug->PostUpdate(&input);
    // The list needs one common element type, hence the cast on the chassis.
    for (const ZUN::CObject3d* o : {static_cast<ZUN::CObject3d*>(car.chassis), car.wheel}) {
        const ZUN::GMatrix* pending = PendingMatrix(o);
        ASSERT_NE(pending, nullptr);
        EXPECT_TRUE(pending->Equals(placement));
    }

    // In front of a reference: moved along its forward axis, then turned.
    ZUN::GMatrix reference = ZUN::GMatrix::IDENTITY;
    // The forward axis (0, 0, 2) becomes (0, 0, 1), and 10 along it from (5, 0, 0) gives (5, 0,
    // 10). Without normalising, z would come out as 20.
    reference.m[2][2] = 2.0f; // not normalised: only the direction counts
    reference.m[3][0] = 5.0f;
    // Only the address is stored, so the matrix must stay alive for the update that reads it.
    info.m_pReference = &reference;
    info.m_fDistance = 10.0f;
    info.m_bYRotationDeg = 0.0f;
    debug->Update(&input);
    EXPECT_FLOAT_EQ(placement.m[3][0], 5.0f);
    EXPECT_FLOAT_EQ(placement.m[3][2], 10.0f);
}

} // namespace
