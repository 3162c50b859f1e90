// A race that logs what its step controller asks of it, and replay settings of one
// frame-counting recordable, for the race stepping tests.
#pragma once
#include <cstdint>
#include <vector>

#include <string>

#include "cmake/TestTempFolder.h"
#include "game/race/replay/ConstantFrameRateElementProperties.h"
#include "game/race/replay/ReplayControllerProperties.h"
#include "game/race/replay/ReplaySettings.h"
#include "game/race/tests/ReplayTestSupport.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/genericlib/Memory.h"
#include "libs/iolib/FileLayer.h"
#include "platform/engine/FilePaths.h"

namespace RaceStepTest {

class ScriptedRace : public CAbsRace {
public:
    void StepVehicle(int) override {}
    void FixedStep() override { ++fixedSteps; }
    bool RunScheduledUpdates() override
    {
        ++scheduled;
        AdvanceSchedulerTick();
        return true;
    }
    bool UpdateAnimators() override
    {
        ++animators;
        return true;
    }
    void Update(int, float dt, float simulated) override
    {
        ++updates;
        lastDt = dt;
        lastSimulated = simulated;
    }
    float AdjustTimeStep(float dt) override { return dt * adjust; }
    bool IsPausedOnline() const override { return frozenOnline; }

    int fixedSteps = 0;
    int scheduled = 0;
    int animators = 0;
    int updates = 0;
    float lastDt = -1.0f;
    float lastSimulated = -1.0f;
    float adjust = 1.0f;
    bool frozenOnline = false;
};

// The race as a frame number: a capture records the frame the race is at, a frame shown
// puts the race there.
class FrameRecordable : public ReplayTest::CounterRecordable {
public:
    explicit FrameRecordable(uint32_t* frame) : m_pFrame(frame) {}
    void Capture(Replay::RecordableState& state) override
    {
        value = *m_pFrame;
        CounterRecordable::Capture(state);
    }
    void Restore(const Replay::RecordableState& state, bool catchUp) override
    {
        CounterRecordable::Restore(state, catchUp);
        *m_pFrame = ValueOf(state);
    }

private:
    uint32_t* m_pFrame;
};

// Main, backward, rewind history, fine: a state every frame, key frames every k frames.
inline Replay::ReplaySettings* MakeSettings(uint32_t* frame, int keyInterval = 10)
{
    auto* settings = MemNew<Replay::ReplaySettings>();
    settings->m_szGameName = "Qel2";
    settings->m_szMagicString = "QEL2REPLAY";
    settings->m_szVersionString = "1";
    const int states[] = {400, 60, 250, 8};
    for (int c = 0; c < 4; ++c) {
        auto* controller = MemNew<Replay::ReplayControllerProperties>();
        controller->m_iFrameRate = 25;
        controller->m_iMaxReplayElements = 2;
        controller->m_iKeyFrameInterval = keyInterval;
        controller->m_iMaxSlotCount = 1;
        auto* element = MemNew<Replay::ConstantFrameRateElementProperties>();
        element->m_pRecordableObject = MemNew<FrameRecordable>(frame);
        element->m_iMaxStateCount = states[c];
        element->m_iFrameInterval = 1;
        element->m_bOverwritable = c == 2;
        controller->m_apReplayElementProperties.PushBack(element);
        settings->m_apReplayControllerProperties.PushBack(controller);
    }
    return settings;
}

// While it lives, files are read from the disk only, under the given root (an empty folder
// of the test's own by default: no installation at all); what was set before comes back.
class DiskOnly {
public:
    explicit DiskOnly(const std::string& root = QelTest::TempFolder())
        : m_root(ZUN::GetInstallRoot()), m_source(GetGlobalFileSource())
    {
        ZUN::SetInstallRoot(root.c_str());
        SetGlobalFileSource(kFileSourceDisk);
    }
    ~DiskOnly()
    {
        ZUN::SetInstallRoot(m_root.empty() ? "/" : m_root.c_str());
        SetGlobalFileSource(m_source);
    }
    DiskOnly(const DiskOnly&) = delete;
    DiskOnly& operator=(const DiskOnly&) = delete;

private:
    std::string m_root;
    int m_source;
};

} // namespace RaceStepTest
