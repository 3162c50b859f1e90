// The race's own elements play the stepping of whatever race controller publishes itself,
// without knowing the game flow's.
#include <gtest/gtest.h>

#include "game/race/RaceStepController.h"
#include "game/race/RaceSteppingHost.h"
#include "game/race/WreckEffectRaceElement.h"

namespace {

class StillStepper : public RaceStepController {
public:
    StillStepper() : RaceStepController(nullptr) {}
    void Update(float, float) override {}
    void RunSteps(float, float) override {}
    void Step(bool&) override {}
};

// A host whose answers are set by plain fields. It offers the same stepper as the running one and,
// only while the recording flag is set, as the recording one, so the two loop passes differ in
// that single answer.
struct ScriptedHost : RaceSteppingHost {
    RaceStepController* GetStepController() const override { return stepper; }
    RaceStepController* GetRecordingStepController() const override { return recording ? stepper : nullptr; }
    Replay::RewindModeLogic* GetRecordingRewindLogic() const override { return nullptr; }
    void SetWreckEffectActive(bool on) override { blocked = on; }

    RaceStepController* stepper = nullptr;
    bool recording = false;
    bool blocked = false;
};

} // namespace

TEST(RaceSteppingHost, TheWreckSequencePlaysOnlyARecordingStepperAndBlocksInputWhileItRuns)
{
    for (const bool recording : {false, true}) {
        StillStepper stepper;
        ScriptedHost host;
        host.stepper = &stepper;
        host.recording = recording;
        RaceSteppingHost::Publish(&host);
        WreckEffectRaceElement element;
        element.Enter({});
        element.Start();
        EXPECT_TRUE(host.blocked) << recording;
        // The sequence advances by the number of updates, not by elapsed time, since it moves on
        // with a step of 0. After 31 of them a recording stepper is near time factor 0.1, while
        // one that is only running still has 1.
        for (int i = 0; i < 31; ++i) element.Update(0.0f);
        EXPECT_NEAR(stepper.GetTimeFactor(), recording ? 0.1f : 1.0f, 0.01f) << recording;
        while (element.IsRunning()) element.Update(0.0f);
        EXPECT_FALSE(host.blocked) << recording;
        EXPECT_EQ(stepper.GetTimeFactor(), 1.0f) << recording;
        // The host lives for one loop pass and GetRunning hands back the published pointer itself,
        // so the host is withdrawn before it is destroyed.
        RaceSteppingHost::Withdraw(&host);
        EXPECT_EQ(RaceSteppingHost::GetRunning(), nullptr);
    }
    // Another host's withdrawal leaves the published one.
    ScriptedHost kept, other;
    RaceSteppingHost::Publish(&kept);
    RaceSteppingHost::Withdraw(&other);
    EXPECT_EQ(RaceSteppingHost::GetRunning(), &kept);
    RaceSteppingHost::Withdraw(&kept);
}
