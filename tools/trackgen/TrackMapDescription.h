// A stage's map description made from its centre line: the "TrackMap" section the race's
// track map reads (libs/collisionlib/TrackMapSettings.h) to place world positions on the
// stage's map picture. The picture's 255 map units span the line's longest extent across
// the ground (x or z) with a margin each side, the middle of the line's bounds at the
// picture's centre (127.5, 127.5), the same scale both ways; the road's width on the map is
// its full width at that scale. Row by row as a row vector is multiplied:
//   x' = s x + (127.5 - s cx),  z' = s z + (127.5 - s cz),  s = 255 / (extent + 2 margin).
// The map picture the description goes with is drawn from the same line in the same frame:
// a texel (x' / 255, z' / 255) of the texture across and down is where the race's map puts
// the world point, so the road is painted there, on the ground's colour round it.
#pragma once
#include <cstdint>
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
    // The map picture's text description (texturetool's, TextureSource.h): the texture's
    // 256 x 256 texels in the ground's colour, the road a disc of its width on the map (at
    // least a texel's radius) at each sample of the line, in the road's colour. Fit first.
    std::string PictureText(const CollisionLib::TrackCentreLine& line, const std::string& stageName) const;

    // The picture's colours, red, green and blue.
    static constexpr uint8_t kGround[3] = {60, 90, 60};
    static constexpr uint8_t kRoad[3] = {200, 196, 180};

private:
    float m_fScale = 1.0f;
    float m_fOffsetX = 0.0f;
    float m_fOffsetZ = 0.0f;
    float m_fTrackWidth = 0.0f;
};
