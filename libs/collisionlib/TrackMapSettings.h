// How the HUD's track map places world positions on the map picture of a stage: the
// world-to-map matrix and the picture's layout, from the section "TrackMap" of an ini file.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"

class CXR_TrackMapSettings {
public:
    CXR_TrackMapSettings() { Construct(); }

    // Identity transform, no best fit, width and rotation 0, a 256 x 256 picture.
    void Construct();
    // Reads the section "TrackMap" of the ini file at the data path. False, changing
    // nothing, when the file cannot be read. Otherwise "TrackBestFit", "TrackWidth" and
    // "RotationDeg" take their values or, when missing, false and 0; "TextureSize" (two
    // numbers) and "Transform" (sixteen, row by row) are kept as they were when missing or
    // when they do not hold all their numbers.
    bool Load(const char* path);

    const ZUN::GMatrix& GetTransform() const { return m_oTransform; }
    bool IsBestFit() const { return m_bBestFit; }
    float GetTrackWidth() const { return m_fTrackWidth; }
    float GetRotationDeg() const { return m_fRotationDeg; }
    int32_t GetTextureWidth() const { return m_iTextureWidth; }
    int32_t GetTextureHeight() const { return m_iTextureHeight; }

private:
    ZUN::GMatrix m_oTransform;
    bool m_bBestFit = false;
    float m_fTrackWidth = 0.0f;
    float m_fRotationDeg = 0.0f;
    int32_t m_iTextureWidth = 256;
    int32_t m_iTextureHeight = 256;
};
