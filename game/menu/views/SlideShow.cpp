/*
 * Hands queued pictures to a clip's image slots in step with the clip's labels. OnLabel marks a
 * slot as waiting, and Update fills it and lets the clip play on. A name stays queued while its
 * picture is on show and is dropped at the next stop label, so QueueImage refuses a new one until
 * then. Slot numbers pass through SlotFor, which wraps them.
 */
#include "game/menu/views/SlideShow.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "libs/widget/Bitmap.h"

namespace Widgets {

Bitmap* SlideShow::SlotFor(int32_t index) const
{
    if (index < 0 || m_apSlots.empty()) return nullptr;
    // With 4 slots, index 5 means slot 1.
    return m_apSlots[size_t(index) % m_apSlots.size()];
}

bool SlideShow::QueueImage(const char* name)
{
    if (!name || !m_aNames.empty()) return false;
    m_aNames.emplace_back(name, std::min(std::strlen(name), kMaxNameLength));
    return true;
}

void SlideShow::Reset()
{
    m_aNames.clear();
    // When no slot waits the index is -1, SlotFor gives null and nothing is cleared.
    if (Bitmap* slot = SlotFor(m_iPendingSlot)) slot->ClearTexture();
    m_iPendingSlot = 0;
}

void SlideShow::Deactivate()
{
    m_apSlots.clear();
    Widget::Deactivate();
    m_iPendingSlot = 0;
}

void SlideShow::OnAttached()
{
    Widget::OnAttached();
    m_apSlots.clear();
    for (size_t i = 0; i < GetChildCount(); ++i)
        if (auto* picture = dynamic_cast<Bitmap*>(GetChildAt(i))) m_apSlots.push_back(picture);
    // The slots count in the order of their names, as the clip's labels number them.
    std::sort(m_apSlots.begin(), m_apSlots.end(),
              [](const Bitmap* a, const Bitmap* b) { return std::strcmp(a->GetName(), b->GetName()) < 0; });
    // Cut after sorting, so the slots kept are the first by name, not by child order.
    if (m_apSlots.size() > kMaxSlots) m_apSlots.resize(kMaxSlots);
    if (!m_aNames.empty())
        if (Bitmap* slot = SlotFor(m_iPendingSlot)) slot->SetTextureByName(m_aNames.back().c_str());
}

bool SlideShow::OnLabel(const char* label)
{
    if (!label || m_szStopPrefix.empty() || std::strncmp(label, m_szStopPrefix.c_str(), m_szStopPrefix.size()) != 0)
        return false;
    // The label is still claimed, but a slot already waiting keeps its place and its picture.
    if (m_iPendingSlot != kNoSlot) return true;
    // The slot number as a C integer literal: decimal, 0x hexadecimal or 0 octal.
    const char* digits = label + m_szStopPrefix.size();
    char* end = nullptr;
    errno = 0;
    const long slot = std::strtol(digits, &end, 0);
    // The upper limit matters where long is wider than 32 bits, since the number is narrowed next.
    if (end == digits || errno == ERANGE || slot < 0 || slot > INT32_MAX) return true;
    m_iPendingSlot = int32_t(slot);
    if (!m_aNames.empty()) m_aNames.pop_back();
    if (Bitmap* picture = SlotFor(m_iPendingSlot)) picture->ClearTexture();
    return true;
}

void SlideShow::Update(float dt)
{
    Widget::Update(dt);
    if (m_iPendingSlot == kNoSlot || m_aNames.empty()) return;
    if (Bitmap* slot = SlotFor(m_iPendingSlot)) slot->SetTextureByName(m_aNames.back().c_str());
    // Set before the clip plays on, because OnLabel ignores stop labels while a slot waits.
    m_iPendingSlot = kNoSlot;
    // The clip stopped at the label plays on.
    PlayLabel(nullptr);
}

} // namespace Widgets
