// The driver page hands the career on to its next event: the tutorial may hold it back, an
// event not yet running is started first, and the race's run mode picks the flow's label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/career/CareerProgramModule.h"
#include "game/career/CareerTutorialModule.h"
#include "game/careerpages/CareerCharacterCustomizationController.h"
#include "game/flow/machine/MacroController.h"
#include "fsm/tests/RecordingFlow.h"

namespace career_character_customization_test {

using ZUN::CObjectId;

// The programme as the test scripts it: the next event, whether it runs, what starting it
// does and the run mode of its next race.
class Program : public CareerProgramModule {
public:
    // The race id is always handed back empty, so a case turns on the event id alone.
    void GetNextEvent(CObjectId& event, CObjectId& race) const override
    {
        event = next;
        race = CObjectId();
    }
    // Only the scripted next event can count as running; asking about another id gives false even
    // while the flag is set.
    bool IsEventRunning(const CObjectId& event) const override { return running && event.IsEqual(next); }
    int32_t StartEvent(const CObjectId& event) override
    {
        calls.push_back("start");
        // The return value is 0 whether or not the event came to run, so a failed start shows only
        // through IsEventRunning.
        running = startRuns && event.IsEqual(next);
        return 0;
    }
    int32_t StartNextRace(const CObjectId& event) override
    {
        calls.push_back("race");
        // An id other than the next event's gives -1, the same value as the run mode that fires no
        // label, so racing the wrong event would fail the cases that expect one.
        return event.IsEqual(next) ? runMode : -1;
    }

    CObjectId next{"EVENT_NEXT"};
    bool running = false;
    bool startRuns = true;
    int32_t runMode = 0;
    mutable std::vector<std::string> calls;
};

class Tutorial : public CareerTutorialModule {
public:
    Tutorial() : CareerTutorialModule(nullptr, nullptr) {}
    bool IsBlocking() const override { return blocking; }
    bool blocking = false;
};

TEST(CareerCharacterCustomization, TheNextEventStartsUnlessHeldBackAndItsRunModePicksTheLabel)
{
    using Calls = std::vector<std::string>;
    struct Case {
        const char* what;
        bool blocking;
        bool running;
        bool startRuns;
        int32_t runMode;
        Calls calls;
        std::vector<std::string> fired;
    };
    // In the third row, for example, the event is not running, so StartEvent logs "start" and sets
    // running; StartNextRace then logs "race" and returns 0, which must fire START_GAME. The
    // fourth row differs only in startRuns: running stays false and the log must end at "start".
    const Case cases[] = {
        {"a running event is raced", false, true, true, 0, {"race"}, {"START_GAME"}},
        {"a running event is simulated", false, true, true, 1, {"race"}, {"LAYERS_SIMULATE_EVENT"}},
        {"an event not running is started first", false, false, true, 0, {"start", "race"}, {"START_GAME"}},
        {"an event that does not start goes nowhere", false, false, false, 0, {"start"}, {}},
        {"another run mode goes nowhere", false, true, true, -1, {"race"}, {}},
        {"the tutorial holds the event back", true, false, true, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Everything is built anew for each row, so neither the call log nor the fired labels
        // carry over. The modules are locals registered by address and have to outlive the page,
        // which is declared last and so destroyed first.
        CMacroController owner;
        Program program;
        Tutorial tutorial;
        RecordingFlow flow;
        program.running = c.running;
        program.startRuns = c.startRuns;
        program.runMode = c.runMode;
        tutorial.blocking = c.blocking;
        owner.RegisterModule(&program);
        owner.RegisterModule(&tutorial);
        CareerCharacterCustomizationController page(nullptr, nullptr, &flow, &owner);
        page.StartNextCareerEvent();
        // The whole log is compared, so a repeated start or a race begun before the start fails
        // too.
        EXPECT_EQ(program.calls, c.calls);
        EXPECT_EQ(flow.labels, c.fired);
    }
}

TEST(CareerCharacterCustomization, WithoutTheProgrammeOrAnOwnerNothingHappens)
{
    RecordingFlow flow;
    CMacroController owner;
    // This owner exists but has no modules registered, while the second page has no owner at all;
    // both share one flow, so a label from either fails the check.
    CareerCharacterCustomizationController alone(nullptr, nullptr, &flow, &owner);
    alone.StartNextCareerEvent();
    CareerCharacterCustomizationController orphan(nullptr, nullptr, &flow, nullptr);
    orphan.StartNextCareerEvent();
    EXPECT_TRUE(flow.labels.empty());
}

} // namespace career_character_customization_test
