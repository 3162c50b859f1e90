// Window and light breaks.
#include "game/audio/GlassSet.h"

#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/genericlib/Random.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/Sound3D.h"

// Turns window and light breaks into one-shot sounds placed around the car. GroupOfName and
// ItemOfName translate names into the indexes of groups and items. The hit and hitItem marks of a
// group say what broke; Process reads them, plays the group's sound and then clears them. The
// seed, taken from the clock here, carries the random sequence on from one break to the next.
GlassSet::GlassSet() : seed(uint32_t(PerformanceClock::NowMicroseconds())) {}

int GlassSet::GroupOfName(const char* name)
{
    const ZUN::CObjectId id(name ? name : "");
    if (id == ZUN::CObjectId("CARWINDOW")) return 0;
    if (id == ZUN::CObjectId("LIGHT")) return 1;
    return -1;
}

int GlassSet::ItemOfName(const char* name)
{
    static const char* const names[kItems] = {"GLASSITEM_0", "GLASSITEM_1", "GLASSITEM_2",
                                              "GLASSITEM_3", "GLASSITEM_4", "GLASSITEM_5"};
    const ZUN::CObjectId id(name ? name : "");
    for (int i = 0; i < kItems; ++i)
        if (id == ZUN::CObjectId(names[i])) return i;
    return -1;
}

void GlassSet::Process(const float* position, const float* forward, const float* side, const float* velocity,
                       int pendingCount, int ms)
{
    for (int n = 0; n < pendingCount; ++n) {
        for (Group& group : groups) {
            // A null sound casts to null, so a group without a sound is skipped just like one
            // whose sound is not a 3D sound.
            auto* placed = dynamic_cast<CXR_Sound3D*>(group.sound);
            if (!placed) continue;
            ZUN::GVector3 at{position[0], position[1], position[2]};
            if (group.hitItem >= 0 && group.hitItem < kItems) {
                const Item& item = group.items[group.hitItem];
                // With forward (0, 0, -1), side (1, 0, 0), moveZ 1.5 and moveX -0.5, the sound
                // sits at the car's position plus (-0.5, 0, -1.5).
                at.x += item.moveZ * forward[0] + item.moveX * side[0];
                at.y += item.moveZ * forward[1] + item.moveX * side[1];
                at.z += item.moveZ * forward[2] + item.moveX * side[2];
            }
            placed->SetPos(at);
            placed->SetVel(ZUN::GVector3{velocity[0], velocity[1], velocity[2]});
            placed->SetLooping(false);
            if (group.hit) {
                // Breaks differ a little: now and then a softer one, and a pitch within 400 Hz.
                const float loud = RandomUnitFloat(&seed) < 0.3f ? 0.7f : 1.0f;
                placed->SetGain(limiterAttenuator * viewAttenuator * loud, false);
                const float r = RandomUnitFloat(&seed);
                // An r of 0.25 gives 200 - 400, so this break plays 200 Hz below the base
                // frequency.
                placed->SetFreq(float(placed->GetBaseFrequency() + int(r * 800.0f - 400.0f)));
                if (!placed->IsPlaying()) placed->Play();
            }
            placed->Update(uint32_t(ms), false);
        }
    }
    for (Group& group : groups) {
        group.hitItem = 0;
        group.hit = false;
    }
}

void GlassSet::Stop()
{
    for (Group& group : groups)
        if (group.sound) group.sound->Stop();
}
