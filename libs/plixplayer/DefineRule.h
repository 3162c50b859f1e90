// The rule every define tag shares: id 0 is refused, an id already defined is left alone
// (re-reading frames after a rewind defines nothing twice), and a character the table
// cannot store is freed and reported.
#pragma once
#include <cstdint>
#include <memory>

#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/ZBinParser.h"

namespace PlixDefine {

// Whether a define tag of this id should build a character.
inline bool Wanted(CXR_ZBinParser* parser, CXR_ZFlashFile* movie, const CXR_ZTagHeader& tag, uint16_t id)
{
    if (id == 0) {
        parser->Report(tag.offset, "tag %u defines character id 0", tag.code);
        return false;
    }
    return !movie->GetCharacterMng()->HasCharacter(id);
}

// Stores a fully read character; the stored pointer, or null (freed, reported).
template <typename T>
T* Store(CXR_ZBinParser* parser, CXR_ZFlashFile* movie, const CXR_ZTagHeader& tag, std::unique_ptr<T> c)
{
    if (!movie->GetCharacterMng()->AddCharacter(c.get())) {
        parser->Report(tag.offset, "tag %u: character %u has no free entry in the table", tag.code, c->GetId());
        return nullptr;
    }
    return c.release();
}

} // namespace PlixDefine
