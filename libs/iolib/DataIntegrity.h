// Whether the game's data is the shipped data: "data.mix" is proved by its SHA-1 digest the
// first time it is opened; a mismatch does not stop the game but marks the data as modified,
// after which the main menu warns and online play is refused.
#pragma once
#include <string>

// The expected digest of "data.mix": 40 hexadecimal characters. The build's default comes
// from QEL_DATA_MIX_SHA1 (empty: no test); start-up may set another.
void SetExpectedDataMixDigest(const char* digest);
const char* GetExpectedDataMixDigest();
// Whether the text is a digest setting: exactly 40 hexadecimal characters, either case.
bool IsDataMixDigestText(const char* text);
// Takes one command-line argument that gives the expected digest: "--data-mix-digest=HEX",
// or "--data-mix-digest-file=FILE" naming a setting file of one line that holds it (white
// space around it ignored). 0: the argument is neither; 1: `o_digest` is set; -1: refused,
// with the reason in `o_error`.
int ParseDataMixDigestArgument(const char* arg, std::string& o_digest, std::string& o_error);
// Registers "data.mix" with the expected digest for the archive layer's integrity test.
// False (nothing registered) while the setting is not 40 hexadecimal characters.
bool RegisterDataMixDigest();

// The mark set when "data.mix" failed its test.
bool GetDataIntegrityMark();
void ClearDataIntegrityMark();
// The digest-failure callback of the game: marks the data as modified when the failing
// archive is "data.mix" and accepts the archive all the same.
bool OnDataArchiveCheckFailed(const char* registeredName);
