// What the vehicle sounds share about their script names: "NONE" (any case) or an empty name
// means the car has no such sound, and scripts open only through the file layer.
#pragma once

class CXR_Sound;
class CXR_SoundLib;

namespace SoundScripts {

// Script file names hold at most this many characters (a terminator makes 128).
inline constexpr int kMaxName = 127;

// Not empty and not "NONE" in any case.
bool NamesScript(const char* name);
// Whether the script opens through the file layer (as a struct script).
bool CanOpen(const char* name, bool insist);
// Copies at most kMaxName characters and the terminator into a 128-character field.
void CopyName(char (&field)[kMaxName + 1], const char* name);

} // namespace SoundScripts

namespace SoundScripts {

// The wet-surface wheels script of a wheels script: "Gravel.whl" gives "GravelWet.whl", a
// name whose three characters before its four-character extension are "Wet" stays as it is.
// False (no wet script) for a name under 4 characters or a wet name over kMaxName.
bool WetWheelsName(const char* dry, char (&wet)[kMaxName + 1]);

} // namespace SoundScripts

namespace SoundScripts {

// A new sound of the library's template a script names by index; null without a library or
// for an index outside it.
CXR_Sound* NewSound(CXR_SoundLib* library, int index);
// The distances of a placed sound; a flat (2D) sound has none and is left as it is.
void SetDistances(CXR_Sound* sound, float minDist, float maxDist);

} // namespace SoundScripts
