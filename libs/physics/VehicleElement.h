// A part of a vehicle that the physics files list by name: the input handlers, the driver,
// anti-roll bars. Each element has a properties record that creates it; the vehicle calls
// the elements' hooks in its step.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

namespace NET {
class BitStream;
}

namespace Physics {

class Rider;
class Vehicle;

class VehicleElement {
public:
    struct Properties {
        Properties() = default;
        Properties(const Properties&) = default;
        Properties& operator=(const Properties&) = default;
        virtual ~Properties() = default;

        virtual uint64_t GetClassId() const;
        // The element of this record's class, bound to the vehicle and this record; null when
        // it cannot be built.
        virtual VehicleElement* CreateElement(Vehicle& vehicle) const = 0;
        virtual Properties* Clone() const = 0;

        uint64_t GetClassIdValue() const { return GetClassId(); }

        ZUN::CObjectId ID; // the element's name
        ZUN_METADATA_DECLARE(Properties);
    };

    VehicleElement() = default;
    VehicleElement(const VehicleElement&) = delete;
    VehicleElement& operator=(const VehicleElement&) = delete;
    virtual ~VehicleElement() = default;

    virtual uint64_t GetClassId() const;
    // Binds the element to its vehicle and record (the record belongs to the vehicle's data).
    virtual void Init(Vehicle& vehicle, const Properties& properties);
    virtual void Reset() {}
    virtual void UpdateControls(float dt) {}
    virtual void UpdateForces() {}
    virtual void WriteState(NET::BitStream& stream) const {}
    virtual bool ReadState(NET::BitStream& stream) { return true; }
    virtual void WriteCompactState(NET::BitStream& stream) const {}
    virtual bool ReadCompactState(NET::BitStream& stream) { return true; }

    // The element as a bike's rider, null for every other element: the cameras look for
    // the rider among a vehicle's elements every frame, without a cast through each.
    virtual const Rider* AsRider() const { return nullptr; }

    Vehicle* GetVehicle() const { return m_vehicle; }
    const Properties* GetElementProperties() const { return m_properties; }
    uint64_t GetPropertiesClassId() const { return m_propertiesClassId; }
    uint64_t GetClassIdValue() const { return GetClassId(); }

    ZUN_METADATA_DECLARE(VehicleElement);

protected:
    Vehicle* m_vehicle = nullptr;
    uint64_t m_propertiesClassId = 0;
    const Properties* m_properties = nullptr;
};

// The overrides every element record shares: Self is the record (with its kClassId), E the
// element it creates.
template <typename Self, typename E, typename Base = VehicleElement::Properties>
struct VehicleElementPropertiesOf : Base {
    uint64_t GetClassId() const override { return Self::kClassId; }
    VehicleElement* CreateElement(Vehicle& vehicle) const override;
    VehicleElement::Properties* Clone() const override;
};

} // namespace Physics
