/*
 * Builds a grid and a sampled curve as vertex arrays and draws them through the movie's renderer.
 * The grid is made once in the constructor, while Update recomputes the transform and the curve,
 * and the draw hook only reads what Update left. SetSamples just stores values, so they reach the
 * screen after the next Update. Separately, the hook holds one reference to a sprite from the
 * binding until the object is left.
 */
#include "game/menu/views/GraphDrawer.h"

#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/Rect.h"
#include "ui/render/MT_Renderer.h"
#include "ui/render/Renderer.h"
#include "ui/render/TextureEntry.h"
#include "ui/render/TextureManager.h"

static_assert(sizeof(ZUN::GVector2) == 2 * sizeof(float), "the renderer reads vertex pairs as floats");

// A missing target or movie ends as a null renderer, which Draw turns down.
bool GraphDrawer::GraphDrawerDraw::PreDraw(float)
{
    CXR_ZPlacedObj* target = GetTarget();
    CXR_ZFlashFile* movie = target ? target->GetMovie() : nullptr;
    return Draw(movie ? movie->GetRenderer() : nullptr);
}

bool GraphDrawer::GraphDrawerDraw::Draw(UI::MT_Renderer* renderer) const
{
    const GraphDrawer& g = *m_pOwner;
    // Before the first update the transform is still the identity, so the graph would not be
    // fitted to its object. Returning here also keeps the push and the pop below paired.
    if (!renderer || !g.m_bInitialised) return false;
    renderer->PushTransform(g.m_oTransform);
    // An empty curve has no arrays to index. The grids need no such test, since the constructor
    // always fills them with 42 and 26 vertices.
    if (g.m_oCurve.count > 0)
        renderer->DrawVertices(UI::Renderer::kLineStrip, &g.m_oCurve.positions[0].x, &g.m_oCurve.texCoords[0].x,
                               g.m_oCurve.colours.get(), uint32_t(g.m_oCurve.count), nullptr, nullptr);
    for (const VertexSet* grid : {&g.m_oVertical, &g.m_oHorizontal})
        renderer->DrawVertices(UI::Renderer::kLineList, &grid->positions[0].x, &grid->texCoords[0].x,
                               grid->colours.get(), uint32_t(grid->count), nullptr, nullptr);
    renderer->PopTransform();
    return false;
}

void GraphDrawer::GraphDrawerDraw::TakeMarker(CXR_ZFlashFile* movie)
{
    // A reference from an earlier binding goes back first, to the movie it was taken from, before
    // that movie is forgotten.
    ReleaseMarker();
    m_pMovie = movie;
    UI::TextureManager* textures = movie ? movie->GetTextureManager() : nullptr;
    // Acquired, not only found: the release on leaving then gives back this reference alone
    // and never takes the sprite from the movie's other users (the track map's markers).
    m_pMarker = textures ? textures->AcquireTexture(ZUN::CObjectId(kMarkerSprite)) : nullptr;
}

// The pointers are cleared at the end, so Deactivate and Unregister may both call this and the
// reference is still given back only once.
void GraphDrawer::GraphDrawerDraw::ReleaseMarker()
{
    UI::TextureManager* textures = m_pMovie ? m_pMovie->GetTextureManager() : nullptr;
    if (m_pMarker && textures) textures->ReleaseTexture(ZUN::CObjectId(kMarkerSprite));
    m_pMarker = nullptr;
    m_pMovie = nullptr;
}

// The new arrays start zeroed and the old contents are dropped, not copied. The grids rely on
// this: their texture coordinates are never written.
void GraphDrawer::VertexSet::Allocate(size_t n)
{
    count = n;
    positions = std::make_unique<ZUN::GVector2[]>(n);
    texCoords = std::make_unique<ZUN::GVector2[]>(n);
    colours = std::make_unique<uint32_t[]>(n);
}

GraphDrawer::GraphDrawer(const char* objectName) : Widgets::Widget(objectName)
{
    m_oTransform.SetIdentity();
    // Each line a pair of vertices; every fourth line is a major one.
    m_oVertical.Allocate(2 * kVerticalLines);
    // Lines run from x = -250 (k = 0) through 0 (k = 10) to 250 (k = 20); the major ones are 100
    // units apart.
    for (int k = 0; k < kVerticalLines; ++k) {
        const float x = kGridStep * float(k) + kOriginX;
        m_oVertical.positions[2 * k] = {x, kOriginY};
        m_oVertical.positions[2 * k + 1] = {x, -kOriginY};
        m_oVertical.colours[2 * k] = m_oVertical.colours[2 * k + 1] = k % 4 == 0 ? kMajorColour : kMinorColour;
    }
    m_oHorizontal.Allocate(2 * kHorizontalLines);
    // Thirteen lines from y = -150 (k = 0) to 150 (k = 12).
    for (int k = 0; k < kHorizontalLines; ++k) {
        const float y = kGridStep * float(k) + kOriginY;
        m_oHorizontal.positions[2 * k] = {kOriginX, y};
        m_oHorizontal.positions[2 * k + 1] = {-kOriginX, y};
        m_oHorizontal.colours[2 * k] = m_oHorizontal.colours[2 * k + 1] = k % 4 == 0 ? kMajorColour : kMinorColour;
    }
}

void GraphDrawer::OnAttached()
{
    Widgets::Widget::OnAttached();
    CXR_ZPlacedObj* object = GetObject();
    m_oDraw.TakeMarker(object ? object->GetMovie() : nullptr);
}

void GraphDrawer::Deactivate()
{
    m_oDraw.ReleaseMarker();
    Widgets::Widget::Deactivate();
}

void GraphDrawer::Unregister(CXR_ZPlacedObj* object)
{
    m_oDraw.ReleaseMarker();
    Widgets::Widget::Unregister(object);
}

void GraphDrawer::Update(float)
{
    m_bInitialised = true;
    CXR_ZRect bounds;
    GetLocalBounds(&bounds);
    // An object 251 wide and 600 high gives scales of 0.5 and 2; the two axes stretch
    // independently.
    m_fScaleX = bounds.Width() / kWidth;
    m_fScaleY = bounds.Height() / kHeight;
    // Graph point (-250, -150) on the object's origin, the graph over its width and height.
    ZUN::GMatrix shift, scale, world;
    shift.SetIdentity();
    shift.SetTranslation(ZUN::GVector3{-kOriginX, -kOriginY, 0.0f});
    scale.SetIdentity();
    scale(0, 0) = m_fScaleX;
    scale(1, 1) = m_fScaleY;
    world.SetIdentity();
    if (CXR_ZPlacedObj* object = GetObject()) {
        object->UpdateWorldTransform();
        object->ComputeWorldMatrix(world);
    }
    // The order matters: the shift is in graph units, so it comes before the scale, and the
    // object's world matrix comes last. Graph point (0, 0) moves to (250, 150), and a scale of 0.5
    // on both axes makes that (125, 75).
    ZUN::GMatrix::Multiply(m_oTransform, shift, scale);
    ZUN::GMatrix::Multiply(m_oTransform, m_oTransform, world);

    const size_t n = m_aSamples.size();
    if (n == 0) return;
    uint32_t curve = kCurveColour;
    CXR_ZFlashFile* movie = GetObject() ? GetObject()->GetMovie() : nullptr;
    if (CXR_ZPlayer* player = movie ? movie->GetPlayer() : nullptr)
        player->GetColorsDictionary().Find(ZUN::CObjectId(kCurveColourName), &curve);
    // The count is the last curve's size, not the arrays' capacity. Going from 100 samples to 50
    // keeps the arrays; going on to 80 makes new ones. The count never exceeds what was allocated,
    // so the loop below stays inside.
    if (n > m_oCurve.count) {
        m_oCurve.Allocate(n);
        ++m_uiCurveAllocations;
    }
    m_oCurve.count = n;
    for (size_t i = 0; i < n; ++i) {
        // Sample 0 lands at y = 150, 0.5 at 0 and 1 at -150. As i / n stays below 1, four samples
        // get x = -150, -75, 0 and 75.
        m_oCurve.positions[i] = {(float(i) / float(n) - 0.5f) * kHeight, (0.5f - m_aSamples[i]) * kHeight};
        m_oCurve.texCoords[i] = {0.0f, 0.0f};
        m_oCurve.colours[i] = curve;
    }
}
