// A vehicle's link to its physics: the state word the race reads (who drives, finished),
// the driver input record, the distance driven and the fixed-step hooks. The physics
// simulation drives it; vehicle events go from it to the race.
#pragma once
#include <cstdint>
#include <cstring>

#include "libs/genericlib/IObject.h"

class CXR_PhysicsComponent : public IObject {
public:
    // Bits of the vehicle state word.
    enum : uint16_t {
        kStatePlayerDriven = 0x0001,
        kStateAIDriven = 0x0002,
        kStateFinished = 0x0100,
        kStateRemote = 0x2000,
    };
    // The record a driver (player or AI) writes each step.
    struct DriverInput {
        uint8_t bytes[10];
    };

    ~CXR_PhysicsComponent() override = default;

    // The fixed step of the simulation, in this order.
    virtual void PreStep(float dt) {}
    virtual void Step(float dt) {}
    virtual void PostStep(float dt) {}

    uint16_t GetState() const { return m_uiState; }
    void SetStateBits(uint16_t bits) { m_uiState = uint16_t(m_uiState | bits); }
    void ClearStateBits(uint16_t bits) { m_uiState = uint16_t(m_uiState & ~bits); }
    bool IsRaceFinished() const { return m_uiState & kStateFinished; }
    bool IsPlayerDriven() const { return m_uiState & kStatePlayerDriven; }

    DriverInput& GetDriverInput() { return m_input; }
    void ClearDriverInput() { std::memset(&m_input, 0, sizeof(m_input)); }
    virtual float GetDistanceDriven() const { return 0.0f; }

    int32_t Index = -1;

protected:
    uint16_t m_uiState = 0;
    DriverInput m_input = {};
};
