// The small player with which a set-up page swaps the contents of an information panel: a
// clip whose timeline holds a start segment, an exit segment and a stop frame. A page asks
// for new contents with Resync; the animator lets the panel leave, calls the listener while
// it is hidden (the page fills the widgets then), waits a moment and brings it back.
#pragma once
#include <cstdint>
#include <functional>

class CXR_ZFlashFile;

namespace Widgets {
class Widget;
}

namespace FrontEnd {

class MovieClipAnimator {
public:
    enum Phase : int32_t {
        kPhaseNone = 0,
        kPhaseEnded = 1,
        kPhaseShown = 2,
        kPhaseStarting = 3,
        kPhaseHidden = 4,
        kPhaseExiting = 5,
    };
    // The labels of the clip's timeline: the segments it jumps to and the ends it reports.
    static constexpr const char* kStartLabel = "FRM_start";
    static constexpr const char* kExitLabel = "FRM_exit";
    static constexpr const char* kStopLabel = "FRM_stop";
    static constexpr const char* kEndLabel = "FRM_end";
    static constexpr const char* kStartEndLabel = "FRM_start_end";
    static constexpr const char* kExitEndLabel = "FRM_exit_end";
    // How long every set-up page keeps its panel hidden after a stop.
    static constexpr float kDefaultDuration = 0.3f;

    MovieClipAnimator() { Init(); }

    // No clip, movie or listener; phase none; no request, timer disarmed.
    void Init();
    // Set one by one when the page is shown (not owned).
    void SetClip(Widgets::Widget* clip) { m_pClip = clip; }
    void SetMovie(CXR_ZFlashFile* movie) { m_pMovie = movie; }
    void SetDuration(float seconds) { m_fDuration = seconds; }
    // Called each time an exit segment ends (the page's fill, bound to the record to show).
    void SetListener(std::function<void()> listener) { m_listener = std::move(listener); }
    // Forgets the hidden time counted so far (a page shown again waits the whole duration).
    void ClearElapsed() { m_fElapsed = 0.0f; }

    // Counts the hidden time while the timer is armed; the start segment plays once it
    // reaches the duration.
    void Update(float dt);
    // "FRM_end", "FRM_start_end" and "FRM_exit_end" move the phase; other labels, and every
    // label while there is no clip, are ignored.
    void OnFrameLabel(const char* label);
    // The page wants new contents: by phase, play the exit (then stop), ask for a stop, ask
    // for an exit, play the stop, or nothing before the clip ever moved.
    void Resync();

    Phase GetPhase() const { return m_ePhase; }
    // The panel is on its way or on screen (ended, shown, starting or exiting): a page
    // leaves it to the listener's fill rather than filling it at once.
    bool IsAnimating() const
    {
        return m_ePhase == kPhaseEnded || m_ePhase == kPhaseShown || m_ePhase == kPhaseStarting ||
               m_ePhase == kPhaseExiting;
    }
    float GetElapsed() const { return m_fElapsed; }
    float GetDuration() const { return m_fDuration; }
    bool IsTimerArmed() const { return m_bTimerArmed; }
    bool IsExitRequested() const { return m_bExitRequested; }
    bool IsStopRequested() const { return m_bStopRequested; }

private:
    void PlayStart();
    void PlayExit();
    void PlayStop();
    // A go-to-label on the clip's object queued on the movie; nothing without a clip, its
    // object or a movie.
    void Jump(const char* label);

    Widgets::Widget* m_pClip;
    CXR_ZFlashFile* m_pMovie;
    float m_fDuration;
    bool m_bTimerArmed;
    bool m_bExitRequested;
    bool m_bStopRequested;
    float m_fElapsed;
    Phase m_ePhase;
    std::function<void()> m_listener;
};

} // namespace FrontEnd
