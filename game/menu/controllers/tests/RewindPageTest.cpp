// The rewind page driving the running race's rewind: the speed it opens with, the player's
// steering away from the recording's ends, the brake at either end, the pause and camera
// events, and the way back to the race, after which the page ignores everything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/machine/IRewindModule.h"
#include "game/flow/machine/IRewindPageHost.h"
#include "game/flow/machine/MacroController.h"
#include "game/menu/controllers/RewindController.h"
#include "game/menu/views/RewindView.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace rewind_page_test {

// Records what the page asks of the rewind, as text.
class ScriptedRewind : public IRewindModule {
public:
    // The second argument ties this descriptor to IRewindModule::kType, so the fake is typed as a
    // kind of rewind module.
    static constexpr ZUN::TypeDescriptor kOwn{"ScriptedRewind", &IRewindModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    // Speed, brake and camera requests share one log in arrival order. A brake is stored with
    // speed 0 and a camera change with both numbers 0, so a test has to look at what before it
    // reads the numbers.
    void SetTargetSpeed(float speed, float ramp) override { calls.push_back(Call{"speed", speed, ramp}); }
    void Brake(float ramp) override { calls.push_back(Call{"brake", 0.0f, ramp}); }
    // The position is a plain field that the tests move by hand. A requested speed does not
    // advance it, so a test decides exactly what the page reads on each frame.
    uint32_t GetPosition() const override { return position; }
    uint32_t GetLength() const override { return length; }
    void NextCamera() override { calls.push_back(Call{"camera", 0.0f, 0.0f}); }
    Input::InputItemContainer* GetInputActions() const override { return nullptr; }

    struct Call {
        std::string what;
        float speed;
        float ramp;
    };
    std::vector<Call> calls;
    // With the length of 100 below, 50 reads as 0.5, far from both ends, so a fresh page has room
    // to steer either way.
    uint32_t position = 50;
    uint32_t length = 100;
};

// The race's macro controller as the page sees it: its class and the end of the rewind.
class RaceHost : public CMacroController, public IRewindPageHost {
public:
    // The override reports the race's own type. The plain CMacroController used as an owner
    // further down has no such override, and that is the difference between an owner that is told
    // of the end and one that is not.
    const ZUN::TypeDescriptor& GetType() const override { return ZUN::kRaceMacroControllerTypeDescriptor; }
    void EndRewind() override { ++ended; }
    int ended = 0;
};

struct RewindPage : ::testing::Test {
    // Publishing happens before the test body, and the pages are built inside the bodies, so the
    // module is already there when a page's constructor reads the position.
    void SetUp() override { IRewindModule::Publish(&rewind); }
    // The rewind is a member of the fixture, so its published pointer has to go before the fixture
    // does. One test withdraws it early, which makes this a second withdrawal of the same module.
    void TearDown() override { IRewindModule::Withdraw(&rewind); }
    // The strength is an integer where 127 means full speed: 127 gives 1.0 and 64 gives 64/127,
    // about 0.504. The sign comes from the event's name and not from the strength.
    ZUN::GVariant Strength(int value) { return ZUN::GVariant::FromInt(value); }

    ScriptedRewind rewind;
    RaceHost host;
};

TEST_F(RewindPage, OpeningRunsBackwardsAtTheStartSpeedAndTheStrengthSteersAtTheSteeringRamp)
{
    RewindController page(nullptr, nullptr, nullptr, &host);
    EXPECT_FLOAT_EQ(page.GetPercentage(), 0.5f) << "the position read when the page is made";
    page.OnActivate();
    ASSERT_EQ(rewind.calls.size(), 1u);
    EXPECT_EQ(rewind.calls[0].what, "speed");
    EXPECT_FLOAT_EQ(rewind.calls[0].speed, -0.5f);
    EXPECT_FLOAT_EQ(rewind.calls[0].ramp, 0.1f);

    struct Case {
        const char* event;
        int strength;
        float speed;
    } cases[] = {{"BACKWARD", 127, -1.0f}, {"BACKWARD", 64, -64.0f / 127.0f}, {"FORWARD", 127, 1.0f}};
    // The log is cleared for each case, so entry 0 belongs to the event just sent. One page serves
    // all the cases, which also shows that FORWARD takes over directly from a backward run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event + std::to_string(c.strength));
        rewind.calls.clear();
        page.HandleEvent(c.event, Strength(c.strength));
        ASSERT_EQ(rewind.calls.size(), 1u);
        EXPECT_FLOAT_EQ(rewind.calls[0].speed, c.speed);
        EXPECT_FLOAT_EQ(rewind.calls[0].ramp, 0.05f);
        EXPECT_FLOAT_EQ(page.GetSpeed(), c.speed);
    }
    rewind.calls.clear();
    // Both events come with an empty variant, so neither depends on a strength. The brake of a
    // pause has a ramp of 0.5, while the one at the recording's ends below uses 1.0.
    page.HandleEvent("PAUSE", ZUN::GVariant());
    page.HandleEvent("CHANGE_CAMERA", ZUN::GVariant());
    ASSERT_EQ(rewind.calls.size(), 2u);
    EXPECT_EQ(rewind.calls[0].what, "brake");
    EXPECT_FLOAT_EQ(rewind.calls[0].ramp, 0.5f);
    EXPECT_EQ(rewind.calls[1].what, "camera");
}

TEST_F(RewindPage, AtEitherEndTheRewindStopsByItselfAndSteeringIntoThatEndIsIgnored)
{
    // Positions 1 and 99 of 100 read as 0.01 and 0.99, so the page has to stop slightly before the
    // real ends. The first case needs no opening event because activation already runs backwards
    // at -0.5; the second must turn to +1.0 first.
    struct Case {
        const char* what;
        uint32_t position;
        const char* opening;
        const char* into;
    } cases[] = {{"played back to 1%", 1, nullptr, "BACKWARD"}, {"run forward to 99%", 99, "FORWARD", "FORWARD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The constructor reads the position, so it is put back to the middle first. Otherwise the
        // second case would open at the 1 left by the first.
        rewind.position = 50;
        RewindController page(nullptr, nullptr, nullptr, &host);
        page.OnActivate();
        if (c.opening) page.HandleEvent(c.opening, Strength(127));
        rewind.position = c.position;
        rewind.calls.clear();
        // An update judges the position read by the update before it. The first one still works
        // with 0.5 and only then picks up the new value; the second sees the end and brakes.
        page.Update(0.02f);
        EXPECT_TRUE(rewind.calls.empty()) << "the frame reads where the rewind got to";
        page.Update(0.02f);
        ASSERT_EQ(rewind.calls.size(), 1u) << "heading into the end";
        EXPECT_EQ(rewind.calls[0].what, "brake");
        EXPECT_FLOAT_EQ(rewind.calls[0].ramp, 1.0f);
        rewind.calls.clear();
        page.HandleEvent(c.into, Strength(127));
        EXPECT_TRUE(rewind.calls.empty()) << "nothing further that way";
    }
    // Halfway, heading backwards, nothing brakes.
    rewind.position = 50;
    RewindController page(nullptr, nullptr, nullptr, &host);
    page.OnActivate();
    rewind.calls.clear();
    page.Update(0.02f);
    EXPECT_TRUE(rewind.calls.empty());
}

TEST_F(RewindPage, BackToGameEasesToTheNormalSpeedEndsTheRewindAndThenNothingIsHeard)
{
    RewindController page(nullptr, nullptr, nullptr, &host);
    page.OnActivate();
    rewind.calls.clear();
    page.HandleEvent("BACK_TO_GAME", ZUN::GVariant());
    EXPECT_TRUE(page.IsExiting());
    ASSERT_EQ(rewind.calls.size(), 1u);
    // The speed on leaving is positive, opposite to the opening -0.5, so a race that was running
    // backwards is turned to run forwards again.
    EXPECT_FLOAT_EQ(rewind.calls[0].speed, 0.5f);
    EXPECT_FLOAT_EQ(rewind.calls[0].ramp, 0.1f);
    EXPECT_EQ(host.ended, 1);
    rewind.calls.clear();
    // A page that still followed the rewind would read 0.01 here and brake on a later update. The
    // percentage staying at 0.5 shows that it stopped reading.
    rewind.position = 1;
    // BACK_TO_GAME is in the list as well: a second one must not end the rewind twice, so the
    // count stays at 1.
    for (const char* e : {"BACKWARD", "FORWARD", "PAUSE", "CHANGE_CAMERA", "BACK_TO_GAME"})
        page.HandleEvent(e, Strength(127));
    page.Update(0.02f);
    EXPECT_TRUE(rewind.calls.empty());
    EXPECT_EQ(host.ended, 1);
    EXPECT_FLOAT_EQ(page.GetPercentage(), 0.5f) << "leaving, the page no longer follows the rewind";
}

TEST_F(RewindPage, AnOwnerOfAnotherClassIsNotAskedAndOutsideARaceThePageShowsZeros)
{
    CMacroController other;
    {
        RewindController page(nullptr, nullptr, nullptr, &other);
        page.HandleEvent("BACK_TO_GAME", ZUN::GVariant());
        EXPECT_EQ(host.ended, 0);
    }
    IRewindModule::Withdraw(&rewind);
    // The log is emptied of whatever the first page sent, so the check below speaks for the page
    // without a module alone.
    rewind.calls.clear();
    RewindController page(nullptr, nullptr, nullptr, &host);
    page.OnActivate();
    page.Update(0.02f);
    page.HandleEvent("BACKWARD", Strength(127));
    EXPECT_FLOAT_EQ(page.GetPercentage(), 0.0f);
    EXPECT_TRUE(rewind.calls.empty());
    page.HandleEvent("BACK_TO_GAME", ZUN::GVariant());
    EXPECT_EQ(host.ended, 1) << "the race still comes out of the rewind";
}

// The rewind page's view finds the position through the controller the page publishes as
// "Controller", once, and follows it; without the bar's clips nothing moves.
TEST_F(RewindPage, TheViewFollowsThePositionOfThePublishedController)
{
    // The registry is declared before the view and the page, so it outlives both and the page can
    // still take its name out of it on closing.
    ZUN::CXR_MetadataRegistryContext registry;
    RewindView view(nullptr, "Rewind", nullptr);
    {
        RewindController page(&view, &registry, nullptr, &host);
        // The page has to exist before the view receives its data, since the view looks the
        // controller up by its name at that moment.
        view.ReceiveData(&registry);
        ASSERT_TRUE(view.HasPercentage());
        view.Update(0.04f);
        EXPECT_EQ(view.GetPointer(), nullptr);
    }
    // The controller gone, its name went with it: a new view finds nothing.
    RewindView later(nullptr, "Rewind", nullptr);
    later.ReceiveData(&registry);
    EXPECT_FALSE(later.HasPercentage());
}

} // namespace rewind_page_test
