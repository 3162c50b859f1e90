// A shader effect: its name and the techniques its manifest lists, each with its number of
// passes. Materials select one technique of their effect by name or handle.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/String.h"
#include "platform/render/RenderObject.h"

namespace ZUN {

class CEffect : public CRenderObject {
public:
    // The most passes one technique may have.
    static constexpr uint32_t kMaxPasses = 16;

    struct Technique {
        // The handle the device selects the technique with (never null).
        const void* handle;
        uintptr_t reserved;
        TString name;
        uint32_t passes = 1;
    };

    explicit CEffect(std::string_view name) : m_name(name) {}
    // Reads a manifest: entries separated by new lines, commas or semicolons, each a
    // technique name with an optional pass count after a colon ("Glow:2"; none means one
    // pass). Blanks around names and counts are dropped, empty entries skipped. A damaged
    // manifest (a count outside 1..kMaxPasses, a name with a control byte or a second
    // colon) adds nothing and says why in `error`. Returns the techniques added.
    size_t LoadManifest(std::string_view manifest, TString* error = nullptr);
    // Only checks a manifest: true when LoadManifest would take it.
    static bool CheckManifest(std::string_view manifest, TString* error = nullptr);
    void AddTechnique(std::string_view name, uint32_t passes = 1);

    const TString& GetName() const { return m_name; }
    size_t GetTechniqueCount() const { return m_techniques.size(); }
    const Technique& GetTechnique(size_t i) const { return m_techniques[i]; }
    // The technique of a handle, or null for a handle of another effect.
    const Technique* FindTechnique(const void* handle) const;

    // The names of the effect's parameters (what its compiled code declares), for look-ups
    // by name; a name is kept once.
    void AddParameterName(std::string_view name)
    {
        if (!HasParameter(name)) m_parameterNames.emplace_back(name);
    }
    bool HasParameter(std::string_view name) const
    {
        for (const TString& n : m_parameterNames)
            if (std::string_view(n) == name) return true;
        return false;
    }

    // Parameters written since the last commit wait in the effect until it commits them
    // before a draw; a commit with nothing pending does nothing.
    void MarkChangesPending() { m_bChangesPending = true; }
    bool HasChangesPending() const { return m_bChangesPending; }
    void CommitChanges()
    {
        if (!m_bChangesPending) return;
        m_bChangesPending = false;
        ++m_commits;
    }
    uint32_t GetCommitCount() const { return m_commits; }

private:
    template <typename Visit>
    static bool ParseManifest(std::string_view manifest, TString* error, Visit visit);

    TString m_name;
    std::vector<Technique> m_techniques;
    std::vector<TString> m_parameterNames;
    bool m_bChangesPending = false;
    uint32_t m_commits = 0;
};

} // namespace ZUN
