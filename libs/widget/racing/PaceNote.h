// The pace-note strip of the HUD: three slots that each animate one icon in and out. The
// slot clips report the labels they reach ("FRM_1_2" ...) to the strip's observers.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Publisher.h"
#include "libs/widget/Widget.h"

namespace Widgets::Racing {

class PaceNote : public Widget {
public:
    static constexpr int kSlots = 3;

    class PaceNoteObserver {
    public:
        virtual ~PaceNoteObserver() = default;
        virtual void OnLabel(const char* label) = 0;
    };
    // One slot's clip as the strip drives it.
    struct Slot {
        int32_t icon = -1;  // the icon shown, -1 for none
        uint32_t animations = 0; // calls that started its in or out animation
        bool stopped = true;
    };

    using Widget::Widget;

    void SetIconIds(const std::vector<ZUN::CObjectId>& ids) { m_aIconIds = ids; }
    const std::vector<ZUN::CObjectId>& GetIconIds() const { return m_aIconIds; }
    Slot* GetSlot(int slot) { return slot >= 0 && slot < kSlots ? &m_aSlots[slot] : nullptr; }
    const Slot& PeekSlot(int slot) const { return m_aSlots[slot]; }
    // Brings an icon into the slot (the in animation).
    void ShowIcon(int slot, int32_t icon)
    {
        if (Slot* s = GetSlot(slot)) {
            s->icon = icon;
            s->stopped = false;
            ++s->animations;
            ++m_uiShows;
        }
    }
    // The slot's next animation (the same call brings an icon in and takes it out).
    void AnimateSlot(int slot)
    {
        if (Slot* s = GetSlot(slot)) ++s->animations;
    }
    void StopSlot(int slot)
    {
        if (Slot* s = GetSlot(slot)) {
            s->stopped = true;
            s->icon = -1;
        }
    }
    // Every slot hidden and rewound.
    void HideSlots()
    {
        for (Slot& s : m_aSlots) s = Slot{};
        ++m_uiClears;
    }
    uint32_t GetClearCount() const { return m_uiClears; }
    uint32_t GetShowCount() const { return m_uiShows; }

    Publisher<PaceNoteObserver>& GetLabelPublisher() { return m_labels; }
    // A slot clip reached a label.
    void ReportLabel(const char* label)
    {
        m_labels.ForEachSubscriber([&](PaceNoteObserver* o) { o->OnLabel(label); });
    }

private:
    std::vector<ZUN::CObjectId> m_aIconIds;
    Slot m_aSlots[kSlots];
    Publisher<PaceNoteObserver> m_labels;
    uint32_t m_uiClears = 0;
    uint32_t m_uiShows = 0;
};

} // namespace Widgets::Racing
