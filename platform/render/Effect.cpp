#include "platform/render/Effect.h"

namespace ZUN {

void CEffect::AddTechnique(std::string_view name, uint32_t passes)
{
    // Handles are 1-based positions: stable while techniques are only added.
    m_techniques.push_back({reinterpret_cast<const void*>(m_techniques.size() + 1), 0, TString(name), passes});
}

const CEffect::Technique* CEffect::FindTechnique(const void* handle) const
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(handle);
    return at >= 1 && at <= m_techniques.size() ? &m_techniques[at - 1] : nullptr;
}

static std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

template <typename Visit>
bool CEffect::ParseManifest(std::string_view manifest, TString* error, Visit visit)
{
    auto fail = [&](size_t offset, const char* what) {
        if (error) *error = "manifest offset " + std::to_string(offset) + ": " + what;
        return false;
    };
    size_t start = 0;
    while (start <= manifest.size()) {
        size_t end = manifest.find_first_of("\n\r,;", start);
        if (end == std::string_view::npos) end = manifest.size();
        const std::string_view entry = manifest.substr(start, end - start);
        const size_t colon = entry.find(':');
        const std::string_view name = Trim(entry.substr(0, colon));
        uint32_t passes = 1;
        for (size_t i = 0; i < name.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(name[i]);
            if (c < 0x20 || c == 0x7F) return fail(start + i, "control byte in a technique name");
        }
        if (colon != std::string_view::npos) {
            const std::string_view count = Trim(entry.substr(colon + 1));
            if (name.empty()) return fail(start + colon, "pass count without a technique name");
            if (count.empty() || count.size() > 2) return fail(start + colon + 1, "pass count missing or too long");
            passes = 0;
            for (char c : count) {
                if (c < '0' || c > '9') return fail(start + colon + 1, "pass count is not a number");
                passes = passes * 10 + uint32_t(c - '0');
            }
            if (passes < 1 || passes > kMaxPasses) return fail(start + colon + 1, "pass count outside 1..16");
        }
        if (!name.empty()) visit(name, passes);
        start = end + 1;
    }
    return true;
}

bool CEffect::CheckManifest(std::string_view manifest, TString* error)
{
    return ParseManifest(manifest, error, [](std::string_view, uint32_t) {});
}

size_t CEffect::LoadManifest(std::string_view manifest, TString* error)
{
    if (!CheckManifest(manifest, error)) return 0;
    size_t added = 0;
    ParseManifest(manifest, nullptr, [&](std::string_view name, uint32_t passes) {
        AddTechnique(name, passes);
        ++added;
    });
    return added;
}

} // namespace ZUN
