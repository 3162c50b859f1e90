// Text definitions.
#include "libs/plixplayer/BinText.h"

#include "libs/plixplayer/BinRead.h"
#include "libs/plixplayer/DefineRule.h"
#include "libs/plixplayer/EditText.h"
#include "libs/plixplayer/FontMng.h"
#include "libs/plixplayer/Text.h"
#include "libs/text/MissingTextKeys.h"

namespace {

// Copied strings of text records keep at most 127 characters.
constexpr size_t kTextCapacity = 128;

} // namespace

// Builds static and edit texts from their tags; ParseTag picks the method by tag code and returns
// false for other codes. Both methods read the id, ask whether the definition is wanted, and fill
// a text object from one cursor in payload order. The object is stored only after the cursor has
// passed its last check; on an earlier return its unique_ptr frees it. Fonts are looked up by name
// in the movie's font manager while the tag is read.
bool CXR_ZBinText::ParseTag(const CXR_ZTagHeader& tag)
{
    if (tag.code == kTagDefineText || tag.code == kTagDefineText2) return DefineText(tag);
    if (tag.code == kTagDefineEditText) return DefineEditText(tag);
    return false;
}

bool CXR_ZBinText::DefineText(const CXR_ZTagHeader& tag)
{
    ZUN::ByteReader r = tag.payload;
    const uint16_t id = r.ReadU16();
    if (!r.Ok()) {
        m_pParser->Report(tag.offset, "tag %u is shorter than its id", tag.code);
        return true;
    }
    if (!PlixDefine::Wanted(m_pParser, m_pMovie, tag, id)) return true;
    auto text = std::make_unique<CXR_ZText>(id, m_pMovie->GetCharacterMng());
    text->m_oBounds = PlixBin::ReadRect(r);
    text->m_oMatrix = PlixBin::ReadMatrix(r);
    r.Skip(2);
    const uint16_t records = r.ReadU16();
    if (r.Ok() && records == 0) {
        m_pParser->Report(tag.offset, "tag %u: the record count 0 leaves out the end record", tag.code);
        return true;
    }
    // The count includes the end record.
    text->CreateTextRecords(records - 1u);
    // Record i fills slot i - 1: a count of 3 fills slots 0 and 1, and the third record is the end
    // byte read after the loop.
    for (uint16_t i = 1; i < records && r.Ok(); ++i) {
        CXR_ZTextRecord& rec = *text->GetTextRecords(i - 1u);
        const uint8_t flags = r.ReadU8();
        if (flags & 0x08) {
            char font[kTextCapacity];
            PlixBin::ReadStringCopy(r, font, sizeof font);
            CXR_ZFont* f = r.Ok() ? m_pMovie->GetFontMng()->GetFont(font) : nullptr;
            // A font name that finds nothing leaves the record's font as it was.
            if (f) rec.SetFont(f);
        }
        if (flags & 0x04) rec.SetColor(PlixBin::ReadRgba(r));
        // Offsets are signed: a stored 0xFFEC becomes -20.
        if (flags & 0x01) rec.SetXOffset(int16_t(r.ReadU16()));
        if (flags & 0x02) rec.SetYOffset(int16_t(r.ReadU16()));
        // The height shares flag 0x08 with the font name but lies after the colour and the
        // offsets, hence the second test. Reading it next to the name would shift every field in
        // between.
        if (flags & 0x08) rec.SetHeight(r.ReadU16());
        const uint8_t glyphs = r.ReadU8();
        // A single record with glyphs gives up the whole text, since this returns before the
        // store.
        if (r.Ok() && glyphs != 0) {
            m_pParser->Report(tag.offset, "tag %u: a text record carries %u glyphs; this format has none", tag.code, glyphs);
            return true;
        }
        char key[kTextCapacity];
        PlixBin::ReadStringCopy(r, key, sizeof key);
        if (r.Ok()) {
            MissingTextKeys::NoteName(key);
            rec.SetTextKey(ZUN::CObjectId(key), m_pMovie);
        }
    }
    const uint8_t end = r.ReadU8();
    if (!r.Ok()) {
        m_pParser->Report(tag.offset, "tag %u: a field lies past its %u-byte payload or a string is unterminated", tag.code,
                          tag.length);
        return true;
    }
    if (end != 0) m_pParser->Report(tag.offset, "tag %u: the end record is %u, not 0", tag.code, end);
    PlixDefine::Store(m_pParser, m_pMovie, tag, std::move(text));
    return true;
}

bool CXR_ZBinText::DefineEditText(const CXR_ZTagHeader& tag)
{
    ZUN::ByteReader r = tag.payload;
    const uint16_t id = r.ReadU16();
    if (!r.Ok()) {
        m_pParser->Report(tag.offset, "tag 37 is shorter than its id");
        return true;
    }
    if (!PlixDefine::Wanted(m_pParser, m_pMovie, tag, id)) return true;
    auto edit = std::make_unique<CXR_ZEditText>(id, m_pMovie->GetCharacterMng());
    edit->m_oBounds = PlixBin::ReadRect(r);
    const uint16_t flags = r.ReadU16();
    edit->m_bWordWrap = flags & 0x4000;
    edit->m_bMultiline = flags & 0x2000;
    edit->m_bPassword = flags & 0x1000;
    edit->m_bReadOnly = flags & 0x0800;
    edit->m_bAutoSize = flags & 0x0040;
    edit->m_bNoSelect = flags & 0x0010;
    edit->m_bBorder = flags & 0x0008;
    edit->m_bUseOutlines = flags & 0x0001;
    // The optional parts are tested in the order in which they lie in the payload, which is not
    // the order of their bits: 0x0100, 0x0400, 0x0200, then 0x0020.
    if (flags & 0x0100) {
        char font[kTextCapacity];
        PlixBin::ReadStringCopy(r, font, sizeof font);
        if (r.Ok()) edit->m_pFont = m_pMovie->GetFontMng()->GetFont(font);
        edit->SetFontHeight(r.ReadU16());
    }
    if (flags & 0x0400) {
        edit->m_bHasColour = true;
        edit->m_uiColour = PlixBin::ReadRgba(r);
        edit->SetColor(edit->m_uiColour, 0);
    }
    // Read all the same, so that the cursor stands at the layout or the variable name.
    if (flags & 0x0200) r.ReadU16(); // maximum length, not used
    if (flags & 0x0020) {
        edit->m_bHasLayout = true;
        const uint8_t align = r.ReadU8();
        // Any value other than 1 and 2 aligns left.
        edit->m_eAlign = align == 1 ? CXR_ZEditText::kRight : align == 2 ? CXR_ZEditText::kCentre : CXR_ZEditText::kLeft;
        edit->m_uiLeftMargin = r.ReadU16();
        edit->m_uiRightMargin = r.ReadU16();
        edit->m_uiIndent = r.ReadU16();
        edit->m_uiLeading = r.ReadU16();
    }
    const char* variable = nullptr;
    // The variable name is not used, but the cursor has to pass it to reach the default text key.
    PlixBin::ReadString(r, &variable);
    if (flags & 0x8000) {
        char key[kTextCapacity];
        PlixBin::ReadStringCopy(r, key, sizeof key);
        edit->m_bHasText = true;
        MissingTextKeys::NoteName(key);
        edit->m_oText = ZUN::CObjectId(key);
        edit->SetDefaultText(edit->m_oText);
    }
    // The optional parts have no error return of their own; this check decides for all of them
    // whether the text is stored.
    if (!r.Ok()) {
        m_pParser->Report(tag.offset, "tag 37: a field lies past its %u-byte payload or a string is unterminated", tag.length);
        return true;
    }
    PlixDefine::Store(m_pParser, m_pMovie, tag, std::move(edit));
    return true;
}
