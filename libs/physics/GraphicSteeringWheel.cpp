// The cockpit's steering wheel.
#include "libs/physics/GraphicSteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/StateEncoding.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/Random.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehicleElementInl.h"
#include "libs/physics/StateRanges.h"

namespace Physics {

namespace {

// The rate keeps its sign: a wheel swinging back is as common as one swinging out.
using StateRanges::kWheelRateRange;
using StateRanges::kWheelAngleRange;
// Side-grip peaks of a low-grip and of a high-grip surface.
constexpr float kLowGripPeak = 1.2f;
constexpr float kHighGripPeak = 1.6f;

float SteeringClamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

} // namespace

ZUN_METADATA_DEFINE(GraphicSteeringWheelProperties, "Physics::GraphicSteeringWheel::Properties")
{
    using P = GraphicSteeringWheelProperties;
    c.Parent<VehicleElement::Properties>().StructId(P::kClassId);
    c.Member("MinAmplitude", &P::MinAmplitude);
    c.Member("MaxAmplitude", &P::MaxAmplitude);
    c.Member("SkidExtraAmplitude", &P::SkidExtraAmplitude);
    c.Member("LowGripExtraAmplitude", &P::LowGripExtraAmplitude);
    c.Member("HighLoad", &P::HighLoad);
    c.Member("LowLoadPercentage", &P::LowLoadPercentage);
    c.Member("TotFrames", &P::TotFrames);
    c.Member("LowGripK", &P::LowGripK);
    c.Member("HighGripK", &P::HighGripK);
    c.Member("LowGripDamp", &P::LowGripDamp);
    c.Member("HighGripDamp", &P::HighGripDamp);
    c.Member("MaxDamp", &P::MaxDamp);
    c.Member("MinSpeed", &P::MinSpeed);
}

ZUN_METADATA_DEFINE(GraphicSteeringWheel, "Physics::GraphicSteeringWheel")
{
    c.Parent<VehicleElement>().StructId(ZUN::Hash64("GraphicSteeringWheel"));
    c.Member("Properties1", &GraphicSteeringWheel::Properties1);
}

template struct VehicleElementPropertiesOf<GraphicSteeringWheelProperties, GraphicSteeringWheel>;

GraphicSteeringWheel::GraphicSteeringWheel() { m_filter.SetParameters(9000.0f, 700.0f); }

uint64_t GraphicSteeringWheel::GetClassId() const { return ZUN::Hash64("GraphicSteeringWheel"); }

void GraphicSteeringWheel::Init(Vehicle& vehicle, const VehicleElement::Properties& properties)
{
    if (const Properties* own = dynamic_cast<const Properties*>(&properties)) Properties1 = *own;
    VehicleElement::Init(vehicle, Properties1);
}

const char* GraphicSteeringWheel::CheckWheels(int wheelCount)
{
    return wheelCount < 3 ? "a graphic steering wheel needs front wheels 0 and 2" : "";
}

void GraphicSteeringWheel::Reset()
{
    m_fKickDirection = 0.0f;
    m_uiKickFrames = 0;
    m_filter.SetValue(0.0f);
    m_pWheelA = m_vehicle ? m_vehicle->GetWheel(0) : nullptr;
    m_pWheelB = m_vehicle ? m_vehicle->GetWheel(2) : nullptr;
    m_fSteerLimit = m_vehicle ? m_vehicle->m_fMaxSteer : 0.0f;
}

void GraphicSteeringWheel::UpdateForces()
{
    if (!m_vehicle) return;
    const Properties& p = Properties1;
    Vehicle& v = *m_vehicle;
    const Wheel* steered = v.GetFirstSteeredWheel();
    const float base = steered ? steered->m_sData.fSteer : 0.0f;
    float target = base;
    if (m_pWheelA && m_pWheelB && m_pWheelA->IsOnGround() && m_pWheelB->IsOnGround()) {
        const Wheel& a = *m_pWheelA;
        const Wheel& b = *m_pWheelB;
        const float load = a.m_fLoad + b.m_fLoad;
        const float lowLoad = p.HighLoad * p.LowLoadPercentage;
        // A load span of zero: a step at the low load.
        const float tLoad = p.HighLoad != lowLoad ? SteeringClamp01((load - lowLoad) / (p.HighLoad - lowLoad))
                                                  : (load > lowLoad ? 1.0f : 0.0f);
        float amplitude = p.MaxAmplitude + (p.MinAmplitude - p.MaxAmplitude) * tLoad;
        amplitude += (a.m_fSideSlip + b.m_fSideSlip) * 0.5f * p.SkidExtraAmplitude;
        const float grip = (a.m_currentTerrainTyreProperties.m_grip.sideGrip.peakValue +
                            b.m_currentTerrainTyreProperties.m_grip.sideGrip.peakValue) *
                           0.5f;
        const float tGrip = SteeringClamp01((grip - kLowGripPeak) / (kHighGripPeak - kLowGripPeak));
        amplitude += p.LowGripExtraAmplitude * (1.0f - tGrip);
        const float k = p.LowGripK + (p.HighGripK - p.LowGripK) * tGrip;
        const float c0 = p.LowGripDamp + (p.HighGripDamp - p.LowGripDamp) * tGrip;
        // Without a known steering lock the damping is the grip's alone.
        const float tSteer = m_fSteerLimit != 0.0f ? std::fabs(base) / m_fSteerLimit : 0.0f;
        m_filter.SetParameters(k, c0 + (p.MaxDamp - c0) * tSteer);
        if (m_uiKickFrames == 0) {
            m_fKickDirection = 2.0f * RandomUnitFloat(v.GetRandSeedAddress()) - 1.0f;
            m_uiKickFrames = uint32_t(p.TotFrames);
        } else {
            --m_uiKickFrames;
        }
        const float tSpeed = p.MinSpeed > 0.0f ? SteeringClamp01(v.m_fSpeed / p.MinSpeed) : 1.0f;
        target = base + amplitude * m_fKickDirection * tSpeed;
    } else {
        m_filter.SetParameters(p.LowGripK, p.LowGripDamp);
    }
    m_filter.Step(target, kFilterStep);
}

void GraphicSteeringWheel::WriteState(NET::BitStream& stream) const
{
    stream.WriteFloat(m_filter.GetVelocity());
    stream.WriteFloat(m_filter.GetValue());
    // The kick under way: without it a state read back draws its kicks from the vehicle's
    // seed at other steps, and a rewind no longer replays the seed.
    stream.WriteFloat(m_fKickDirection);
    stream.WriteUInt32Bits(m_uiKickFrames, 32);
    // The front wheels' loads of the last step, which the next step reads before the wheels'
    // forces give new ones: an exact state replays the drawn wheel too.
    stream.WriteFloat(m_pWheelA ? m_pWheelA->m_fLoad : 0.0f);
    stream.WriteFloat(m_pWheelB ? m_pWheelB->m_fLoad : 0.0f);
}

bool GraphicSteeringWheel::ReadState(NET::BitStream& stream)
{
    const float rate = stream.ReadFloat();
    const float angle = stream.ReadFloat();
    const float kick = stream.ReadFloat();
    const uint32_t frames = stream.ReadUInt32Bits(32);
    const float loadA = stream.ReadFloat();
    const float loadB = stream.ReadFloat();
    // A kick runs at most its configured frames, one way or the other at full strength; a
    // wheel's load pushes it onto the ground, never away.
    const float longest = Properties1.TotFrames > 0 ? float(Properties1.TotFrames) : 0.0f;
    if (stream.ReadFailed() || !std::isfinite(rate) || !std::isfinite(angle) || !(std::fabs(kick) <= 1.0f) ||
        float(frames) > longest || !(loadA >= 0.0f) || !(loadB >= 0.0f) || !std::isfinite(loadA) ||
        !std::isfinite(loadB))
        return false;
    m_filter.SetVelocity(rate);
    m_filter.SetValue(angle);
    m_fKickDirection = kick;
    m_uiKickFrames = frames;
    if (m_pWheelA) m_pWheelA->m_fLoad = loadA;
    if (m_pWheelB) m_pWheelB->m_fLoad = loadB;
    return true;
}

void GraphicSteeringWheel::WriteCompactState(NET::BitStream& stream) const
{
    CollisionLib::WriteStateValue(stream, m_filter.GetVelocity(), kWheelRateRange, true);
    CollisionLib::WriteStateValue(stream, m_filter.GetValue(), kWheelAngleRange, true);
}

bool GraphicSteeringWheel::ReadCompactState(NET::BitStream& stream)
{
    const float rate = CollisionLib::ReadStateValue(stream, kWheelRateRange, true);
    const float angle = CollisionLib::ReadStateValue(stream, kWheelAngleRange, true);
    if (stream.ReadFailed()) return false;
    m_filter.SetVelocity(rate);
    m_filter.SetValue(angle);
    return true;
}

} // namespace Physics
