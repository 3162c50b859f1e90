// A response curve over a grid inside a movie object (the wheel options page's controller
// picture): a 502 x 300 graph with 21 vertical and 13 horizontal grid lines, every fourth
// one stronger, and the curve of the samples it was last given (each 0 to 1, drawn from the
// bottom). The graph follows the object it is bound to: its transform fits the graph to the
// object's bounds each frame. The curve's arrays are reused while the samples do not grow.
// The graph draws itself in place of the object through the UI renderer: the curve as a line
// strip, then both grids as line lists, untextured.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "libs/plixplayer/DrawInterface.h"
#include "libs/widget/Widget.h"
#include "platform/engine/Math.h"

class CXR_ZFlashFile;

namespace UI {
class MT_Renderer;
class TextureEntry;
}

class GraphDrawer : public Widgets::Widget {
public:
    static constexpr float kOriginX = -250.0f;
    static constexpr float kOriginY = -150.0f;
    static constexpr float kWidth = 502.0f;
    static constexpr float kHeight = 300.0f;
    static constexpr float kGridStep = 25.0f;
    static constexpr int kVerticalLines = 21;
    static constexpr int kHorizontalLines = 13;
    static constexpr uint32_t kMajorColour = 0xC0C0C0C0u;
    static constexpr uint32_t kMinorColour = 0x60C0C0C0u;
    // The curve's colour when the UI's named colours have no "WHEEL_CURVE".
    static constexpr uint32_t kCurveColour = 0xFFF0C040u;
    static constexpr const char* kCurveColourName = "WHEEL_CURVE";

    // A count and its positions, texture coordinates and colours.
    struct VertexSet {
        size_t count = 0;
        std::unique_ptr<ZUN::GVector2[]> positions;
        std::unique_ptr<ZUN::GVector2[]> texCoords;
        std::unique_ptr<uint32_t[]> colours;
        void Allocate(size_t n);
    };

    // Draws the graph where its object is, from what the last update left.
    class GraphDrawerDraw : public CXR_ZDrawInterface {
    public:
        explicit GraphDrawerDraw(const GraphDrawer* owner) : m_pOwner(owner) {}
        // Draws through the renderer of the target object's movie.
        bool PreDraw(float dt) override;
        void PostDraw(float) override {}
        // Nothing before the first update; the curve only when it has vertices. Always false.
        bool Draw(UI::MT_Renderer* renderer) const;

        // The host movie and its texture manager's "MapDot" sprite, held (one reference
        // taken) while the graph is bound; null when the movie's textures have none.
        void TakeMarker(CXR_ZFlashFile* movie);
        // Gives back the reference taken, no other; forgets the sprite and the movie.
        void ReleaseMarker();
        CXR_ZFlashFile* GetHostMovie() const { return m_pMovie; }
        const UI::TextureEntry* GetMarkerSprite() const { return m_pMarker; }

    private:
        const GraphDrawer* m_pOwner;
        CXR_ZFlashFile* m_pMovie = nullptr;
        UI::TextureEntry* m_pMarker = nullptr;
    };
    static constexpr const char* kMarkerSprite = "MapDot";

    explicit GraphDrawer(const char* objectName);
    // Leaves its object while its draw hook still stands (the binding's own release would
    // reach the hook after the members are gone).
    ~GraphDrawer() override { ReleaseObject(); }
    CXR_ZDrawInterface* GetDrawInterface() override { return &m_oDraw; }
    const GraphDrawerDraw& GetDraw() const { return m_oDraw; }

    // Bound: the draw object keeps the movie and takes its "MapDot" sprite.
    void OnAttached() override;
    // Unbound (or leaving its object): the sprite's reference given back, the movie forgotten.
    void Deactivate() override;

    void SetSamples(const std::vector<float>& samples) { m_aSamples = samples; }
    size_t GetSampleCount() const { return m_aSamples.size(); }
    const std::vector<float>& GetSamples() const { return m_aSamples; }
    // One movie frame: the graph fitted to the bound object, the curve from the samples.
    void Update(float dt) override;
    uint8_t NeedsUpdate() override { return 1; }

    bool IsInitialised() const { return m_bInitialised; }
    const ZUN::GMatrix& GetTransform() const { return m_oTransform; }
    float GetScaleX() const { return m_fScaleX; }
    float GetScaleY() const { return m_fScaleY; }
    const VertexSet& GetCurve() const { return m_oCurve; }
    const VertexSet& GetVerticalGrid() const { return m_oVertical; }
    const VertexSet& GetHorizontalGrid() const { return m_oHorizontal; }
    // How many times the curve's arrays were made.
    uint32_t GetCurveAllocations() const { return m_uiCurveAllocations; }

protected:
    // Leaving its object: the sprite's reference given back.
    void Unregister(CXR_ZPlacedObj* object) override;

private:
    ZUN::GMatrix m_oTransform;
    VertexSet m_oCurve;
    VertexSet m_oVertical;
    VertexSet m_oHorizontal;
    std::vector<float> m_aSamples;
    GraphDrawerDraw m_oDraw{this};
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    uint32_t m_uiCurveAllocations = 0;
    bool m_bInitialised = false;
};
