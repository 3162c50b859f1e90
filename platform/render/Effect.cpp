#include "platform/render/Effect.h"

namespace ZUN {

void CEffect::AddTechnique(std::string_view name)
{
    // Handles are 1-based positions: stable while techniques are only added.
    m_techniques.push_back({reinterpret_cast<const void*>(m_techniques.size() + 1), 0, TString(name)});
}

size_t CEffect::LoadManifest(std::string_view manifest)
{
    size_t added = 0;
    size_t start = 0;
    while (start <= manifest.size()) {
        size_t end = manifest.find_first_of("\n\r,;", start);
        if (end == std::string_view::npos) end = manifest.size();
        std::string_view item = manifest.substr(start, end - start);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
        if (!item.empty()) {
            AddTechnique(item);
            ++added;
        }
        start = end + 1;
    }
    return added;
}

} // namespace ZUN
