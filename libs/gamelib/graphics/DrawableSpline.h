// The drive path: a ribbon along the track spline, built once for the whole spline, of
// which the frame draws a window of pairs around the player's sample (wrapping at the
// seam). Drawing is handed to the render side as the window's strips.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "libs/gamelib/graphics/RaceDrawable.h"
#include "platform/engine/Math.h"

class CXR_SampledSpline;

class CXR_DrawableSpline : public RaceDrawable {
public:
    // Pairs drawn before and after the current sample.
    static constexpr int kWindowPairs = 256;

    struct SVertex {
        ZUN::GVector3 m_vPosition;
        float m_fU = 0.0f;
        float m_fV = 0.0f;
    };
    // One triangle strip: pairs first .. first + count - 1.
    struct SStrip {
        int m_iFirstPair = 0;
        int m_iPairs = 0;
    };

    // Two vertices per sample, half the width either side along the sample's side vector and
    // raised by the height, and one more pair that closes the ribbon: on a closed spline the
    // first pair again, on an open one the last (so no pair is left unset).
    void MakeSpline(const CXR_SampledSpline& spline, uint32_t colour, float width, float height);
    // Ignored until built; a negative index hides the path, any other shows it there.
    void SetCurrentSample(int index);

    // The strips the window around the current sample makes (at most two, none hidden or
    // unbuilt); a strip of one pair or none is left out. A path no longer than the window
    // is drawn once whole.
    size_t CollectStrips(SStrip out[2]) const;
    // The frame: the window's strips handed over for drawing.
    void Update(float frameTime, float steppedTime, const ZUN::CCamera* camera) override;
    void Reset() override;

    bool IsBuilt() const { return m_bBuilt; }
    bool IsHidden() const { return m_bHidden; }
    int GetCurrentSample() const { return m_iCurrentSample; }
    int GetPairCount() const { return m_iPairCount; }
    uint32_t GetColour() const { return m_uiColour; }
    const std::vector<SVertex>& GetVertices() const { return m_vertices; }
    size_t GetDrawnStrips(const SStrip** strips) const
    {
        *strips = m_drawn;
        return m_drawnCount;
    }

private:
    std::vector<SVertex> m_vertices;
    uint32_t m_uiColour = 0xFFFFFFFFu;
    int m_iCurrentSample = 0;
    int m_iPairCount = 0;
    bool m_bBuilt = false;
    bool m_bHidden = false;
    SStrip m_drawn[2];
    size_t m_drawnCount = 0;
};
