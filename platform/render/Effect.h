// A shader effect: its name and its techniques, each with its passes. Materials select one
// technique of their effect by name or handle. An effect comes from a file under
// "Media\Shaders" of one of two kinds:
//
// A manifest lists technique names only (a device that compiles nothing draws with them):
// entries separated by new lines, commas or semicolons, each a name with an optional pass
// count after a colon ("Glow:2").
//
// An effect file, text, says what a GPU draws with. Its first line is "effect 1"; then one
// statement a line, words separated by blanks, '#' starting a comment to the line's end:
//   param NAME TYPE [DEFAULT...]   a value of the effect's own that materials carry
//                                  (TYPE as below; the default's numbers, zeros without)
//   technique NAME                 starts a technique; its passes follow
//   pass                           starts a pass of the technique
//   program FILE.glsl              the pass's program, read from "Media\Shaders"
//   define NAME [VALUE]            a define put before the program's sections
//   state NAME VALUE               a render state the pass sets (RenderStates.h names), undone
//                                  when the pass ends
//   sampler SLOT NAME FILTER ADDRESS
//                                  texture unit SLOT (0-7) samples the material's texture of
//                                  that resource semantic ("DiffuseMap" ...), an engine
//                                  texture ("ShadowMap", "ReflectionMap", "HeightMap") or the
//                                  effect's own texture of that name; FILTER point, linear or
//                                  anisotropic; ADDRESS wrap, clamp, mirror or border
//   uniform NAME TYPE              the program's uniform NAME, filled from the material's
//                                  parameter of that semantic ("Diffuse" ...), a param of
//                                  the effect, or an engine value (EffectEngineValues.h)
// TYPE is float, float2, float3, float4 or float4x4, an array as TYPE[N]. A technique
// without passes has one pass without a program. Anything else is refused with the file
// and line.
//
// A program file holds GLSL 3.30: a line "[vertex]" starts the vertex stage, "[fragment]"
// the fragment stage; a backend puts "#version 330 core" and the pass's defines before each.
// Vertex inputs are named by usage (VertexDeclaration.h: inPosition, inNormal, inTexCoord0 ...).
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/String.h"
#include "platform/render/EffectEngineValues.h"
#include "platform/render/ParamSemantic.h"
#include "platform/render/RenderObject.h"

namespace ZUN {

class CEffect : public CRenderObject {
public:
    // The most passes one technique may have.
    static constexpr uint32_t kMaxPasses = 16;

    // The most texture units and uniforms of a pass.
    static constexpr uint32_t kMaxSamplers = 8;
    static constexpr uint32_t kMaxUniforms = 64;

    enum eFilter : uint8_t { kFilterPoint, kFilterLinear, kFilterAnisotropic };
    enum eAddress : uint8_t { kAddressWrap, kAddressClamp, kAddressMirror, kAddressBorder };
    // Where a uniform's value comes from.
    enum eSource : uint8_t { kFromMaterial, kFromEffectParam, kFromEngine };

    struct Program {
        TString file;                                  // under "Media\Shaders"
        std::vector<std::pair<TString, TString>> defines;
        TString vertex, fragment;                      // the two stages' sources
    };
    struct StateSetting {
        uint32_t family = 0, state = 0, value = 0;
    };
    struct Sampler {
        uint32_t slot = 0;
        TString name;
        Graphics::ParamSemantic semantic;              // the material's texture (known or own)
        bool known = false;                            // a semantic of the material resource table
        eEngineTexture engine = eEngineTexture::kNone;
        eFilter filter = kFilterLinear;
        eAddress address = kAddressWrap;
    };
    struct Uniform {
        TString name;
        eUniformType type = eUniformType::kFloat4;
        uint32_t count = 1;
        uint32_t byteSize = 16;
        eSource source = kFromMaterial;
        Graphics::ParamSemantic semantic;              // kFromMaterial, kFromEffectParam
        eEngineValue engine = eEngineValue::kWorld;    // kFromEngine
    };
    struct Pass {
        bool hasProgram = false;
        Program program;
        std::vector<StateSetting> states;
        std::vector<Sampler> samplers;
        std::vector<Uniform> uniforms;
        uint32_t materialValueBytes = 0;               // of the uniforms a material fills
    };
    // A value of the effect's own (param), with its default.
    struct Param {
        TString name;
        Graphics::ParamSemantic semantic;
        uint32_t byteSize = 16;
        std::vector<float> initial;
    };

    struct Technique {
        // The handle the device selects the technique with (never null).
        const void* handle;
        uintptr_t reserved;
        TString name;
        uint32_t passes = 1;
        std::vector<Pass> passList;                    // empty for a manifest's technique
    };

    // Reads the text of a file under "Media\Shaders" by its name; false when it cannot.
    using FileReader = std::function<bool(std::string_view name, TString* text)>;
    // Whether the text is an effect file (its first line "effect 1") rather than a manifest.
    static bool IsEffectFile(std::string_view text);
    // Reads an effect file (`fileName` names it in messages); its programs through `read`.
    // False with "file:line: reason" for anything damaged, leaving the effect as it was.
    bool LoadEffectFile(std::string_view text, std::string_view fileName, const FileReader& read,
                        TString* error = nullptr);
    const std::vector<Param>& GetParams() const { return m_params; }
    // The pass of a technique (null past its passes or without a description).
    const Pass* FindPass(const void* techniqueHandle, uint32_t pass) const;

    explicit CEffect(std::string_view name);
    // The programs its passes were linked into are deleted on the render thread at the next
    // frame (GpuDeathQueue).
    ~CEffect() override;
    // A number no other effect of the process has (a drawing backend keeps its programs by it).
    uint32_t GetSerial() const { return m_serial; }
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

    // The file's effect, new with one reference for the caller, parsed on the calling thread
    // (nothing is compiled): an effect file with its programs, or a manifest. Null with the
    // reason ("file: ..." or "file:line: ...") otherwise. `manifest` receives a manifest's text.
    static CEffect* LoadFromFile(const char* fileName, TString* error, TString* manifest = nullptr);

private:
    template <typename Visit>
    static bool ParseManifest(std::string_view manifest, TString* error, Visit visit);

    TString m_name;
    uint32_t m_serial;
    std::vector<Technique> m_techniques;
    std::vector<TString> m_parameterNames;
    std::vector<Param> m_params;
    bool m_bChangesPending = false;
    uint32_t m_commits = 0;
};

} // namespace ZUN
