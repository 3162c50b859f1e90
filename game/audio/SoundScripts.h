// What the vehicle sounds share about their script names: "NONE" (any case) or an empty name
// means the car has no such sound, and scripts open only through the file layer.
#pragma once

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
