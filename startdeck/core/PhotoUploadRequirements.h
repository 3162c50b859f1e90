// What decides whether photos taken in the game may be uploaded: the video mode and six
// graphics switches, filled by the video and graphics pages from one record of the launcher.
#pragma once
#include <cstdint>

namespace Startdeck {

struct PhotoUploadRequirements {
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t antialias = 0;
    uint8_t fog = 0;
    uint8_t motionBlur = 0;
    uint8_t depthOfField = 0;
    uint8_t shadows = 0;
    uint8_t hiResTextures = 0;
};

// At least 1280x720 with every one of the six switches on.
inline bool IsPhotoUploadAvailable(const PhotoUploadRequirements& r)
{
    return r.width >= 1280 && r.height >= 720 && r.antialias && r.fog && r.motionBlur && r.depthOfField && r.shadows &&
           r.hiResTextures;
}

} // namespace Startdeck
