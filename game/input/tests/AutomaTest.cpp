// Timed input sequences fed by a container's buttons.
#include <gtest/gtest.h>

#include "InputTestData.h"

#include "game/input/AutomaContainer.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"

namespace AutomaTest {

// A trick in small: counts its endings.
class CountingAutoma : public Input::Automa {
public:
    const uint64_t* GetClassId() const override
    {
        // The id is static because callers receive its address.
        static const uint64_t s_id = ZUN::Hash64("AutomaTest::CountingAutoma");
        return &s_id;
    }
    // Endings are counted, not just flagged, so a test can tell one ending from a repeated one.
    void OnCompleted() override { ++completed; }
    void OnFailed() override { ++failed; }
    int completed = 0;
    int failed = 0;
    ZUN_METADATA_DECLARE(CountingAutoma);
};

ZUN_METADATA_DEFINE(CountingAutoma, "AutomaTest::CountingAutoma")
{
    c.Parent<Input::Automa>().StructId(ZUN::Hash64("AutomaTest::CountingAutoma"));
}

using Type = Input::Automa::InputEvent::Type;

// One awaited event, with maxDelay as the longest wait allowed for it, in the same unit as the
// frame time.
struct Step {
    const char* action;
    Type type;
    float maxDelay;
};

// A container with buttons A and B (no repetition unless asked) and the given sequences,
// over a map whose actions the test sets frame by frame.
struct Rig {
    // With repetition on, a held button first repeats after 0.2 and then every 0.1. Frames last
    // 0.1, so a few held frames are enough to bring extra Down events.
    explicit Rig(bool repeat = false)
    {
        input.LoadActionMaps("map TrickMap keyboard\nA key A\nB key B\n");
        for (const char* name : {"A", "B"}) {
            Input::AutomaContainer::AutomaContainerInputItem button;
            button.ActionMap = "TrickMap";
            button.CommandName.SetFromName(name);
            button.EnableRepetition = repeat;
            button.FirstRepetitionDelay = 0.2f;
            button.NthRepetitionDelay = 0.1f;
            container.InputButton.PushBack(button);
        }
        context.m_pInputManager = &input;
        // Every Frame call advances the clock by this much; the times noted in the tests below
        // count from 0.0 in the first frame.
        context.m_fFrameTime = 0.1f;
    }
    CountingAutoma* Add(std::initializer_list<Step> steps)
    {
        auto* automa = MemNew<CountingAutoma>();
        for (const Step& s : steps) {
            Input::Automa::InputEvent e;
            e.CommandName.SetFromName(s.action);
            e.eType = s.type;
            e.MaxDelay = s.maxDelay;
            automa->InputEvents.PushBack(e);
        }
        container.AutomaList.PushBack(automa);
        return automa;
    }
    // One frame with the buttons held as given.
    void Frame(bool a, bool b)
    {
        // Both keys are set before Process, so presses and releases given in one call fall in the
        // same frame.
        input.SetKey("A", a);
        input.SetKey("B", b);
        container.Process(&context);
    }

    ZUN::CInputManager input;
    Input::AutomaContainer container;
    InputProcessContext context;
};

} // namespace AutomaTest

using namespace AutomaTest;

TEST(Automa, CompletesInTheFrameOfTheLastAwaitedEvent)
{
    Rig rig;
    // A goes up 0.2 after its press and B goes down 0.2 after that, both within the 0.3 allowed.
    CountingAutoma* trick = rig.Add({{"A", Type::Down, 0.3f}, {"A", Type::Up, 0.3f}, {"B", Type::Down, 0.3f}});
    rig.container.Init();
    rig.Frame(true, false); // 0.0: A down
    rig.Frame(true, false);
    rig.Frame(false, false); // 0.2: A up
    // Two steps are matched, so index 2, the press of B, is the one awaited.
    EXPECT_EQ(trick->GetCurrentStep(), 2u);
    rig.Frame(false, false);
    rig.Frame(false, true); // 0.4: B down
    EXPECT_TRUE(trick->IsCompleted());
    EXPECT_EQ(trick->completed, 1);
    EXPECT_EQ(trick->failed, 0);
    // Further events do not complete it again until it is reset.
    rig.Frame(false, false);
    // B was released in the frame before, so this is a new press, yet the count stays at 1.
    rig.Frame(false, true);
    EXPECT_EQ(trick->completed, 1);
    rig.container.ResetAll();
    EXPECT_EQ(trick->GetCurrentStep(), 0u);
    EXPECT_FALSE(trick->IsFinished());
}

TEST(Automa, WaitingTooLongFailsInTheFirstFrameAfterTheLimitWithoutAnyEvent)
{
    Rig rig;
    CountingAutoma* trick = rig.Add({{"A", Type::Down, 0.3f}, {"A", Type::Up, 0.3f}, {"B", Type::Down, 0.3f}});
    rig.container.Init();
    rig.Frame(true, false);  // 0.0
    rig.Frame(true, false);  // 0.1
    rig.Frame(false, false); // 0.2: A up
    rig.Frame(false, false); // 0.3
    rig.Frame(false, false); // 0.4
    // A wait equal to the limit still passes; only a longer one fails.
    rig.Frame(false, false); // 0.5: 0.3 since A up, not more
    EXPECT_FALSE(trick->IsFinished());
    // No button changes in this frame, so the failure comes from elapsed time alone: 0.4 since the
    // release at 0.2.
    rig.Frame(false, false); // 0.6: past the limit
    EXPECT_TRUE(trick->IsFailed());
    EXPECT_EQ(trick->GetCurrentStep(), Input::Automa::kFailedStep);
    EXPECT_EQ(trick->failed, 1);
    rig.Frame(false, true);
    EXPECT_EQ(trick->failed, 1) << "a finished sequence ignores events";
}

TEST(Automa, AnyOtherEventBreaksTheSequence)
{
    // Another button between two steps.
    Rig other;
    // The delays of 1.0 in this test are far longer than the few frames it runs, so a failure
    // cannot come from waiting too long.
    CountingAutoma* t1 = other.Add({{"A", Type::Down, 1.0f}, {"A", Type::Up, 1.0f}});
    other.container.Init();
    other.Frame(true, false);
    // A stays held, so the press of B is the only event while the release of A is awaited.
    other.Frame(true, true);
    EXPECT_TRUE(t1->IsFailed());

    // A release is an event too.
    Rig release;
    // The sequence has no step for releasing A, so it can only complete if B is pressed while A is
    // still held.
    CountingAutoma* t2 = release.Add({{"A", Type::Down, 1.0f}, {"B", Type::Down, 1.0f}});
    release.container.Init();
    release.Frame(true, false);
    release.Frame(false, false);
    EXPECT_TRUE(t2->IsFailed());

    // Auto-repeat brings extra Down events.
    Rig repeat(true);
    CountingAutoma* t3 = repeat.Add({{"A", Type::Down, 1.0f}, {"A", Type::Up, 1.0f}});
    repeat.container.Init();
    // The first frame matches the press. A is never released, so the failure within these frames
    // comes from a repeated Down arriving where an Up is awaited.
    for (int i = 0; i < 3; ++i) repeat.Frame(true, false);
    EXPECT_TRUE(t3->IsFailed());

    // A DownUp step can never match.
    Rig downUp;
    CountingAutoma* t4 = downUp.Add({{"A", Type::DownUp, 1.0f}});
    downUp.container.Init();
    // This idle frame shows that the step fails below because of the press and not merely by being
    // awaited.
    downUp.Frame(false, false);
    EXPECT_FALSE(t4->IsFinished()) << "no event, no change";
    downUp.Frame(true, false);
    EXPECT_TRUE(t4->IsFailed());
}

TEST(Automa, TwoAwaitedEventsInOneFrameAdvanceTwoSteps)
{
    Rig rig;
    CountingAutoma* trick = rig.Add({{"A", Type::Down, 0.3f}, {"B", Type::Down, 0.3f}, {"A", Type::Up, 0.3f}});
    CountingAutoma* empty = rig.Add({});
    rig.container.Init();
    // Both presses arrive in one frame and match the first two steps, leaving the release of A.
    rig.Frame(true, true);
    EXPECT_EQ(trick->GetCurrentStep(), 2u);
    // B stays held and causes no new event, so the release of A is the only one and it completes
    // the sequence.
    rig.Frame(false, true);
    EXPECT_TRUE(trick->IsCompleted());
    EXPECT_EQ(empty->completed + empty->failed, 0) << "a sequence without steps never ends";
    // Two frames of 0.1; the tolerance absorbs float rounding.
    EXPECT_NEAR(rig.container.GetClock(), 0.2f, 1e-6f);
}

TEST(Automa, WithoutButtonsPendingEventsStay)
{
    Input::AutomaContainer container;
    auto* automa = MemNew<CountingAutoma>();
    Input::Automa::InputEvent e;
    e.CommandName.SetFromName("A");
    automa->InputEvents.PushBack(e);
    container.AutomaList.PushBack(automa);
    container.Init();
    // The event is pushed by hand, as this container has no button to produce one.
    container.PushEvent(ZUN::CObjectId("A"), 0);
    // The input manager can be null here because there is no button to read from it.
    InputProcessContext context{nullptr, 0.5f, nullptr, nullptr};
    container.Process(&context);
    EXPECT_EQ(container.GetPendingEvents().Count(), 1u);
    // A sequence of one step would end on any event delivered to it, by completing or by failing,
    // so an unfinished one shows that the event was held back.
    EXPECT_FALSE(automa->IsFinished());
    EXPECT_FLOAT_EQ(container.GetClock(), 0.5f);
}

TEST(Automa, ContainerReadsButtonsAndSequencesFromData)
{
    InputTest::XmlTextOnDisk disk;
    XmlMetadataSerializer loader;
    // The static cast holds because the loader is given the metaclass of the same type.
    auto* container = static_cast<Input::AutomaContainer*>(
        loader.LoadObject(QEL_TEST_DATA "/Tricks.xml", Input::AutomaContainer::GetMetaClass()));
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->InputButton.Count(), 2u);
    EXPECT_EQ(container->InputButton[1].Name, "Lean");
    EXPECT_FALSE(container->InputButton[1].EnableRepetition);
    ASSERT_EQ(container->AutomaList.Count(), 1u);
    // The list stores base pointers, so the dynamic cast is what proves the concrete class.
    auto* trick = dynamic_cast<CountingAutoma*>(container->AutomaList[0]);
    ASSERT_NE(trick, nullptr) << "created as the class its ClassID names";
    ASSERT_EQ(trick->InputEvents.Count(), 2u);
    EXPECT_EQ(trick->InputEvents[1].eType, Type::Up);
    EXPECT_FLOAT_EQ(trick->InputEvents[1].MaxDelay, 0.25f);
    EXPECT_TRUE(trick->Name.EqualsName("Superman"));

    container->Init();
    EXPECT_EQ(container->InputButton[0].GetContainer(), container);
    ZUN::CInputManager input;
    // The map and action names have to match those the data file gives its buttons, or pressing J
    // would reach no button.
    ASSERT_TRUE(input.LoadActionMaps("map TrickMap keyboard\nJUMP key J\nLEAN key L\n"));
    InputProcessContext context{&input, 0.1f, nullptr, nullptr};
    input.SetKey("J", true);
    container->Process(&context);
    input.SetKey("J", false);
    // The press frame and this release frame supply the two steps; the wait of 0.1 is within the
    // 0.25 checked above.
    container->Process(&context);
    EXPECT_EQ(trick->completed, 1);
    // The loader created the container, so the test gives it back through the class's instancer
    // instead of using delete.
    Input::AutomaContainer::GetMetaClass()->GetInstancer()->Destroy(container);
}
