// What every browsed item has: the entry's name and its corrupted mark.
#include "libs/contentbrowser/ContentItem.h"

#include <algorithm>
#include <cstring>

ContentItem::ContentItem(std::string_view name)
{
    const size_t n = std::min(name.size(), kNameSize - 1);
    std::memcpy(m_szName, name.data(), n);
    m_szName[n] = '\0';
}
