/*
 * Holds the photo site's home-page text and two name slots; writes past the last slot are dropped
 * and reads there give an empty string.
 */
#include "libs/db/RemotePictureState.h"

namespace DB {

void RemotePictureState::Reset()
{
    m_wszHomePage.clear();
    for (std::string& name : m_aNames) name.clear();
}

void RemotePictureState::SetName(size_t slot, const std::string& name)
{
    if (slot < kNameSlots) m_aNames[slot] = name;
}

const std::string& RemotePictureState::GetName(size_t slot) const
{
    static const std::string kNone;
    return slot < kNameSlots ? m_aNames[slot] : kNone;
}

} // namespace DB
