// Reading sprite-sheet descriptions.
#include "ui/render/SpriteSheet.h"

#include <cstddef>
#include <cstring>

#include "libs/genericlib/ObjectId.h"
#include "libs/iolib/RWStruct.h"

namespace UI {

namespace {

// One sprite as the struct reader writes it, by byte offset, before Read turns it into a
// SpriteRect; the field table below depends on these types and array sizes.
struct SpriteRecord {
    char szSprite[256];
    int32_t iTexNr;
    int32_t aiX[2];
    int32_t aiY[2];
    uint8_t bRot;
    uint8_t bSkinned;
};

// The names are those the description file uses; the last number is the character capacity for
// text and the element count for the rest.
const RWFieldDescriptor kSpriteFields[] = {
    {"szSprite", RWFieldDescriptor::kText, int32_t(offsetof(SpriteRecord, szSprite)), nullptr, 256},
    {"iTexNr", RWFieldDescriptor::kInt, int32_t(offsetof(SpriteRecord, iTexNr)), nullptr, 1},
    {"aiX", RWFieldDescriptor::kInt, int32_t(offsetof(SpriteRecord, aiX)), nullptr, 2},
    {"aiY", RWFieldDescriptor::kInt, int32_t(offsetof(SpriteRecord, aiY)), nullptr, 2},
    {"bRot", RWFieldDescriptor::kFlag, int32_t(offsetof(SpriteRecord, bRot)), nullptr, 1},
    {"bSkinned", RWFieldDescriptor::kFlag, int32_t(offsetof(SpriteRecord, bSkinned)), nullptr, 1},
};
// The 6 must match the number of rows in kSpriteFields.
const RWStructDescription kSpriteDescription = {int32_t(sizeof(SpriteRecord)), 6, kSpriteFields};

} // namespace

size_t SpriteSheet::GetSpriteCount() const
{
    size_t n = 0;
    for (const auto& m : m_aSprites) n += m.size();
    return n;
}

bool SpriteSheet::Load(const char* path, std::string* error)
{
    // Emptied first, so a sheet loaded before never shows through when the new file cannot be
    // opened.
    m_aSprites.clear();
    m_bLoaded = false;
    CRWStruct reader;
    const int slot = reader.Open(path, false);
    if (slot < 0) {
        if (error) *error = std::string(path ? path : "") + ": cannot be opened";
        return false;
    }
    const bool ok = Read(reader, slot, error);
    reader.Close(slot);
    if (!ok && error) *error = std::string(path) + ": " + *error;
    return ok;
}

bool SpriteSheet::LoadFromBuffer(const void* data, size_t size, std::string* error)
{
    m_aSprites.clear();
    m_bLoaded = false;
    CRWStruct reader;
    const int slot = reader.OpenFromBuffer(data, size);
    if (slot < 0) {
        if (error) *error = "the description cannot be read";
        return false;
    }
    const bool ok = Read(reader, slot, error);
    reader.Close(slot);
    return ok;
}

bool SpriteSheet::Read(CRWStruct& reader, int slot, std::string* error)
{
    if (!reader.SkipToName(slot, "NumTex")) {
        if (error) *error = "no \"NumTex\"";
        return false;
    }
    const int32_t textures = reader.ReadCount(slot);
    // Checked before the resize, so a damaged count cannot size the table.
    if (textures < 1 || textures > kMaxTextures) {
        if (error) *error = "\"NumTex\" " + std::to_string(textures) + " is not 1 to " + std::to_string(kMaxTextures);
        return false;
    }
    m_aSprites.resize(size_t(textures));
    if (!reader.SkipToName(slot, "NumSpr")) {
        if (error) *error = "no \"NumSpr\"";
        return false;
    }
    const int32_t sprites = reader.ReadCount(slot);
    if (sprites < 1 || sprites > kMaxSprites) {
        if (error) *error = "\"NumSpr\" " + std::to_string(sprites) + " is not 1 to " + std::to_string(kMaxSprites);
        return false;
    }
    // Set before the records are read: a file that ends early still gives a loaded sheet, holding
    // the sprites read up to there.
    m_bLoaded = true;
    for (int32_t i = 0; i < sprites; ++i) {
        SpriteRecord r;
        std::memset(&r, 0, sizeof r);
        if (!reader.Read(slot, &r, kSpriteDescription)) break;
        // With NumTex 2 only 0 and 1 pass; a record for another texture is skipped without failing
        // the sheet.
        if (r.iTexNr < 0 || r.iTexNr >= textures) continue;
        // A name filling all 256 characters would have no terminator, so at most 255 count.
        r.szSprite[sizeof r.szSprite - 1] = 0;
        SpriteRect rect;
        rect.x0 = float(r.aiX[0]);
        rect.y0 = float(r.aiY[0]);
        rect.x1 = float(r.aiX[1]);
        rect.y1 = float(r.aiY[1]);
        rect.rotated = r.bRot != 0;
        rect.skinned = r.bSkinned != 0;
        // A repeated name within one texture replaces the earlier rectangle; under two textures
        // both are kept.
        m_aSprites[size_t(r.iTexNr)][ZUN::CObjectId(r.szSprite).Get64()] = rect;
    }
    return true;
}

} // namespace UI
