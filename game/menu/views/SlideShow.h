// A series of pictures shown in the image slots of one movie clip, paced by the clip: each
// time the clip reaches a stop label ("<prefix><slot>", the prefix set by the descriptor's
// "AnimationStopLabel") the picture shown last is dropped, that slot is cleared and waits;
// the owner's next picture goes into it at the next update and the clip plays on. The owner
// feeds one picture at a time (QueueImage takes a name only while none waits); after Reset
// the first picture goes straight into slot 0.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "libs/widget/Widget.h"

namespace Widgets {

class Bitmap;

class SlideShow : public Widget {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kSlideShowType;
    static constexpr size_t kMaxSlots = 128;
    static constexpr size_t kMaxNameLength = 63;
    static constexpr int32_t kNoSlot = -1;

    SlideShow() = default;
    explicit SlideShow(const char* name) : Widget(name) {}
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The stop labels' prefix. Without one the clip's labels are not the show's.
    void SetAnimationStopLabel(const char* prefix) { m_szStopPrefix = prefix ? prefix : ""; }
    const std::string& GetAnimationStopLabel() const { return m_szStopPrefix; }

    // The next picture, taken only while none waits (false otherwise, nothing changes);
    // a name is cut to 63 characters.
    bool QueueImage(const char* name);
    bool PushName(const char* name) { return QueueImage(name); }
    // Forgets the waiting picture, clears the waiting slot and makes slot 0 the next.
    void Reset();
    // Forgets the slots and lets go of the clip; slot 0 is the next.
    void Deactivate() override;

    // The base's, then the picture children as the slots, in the order of their names (at
    // most 128); a waiting slot shows the waiting picture.
    void OnAttached() override;
    // A stop label while no slot waits: that slot (modulo the slots) waits and is cleared,
    // the picture shown last is dropped. Any label with the prefix is the show's (true); a
    // stop label without a slot number, or with a negative one, changes nothing.
    bool OnLabel(const char* label) override;
    // A waiting slot with a picture to show shows it and the clip plays on.
    void Update(float dt) override;
    uint8_t NeedsUpdate() override { return 1; }

    int32_t GetPendingSlot() const { return m_iPendingSlot; }
    size_t GetSlotCount() const { return m_apSlots.size(); }
    Bitmap* GetSlot(size_t i) const { return i < m_apSlots.size() ? m_apSlots[i] : nullptr; }
    bool HasWaitingImage() const { return !m_aNames.empty(); }

private:
    Bitmap* SlotFor(int32_t index) const;

    int32_t m_iPendingSlot = kNoSlot;
    std::vector<std::string> m_aNames;
    std::string m_szStopPrefix;
    std::vector<Bitmap*> m_apSlots;
};

} // namespace Widgets
