// A shader effect: its name and the techniques its manifest lists. Materials select one
// technique of their effect by name.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/String.h"
#include "platform/render/RenderObject.h"

namespace ZUN {

class CEffect : public CRenderObject {
public:
    struct Technique {
        // The handle the device selects the technique with (never null).
        const void* handle;
        uintptr_t reserved;
        TString name;
    };

    explicit CEffect(std::string_view name) : m_name(name) {}
    // Reads a manifest: technique names separated by new lines, commas or semicolons;
    // blanks around names are dropped, empty names skipped. Returns the techniques added.
    size_t LoadManifest(std::string_view manifest);
    void AddTechnique(std::string_view name);

    const TString& GetName() const { return m_name; }
    size_t GetTechniqueCount() const { return m_techniques.size(); }
    const Technique& GetTechnique(size_t i) const { return m_techniques[i]; }

private:
    TString m_name;
    std::vector<Technique> m_techniques;
};

} // namespace ZUN
