// The pace-note strip of the HUD: three slots that each animate one icon in and out. The
// slot clips report the labels they reach ("FRM_1_2" ...) to the strip's observers.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Publisher.h"
#include "libs/widget/Bitmap.h"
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

    PaceNote();
    explicit PaceNote(const char* name);
    ~PaceNote() override;

    uint8_t NeedsUpdate() override { return 1; }
    // Re-applies the shown signs' textures for a few frames after a sign was shown (its
    // texture may still be loading).
    void Update(float dt) override;
    // Passes the clip's label on to the observers; false.
    bool OnLabel(const char* label) override;

    // The three signs take the same list (index 0); the caller keeps it.
    void SetTextureList(const ZUN::CObjectId* list, int32_t count);
    // Icon -1 hides the slot; 0 hides it too, another icon selects that texture and shows
    // it; either way the slot's clip plays on from its frame.
    void ShowSign(int sign, int32_t icon);
    // The slot's clip back to its first frame, playing.
    void RestartSlot(int slot);
    // Every bound slot hidden and back at its first frame.
    void ResetSlots();
    const char* GetSlotName(int slot) const { return slot >= 0 && slot < kSlots ? m_aSlotWidgets[slot].GetName() : ""; }
    Widget& GetSlotWidget(int slot) { return m_aSlotWidgets[slot]; }
    Bitmap& GetSign(int slot) { return m_aSigns[slot]; }
    bool IsRefreshArmed() const { return m_bRefreshArmed; }
    int32_t GetRefreshCount() const { return m_iRefreshCount; }

    void SetIconIds(const std::vector<ZUN::CObjectId>& ids) { m_aIconIds = ids; }
    const std::vector<ZUN::CObjectId>& GetIconIds() const { return m_aIconIds; }
    Slot* GetSlot(int slot) { return slot >= 0 && slot < kSlots ? &m_aSlots[slot] : nullptr; }
    const Slot& PeekSlot(int slot) const { return m_aSlots[slot]; }
    // Brings an icon into the slot: its sign takes the icon's texture and its clip plays on
    // to the frame where the icon stands (the in animation).
    void ShowIcon(int slot, int32_t icon);
    // The slot's next animation: its clip plays on from where it stopped (the same call
    // brings an icon in and takes it out).
    void AnimateSlot(int slot);
    // The slot is done with: hidden and back at its clip's first frame for its next icon.
    void StopSlot(int slot);
    // Every slot hidden and rewound.
    void HideSlots();
    uint32_t GetClearCount() const { return m_uiClears; }
    uint32_t GetShowCount() const { return m_uiShows; }

    Publisher<PaceNoteObserver>& GetLabelPublisher() { return m_labels; }
    // A slot clip reached a label.
    void ReportLabel(const char* label)
    {
        m_labels.ForEachSubscriber([&](PaceNoteObserver* o) { o->OnLabel(label); });
    }

private:
    void Init();

    Widget m_aSlotWidgets[kSlots];
    Bitmap m_aSigns[kSlots];
    int32_t m_iValue = -1;
    bool m_bTexturesSet = false;
    bool m_bRefreshArmed = true;
    int32_t m_iRefreshCount = 0;

    std::vector<ZUN::CObjectId> m_aIconIds;
    Slot m_aSlots[kSlots];
    PublisherHelper<PaceNoteObserver> m_labels{8};
    uint32_t m_uiClears = 0;
    uint32_t m_uiShows = 0;
};

} // namespace Widgets::Racing
