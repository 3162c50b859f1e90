// The description of a texture set (a sprite sheet, ".lib"): how many numbered texture files
// the set has and, per texture, the named rectangles (sprites) cut from it. Read through the
// struct-file reader:
//
//   TXT1
//   NumTex
//   1
//   NumSpr
//   1
//   szSprite IconBack
//   iTexNr 0
//   aiX 0 32
//   aiY 0 32
//   bRot 0
//   bSkinned 0
//   EndStruct
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CRWStruct;

namespace UI {

// One sprite: its rectangle in texels and how it is stored.
struct SpriteRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool rotated = false;
    bool skinned = false;
};

class SpriteSheet {
public:
    // Bounds on what a description may ask for: a set names its textures with two digits, and
    // a sheet of a few hundred icons is large.
    static constexpr int32_t kMaxTextures = 100;
    static constexpr int32_t kMaxSprites = 65536;

    // Reads the description file. False, with the reason, when it cannot be opened or its
    // counts are missing or out of range; the sheet is then empty and not loaded.
    bool Load(const char* path, std::string* error = nullptr);
    bool LoadFromBuffer(const void* data, size_t size, std::string* error = nullptr);

    bool IsLoaded() const { return m_bLoaded; }
    uint32_t GetTextureCount() const { return uint32_t(m_aSprites.size()); }
    // The sprites of texture t by the 64-bit id of their names.
    const std::map<uint64_t, SpriteRect>& GetSprites(uint32_t t) const { return m_aSprites[t]; }
    size_t GetSpriteCount() const;

private:
    bool Read(CRWStruct& reader, int slot, std::string* error);

    std::vector<std::map<uint64_t, SpriteRect>> m_aSprites;
    bool m_bLoaded = false;
};

} // namespace UI
