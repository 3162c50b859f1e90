// A stage's map description made from its centre line: the "TrackMap" section the race's
// track map reads (libs/collisionlib/TrackMapSettings.h) to place world positions on the
// stage's map picture. The picture's 255 map units span the line's longest extent across
// the ground (x or z) with a margin each side, the middle of the line's bounds at the
// picture's centre (127.5, 127.5), the same scale both ways; the road's width on the map is
// its full width at that scale. Row by row as a row vector is multiplied:
//   x' = s x + (127.5 - s cx),  z' = s z + (127.5 - s cz),  s = 255 / (extent + 2 margin).
#pragma once
#include <string>

#include "libs/collisionlib/TrackCentreLine.h"

class TrackMapDescription {
public:
    static constexpr float kMapUnits = 255.0f;
    static constexpr float kDefaultMargin = 100.0f; // metres round the line
    static constexpr int kTextureSize = 256;

    // Fits the line's sampled points with `margin` metres round them.
    void Fit(const CollisionLib::TrackCentreLine& line, float margin = kDefaultMargin);

    float GetScale() const { return m_fScale; }     // map units a metre
    float GetOffsetX() const { return m_fOffsetX; } // x' of x = 0
    float GetOffsetZ() const { return m_fOffsetZ; } // z' of z = 0
    float GetTrackWidth() const { return m_fTrackWidth; }

    // The description's text, its comment naming the stage.
    std::string Text(const std::string& stageName) const;

private:
    float m_fScale = 1.0f;
    float m_fOffsetX = 0.0f;
    float m_fOffsetZ = 0.0f;
    float m_fTrackWidth = 0.0f;
};
