// Placements of the timeline.
#include "libs/plixplayer/BinDisplayList.h"

#include <cstdint>
#include <cstring>

#include "libs/plixplayer/BinRead.h"
#include "libs/plixplayer/BookMark.h"
#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/ZBinParser.h"

namespace {

// A PlaceObject payload of this many bytes carries no colour transform.
constexpr uint32_t kPlaceObjectWithoutColour = 28;

// Apart from the move bit, each bit announces a field, and the fields follow in the order of the
// bits. Flags 0x06 mean a character and a matrix: flags 1, depth 2, id 2 and matrix 24 bytes, 29
// in all.
enum : uint8_t {
    kPlaceMove = 0x01, kPlaceCharacter = 0x02, kPlaceMatrix = 0x04, kPlaceColour = 0x08, kPlaceRatio = 0x10,
    kPlaceName = 0x20, kPlaceClip = 0x40,
};

} // namespace

bool CXR_ZBinDisplayList::ParseTag(const CXR_ZTagHeader& tag)
{
    switch (tag.code) {
    case kTagShowFrame: {
        ZUN::ByteReader r = tag.payload;
        const uint32_t number = r.ReadU32();
        if (!r.Ok()) {
            m_pParser->Report(tag.offset, "a frame end has no frame number");
            return true;
        }
        // The frame number is taken from the tag, not counted, and cut to 16 bits, so 65536 would
        // become 0. It goes to the placed sprite's bookmark, or to the parser for the main
        // timeline.
        if (CXR_ZBookMark* mark = m_pParser->GetCurrentBookMark()) mark->SetFrame(uint16_t(number));
        else m_pParser->SetCurrentFrame(uint16_t(number));
        return true;
    }
    case kTagPlaceObject:
        return PlaceObject(tag);
    case kTagPlaceObject2:
        return PlaceObject2(tag);
    case kTagRemoveObject:
    case kTagRemoveObject2: {
        ZUN::ByteReader r = tag.payload;
        // Only the older remove tag has a 16-bit field before the depth; the newer one starts with
        // the depth.
        if (tag.code == kTagRemoveObject) r.ReadU16();
        const uint16_t depth = r.ReadU16();
        if (!r.Ok()) {
            m_pParser->Report(tag.offset, "tag %u: the depth lies past its %u-byte payload", tag.code, tag.length);
            return true;
        }
        // Removing from an empty depth does nothing and is not reported.
        if (CXR_ZPlacedObj* o = FindAtDepth(depth)) Remove(o);
        return true;
    }
    default:
        return false;
    }
}

// Null has two meanings: the main timeline, or a bookmark without an owner. Callers that must tell
// them apart also ask for the current bookmark.
CXR_ZPlacedObj* CXR_ZBinDisplayList::Container() const
{
    CXR_ZBookMark* mark = m_pParser->GetCurrentBookMark();
    return mark ? mark->GetOwner() : nullptr;
}

CXR_ZPlacedObj* CXR_ZBinDisplayList::FindAtDepth(uint16_t depth) const
{
    CXR_ZPlacedObj* parent = Container();
    // Without this test, such a bookmark would search the main display list and change objects
    // that are not its own.
    if (!parent && m_pParser->GetCurrentBookMark()) return nullptr; // a bookmark without an owner
    for (CXR_ZPlacedObj* o = parent ? parent->GetFirstChild() : m_pMovie->GetDisplayList()->GetFirstObject(); o;
         o = o->GetNext())
        if (o->GetDepth() == depth) return o;
    return nullptr;
}

// Changes nothing, so callers ask it before they remove the old object: after a refusal the depth
// still shows what it showed.
bool CXR_ZBinDisplayList::MayPlace(const CXR_ZTagHeader& tag, uint16_t id)
{
    if (id == 0) {
        m_pParser->Report(tag.offset, "tag %u places character id 0", tag.code);
        return false;
    }
    CXR_ZCharacter* c = m_pMovie->GetCharacterMng()->GetCharacter(id);
    if (!c) {
        m_pParser->Report(tag.offset, "tag %u places character %u, which is not defined", tag.code, id);
        return false;
    }
    if (m_pParser->GetCurrentBookMark() && !Container()) return false;
    CXR_ZPlacedObj* parent = Container();
    // The deepest parent that may take a child has nesting depth kMaxNesting - 2.
    if (parent && parent->GetNestingDepth() + 1 >= CXR_ZBinParser::kMaxNesting) {
        m_pParser->Report(tag.offset, "tag %u nests objects deeper than %u", tag.code, CXR_ZBinParser::kMaxNesting);
        return false;
    }
    // Checks every ancestor, not just the parent: when sprite 7 holds sprite 9 and 9 places 7, the
    // inner 7 is refused. Otherwise the nesting would go on until the depth limit.
    if (c->GetType() == CXR_ZCharacter::kSprite)
        for (CXR_ZPlacedObj* p = parent; p; p = p->GetParent())
            if (p->GetCharacterId() == id) {
                m_pParser->Report(tag.offset, "sprite %u places itself", id);
                return false;
            }
    return true;
}

// Null when the movie has no object to give; callers then drop the placement. Buttons ask for a
// navigation object, which is why the character is looked up before the object is made.
CXR_ZPlacedObj* CXR_ZBinDisplayList::Create(uint16_t id, uint16_t depth)
{
    CXR_ZCharacter* c = m_pMovie->GetCharacterMng()->GetCharacter(id);
    const bool navigation = c && c->GetType() == CXR_ZCharacter::kButton;
    CXR_ZPlacedObj* o = m_pMovie->NewPlacedObject(navigation, depth, Container());
    if (o) o->SetCharacter(id);
    return o;
}

void CXR_ZBinDisplayList::Remove(CXR_ZPlacedObj* placed)
{
    // Uninit has to come first, as the object belongs to the movie again once it is released.
    placed->Uninit();
    m_pMovie->ReleasePlacedObject(placed);
}

void CXR_ZBinDisplayList::ApplyName(CXR_ZPlacedObj* placed, const char* name, bool centreSlot, const void*)
{
    placed->ApplyNameFlags(CXR_ZPlacedObjName::Parse(name));
    // "MOV_3D" names end in the number (01 to 08) of the 3D movie slot they show.
    const size_t n = std::strlen(name);
    // "MOV_3D_03" gives slot 3, passed on as index 2. "MOV_3D_09" is out of range and "MOV_3D" has
    // no digits, so both end in the reset below.
    if (std::strstr(name, "MOV_3D") && n >= 2 && name[n - 2] >= '0' && name[n - 2] <= '9' && name[n - 1] >= '0' &&
        name[n - 1] <= '9') {
        const int slot = (name[n - 2] - '0') * 10 + (name[n - 1] - '0');
        if (slot >= 1 && slot <= 8) {
            placed->Set3D(true, slot - 1);
            return;
        }
    }
    // Also clears a slot left from an earlier name when an object is renamed.
    placed->Set3D(false, -1);
}

// The last step for a new object: CreateBookMark reads the instance name, so the name must already
// be applied. While seeking, the sprite still gets its timeline, but Init is left out.
void CXR_ZBinDisplayList::Activate(CXR_ZPlacedObj* placed)
{
    CreateBookMark(placed);
    if (!m_pParser->IsSeeking()) placed->Init();
}

bool CXR_ZBinDisplayList::PlaceObject(const CXR_ZTagHeader& tag)
{
    ZUN::ByteReader r = tag.payload;
    const uint16_t id = r.ReadU16();
    const uint16_t depth = r.ReadU16();
    ZUN::GMatrix matrix = PlixBin::ReadMatrix(r);
    // Id 2, depth 2 and six floats of 4 bytes make 28, so a longer payload means a colour
    // transform follows.
    const bool hasColour = tag.length > kPlaceObjectWithoutColour;
    CXR_ZColorTransform colour;
    if (hasColour) colour = PlixBin::ReadCxform(r);
    if (!r.Ok()) {
        m_pParser->Report(tag.offset, "tag 4: a field lies past its %u-byte payload", tag.length);
        return true;
    }
    CXR_ZPlacedObj* o = FindAtDepth(depth);
    bool fresh = false;
    // The same character at the same depth keeps its object, which is only reset; it is neither
    // created nor activated again.
    if (o && o->GetCharacterId() == id) {
        o->ResetPlacement();
    } else {
        if (!MayPlace(tag, id)) return true;
        if (o) Remove(o);
        if (!(o = Create(id, depth))) return true;
        fresh = true;
    }
    if (hasColour) o->SetColor(colour);
    // ApplyName decides whether the object is 3D, so it must run before the translation is cleared
    // and the matrix is set.
    if (const char* name = m_pMovie->GetCharacterMng()->GetExports().FindName(id)) {
        ApplyName(o, name, true, nullptr);
        if (o->Is3D()) matrix.m[3][0] = matrix.m[3][1] = 0.0f; // a 3D slot is centred by its view
    }
    o->SetMatrix(matrix);
    if (fresh) Activate(o);
    return true;
}

bool CXR_ZBinDisplayList::PlaceObject2(const CXR_ZTagHeader& tag)
{
    ZUN::ByteReader r = tag.payload;
    const uint8_t flags = r.ReadU8();
    const uint16_t depth = r.ReadU16();
    const uint16_t id = (flags & kPlaceCharacter) ? r.ReadU16() : 0;
    ZUN::GMatrix matrix;
    if (flags & kPlaceMatrix) matrix = PlixBin::ReadMatrix(r);
    CXR_ZColorTransform colour;
    if (flags & kPlaceColour) colour = PlixBin::ReadCxform(r);
    const uint16_t ratio = (flags & kPlaceRatio) ? r.ReadU16() : 0;
    const char* name = nullptr;
    if ((flags & kPlaceName) && !PlixBin::ReadString(r, &name)) {
        m_pParser->Report(tag.offset, "tag 26: the name is not a terminated string inside its payload");
        return true;
    }
    const uint16_t clip = (flags & kPlaceClip) ? r.ReadU16() : 0;
    // All fields are read and checked before the display list is touched, so a broken tag changes
    // nothing.
    if (!r.Ok()) {
        m_pParser->Report(tag.offset, "tag 26: a field lies past its %u-byte payload", tag.length);
        return true;
    }

    CXR_ZPlacedObj* o = FindAtDepth(depth);
    bool fresh = false;
    bool named = false;
    if (flags & kPlaceCharacter) {
        // Reuse needs the same character and no move flag. With the move flag, even the same
        // character is replaced by a new object; without a character, the tag only modifies what
        // is at the depth.
        if (o && o->GetCharacterId() == id && !(flags & kPlaceMove)) {
            o->ResetPlacement();
            // Placed again by the tag that named it (a clip looping to its start): its name
            // and what the name says are already there.
            named = NamedBy(o, name ? name : m_pMovie->GetCharacterMng()->GetExports().FindName(id));
        } else {
            if (!MayPlace(tag, id)) return true;
            // The new object takes over the old one's matrix and colour where it had them.
            bool keepMatrix = false, keepColour = false;
            ZUN::GMatrix oldMatrix;
            CXR_ZColorTransform oldColour;
            if (o) {
                // Copied before Remove, because the old object must not be read after its release.
                keepMatrix = o->HasLocalMatrix();
                oldMatrix = o->GetLocalMatrix();
                keepColour = o->HasPlaceColor();
                oldColour = o->GetPlaceColor();
                Remove(o);
            }
            if (!(o = Create(id, depth))) return true;
            // Set before the tag's own fields below, so a matrix or colour in the tag overrides
            // the inherited one.
            if (keepMatrix) o->SetMatrix(oldMatrix);
            if (keepColour) o->SetColor(oldColour);
            fresh = true;
        }
        // Without a name in the tag, the character's export name is used. A tag that only modifies
        // gets no such fallback and leaves the object's name alone.
        if (!name) name = m_pMovie->GetCharacterMng()->GetExports().FindName(id);
    } else if (!o) {
        m_pParser->Report(tag.offset, "tag 26 modifies depth %u, which is empty", depth);
        return true;
    }
    // Only the fields announced by the flags are written; the others keep their values.
    if (flags & kPlaceColour) o->SetColor(colour);
    if (flags & kPlaceRatio) o->SetRatio(ratio);
    if (name && !named) ApplyName(o, name, false, nullptr);
    if (flags & kPlaceMatrix) o->SetMatrix(matrix);
    if (flags & kPlaceClip) o->SetClipDepth(clip);
    if (fresh) Activate(o);
    return true;
}

bool CXR_ZBinDisplayList::NamedBy(const CXR_ZPlacedObj* placed, const char* name)
{
    // The instance name is the tail of the placing name, in the movie's bytes.
    if (!name || !*name) return false;
    // Compares addresses, not text. If the name starts at 1000 and has 10 characters, 1000 to 1010
    // match; 1010 is its NUL, an empty tail. An equal name stored elsewhere does not match.
    // Integers are used because ordering pointers into unrelated memory is not defined.
    const auto at = reinterpret_cast<uintptr_t>(placed->GetInstanceName());
    const auto from = reinterpret_cast<uintptr_t>(name);
    return at >= from && at <= from + std::strlen(name);
}

void CXR_ZBinDisplayList::CreateBookMark(CXR_ZPlacedObj* placed)
{
    CXR_ZCharacter* c = placed->GetCharacter();
    const CXR_ZSpriteDefinition* d = c ? c->GetDefinition() : nullptr;
    // Only characters with a sprite definition get a timeline, and an existing bookmark is kept,
    // so its position is not lost.
    if (!d || placed->GetBookMark()) return;
    CXR_ZBookMark* mark = m_pMovie->NewBookMark();
    // If no bookmark can be had, the sprite stays placed but has no timeline.
    if (!mark) return;
    mark->Init();
    mark->SetCursor(d->firstTag);
    mark->SetFrame(0);
    mark->SetStopped(false);
    mark->SetDefinition(d);
    mark->SetOwner(placed);
    // The bookmark is named if the sprite or one of its ancestors has an instance name, but it
    // gets the sprite's own name. An unnamed sprite inside a named one therefore passes an empty
    // string.
    for (const CXR_ZPlacedObj* p = placed; p; p = p->GetParent())
        if (p->GetInstanceName()[0]) {
            mark->SetName(placed->GetInstanceName());
            break;
        }
    // Attached only after cursor, definition and owner are set.
    placed->SetBookMark(mark);
}
