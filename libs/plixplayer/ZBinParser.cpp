// Opening, checking and walking a movie's tag stream.
#include "libs/plixplayer/ZBinParser.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "libs/genericlib/ReportSink.h"
#include "libs/iolib/EnFile.h"
#include "libs/plixplayer/Action.h"
#include "libs/plixplayer/BinAction.h"
#include "libs/plixplayer/BinBitmap.h"
#include "libs/plixplayer/BinButton.h"
#include "libs/plixplayer/BinControl.h"
#include "libs/plixplayer/BinDisplayList.h"
#include "libs/plixplayer/BinFont.h"
#include "libs/plixplayer/BinInertReaders.h"
#include "libs/plixplayer/BinShape.h"
#include "libs/plixplayer/BinSound.h"
#include "libs/plixplayer/BinSprite.h"
#include "libs/plixplayer/BinText.h"
#include "libs/plixplayer/BookMark.h"
#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/View.h"
#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/BinRead.h"

// Loads a movie file into one memory block, checks its whole tag stream, then plays or skips
// through it by offering each tag to a list of readers. Open must succeed first; Parse then plays
// one frame's tags per call, and GoToFrame moves the cursor so that the next Parse starts at the
// wanted frame. The main timeline keeps its cursor, frame and stop flag in this object, while a
// sprite keeps its own in a bookmark; a null bookmark means the main timeline. m_pCurrentBookMark
// names the timeline being read and is put back after each nested run. Close drops the readers and
// the block.
CXR_ZBinParser::CXR_ZBinParser(CXR_ZFlashFile* movie) : m_pMovie(movie) {}

CXR_ZBinParser::~CXR_ZBinParser()
{
    // Open stores the block before it makes any reader, so without a block there are no readers to
    // drop either.
    if (m_pBuffer) Close();
}

// The result is false in every case, so that a check can record its message and leave with one
// return statement. A later failure replaces the earlier message.
bool CXR_ZBinParser::Fail(uint32_t offset, const std::string& what)
{
    m_sError = m_sName + ": offset " + std::to_string(offset) + ": " + what;
    return false;
}

void CXR_ZBinParser::Report(uint32_t offset, const char* format, ...)
{
    // The count goes on past kMaxReports, while only the first kMaxReports texts are kept and
    // sent. A damaged movie that reports on every frame therefore cannot grow the list without
    // end.
    ++m_uiReportCount;
    if (m_aReports.size() >= kMaxReports) return;
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    m_aReports.push_back(m_sName + ": offset " + std::to_string(offset) + ": " + text);
    ReportSink::Send("movie", m_aReports.back());
}

// Reads the tag header at offset and sets up a reader over just its payload, which points into the
// movie's block and is valid until Close. False means that no whole tag fits before limit; code
// and length may then already be overwritten, so callers must look at the result before they use
// out.
bool CXR_ZBinParser::ReadTagAt(uint32_t offset, uint32_t limit, CXR_ZTagHeader* out) const
{
    // The order matters: offset > limit is ruled out before the unsigned subtraction, which would
    // otherwise wrap to a huge value and let the read pass.
    if (!m_pBuffer || limit > m_uiSize || offset > limit || limit - offset < kPlixTagHeaderSize) return false;
    ZUN::ByteReader r(m_pBuffer + offset, limit - offset);
    out->code = r.ReadU16();
    out->length = r.ReadU32();
    if (out->length > r.Remaining()) return false;
    out->offset = offset + kPlixTagHeaderSize;
    out->payload = ZUN::ByteReader(m_pBuffer + out->offset, out->length);
    return true;
}

// Walks one timeline up to its End tag and calls itself for each sprite inside. It only checks
// that headers and lengths fit; the contents of other tags are left to their readers. Bytes after
// the End tag are not looked at.
bool CXR_ZBinParser::CheckTimeline(uint32_t start, uint32_t limit, uint32_t depth)
{
    uint32_t at = start;
    for (;;) {
        // This subtraction cannot wrap, because ReadTagAt accepts a tag only if its payload ends
        // at or before limit, and at moves exactly to that end.
        if (limit - at < kPlixTagHeaderSize) {
            if (at == limit) return Fail(at, depth ? "a sprite's tags end without an End tag" : "the tags end without an End tag");
            return Fail(at, "a tag header runs past the end of its stream");
        }
        CXR_ZTagHeader tag;
        if (!ReadTagAt(at, limit, &tag)) {
            // The header itself is known to fit here, so code and length can be read again for the
            // message; it is the payload that is too long.
            ZUN::ByteReader r(m_pBuffer + at, limit - at);
            const uint16_t code = r.ReadU16();
            return Fail(at, "tag " + std::to_string(code) + " of " + std::to_string(r.ReadU32()) +
                                " bytes runs past the end of its stream");
        }
        if (tag.code == kTagEnd) return true;
        if (tag.code == kTagDefineSprite) {
            if (tag.length < 4) return Fail(at, "a sprite tag is shorter than its id and frame count");
            if (depth + 1 >= kMaxNesting) return Fail(at, "sprites nest deeper than " + std::to_string(kMaxNesting));
            // The nested tags follow 4 bytes of id and frame count and must end within the
            // sprite's own payload. With a payload at 100 of length 10, the nested walk runs from
            // 104 to 110, and the outer walk goes on at 110.
            if (!CheckTimeline(tag.offset + 4, tag.offset + tag.length, depth + 1)) return false;
        }
        at = tag.offset + tag.length;
    }
}

// Reads the movie from image, or from the file called name when image is null, and gets it ready
// for the first Parse. The movie's stage size, frame rate and counts are set only after every
// check has passed.
bool CXR_ZBinParser::Open(const char* name, const void* image, size_t imageSize)
{
    m_sName = name ? name : "";
    m_sError.clear();
    // The block that is already open stays as it is; Close has to come before another Open.
    if (m_pBuffer) return Fail(0, "a movie is already open in this parser");
    CEnFile* file = CreateEnFile();
    if (!file) return Fail(0, "no file object");
    const bool opened = image ? file->OpenFromBuffer(image, int64_t(imageSize)) : file->Open(name, "rb");
    if (!opened) {
        file->Release();
        m_sError = m_sName + ": cannot be opened";
        return false;
    }
    int64_t size = 0;
    uint8_t* block = ReadWholeFileBlock(*file, &size);
    file->Release();
    // Offsets and sizes are 32 bits wide throughout the parser, so a larger file is refused. A
    // block that did arrive is freed here, since m_pBuffer does not hold it yet.
    if (!block || size < 0 || size > int64_t(UINT32_MAX)) {
        if (block) MemFreeAligned(block);
        m_sError = m_sName + ": cannot be read";
        return false;
    }
    // From here on the block belongs to the parser. A check that fails further down leaves it and
    // the readers in place until Close or the destructor.
    m_pBuffer = block;
    m_uiSize = uint32_t(size);

    // The list keeps the readers in the order of these calls, which is the order in which Offer
    // asks them. The plain pointer is returned for the members and for the shorter seek list.
    auto add = [this](CXR_ZBinBaseParserObj* reader) {
        m_aReaders.emplace_back(reader);
        return reader;
    };
    // Parse order: display list, action, bitmap, button, control, font, gradient, movie,
    // shape morph, shape, sound, sprite, text.
    m_pDisplayList = static_cast<CXR_ZBinDisplayList*>(add(new CXR_ZBinDisplayList(this, m_pMovie)));
    m_pAction = static_cast<CXR_ZBinAction*>(add(new CXR_ZBinAction(this, m_pMovie)));
    CXR_ZBinBaseParserObj* bitmap = add(new CXR_ZBinBitmap(this, m_pMovie));
    CXR_ZBinBaseParserObj* button = add(new CXR_ZBinButton(this, m_pMovie));
    CXR_ZBinBaseParserObj* control = add(new CXR_ZBinControl(this, m_pMovie));
    add(new CXR_ZBinFont(this, m_pMovie));
    add(new CXR_ZBinGradient(this, m_pMovie));
    add(new CXR_ZBinMovie(this, m_pMovie));
    add(new CXR_ZBinShapeMorph(this, m_pMovie));
    CXR_ZBinBaseParserObj* shape = add(new CXR_ZBinShape(this, m_pMovie));
    m_pSound = static_cast<CXR_ZBinSound*>(add(new CXR_ZBinSound(this, m_pMovie)));
    CXR_ZBinBaseParserObj* sprite = add(new CXR_ZBinSprite(this, m_pMovie));
    CXR_ZBinBaseParserObj* text = add(new CXR_ZBinText(this, m_pMovie));
    // These are the readers still asked while frames are skipped. The sound reader is among them,
    // but GoToFrame turns its playing off for that time.
    m_aSeekReaders = {m_pDisplayList, bitmap, button, control, shape, sprite, text, m_pSound};

    if (m_uiSize < kPlixHeaderSize)
        return Fail(0, "the file has " + std::to_string(m_uiSize) + " bytes, fewer than its 53-byte header");
    if (m_pBuffer[0] != 'P' || m_pBuffer[1] != 'X') return Fail(0, "the signature is not \"PX\"");
    if (m_pBuffer[2] != 2 || m_pBuffer[3] != 0)
        return Fail(2, "format version " + std::to_string(m_pBuffer[2] | (m_pBuffer[3] << 8)) + ", not 2");

    ZUN::ByteReader h(m_pBuffer, kPlixHeaderSize);
    // The fields are read in file order from byte 9: four 32-bit stage edges, the frame rate at
    // 25, the frame count at 29, six 16-bit values from 31 and the character count at 43.
    // Reordering these reads would shift each later field.
    h.Seek(9);
    const int32_t left = h.ReadI32(), top = h.ReadI32(), right = h.ReadI32(), bottom = h.ReadI32();
    const float rate = h.ReadFloat();
    const uint16_t frames = h.ReadU16();
    // Each group of three is stored last element first, so the six values in the file land in
    // indices 2, 1, 0, 5, 4, 3.
    for (int i = 2; i >= 0; --i) m_auiTriples[i] = h.ReadU16();
    for (int i = 5; i >= 3; --i) m_auiTriples[i] = h.ReadU16();
    const uint16_t characters = h.ReadU16();
    if (!std::isfinite(rate) || rate <= 0.0f) return Fail(25, "the frame rate is not a finite positive number");
    // The edges are subtracted as doubles because the difference of two 32-bit values can
    // overflow. Edges of -2000000000 and 2000000000 give 4000000000, which the range check then
    // refuses.
    const double width = double(right) - left, height = double(bottom) - top;
    if (!(width >= 0 && width <= 65536 && height >= 0 && height <= 65536))
        return Fail(9, "the stage rectangle is not a size of 0 to 65536 units");

    // The whole stream is checked before playing starts, so a damaged tag late in the file stops
    // the movie here and not in the middle of a frame.
    if (!CheckTimeline(kPlixHeaderSize, m_uiSize, 0)) return false;

    m_pMovie->GetDisplayList()->SetStageSize(float(width), float(height));
    m_pMovie->SetFrameRate(rate);
    m_pMovie->SetFrameCount(frames);
    m_pMovie->GetCharacterMng()->SetNFlashDefinedChars(characters);
    m_uiCurrentFrame = 0;
    m_bStopped = false;
    // The mark stays at the first tag after the header; Restart, GoToFrame and FindFrameLabel go
    // back to it.
    m_uiMark = m_uiCursor = kPlixHeaderSize;
    return true;
}

// The end of the timeline's tags: the end of the file for the main timeline, the end of the
// definition for a sprite. A sprite without a definition gets 0, so ReadTagAt finds no tag and
// nothing plays.
uint32_t CXR_ZBinParser::TimelineLimit(const CXR_ZBookMark* bookmark) const
{
    if (!bookmark) return m_uiSize;
    const CXR_ZSpriteDefinition* d = bookmark->GetDefinition();
    return d ? d->end : 0;
}

// Offers the tag to the readers in turn until one takes it; those after it do not see it. A tag
// nobody takes gives false, and the walk simply goes on to the next one.
bool CXR_ZBinParser::Offer(const CXR_ZTagHeader& tag, bool seeking)
{
    if (!seeking) {
        for (auto& reader : m_aReaders)
            if (reader->ParseTag(tag)) return true;
        return false;
    }
    // Skipping: no script runs, no label reaches anybody, no background or font is read.
    if (tag.code == kTagDoAction || tag.code == kTagFrameLabel || tag.code == kTagSetBackgroundColor) return false;
    for (CXR_ZBinBaseParserObj* reader : m_aSeekReaders)
        if (reader->ParseTag(tag)) return true;
    return false;
}

// Plays tags up to and including the next ShowFrame and returns the timeline's frame. The result
// is -1 with no movie open or when the cursor already stands at the end; a stopped timeline reads
// nothing and returns its present frame.
int CXR_ZBinParser::Parse(CXR_ZBookMark* bookmark)
{
    if (!m_pBuffer) return -1;
    CXR_ZBookMark* previous = m_pCurrentBookMark;
    m_pCurrentBookMark = bookmark;
    const bool stopped = bookmark ? bookmark->IsStopped() : m_bStopped;
    if (!stopped) {
        const uint32_t limit = TimelineLimit(bookmark);
        uint32_t cursor = bookmark ? bookmark->GetCursor() : m_uiCursor;
        CXR_ZTagHeader tag;
        if (!ReadTagAt(cursor, limit, &tag) || tag.code == kTagEnd) {
            m_pCurrentBookMark = previous;
            return -1;
        }
        for (;;) {
            Offer(tag, false);
            cursor = tag.offset + tag.length;
            if (bookmark) bookmark->SetCursor(cursor);
            else m_uiCursor = cursor;
            // The cursor has already moved past ShowFrame, so the next call begins with the
            // following frame. An End tag is never stepped over, which makes the next call return
            // -1.
            if (tag.code == kTagShowFrame) break;
            if (!ReadTagAt(cursor, limit, &tag) || tag.code == kTagEnd) break;
        }
        if (!bookmark) {
            CXR_ZTagHeader next;
            // Looks one tag ahead on the main timeline, so that the label is sent in the same call
            // that played the last frame and not one call later.
            if (ReadTagAt(m_uiCursor, limit, &next) && next.code == kTagEnd) OnFrameLabel("FRM_LAST_FRAME");
        }
    }
    const int result = bookmark ? bookmark->GetFrame() : m_uiCurrentFrame;
    m_pCurrentBookMark = previous;
    return result;
}

// Moves a timeline so that the next Parse plays frame target. Going back means rewinding and
// skipping forward from frame 0, since the objects on stage result from all the tags before. From
// frame 5 to 2 it rewinds, skips frames 0 and 1, and stops behind the ShowFrame numbered 1. It
// also sets a stopped timeline running again.
void CXR_ZBinParser::GoToFrame(uint32_t target, CXR_ZBookMark* bookmark)
{
    if (!m_pBuffer) return;
    BeginSeek();
    CXR_ZBookMark* previous = m_pCurrentBookMark;
    m_pCurrentBookMark = bookmark;
    uint32_t current = bookmark ? bookmark->GetFrame() : m_uiCurrentFrame;
    bool rewound = false;
    if (target < current) {
        if (bookmark) {
            bookmark->Rewind(false);
        } else {
            m_pMovie->GetDisplayList()->RemoveAllObjects();
            m_uiCursor = m_uiMark;
            m_uiCurrentFrame = 0;
        }
        current = 0;
        rewound = true;
    }
    if (bookmark) bookmark->SetStopped(false);
    else m_bStopped = false;
    // After a rewind frame 0 has not been shown: even a target of 1 skips frame 0's tags.
    if (!(target == current || (target == current + 1 && !rewound))) {
        const uint32_t limit = TimelineLimit(bookmark);
        uint32_t cursor = bookmark ? bookmark->GetCursor() : m_uiCursor;
        m_pSound->SetPlayEnabled(false);
        CXR_ZTagHeader tag;
        while (ReadTagAt(cursor, limit, &tag) && tag.code != kTagEnd) {
            Offer(tag, true);
            cursor = tag.offset + tag.length;
            if (tag.code == kTagShowFrame) {
                ZUN::ByteReader r = tag.payload;
                const uint32_t number = r.ReadU32();
                // The sum is made in 64 bits so that the number 4294967295 does not wrap to 0. A
                // target beyond the last frame never matches, and the cursor then rests at the End
                // tag.
                if (r.Ok() && uint64_t(number) + 1 == target) break;
            }
        }
        m_pSound->SetPlayEnabled(true);
        if (bookmark) bookmark->SetCursor(cursor);
        else m_uiCursor = cursor;
    }
    m_pCurrentBookMark = previous;
    // Runs after the caller's bookmark is back in place, because it initialises the objects that
    // the skipped frames left on stage.
    EndSeek();
}

namespace {

// What the first frame of a timeline places as new objects, by depth: the character, or 0 for
// a depth the frame also removes or moves. More depths than it holds: nothing is kept.
struct FirstFramePlacements {
    static constexpr int kMax = 64;
    uint16_t depths[kMax];
    uint16_t characters[kMax];
    int count = 0;
    bool complete = true;

    // Records one mention of a depth. Put(5, 12) followed by Put(5, 0) leaves character 0 at depth
    // 5, so Places(5, 12) is false. Known depths are looked up before the size check, so a full
    // table still takes repeats.
    void Put(uint16_t depth, uint16_t character)
    {
        for (int i = 0; i < count; ++i)
            if (depths[i] == depth) {
                // Placed twice, or removed: the frame does not simply place it once.
                characters[i] = 0;
                return;
            }
        if (count == kMax) {
            complete = false;
            return;
        }
        depths[count] = depth;
        characters[count++] = character;
    }
    bool Places(uint16_t depth, uint16_t character) const
    {
        if (!complete || character == 0) return false;
        for (int i = 0; i < count; ++i)
            if (depths[i] == depth) return characters[i] == character;
        return false;
    }
};

} // namespace

// Rewinds a sprite without rebuilding what its first frame would place again. It first lists the
// first frame's placements from the raw tags, then removes each child that does not match in both
// depth and character, and last resets the bookmark. Kept child sprites are rewound the same way.
void CXR_ZBinParser::RewindKeeping(CXR_ZBookMark* bookmark, uint32_t depth)
{
    CXR_ZPlacedObj* owner = bookmark->GetOwner();
    const CXR_ZSpriteDefinition* d = bookmark->GetDefinition();
    FirstFramePlacements first;
    // With no definition, or at kMaxNesting, the table counts as incomplete and no child is kept,
    // which also ends the recursion.
    first.complete = owner && d && depth < kMaxNesting;
    if (first.complete) {
        CXR_ZTagHeader tag;
        for (uint32_t at = d->firstTag; first.complete && ReadTagAt(at, d->end, &tag) && tag.code != kTagEnd &&
                                        tag.code != kTagShowFrame;
             at = tag.offset + tag.length) {
            ZUN::ByteReader r = tag.payload;
            if (tag.code == kTagPlaceObject2) {
                const uint8_t flags = r.ReadU8();
                // Flag 0x02 means that a character id follows the depth, and 0x01 that the tag
                // moves an existing object. Flags 0x02 record the id; 0x03 or 0x01 record 0, so
                // the object at that depth is not kept.
                const uint16_t place = r.ReadU16();
                // A placement that moves what stands there keeps nothing of the rewind's.
                const uint16_t id = (flags & 0x02) && !(flags & 0x01) ? r.ReadU16() : 0;
                if (r.Ok()) first.Put(place, id);
                else first.complete = false;
            } else if (tag.code == kTagPlaceObject) {
                const uint16_t id = r.ReadU16();
                const uint16_t place = r.ReadU16();
                if (r.Ok()) first.Put(place, id);
                else first.complete = false;
            } else if (tag.code == kTagRemoveObject || tag.code == kTagRemoveObject2) {
                // The older remove tag carries a character id before the depth; it is read only to
                // reach the depth.
                if (tag.code == kTagRemoveObject) r.ReadU16();
                const uint16_t place = r.ReadU16();
                if (r.Ok()) first.Put(place, 0);
                else first.complete = false;
            }
        }
    }
    if (owner) {
        // The links are read again after each removal: what an object's bindings do when it
        // leaves may change its neighbours.
        CXR_ZPlacedObj* lastKept = nullptr;
        for (CXR_ZPlacedObj* c = owner->GetFirstChild(); c;) {
            CXR_ZBookMark* own = c->GetBookMark();
            const bool keep = c->IsInitialised() && first.Places(c->GetDepth(), c->GetCharacterId()) &&
                              (!own || own->GetDefinition());
            if (!keep) {
                CXR_ZPlacedObj* after = c->GetNext();
                c->Uninit();
                m_pMovie->ReleasePlacedObject(c);
                // The walk resumes from the last kept child, or from the first child if none was
                // kept, since the removed object's own links may be out of date.
                CXR_ZPlacedObj* again = lastKept ? lastKept->GetNext() : owner->GetFirstChild();
                c = again == c ? after : again; // never loop on a stale link
                continue;
            }
            if (own) {
                // As a new sprite: its own timeline from the start, its first frame at once.
                RewindKeeping(own, depth + 1);
                // Comes after the child's rewind, so that it plays its first frame from the new
                // cursor, with no time elapsed.
                if (c->IsEnabled() && c->GetCharacter()) c->GetCharacter()->Frame(c, 0.0f);
            }
            lastKept = c;
            c = c->GetNext();
        }
    }
    bookmark->SetCursor(d ? d->firstTag : 0);
    bookmark->SetFrame(0);
    bookmark->SetTime(CXR_ZBookMark::kStartTime);
    bookmark->SetStopped(false);
}

// Rewinds a sprite and plays its first frame in the same call. The main timeline cannot be looped
// here and gives -1.
int CXR_ZBinParser::LoopToStart(CXR_ZBookMark* bookmark)
{
    if (!bookmark) return -1;
    RewindKeeping(bookmark, 0);
    return Parse(bookmark);
}

void CXR_ZBinParser::EndSeek()
{
    m_bSeeking = false;
    for (CXR_ZPlacedObj* o = m_pMovie->GetDisplayList()->GetFirstObject(); o;) {
        // Objects still on stage after skipping get their Init only now. The next link is read
        // after Init, so the walk follows the tree as Init left it.
        if (!o->IsInitialised()) o->Init();
        o = o->NextInTree();
    }
}

// Returns the frame of the first label that matches name, ignoring case, or -1. Frames count as in
// GoToFrame: a label behind the ShowFrame numbered 4 gives 5. Labels inside nested sprites are not
// found, because a sprite's tag is stepped over as a whole.
int CXR_ZBinParser::FindFrameLabel(const char* name, CXR_ZBookMark* bookmark)
{
    if (!m_pBuffer || !name) return -1;
    uint32_t at = m_uiMark;
    if (bookmark) at = bookmark->GetDefinition() ? bookmark->GetDefinition()->firstTag : TimelineLimit(bookmark);
    const uint32_t limit = TimelineLimit(bookmark);
    uint32_t frame = 0;
    CXR_ZTagHeader tag;
    while (ReadTagAt(at, limit, &tag) && tag.code != kTagEnd) {
        ZUN::ByteReader r = tag.payload;
        if (tag.code == kTagShowFrame) {
            const uint32_t number = r.ReadU32();
            if (r.Ok()) frame = number;
        } else if (tag.code == kTagFrameLabel) {
            const char* label = nullptr;
            if (PlixBin::ReadString(r, &label) && PlixName::EqualNoCase(label, name)) return int(frame + 1);
        }
        at = tag.offset + tag.length;
    }
    return -1;
}

void CXR_ZBinParser::GoToLabel(const char* name, CXR_ZBookMark* bookmark)
{
    const int frame = FindFrameLabel(name, bookmark);
    // An unknown label leaves the timeline where it is. Without this test, -1 would turn into
    // frame 4294967295.
    if (frame >= 0) GoToFrame(uint32_t(frame), bookmark);
}

// Handles the navigation labels first, then passes every label on, those included: to the sprite's
// owner while a sprite is being read, otherwise to the view. The result is theirs, or 0 when there
// is no receiver.
int32_t CXR_ZBinParser::OnFrameLabel(const char* name)
{
    CXR_ZNavigationMng* navigation = m_pMovie->GetNavigationMng();
    CXR_ZView* view = m_pMovie->GetView();
    const std::string_view label(name ? name : "");
    if (PlixName::EqualNoCase(label, "FRM_NAV_DIS")) {
        if (navigation) navigation->SetTransitionLock(true);
    } else if (PlixName::StartsWithNoCase(label, "FRM_NAV_EN")) {
        // The prefix is 10 characters long, so a label of exactly that length carries no number
        // and lifts the lock for any view.
        if (label.size() == 10 || !view) {
            if (navigation) navigation->SetTransitionLock(false);
        } else {
            // The decimal number after the prefix selects the view's label number.
            int64_t number = 0;
            bool digits = true;
            for (char c : label.substr(10)) {
                // The limit is tested before the next digit is added, so number stays at or below
                // 1000000009. A suffix with anything but digits, as in FRM_NAV_ENTER, unlocks
                // nothing.
                if (c < '0' || c > '9' || number > 100000000) {
                    digits = false;
                    break;
                }
                number = number * 10 + (c - '0');
            }
            // For FRM_NAV_EN25 the lock is lifted only if the view's number is 25, and a stop
            // action is queued as well; for other numbers the lock stays as it was.
            if (digits && number == view->GetNavigationLabelNumber()) {
                if (navigation) navigation->SetTransitionLock(false);
                if (CXR_ZAction* stop = m_pMovie->NewStopAction(nullptr)) m_pMovie->QueueAction(stop);
            }
        }
    }
    if (m_pCurrentBookMark) {
        CXR_ZPlacedObj* owner = m_pCurrentBookMark->GetOwner();
        return owner ? owner->DispatchLabel(name) : 0;
    }
    return view ? view->OnFrameLabel(name) : 0;
}

// Clears the stage and puts the main timeline back at its first tag. It reads no tag itself; the
// next Parse shows frame 0.
void CXR_ZBinParser::Restart()
{
    if (!m_pBuffer) return;
    m_pMovie->GetDisplayList()->RemoveAllObjects();
    m_uiCurrentFrame = 0;
    m_bStopped = false;
    m_uiCursor = m_uiMark;
    m_pCurrentBookMark = nullptr;
}

void CXR_ZBinParser::Close()
{
    // The seek list holds plain pointers to readers in the other list, so it is emptied first. The
    // block is freed after the readers, whose tag payloads point into it. Error and report texts
    // remain readable.
    m_aSeekReaders.clear();
    m_aReaders.clear();
    m_pDisplayList = nullptr;
    m_pAction = nullptr;
    m_pSound = nullptr;
    if (m_pBuffer) MemFreeAligned(m_pBuffer);
    m_pBuffer = nullptr;
    m_uiSize = 0;
    m_uiMark = m_uiCursor = 0;
    m_pCurrentBookMark = nullptr;
}

void CXR_ZBinParser::CreateBookMark(CXR_ZPlacedObj* placed)
{
    // The display list reader exists only between Open and Close; outside that time the call does
    // nothing.
    if (m_pDisplayList) m_pDisplayList->CreateBookMark(placed);
}
