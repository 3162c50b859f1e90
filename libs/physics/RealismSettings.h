// The driving-aid choices of one participant; the vehicle keeps the ones it last applied,
// and replays carry them on bit streams.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

namespace NET {
class BitStream;
}

namespace Physics {

enum ETractionControl : int32_t {
    EXR_TRACTION_CTRL_OFF = 0,
    EXR_TRACTION_CTRL_MEDIUM = 1,
    EXR_TRACTION_CTRL_FULL = 2,
};
const ZUN::Metadata::XmlEnum* GetXmlEnum(ETractionControl);

struct RealismSettings {
    bool bAutoTransmission = false;
    bool bBrakeHelp = false;
    bool bJoinBrake = false;
    bool bAutoRider = false;
    bool bSteeringAssistance = false;
    float fAutoBrake = 0.0f;
    bool bTireDecay = false;
    bool bBlockedWithRedLight = false;
    bool bStartHelp = false;
    bool bBoxHelp = false;
    bool bOutOfTrackHelp = false;
    ETractionControl eTractionControl = EXR_TRACTION_CTRL_OFF;
    bool bAntilockBrakingSystem = false;
    bool bElectronicStabilityControl = false;
    // Kept with the choices but neither reflected nor sent.
    ZUN::CObjectId m_firstId;
    ZUN::CObjectId m_secondId;
    bool m_firstFlag = false;
    bool m_secondFlag = false;

    // 48 bits; the traction control level in 4 (higher bits are lost).
    void Write(NET::BitStream& stream) const;
    // False, changing nothing, for a short record.
    bool Read(NET::BitStream& stream);
    ZUN_METADATA_DECLARE(RealismSettings);
};

} // namespace Physics
