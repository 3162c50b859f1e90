// Sprite definitions.
#include "libs/plixplayer/BinSprite.h"

#include "libs/plixplayer/DefineRule.h"
#include "libs/plixplayer/Sprite.h"

// Records where a sprite's nested tags lie in the movie buffer, without parsing them, and stores
// the sprite under its id.
bool CXR_ZBinSprite::ParseTag(const CXR_ZTagHeader& tag)
{
    if (tag.code != kTagDefineSprite) return false;
    ZUN::ByteReader r = tag.payload;
    const uint16_t id = r.ReadU16();
    const uint16_t frames = r.ReadU16();
    if (!r.Ok()) {
        m_pParser->Report(tag.offset, "tag 39 is shorter than its id and frame count");
        return true;
    }
    if (!PlixDefine::Wanted(m_pParser, m_pMovie, tag, id)) return true;
    auto sprite = std::make_unique<CXR_ZSprite>(id, m_pMovie->GetCharacterMng());
    CXR_ZSpriteDefinition d;
    d.frameCount = frames;
    // The id and frame count take 4 bytes: with offset 1000 and length 50, the nested tags lie
    // from 1004 up to 1050.
    d.firstTag = tag.offset + 4;
    d.end = tag.offset + tag.length;
    sprite->SetSpriteDefinition(d);
    PlixDefine::Store(m_pParser, m_pMovie, tag, std::move(sprite));
    return true;
}
