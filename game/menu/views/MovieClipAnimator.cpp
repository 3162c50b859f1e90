// The information panel's clip player of the set-up pages.
#include "game/menu/views/MovieClipAnimator.h"

#include <cstring>

#include "libs/plixplayer/Action.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/widget/Widget.h"

namespace FrontEnd {

void MovieClipAnimator::Init()
{
    m_pClip = nullptr;
    m_pMovie = nullptr;
    m_fDuration = kDefaultDuration;
    m_bTimerArmed = false;
    m_bExitRequested = false;
    m_bStopRequested = false;
    m_fElapsed = 0.0f;
    m_ePhase = kPhaseNone;
    m_listener = nullptr;
}

void MovieClipAnimator::Update(float dt)
{
    // PlayStop arms the timer and only Init disarms it, so from the first stop on each hidden
    // phase counts. With 0.3 s and updates of 0.125 s the third one (0.375) starts the panel, and
    // PlayStart leaves the hidden phase.
    if (!m_bTimerArmed || m_ePhase != kPhaseHidden) return;
    m_fElapsed += dt;
    if (m_fElapsed >= m_fDuration) PlayStart();
}

void MovieClipAnimator::OnFrameLabel(const char* label)
{
    // Only a clip's labels move the phase: a page without its clip never swaps its panel.
    if (!label || !m_pClip) return;
    if (std::strcmp(label, kEndLabel) == 0) {
        if (m_pMovie) m_pMovie->SetEndFlag(0);
        m_fElapsed = 0.0f;
        m_ePhase = kPhaseEnded;
    } else if (std::strcmp(label, kStartEndLabel) == 0) {
        m_ePhase = kPhaseShown;
        // An exit asked for during the start segment waits for this label. No stop follows on this
        // path: the start plays only from Update, so the timer is already armed and brings the
        // panel back.
        if (m_bExitRequested) {
            PlayExit();
            m_bExitRequested = false;
        }
    } else if (std::strcmp(label, kExitEndLabel) == 0) {
        m_ePhase = kPhaseHidden;
        // Runs with the phase already hidden and before the stop, so a listener that asks
        // IsAnimating gets false.
        if (m_listener) m_listener();
        if (m_bStopRequested) {
            PlayStop();
            m_bStopRequested = false;
        }
    }
}

void MovieClipAnimator::Resync()
{
    m_fElapsed = 0.0f;
    switch (m_ePhase) {
    case kPhaseEnded:
    case kPhaseShown:
        PlayExit();
        m_bStopRequested = true;
        break;
    case kPhaseExiting:
        // Further requests during one exit only set the same flag, so the listener still fills the
        // panel once.
        m_bStopRequested = true;
        break;
    case kPhaseStarting:
        m_bExitRequested = true;
        break;
    case kPhaseHidden:
        // The time was cleared above, so a request while hidden restarts the whole wait; the
        // listener is not called here.
        PlayStop();
        break;
    case kPhaseNone:
        break;
    }
}

void MovieClipAnimator::PlayStart()
{
    Jump(kStartLabel);
    m_fElapsed = 0.0f;
    m_ePhase = kPhaseStarting;
}

void MovieClipAnimator::PlayExit()
{
    Jump(kExitLabel);
    m_fElapsed = 0.0f;
    m_bExitRequested = false;
    m_ePhase = kPhaseExiting;
}

void MovieClipAnimator::PlayStop()
{
    m_bTimerArmed = true;
    Jump(kStopLabel);
}

void MovieClipAnimator::Jump(const char* label)
{
    CXR_ZPlacedObj* object = m_pClip ? m_pClip->GetObject() : nullptr;
    CXR_ZBookMark* timeline = object ? object->GetBookMark() : nullptr;
    if (!timeline || !m_pMovie) return;
    CXR_ZActionGoToLabel* jump = m_pMovie->NewGoToLabelAction(timeline);
    if (!jump) return;
    // An action that refuses the label is not queued, so it has to be handed back to the movie
    // here.
    if (!jump->SetLabel(label)) {
        m_pMovie->ReleaseAction(jump);
        return;
    }
    m_pMovie->QueueAction(jump);
}

} // namespace FrontEnd
