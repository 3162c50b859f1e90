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

void PublishedNames::Withdraw(const char* name)
{
    // The name exactly as Insert published it: a page's prefixed context would otherwise
    // look for "<page>.<name>" and leave the binding to an object that is gone.
    if (m_pRegistry) m_pRegistry->ZUN::CXR_MetadataRegistryContext::Unregister(name);
}

bool PublishedNames::Unpublish(const char* name)
{
    if (!name) return false;
    auto at = std::find(m_aNames.begin(), m_aNames.end(), name);
    if (at == m_aNames.end()) return false;
    m_aNames.erase(at);
    Withdraw(name);
    return true;
}

void PublishedNames::UnpublishAll()
{
    while (!m_aNames.empty()) {
        Withdraw(m_aNames.back().c_str());
        m_aNames.pop_back();
    }
}

} // namespace FrontEnd
