/*
 * Draws 2D geometry with four built-in GLSL programs, textured or plain, masked or not, chosen by
 * technique handle. Setters store the matrix, colours and texture by parameter handle and return
 * false for a handle they don't take. A draw runs SetTechnique, Begin, BeginPass, EndPass, End;
 * between Begin and End the wrapper is the device's active effect, if it has a device.
 */
#include "platform/render/EffectWrapper.h"

#include "platform/render/RenderDevice.h"

namespace ZUN {

namespace {

// The position multiplies from the left, as a row vector, so a translation belongs in the matrix's
// fourth row. The swizzle swaps red and blue.
const char kVertex[] = R"(in vec3 inPosition;
in vec2 inTexCoord0;
in vec4 inColour;
uniform mat4 Matrix;
out vec2 uv;
out vec4 colour;
void main()
{
    gl_Position = vec4(inPosition, 1.0) * Matrix;
    uv = inTexCoord0;
    colour = inColour.bgra;
}
)";

// The fragment stage of every technique; TEXTURED and MASKED pick what it does.
const char kFragment[] = R"(in vec2 uv;
in vec4 colour;
uniform vec4 ColourMultiplier;
uniform vec4 Mask0;
uniform vec4 Mask1;
uniform vec4 Mask2;
uniform sampler2D Texture;
out vec4 fragColour;
void main()
{
#if TEXTURED
    vec4 source = texture(Texture, uv);
#else
    vec4 source = vec4(1.0);
#endif
#if MASKED
    vec4 weights = TEXTURED != 0 ? source : colour;
    vec3 rgb = Mask0.rgb * weights.r + Mask1.rgb * weights.g + Mask2.rgb * weights.b;
    fragColour = vec4(rgb, weights.a * colour.a) * ColourMultiplier;
#else
    fragColour = source * colour * ColourMultiplier;
#endif
}
)";

// Both defines are written even when 0, since the masked branch uses TEXTURED in an ordinary
// expression that would not compile without it.
CEffect::Program MakeProgram(bool textured, bool masked)
{
    CEffect::Program p;
    p.file = "Default2d.glsl";
    p.defines = {{"TEXTURED", textured ? "1" : "0"}, {"MASKED", masked ? "1" : "0"}};
    p.vertex = kVertex;
    p.fragment = kFragment;
    return p;
}

} // namespace

const CEffect::Program* EffectWrapper::GetProgram(uint32_t technique)
{
    // The order must follow the technique handles: kTechniqueTextured + 2 picks entry 2, textured
    // and masked. Built on the first call, the table keeps returned pointers valid.
    static const CEffect::Program kPrograms[4] = {MakeProgram(true, false), MakeProgram(false, false),
                                                   MakeProgram(true, true), MakeProgram(false, true)};
    return technique >= kTechniqueTextured && technique < kTechniqueReserved
               ? &kPrograms[technique - kTechniqueTextured]
               : nullptr;
}

EffectWrapper::~EffectWrapper() { ObjectRef::Release(m_pTexture); }

bool EffectWrapper::SetMatrix(uint32_t handle, const GMatrix& m)
{
    if (handle != kParamMatrix) return false;
    m_matrix = m;
    return true;
}

bool EffectWrapper::SetVector(uint32_t handle, const GVector4& v)
{
    if (handle == kParamColourMultiplier) {
        m_colour = v;
        return true;
    }
    // Relies on consecutive mask handles: kParamMask0 + 1 writes m_mask[1].
    if (handle >= kParamMask0 && handle <= kParamMask2) {
        m_mask[handle - kParamMask0] = v;
        return true;
    }
    return false;
}

bool EffectWrapper::SetTexture(uint32_t handle, ITexture* texture)
{
    if (handle != kParamTexture) return false;
    AssignRef(m_pTexture, texture);
    return true;
}

bool EffectWrapper::SetTechnique(uint32_t handle)
{
    if (handle < kTechniqueTextured || handle > kTechniqueReserved) return false;
    m_technique = handle;
    return true;
}

uint32_t EffectWrapper::Begin(uint32_t)
{
    // Zero passes tells the caller to draw nothing; an effect already open stays open.
    if (m_bOpen || m_technique == 0) return 0;
    m_bOpen = true;
    if (m_pDevice) m_pDevice->SetActiveEffect(this);
    return 1;
}

bool EffectWrapper::BeginPass(uint32_t pass)
{
    if (!m_bOpen || m_bInPass || pass != 0) return false;
    m_bInPass = true;
    return true;
}

void EffectWrapper::EndPass() { m_bInPass = false; }

void EffectWrapper::End()
{
    m_bInPass = false;
    // An unmatched End stops here, leaving the device's active effect alone.
    if (!m_bOpen) return;
    m_bOpen = false;
    if (m_pDevice) m_pDevice->SetActiveEffect(nullptr);
}

} // namespace ZUN
