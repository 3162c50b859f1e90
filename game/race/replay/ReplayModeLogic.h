// Records an offline race while it is driven and plays it back: forwards with smooth
// in-between frames, backwards, and from any frame sought. Backward play and seeks run the
// race again from the key frame before the frame shown, recording the stretch into a second
// controller shown in reverse; two such controllers take turns. Saves and loads replays.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/race/replay/ReplayModeInterface.h"

class CAbsRace;

namespace Replay {

class ReplayController;
class ReplaySettings;
class RewindModeLogic;

class ReplayModeLogic : public ReplayModeInterface {
public:
    // The four controllers from the settings' main, backward (twice, the second without
    // rings: it takes the rewind history's) and fine entries. Null, with the reason, when
    // one cannot be made. The settings must outlive the mode: they own the recordables.
    static std::unique_ptr<ReplayModeLogic> Create(CAbsRace* race, uint32_t* modeWord, const ReplaySettings& settings,
                                                   std::string& error);
    ~ReplayModeLogic() override;

    void StartRecording() override;
    void StartPlayback() override;
    void PlayForward() override;
    void PlayBackward() override;
    // Shows the frame: the stretch before it is run again from its key frame into the
    // second backward controller, ready for backward play. Frame 0 is frame 1.
    void Seek(uint32_t frame) override;
    uint32_t GetLastFrame() const override;
    uint32_t GetCurrentFrame() const override;
    uint32_t GetKeyFrameInterval() const override;
    bool IsReserved() const override { return false; }
    bool IsPlayingForward() const override;
    bool IsPlayingBackward() const override;
    bool IsRecording() const override;
    int32_t SaveReplay(const char* fileName) override;
    int32_t LoadReplay(const char* fileName) override;
    // Why the last save or load failed.
    const std::string& GetLastError() const { return m_lastError; }

    // Once per fixed step, before the race step: records, or plays one frame forwards or
    // backwards. True while playing backwards (no race step then).
    bool Step();
    // Once per rendered frame, t the fraction of the step elapsed.
    void Interpolate(float t, bool recordNow);
    void TruncateRecording(uint32_t frame);
    bool HasMoreFrames() const { return m_bMoreFrames; }
    bool CanContinueBackward() const { return m_bCanContinueBackward; }
    // Backward play borrows the rewind history's rings. False, with the reason, when the
    // settings give the two controllers rings that cannot be exchanged (nothing moves then).
    bool AdoptRewindBuffers(RewindModeLogic& rewind, std::string* error = nullptr);

    ReplayController& GetMain() const { return *m_pMain; }
    ReplayController& GetFine() const { return *m_pFine; }
    ReplayController& GetBackwardA() const { return *m_pBackwardA; }
    ReplayController& GetBackwardB() const { return *m_pBackwardB; }
    bool IsBackwardReady() const { return m_bBackwardReady; }

private:
    ReplayModeLogic(CAbsRace* race, uint32_t* modeWord) : m_pRace(race), m_puMode(modeWord) {}
    void ForwardStep();
    void BackwardStep();
    void ExtendBackwardB();
    // The race resumed and run to the start of its schedule's cycle; answers whether it was
    // paused, for Unsettle.
    bool Settle();
    void Unsettle(bool wasPaused);
    void RaceStep();
    int SlotIndex() const;

    CAbsRace* m_pRace;
    uint32_t* m_puMode;
    std::unique_ptr<ReplayController> m_pMain;
    std::unique_ptr<ReplayController> m_pFine;
    std::unique_ptr<ReplayController> m_pBackwardA;
    std::unique_ptr<ReplayController> m_pBackwardB;
    bool m_bBackwardReady = false;
    bool m_bMoreFrames = false;
    bool m_bCanContinueBackward = false;
    bool m_bAtStepBoundary = false;
    std::string m_lastError;
};

} // namespace Replay
