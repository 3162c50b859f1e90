// How a wheel and its records describe themselves to the metadata system.
#include "libs/physics/Wheel.h"

#include "libs/genericlib/MetadataRegistration.h"

namespace Physics {

ZUN_METADATA_DEFINE(Wheel::Properties, "Physics::Wheel::Properties")
{
    using P = Wheel::Properties;
    c.Parent<Brake::Properties>();
    c.Member("slipCorrection", &P::slipCorrection);
    c.Member("bTractive", &P::bTractive);
    c.Member("fInertia", &P::fInertia);
    c.Member("fMass", &P::fMass);
    c.Member("fRadius", &P::fRadius);
    c.Member("track", &P::track);
    c.Member("spacerWidth", &P::spacerWidth);
}

ZUN_METADATA_DEFINE(Wheel::SBackupable, "Physics::Wheel::SBackupable")
{
    using S = Wheel::SBackupable;
    c.Member("fAngle", &S::fAngle);
    c.Member("fRotSpeed", &S::fRotSpeed);
    c.Member("fSteer", &S::fSteer);
    c.Member("fTireHeating", &S::fTireHeating);
    c.Member("fTireSkidDecay", &S::fTireSkidDecay);
    c.Member("fDistanceCovered", &S::fDistanceCovered);
}

// Only its vehicle creates a wheel.
ZUN_METADATA_DEFINE(Wheel, "Physics::Wheel")
{
    c.NoInstancer();
    c.Member("m_fSlipRatio", &Wheel::m_fSlipRatio);
    c.Member("m_fTorque", &Wheel::m_fTorque);
    c.Member("m_fWheelRadius", &Wheel::m_fWheelRadius);
    c.Member("m_sProperties", &Wheel::m_sProperties);
    c.Member("m_sData", &Wheel::m_sData);
    c.Member("m_brake", &Wheel::m_brake);
}

} // namespace Physics
