// Control tags.
#include "libs/plixplayer/BinControl.h"

#include <string>
#include <vector>

#include "libs/genericlib/PathUtils.h"
#include "libs/plixplayer/BinRead.h"
#include "libs/plixplayer/BookMark.h"
#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/ZBinParser.h"

bool CXR_ZBinControl::ParseTag(const CXR_ZTagHeader& tag)
{
    ZUN::ByteReader r = tag.payload;
    switch (tag.code) {
    case kTagFrameLabel: {
        // While seeking, the tag counts as not taken and its label is never announced to the
        // parser. The background colour below follows the same rule.
        if (m_pParser->IsSeeking()) return false;
        const char* label = nullptr;
        if (!PlixBin::ReadString(r, &label)) {
            m_pParser->Report(tag.offset, "tag 43: the label is not a terminated string inside its payload");
            return true;
        }
        m_pParser->OnFrameLabel(label);
        return true;
    }
    case kTagSetBackgroundColor: {
        if (m_pParser->IsSeeking()) return false;
        const uint32_t colour = PlixBin::ReadRgba(r);
        if (!r.Ok()) {
            m_pParser->Report(tag.offset, "tag 9 is shorter than its colour");
            return true;
        }
        m_pMovie->GetDisplayList()->SetBackgroundColor(colour);
        return true;
    }
    case kTagExportAssets:
        return Export(tag);
    case kTagImportAssets:
    case kTagImportAssets2:
        return Import(tag);
    default:
        return false;
    }
}

// Walks the sprite's tags and counts what they do. For example, if sprite 12 holds one placement
// of bitmap 5, one frame end and at most one sound stream head, the result is 5. In the other
// cases the id comes back unchanged.
uint16_t CXR_ZBinControl::ExportedId(uint16_t id) const
{
    CXR_ZCharacter* c = m_pMovie->GetCharacterMng()->GetCharacter(id);
    const CXR_ZSpriteDefinition* d = c ? c->GetDefinition() : nullptr;
    if (!d || d->frameCount != 1) return id;
    int places = 0, frames = 0, heads = 0;
    uint16_t shown = 0;
    CXR_ZTagHeader tag;
    // The next tag begins where this payload ends, at offset + length. The walk stops at the end
    // tag or when no further tag can be read before the definition's end.
    for (uint32_t at = d->firstTag; m_pParser->ReadTagAt(at, d->end, &tag) && tag.code != kTagEnd;
         at = tag.offset + tag.length) {
        ZUN::ByteReader r = tag.payload;
        if (tag.code == kTagPlaceObject) {
            ++places;
            shown = r.ReadU16();
        } else if (tag.code == kTagPlaceObject2) {
            ++places;
            const uint8_t flags = r.ReadU8();
            // Steps over the depth, which lies between the flags and the optional character id.
            r.ReadU16();
            shown = (flags & 0x02) ? r.ReadU16() : 0;
        } else if (tag.code == kTagShowFrame) {
            ++frames;
        } else if (tag.code == kTagSoundStreamHead2) {
            ++heads;
        } else {
            // A tag of another kind means the sprite is more than a wrapper, so it is exported as
            // itself.
            return id;
        }
    }
    return (places == 1 && frames == 1 && heads <= 1) ? shown : id;
}

bool CXR_ZBinControl::Export(const CXR_ZTagHeader& tag)
{
    ZUN::ByteReader r = tag.payload;
    const uint16_t count = r.ReadU16();
    struct Entry {
        uint16_t id;
        const char* name;
    };
    // Entries are gathered first and applied only after the whole tag was read, so a broken tag
    // exports nothing. The names point into the payload.
    std::vector<Entry> entries;
    // The count comes from the file and may promise more than the payload holds; the cursor test
    // ends the loop at the first entry that does not fit.
    for (uint16_t i = 0; i < count && r.Ok(); ++i) {
        Entry e{r.ReadU16(), nullptr};
        if (PlixBin::ReadString(r, &e.name)) entries.push_back(e);
    }
    if (!r.Ok()) {
        m_pParser->Report(tag.offset, "tag 56: an entry lies past its payload or its name is unterminated");
        return true;
    }
    CXR_ZExportAssets& exports = m_pMovie->GetCharacterMng()->GetExports();
    for (const Entry& e : entries) {
        const uint16_t id = ExportedId(e.id);
        // The test uses the resolved id. If sprite 12 resolves to 5 and character 5 already has an
        // export name, this entry is skipped without a report and the first name stays.
        if (exports.FindName(id)) continue; // read again after a rewind
        if (!exports.AddAssets(id, e.name))
            m_pParser->Report(tag.offset, "tag 56: the name \"%.40s\" of character %u is not exported (empty, 32 "
                                          "characters or more, or the table is full)", e.name, id);
    }
    return true;
}

bool CXR_ZBinControl::Import(const CXR_ZTagHeader& tag)
{
    ZUN::ByteReader r = tag.payload;
    const char* source = nullptr;
    // A refused source name fails the cursor, so the check after the entries also covers it and no
    // movie is opened.
    PlixBin::ReadString(r, &source);
    const uint16_t count = r.ReadU16();
    struct Entry {
        uint16_t id;
        const char* name;
    };
    // As in Export, nothing is imported until every entry was read.
    std::vector<Entry> entries;
    for (uint16_t i = 0; i < count && r.Ok(); ++i) {
        Entry e{r.ReadU16(), nullptr};
        if (PlixBin::ReadString(r, &e.name)) entries.push_back(e);
    }
    if (!r.Ok()) {
        m_pParser->Report(tag.offset, "tag %u: a field lies past its payload or a string is unterminated", tag.code);
        return true;
    }
    // The source movie lies in this movie's own folder: its base name with ".mwf".
    std::string directory, base;
    GenericLib::SplitPath(m_pMovie->GetFileName(), nullptr, &directory, nullptr, nullptr);
    // Only the base name of the source is used; its own folder and extension are dropped. The
    // directory is joined without adding a separator, so it has to bring its own.
    GenericLib::SplitPath(source, nullptr, nullptr, &base, nullptr);
    const std::string name = directory + base + ".mwf";
    CXR_ZFlashFile* from = m_pMovie->GetImportedMovie(name.c_str());
    if (!from) {
        m_pParser->Report(tag.offset, "tag %u imports from %s, which cannot be opened", tag.code, name.c_str());
        return true;
    }
    CXR_ZCharacterMng* mine = m_pMovie->GetCharacterMng();
    CXR_ZCharacterMng* theirs = from->GetCharacterMng();
    for (const Entry& e : entries) {
        if (mine->HasCharacter(e.id)) continue; // read again after a rewind
        const uint16_t id = theirs->GetExports().FindId(e.name);
        // An id of 0 means the name is not exported. That case and an id without a character end
        // in the same report.
        CXR_ZCharacter* c = id ? theirs->GetCharacter(id) : nullptr;
        if (!c) {
            m_pParser->Report(tag.offset, "%s exports no \"%.40s\"", name.c_str(), e.name);
            continue;
        }
        // Only bitmaps and sounds are imported. Other types are skipped without a report, and
        // their local id gets no character from this tag.
        if (c->GetType() != CXR_ZCharacter::kBitmap && c->GetType() != CXR_ZCharacter::kSound) continue;
        if (!mine->AddImported(e.id, c))
            m_pParser->Report(tag.offset, "imported \"%.40s\" cannot take local id %u (1 to %u)", e.name, e.id,
                              mine->GetNFlashDefinedChars());
    }
    return true;
}
