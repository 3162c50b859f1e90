// The wheel's response curves.
#include "game/gamedata/config/WheelAxisSettings.h"

#include <cmath>

#include "libs/xmllib/XmlMetadataSerializer.h"

namespace GameData {

// Turns six shares in [0, 1] and the allowed ranges into response curves, and hands those out axis
// by axis as input filter properties. The setters and LoadRanges change only the inputs, so
// BuildCurves has to run after them before GetCurve or GetFilterProperties shows the change.
// Construction and assignment call it themselves, and the copy constructor works through the
// assignment.
WheelAxisSettings::WheelAxisSettings(const WheelAxisSettings& other) { *this = other; }

WheelAxisSettings& WheelAxisSettings::operator=(const WheelAxisSettings& other)
{
    m_fSteeringDeadzone = other.m_fSteeringDeadzone;
    m_fSteeringLinearity = other.m_fSteeringLinearity;
    m_fAccelDeadzone = other.m_fAccelDeadzone;
    m_fAccelSensitivity = other.m_fAccelSensitivity;
    m_fBrakeDeadzone = other.m_fBrakeDeadzone;
    m_fBrakeSensitivity = other.m_fBrakeSensitivity;
    m_fResponse = other.m_fResponse;
    m_Ranges = other.m_Ranges;
    BuildCurves();
    return *this;
}

bool WheelAxisSettings::LoadRanges(const char* fileName)
{
    const auto* cls = InputFilterConfigurator::Properties::GetMetaClass();
    auto* loaded = static_cast<InputFilterConfigurator::Properties*>(XmlMetadataSerializer().LoadObject(fileName, cls));
    if (!loaded) return false;
    m_Ranges.Accelerator = loaded->Accelerator;
    m_Ranges.Brake = loaded->Brake;
    m_Ranges.Steer = loaded->Steer;
    // The three ranges have been copied by value, so nothing here refers to the loaded object any
    // more.
    cls->GetInstancer()->Destroy(loaded);
    return true;
}

void WheelAxisSettings::Shape(Curve curve, float deadzone, float share,
                              const InputFilterConfigurator::Properties::AxisProperties& range)
{
    ZUN::InputFilteringFunction& f = m_aCurves[curve];
    // The share scales the range's limit: a share of 0.5 with a maxDeadZone of 0.2 gives a low
    // dead zone of 0.1.
    f.m_fLow = deadzone * range.maxDeadZone;
    // Ranges that cannot give a logarithm leave the curve straight.
    float exponent = 1.0f;
    // Both limits must be positive for the logarithms. With limits 0.5 and 2, share 0 gives 0.5,
    // share 0.25 about 0.71, share 0.5 gives 1 and share 1 gives 2.
    if (range.minLinearity > 0.0f && range.maxLinearity > 0.0f)
        exponent = std::exp((1.0f - share) * std::log(range.minLinearity) + share * std::log(range.maxLinearity));
    m_aPowers[curve].Exponent = exponent;
}

void WheelAxisSettings::BuildCurves()
{
    for (size_t i = 0; i < kCurveCount; ++i) {
        m_aCurves[i] = ZUN::InputFilteringFunction(&m_aPowers[i]);
        // Every exponent starts at 1; the two curves that Shape is not called for below keep it.
        m_aPowers[i].Exponent = 1.0f;
    }
    Shape(kAccelerator, m_fAccelDeadzone, m_fAccelSensitivity, m_Ranges.Accelerator);
    Shape(kBrake, m_fBrakeDeadzone, m_fBrakeSensitivity, m_Ranges.Brake);
    Shape(kSteering, m_fSteeringDeadzone, m_fSteeringLinearity, m_Ranges.Steer);
}

InputFilter::Properties WheelAxisSettings::GetFilterProperties() const
{
    // Filter axis by filter axis, the curve that shapes it.
    constexpr size_t kCurveOfAxis[InputFilter::kAxisCount] = {kAccelerator, kBrake, 3, kSteering, 4};
    InputFilter::Properties properties;
    for (int32_t axis = 0; axis < InputFilter::kAxisCount; ++axis) {
        const size_t curve = kCurveOfAxis[axis];
        InputFilter::AxisFilterProperties& out = properties.AxesProperties[axis];
        out.LowDeadZone = m_aCurves[curve].m_fLow;
        out.HighDeadZone = m_aCurves[curve].m_fHigh;
        out.Linearity = m_aPowers[curve].Exponent;
    }
    properties.AxesCount = InputFilter::kAxisCount;
    return properties;
}

} // namespace GameData
