// Clipped images: the cut copy of the shape's rectangle, rebuilt only when the shape changes.
#include "libs/widget/ClippedImage.h"

#include <algorithm>
#include <cstring>

#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Shape.h"
#include "libs/widget/DataRequesterFunctor.h"
#include "libs/widget/TryGetValue.h"
#include "platform/engine/Log.h"
#include "ui/render/MT_Renderer.h"

namespace Widgets {

namespace {
// The rectangle of a fill mesh: two triangles.
constexpr uint32_t kRectangleVertices = 6;
} // namespace

ClippedImage::ClippedImage(const char* name, bool directionY, uint8_t stretchDirections)
    : Image(name), m_bDirectionY(directionY), m_uiStretch(stretchDirections)
{
    ZUN_CHECK(stretchDirections != 0, "Widgets::ClippedImage::ClippedImage",
              "No direction flag set for stretching; no stretch will be performed. Why not to use an Image instead?");
}

ClippedImage::~ClippedImage() { ReleaseObject(); }

bool ClippedImage::Attach(CXR_ZPlacedObj* object)
{
    if (!Image::Attach(object)) return false;
    m_bChanged = true;
    return true;
}

void ClippedImage::Unregister(CXR_ZPlacedObj* object)
{
    // The source mesh belongs to the movie the object leaves with.
    m_pSource = nullptr;
    Image::Unregister(object);
}

void ClippedImage::SetPercentage(float x, float y)
{
    m_fFractionX = x;
    m_fFractionY = y;
    m_bChanged = true;
}

bool ClippedImage::SetStretchDirectionByName(const char* word)
{
    if (!word) return false;
    if (std::strcmp(word, "Y") == 0) m_uiStretch = kVertical;
    else if (std::strcmp(word, "X") == 0) m_uiStretch = kHorizontal;
    else if (std::strcmp(word, "XY") == 0 || std::strcmp(word, "YX") == 0) m_uiStretch = kVertical | kHorizontal;
    else return false;
    return true;
}

void ClippedImage::ApplyClip()
{
    if (CXR_ZPlacedObj* object = GetObject()) {
        auto* shape = dynamic_cast<CXR_ZShape*>(object->GetCharacter());
        const CXR_ZMesh* first = shape && !shape->GetFillMeshes().empty() ? &shape->GetFillMeshes()[0] : nullptr;
        if (first && (first != m_pSource || !m_pCopy)) {
            m_pSource = first;
            m_pCopy = std::make_unique<CXR_ZMesh>(*first);
        }
    }
    if (!m_pCopy || !m_pSource) return;
    const std::vector<ZUN::GVector2>& p = m_pSource->GetPositions();
    // Only a rectangle is cut; any other mesh is shown whole.
    if (p.size() < kRectangleVertices || m_pCopy->GetPositions().size() != p.size()) return;
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const ZUN::GVector2& v : p) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    const float w = maxX - minX, h = maxY - minY;
    if (!(w > 0.0f) || !(h > 0.0f)) return;
    // The corners are found by position, whatever order the mesh lists them in: the left
    // edge moves right (the bar fills from the right), the top edge moves down (the gauge
    // fills upwards) or, with directionY, the bottom edge moves up. Each direction moves only
    // its own coordinate, so both cuts apply together.
    const bool horizontal = (m_uiStretch & kHorizontal) != 0, vertical = (m_uiStretch & kVertical) != 0;
    const float cutX = minX + w * (1.0f - m_fFractionX);
    const float cutY = m_bDirectionY ? maxY - h * (1.0f - m_fFractionY) : minY + h * (1.0f - m_fFractionY);
    for (uint32_t i = 0; i < p.size(); ++i) {
        ZUN::GVector2 q = p[i];
        if (horizontal && q.x == minX) q.x = cutX;
        if (vertical && (m_bDirectionY ? q.y == maxY : q.y == minY)) q.y = cutY;
        m_pCopy->SetPosition(i, q);
    }
    // The texture coordinates follow the corners, so the picture is cut rather than squeezed:
    // they are an affine function of the position over the rectangle.
    const std::vector<ZUN::GVector2>& uv = m_pSource->GetShownUvs();
    if (m_bKeepTextureCoordinates || !m_pSource->GetTexture() || uv.size() != p.size()) {
        m_bChanged = false;
        return;
    }
    auto corner = [&](float x, float y) -> const ZUN::GVector2* {
        for (uint32_t i = 0; i < p.size(); ++i)
            if (p[i].x == x && p[i].y == y) return &uv[i];
        return nullptr;
    };
    const ZUN::GVector2* topLeft = corner(minX, minY);
    const ZUN::GVector2* topRight = corner(maxX, minY);
    const ZUN::GVector2* bottomLeft = corner(minX, maxY);
    if (topLeft && topRight && bottomLeft) {
        const std::vector<ZUN::GVector2>& c = m_pCopy->GetPositions();
        for (uint32_t i = 0; i < c.size(); ++i) {
            const float s = (c[i].x - minX) / w, t = (c[i].y - minY) / h;
            m_pCopy->SetShownUv(i, {topLeft->x + (topRight->x - topLeft->x) * s + (bottomLeft->x - topLeft->x) * t,
                                    topLeft->y + (topRight->y - topLeft->y) * s + (bottomLeft->y - topLeft->y) * t});
        }
    }
    m_bChanged = false;
}

bool ClippedImage::ClippedImageDraw::PreDraw(float)
{
    CXR_ZPlacedObj* target = GetTarget();
    CXR_ZMesh* copy = m_pOwner ? m_pOwner->m_pCopy.get() : nullptr;
    if (!copy || !target) return false;
    CXR_ZFlashFile* movie = target->GetMovie();
    UI::MT_Renderer* renderer = movie ? movie->GetRenderer() : nullptr;
    if (!renderer) return false;
    const CXR_ZColorTransform& colour = target->GetEffectiveColorTransform();
    renderer->PushTransform(target->GetWorldMatrix());
    copy->Draw(renderer, !colour.IsIdentity(), colour, nullptr);
    renderer->PopTransform();
    return false;
}

void ClippedImage::RegisterDataProperties()
{
    Image::RegisterDataProperties();
    using Functor = DataView::DataRequesterFunctor<ClippedImage>;
    AddDataRequester(ZUN::CObjectId("Percentage"), std::make_unique<Functor>(this, &ClippedImage::OnPercentageData));
    AddDataRequester(ZUN::CObjectId("StretchDirection"),
                     std::make_unique<Functor>(this, &ClippedImage::OnStretchDirectionData));
}

bool ClippedImage::OnPercentageData(DataView::IModel* model)
{
    ZUN::GVector2 v;
    if (DataView::TryGetValue(model, &v)) SetPercentage(v.x, v.y);
    return false;
}

bool ClippedImage::OnStretchDirectionData(DataView::IModel* model)
{
    bool v = false;
    if (DataView::TryGetValue(model, &v)) m_bDirectionY = v;
    return false;
}

} // namespace Widgets
