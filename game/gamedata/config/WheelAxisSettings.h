// The steering wheel's response as the options apply it: dead zones and sensitivities of
// the pedals and the steering (each a share in [0, 1]), the ranges the options pages allow
// ("Data/SteeringWheelAxisConfiguration.xml"), and the response curves built from them.
#pragma once
#include <cstddef>

#include "game/input/InputFilterConfigurator.h"
#include "game/input/InputFilterProperties.h"
#include "libs/genericlib/InputFilteringFunction.h"
#include "libs/genericlib/PowFunction.h"

namespace GameData {

class WheelAxisSettings {
public:
    // Accelerator, brake and steering are shaped; the last two curves stay straight.
    enum Curve : size_t { kAccelerator = 0, kBrake = 1, kSteering = 2, kCurveCount = 5 };

    WheelAxisSettings() { BuildCurves(); }
    // Copies the values; the curves are built again around this object's own powers.
    WheelAxisSettings(const WheelAxisSettings& other);
    WheelAxisSettings& operator=(const WheelAxisSettings& other);

    // Each share is clamped to [0, 1].
    void SetSteeringDeadzone(float v) { m_fSteeringDeadzone = Clamp(v); }
    void SetSteeringLinearity(float v) { m_fSteeringLinearity = Clamp(v); }
    void SetAccelDeadzone(float v) { m_fAccelDeadzone = Clamp(v); }
    void SetAccelSensitivity(float v) { m_fAccelSensitivity = Clamp(v); }
    void SetBrakeDeadzone(float v) { m_fBrakeDeadzone = Clamp(v); }
    void SetBrakeSensitivity(float v) { m_fBrakeSensitivity = Clamp(v); }

    // Takes the nine range values of the file; false, keeping the ranges, when it cannot be
    // read.
    bool LoadRanges(const char* fileName);
    // A curve's dead zone is its share of the range's largest dead zone; its exponent runs
    // from the range's smallest linearity (share 0) through 1 (share 0.5, for the default
    // range) to the largest (share 1), evenly on a logarithmic scale.
    void BuildCurves();
    ZUN::InputFilteringFunction& GetCurve(Curve curve) { return m_aCurves[curve]; }
    // The curves as a wheel profile of the input filter takes them: the throttle the
    // accelerator's, the main brake the brake's, the steering the steering's; the second
    // brake and the driver axis straight.
    InputFilter::Properties GetFilterProperties() const;

    float m_fSteeringDeadzone = 0.0f;
    float m_fSteeringLinearity = 1.0f;
    float m_fAccelDeadzone = 0.0f;
    float m_fAccelSensitivity = 1.0f;
    float m_fBrakeDeadzone = 0.0f;
    float m_fBrakeSensitivity = 1.0f;
    float m_fResponse = 1.0f;
    InputFilterConfigurator::Properties m_Ranges;

private:
    static float Clamp(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
    void Shape(Curve curve, float deadzone, float share, const InputFilterConfigurator::Properties::AxisProperties& range);

    ZUN::PowFunction m_aPowers[kCurveCount];
    ZUN::InputFilteringFunction m_aCurves[kCurveCount];
};

} // namespace GameData
