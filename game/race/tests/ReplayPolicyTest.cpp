/*
 * Exercises the recording policies, which decide frame by frame whether a replay state is stored.
 * Tests that play steps keep one order: events such as collisions arrive, Observe gets the frame
 * number and the states to compare, ShouldRecord is asked, and EndStep closes the step. Hand-made
 * contexts and notifications stand in for a running race, while the binding tests attach policies
 * to real race objects to check whom they listen to.
 */
#include <gtest/gtest.h>

#include "game/race/replay/ComposedPolicy.h"
#include "game/race/replay/ConstantFrameRatePolicy.h"
#include "game/race/replay/OnChangePolicy.h"
#include "game/race/replay/OnImpulsePolicy.h"
#include "game/race/replay/RaceEventPolicy.h"
#include "game/race/tests/RaceFlowTestSupport.h"
#include "game/race/tests/ReplayTestSupport.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/gamelib/tests/RaceTestSupport.h"
#include "libs/genericlib/Memory.h"

using namespace Replay;

namespace {

// Plays frames 1 to last and returns those the policy fires on, in ascending order. ShouldRecord
// is asked before EndStep because EndStep drops what a policy has held for the step. Both states
// are null, so this suits policies that decide by frame number.
std::vector<uint32_t> FiringFrames(RecordingPolicy& policy, uint32_t last)
{
    std::vector<uint32_t> frames;
    for (uint32_t f = 1; f <= last; ++f) {
        policy.Observe(RecordingContext{f, nullptr, nullptr});
        if (policy.ShouldRecord()) frames.push_back(f);
        policy.EndStep();
    }
    return frames;
}

Physics::CollisionReport Hit(float impulse)
{
    Physics::CollisionReport report;
    report.impulse = impulse;
    return report;
}

// A race whose vehicle manager has a local human car with a physics component.
struct CarRace {
    CarRace()
    {
        // The settings are filled before Init reads them, and both cars get their components only
        // after Init, once the manager has its vehicles. The indices match, so physics[0] belongs
        // to vehicle 0.
        RaceTest::FillSettings(settings, 2);
        race.SetComponentsFile(nullptr);
        EXPECT_TRUE(race.Init(&settings));
        for (int i = 0; i < 2; ++i) race.GetVehicleManager()->GetVehicle(i)->SetPhysicsComponent(&physics[i]);
    }
    // Declared before the race, which was given its address, so the settings are destroyed after
    // it.
    CAbsRaceSettings settings;
    RaceTest::TestRace race;
    CXR_PhysicsComponent physics[2];
};

} // namespace

TEST(ReplayPolicy, ConstantFiresOnFrameOneAndEveryNthAfter)
{
    struct Case {
        int32_t interval;
        std::vector<uint32_t> frames;
    };
    // A frame f fires when f - 1 is a multiple of the interval: with 4, frames 1, 5 and 9 give 0,
    // 4 and 8. An interval of 0 must give no frames at all instead of dividing by it.
    const Case cases[] = {{1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {4, {1, 5, 9}}, {3, {1, 4, 7, 10}}, {0, {}}};
    for (const Case& c : cases) {
        ConstantFrameRatePolicy policy;
        policy.m_iFrameInterval = c.interval;
        EXPECT_EQ(FiringFrames(policy, 10), c.frames) << c.interval;
        std::string error;
        // Check must refuse exactly the interval that never fires, and name the setting in its
        // message.
        EXPECT_EQ(policy.Check(error), c.interval >= 1);
        if (c.interval < 1) {
            EXPECT_NE(error.find("\"FrameInterval\""), std::string::npos) << error;
        }
    }
}

TEST(ReplayPolicy, OnChangeFiresWithoutStatesAndOnADifferentCapture)
{
    ReplayTest::CounterRecordable r;
    Replay::RawDataState a(16), b(16), c(16);
    // a and b are separate captures of the same value and c is a capture of another, so the cases
    // below can tell a comparison of contents from one of addresses.
    r.value = 1;
    r.Capture(a);
    r.Capture(b);
    r.value = 2;
    r.Capture(c);
    struct Case {
        const RecordableState* newest;
        const RecordableState* pending;
        bool fires;
    };
    // A missing state on either side counts as a change, so a first frame gets recorded. With both
    // present, equal contents (a and b) hold the policy back and different ones (a and c) fire it.
    const Case cases[] = {{nullptr, nullptr, true}, {&a, nullptr, true}, {nullptr, &a, true},
                          {&a, &b, false},          {&a, &c, true}};
    for (const Case& k : cases) {
        OnChangePolicy policy;
        policy.Observe(RecordingContext{3, k.newest, k.pending});
        EXPECT_EQ(policy.ShouldRecord(), k.fires);
        policy.EndStep();
        EXPECT_FALSE(policy.ShouldRecord());
    }
}

TEST(ReplayPolicy, ImpulseAboveTheThresholdFiresUntilTheStepEnds)
{
    OnImpulsePolicy policy;
    policy.m_fImpulseThreshold = 5.0f;
    // The threshold is exclusive: exactly 5.0 must not fire, 5.01 must.
    policy.OnCollision(Hit(5.0f));
    EXPECT_FALSE(policy.ShouldRecord()) << "not above the threshold";
    policy.OnCollision(Hit(5.01f));
    // The hit came before this call, so Observe must not clear it; only EndStep does.
    policy.Observe(RecordingContext{1, nullptr, nullptr});
    EXPECT_TRUE(policy.ShouldRecord());
    policy.Observe(RecordingContext{2, nullptr, nullptr});
    EXPECT_TRUE(policy.ShouldRecord()) << "held until the step ends";
    policy.EndStep();
    EXPECT_FALSE(policy.ShouldRecord());
}

TEST(ReplayPolicy, ImpulseListensToTheLocalHumansCar)
{
    CarRace car;
    ASSERT_NE(car.race.GetVehicleManager()->GetLocalHumanVehicle(), nullptr);
    OnImpulsePolicy policy;
    policy.m_fImpulseThreshold = 5.0f;
    policy.Bind(&car.race);
    EXPECT_TRUE(policy.IsSubscribed());

    // Another listener of the same car publishes what the car's step would.
    struct Listener : Physics::VehicleCollisionsObserver {
        void OnCollision(const Physics::CollisionReport&) override {}
    } listener;
    // The subscription hands this link the publisher of the first car's collisions, the same one
    // the policy subscribed to in Bind. Notifying through it therefore reaches the policy too.
    SubscriberHelper<Physics::VehicleCollisionsObserver> link(&listener);
    car.physics[0].SubscribeCollisions(link);
    link.GetPublisher()->NotifyAll(&Physics::VehicleCollisionsObserver::OnCollision, Hit(9.0f));
    EXPECT_TRUE(policy.ShouldRecord());
    // Clears the first car's hit, so that the next check can only be answered by the second car's.
    policy.EndStep();

    SubscriberHelper<Physics::VehicleCollisionsObserver> other(&listener);
    car.physics[1].SubscribeCollisions(other);
    other.GetPublisher()->NotifyAll(&Physics::VehicleCollisionsObserver::OnCollision, Hit(9.0f));
    EXPECT_FALSE(policy.ShouldRecord()) << "the computer's car is not listened to";

    RaceFlowTest::FlowRace noCars;
    OnImpulsePolicy alone;
    // With no local human car to listen to, Bind must leave the policy unsubscribed instead of
    // failing.
    alone.Bind(&noCars);
    EXPECT_FALSE(alone.IsSubscribed());
}

TEST(ReplayPolicy, RaceEventFiresOnTheCurrentRacesStateChange)
{
    RaceFlowTest::FlowRace race, other;
    // CurrentRace is global, so it is put back at the end for the tests that follow.
    CAbsRace* const saved = CurrentRace;
    CurrentRace = &race;
    {
        // The inner scope destroys the policy while the race still lives, so the observer count
        // can be checked afterwards.
        RaceEventPolicy policy;
        policy.m_eRaceState = ERaceState_RaceStarted;
        policy.Bind(&race);
        // The policy hears the other race as well, so the third case proves that it rejects the
        // sender, not that the notification never arrived.
        other.AddObserver(&policy);
        struct Case {
            IObject* sender;
            int32_t event;
            uintptr_t argument;
            bool fires;
        };
        // The first case matches in full, with 3 as the state waited for. Each of the others
        // changes one thing: the state, the sender or the event.
        const Case cases[] = {
            {&race, RaceEvent_StateChanged, 3, true},  {&race, RaceEvent_StateChanged, 2, false},
            {&other, RaceEvent_StateChanged, 3, false}, {&race, RaceEvent_RaceOver, 3, false},
        };
        for (const Case& c : cases) {
            c.sender->Notify(c.event, c.argument);
            EXPECT_EQ(policy.ShouldRecord(), c.fires) << c.event << " " << c.argument;
            policy.EndStep();
        }
        other.RemoveObserver(&policy);
        EXPECT_EQ(race.GetObserverCount(), 1u);
    }
    EXPECT_EQ(race.GetObserverCount(), 0u) << "the policy leaves the race with itself";
    CurrentRace = saved;
}

TEST(ReplayPolicy, AndOfEverySecondFrameAndAHardHit)
{
    ComposedPolicy policy;
    policy.m_pOperator = MemNew<PolicyAnd>();
    auto* everySecond = MemNew<ConstantFrameRatePolicy>();
    everySecond->m_iFrameInterval = 2;
    auto* impulse = MemNew<OnImpulsePolicy>();
    impulse->m_fImpulseThreshold = 5.0f;
    policy.m_pFirst = everySecond;
    policy.m_pSecond = impulse;
    std::string error;
    EXPECT_TRUE(policy.Check(error)) << error;

    std::vector<uint32_t> fired;
    for (uint32_t f = 1; f <= 8; ++f) {
        // The interval allows 1, 3, 5 and 7, and the hits come on 3, 4 and 7, which leaves 3 and
        // 7. The hit on 4 must not leak into 5, so EndStep has to reach the inner policies even on
        // a step that does not record.
        if (f == 3 || f == 4 || f == 7) impulse->OnCollision(Hit(6.0f));
        policy.Observe(RecordingContext{f, nullptr, nullptr});
        if (policy.ShouldRecord()) fired.push_back(f);
        policy.EndStep();
    }
    EXPECT_EQ(fired, (std::vector<uint32_t>{3, 7}));

    // The old operator is deleted before its pointer is overwritten; the two inner policies stay
    // in use.
    MemDeleteObject(policy.m_pOperator);
    policy.m_pOperator = MemNew<PolicyOr>();
    fired.clear();
    for (uint32_t f = 1; f <= 6; ++f) {
        if (f == 4) impulse->OnCollision(Hit(6.0f));
        policy.Observe(RecordingContext{f, nullptr, nullptr});
        if (policy.ShouldRecord()) fired.push_back(f);
        policy.EndStep();
    }
    // Frames 1, 3 and 5 come from the interval and 4 from the hit alone.
    EXPECT_EQ(fired, (std::vector<uint32_t>{1, 3, 4, 5}));
}

TEST(ReplayPolicy, ComposedPolicyNeedsAllThreeParts)
{
    ComposedPolicy policy;
    std::string error;
    EXPECT_FALSE(policy.Check(error));
    EXPECT_NE(error.find("\"PolicyOperator\""), std::string::npos) << error;
    policy.m_pOperator = MemNew<PolicyOr>();
    policy.m_pFirst = MemNew<ConstantFrameRatePolicy>(); // interval 0
    // The first policy is invalid too, but the missing second one must be named: the message has
    // to cover absent parts before the parts' own settings.
    EXPECT_FALSE(policy.Check(error));
    EXPECT_NE(error.find("\"SecondPolicy\""), std::string::npos) << error;
    policy.m_pSecond = MemNew<OnChangePolicy>();
    EXPECT_FALSE(policy.Check(error));
    EXPECT_NE(error.find("\"FrameInterval\""), std::string::npos) << error;
    // An interval of 0 never fires, so under the or operator this result can come only from the
    // change policy.
    policy.Observe(RecordingContext{1, nullptr, nullptr});
    EXPECT_TRUE(policy.ShouldRecord()) << "the change policy without states fires";
}

TEST(ReplayPolicy, ClassIdsAreHashesOfTheShortNames)
{
    ComposedPolicy composed;
    // The hashed names carry no namespace, so renaming a class without its id, or the reverse,
    // fails here.
    EXPECT_EQ(ConstantFrameRatePolicy().GetClassId(), ZUN::Hash64("ConstantFrameRatePolicy"));
    EXPECT_EQ(OnChangePolicy().GetClassId(), ZUN::Hash64("OnChangePolicy"));
    EXPECT_EQ(OnImpulsePolicy().GetClassId(), ZUN::Hash64("OnImpulsePolicy"));
    EXPECT_EQ(RaceEventPolicy().GetClassId(), ZUN::Hash64("RaceEventPolicy"));
    EXPECT_EQ(composed.GetClassId(), ZUN::Hash64("ComposedPolicy"));
    EXPECT_EQ(PolicyOr().GetClassId(), ZUN::Hash64("PolicyOr"));
    EXPECT_EQ(PolicyAnd().GetClassId(), ZUN::Hash64("PolicyAnd"));
}
