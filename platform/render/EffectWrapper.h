// The device's default 2D effect: the one the UI draws every shape, text and bitmap with.
// Parameters and techniques are reached by handle; the values set are kept so that each
// draw can log what the shader would read.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/render/Effect.h"
#include "platform/render/Texture.h"

namespace ZUN {

class CRenderDevice;

class EffectWrapper {
public:
    // Parameter handles (never 0).
    enum : uint32_t {
        kParamMatrix = 1,
        kParamColourMultiplier,
        kParamTexture,
        kParamMask0,
        kParamMask1,
        kParamMask2,
        kParamEnd,
    };
    // Technique handles, in the order the device hands them out; the fifth is not drawn with.
    enum : uint32_t {
        kTechniqueTextured = 0x101,
        kTechniqueUntextured,
        kTechniqueTexturedMask,
        kTechniqueUntexturedMask,
        kTechniqueReserved,
    };

    explicit EffectWrapper(CRenderDevice* device) : m_pDevice(device) {}

    // The GLSL program of each technique drawn with (null for the fifth and unknown handles):
    // vertices of position, texture coordinates and colour; uniforms "Matrix" (float4x4),
    // "ColourMultiplier" (float4), "Mask0" to "Mask2" (float4) and the sampler "Texture".
    // Textured techniques multiply the vertex colour by the texture; masked ones weigh the
    // three mask colours by the red, green and blue of the texture (or of the vertex colour
    // without one), keeping its alpha.
    static const CEffect::Program* GetProgram(uint32_t technique);
    EffectWrapper(const EffectWrapper&) = delete;
    EffectWrapper& operator=(const EffectWrapper&) = delete;
    ~EffectWrapper();

    // Each false for a handle that names no parameter of that kind.
    bool SetMatrix(uint32_t handle, const GMatrix& m);
    bool SetVector(uint32_t handle, const GVector4& v);
    bool SetTexture(uint32_t handle, ITexture* texture); // counted
    bool SetTechnique(uint32_t handle);

    // Opens the technique: its number of passes (1), or 0 when one is open already or no
    // technique is set. The device draws with the open technique.
    uint32_t Begin(uint32_t flags);
    bool BeginPass(uint32_t pass);
    void EndPass();
    void End();
    bool IsOpen() const { return m_bOpen; }
    bool IsInPass() const { return m_bInPass; }

    uint32_t GetTechnique() const { return m_technique; }
    const GMatrix& GetMatrix() const { return m_matrix; }
    const GVector4& GetColourMultiplier() const { return m_colour; }
    ITexture* GetTexture() const { return m_pTexture; }
    const GVector4& GetMask(uint32_t i) const { return m_mask[i < 3 ? i : 0]; }
    bool IsTexturedTechnique() const
    {
        return m_technique == kTechniqueTextured || m_technique == kTechniqueTexturedMask;
    }
    bool IsMaskTechnique() const
    {
        return m_technique == kTechniqueTexturedMask || m_technique == kTechniqueUntexturedMask;
    }

private:
    CRenderDevice* m_pDevice;
    GMatrix m_matrix = GMatrix::IDENTITY;
    GVector4 m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    ITexture* m_pTexture = nullptr;
    GVector4 m_mask[3];
    uint32_t m_technique = 0;
    bool m_bOpen = false;
    bool m_bInPass = false;
};

} // namespace ZUN
