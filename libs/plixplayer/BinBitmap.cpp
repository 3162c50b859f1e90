// Bitmap definitions.
#include "libs/plixplayer/BinBitmap.h"

#include "libs/plixplayer/BinRead.h"
#include "libs/plixplayer/Bitmap.h"
#include "libs/plixplayer/DefineRule.h"

bool CXR_ZBinBitmap::ParseTag(const CXR_ZTagHeader& tag)
{
    if (tag.code != kTagDefineBits) return false;
    ZUN::ByteReader r = tag.payload;
    const uint16_t id = r.ReadU16();
    const char* texture = nullptr;
    // The result is not tested here: a refused string fails the cursor, and the one check after
    // the size covers all fields.
    PlixBin::ReadString(r, &texture);
    const uint16_t width = r.ReadU16(), height = r.ReadU16();
    if (!r.Ok()) {
        m_pParser->Report(tag.offset, "tag 6: a field lies past its %u-byte payload or a string is unterminated", tag.length);
        return true;
    }
    // Asked before anything is built, so an unwanted definition costs no object.
    if (!PlixDefine::Wanted(m_pParser, m_pMovie, tag, id)) return true;
    CXR_ZBitmap* b =
        PlixDefine::Store(m_pParser, m_pMovie, tag, std::make_unique<CXR_ZBitmap>(id, m_pMovie->GetCharacterMng()));
    // Store takes ownership and returns the stored bitmap, or null when there is none to fill in.
    // The texture and size are therefore set only after it.
    if (!b) return true;
    b->SetTextureId(ZUN::CObjectId(texture));
    b->SetSize(width, height);
    return true;
}
