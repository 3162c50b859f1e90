// Options the game applies to every loaded camera tree: whether the cockpit cameras look
// towards the apex of the next corner, forced on or off or left as the files say.
#pragma once
#include <cstdint>

#include "libs/cameralib/core/Camera.h"
#include "libs/genericlib/Metadata.h"

namespace cameralib {

class CXR_GlobalSettings {
public:
    enum TriBool : int32_t {
        True = 0,
        False = 1,
        DontCare = 2,
    };

    // Sets the option in every cockpit camera record of the tree (sets are walked).
    bool ApplyTo(CXR_Camera::SXR_Params& record) const;
    // Whether a cockpit camera whose file says `fromFile` looks towards the apex.
    bool ResolveLookToApex(bool fromFile) const { return m_LookToApex == DontCare ? fromFile : m_LookToApex == True; }

    TriBool m_LookToApex = DontCare;
    ZUN_METADATA_DECLARE(CXR_GlobalSettings);
};

const ZUN::Metadata::XmlEnum* GetXmlEnum(CXR_GlobalSettings::TriBool);

} // namespace cameralib

// A registered record of the camera data with one flag; nothing in the cameras reads it, but
// files holding it still load.
struct CXR_BehaviourManagerParams {
    bool m_bUselessBoolean = false;
    ZUN_METADATA_DECLARE(CXR_BehaviourManagerParams);
};
