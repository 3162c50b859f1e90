// The short count-down shown when a vote of the lobby is announced: three seconds on the
// voting timer with the voting icon; at zero the dialog closes itself without an answer
// (the page's own vote takes over), unless the voting start closes it first.
#pragma once
#include <cstdint>

#include "game/overprints/TimerController.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/DialogViewBase.h"
#include "libs/widget/Time.h"

namespace ONLINE {

class VotingCountdownDialog : public Widgets::DialogViewBase {
public:
    static constexpr uint32_t kSeconds = 3;
    static constexpr int32_t kWarningSeconds = 5;

    explicit VotingCountdownDialog(CXR_ZFlashFile* movie = nullptr);
    ~VotingCountdownDialog() override;

    // The timer steps; at zero the dialog closes itself.
    void Update(float dt) override;
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;

    Widgets::Time& GetTimer() { return m_timer; }
    Widgets::Bitmap& GetIcon() { return m_icon; }
    TimerController& GetCountdown() { return m_countdown; }

private:
    Widgets::Time m_timer{"MOV_voting_timer"};
    Widgets::Bitmap m_icon{"IMG_icon"};
    TimerController m_countdown;
};

} // namespace ONLINE
