/*
 * Loads a projected layer and connects the two steps that draw it: Prepare has the composed
 * texture render the projection, and Render blends the work target through the base class. Prepare
 * acts only on layers not blended normally, so for a normal one m_pWorkTarget must be set by other
 * means before Render. The layer holds references to its picture and mask but none to the work
 * target.
 */
#include "libs/zunutils/Layer3D.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/StringRoutines.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/zunutils/ComposedTexture.h"
#include "platform/render/Texture.h"

namespace {

// Setting bit 0x20 lowers ASCII capitals, so "True" and "TRUE" pass, while "1" or " true" read as
// false.
bool IsTrue(const std::string& text)
{
    if (text.size() != 4) return false;
    const char* t = "true";
    for (size_t i = 0; i < 4; ++i)
        if ((text[i] | 0x20) != t[i]) return false;
    return true;
}

// Twelve numbers separated by ',': x, y, z of the projector's four rows. Anything else,
// or a number that is not finite, leaves the projector as it was.
bool ReadProjector(const std::string& text, ZUN::GMatrix& out)
{
    float v[12];
    const char* p = text.c_str();
    for (int i = 0; i < 12; ++i) {
        if (i > 0) {
            while (*p == ' ' || *p == '\t') ++p;
            if (*p++ != ',') return false;
        }
        char* end = nullptr;
        v[i] = std::strtof(p, &end);
        if (end == p || !std::isfinite(v[i])) return false;
        p = end;
    }
    // The fourth column keeps the identity's 0, 0, 0, 1. Numbers 10 to 12 (v[9] to v[11]) land in
    // the last row, the box's centre.
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) m.m[row][col] = v[row * 3 + col];
    out = m;
    return true;
}

} // namespace

CLayer3D::~CLayer3D() { ZUN::ObjectRef::Release(m_pMask); }

void CLayer3D::SetMask(ZUN::ITexture* mask) { ZUN::AssignRef(m_pMask, mask); }

CLayer2D* CLayer3D::Clone() const
{
    auto* copy = MemNew<CLayer3D>();
    if (!copy) return nullptr;
    CopySettingsTo(*copy);
    copy->m_projector = m_projector;
    // Copied as a plain pointer, so the clone does not keep the target alive.
    copy->m_pWorkTarget = m_pWorkTarget;
    copy->m_bTileU = m_bTileU;
    copy->m_bTileV = m_bTileV;
    copy->SetMask(m_pMask);
    return copy;
}

void CLayer3D::Prepare(CComposedTexture* texture, CComposedTextureRender* renderer)
{
    if (texture && m_iBlendMode != kBlendNormal) texture->RenderProjection(this, renderer);
}

void CLayer3D::Render(CComposedTexture* texture, CComposedTextureRender* renderer)
{
    BlendPicture(m_pWorkTarget, renderer, texture);
}

bool CLayer3D::LoadFromXml(const CXR_XmlElement* element, const char* baseFolder, TextureLoader* loader)
{
    if (!CLayer2D::LoadFromXml(element, baseFolder, loader)) return false;
    // The base load has just enabled the layer; it is switched off again so that a missing mask
    // leaves it disabled, though its picture and settings are already replaced.
    m_bEnabled = false;
    ZUN::ITexture* mask = LoadPicture(element, "mask", baseFolder, loader);
    if (!mask) return false;
    SetMask(mask);
    ZUN::ObjectRef::Release(mask);
    m_bTileU = m_bTileV = false;
    // "tile" sets both axes and must be read first, since the two below override one axis each:
    // tile="true" with tileV="false" repeats along x only.
    if (element->FindAttribute(std::string_view("tile"))) m_bTileU = m_bTileV = IsTrue(AttributeText(element, "tile"));
    if (element->FindAttribute(std::string_view("tileU"))) m_bTileU = IsTrue(AttributeText(element, "tileU"));
    if (element->FindAttribute(std::string_view("tileV"))) m_bTileV = IsTrue(AttributeText(element, "tileV"));
    if (element->FindAttribute(std::string_view("matrix"))) ReadProjector(AttributeText(element, "matrix"), m_projector);
    m_bEnabled = GetTexture() && m_pMask;
    return true;
}
