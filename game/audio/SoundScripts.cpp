// Script names of the vehicle sounds.
#include "game/audio/SoundScripts.h"

#include <algorithm>
#include <cstring>

#include "libs/iolib/RWStruct.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/Sound3D.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/SoundTemplate.h"
#include "platform/engine/String.h"

namespace SoundScripts {

// Null, empty and "none" in any letter case all give false, so callers can pass a script field on
// unchecked.
bool NamesScript(const char* name) { return name && *name && !ZUN::EqualsNoCaseAscii(name, "NONE"); }

bool CanOpen(const char* name, bool insist)
{
    if (!NamesScript(name)) return false;
    CRWStruct reader;
    const int slot = reader.Open(name, insist);
    if (slot < 0) return false;
    // The open was just a probe: the slot goes back at once, and a caller that wants the contents
    // opens the script again.
    reader.Close(slot);
    return true;
}

void CopyName(char (&field)[kMaxName + 1], const char* name)
{
    // A null name copies as an empty one, and the cap keeps n at 127 or less, so the terminator
    // stays inside the 128-character field.
    const size_t n = name ? std::min(std::strlen(name), size_t(kMaxName)) : 0;
    if (n) std::memcpy(field, name, n);
    field[n] = '\0';
}

} // namespace SoundScripts

namespace SoundScripts {

bool WetWheelsName(const char* dry, char (&wet)[kMaxName + 1])
{
    const size_t n = dry ? std::strlen(dry) : 0;
    // The last four characters are taken as the extension without looking at them, so a shorter
    // name has no stem to build on.
    if (n < 4 || n > size_t(kMaxName)) return false;
    // The three characters before the extension start at n - 7: in "GravelWet.whl" n is 13 and
    // "Wet" sits at 6. The match is case-sensitive, and the length test keeps the offset from
    // going below zero.
    if (n >= 7 && std::memcmp(dry + n - 7, "Wet", 3) == 0) {
        std::memcpy(wet, dry, n + 1);
        return true;
    }
    static constexpr char kSuffix[] = "Wet.whl";
    const size_t stem = n - 4;
    // The wet name is three characters longer than the dry one: 124 characters give 127 and fit,
    // 125 are refused.
    if (stem + sizeof(kSuffix) - 1 > size_t(kMaxName)) return false;
    std::memcpy(wet, dry, stem);
    // The size counts the terminator, so this copy also ends the string.
    std::memcpy(wet + stem, kSuffix, sizeof(kSuffix));
    return true;
}

} // namespace SoundScripts

namespace SoundScripts {

CXR_Sound* NewSound(CXR_SoundLib* library, int index)
{
    if (!library || index < 0 || index >= library->GetTemplateCount()) return nullptr;
    CXR_SoundTemplate* source = library->GetSoundTemplate(index);
    return source ? source->CreateSound() : nullptr;
}

void SetDistances(CXR_Sound* sound, float minDist, float maxDist)
{
    if (auto* placed = dynamic_cast<CXR_Sound3D*>(sound)) {
        placed->SetMaxDist(maxDist);
        placed->SetMinDist(minDist);
    }
}

} // namespace SoundScripts
