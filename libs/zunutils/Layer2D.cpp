/*
 * Loads a flat layer's picture and settings from an XML element and blends the picture over the
 * render target bound on the device. Render hands the picture to BlendPicture, which the projected
 * layers also use with a texture of their own. A normal blend is one draw; a multiplying one takes
 * two, first into a target borrowed from the composed texture and then over the painting. The
 * layer holds a reference to its picture, while the effect, the device and the borrowed target
 * belong to others.
 */
#include "libs/zunutils/Layer2D.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/StringRoutines.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/zunutils/ComposedTexture.h"
#include "libs/zunutils/ComposedTextureRender.h"
#include "libs/zunutils/DrawTexturedQuad2d.h"
#include "libs/zunutils/RenderStateCodes.h"
#include "platform/render/Material.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/Texture.h"

namespace {

// What the device's texture loading is asked for pictures: their usage and filtering.
constexpr uint32_t kPictureUsage = 4;
constexpr uint32_t kPictureFilter = 3;

bool HasLayerAttribute(const CXR_XmlElement* element, const char* name)
{
    return element && element->FindAttribute(std::string_view(name)) != nullptr;
}

// "r,g,b" as integers in C notation (decimal, 0x hexadecimal, 0 octal), each a byte.
bool ReadColour(const std::string& text, ZUN::GColor& out)
{
    long values[3];
    const char* p = text.c_str();
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            while (*p == ' ' || *p == '\t') ++p;
            if (*p++ != ',') return false;
        }
        char* end = nullptr;
        // strtol sets errno on overflow but does not reset it on success, so an old ERANGE would
        // reject a good number.
        errno = 0;
        values[i] = std::strtol(p, &end, 0);
        if (end == p || errno == ERANGE || values[i] < 0 || values[i] > 255) return false;
        p = end;
    }
    // The colour's fields run blue, green, red, alpha, so the numbers go in backwards: "255,128,0"
    // becomes {0, 128, 255, 255}. It is written only after all three are read, so bad text leaves
    // the caller's colour alone.
    out = ZUN::GColor{static_cast<uint8_t>(values[2]), static_cast<uint8_t>(values[1]), static_cast<uint8_t>(values[0]),
                      255};
    return true;
}

} // namespace

bool NormalizeTexturePath(std::string& path)
{
    if (path.empty()) return true;
    // Work goes on in a copy, so that a refusal halfway leaves the caller's path untouched.
    std::string p = path;
    for (char& c : p)
        if (c == '\\') c = '/';
    std::string drive;
    // The drive is set aside so that a ".." cannot remove it: "C:/a/../b.tga" becomes "C:/b.tga".
    if (p.size() >= 2 && p[1] == ':') {
        drive = p.substr(0, 2);
        p.erase(0, 2);
    }
    const size_t cut = p.find_last_of('/');
    const std::string file = cut == std::string::npos ? p : p.substr(cut + 1);
    const std::string folder = cut == std::string::npos ? std::string() : p.substr(0, cut);
    std::vector<std::string> names;
    // The folder names form a stack that ".." pops: "cars/red/../blue/logo.tga" leaves "cars" and
    // "blue", giving "cars/blue/logo.tga".
    if (cut != std::string::npos) {
        size_t start = 0;
        for (;;) {
            const size_t slash = folder.find('/', start);
            const std::string name = folder.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            if (name == "..") {
                if (names.empty()) return false;
                names.pop_back();
            } else if (name != ".") {
                // An empty name is kept as well: "/a/b.tga" yields "" and "a", and joining them
                // brings the leading slash back.
                names.push_back(name);
            }
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
    }
    std::string result = drive;
    for (const std::string& name : names) result += name + "/";
    path = result + file;
    return true;
}

std::string CLayer2D::AttributeText(const CXR_XmlElement* element, const char* name)
{
    const char16_t* value = element ? element->FindAttribute(std::string_view(name)) : nullptr;
    return value ? ZUN::ConstructNarrowFromWide(value) : std::string();
}

CLayer2D::~CLayer2D() { ZUN::ObjectRef::Release(m_pTexture); }

void CLayer2D::SetTexture(ZUN::ITexture* texture) { ZUN::AssignRef(m_pTexture, texture); }

// The picture is shared by reference, not duplicated. A derived Clone calls this first and then
// copies the fields it adds.
void CLayer2D::CopySettingsTo(CLayer2D& other) const
{
    other.m_bEnabled = m_bEnabled;
    other.m_iBlendMode = m_iBlendMode;
    other.m_color = m_color;
    other.SetTexture(m_pTexture);
}

CLayer2D* CLayer2D::Clone() const
{
    auto* copy = MemNew<CLayer2D>();
    if (copy) CopySettingsTo(*copy);
    return copy;
}

// A flat layer's picture is ready as loaded, so there is nothing to render beforehand.
void CLayer2D::Prepare(CComposedTexture*, CComposedTextureRender*) {}

void CLayer2D::Render(CComposedTexture* texture, CComposedTextureRender* renderer)
{
    BlendPicture(m_pTexture, renderer, texture);
}

ZUN::ITexture* CLayer2D::LoadPicture(const CXR_XmlElement* element, const char* attribute, const char* baseFolder,
                                     TextureLoader* loader)
{
    if (!loader || !HasLayerAttribute(element, attribute)) return nullptr;
    const std::string value = AttributeText(element, attribute);
    std::string path = std::string(baseFolder ? baseFolder : "") + value + ".tga";
    if (!NormalizeTexturePath(path)) return nullptr;
    // A value "flags\star" loads the file "flags/star.tga" below the base folder under the name
    // "star".
    const size_t cut = value.find_last_of('\\');
    const std::string name = cut == std::string::npos ? value : value.substr(cut + 1);
    return loader->LoadTexture(path.c_str(), name.c_str(), kPictureUsage, kPictureFilter);
}

bool CLayer2D::LoadFromXml(const CXR_XmlElement* element, const char*  baseFolder, TextureLoader* loader)
{
    // The picture is the one thing required; without it the layer is left exactly as it was.
    ZUN::ITexture* picture = LoadPicture(element, "texture", baseFolder, loader);
    if (!picture) return false;
    SetTexture(picture);
    // SetTexture gave the layer its own reference, so the one LoadTexture handed over is returned
    // here.
    ZUN::ObjectRef::Release(picture);
    m_name = AttributeText(element, "name");
    if (HasLayerAttribute(element, "blend")) {
        // The comparison is case-sensitive, and other text gives kBlendOther, which BlendPicture
        // does not draw. Without the attribute the mode stays as it was.
        const std::string blend = AttributeText(element, "blend");
        m_iBlendMode = blend == "Normal" ? kBlendNormal : blend == "Multiply" ? kBlendMultiply : kBlendOther;
    }
    // The result is not looked at: unreadable text keeps the former colour, white on a new layer,
    // and the load still succeeds.
    if (HasLayerAttribute(element, "color")) ReadColour(AttributeText(element, "color"), m_color);
    m_bEnabled = true;
    return true;
}

namespace {

// The picture drawn once through the blend effect over the whole bound target, each texel of
// the target taking the picture's texel under its centre.
void DrawThroughBlend(ZUN::Material* blend, ZUN::CRenderDevice* device, ZUN::ITexture* picture, ZUN::GColor colour,
                      ZUN::CRenderDeviceStateContext& states)
{
    // Both early returns leave before a pass is open, so EndPass and End run only after their
    // BeginPass and Begin.
    if (!blend->SetTechniqueByName("Normal")) return;
    if (blend->Begin(&states) == 0) return;
    blend->BeginPass(0);
    DrawTexturedQuad2d(device, picture, 0, 0, 1, 1, 0, 0, 1, 1, colour, 1, 1, 1, 2, 2, false, &states);
    blend->EndPass();
    blend->End();
}

} // namespace

void CLayer2D::BlendPicture(ZUN::ITexture* picture, CComposedTextureRender* renderer, CComposedTexture* owner) const
{
    using namespace RenderStateCodes;
    ZUN::Material* blend = renderer ? renderer->GetBlendEffect() : nullptr;
    ZUN::CRenderDevice* device = renderer ? renderer->GetDevice() : nullptr;
    if (!blend || !device) return;
    ZUN::CRenderDeviceStateContext states(device);
    blend->SetUnknownResource(ZUN::Graphics::ParamSemantic("g_Pass0_Texture"), picture);
    // Bytes are scaled to 0..1 for the effect: 255 gives 1.0 and 51 gives 0.2.
    const float colour[4] = {m_color.r / 255.0f, m_color.g / 255.0f, m_color.b / 255.0f, m_color.a / 255.0f};
    blend->SetUnknownParamRaw(ZUN::Graphics::ParamSemantic("g_v4MultiplyColor"), colour, sizeof(colour));
    const ZUN::Graphics::ParamSemantic flip("g_fFlipY");
    if (blend->HasUnknownParam(flip)) {
        const float zero = 0.0f;
        blend->SetUnknownParamRaw(flip, &zero, sizeof(zero));
    }
    // Any blend but "Normal" and "Multiply" begins no technique and draws nothing.
    if (m_iBlendMode != kBlendNormal && m_iBlendMode != kBlendMultiply) return;
    if (m_iBlendMode == kBlendNormal) {
        DrawThroughBlend(blend, device, picture, m_color, states);
        return;
    }
    // "Multiply" by the picture's coverage: the painting times the tinted picture where it
    // covers, untouched where it does not. The factor, the tinted picture laid over white by
    // its coverage, is drawn into a target of the painting's size first (the composed
    // texture's, kept for its next paint), then the painting is multiplied by it; its
    // coverage grows by the picture's as the caller's blending says.
    ZUN::ITexture* painting = device->GetBoundColor(0);
    // Only the multiplying path needs the owner, for its target; a normal blend has already
    // returned and works without one.
    if (!painting || !owner) return;
    ZUN::ITexture* factor = owner->GetMultiplyTarget(painting->GetWidth(), painting->GetHeight());
    if (!factor) return;
    {
        ZUN::CRenderDeviceTargetContext targets(device);
        ZUN::CRenderDeviceStateContext over(device);
        // Read before the factor is bound, to be put back once the caller's target is bound again.
        const ZUN::SViewport callers = device->GetViewport();
        targets.SetRenderTarget(factor, nullptr);
        // Binding keeps the viewport the caller had: the factor is covered whole.
        ZUN::SViewport whole;
        whole.Width = factor->GetWidth();
        whole.Height = factor->GetHeight();
        device->SetViewport(whole);
        // White with zero alpha: where the picture covers nothing the factor stays 1, and
        // multiplying by it leaves the painting unchanged.
        device->ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0x00FFFFFFu), 1.0f, 0);
        // Colour becomes picture * a + white * (1 - a). A tinted channel of 0.4 at coverage 0.5
        // gives 0.2 + 0.5 = 0.7, and a painting of 0.6 then ends at 0.42.
        over.SetRenderState(kBlend, kBlendEnable, 1);
        over.SetRenderState(kBlend, kBlendSource, kSourceAlpha);
        over.SetRenderState(kBlend, kBlendDestination, kInverseSourceAlpha);
        // Alpha is blended by its own factors so that the target receives the coverage itself: 0.5
        // * 1 + 0 * 0.5 = 0.5. With the colour factors it would be 0.5 * 0.5 = 0.25.
        over.SetRenderState(kBlend, kBlendSeparateAlpha, 1);
        over.SetRenderState(kBlend, kBlendAlphaSource, kOne);
        over.SetRenderState(kBlend, kBlendAlphaDestination, kInverseSourceAlpha);
        // Alpha has to be written too, and the alpha test is off so that faintly covered texels
        // still reach the factor.
        over.SetRenderState(kPixelTest, kColourWrite, kWriteAll);
        over.SetRenderState(kPixelTest, kAlphaTest, 0);
        DrawThroughBlend(blend, device, picture, m_color, over);
        // The contexts close in the reverse order of their making. The viewport was set on the
        // device directly, so it is restored by hand, after the caller's target is back.
        over.Close();
        targets.Close();
        device->SetViewport(callers);
    }
    states.SetRenderState(kBlend, kBlendEnable, 1);
    states.SetRenderState(kBlend, kBlendSource, kMultiply);
    // A destination factor of zero keeps the old painting from being added, so that only the
    // product remains.
    states.SetRenderState(kBlend, kBlendDestination, kZero);
    blend->SetUnknownResource(ZUN::Graphics::ParamSemantic("g_Pass0_Texture"), factor);
    // The tint is already in the factor; white here and in the draw's colour keeps it from being
    // applied twice.
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    blend->SetUnknownParamRaw(ZUN::Graphics::ParamSemantic("g_v4MultiplyColor"), white, sizeof(white));
    DrawThroughBlend(blend, device, factor, ZUN::GColor::FromARGB(0xFFFFFFFFu), states);
    // The factor is drawn into again by the next multiplying layer, so it must not stay bound as a
    // texture to read.
    blend->SetUnknownResource(ZUN::Graphics::ParamSemantic("g_Pass0_Texture"), nullptr);
}
