// The track map's settings read from a stage's ini file.
#include "libs/collisionlib/TrackMapSettings.h"

#include <climits>
#include <cmath>

#include "libs/iolib/IniFile.h"

namespace {

constexpr const char* kSection = "TrackMap";

} // namespace

void CXR_TrackMapSettings::Construct()
{
    m_oTransform.SetIdentity();
    m_bBestFit = false;
    m_fTrackWidth = 0.0f;
    m_fRotationDeg = 0.0f;
    m_iTextureWidth = 256;
    m_iTextureHeight = 256;
}

bool CXR_TrackMapSettings::Load(const char* path)
{
    CXR_IniFile ini;
    if (!path || !ini.Load(path)) return false;

    if (!ini.GetBool(kSection, "TrackBestFit", &m_bBestFit)) m_bBestFit = false;
    if (!ini.GetFloat(kSection, "TrackWidth", &m_fTrackWidth)) m_fTrackWidth = 0.0f;
    if (!ini.GetFloat(kSection, "RotationDeg", &m_fRotationDeg)) m_fRotationDeg = 0.0f;

    // A list cut short would leave a picture size or a matrix half from one file and half
    // from another: such a value is taken only when all its numbers are there.
    int size[2] = {INT_MIN, INT_MIN};
    if (ini.GetInts(kSection, "TextureSize", size, 2) && size[1] != INT_MIN) {
        m_iTextureWidth = size[0];
        m_iTextureHeight = size[1];
    }
    float transform[16];
    for (float& f : transform) f = NAN;
    if (ini.GetFloats(kSection, "Transform", transform, 16) && !std::isnan(transform[15])) {
        for (int i = 0; i < 16; ++i) m_oTransform.m[i / 4][i % 4] = transform[i];
    }
    return true;
}
