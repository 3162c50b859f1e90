// Tyre records: grip curves, blending and the per-terrain entries of a tyre type.
#include "libs/physics/TyreProperties.h"

#include <cmath>

#include "libs/genericlib/MathUtils.h"
#include "libs/genericlib/MetadataRegistration.h"

namespace Physics {

namespace {

// A factor of 0 gives a, and 0.25 between 0.8 and 1.2 gives 0.9. The factor is not clamped, so one
// outside 0 to 1 runs on past the two ends.
float Mix(float a, float b, float f) { return a + (b - a) * f; }

// The final values are mixed directly, not worked out again from the mixed base values. Both
// inputs therefore need ComputeFinalValues before the blend, and calling it on the result would
// give a somewhat different curve.
void BlendGrip(TyreProperties::GripProperties::Grip& out, const TyreProperties::GripProperties::Grip& a,
               const TyreProperties::GripProperties::Grip& b, float f)
{
    out.peakValue = Mix(a.peakValue, b.peakValue, f);
    out.slipThreshold = Mix(a.slipThreshold, b.slipThreshold, f);
    out.gripReduction = Mix(a.gripReduction, b.gripReduction, f);
    out.finalPeakValue = Mix(a.finalPeakValue, b.finalPeakValue, f);
    out.finalSlipThreshold = Mix(a.finalSlipThreshold, b.finalSlipThreshold, f);
    out.finalGripReduction = Mix(a.finalGripReduction, b.finalGripReduction, f);
}

} // namespace

using Grip = TyreProperties::GripProperties::Grip;
using GripProperties = TyreProperties::GripProperties;
using HeatingProperties = TyreProperties::HeatingProperties;
using DecayProperties = TyreProperties::DecayProperties;
using DirtProperties = TyreProperties::DirtProperties;
using TerrainSpecificProperties = TyreProperties::TerrainSpecificProperties;

// The last three are results: ComputeFinalValues overwrites them from the first three.
ZUN_METADATA_DEFINE(Grip, "Physics::TyreProperties::GripProperties::Grip")
{
    c.Member("peakValue", &Grip::peakValue);
    c.Member("slipThreshold", &Grip::slipThreshold);
    c.Member("gripReduction", &Grip::gripReduction);
    c.Member("finalPeakValue", &Grip::finalPeakValue);
    c.Member("finalSlipThreshold", &Grip::finalSlipThreshold);
    c.Member("finalGripReduction", &Grip::finalGripReduction);
}

ZUN_METADATA_DEFINE(GripProperties, "Physics::TyreProperties::GripProperties")
{
    c.Member("longitudinalGrip", &GripProperties::longitudinalGrip);
    c.Member("sideGrip", &GripProperties::sideGrip);
    c.Member("coldTyreGripPercentage", &GripProperties::coldTyreGripPercentage);
    c.Member("wornOutTyreGripPercentage", &GripProperties::wornOutTyreGripPercentage);
}

ZUN_METADATA_DEFINE(HeatingProperties, "Physics::TyreProperties::HeatingProperties")
{
    c.Member("maxHeating", &HeatingProperties::maxHeating);
    c.Member("heatingSpeed", &HeatingProperties::heatingSpeed);
    c.Member("coolingSpeed", &HeatingProperties::coolingSpeed);
    c.Member("heatingSpeedSkidding", &HeatingProperties::heatingSpeedSkidding);
    c.Member("coolingSpeedSkidding", &HeatingProperties::coolingSpeedSkidding);
}

ZUN_METADATA_DEFINE(DecayProperties, "Physics::TyreProperties::DecayProperties")
{
    c.Member("linearity", &DecayProperties::linearity);
    c.Member("startDistance", &DecayProperties::startDistance);
    c.Member("skidDecayFraction", &DecayProperties::skidDecayFraction);
    c.Member("skidDecayFactor", &DecayProperties::skidDecayFactor);
    c.Member("burnOutDecayFactor", &DecayProperties::burnOutDecayFactor);
}

ZUN_METADATA_DEFINE(DirtProperties, "Physics::TyreProperties::DirtProperties")
{
    c.Member("gripPercentage", &DirtProperties::gripPercentage);
    c.Member("distanceToCover", &DirtProperties::distanceToCover);
}

ZUN_METADATA_DEFINE(TerrainSpecificProperties, "Physics::TyreProperties::TerrainSpecificProperties")
{
    c.Member("m_name", &TerrainSpecificProperties::m_name);
    c.Member("m_condition", &TerrainSpecificProperties::m_condition);
    c.Member("m_grip", &TerrainSpecificProperties::m_grip);
    c.Member("m_heating", &TerrainSpecificProperties::m_heating);
    c.Member("m_decay", &TerrainSpecificProperties::m_decay);
    c.Member("m_dirt", &TerrainSpecificProperties::m_dirt);
}

// A reduction of 0 gives 2, 0.5 gives about 1.67 and 1 gives 1. For very large slip the curve
// tends to D sin(C pi / 2), which for 1.67 is the sine of 150 degrees, or 0.5: the very reduction
// that was put in.
float Grip::ShapeOf(float r) { return 2.0f - 2.0f * SafeAsin(r) / kTyrePi; }

// Reads only the three base values and writes only the final ones, so it can be repeated after a
// change to the base values without piling up.
void Grip::ComputeFinalValues()
{
    const float r = gripReduction;
    const float shape = ShapeOf(r);
    // A reduction of 1 must not come this way: its shape is 1, and the tangent below would be
    // taken at a right angle, where it has no finite value.
    if (r < 1.0f) {
        // Peaks at the threshold with the peak value.
        finalPeakValue = peakValue;
        // The sine peaks where C atan(x / S) is a right angle, that is at x = S tan(pi / 2C);
        // solving for S puts the peak on the threshold. For a reduction of 0.5 the angle is 54
        // degrees and its tangent 1.376, so a threshold of 0.1 gives a scale of about 0.073.
        finalSlipThreshold = slipThreshold / std::tan(kTyrePi / (2.0f * shape));
    } else {
        // Passes through the reference point and keeps rising.
        finalPeakValue = peakValue / std::sin(shape * kTyrePi / 4.0f);
        // With the scale equal to the threshold, the arctangent there is pi / 4, and dividing by
        // the sine above makes the force at that slip exactly the peak value. For shape 1 the
        // amplitude is about 1.41 times the peak value, approached only at very large slip.
        finalSlipThreshold = slipThreshold;
    }
    // Despite its name this field holds the shape C, between 1 and 2 for reductions from 0 to 1,
    // and not a share of grip.
    finalGripReduction = shape;
}

// Each field is computed from the same field of a and b alone, so the target may itself be one of
// the two inputs.
void TerrainSpecificProperties::Blend(float f, const TerrainSpecificProperties& a, const TerrainSpecificProperties& b)
{
    BlendGrip(m_grip.longitudinalGrip, a.m_grip.longitudinalGrip, b.m_grip.longitudinalGrip, f);
    BlendGrip(m_grip.sideGrip, a.m_grip.sideGrip, b.m_grip.sideGrip, f);
    m_grip.coldTyreGripPercentage = Mix(a.m_grip.coldTyreGripPercentage, b.m_grip.coldTyreGripPercentage, f);
    m_grip.wornOutTyreGripPercentage = Mix(a.m_grip.wornOutTyreGripPercentage, b.m_grip.wornOutTyreGripPercentage, f);
    const HeatingProperties &ha = a.m_heating, &hb = b.m_heating;
    m_heating.maxHeating = Mix(ha.maxHeating, hb.maxHeating, f);
    m_heating.heatingSpeed = Mix(ha.heatingSpeed, hb.heatingSpeed, f);
    m_heating.coolingSpeed = Mix(ha.coolingSpeed, hb.coolingSpeed, f);
    m_heating.heatingSpeedSkidding = Mix(ha.heatingSpeedSkidding, hb.heatingSpeedSkidding, f);
    m_heating.coolingSpeedSkidding = Mix(ha.coolingSpeedSkidding, hb.coolingSpeedSkidding, f);
    const DecayProperties &da = a.m_decay, &db = b.m_decay;
    m_decay.linearity = Mix(da.linearity, db.linearity, f);
    m_decay.startDistance = Mix(da.startDistance, db.startDistance, f);
    m_decay.skidDecayFraction = Mix(da.skidDecayFraction, db.skidDecayFraction, f);
    m_decay.skidDecayFactor = Mix(da.skidDecayFactor, db.skidDecayFactor, f);
    m_decay.burnOutDecayFactor = Mix(da.burnOutDecayFactor, db.burnOutDecayFactor, f);
    m_dirt.gripPercentage = Mix(a.m_dirt.gripPercentage, b.m_dirt.gripPercentage, f);
    m_dirt.distanceToCover = Mix(a.m_dirt.distanceToCover, b.m_dirt.distanceToCover, f);
}

// Looks for the exact pair and does not fall back on the condition's default; a caller that wants
// it asks FindDefault next. The pointer goes into the map and stays good as entries are added, but
// a later Set for the pair changes what it points to.
const TerrainSpecificProperties* TyreProperties::Find(const ZUN::CObjectId& terrain,
                                                      const ZUN::CObjectId& condition) const
{
    auto it = m_entries.find(Key{terrain.Get64(), condition.Get64()});
    return it != m_entries.end() ? &it->second : nullptr;
}

const TerrainSpecificProperties* TyreProperties::FindDefault(const ZUN::CObjectId& condition) const
{
    auto it = m_defaults.find(condition.Get64());
    return it != m_defaults.end() ? &it->second : nullptr;
}

// The key is taken from the entry's own ids, so both must be filled in before the call.
void TyreProperties::Set(const TerrainSpecificProperties& entry)
{
    m_entries[Key{entry.m_name.Get64(), entry.m_condition.Get64()}] = entry;
}

// The default is a copy: a later Set for the same pair doesn't reach it, and SetDefault has to be
// called again. When the pair has no entry, an earlier default stays as it was.
bool TyreProperties::SetDefault(const ZUN::CObjectId& terrain, const ZUN::CObjectId& condition)
{
    const TerrainSpecificProperties* entry = Find(terrain, condition);
    if (!entry) return true;
    // The copy keeps the terrain id it came from, so a record got from FindDefault names that
    // terrain and not the one being driven on.
    m_defaults[condition.Get64()] = *entry;
    return false;
}

// Id and name are both replaced before the result is known, so a failed call does not bring back
// the previous ones. A null name is stored as an empty text.
bool TyreProperties::SetName(const char* name)
{
    m_oId.SetFromName(name);
    m_sName = name ? name : "";
    return m_oId.IsEmpty();
}

} // namespace Physics
