// The main HUD of an academy challenge: the time to beat ("MOV_time_beat"), the count-down
// of the challenge's time ("MOV_timer", started when the race goes, held by a pause), the
// split-time strip in one colour and the rally information block.
#pragma once
#include <cstdint>
#include <memory>

#include "game/overprints/FlagImage.h"
#include "game/overprints/OverprintView.h"
#include "game/overprints/SplitTimeBarController.h"
#include "game/overprints/TimerController.h"
#include "libs/genericlib/IObject.h"
#include "libs/widget/Time.h"
#include "libs/widget/Widget.h"
#include "libs/widget/racing/SplitTimeBar.h"

class ChallengeView : public OverprintView, public IObject {
public:
    // Seconds left from which the count-down blinks.
    static constexpr int32_t kBlinkFrom = 5;

    // Observes the current race while there is one.
    explicit ChallengeView(CXR_ZFlashFile* movie);
    ~ChallengeView() override;

    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    // The strip, then the count-down, then the plug-ins.
    void Update(float dt) override;
    // One segment per split, the player's marker first, the strip in one colour and the
    // challenge's time to beat.
    void Setup(const GameData::OverprintConfig* config) override;
    // The clocks by the player's stage-time option, the strip and the rally block by the
    // player's own options (the mode's switches are not asked).
    void ApplyVideoOptions() override;
    // From the current race: the start (state 3) starts the count-down, a restart (state 1)
    // and the race's end stop and hide it, a pause and a resume hold and release it.
    void OnNotify(IObject* sender, int32_t event, uintptr_t argument) override;

    // Owned from now on (the one held before goes) and handed on at once.
    void SetSplitTimeDataProvider(SplitTimeBarController::IDataProvider* provider);
    void RebindDataProviders();
    SplitTimeBarController::IDataProvider* GetSplitTimeDataProvider() const { return m_pSplitTimes.get(); }

    TimerController& GetTimerController() { return m_oTimerController; }
    SplitTimeBarController& GetSplitTimeController() { return m_oSplitTimeController; }
    Widgets::Time& GetTimeToBeat() { return m_oTimeToBeat; }
    Widgets::Time& GetTimer() { return m_oTimer; }
    FlagImage& GetFlag() { return m_oFlag; }
    Widgets::Racing::SplitTimeBar& GetProgress() { return m_oProgress; }
    Widgets::Widget& GetRallyInfo() { return m_oRallyInfo; }

protected:
    void OnTargetChosen() override;

private:
    Widgets::Time m_oTimeToBeat;
    Widgets::Time m_oTimer;
    Widgets::Racing::SplitTimeBar m_oProgress;
    Widgets::Widget m_oRallyInfo;
    FlagImage m_oFlag;
    Widgets::Widget m_oLost;
    TimerController m_oTimerController;
    SplitTimeBarController m_oSplitTimeController;
    std::unique_ptr<SplitTimeBarController::IDataProvider> m_pSplitTimes;
    bool m_bObservingRace = false;
};
