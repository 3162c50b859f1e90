// The prizes page's animation and arrows, apart from the movie they play on: each change of
// the prize's animation kind plays the prize on the table ("FRM_last_start" for the last
// prize, else "FRM_slow_start" or, fast forwarded, "FRM_ffw_start") until the last
// animation has ended ("FRM_last_end"); fast forward skips the slow part
// ("FRM_slow_skip") unless the last prize is shown. An arrow input presses its arrow and
// tells the controller, then the arrows wait for the movie's "FRM_start". A
// start asked before the table is there (its object not yet placed: a jump on it would be
// lost) plays once the table is notified: the last prize's start first, else the latest.
#pragma once
#include <cstdint>
#include <string>

class CareerPrizesTable {
public:
    // What the table plays on.
    class Host {
    public:
        virtual ~Host() = default;
        // Plays the label on the table; false when there is no table yet.
        virtual bool PlayOnTable(const char* label) = 0;
        // Presses the left (or right) arrow when it is shown and enabled; false otherwise.
        virtual bool PressArrow(bool left) = 0;
        // "LEFT_PRESSED" or "RIGHT_PRESSED" to the controller.
        virtual void SendArrow(bool left) = 0;
    };

    explicit CareerPrizesTable(Host& host) : m_host(host) {}

    // The data view's values as they are delivered or change.
    void OnLast(bool last) { m_bLast = last; }
    void OnQuick(bool quick);
    void OnTypeOfAnim();
    // "FRM_last_end" and "FRM_start" (exact names); other labels are ignored.
    void OnFrameLabel(const char* label);
    // An object of the movie was notified: "MOV_table" (any case) plays a pending last start.
    void OnObjectNotified(const char* name);
    // A released menu input: codes 2 and 8 the left arrow, 3 and 9 the right; true when it
    // was handled (an arrow pressed).
    bool OnInputRelease(int32_t code);
    // Plays the label; without table it is kept for later, a "FRM_last_start" (any case)
    // before any other.
    void PlayTableLabel(const char* label);

    bool IsInputLocked() const { return m_bInputLocked; }
    bool IsSlow() const { return m_bSlow; }
    bool HasLastAnimationEnded() const { return m_bLastEnded; }
    bool IsLastStartPending() const { return m_bLastStartPending; }
    // The label kept for the table's notification, empty when none.
    const std::string& GetPendingLabel() const { return m_pending; }

private:
    Host& m_host;
    bool m_bSlow = true;
    bool m_bLast = false;
    bool m_bLastEnded = false;
    bool m_bInputLocked = false;
    bool m_bLastStartPending = false;
    std::string m_pending;
};
