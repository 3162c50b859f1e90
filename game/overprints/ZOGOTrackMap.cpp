/*
 * Turns the player's position and heading into texture coordinates for a fixed window, so the
 * picture slides and rotates while the window's vertices stay put. The textures are loaded first,
 * then SetTrack reads the description and opens the gate for drawing; Update lays the window out
 * once and refills the coordinate and marker arrays, which Draw hands to the renderer unchanged.
 * The turn found in Update is shared: MapOffset applies it to the picture and the marker loop
 * applies its inverse to the other cars.
 */
#include "game/overprints/ZOGOTrackMap.h"

#include <cmath>
#include <cstring>
#include <string>

#include "libs/genericlib/PathUtils.h"
#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/Rect.h"
#include "platform/engine/Log.h"
#include "ui/render/MT_Renderer.h"
#include "ui/render/Renderer.h"
#include "ui/render/TextureEntry.h"
#include "ui/render/TextureManager.h"

static_assert(sizeof(ZUN::GVector2) == 2 * sizeof(float), "the renderer reads vertex pairs as floats");

void CXR_ZOGOTrackMap::CXR_ZOGO_TrackMapDraw::LoadTextures(UI::TextureManager* textures, const char* name)
{
    // Comes before the name is overwritten, because the release unloads the old set by the name
    // still stored here.
    ReleaseTextures();
    std::strncpy(m_szTextureName, name ? name : "", kNameSize - 1);
    // strncpy writes no terminator when the name fills the space, so a name of 260 or more
    // characters is cut to 259 and closed here.
    m_szTextureName[kNameSize - 1] = '\0';
    m_pTextures = textures;
    if (!textures || !m_szTextureName[0]) return;
    textures->LoadTexture(m_szTextureName, UI::TextureManager::kDefaultKind);
    // The set's base name ("GfxPak/Stage.lib" gives "Stage") names its map picture.
    std::string base;
    GenericLib::SplitPath(m_szTextureName, nullptr, nullptr, &base, nullptr);
    // An empty base name finds nothing: the map is then not drawn.
    if (!base.empty()) textures->FindTexture(ZUN::CObjectId(base.c_str()), &m_pMapSprite);
    textures->FindTexture(ZUN::CObjectId(kMarkerSprite), &m_pMarkerSprite);
}

void CXR_ZOGOTrackMap::CXR_ZOGO_TrackMapDraw::ReleaseTextures()
{
    if (m_pTextures && m_szTextureName[0]) m_pTextures->UnloadTexture(ZUN::CObjectId(m_szTextureName));
    m_pTextures = nullptr;
    m_pMapSprite = nullptr;
    m_pMarkerSprite = nullptr;
}

bool CXR_ZOGOTrackMap::CXR_ZOGO_TrackMapDraw::PreDraw(float)
{
    CXR_ZPlacedObj* target = GetTarget();
    CXR_ZFlashFile* movie = target ? target->GetMovie() : nullptr;
    UI::MT_Renderer* renderer = movie ? movie->GetRenderer() : nullptr;
    return renderer ? Draw(renderer, target->GetWorldMatrix()) : false;
}

bool CXR_ZOGOTrackMap::CXR_ZOGO_TrackMapDraw::Draw(UI::MT_Renderer* renderer, const ZUN::GMatrix& world) const
{
    // Returning before PushTransform keeps the push and pop balanced.
    if (!renderer || !m_bTrackReady || !m_pMapSprite) return false;
    const CXR_ZOGOTrackMap& m = *m_pOwner;
    ZUN::ITexture* map = m_pMapSprite->GetTexture();
    ++m_uiDraws;
    renderer->PushTransform(world);
    // The frame strip (0..9), then the centre (9..12); the picture fills its whole texture.
    renderer->DrawVertices(UI::Renderer::kTriangleStrip, &m.m_aPositions[0].x, &m.m_aTexCoords[0].x, m.m_aColours, 10,
                           map, nullptr);
    // Starting at entry 9 reuses the frame's last vertex as the first of the centre's four, which
    // is why the arrays hold 13 entries and not 14.
    renderer->DrawVertices(UI::Renderer::kTriangleStrip, &m.m_aPositions[9].x, &m.m_aTexCoords[9].x, &m.m_aColours[9],
                           4, map, nullptr);
    if (m_pMarkerSprite) {
        ZUN::ITexture* dot = m_pMarkerSprite->GetTexture();
        for (int i = 0; i < kMarkerSlots; ++i)
            if (m.m_abMarkers[i])
                renderer->DrawVertices(UI::Renderer::kTriangleStrip, &m.m_aMarkers[i][0].x, &m.m_aMarkerTexCoords[0].x,
                                       m.m_aMarkerColours, 4, dot, nullptr);
        if (m.m_bPlayerMarker)
            renderer->DrawVertices(UI::Renderer::kTriangleStrip, &m.m_aPlayerMarker[0].x, &m.m_aMarkerTexCoords[0].x,
                                   m.m_aPlayerColours, 4, dot, nullptr);
    }
    renderer->PopTransform();
    return false;
}

uint32_t CXR_ZOGOTrackMap::FindPlayerColour(CXR_ZFlashFile* movie)
{
    // Find's result is not checked, so the default holds for a missing name only as long as Find
    // leaves argb untouched then.
    uint32_t argb = kPlayerColour;
    if (CXR_ZPlayer* player = movie ? movie->GetPlayer() : nullptr)
        player->GetColorsDictionary().Find(ZUN::CObjectId(kPlayerColourName), &argb);
    return argb;
}

void CXR_ZOGOTrackMap::SetTrack(const char* descriptionFile, uint32_t playerColour)
{
    // A missing description leaves the identity: the map shows what that gives.
    if (descriptionFile) m_oDescription.Load(descriptionFile);
    // Measures how long one world unit along x becomes on the map's ground plane; a length of 0.5
    // gives an inverse scale of 2. This one axis stands for the whole ground, so Update's heading
    // relies on a uniform scale. A zero length falls back to 1 to avoid the division.
    ZUN::GVector3 across{1.0f, 0.0f, 0.0f};
    ZUN::GVector3 mapped;
    across.TransformNormal(mapped, m_oDescription.GetTransform());
    const float ground = std::sqrt(mapped.x * mapped.x + mapped.z * mapped.z);
    m_fInverseScale = ground > 0.0f ? 1.0f / ground : 1.0f;
    for (uint32_t& c : m_aMarkerColours) c = 0xFFFFFFFFu;
    for (uint32_t& c : m_aPlayerColours) c = playerColour;
    m_oDraw.SetTrackReady();
    // The marker's corners in the order a quad's strip takes them.
    if (const UI::TextureEntry* dot = m_oDraw.GetMarkerSprite()) {
        const ZUN::GVector2 corners[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
        for (int i = 0; i < 4; ++i) dot->TransformUV(&m_aMarkerTexCoords[i], corners[i]);
    }
}

void CXR_ZOGOTrackMap::SetLayout(float x, float y, float width, float height)
{
    m_fBorderX = kBorder;
    m_fBorderY = kBorder;
    m_fWidth = width;
    m_fHeight = height;
    m_fOriginX = x;
    m_fOriginY = y;
    RebuildFrame();
}

void CXR_ZOGOTrackMap::RebuildFrame()
{
    const float w = m_fWidth, h = m_fHeight, bw = m_fBorderX, bh = m_fBorderY;
    // Even entries up to 8 are outer corners, odd ones inner corners, and 8 and 9 repeat 0 and 1
    // to close the ring. A 200 x 200 window with border 20 has its inner corners at 20 and 180.
    // Update fills m_aTexCoords in this same order, so the two must change together.
    ZUN::GVector2* p = m_aPositions;
    p[0] = {0.0f, 0.0f};
    p[1] = {w - bw, bh};
    p[2] = {w, 0.0f};
    p[3] = {w - bw, h - bh};
    p[4] = {w, h};
    p[5] = {bw, h - bh};
    p[6] = {0.0f, h};
    p[7] = {bw, bh};
    p[8] = p[0];
    p[9] = p[1];
    p[10] = p[7];
    p[11] = p[3];
    p[12] = p[5];
    for (int i = 0; i < kStripVertices; ++i) m_aColours[i] = kInnerColour;
    // Outer corners have zero alpha and inner ones full alpha; interpolation between them makes
    // the fade.
    for (int outer : {0, 2, 4, 6, 8}) m_aColours[outer] = kOuterColour;
}

ZUN::GVector2 CXR_ZOGOTrackMap::MapOffset(const ZUN::GVector2& car, float dx, float dy) const
{
    // Unturned at zoom 1, an offset of 51 moves the coordinate by 51 / 255 = 0.2; at zoom 2 by
    // 0.1, so less of the picture fills the window and it looks larger.
    return {car.x + (dx * m_fCos - dy * m_fSin) / (kMapUnits * m_fScaleX),
            car.y + (dy * m_fCos + dx * m_fSin) / (kMapUnits * m_fScaleY)};
}

void CXR_ZOGOTrackMap::PlaceMarker(Quad& quad, float x, float y) const
{
    const float hw = kMarkerHalfSide * m_fScaleX, hh = kMarkerHalfSide * m_fScaleY;
    // Same corner order as the marker's texture coordinates in SetTrack: upper left, lower left,
    // upper right, lower right.
    quad[0] = {x - hw, y - hh};
    quad[1] = {x - hw, y + hh};
    quad[2] = {x + hw, y - hh};
    quad[3] = {x + hw, y + hh};
}

void CXR_ZOGOTrackMap::UpdateOver(const Widgets::Widget& clip)
{
    // The clip's character's own bounds: the map draws under the clip's world matrix, so its
    // window and markers are in the clip's units, not where the clip stands in its parent.
    CXR_ZPlacedObj* object = clip.GetObject();
    CXR_ZCharacter* character = object ? object->GetCharacter() : nullptr;
    CXR_ZRect bounds;
    if (character) character->GetBounds(nullptr, &bounds, false);
    // Null skips only the layout; the map still turns and the markers still move.
    Update(character ? &bounds : nullptr);
}

void CXR_ZOGOTrackMap::Update(const CXR_ZRect* clipBounds)
{
    // Later bounds and extensions have no effect once this has run. A clip 100 wide with an
    // extension of 0.2 gives a window 120 wide.
    if (!m_bLaidOut && clipBounds && !clipBounds->IsEmpty()) {
        SetLayout(clipBounds->left, clipBounds->top, clipBounds->Width() * (1.0f + m_fExtensionX),
                  clipBounds->Height() * (1.0f + m_fExtensionY));
        m_bLaidOut = true;
    }
    if (!m_pProvider) return;
    const ZUN::GMatrix& toMap = m_oDescription.GetTransform();
    ZUN::GVector3 position, heading;
    m_pProvider->GetPlayerPosition(position);
    m_pProvider->GetPlayerDirection(heading);
    const float flat = heading.x * heading.x + heading.z * heading.z;
    // Drops the slope so that a climbing car keeps a unit heading on the ground. A heading with
    // almost no ground part stays as it is, since dividing by its length would blow up.
    if (flat > 1e-6f) {
        const float length = std::sqrt(flat);
        heading = ZUN::GVector3{heading.x / length, 0.0f, heading.z / length};
    }
    ZUN::GVector3 mapHeading;
    heading.TransformNormal(mapHeading, toMap);
    m_vHeading = ZUN::GVector3{mapHeading.x, mapHeading.z, 0.0f};
    ZUN::GVector3 mapPosition;
    position.TransformCoord(mapPosition, toMap);
    const ZUN::GVector2 car{mapPosition.x / kMapUnits, mapPosition.z / kMapUnits};

    // The inverse scale brings the mapped heading back to unit length, and map -z counts as up.
    // With inverse scale 2 and a mapped heading of x 0.3, z -0.4, c is 0.8 and m is 0.6.
    const float c = -m_fInverseScale * mapHeading.z;
    // Rounding can push c slightly past 1; the test keeps a negative value out of the square root.
    // The root loses the sign, which the heading's x restores below.
    float m = 1.0f - c * c > 1e-6f ? std::sqrt(1.0f - c * c) : 0.0f;
    if (mapHeading.x < 0.0f) m = -m;
    m_fCos = c;
    m_fSin = m;
    const float t = m_fWidth * 0.5f, u = m_fHeight * 0.5f;
    // When off, the picture keeps its last coordinates, while the sine, cosine and markers below
    // still follow the car.
    if (m_bRotating) {
        const float it = t - m_fBorderX, iu = u - m_fBorderY;
        ZUN::GVector2* tc = m_aTexCoords;
        tc[0] = MapOffset(car, -t, -u);
        tc[1] = MapOffset(car, it, -iu);
        tc[2] = MapOffset(car, t, -u);
        tc[3] = MapOffset(car, it, iu);
        tc[4] = MapOffset(car, t, u);
        tc[5] = MapOffset(car, -it, iu);
        tc[6] = MapOffset(car, -t, u);
        tc[7] = MapOffset(car, -it, -iu);
        tc[8] = tc[0];
        tc[9] = tc[1];
        tc[10] = tc[7];
        tc[11] = tc[3];
        tc[12] = tc[5];
    }

    const float cx = t + m_fOriginX, cy = u + m_fOriginY;
    int count = m_pProvider->GetOpponentCount();
    if (count > kMarkerSlots) {
        // A provider fed by the peers of an online race may name more cars than a race
        // holds: the first slots' worth are shown.
        if (m_uiCut++ == 0)
            ZUN::AssertFailed("CXR_ZOGOTrackMap::Update", "the track map's provider names more than 21 other cars: the first 21 are shown");
        // Keeps the loop inside the marker arrays. The assertion fires for the first cut only;
        // m_uiCut goes on counting.
        count = kMarkerSlots;
    }
    int i = 0;
    for (; i < count; ++i) {
        m_abMarkers[i] = m_bMarkersShown;
        ZUN::GVector3 other;
        m_pProvider->GetOpponentPosition(other, i);
        m_pProvider->GetPlayerPosition(position);
        const ZUN::GVector3 delta{other.x - position.x, other.y - position.y, other.z - position.z};
        ZUN::GVector3 mapped;
        // A difference of two positions takes no translation, hence TransformNormal and not
        // TransformCoord.
        delta.TransformNormal(mapped, toMap);
        // The inverse of MapOffset's turn. With c 0.8 and m 0.6, a car at (6, -8) on the map lies
        // straight ahead and lands at (0, -10), directly above the centre.
        const float qx = mapped.x * c + mapped.z * m, qy = mapped.z * c - mapped.x * m;
        // Tests the marker's centre, so a marker near the edge may overhang the window by its half
        // side.
        if (std::fabs(qx) <= t && std::fabs(qy) <= u) PlaceMarker(m_aMarkers[i], cx + qx, cy + qy);
        else m_abMarkers[i] = false;
    }
    // Clears slots left from a frame with more cars; a count of zero or less clears them all.
    for (; i < kMarkerSlots; ++i) m_abMarkers[i] = false;
    m_bPlayerMarker = m_bMarkersShown;
    if (m_bPlayerMarker) PlaceMarker(m_aPlayerMarker, cx, cy);
}
