// One authored camera path of a playlist: the scene node the camera rides, its speed, its
// easing and the field of view, planes and look distances it asks for (0 or below: not set).
#pragma once
#include "platform/engine/String.h"

class CXR_XmlElement;

namespace cameralib {

struct PlaylistTrack {
    static constexpr size_t kNameSize = 64;

    char nodeName[kNameSize] = {};
    char lookAtNodeName[kNameSize] = {};
    float speedFactor = 1.0f;
    int timeFunction = 0;
    float startFocal = -1.0f;
    float endFocal = -1.0f;
    float nearPlane = -1.0f;
    float farPlane = -1.0f;
    float startTargetDistance = -1.0f;
    float endTargetDistance = -1.0f;

    // Reads the element's attributes over the current values. False, with the reason, for an
    // element without "NullName" or with a node name longer than its field; the values read
    // before the refusal stay unread (the track is left as it was).
    bool ReadXml(const CXR_XmlElement& element, ZUN::TString* problem);
};

} // namespace cameralib
