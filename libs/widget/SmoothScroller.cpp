// The smooth scroller: pool, placing, requests and the inertial motion.
#include "libs/widget/SmoothScroller.h"

#include <algorithm>
#include <cmath>

#include "libs/plixplayer/PlacedObj.h"
#include "libs/widget/Button.h"

namespace Widgets {

// Without selection mode the current item is the top of the window, so the whole window must still
// fit: with 10 items and 4 visible, item 6 is valid (6 + 3 = 9) and item 7 is not. In selection
// mode the current item may go down to the last one.
bool SmoothScroller::IsValidTarget(int32_t item) const
{
    if (item < 0) return false;
    if (!m_oConfig.selectionMode) return item + m_oConfig.visibleCount - 1 < m_iItemCount;
    return item < m_iItemCount;
}

void SmoothScroller::Highlight(Widget* widget, bool on) const
{
    if (!m_oConfig.selectionMode || !widget) return;
    if (auto* button = dynamic_cast<Button*>(widget)) button->SetSelectable(on);
}

// Free widgets are reused in the order they were released, since ReleaseWidget appends at the
// back. Null means the pool is used up; the caller then leaves its slot unbound.
Widget* SmoothScroller::TakeWidget()
{
    if (m_aFree.empty()) return nullptr;
    Widget* w = m_aFree.front();
    m_aFree.erase(m_aFree.begin());
    w->SetVisible(true);
    m_aActive.push_back(w);
    return w;
}

// The slot that showed the widget still points at it afterwards, so the caller must clear or drop
// that slot. The highlight goes too, so a reused widget does not come back marked as selected.
void SmoothScroller::ReleaseWidget(Widget* widget)
{
    auto it = std::find(m_aActive.begin(), m_aActive.end(), widget);
    if (it != m_aActive.end()) m_aActive.erase(it);
    widget->SetVisible(false);
    Highlight(widget, false);
    m_aFree.push_back(widget);
}

Widget* SmoothScroller::GetItemWidget(int32_t index) const
{
    return index >= 0 && size_t(index) < m_aSlots.size() ? m_aSlots[size_t(index)].widget : nullptr;
}

ZUN::GVector2 SmoothScroller::GetSlotPlace(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_aSlots.size()) return {};
    return {m_aSlots[size_t(index)].x, m_aSlots[size_t(index)].y};
}

// Starts at item 0, or at -1 for an empty list, and binds the first pool widgets to the first
// items. Widgets are not moved until Layout, which needs the first two pool widgets recorded here.
void SmoothScroller::Setup(const std::vector<Widget*>& pool, int32_t itemCount, const Configuration& configuration,
                           ISmoothScrollHandler* handler, ITicker* ticker)
{
    m_oConfig = configuration;
    m_pHandler = handler;
    m_pTicker = ticker;
    m_iWindow = configuration.visibleCount;
    m_iAnchor = 0;
    m_iItemCount = std::max(itemCount, 0);
    m_iCurrent = m_iItemCount >= 1 ? 0 : -1;
    m_iTarget = m_iCurrent;
    m_aSlots.assign(size_t(m_iItemCount), Slot());
    m_aActive.clear();
    m_aFree.clear();
    m_pFirst = pool.size() > 0 ? pool[0] : nullptr;
    m_pSecond = pool.size() > 1 ? pool[1] : nullptr;
    // With 5 visible and 3 items, 3 widgets are bound and the rest of the pool starts out hidden
    // and free. Those free widgets later serve the margins around the window.
    const size_t bound = size_t(std::max(0, std::min(configuration.visibleCount, m_iItemCount)));
    for (size_t i = 0; i < pool.size(); ++i) {
        if (!pool[i]) continue;
        if (i < bound) {
            m_aActive.push_back(pool[i]);
        } else {
            m_aFree.push_back(pool[i]);
            pool[i]->SetVisible(false);
        }
        Highlight(pool[i], false);
    }
    // The handler hears of the selection before it hears that the item is shown; PlaceItems keeps
    // the same order when it binds the current item.
    if (m_iCurrent >= 0 && size_t(m_iCurrent) < m_aActive.size()) {
        Highlight(m_aActive[size_t(m_iCurrent)], true);
        if (m_pHandler) m_pHandler->OnSelectionChanged(m_iCurrent, m_aActive[size_t(m_iCurrent)]);
    }
    for (size_t i = 0; i < bound && i < m_aActive.size(); ++i) {
        m_aSlots[i].widget = m_aActive[i];
        if (m_pHandler) m_pHandler->OnItemShown(int32_t(i), m_aActive[i]);
    }
}

void SmoothScroller::Layout()
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, sx = 1, sy = 1;
    if (m_pFirst) {
        m_pFirst->GetPosition(&x0, &y0);
        m_pFirst->GetScale(&sx, &sy);
    }
    if (m_pSecond) m_pSecond->GetPosition(&x1, &y1);
    const bool vertical = m_oConfig.orientation == 1;
    m_fItemSize = std::fabs(vertical ? sy : sx);
    // Pool widgets at y 100 and y 140 give a spacing of 40, which is both the distance between
    // slots and the travel that counts as one item step.
    m_fSpacing = m_fSelectedGap = std::fabs(vertical ? y1 - y0 : x1 - x0);
    m_fOriginX = x0;
    m_fOriginY = y0;
    for (size_t i = 0; i < m_aSlots.size(); ++i) {
        m_aSlots[i].x = m_fOriginX;
        m_aSlots[i].y = m_fOriginY + float(i) * m_fSpacing;
    }
    // Must be set before PlaceItems, which otherwise binds widgets but returns before moving them.
    m_bLaidOut = true;
    PlaceItems(0.0f, true);
    RefreshAll();
}

void SmoothScroller::RefreshAll()
{
    if (!m_pHandler) return;
    for (size_t i = 0; i < m_aSlots.size(); ++i)
        if (m_aSlots[i].widget) m_pHandler->OnItemRefresh(int32_t(i), m_aSlots[i].widget);
}

// Shifts the slots by step or, with recompute, lays them out afresh from the anchor, then rebinds
// widgets to the window and moves them to their slots. A recompute overwrites the shift, so step
// has no effect on the places then.
void SmoothScroller::PlaceItems(float step, bool recompute)
{
    // Puts the anchor item exactly at the origin: with anchor 2 and spacing 40, item 0 lies 80
    // above it and item 3 lies 40 below.
    float pos = -float(m_iAnchor) * m_fSpacing;
    const int32_t first = m_iAnchor - m_oConfig.itemsBefore;
    // The end is exclusive: anchor 2, a window of 4 and margins of 1 bind items 1 to 6.
    const int32_t end = m_iAnchor + m_iWindow + m_oConfig.itemsAfter;
    // Leaving items give their widgets back before entering ones take one, so a pool as
    // large as the window and its margins always suffices.
    for (size_t i = 0; i < m_aSlots.size(); ++i) {
        Slot& s = m_aSlots[i];
        // Slots without a widget move as well, so an item that enters the window later is already
        // at the right place.
        s.y += step;
        if (recompute) {
            s.y = m_fOriginY + pos;
            pos += m_fSpacing;
        }
        const bool inside = int32_t(i) >= first && int32_t(i) < end;
        if (s.widget && !inside) {
            if (m_pHandler) m_pHandler->OnItemHidden(int32_t(i), s.widget);
            ReleaseWidget(s.widget);
            s.widget = nullptr;
        }
    }
    for (size_t i = 0; i < m_aSlots.size(); ++i) {
        Slot& s = m_aSlots[i];
        const bool inside = int32_t(i) >= first && int32_t(i) < end;
        if (s.widget || !inside) continue;
        s.widget = TakeWidget();
        // With the pool used up the item stays without a widget, and the next call tries again.
        if (!s.widget) continue;
        // A widget from the free list carries no highlight, so the current item has to be marked
        // again when it gets one.
        if (int32_t(i) == m_iCurrent) {
            Highlight(s.widget, true);
            if (m_pHandler) m_pHandler->OnSelectionChanged(int32_t(i), s.widget);
        }
        if (m_pHandler) m_pHandler->OnItemShown(int32_t(i), s.widget);
    }
    if (!m_bLaidOut) return;
    for (Slot& s : m_aSlots) {
        if (!s.widget) continue;
        // The widget's override moves its object from the object's own place.
        float ox = 0.0f, oy = 0.0f;
        if (CXR_ZPlacedObj* o = s.widget->GetObject()) {
            ox = o->GetLocalMatrix().m[3][0];
            oy = o->GetLocalMatrix().m[3][1];
        }
        // A slot at y 140 whose object lies at 100 in its own matrix gets the position 40.
        const float x = s.x - ox, y = s.y - oy;
        s.widget->SetPosition(&x, &y);
        if (!s.widget->IsVisible()) s.widget->SetVisible(true);
    }
}

// A held direction with nowhere to go leaves the earlier request as it was, while a release clears
// the request whichever way it points. RequestNext follows the same rule at the other end.
void SmoothScroller::RequestPrevious(bool held) { m_iRequest = held ? (m_iCurrent < 1 ? m_iRequest : -1) : 0; }

void SmoothScroller::RequestNext(bool held) { m_iRequest = held ? (m_iCurrent < 0 || !CanMoveNext() ? m_iRequest : 1) : 0; }

// Silent while the current item has no widget; PlaceItems then highlights and announces it when it
// binds one.
void SmoothScroller::SelectionChanged()
{
    Widget* w = GetItemWidget(m_iCurrent);
    if (!w) return;
    Highlight(w, true);
    if (m_pHandler) m_pHandler->OnSelectionChanged(m_iCurrent, w);
}

// One frame of motion: pick a target, step the current item towards it, accelerate, shift the
// slots, and settle or carry on once a full spacing has been travelled. The ticker runs first, so
// it gets its time even when the list is at rest or empty.
void SmoothScroller::Update(float dt)
{
    if (m_pTicker) m_pTicker->Tick(dt);
    if ((m_iDirection == 0 && m_iRequest == 0 && m_iTarget == m_iCurrent) || m_iCurrent < 0) return;
    bool changed = false;
    // A request sets a new target from rest or when it reverses the motion. A request in the
    // running direction waits for the spacing to be crossed, where the motion is prolonged
    // instead.
    if ((!m_bMoving || (m_iRequest != 0 && m_iRequest != m_iDirection)) && m_iRequest != 0 &&
        IsValidTarget(m_iCurrent + m_iRequest))
        m_iTarget = m_iCurrent + m_iRequest;
    if (m_iTarget != m_iCurrent) {
        const int32_t old = m_iDirection;
        m_iDirection = m_iTarget > m_iCurrent ? 1 : -1;
        // The selection moves on when the motion starts, not when it ends: the new item is already
        // current while the list still glides towards it.
        if (!m_bMoving || (old != 0 && old != m_iDirection)) {
            Highlight(GetItemWidget(m_iCurrent), false);
            m_iCurrent += m_iDirection;
            m_bMoving = true;
            changed = true;
        }
    }
    // The slots move against the selection, so going to the next item gives a negative speed and
    // step.
    const float t = -float(m_iDirection);
    m_fSpeed += kAcceleration * t * dt;
    // The minimum applies from the first frame: from rest with dt 0.02 the speed of -10 becomes
    // -300 and the step -6. After a reversal the speed likewise jumps straight to 300 in the new
    // direction.
    if (m_iDirection == 1) m_fSpeed = std::clamp(m_fSpeed, -kMaximumSpeed, -kMinimumSpeed);
    else m_fSpeed = std::clamp(m_fSpeed, kMinimumSpeed, kMaximumSpeed);
    float d = m_fSpeed * dt;
    // Limits a long frame to one spacing, since the code below handles a single crossing per
    // update.
    if (std::fabs(d) > m_fSpacing) d = m_fSpacing * t;
    m_fAccumulated += d;
    m_fPosition += d;
    const bool crossed = std::fabs(m_fAccumulated) > m_fSpacing;
    // Drops a request that has reached the end of the list, so that the crossing below ends in a
    // stop. A direction still held does not bring it back, because the request methods keep the 0
    // there.
    if ((m_iRequest == -1 && m_iCurrent == 0) || (m_iRequest == 1 && !CanMoveNext())) m_iRequest = 0;
    const bool continuing = m_iRequest != 0;
    if (crossed) {
        m_iAnchor = m_iCurrent;
        // While the request lasts, the current item and the target advance together and the slots
        // keep their fractional places, so the motion runs on without a jump. Otherwise the slots
        // are recomputed, which snaps the reached item exactly to the origin.
        if (continuing) {
            Highlight(GetItemWidget(m_iCurrent), false);
            m_iCurrent += m_iRequest;
            m_iTarget += m_iRequest;
            changed = true;
            PlaceItems(d, false);
        } else {
            m_fPosition = -float(m_iCurrent) * m_fSpacing;
            PlaceItems(d, true);
        }
        // Carries the overshoot into the next item: at spacing 40, an accumulated -43 becomes -3.
        if (m_fAccumulated < 0.0f) {
            m_fAccumulated += m_fSpacing;
            if (m_fAccumulated <= -m_fSpacing) m_fAccumulated = 0.0f;
        } else {
            m_fAccumulated -= m_fSpacing;
            if (m_fAccumulated > m_fSpacing) m_fAccumulated = 0.0f;
        }
        if (m_iRequest == 0) {
            m_fSpeed = 0.0f;
            m_iDirection = 0;
            m_bMoving = false;
            m_iWindow = m_oConfig.visibleCount;
            m_fAccumulated = 0.0f;
        }
    } else {
        PlaceItems(d, false);
    }
    // Comes after PlaceItems, so an item that has just entered the window already has its widget.
    if (changed) SelectionChanged();
    if (crossed && m_pHandler) m_pHandler->OnItemStep();
}

void SmoothScroller::SetItemCount(int32_t count)
{
    count = std::max(count, 0);
    // An unchanged count keeps the selection and any motion; the handler is just asked to refresh
    // the items on show.
    if (count == m_iItemCount) {
        PlaceItems(0.0f, false);
        RefreshAll();
        return;
    }
    const int32_t old = m_iCurrent;
    m_iItemCount = count;
    // The selection falls back to the last remaining item: shrinking from 10 to 4 with item 7
    // current selects item 3.
    if (old >= count) {
        Highlight(GetItemWidget(old), false);
        m_iCurrent = count - 1;
    }
    if (old == -1) m_iCurrent = count > 0 ? 0 : -1;
    else if (count == 0) m_iCurrent = -1;
    if (m_iCurrent != old) Highlight(GetItemWidget(m_iCurrent), true);
    // The current item becomes the anchor, so the recompute below places it at the origin.
    m_iTarget = m_iAnchor = m_iCurrent;
    // Has to run before the resize: a dropped slot that still held a widget would never return it
    // to the free list.
    for (size_t i = size_t(count); i < m_aSlots.size(); ++i)
        if (m_aSlots[i].widget) {
            if (m_pHandler) m_pHandler->OnItemHidden(int32_t(i), m_aSlots[i].widget);
            ReleaseWidget(m_aSlots[i].widget);
        }
    m_aSlots.resize(size_t(count));
    PlaceItems(0.0f, true);
    RefreshAll();
    if (Widget* w = GetItemWidget(m_iCurrent); w && m_pHandler) m_pHandler->OnSelectionChanged(m_iCurrent, w);
}

} // namespace Widgets
