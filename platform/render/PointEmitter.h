// The engine's point emitter: throws particles from a point at an interval, in a
// direction, with a colour. The stand-in records what it is told for the tests to observe.
#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Math.h"

namespace ZUN {

// What an emitter's particles start with, built from a particle system's parameters.
struct SPointEmissionParams {
    float emissionRate = 0.0f;
    GVector3 direction;
    uint32_t colourStart = 0xFFFFFFFFu;
    bool worldSpace = false;
    // The full emission set-up of the particle records, in the engine's order.
    float sizeStartX = 0.0f, sizeStartY = 0.0f;
    float sizeStartBiasX = 0.0f, sizeStartBiasY = 0.0f;
    float rotationStart = 0.0f, rotationStartBias = 0.0f; // radians
    float rotationSpeed = 0.0f, rotationSpeedBias = 0.0f;
    float velocity = 0.0f, velocityBias = 0.0f;
    bool velocityBiasCentred = false;
    float inheritVelocity = 0.0f, inheritPosition = 0.0f;
    GVector3 directionBias;
    bool directionBiasCentred = false;
    GVector3 positionBias;
    bool positionBiasCentred = false;
    bool linear = false;
};

class CPointEmitter {
public:
    static constexpr uint32_t kClassPointEmitter = 0xDCF226D1u;

    // Room for `capacity` live particles of this emitter, one every `period` seconds.
    void Initialize(uint32_t capacity, float period)
    {
        m_uiCapacity = capacity;
        m_fInterval = period;
    }
    uint32_t GetCapacity() const { return m_uiCapacity; }
    void SetName(const char* name) { m_name = name ? name : ""; }
    const std::string& GetName() const { return m_name; }
    void SwitchOn() { m_bOn = true; }
    void SwitchOff() { m_bOn = false; }
    bool IsSwitchedOn() const { return m_bOn; }
    // Running while switched on with an interval to emit at.
    bool IsRunning() const { return m_bOn && m_fInterval > 0.0f; }
    // Seconds between particles; 0 emits nothing.
    void SetEmissionInterval(float seconds) { m_fInterval = seconds; }
    float GetEmissionInterval() const { return m_fInterval; }
    void SetRateBias(float bias) { m_fRateBias = bias; }
    float GetRateBias() const { return m_fRateBias; }
    void SetVelocity(const GVector3& v) { m_vVelocity = v; }
    const GVector3& GetVelocity() const { return m_vVelocity; }
    void SetLocalMatrix(const GMatrix& m) { m_mLocal = m; }
    const GMatrix& GetLocalMatrix() const { return m_mLocal; }
    void SetColour(uint32_t argb) { m_uiColour = argb; }
    uint32_t GetColour() const { return m_uiColour; }
    void SetEmissionParams(const SPointEmissionParams& params) { m_params = params; }
    const SPointEmissionParams& GetEmissionParams() const { return m_params; }

    // Time gathered towards the next particle (the owning system's emission).
    float& EmissionClock() { return m_fClock; }

private:
    bool m_bOn = false;
    uint32_t m_uiCapacity = 0;
    float m_fInterval = 0.0f;
    float m_fRateBias = 0.0f;
    float m_fClock = 0.0f;
    GVector3 m_vVelocity;
    GMatrix m_mLocal = GMatrix::IDENTITY;
    uint32_t m_uiColour = 0xFFFFFFFFu;
    SPointEmissionParams m_params;
    std::string m_name;
};

} // namespace ZUN
