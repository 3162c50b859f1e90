/*
 * Turns a request to show one item into load and release calls on the listener. MoveTo picks a
 * direction, shifts the stored range by whole steps, and passes the new range and the dropped part
 * through LoadRange and ReleaseRange to Deliver and Call. Positions in the range may lie below 0
 * or past the count; Deliver cuts them off in linear mode and folds them round in circular mode.
 * Changing the geometry, the wrap mode or the count restarts the range without telling the
 * listener, so a forced move is needed to load items already in the visible part.
 */
#include "libs/contentbrowser/SlidingWindow.h"

#include <algorithm>
#include <cstdlib>

#include "platform/engine/Log.h"
#include "ui/render/IBrowserContentManagement.h"

// Assigning a fresh window also drops geometry, count, wrap mode and both load flags, so set those
// after this call; SetListener changes the listener alone.
void SlidingWindow::InitWithListener(UI::IBrowserContentManagement* listener)
{
    *this = SlidingWindow();
    m_pListener = listener;
}

void SlidingWindow::SetGeometry(int32_t size, int32_t step, int32_t backward, int32_t forward)
{
    m_iSize = std::max(size, 0);
    m_iStep = step;
    m_bStepRefusalReported = false;
    m_iBackward = std::max(backward, 0);
    m_iForward = std::max(forward, 0);
    RecomputeRange();
}

// Size 5 with buffers 2 and 3 gives -2..7, of which 0..4 is visible. The count plays no part here.
void SlidingWindow::RecomputeRange()
{
    m_iLower = -m_iBackward;
    m_iUpper = m_iSize + m_iForward - 1;
}

void SlidingWindow::SetWrap(bool circular)
{
    m_bCircular = circular;
    RecomputeRange();
}

void SlidingWindow::SetItemCount(uint32_t count)
{
    if (count != m_uiCount) RecomputeRange();
    m_uiCount = count;
}

SlidingWindow& SlidingWindow::SetLoadBeforeRelease(bool on)
{
    m_bLoadBeforeRelease = on;
    return *this;
}

SlidingWindow& SlidingWindow::SetLoadVisibleFirst(bool on)
{
    m_bLoadVisibleFirst = on;
    return *this;
}

SlidingWindow& SlidingWindow::SetListener(UI::IBrowserContentManagement* listener)
{
    m_pListener = listener;
    return *this;
}

void SlidingWindow::MoveTo(int32_t index, bool force)
{
    const int64_t n = m_uiCount;
    // The unsigned cast turns a negative index into a huge one, so one test rejects both ends.
    // With an unknown count every index passes.
    if (n != 0 && uint32_t(index) >= m_uiCount) return;
    const int64_t i = index;
    int64_t lower = m_iLower, upper = m_iUpper;
    const int64_t b = m_iBackward, f = m_iForward, p = m_iStep;
    int64_t visLo = lower + b, visHi = upper - f;
    const bool inside = visLo <= i && i <= visHi;
    if (!force && inside) return;
    // A forced move inside the visible part gets past this with any step, because neither shifting
    // loop below runs for it.
    if (p < 1 && !inside) {
        // The range would never reach the item: nothing moves, and the configuration fault
        // is told once rather than every frame the page asks again.
        if (!m_bStepRefusalReported) ZUN::AssertFailed("SlidingWindow::MoveTo", "the step is below 1: the window cannot move");
        m_bStepRefusalReported = true;
        return;
    }
    const bool wrap = m_bCircular && n > 0;

    bool backward;
    if (!wrap) {
        backward = i < visLo;
    } else if (m_iSize == 0 || inside) {
        backward = false;
    } else if (i > visHi) {
        // Compares the way back, over the seam, with the way forward. With 10 items and 0..4
        // visible, item 9 is 1 step of distance back and 5 forward, so the range goes back. A tie
        // goes forward.
        backward = std::llabs(i - (visLo + n)) < std::llabs(i - visHi);
    } else {
        backward = std::llabs(i - visLo) < std::llabs(i - (visHi - n));
    }

    int64_t releaseFirst = 0, releaseCount = 0;
    if (backward) {
        if (wrap && i > visLo) {
            // Renumbers the range one turn up so the loop can walk down to the item: 0..4 of 10
            // becomes 10..14, then 5..9 for item 9, and 10..14 is released as 0..4.
            lower += n;
            upper += n;
        }
        const int64_t oldUpper = m_bCircular ? upper : std::max<int64_t>(upper, 0);
        while (lower + b > i) {
            lower -= p;
            upper -= p;
            // With an unknown count a negative index can get this far; the walk stops once the
            // visible part starts before item 0.
            if (n == 0 && lower + b < 0) break;
        }
        releaseFirst = upper + 1;
        releaseCount = std::llabs(oldUpper - (m_bCircular ? upper : std::max<int64_t>(upper, 0)));
        // A range at least as long as the list still holds each item, so nothing has been dropped.
        if (wrap && !(upper + 1 < n + lower)) releaseCount = 0;
    } else {
        if (wrap && !inside && i < visHi) {
            // The same turn downwards. With 12 items and 10..14 visible, item 0 gives -2..2, the
            // same items renumbered, so the loop does not run and nothing is released.
            lower -= n;
            upper -= n;
        }
        const int64_t oldLower = lower;
        while (upper - f < i) {
            lower += p;
            upper += p;
        }
        // Buffer positions before item 0 hold nothing to release: -2..4 moved to 3..9 releases
        // 0..2.
        const int64_t from = m_bCircular ? oldLower : std::max<int64_t>(oldLower, 0);
        const int64_t to = m_bCircular ? lower : std::max<int64_t>(lower, 0);
        releaseFirst = from;
        releaseCount = std::llabs(to - from);
        if (wrap && !(oldLower + n > upper)) releaseCount = 0;
    }
    // Stored before the listener is called, so a listener that asks for the range or IsCovered
    // gets the new one.
    m_iLower = int32_t(lower);
    m_iUpper = int32_t(upper);

    int64_t loadFirst = lower, loadLast = upper;
    if (!m_bCircular) {
        loadFirst = std::max<int64_t>(loadFirst, 0);
        loadLast = std::max<int64_t>(loadLast, 0);
        if (n > 0) loadLast = std::min(loadLast, n - 1);
    }
    const int64_t loadCount = loadLast - loadFirst + 1;

    if (m_bLoadBeforeRelease && loadCount > 0) LoadRange(int32_t(loadFirst), int32_t(loadCount));
    if (releaseCount > 0) ReleaseRange(int32_t(releaseFirst), int32_t(releaseCount));
    if (!m_bLoadBeforeRelease && loadCount > 0) LoadRange(int32_t(loadFirst), int32_t(loadCount));
}

bool SlidingWindow::IsCovered(int32_t index) const
{
    if (!m_bCircular) return m_iLower <= index && index <= m_iUpper;
    if (m_uiCount == 0) return false;
    const int64_t n = m_uiCount;
    if (int64_t(m_iUpper) - m_iLower + 1 >= n) return true;
    for (int64_t k = m_iLower; k <= m_iUpper; ++k)
        if (((k % n) + n) % n == index) return true;
    return false;
}

void SlidingWindow::LoadRange(int32_t first, int32_t count)
{
    // Without a count there is no end to cut at, so the range goes out in one call and the
    // visible-first order is not applied.
    if (!m_bCircular && m_uiCount == 0) {
        Call(first, count, true);
        return;
    }
    const int64_t a = first, b = int64_t(first) + count - 1;
    if (!m_bLoadVisibleFirst) {
        Deliver(a, b, true);
        return;
    }
    if (a + m_iBackward <= b - m_iForward) Deliver(a + m_iBackward, b - m_iForward, true);
    if (m_iBackward > 0) Deliver(a, a + m_iBackward - 1, true);
    if (m_iForward > 0) Deliver(b - m_iForward + 1, b, true);
}

void SlidingWindow::ReleaseRange(int32_t first, int32_t count)
{
    if (!m_bCircular && m_uiCount == 0) {
        Call(first, count, false);
        return;
    }
    Deliver(first, int64_t(first) + count - 1, false);
}

void SlidingWindow::Deliver(int64_t a, int64_t b, bool load)
{
    if (b < a) return;
    const int64_t n = m_uiCount;
    if (!m_bCircular) {
        a = std::max<int64_t>(a, 0);
        if (n > 0) b = std::min(b, n - 1);
        if (b >= a) Call(a, b - a + 1, load);
        return;
    }
    if (n == 0) return;
    // A range across the seam needs two runs: -2..2 of 12 items becomes 10..11 and then 0..2.
    if (a < 0 && b >= 0) {
        Call(n + a, -a, load);
        Call(0, b + 1, load);
    } else if (a < 0) {
        Call(n + a, b - a + 1, load);
    } else if (a < n && b >= n) {
        Call(a, n - a, load);
        Call(0, b - n + 1, load);
    } else if (a >= n) {
        Call(a - n, b - a + 1, load);
    } else {
        Call(a, b - a + 1, load);
    }
}

void SlidingWindow::Call(int64_t first, int64_t count, bool load)
{
    if (!m_pListener || count <= 0 || first < 0) return;
    if (load) m_pListener->LoadItems(int32_t(first), int32_t(count));
    else m_pListener->ReleaseItems(int32_t(first), int32_t(count));
}
