// The small rotating map of the stage in a corner of the race's overprint: a window cut out
// of the stage's map picture, centred on the player's car and turned so that its heading
// points up, fading out over a border, with a marker for the player and up to 21 for the
// other cars. The cars' places come from a data provider that the hosting view installs
// (the offline one, or the online race's); the stage's map description turns world
// positions into map positions. The geometry is kept in fixed arrays, rebuilt each movie
// frame without allocating, in the units of the clip the map is bound to. The map binds to
// its clip itself ("MOV_map" unless the host names another) and draws there through the UI
// renderer: the map picture is the sprite named after its texture set, the markers the
// set's "MapDot".
// Vectors are world positions.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "libs/collisionlib/TrackMapSettings.h"
#include "libs/plixplayer/DrawInterface.h"
#include "libs/widget/Widget.h"
#include "platform/engine/Math.h"

class CXR_ZFlashFile;
struct CXR_ZRect;
namespace UI {
class MT_Renderer;
class TextureEntry;
class TextureManager;
} // namespace UI

class CXR_ZOGOTrackMap {
public:
    // Draws the map's window and markers where its clip is, from the geometry the last
    // frame left; does no arithmetic of its own.
    class CXR_ZOGO_TrackMapDraw : public CXR_ZDrawInterface {
    public:
        static constexpr size_t kNameSize = 260;
        static constexpr const char* kMarkerSprite = "MapDot";

        explicit CXR_ZOGO_TrackMapDraw(const CXR_ZOGOTrackMap* owner) : m_pOwner(owner) {}
        // Loads the texture set of that name into the manager (a sprite sheet); the map
        // picture is its sprite named after the set's base name, the markers its "MapDot".
        // Either may be missing.
        void LoadTextures(UI::TextureManager* textures, const char* name);
        // Gives the set back to the manager it came from; nothing is drawn after.
        void ReleaseTextures();
        // Draws through the renderer of the target object's movie.
        bool PreDraw(float dt) override;
        void PostDraw(float) override {}
        // The two strips, then the shown markers, under the given world matrix; nothing
        // without a map picture or before the track is set. Always false.
        bool Draw(UI::MT_Renderer* renderer, const ZUN::GMatrix& world) const;
        // The geometry is ready to be read (the track was set).
        void SetTrackReady() { m_bTrackReady = true; }
        const UI::TextureEntry* GetMapSprite() const { return m_pMapSprite; }
        const UI::TextureEntry* GetMarkerSprite() const { return m_pMarkerSprite; }
        const char* GetTextureName() const { return m_szTextureName; }
        // Times the map was handed to a renderer.
        uint32_t GetDrawCount() const { return m_uiDraws; }

    private:
        const CXR_ZOGOTrackMap* m_pOwner;
        bool m_bTrackReady = false;
        UI::TextureEntry* m_pMapSprite = nullptr;
        UI::TextureEntry* m_pMarkerSprite = nullptr;
        UI::TextureManager* m_pTextures = nullptr;
        char m_szTextureName[kNameSize] = {};
        mutable uint32_t m_uiDraws = 0;
    };

    // The map's hold on its clip: it installs the draw hook and turns the heading back up
    // at each attachment.
    class Binding : public Widgets::Widget {
    public:
        Binding(CXR_ZOGOTrackMap* owner, const char* name) : Widgets::Widget(name), m_pOwner(owner) {}
        CXR_ZDrawInterface* GetDrawInterface() override { return &m_pOwner->m_oDraw; }
        void OnAttached() override
        {
            Widgets::Widget::OnAttached();
            m_pOwner->OnAttached();
        }

    private:
        CXR_ZOGOTrackMap* m_pOwner;
    };

    class IDataProvider {
    public:
        virtual ~IDataProvider() = default;
        // The player's car, around which the map is centred.
        virtual ZUN::GVector3& GetPlayerPosition(ZUN::GVector3& out) = 0;
        // Where the player's car points; the map turns it to the top.
        virtual ZUN::GVector3& GetPlayerDirection(ZUN::GVector3& out) = 0;
        virtual int GetOpponentCount() = 0;
        // (0, 0, 0) outside the opponents.
        virtual ZUN::GVector3& GetOpponentPosition(ZUN::GVector3& out, int index) = 0;
    };

    static constexpr float kMinScale = 0.01f;
    static constexpr float kMaxScale = 100.0f;
    // Marker slots for the other cars: a race's field less the player.
    static constexpr int kMarkerSlots = 21;
    // The two strips (frame 0..9, centre 9..12) share entry 9.
    static constexpr int kStripVertices = 13;
    static constexpr float kBorder = 20.0f;
    // Map picture units per map coordinate.
    static constexpr float kMapUnits = 255.0f;
    // Half a marker's side at zoom 1.
    static constexpr float kMarkerHalfSide = 4.0f;
    static constexpr uint32_t kOuterColour = 0x00FFFFFFu;
    static constexpr uint32_t kInnerColour = 0xFFFFFFFFu;
    // The player's marker when the UI's named colours have no "TRACK_MAP_PLAYER_COLOR".
    static constexpr uint32_t kPlayerColour = 0xFFF0C040u;
    static constexpr const char* kPlayerColourName = "TRACK_MAP_PLAYER_COLOR";
    // The player marker's colour the hosts pass: the named colour of the movie's player.
    static uint32_t FindPlayerColour(CXR_ZFlashFile* movie);

    using Quad = ZUN::GVector2[4];

    explicit CXR_ZOGOTrackMap(const char* clipName = "MOV_map") : m_oDraw(this), m_oBinding(this, clipName) {}
    CXR_ZOGOTrackMap(const CXR_ZOGOTrackMap&) = delete;
    CXR_ZOGOTrackMap& operator=(const CXR_ZOGOTrackMap&) = delete;
    ~CXR_ZOGOTrackMap() { m_bLaidOut = false; }

    // The stage's map picture: a texture set loaded into the manager of the movie the map
    // is shown in (hosts load it before they set the track).
    void LoadMapTexture(UI::TextureManager* textures, const char* name) { m_oDraw.LoadTextures(textures, name); }
    void ReleaseMapTexture() { m_oDraw.ReleaseTextures(); }
    // Reads the stage's map description (a missing file leaves the identity) and sets the
    // markers' colours: the player's in the colour given, the others white.
    void SetTrack(const char* descriptionFile, uint32_t playerColour);
    // The part of the clip's bounds the window grows by, across and down.
    void SetExtensions(float x, float y)
    {
        m_fExtensionX = x;
        m_fExtensionY = y;
    }
    // Each attachment turns the map's heading back to straight up; the layout stays.
    void OnAttached() { m_vHeading = ZUN::GVector3{0.0f, 1.0f, 0.0f}; }
    // One movie frame: lays the window out over the clip's bounds once (null or empty
    // bounds: not yet), then turns the map and places the markers from the provider.
    void Update(const CXR_ZRect* clipBounds);
    // The same over the bounds of the character of the clip the host bound the map to, in
    // its own units (none while unbound).
    void UpdateOver(const Widgets::Widget& clip);
    // The same over the map's own clip.
    void UpdateBound() { UpdateOver(m_oBinding); }
    Widgets::Widget& GetBinding() { return m_oBinding; }
    const Widgets::Widget& GetBinding() const { return m_oBinding; }
    const CXR_ZOGO_TrackMapDraw& GetDraw() const { return m_oDraw; }
    // The window at that origin and of that size, its border and colours.
    void SetLayout(float x, float y, float width, float height);

    bool IsLaidOut() const { return m_bLaidOut; }
    float GetInverseScale() const { return m_fInverseScale; }
    float GetWindowWidth() const { return m_fWidth; }
    float GetWindowHeight() const { return m_fHeight; }
    const ZUN::GVector3& GetHeading() const { return m_vHeading; }
    // The heading's cosine and sine as the last frame turned the map.
    float GetHeadingCos() const { return m_fCos; }
    float GetHeadingSin() const { return m_fSin; }
    const ZUN::GVector2& GetStripPosition(int i) const { return m_aPositions[i]; }
    const ZUN::GVector2& GetStripTexCoord(int i) const { return m_aTexCoords[i]; }
    uint32_t GetStripColour(int i) const { return m_aColours[i]; }
    bool IsMarkerShown(int i) const { return m_abMarkers[i]; }
    const Quad& GetMarker(int i) const { return m_aMarkers[i]; }
    bool IsPlayerMarkerShown() const { return m_bPlayerMarker; }
    const Quad& GetPlayerMarker() const { return m_aPlayerMarker; }
    uint32_t GetPlayerMarkerColour() const { return m_aPlayerColours[0]; }
    uint32_t GetMarkerColour() const { return m_aMarkerColours[0]; }
    // The texture coordinates every marker takes: the marker sprite's unit corners.
    const Quad& GetMarkerTexCoords() const { return m_aMarkerTexCoords; }
    const CXR_TrackMapSettings& GetDescription() const { return m_oDescription; }
    // Times a provider named more cars than there are marker slots.
    uint32_t GetCutCount() const { return m_uiCut; }

    // Not owned: the hosting view keeps it.
    void SetDataProvider(IDataProvider* provider) { m_pProvider = provider; }
    IDataProvider* GetDataProvider() const { return m_pProvider; }

    // Each kept within kMinScale..kMaxScale: a stage's data may ask for anything.
    void SetScale(float x, float y)
    {
        m_fScaleX = std::clamp(x, kMinScale, kMaxScale);
        m_fScaleY = std::clamp(y, kMinScale, kMaxScale);
    }
    float GetScaleX() const { return m_fScaleX; }
    float GetScaleY() const { return m_fScaleY; }

    // Off while the car's navigator has lost its signal: the map stands still, no markers.
    void SetMarkersShown(bool on) { m_bMarkersShown = on; }
    void SetRotating(bool on) { m_bRotating = on; }
    bool AreMarkersShown() const { return m_bMarkersShown; }
    bool IsRotating() const { return m_bRotating; }

private:
    void RebuildFrame();
    // The texture coordinate of a window offset from the window's centre.
    ZUN::GVector2 MapOffset(const ZUN::GVector2& car, float dx, float dy) const;
    void PlaceMarker(Quad& quad, float x, float y) const;

    IDataProvider* m_pProvider = nullptr;
    CXR_TrackMapSettings m_oDescription;
    ZUN::GVector2 m_aTexCoords[kStripVertices];
    bool m_abMarkers[kMarkerSlots] = {};
    Quad m_aMarkers[kMarkerSlots];
    bool m_bPlayerMarker = false;
    Quad m_aPlayerMarker;
    ZUN::GVector2 m_aPositions[kStripVertices];
    uint32_t m_aColours[kStripVertices] = {};
    uint32_t m_aMarkerColours[4] = {};
    uint32_t m_aPlayerColours[4] = {};
    Quad m_aMarkerTexCoords;
    CXR_ZOGO_TrackMapDraw m_oDraw;
    Binding m_oBinding;
    // World units per map unit along the ground.
    float m_fInverseScale = 1.0f;
    float m_fBorderX = kBorder;
    float m_fBorderY = kBorder;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    float m_fExtensionX = 0.0f;
    float m_fExtensionY = 0.0f;
    float m_fOriginX = 0.0f;
    float m_fOriginY = 0.0f;
    float m_fCos = 1.0f;
    float m_fSin = 0.0f;
    ZUN::GVector3 m_vHeading{0.0f, 1.0f, 0.0f};
    uint32_t m_uiCut = 0;
    bool m_bLaidOut = false;
    bool m_bMarkersShown = true;
    bool m_bRotating = true;
};
