// The person on a bike: a mass that sits on it, moves a little, pushes back on it and can
// come off. The bike input handlers read and set its fall and give it the weight shift;
// cameras and highlights read the fall. The concrete riders are the MX rider (a sprung mass
// the element integrates) and the physics rider (a body in the physics world).
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "libs/physics/VehicleElement.h"
#include "platform/engine/Math.h"

namespace Physics {

class Rider : public VehicleElement {
public:
    uint64_t GetClassId() const override;
    const Rider* AsRider() const final { return this; }

    // Full: the position and the speed as raw floats, then the fall as one bit. Compact: the
    // position over the race world's extents in 24 bits a component, the speed over
    // +-100 m/s in 16 bits, then the bit. A short record or a value that is no finite number
    // leaves the rider as it was and returns false.
    void WriteState(NET::BitStream& stream) const override { WriteStateTo(stream, false); }
    bool ReadState(NET::BitStream& stream) override { return ReadStateFrom(stream, false); }
    void WriteCompactState(NET::BitStream& stream) const override { WriteStateTo(stream, true); }
    bool ReadCompactState(NET::BitStream& stream) override { return ReadStateFrom(stream, true); }

    bool HasFallen() const { return IsFallen; }
    void SetFallen(bool fallen) { IsFallen = fallen; }
    const ZUN::GMatrix& GetTransform() const { return m_transform; }

    // Fore-and-aft weight shift, -1 to 1, written every step by the bike input handler.
    float RiderPosition = 0.0f;
    ZUN::GMatrix m_transform = ZUN::GMatrix::IDENTITY; // for the graphics
    ZUN::GVector3 Position;
    ZUN::GVector3 Speed;
    bool IsFallen = false;
    ZUN_METADATA_DECLARE(Rider);

protected:
    // The vehicle's world step, or the control pre-step's dt without one.
    float StepLength() const;
    float Gravity() const;
    float m_fLastStep = 0.0f;

private:
    void WriteStateTo(NET::BitStream& stream, bool compact) const;
    bool ReadStateFrom(NET::BitStream& stream, bool compact);
};

} // namespace Physics
