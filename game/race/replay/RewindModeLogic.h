// Keeps the last seconds of the race while it is driven and lets the player go back in
// them: a rewind jumps back to a key frame, the player moves through the history, and on
// leaving the history is cut at the frame chosen so that the race goes on from there.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/race/replay/RewindModeInterface.h"

class CAbsRace;

namespace Replay {

class ReplayController;
class ReplayModeLogic;
class ReplaySettings;

class RewindModeLogic : public RewindModeInterface {
public:
    // The history from the settings' rewind entry, with its rings. Null, with the reason,
    // when it cannot be made.
    static std::unique_ptr<RewindModeLogic> Create(CAbsRace* race, uint32_t* modeWord, const ReplaySettings& settings,
                                                   std::string& error);
    ~RewindModeLogic() override;

    void RequestRewindBy(uint32_t frames) override;
    void RequestRewind() override;
    void RequestLeave() override;
    void MoveForward() override;
    void MoveBackward() override;
    uint32_t GetPosition() const override;
    uint32_t GetLength() const override;
    bool IsHistoryFull() const override;
    uint32_t GetRewindCount() const override { return m_uRewindsUsed; }

    // Once per fixed step with the replay mode's current frame: starts, moves and leaves a
    // rewind, else records the frame. True while rewinding (no race step then).
    bool Step(uint32_t frame);
    void Interpolate(float t);
    bool IsRewinding() const;
    bool IsMovingBackward() const;
    uint32_t GetCurrentFrame() const;
    bool HasJustFinished() const { return m_bJustFinished; }
    void ClearJustFinished() { m_bJustFinished = false; }
    // A race (re)start: the history emptied, every rewind flag cleared.
    void Reset();
    // Takes the rings back from the replay mode's second backward controller. False, with
    // the reason, when they cannot be exchanged (nothing moves then).
    bool AdoptReplayBuffers(ReplayModeLogic& replay, std::string* error = nullptr);

    ReplayController& GetHistory() const { return *m_pHistory; }
    bool IsAutomatic() const { return m_bAutomatic; }

private:
    RewindModeLogic(CAbsRace* race, uint32_t* modeWord) : m_pRace(race), m_puMode(modeWord) {}
    uint32_t KeyInterval() const;
    void Reposition();
    void Leave();

    CAbsRace* m_pRace;
    uint32_t* m_puMode;
    std::unique_ptr<ReplayController> m_pHistory;
    bool m_bDirectionSwitched = false;
    bool m_bJustFinished = false;
    uint32_t m_uRewindsUsed = 0;
    bool m_bAutomatic = false;
    bool m_bResumeAtEnd = false;
    uint32_t m_uBackOffset = 0;
};

} // namespace Replay
