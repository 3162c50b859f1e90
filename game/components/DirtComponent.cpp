/*
 * Owns the dirty parts of a vehicle's wheels in an array indexed by slot, and steps, clears, saves
 * and loads them in slot order. Creation matches wheels to slots by names it builds, so the
 * properties must hold the slots first. Nothing here writes which slots are filled, so a saved
 * record fits a component with the same parts.
 */
#include "game/components/DirtComponent.h"

#include <string>

#include "game/components/DirtProperties.h"
#include "game/components/DirtyRim.h"
#include "game/components/DirtyWheelThread.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/Vehicle.h"

QEL_COMPONENT_CLASS_ID(DirtComponent, "DirtComponent")

namespace {
// Indexed by wheel number, so the order must match the vehicle's wheels.
constexpr const char* kDirtWheelCorners[] = {"FrontLeft", "RearLeft", "FrontRight", "RearRight"};
}

DirtComponent::~DirtComponent() { DeleteParts(); }

void DirtComponent::DeleteParts()
{
    for (DirtyPart*& part : m_parts) {
        if (part) MemDeleteObject(part);
        part = nullptr;
    }
    m_bCreated = false;
}

void DirtComponent::CreateParts(const DirtProperties& properties)
{
    Physics::Wheel* wheels[kMaxWheels] = {};
    size_t count = 0;
    // Without a vehicle the count stays 0, and the call below just drops the old parts.
    for (int i = 0; m_pVehicle && i < m_pVehicle->GetWheelCount() && count < kMaxWheels; ++i)
        wheels[count++] = m_pVehicle->GetWheel(i);
    CreatePartsForWheels(properties, wheels, count);
}

void DirtComponent::CreatePartsForWheels(const DirtProperties& properties, Physics::Wheel* const* wheels, size_t count)
{
    DeleteParts();
    for (size_t i = 0; i < count && i < kMaxWheels; ++i) {
        Physics::Wheel* wheel = wheels[i];
        const std::string corner = kDirtWheelCorners[i];
        // Wheel 2 gives "WheelThreadFrontRight" and "RimFrontRight", slots 2 and 6 in the order
        // DirtProperties::Load adds them. A name without a slot makes no part.
        if (const DirtyPartSlot* slot = properties.FindPart(ZUN::CObjectId("WheelThread" + corner)))
            m_parts[slot->index] = MemNew<DirtyWheelThread>(&properties, wheel);
        if (const DirtyPartSlot* slot = properties.FindPart(ZUN::CObjectId("Rim" + corner)))
            m_parts[slot->index] = MemNew<DirtyRim>(&properties, wheel);
    }
    m_bCreated = true;
}

void DirtComponent::Update(float dt)
{
    for (DirtyPart* part : m_parts)
        if (part) part->Update(dt);
}

void DirtComponent::ClearLevels()
{
    for (DirtyPart* part : m_parts)
        if (part) part->ClearLevels();
}

void DirtComponent::SaveParts(NET::BitStream& stream) const
{
    for (DirtyPart* part : m_parts)
        if (part) part->Save(stream);
}

bool DirtComponent::LoadParts(NET::BitStream& stream)
{
    float* out = m_loadBuffer;
    for (DirtyPart* part : m_parts) {
        if (!part) continue;
        if (!part->ReadLevels(stream, out)) return false;
        out += part->GetTypeCount();
    }
    // Both passes skip empty slots and advance by the type count, so their offsets agree: with 3
    // types per part, the sixth part's levels start at 15.
    const float* in = m_loadBuffer;
    for (DirtyPart* part : m_parts) {
        if (!part) continue;
        part->ApplyLevels(in);
        in += part->GetTypeCount();
    }
    return true;
}
