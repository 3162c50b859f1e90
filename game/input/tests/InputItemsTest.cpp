// Input items over the engine's action maps: analogue commands, buttons with auto-repeat,
// meta actions, and a container read from a data file.
#include <gtest/gtest.h>

#include "InputTestData.h"

#include <cmath>
#include <vector>

#include "game/input/AnalogicInputItem.h"
#include "game/input/ImpulsiveInputItem.h"
#include "game/input/InputItemContainer.h"
#include "game/input/MetaActionInputItem.h"
#include "libs/genericlib/MetadataClassRegistry.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"

namespace InputItemsTest {

// One map holds all the actions, which is why the tests set values in map 0.
constexpr const char* kMaps = "map ReplayMap keyboard\n"
                              "ZOOM key Z\nZOOM_IN key I\nZOOM_OUT key O\nFIRE key F\n";

// The show-room's analogue input in small: it keeps what it is given.
class RecordingAnalogicItem : public Input::AnalogicInputItem {
public:
    // The base class calls this from Process with the new value, so the length of the list also
    // tells how many frames produced one.
    void OnValue(InputItemEvent* event) override { values.push_back(event->m_fValue); }
    std::vector<float> values;
    ZUN_METADATA_DECLARE(RecordingAnalogicItem);
};

ZUN_METADATA_DEFINE(RecordingAnalogicItem, "InputItemsTest::RecordingAnalogicItem")
{
    // The id is the hash of the registered name. The container creates its items by class id, so
    // the two have to agree for the data file to reach this class.
    c.Parent<Input::AnalogicInputItem>().StructId(ZUN::Hash64("InputItemsTest::RecordingAnalogicItem"));
}

// The times are read through a pointer to the test's own clock, so an event is stamped with the
// frame in which it is sent. The pointer must be set before the first event, as it is read without
// a check.
struct Presses : Input::IInputItemObserver {
    void OnInputItemEvent(Input::EventInputItem* item, InputItemEvent* event) override
    {
        times.push_back(*clock);
        repeated.push_back(event->m_bRepeated);
    }
    const float* clock = nullptr;
    std::vector<float> times;
    std::vector<bool> repeated;
};

// An object with a reflected action for the meta items.
struct Camera {
    int switches = 0;
    void Switch() { ++switches; }
    ZUN_METADATA_DECLARE(Camera);
};

ZUN_METADATA_DEFINE(Camera, "InputItemsTest::Camera")
{
    c.Member("Switches", &Camera::switches);
    c.Action("Switch", &Camera::Switch);
}

struct Fixture : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(input.LoadActionMaps(kMaps));
        context.m_pInputManager = &input;
        // An eighth of a second is exact in a float, so sums of frames can be compared without
        // rounding errors.
        context.m_fFrameTime = 0.125f;
    }
    // ASSERT_TRUE leaves only this helper when it fails. The failure is recorded, but the calling
    // test goes on.
    void Set(const char* action, int value) { ASSERT_TRUE(input.SetActionValue(0, ZUN::Hash64(action), value)); }

    ZUN::CInputManager input;
    InputProcessContext context;
};

} // namespace InputItemsTest

using namespace InputItemsTest;

using AnalogicInputItemTest = Fixture;

TEST_F(AnalogicInputItemTest, PositiveActionOf128RaisesValueByOnePerFrameWhateverTheFrameTime)
{
    RecordingAnalogicItem item;
    item.ActionMap = "ReplayMap";
    item.CommandName.SetFromName("ZOOM");
    item.PositiveCmd.SetFromName("ZOOM_IN");
    item.NegativeCmd.SetFromName("ZOOM_OUT");
    // A value of 128 is a full step: 128 / 128 x the default speed of 1 adds 1 per frame. ZOOM
    // itself stays at 0; it only has to exist in the map for the item to work.
    Set("ZOOM_IN", 128);
    const float frames[] = {0.125f, 0.5f, 0.016f};
    for (float dt : frames) {
        context.m_fFrameTime = dt;
        item.Process(&context);
    }
    EXPECT_FLOAT_EQ(item.Value, 3.0f);
    EXPECT_EQ(item.values, (std::vector<float>{1.0f, 2.0f, 3.0f}));

    Set("ZOOM_OUT", 64);
    item.Speed = 2.0f;
    item.Process(&context);
    EXPECT_FLOAT_EQ(item.Value, 4.0f) << "(128 - 64) / 128 x 2";

    // Back to the value of the first processed frame.
    item.Reset();
    // The value kept is the one from before the first step, so the result is 0 and not the 1 that
    // the first frame produced.
    EXPECT_FLOAT_EQ(item.Value, 0.0f);
}

TEST_F(AnalogicInputItemTest, WithoutItsCommandActionNothingHappens)
{
    RecordingAnalogicItem item;
    item.ActionMap = "ReplayMap";
    item.CommandName.SetFromName("MISSING");
    item.PositiveCmd.SetFromName("ZOOM_IN");
    Set("ZOOM_IN", 128);
    item.Process(&context);
    EXPECT_TRUE(item.values.empty());
    EXPECT_FLOAT_EQ(item.Value, 0.0f);
    EXPECT_TRUE(item.IsInitialised()) << "the first frame is still taken as the initial one";

    // A missing positive or negative action adds nothing.
    item.CommandName.SetFromName("ZOOM");
    // The same item recovers after its command was missing, so a failed lookup is not remembered
    // and the changed names take effect on the next frame.
    item.PositiveCmd.SetFromName("NOPE");
    item.Process(&context);
    // A value is sent even when nothing was added. Observers of the value hear from the item in
    // each frame in which its command exists.
    ASSERT_EQ(item.values.size(), 1u);
    EXPECT_FLOAT_EQ(item.values[0], 0.0f);

    // No input this frame: no binding, no value.
    RecordingAnalogicItem unbound;
    InputProcessContext none;
    unbound.Process(&none);
    EXPECT_FALSE(unbound.IsBound());
    EXPECT_TRUE(unbound.values.empty());
}

TEST_F(AnalogicInputItemTest, ClampingAndSmoothing)
{
    RecordingAnalogicItem item;
    item.ActionMap = "ReplayMap";
    item.CommandName.SetFromName("ZOOM");
    item.PositiveCmd.SetFromName("ZOOM_IN");
    item.Value = 0.7f;
    Set("ZOOM_IN", 0);
    // Clamping works as soon as Max is not below Min, so equal limits are a valid range of one
    // value. The input is 0, which means that the change from 0.7 to 0.5 comes from the clamping
    // alone.
    item.Max = 0.5f;
    item.Min = 0.5f;
    item.Process(&context);
    EXPECT_FLOAT_EQ(item.Value, 0.5f) << "Max = Min pins the value";

    RecordingAnalogicItem free;
    free.ActionMap = "ReplayMap";
    free.CommandName.SetFromName("ZOOM");
    free.PositiveCmd.SetFromName("ZOOM_IN");
    free.Value = 5.0f;
    free.Process(&context);
    EXPECT_FLOAT_EQ(free.Value, 5.0f) << "default Max -1 below Min 1: no clamping";

    // A halving time equal to the frame time halves the distance each frame.
    RecordingAnalogicItem smooth;
    smooth.ActionMap = "ReplayMap";
    smooth.CommandName.SetFromName("ZOOM");
    smooth.PositiveCmd.SetFromName("ZOOM_IN");
    smooth.FilterHalvingTime = 0.125f;
    Set("ZOOM_IN", 128);
    smooth.Process(&context);
    smooth.Process(&context);
    // The unfiltered sum runs on by itself as 1, then 2, and the value moves half of the rest
    // towards it: 0 to 0.5, then 0.5 + (2 - 0.5) / 2 = 1.25. If the step were added to the
    // smoothed value, the second result would be 1.0.
    EXPECT_EQ(smooth.values, (std::vector<float>{0.5f, 1.25f}));

    RecordingAnalogicItem instant;
    instant.ActionMap = "ReplayMap";
    instant.CommandName.SetFromName("ZOOM");
    instant.PositiveCmd.SetFromName("ZOOM_IN");
    // A halving time of zero switches the smoothing off, so the value equals the running sum at
    // once.
    instant.FilterHalvingTime = 0.0f;
    instant.Process(&context);
    instant.Process(&context);
    EXPECT_EQ(instant.values, (std::vector<float>{1.0f, 2.0f}));
}

using ImpulsiveInputItemTest = Fixture;

namespace {

// The clock advances after Process, so a press in the first frame is stamped 0. The observer is a
// local object and has to be removed before returning, since the item lives on in the caller. FIRE
// is left held at 127.
std::vector<float> HoldFor(ImpulsiveInputItemTest& t, Input::ImpulsiveInputItem& item, float dt, int frames)
{
    float clock = 0.0f;
    Presses presses;
    presses.clock = &clock;
    item.AddPressObserver(&presses);
    t.context.m_fFrameTime = dt;
    t.Set("FIRE", 127);
    for (int i = 0; i < frames; ++i) {
        item.Process(&t.context);
        clock += dt;
    }
    item.RemovePressObserver(&presses);
    return presses.times;
}

Input::ImpulsiveInputItem FireButton()
{
    Input::ImpulsiveInputItem item;
    item.ActionMap = "ReplayMap";
    item.CommandName.SetFromName("FIRE");
    return item;
}

} // namespace

TEST_F(ImpulsiveInputItemTest, HeldButtonPressesThenRepeatsOnAFloatCountdown)
{
    Input::ImpulsiveInputItem item = FireButton();
    const std::vector<float> times = HoldFor(*this, item, 0.125f, 8);
    ASSERT_EQ(times.size(), 5u);
    // The delay of 0.5 takes four frames of 0.125, so the first repeat comes at 0.5. From then on
    // each frame repeats, up to the eighth and last frame at 0.875.
    const float expected[] = {0.0f, 0.5f, 0.625f, 0.75f, 0.875f};
    for (size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(times[i], expected[i]);

    // 0.5 - 5 x 0.1 in floats leaves a small rest: the first repeat waits one more frame.
    Input::ImpulsiveInputItem tenths = FireButton();
    const std::vector<float> t2 = HoldFor(*this, tenths, 0.1f, 8);
    ASSERT_GE(t2.size(), 2u);
    EXPECT_NEAR(t2[1], 0.6f, 1e-5f);

    // FIRE is still held from the calls before. A new item has no earlier state, so it takes the
    // held button as a first press.
    Input::ImpulsiveInputItem once = FireButton();
    once.EnableRepetition = false;
    EXPECT_EQ(HoldFor(*this, once, 0.125f, 8).size(), 1u);
}

TEST_F(ImpulsiveInputItemTest, ReleaseAndThreshold)
{
    Input::ImpulsiveInputItem item = FireButton();
    Presses presses, releases;
    float clock = 0.0f;
    presses.clock = releases.clock = &clock;
    item.AddPressObserver(&presses);
    item.AddReleaseObserver(&releases);
    // The second registration of the same observer is meant to have no effect. If it were listed
    // twice, the release below would be counted twice.
    item.AddReleaseObserver(&releases);
    Set("FIRE", 64);
    item.Process(&context);
    EXPECT_TRUE(presses.times.empty()) << "down only above the threshold";
    // The default threshold is 64 and has to be exceeded, so 65 is the lowest value that counts as
    // down.
    Set("FIRE", 65);
    item.Process(&context);
    EXPECT_EQ(presses.times.size(), 1u);
    EXPECT_FALSE(presses.repeated[0]);
    Set("FIRE", 0);
    item.Process(&context);
    EXPECT_EQ(releases.times.size(), 1u) << "one release, the observer listed once";
    EXPECT_EQ(item.GetRepetitionState(), Input::ImpulsiveInputItem::kIdle);
    // The button is still up. A release is sent on the change from down to up and is not repeated
    // while the button stays up.
    item.Process(&context);
    EXPECT_EQ(releases.times.size(), 1u);

    // An action that vanished from the map sends no release and keeps the button's state.
    Set("FIRE", 127);
    item.Process(&context);
    ASSERT_TRUE(input.RemoveAction(0, ZUN::Hash64("FIRE")));
    item.Process(&context);
    EXPECT_EQ(releases.times.size(), 1u);
    EXPECT_TRUE(item.WasDown());
}

using MetaActionInputItemTest = Fixture;

TEST_F(MetaActionInputItemTest, RunsTheActionOnTheTargetOrOnQueriedObjects)
{
    Camera target;
    context.m_pTarget = &target;
    // The context carries the target as a plain pointer, so its class has to be given with it. The
    // item looks the action up by name in that class and runs it on the target, as no query is
    // set.
    context.m_pTargetClass = Camera::GetMetaClass();
    Input::MetaActionInputItem item;
    item.ActionMap = "ReplayMap";
    item.CommandName.SetFromName("FIRE");
    item.ActionName = "Switch";
    Set("FIRE", 127);
    item.Process(&context);
    EXPECT_EQ(target.switches, 1);
    Set("FIRE", 0);
    item.Process(&context);
    EXPECT_EQ(target.switches, 1) << "on press, not on release";

    // The button is up when this changes. The next press therefore runs nothing and the release
    // runs the action once, which brings the count to 2; running it on both would give 3.
    item.DoActionOnUp = true;
    Set("FIRE", 127);
    item.Process(&context);
    Set("FIRE", 0);
    item.Process(&context);
    EXPECT_EQ(target.switches, 2);

    // Unknown action: nothing.
    item.ActionName = "Explode";
    Set("FIRE", 127);
    item.Process(&context);
    Set("FIRE", 0);
    // Both the press and the release are played because the item still acts on release. Stopping
    // after the press would not have reached the lookup of the unknown name.
    item.Process(&context);
    EXPECT_EQ(target.switches, 2);
}

TEST_F(MetaActionInputItemTest, QueryIsCompiledOnceWhenBound)
{
    Camera published;
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    ASSERT_NE(registry, nullptr);
    // The object is published before the first frame, in which the query is both compiled and
    // used. The context's target is not set in this test, so the switch can only come through the
    // query.
    ASSERT_TRUE(registry->InsertObject("InputTestCamera", &published));
    Input::MetaActionInputItem item;
    item.ActionMap = "ReplayMap";
    item.CommandName.SetFromName("FIRE");
    item.ObjectsQuery = "InputTestCamera";
    item.ActionName = "Switch";
    EXPECT_FALSE(item.IsQueryCompiled());
    Set("FIRE", 127);
    item.Process(&context);
    EXPECT_TRUE(item.IsQueryCompiled());
    EXPECT_EQ(published.switches, 1);
    // The registry is global and holds a pointer to a local object, so the entry has to go before
    // this scope ends.
    registry->Unregister("InputTestCamera");
}

TEST(InputItemContainer, ItemsAreCreatedByClassIdAndProcessedInOrder)
{
    InputTest::XmlTextOnDisk disk;
    XmlMetadataSerializer loader;
    // The static cast checks nothing at run time. It is right only as long as the class passed to
    // the loader is the class cast to.
    auto* container = static_cast<Input::InputItemContainer*>(
        loader.LoadObject(QEL_TEST_DATA "/InputItems.xml", Input::InputItemContainer::GetMetaClass()));
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->InputItems.Count(), 3u);
    // The dynamic casts confirm which class was created at each position. The first is this file's
    // own class, so registering a class is enough for the container to create it from data.
    auto* zoom = dynamic_cast<RecordingAnalogicItem*>(container->InputItems[0]);
    auto* fire = dynamic_cast<Input::ImpulsiveInputItem*>(container->InputItems[1]);
    auto* meta = dynamic_cast<Input::MetaActionInputItem*>(container->InputItems[2]);
    ASSERT_NE(zoom, nullptr);
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(meta, nullptr);
    EXPECT_FLOAT_EQ(zoom->Speed, 0.5f);
    EXPECT_EQ(fire->Thereshold, 100);
    EXPECT_FALSE(fire->EnableRepetition);
    EXPECT_FLOAT_EQ(fire->FirstRepetitionDelay, 0.5f);
    EXPECT_TRUE(meta->DoActionOnUp);
    EXPECT_EQ(meta->ActionName, "Switch");
    EXPECT_EQ(*meta->GetClassId(), ZUN::Hash64("MetaActionInputItem"));

    ZUN::CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps(kMaps));
    InputProcessContext context{&input, 0.1f, nullptr, nullptr};
    ASSERT_TRUE(input.SetActionValue(0, ZUN::Hash64("ZOOM_IN"), 128));
    container->ProcessAll(&context);
    container->ProcessAll(&context);
    // Two frames with a speed of 0.5 add 128 / 128 x 0.5 each. The frame time of 0.1 plays no
    // part.
    EXPECT_EQ(zoom->values, (std::vector<float>{0.5f, 1.0f}));
    // FIRE is at 0, yet the item knows its map. Binding happens when the item is processed and
    // does not wait for a press.
    EXPECT_EQ(fire->GetActionMapIndex(), 0);
    // The loader created the container through its class, so it is handed back to the instancer of
    // the same class and not deleted directly.
    Input::InputItemContainer::GetMetaClass()->GetInstancer()->Destroy(container);
}

TEST(InputItemContainer, ClassIdsAreTheHashesOfTheRegisteredNames)
{
    struct Case {
        const char* name;
        bool instantiable;
    };
    // The two abstract bases are registered and can be found by name, but have no instancer. Code
    // that creates an object from a class name has to check for null first.
    const Case cases[] = {{"InputItem", false},          {"AnalogicInputItem", false},
                          {"ImpulsiveInputItem", true},  {"MetaActionInputItem", true},
                          {"AutomaContainerInputItem", true}, {"InputItemContainer", true}};
    for (const Case& c : cases) {
        ZUN::Metadata::Class* cls = ZUN::Metadata::FindClass(c.name);
        ASSERT_NE(cls, nullptr) << c.name;
        EXPECT_EQ(cls->GetStructId(), ZUN::Hash64(c.name)) << c.name;
        EXPECT_EQ(cls->GetInstancer() != nullptr, c.instantiable) << c.name;
    }
    Input::ImpulsiveInputItem item;
    // The address is compared, not just the value, so callers may keep the pointer.
    const uint64_t* id = item.GetClassId();
    EXPECT_EQ(id, item.GetClassId()) << "computed once, one address";
    const ZUN::Metadata::Class* root = ZUN::Metadata::FindClass("InputItem");
    // The cast passes the object as the root class sees it, which is the view whose members that
    // class describes.
    EXPECT_EQ(root->ResolveDynamicClass(static_cast<Input::InputItem*>(&item)), Input::ImpulsiveInputItem::GetMetaClass())
        << "the ClassID member names the concrete class";
}
