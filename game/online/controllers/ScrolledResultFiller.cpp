/*
 * Builds zero-terminated UTF-16 text in two fixed buffers by appending at a stored length, so an
 * append need not search for the end.
 */
#include "game/online/controllers/ScrolledResultFiller.h"

#include <algorithm>

ScrolledResultFiller::ScrolledResultFiller()
{
    m_aBuffers[0][0] = m_aBuffers[1][0] = 0;
}

ScrolledResultFiller::~ScrolledResultFiller() { m_aLengths[0] = m_aLengths[1] = 0; }

void ScrolledResultFiller::SetTextId(uint32_t slot, const char* id)
{
    if (slot < kTextSlotCount) m_aTexts[slot].SetFromName(id, 0);
}

void ScrolledResultFiller::Clear(uint32_t buffer)
{
    m_aLengths[buffer & 1] = 0;
    m_aBuffers[buffer & 1][0] = 0;
}

bool ScrolledResultFiller::Append(uint32_t buffer, std::u16string_view text)
{
    size_t& length = m_aLengths[buffer & 1];
    char16_t* out = m_aBuffers[buffer & 1];
    // One place is held back for the terminator: at length 2040 the room is 7, so a text of 10
    // gives 7 characters, the length becomes 2047 and the result is false.
    const size_t room = kBufferSize - 1 - length;
    const size_t taken = std::min(room, text.size());
    std::copy_n(text.data(), taken, out + length);
    length += taken;
    out[length] = 0;
    return taken == text.size();
}

std::u16string_view ScrolledResultFiller::GetBuffer(uint32_t buffer) const
{
    return std::u16string_view(m_aBuffers[buffer & 1], m_aLengths[buffer & 1]);
}
