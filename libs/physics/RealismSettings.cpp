// The driving-aid choices and their bit-stream form.
#include "libs/physics/RealismSettings.h"

#include <iterator>

#include "libs/genericlib/MetadataRegistration.h"
#include "libs/network/base/BitStream.h"

namespace Physics {

namespace {

// Names the traction control levels for the metadata and carries a participant's driving aids over
// a bit stream. Write and Read are a pair without tags or a version in the stream: they must go
// through the same fields in the same order and with the same widths, so a change to one needs the
// same change in the other.
const ZUN::Metadata::XmlEnumItem kTractionControlItems[] = {
    {"EXR_TRACTION_CTRL_OFF", EXR_TRACTION_CTRL_OFF},
    {"EXR_TRACTION_CTRL_MEDIUM", EXR_TRACTION_CTRL_MEDIUM},
    {"EXR_TRACTION_CTRL_FULL", EXR_TRACTION_CTRL_FULL},
};

constexpr int kTractionControlBits = 4;

} // namespace

// The unnamed parameter only selects the overload by enum type. The table is built on the first
// call and shared by later ones, so callers don't own the pointer.
const ZUN::Metadata::XmlEnum* GetXmlEnum(ETractionControl)
{
    static const ZUN::Metadata::XmlEnum s_oItems(kTractionControlItems);
    return &s_oItems;
}

ZUN_METADATA_DEFINE(RealismSettings, "RealismSettings")
{
    using R = RealismSettings;
    c.Member("bAutoTransmission", &R::bAutoTransmission);
    c.Member("bBrakeHelp", &R::bBrakeHelp);
    c.Member("bJoinBrake", &R::bJoinBrake);
    c.Member("bAutoRider", &R::bAutoRider);
    c.Member("bSteeringAssistance", &R::bSteeringAssistance);
    c.Member("fAutoBrake", &R::fAutoBrake);
    c.Member("bTireDecay", &R::bTireDecay);
    c.Member("bBlockedWithRedLight", &R::bBlockedWithRedLight);
    c.Member("bStartHelp", &R::bStartHelp);
    c.Member("bBoxHelp", &R::bBoxHelp);
    c.Member("bOutOfTrackHelp", &R::bOutOfTrackHelp);
    c.Member("eTractionControl", &R::eTractionControl);
    c.Member("bAntilockBrakingSystem", &R::bAntilockBrakingSystem);
    c.Member("bElectronicStabilityControl", &R::bElectronicStabilityControl);
}

void RealismSettings::Write(NET::BitStream& stream) const
{
    for (bool b : {bAutoTransmission, bBrakeHelp, bJoinBrake, bAutoRider, bSteeringAssistance}) stream.WriteBool(b);
    stream.WriteFloat(fAutoBrake);
    for (bool b : {bTireDecay, bBlockedWithRedLight, bStartHelp, bBoxHelp, bOutOfTrackHelp}) stream.WriteBool(b);
    // The mask is 15, so the level fits its 4 bits and can't spill into the flags that follow: 2
    // stays 2.
    stream.WriteUInt32Bits(uint32_t(eTractionControl) & ((1u << kTractionControlBits) - 1), kTractionControlBits);
    stream.WriteBool(bAntilockBrakingSystem);
    stream.WriteBool(bElectronicStabilityControl);
}

bool RealismSettings::Read(NET::BitStream& stream)
{
    // Reading goes into a copy, which also carries over the ids and flags that are not in the
    // stream.
    RealismSettings r = *this;
    for (bool* b : {&r.bAutoTransmission, &r.bBrakeHelp, &r.bJoinBrake, &r.bAutoRider, &r.bSteeringAssistance})
        *b = stream.ReadBool();
    r.fAutoBrake = stream.ReadFloat();
    for (bool* b : {&r.bTireDecay, &r.bBlockedWithRedLight, &r.bStartHelp, &r.bBoxHelp, &r.bOutOfTrackHelp})
        *b = stream.ReadBool();
    r.eTractionControl = ETractionControl(stream.ReadUInt32Bits(kTractionControlBits));
    r.bAntilockBrakingSystem = stream.ReadBool();
    r.bElectronicStabilityControl = stream.ReadBool();
    // One check after the last read covers the whole record; until it passes, the object itself is
    // untouched.
    if (stream.ReadFailed()) return false;
    *this = r;
    return true;
}

} // namespace Physics
