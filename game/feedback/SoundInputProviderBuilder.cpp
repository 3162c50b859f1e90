/*
 * Sets up and tears down the sounds of a race and hands out the per-car and listener providers.
 * SetupRaceSounds puts a vehicle sound into each car's sound slot, and SoundInputProvider reads
 * that slot only in its constructor, so the slot must be filled before Create or that car's
 * provider sends nothing. The object-sound calls work on an index into the environment's mobile
 * sounds: claim it, place it, then free it.
 */
#include "game/feedback/SoundInputProviderBuilder.h"

#include <vector>

#include "game/audio/EnvironmentSoundComponent.h"
#include "game/audio/MobileSound.h"
#include "game/audio/SoundComponent.h"
#include "game/audio/SoundManager.h"
#include "game/feedback/RaceSoundListenerProvider.h"
#include "game/feedback/SoundInputProvider.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/genericlib/Memory.h"

ISoundInputProvider* SoundInputProviderBuilder::Create(CXR_BaseVehicle* vehicle)
{
    if (!vehicle) return nullptr;
    const CXR_PhysicsComponent* physics = vehicle->GetPhysicsComponent();
    // A vehicle with no physics component counts as a car, as does any wheel count other than 2.
    const int kind = physics && physics->GetWheelCount() == 2 ? SoundInputProvider::kKindBike : 1;
    return MemNew<SoundInputProvider>(vehicle, kind);
}

void SoundInputProviderBuilder::SetupRaceSounds(CXR_BaseVehicle* const* vehicles, size_t count,
                                                const char* environmentScript, const CXR_SampledSpline* trackSpline,
                                                bool wet)
{
    CXR_SoundManager* manager = CXR_SoundManager::GetInstance();
    if (!manager) return;
    manager->StartRaceSounds();
    CXR_SoundComponent* focus = nullptr;
    for (size_t i = 0; i < count; ++i) {
        // Null entries, or a null array, are passed over without ending the setup.
        CXR_BaseVehicle* v = vehicles ? vehicles[i] : nullptr;
        if (!v) continue;
        auto* sound = static_cast<CXR_SoundComponent*>(v->GetComponent(CXR_BaseVehicle::kSlotSound));
        if (!sound) {
            const CXR_PhysicsComponent* physics = v->GetPhysicsComponent();
            const int wheels = physics && physics->GetWheelCount() > 0 ? physics->GetWheelCount() : 4;
            // Null once the manager holds as many cars as it can: that car stays silent.
            sound = manager->CreateVehicleSound(wheels);
            if (!sound) continue;
            v->PutComponent<CXR_SoundComponent*, 0>(CXR_BaseVehicle::kSlotSound, sound);
        }
        // Only the first local human car is taken, so with two players on one machine the earlier
        // in the array gets the focus. A car left without a sound never gets this far.
        if (!focus && v->LocalHuman && !v->Remote) focus = sound;
    }
    if (focus) manager->SetFocusVehicleSound(focus, false);
    // The manager pairs its sounds, in the order they were made, with the ids.
    std::vector<uint64_t> ids;
    for (CXR_SoundComponent* sound : manager->GetRegisteredComponents()) {
        // A sound that belongs to none of the cars still adds an id, 0, because leaving it out
        // would shift the later ids onto the wrong sounds: cars A and C around an unowned sound
        // give A, 0, C.
        uint64_t id = 0;
        for (size_t i = 0; i < count && !id; ++i)
            if (vehicles && vehicles[i] && vehicles[i]->GetComponent(CXR_BaseVehicle::kSlotSound) == sound)
                id = vehicles[i]->m_oVehicle.Get64();
        ids.push_back(id);
    }
    manager->SetupRace(environmentScript ? environmentScript : "", ids, trackSpline, wet, 1);
    manager->SetAmbienceOn(false);
}

// The provider could work without a race, but here a null race gives no provider, so the caller
// must expect null.
ISoundInputProvider* SoundInputProviderBuilder::CreateListener(CAbsRace* race)
{
    return race ? MemNew<RaceSoundListenerProvider>(race) : nullptr;
}

void SoundInputProviderBuilder::ReleaseRaceSounds()
{
    // Providers keep plain pointers to their vehicle sounds, so none made for this race may be
    // updated after this.
    if (CXR_SoundManager* manager = CXR_SoundManager::PeekInstance()) manager->ClearAll();
}

namespace {

// Null when there is no sound manager or no environment; each object-sound call tests for it.
CXR_EnvironmentSoundComponent* Environment()
{
    CXR_SoundManager* manager = CXR_SoundManager::PeekInstance();
    return manager ? manager->GetEnvironment() : nullptr;
}

} // namespace

// Returns the index that the place and free calls take, or -1 when no mobile sound has this object
// id.
int SoundInputProviderBuilder::ClaimObjectSound(uint64_t objectId)
{
    CXR_EnvironmentSoundComponent* env = Environment();
    CXR_MobileSound* mobile = env ? env->FindMobileSound(objectId) : nullptr;
    if (!mobile) return -1;
    mobile->attached = true;
    // The lookup gives a pointer, so its index is found by comparing addresses.
    for (int i = 0; i < CXR_EnvironmentSoundComponent::kMaxMobileSounds; ++i)
        if (env->GetMobileSound(i) == mobile) return i;
    return -1;
}

void SoundInputProviderBuilder::PlaceObjectSound(int sound, const ZUN::GVector3& position)
{
    CXR_EnvironmentSoundComponent* env = Environment();
    CXR_MobileSound* mobile = env ? env->GetMobileSound(sound) : nullptr;
    // Only a claimed sound is moved; after FreeObjectSound a late call with the old index changes
    // nothing unless the sound has been claimed again.
    if (!mobile || !mobile->attached) return;
    mobile->position[0] = position.x;
    mobile->position[1] = position.y;
    mobile->position[2] = position.z;
}

void SoundInputProviderBuilder::FreeObjectSound(int sound)
{
    CXR_EnvironmentSoundComponent* env = Environment();
    CXR_MobileSound* mobile = env ? env->GetMobileSound(sound) : nullptr;
    if (!mobile) return;
    // Stopped as well as released, so it does not play on at its last position.
    mobile->Stop();
    mobile->attached = false;
}

void SoundInputProviderBuilder::InstallDefault()
{
    // A function-local static is built on the first call and lives until the program exits, so the
    // installed pointer stays valid and later calls install the same builder.
    static SoundInputProviderBuilder builder;
    RaceConstruction::SoundInputBuilder::Install(&builder);
}
