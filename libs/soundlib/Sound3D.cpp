// 3D sounds: updated only while asked to play (or when forced), with their place in the world
// passed again at every update.
#include "libs/soundlib/Sound3D.h"

#include "platform/engine/Log.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/XSound3D.h"

// Keeps a device sound in step with an object moving in the world. Setters pass position and
// velocity to the device at once and keep a copy, which Update sends again together with gain,
// frequency, mute and level. Update also notices when the device no longer plays and clears
// active, after which unforced updates cost nothing.
CXR_Sound3D::CXR_Sound3D() : CXR_Sound(3, ZUN::CSoundManager::kClassSound3D)
{
    // A second pointer to the object engineSound holds, not another reference. The cast is
    // unchecked, so it relies on the 3D class given to the base above; null stays null, hence the
    // tests before each use.
    engineSound3D = static_cast<ZUN::CXSound3D*>(engineSound);
}

CXR_Sound3D::~CXR_Sound3D() { engineSound3D = nullptr; }

bool CXR_Sound3D::IsPlaying() const
{
    return engineSound && engineSound->GetState() == ZUN::ISound::kStatePlaying;
}

void CXR_Sound3D::Update(uint32_t elapsedMs, bool force)
{
    if (!active && !force) return;
    if (engineSound) {
        const int state = engineSound->GetState();
        const bool goOn = state == ZUN::ISound::kStatePlaying || (state == ZUN::ISound::kStatePaused && active) || force;
        if (!goOn) {
            // force is false here, since a forced update always goes on, so this clears active and
            // later unforced updates return at the first test.
            active = force;
            return;
        }
    }
    GainStep(elapsedMs);
    ApplyFrequency();
    ApplyMixerMute();
    if (engineSound3D) {
        engineSound3D->SetPosition(position.x, position.y, position.z);
        engineSound3D->SetVelocity(velocity.x, velocity.y, velocity.z);
        engineSound3D->SetLevel(level);
    }
}

void CXR_Sound3D::SetPos(const ZUN::GVector3& value)
{
    position = value;
    if (engineSound3D) engineSound3D->SetPosition(value.x, value.y, value.z);
}

void CXR_Sound3D::SetVel(const ZUN::GVector3& value)
{
    // With velocitySkip 3, calls one to three only count and the fourth gets through. A skipped
    // value is not stored either, so Update keeps sending the last accepted velocity.
    if (velocityCounter < velocitySkip) {
        ++velocityCounter;
        return;
    }
    velocityCounter = 0;
    velocity = value;
    if (engineSound3D) engineSound3D->SetVelocity(value.x, value.y, value.z);
}

void CXR_Sound3D::SetMaxDist(float distance)
{
    ZUN_CHECK(distance > 0.0f, "CXR_Sound3D::SetMaxDist", "zero dist");
    if (engineSound3D) engineSound3D->SetMaxDistance(distance);
}

void CXR_Sound3D::SetMinDist(float distance)
{
    ZUN_CHECK(distance > 0.0f, "CXR_Sound3D::SetMinDist", "zero dist");
    if (engineSound3D) engineSound3D->SetMinDistance(distance);
}

// Returns 0 without a device sound, a value outside the range SetMaxDist checks for.
float CXR_Sound3D::GetMaxDist() const { return engineSound3D ? engineSound3D->GetMaxDistance() : 0.0f; }
float CXR_Sound3D::GetMinDist() const { return engineSound3D ? engineSound3D->GetMinDistance() : 0.0f; }
