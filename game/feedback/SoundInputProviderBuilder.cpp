#include "game/feedback/SoundInputProviderBuilder.h"

#include "game/feedback/SoundInputProvider.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/genericlib/Memory.h"

ISoundInputProvider* SoundInputProviderBuilder::Create(CXR_BaseVehicle* vehicle)
{
    if (!vehicle) return nullptr;
    const CXR_PhysicsComponent* physics = vehicle->GetPhysicsComponent();
    const int kind = physics && physics->GetWheelCount() == 2 ? SoundInputProvider::kKindBike : 1;
    return MemNew<SoundInputProvider>(vehicle, kind);
}

void SoundInputProviderBuilder::InstallDefault()
{
    static SoundInputProviderBuilder builder;
    RaceConstruction::SoundInputBuilder::Install(&builder);
}
