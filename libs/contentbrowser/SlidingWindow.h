// A bounded stretch of a long item list kept live around the items on screen: the window
// covers [lower, upper], of which the visible part starts after the backward buffer and
// ends before the forward buffer. Moving onto an item outside the visible part shifts the
// stretch by whole steps and asks the listener to release the items dropped and to load
// the whole new stretch (the listener skips what it holds already). In circular mode the
// indices go round the list. The window holds no items itself.
#pragma once
#include <cstdint>

namespace UI {
class IBrowserContentManagement;
}

class SlidingWindow {
public:
    SlidingWindow() = default;
    // The listener is not owned.
    void InitWithListener(UI::IBrowserContentManagement* listener);

    // Visible items, step, and the buffers kept before and after; the range starts again
    // at item 0. A negative size or buffer counts as 0. A step below 1 is kept: such a
    // window cannot reach an item off screen and refuses those moves (the
    // first refusal after each geometry change goes to the assertion hook).
    void SetGeometry(int32_t size, int32_t step, int32_t backward, int32_t forward);
    void RecomputeRange();
    void SetWrap(bool circular);
    // Another count starts the range again at item 0 (0: the count is unknown).
    void SetItemCount(uint32_t count);
    SlidingWindow& SetLoadBeforeRelease(bool on);
    SlidingWindow& SetLoadVisibleFirst(bool on);
    SlidingWindow& SetListener(UI::IBrowserContentManagement* listener);

    // Moves the range so that the item is visible (with force, reloads even when it is);
    // an item outside a known count is ignored.
    void MoveTo(int32_t index, bool force);
    bool IsCovered(int32_t index) const;

    int32_t GetWindowSize() const { return m_iSize; }
    int32_t GetStep() const { return m_iStep; }
    int32_t GetBackwardBuffer() const { return m_iBackward; }
    int32_t GetForwardBuffer() const { return m_iForward; }
    int32_t GetLower() const { return m_iLower; }
    int32_t GetUpper() const { return m_iUpper; }
    uint32_t GetItemCount() const { return m_uiCount; }
    bool IsCircular() const { return m_bCircular; }

private:
    void LoadRange(int32_t first, int32_t count);
    void ReleaseRange(int32_t first, int32_t count);
    // The closed range onto item indices, one listener call per run.
    void Deliver(int64_t a, int64_t b, bool load);
    void Call(int64_t first, int64_t count, bool load);

    int32_t m_iSize = 0;
    int32_t m_iStep = 0;
    int32_t m_iBackward = 0;
    int32_t m_iForward = 0;
    int32_t m_iLower = 0;
    int32_t m_iUpper = -1;
    uint32_t m_uiCount = 0;
    bool m_bCircular = false;
    bool m_bLoadBeforeRelease = false;
    bool m_bLoadVisibleFirst = false;
    bool m_bStepRefusalReported = false;
    UI::IBrowserContentManagement* m_pListener = nullptr;
};
