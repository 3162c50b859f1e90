// A page controller's published names.
#include "game/menu/controllers/PublishedNames.h"

#include <algorithm>

#include "libs/genericlib/MetadataRegistryContext.h"

namespace FrontEnd {

bool PublishedNames::Publish(const char* name, void* object, ZUN::Metadata::Class* cls)
{
    if (!m_pRegistry || !name || !*name || !object || !cls) return false;
    if (!m_pRegistry->Insert(name, object, cls, 0)) return false;
    if (std::find(m_aNames.begin(), m_aNames.end(), name) == m_aNames.end()) m_aNames.emplace_back(name);
    return true;
}

bool PublishedNames::Unpublish(const char* name)
{
    if (!name) return false;
    auto at = std::find(m_aNames.begin(), m_aNames.end(), name);
    if (at == m_aNames.end()) return false;
    m_aNames.erase(at);
    if (m_pRegistry) m_pRegistry->Unregister(name);
    return true;
}

void PublishedNames::UnpublishAll()
{
    while (!m_aNames.empty()) {
        if (m_pRegistry) m_pRegistry->Unregister(m_aNames.back().c_str());
        m_aNames.pop_back();
    }
}

} // namespace FrontEnd
