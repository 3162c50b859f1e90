// A long vertical list scrolled with inertia through a small pool of movie widgets: items
// are laid out at the spacing of the pool's first two widgets, a widget is bound to every
// item in the visible window (plus margins before and after), a held direction moves the
// selection item after item with an acceleration between a minimum and a maximum speed, and
// the handler hears which item each widget shows and which one is selected.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/widget/Widget.h"

namespace Widgets {

class SmoothScroller {
public:
    class ISmoothScrollHandler {
    public:
        virtual ~ISmoothScrollHandler() = default;
        virtual void OnItemShown(int32_t item, Widget* widget) = 0;
        virtual void OnItemHidden(int32_t item, Widget* widget) = 0;
        virtual void OnItemRefresh(int32_t item, Widget* widget) = 0;
        virtual void OnSelectionChanged(int32_t item, Widget* widget) = 0;
        // The motion crossed one item spacing.
        virtual void OnItemStep() {}
    };
    // Gets the frame time at the start of every update.
    class ITicker {
    public:
        virtual ~ITicker() = default;
        virtual void Tick(float dt) = 0;
    };

    struct Configuration {
        int32_t visibleCount = 0;
        int32_t unused0 = 0;
        int32_t unused1 = 0;
        int32_t itemsBefore = 1;
        int32_t itemsAfter = 1;
        int32_t orientation = 1; // vertical; lists scroll vertically only
        bool selectionMode = false;
    };

    static constexpr float kMinimumSpeed = 300.0f;
    static constexpr float kMaximumSpeed = 1000.0f;
    static constexpr float kAcceleration = 500.0f;

    SmoothScroller() = default;
    virtual ~SmoothScroller() = default;
    SmoothScroller(const SmoothScroller&) = delete;
    SmoothScroller& operator=(const SmoothScroller&) = delete;

    virtual void Update(float dt);
    // The pool stays the caller's.
    virtual void Setup(const std::vector<Widget*>& pool, int32_t itemCount, const Configuration& configuration,
                       ISmoothScrollHandler* handler, ITicker* ticker = nullptr);
    // Measures the spacing from the first two pool widgets and places the items.
    void Layout();
    void SetItemCount(int32_t count);
    void RequestPrevious(bool held);
    void RequestNext(bool held);
    Widget* GetItemWidget(int32_t index) const;

    bool IsValidTarget(int32_t item) const;
    bool CanMoveNext() const { return IsValidTarget(m_iCurrent + 1); }
    int32_t GetCurrent() const { return m_iCurrent; }
    int32_t GetTarget() const { return m_iTarget; }
    // The item at the list's origin during a motion.
    int32_t GetAnchor() const { return m_iAnchor; }
    const Configuration& GetConfiguration() const { return m_oConfig; }
    int32_t GetItemCount() const { return m_iItemCount; }
    float GetPosition() const { return m_fPosition; }
    float GetSpeed() const { return m_fSpeed; }
    float GetSpacing() const { return m_fSpacing; }
    bool IsMoving() const { return m_bMoving; }
    int32_t GetRequest() const { return m_iRequest; }
    size_t GetFreeCount() const { return m_aFree.size(); }
    // The slot's place (x, y); (0, 0) outside the slots.
    ZUN::GVector2 GetSlotPlace(int32_t index) const;

private:
    struct Slot {
        float x = 0.0f, y = 0.0f;
        Widget* widget = nullptr;
    };

    void Highlight(Widget* widget, bool on) const;
    Widget* TakeWidget();
    void ReleaseWidget(Widget* widget);
    void PlaceItems(float step, bool recompute);
    void RefreshAll();
    void SelectionChanged();

    ITicker* m_pTicker = nullptr;
    ISmoothScrollHandler* m_pHandler = nullptr;
    std::vector<Widget*> m_aActive;
    std::vector<Widget*> m_aFree;
    std::vector<Slot> m_aSlots;
    int32_t m_iAnchor = 0;
    int32_t m_iWindow = 0;
    int32_t m_iTarget = 0;
    int32_t m_iCurrent = -1;
    int32_t m_iItemCount = 0;
    bool m_bMoving = false;
    float m_fAccumulated = 0.0f;
    float m_fPosition = 0.0f;
    int32_t m_iDirection = 0;
    int32_t m_iRequest = 0;
    float m_fSpeed = 0.0f;
    bool m_bLaidOut = false;
    Configuration m_oConfig;
    float m_fItemSize = 0.0f;
    float m_fSpacing = 0.0f;
    float m_fSelectedGap = 0.0f;
    float m_fOriginX = 0.0f, m_fOriginY = 0.0f;
    Widget* m_pFirst = nullptr;
    Widget* m_pSecond = nullptr;
};

} // namespace Widgets
