// Writing movie files.
#include "libs/plixplayer/MovieWriter.h"

#include "libs/plixplayer/PlacedObjName.h"
#include "libs/plixplayer/TagHeader.h"

// Builds a movie file in memory as a stream of tags. Definition and frame calls check ids against
// one set shared by the main timeline and sprites, encode their payload and hand it to Tag(),
// which appends it to the innermost open timeline. A character must therefore be defined or
// imported before a call that refers to it. The first refusal is kept and makes Finish() return an
// empty file, so a caller may test each call or just the end result. Finish() puts the header in
// front once the frame count and highest id are known.
MovieWriter::MovieWriter(int32_t width, int32_t height, float frameRate)
    : m_iWidth(width), m_iHeight(height), m_fRate(frameRate)
{
    // The main timeline stays at the bottom of the stack, as EndSprite() refuses to pop it;
    // Current() relies on there being at least one.
    m_aTimelines.emplace_back();
}

bool MovieWriter::Refuse(std::string what)
{
    // The first message is kept because one refused definition can make later uses of its id fail
    // too. It is never cleared, so Failed() stays true from here on.
    if (m_sError.empty()) m_sError = std::move(what);
    return false;
}

bool MovieWriter::Define(uint16_t id)
{
    if (id == 0) return Refuse("character id 0 is not allowed");
    // insert() reports in second whether the id was new, so the test and the registration are one
    // step.
    if (!m_oDefined.insert(id).second) return Refuse("character " + std::to_string(id) + " is defined twice");
    if (id > m_uiMaxId) m_uiMaxId = id;
    return true;
}

bool MovieWriter::Known(uint16_t id, const char* use)
{
    if (m_oDefined.count(id)) return true;
    return Refuse(std::string(use) + " character " + std::to_string(id) + ", which is not defined before");
}

void MovieWriter::Tag(uint16_t code, const std::vector<uint8_t>& payload)
{
    // A 16-bit code and a 32-bit size, six bytes, precede the payload. While a sprite is open this
    // lands in the sprite's buffer, not in the main timeline.
    Current().tags.U16(code).U32(uint32_t(payload.size())).Raw(payload);
}

bool MovieWriter::DefineBitmap(uint16_t id, std::string_view texture, uint16_t width, uint16_t height)
{
    if (!Define(id)) return false;
    MovieBytes b;
    b.U16(id).String(texture).U16(width).U16(height);
    Tag(kTagDefineBits, b.Get());
    return true;
}

bool MovieWriter::DefineShape(uint16_t id, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t rgba)
{
    if (!Define(id)) return false;
    MovieBytes b;
    b.U16(id).Rect(left, top, right, bottom);
    b.U16(1).U8(0x00).Rgba(rgba); // one solid fill
    b.U16(0);                     // no line styles
    // Move to the top-left corner with fill 1, four edges, the end record.
    b.U16(6);
    // Edges hold offsets from the pen, not corners. For left 10, top 20, right 110, bottom 70 the
    // pen starts at (10, 20) and moves by (100, 0), (0, 50), (-100, 0) and (0, -50), back to its
    // start. The count of 6 is the move, these four edges and the end record.
    b.U8(0x04 | 0x10).Float(float(left)).Float(float(top)).U16(1);
    b.U8(0xE0).Float(float(right - left)).Float(0);
    b.U8(0xE0).Float(0).Float(float(bottom - top));
    b.U8(0xE0).Float(float(left - right)).Float(0);
    b.U8(0xE0).Float(0).Float(float(top - bottom));
    b.U8(0);
    Tag(kTagDefineShape3, b.Get());
    return true;
}

bool MovieWriter::DefineBitmapShape(uint16_t id, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                    uint16_t bitmap)
{
    // The bitmap is looked up before the new id is registered, so a shape cannot name itself as
    // its fill.
    if (!Known(bitmap, "a shape fills with") || !Define(id)) return false;
    MovieBytes b;
    b.U16(id).Rect(left, top, right, bottom);
    // Scale 1 with the corner as translation puts the bitmap's origin at (left, top), unscaled
    // whatever the size of the rectangle.
    b.U16(1).U8(0x41).U16(bitmap).Matrix(1, 1, 0, 0, float(left), float(top)); // clipped bitmap fill
    b.U16(0);
    b.U16(6);
    b.U8(0x04 | 0x10).Float(float(left)).Float(float(top)).U16(1);
    b.U8(0xE0).Float(float(right - left)).Float(0);
    b.U8(0xE0).Float(0).Float(float(bottom - top));
    b.U8(0xE0).Float(float(left - right)).Float(0);
    b.U8(0xE0).Float(0).Float(float(top - bottom));
    b.U8(0);
    Tag(kTagDefineShape3, b.Get());
    return true;
}

bool MovieWriter::DefineText(uint16_t id, int32_t left, int32_t top, int32_t right, int32_t bottom,
                             std::string_view font, uint32_t rgba, uint16_t height, std::string_view key)
{
    if (!Define(id)) return false;
    MovieBytes b;
    b.U16(id).Rect(left, top, right, bottom).Matrix(1, 1, 0, 0, 0, 0).U8(0).U8(0);
    b.U16(2); // one record and the end record
    b.U8(0x08 | 0x04).String(font).Rgba(rgba).U16(height).U8(0).String(key);
    b.U8(0);
    Tag(kTagDefineText2, b.Get());
    return true;
}

bool MovieWriter::DefineEditText(uint16_t id, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                 std::string_view font, uint16_t height, uint32_t rgba, std::string_view key)
{
    if (!Define(id)) return false;
    MovieBytes b;
    b.U16(id).Rect(left, top, right, bottom);
    b.U16(0x8000 | 0x0800 | 0x0400 | 0x0100); // initial text, read-only, colour, font
    b.String(font).U16(height).Rgba(rgba);
    b.String("");
    b.String(key);
    Tag(kTagDefineEditText, b.Get());
    return true;
}

bool MovieWriter::DefineButton(uint16_t id, const std::vector<ButtonRecord>& records, const MovieActions& onRelease)
{
    std::vector<ButtonCondition> conditions;
    // A bad list is passed on too, so that the other overload refuses it.
    if (!onRelease.IsEmpty() || onRelease.IsBad()) conditions.push_back({kOnRelease, onRelease});
    return DefineButton(id, records, conditions);
}

bool MovieWriter::DefineButton(uint16_t id, const std::vector<ButtonRecord>& records,
                               const std::vector<ButtonCondition>& conditions)
{
    // All checks come before Define() and the encoding, so a refused button neither takes its id
    // nor leaves a partial tag.
    for (const ButtonRecord& r : records)
        if (!Known(r.character, "a button shows")) return false;
    for (const ButtonCondition& c : conditions) {
        if (c.actions.IsBad()) return Refuse("button " + std::to_string(id) + ": a go-to label is longer than 15 characters");
        // Nine conditions fill bits 0 to 8, so accepted masks run from 1 to 511.
        if (c.conditions == 0 || c.conditions >= (1u << 9))
            return Refuse("button " + std::to_string(id) + ": a condition action needs conditions among the nine");
    }
    if (!Define(id)) return false;
    MovieBytes b;
    b.U16(id).U8(0);
    // Encoded apart because the offset written in front of the records depends on their length.
    MovieBytes records2;
    for (const ButtonRecord& r : records) {
        records2.U8(r.states).U16(r.character).U16(r.depth);
        PutMatrix(records2, r.matrix);
        records2.Cxform(r.colour);
    }
    records2.U8(0);
    // The offset counts from its own first byte, hence the 2 added for the field itself: with no
    // records there is just the end byte, and the offset is 3. Without conditions it is 0.
    b.U16(conditions.empty() ? 0 : uint32_t(records2.Size() + 2)).Raw(records2.Get());
    for (size_t i = 0; i < conditions.size(); ++i) {
        const ButtonCondition& c = conditions[i];
        // Condition i is bit 7 - i of the first flag byte; the ninth is bit 0 of the second.
        uint8_t first = 0;
        // For example kOnRelease, bit 4, becomes 0x80 >> 4 = 0x08.
        for (int bit = 0; bit < 8; ++bit)
            if (c.conditions & (1u << bit)) first |= uint8_t(0x80u >> bit);
        const uint8_t second = uint8_t((c.conditions >> 8) & 1u);
        // The offset to the next record, 0 on the last.
        const size_t size = 4 + c.actions.Bytes().size() + 1;
        // The size covers the 2-byte offset, the 2 flag bytes, the actions and the closing 0: a
        // lone Stop() gives 4 + 1 + 1 = 6.
        b.U16(i + 1 < conditions.size() ? uint32_t(size) : 0).U8(first).U8(second).Raw(c.actions.Bytes()).U8(0);
    }
    Tag(kTagDefineButton2, b.Get());
    return true;
}

bool MovieWriter::DefineButtonSound(uint16_t button, const uint16_t (&sounds)[4])
{
    if (!Known(button, "button sounds name")) return false;
    // 0 means no sound and can never be a defined id, so it skips the check.
    for (uint16_t s : sounds)
        if (s != 0 && !Known(s, "a button sound plays")) return false;
    MovieBytes b;
    b.U16(button);
    // The entries are told apart by position, so a silent one still writes its 0, but no start
    // byte after it.
    for (uint16_t s : sounds) {
        b.U16(s);
        if (s != 0) b.U8(0); // plain start: no in or out point, loop or envelope
    }
    Tag(kTagDefineButtonSound, b.Get());
    return true;
}

bool MovieWriter::DefineSound(uint16_t id, std::string_view name)
{
    if (!Define(id)) return false;
    MovieBytes b;
    b.U16(id).String(name);
    Tag(kTagDefineSound, b.Get());
    return true;
}

bool MovieWriter::BeginSprite(uint16_t id)
{
    // The stack holds the main timeline and at most one sprite.
    if (m_aTimelines.size() > 1) return Refuse("sprite " + std::to_string(id) + " is defined inside another sprite");
    if (!Define(id)) return false;
    m_aTimelines.emplace_back();
    Current().spriteId = id;
    return true;
}

bool MovieWriter::EndSprite()
{
    if (m_aTimelines.size() < 2) return Refuse("a sprite ends that was not begun");
    // The sprite leaves the stack before its tag is written, so that Tag() appends to the main
    // timeline.
    Timeline sprite = std::move(m_aTimelines.back());
    m_aTimelines.pop_back();
    MovieBytes b;
    b.U16(sprite.spriteId).U16(sprite.frames).Raw(sprite.tags.Get()).U16(kTagEnd).U32(0);
    Tag(kTagDefineSprite, b.Get());
    return true;
}

bool MovieWriter::Export(uint16_t id, std::string_view name)
{
    if (!Known(id, "an export names")) return false;
    if (name.empty() || name.size() > 31) return Refuse("export name \"" + std::string(name) + "\" is not 1 to 31 characters");
    MovieBytes b;
    b.U16(1).U16(id).String(name);
    Tag(kTagExportAssets, b.Get());
    return true;
}

bool MovieWriter::Import(std::string_view movie, const std::vector<std::pair<uint16_t, std::string>>& assets)
{
    MovieBytes b;
    b.String(movie).U16(uint32_t(assets.size()));
    for (const auto& a : assets) {
        // Imported ids are registered like definitions, so later placements and exports accept
        // them. A clash stops the import before its tag is written, but ids already registered
        // stay so.
        if (!Define(a.first)) return false;
        b.U16(a.first).String(a.second);
    }
    Tag(kTagImportAssets2, b.Get());
    return true;
}

bool MovieWriter::SetBackground(uint32_t rgba)
{
    MovieBytes b;
    b.Rgba(rgba);
    Tag(kTagSetBackgroundColor, b.Get());
    return true;
}

bool MovieWriter::PlaceObject(uint16_t id, uint16_t depth, const Matrix& m, const CXR_ZColorTransform* colour)
{
    if (!Known(id, "a placement shows")) return false;
    MovieBytes b;
    b.U16(id).U16(depth);
    PutMatrix(b, m);
    if (colour) b.Cxform(*colour);
    Tag(kTagPlaceObject, b.Get());
    return true;
}

bool MovieWriter::PlaceObject2(const Place& p)
{
    if (p.character && !Known(p.character, "a placement shows")) return false;
    if (!p.name.empty()) {
        // What is left after the prefixes counts toward the limit; the name is written below in
        // full, prefixes included.
        const CXR_ZPlacedObjName parsed = CXR_ZPlacedObjName::Parse(p.name.c_str());
        if (parsed.remaining.size() > kMaxName)
            return Refuse("instance name \"" + p.name + "\" is longer than 23 characters after its prefixes");
    }
    // The flags tell which parts follow, and the writes below keep the order of the bits.
    // PlaceNamed() with a character and a name gives 0x02 | 0x04 | 0x20 = 0x26.
    const uint8_t flags = uint8_t((p.move ? 0x01 : 0) | (p.character ? 0x02 : 0) | (p.hasMatrix ? 0x04 : 0) |
                                  (p.hasColour ? 0x08 : 0) | (p.hasRatio ? 0x10 : 0) | (!p.name.empty() ? 0x20 : 0) |
                                  (p.hasClip ? 0x40 : 0));
    MovieBytes b;
    b.U8(flags).U16(p.depth);
    if (p.character) b.U16(p.character);
    if (p.hasMatrix) PutMatrix(b, p.matrix);
    if (p.hasColour) b.Cxform(p.colour);
    if (p.hasRatio) b.U16(p.ratio);
    if (!p.name.empty()) b.String(p.name);
    if (p.hasClip) b.U16(p.clipDepth);
    Tag(kTagPlaceObject2, b.Get());
    return true;
}

bool MovieWriter::PlaceNamed(uint16_t depth, uint16_t character, std::string_view name, float x, float y)
{
    Place p;
    p.depth = depth;
    p.character = character;
    p.name = std::string(name);
    p.hasMatrix = true;
    p.matrix.tx = x;
    p.matrix.ty = y;
    return PlaceObject2(p);
}

bool MovieWriter::RemoveObject(uint16_t depth)
{
    MovieBytes b;
    b.U16(depth);
    Tag(kTagRemoveObject2, b.Get());
    return true;
}

bool MovieWriter::FrameLabel(std::string_view label)
{
    if (label.empty() || label.size() > kMaxLabel)
        return Refuse("label \"" + std::string(label) + "\" is not 1 to 15 characters");
    // The player finds a label one frame after the last frame end before it: a label of
    // the first frame would name the second.
    if (Current().frames == 0) return Refuse("label \"" + std::string(label) + "\" is on the first frame");
    MovieBytes b;
    b.String(label);
    Tag(kTagFrameLabel, b.Get());
    return true;
}

bool MovieWriter::DoAction(const MovieActions& actions)
{
    if (actions.IsBad()) return Refuse("a go-to label is longer than 15 characters");
    MovieBytes b;
    // The list's end code is added here, so an empty list gives a payload of one 0 byte.
    b.Raw(actions.Bytes()).U8(0);
    Tag(kTagDoAction, b.Get());
    return true;
}

bool MovieWriter::StartSound(uint16_t id)
{
    if (!Known(id, "a sound start plays")) return false;
    MovieBytes b;
    b.U16(id).U8(0);
    Tag(kTagStartSound, b.Get());
    return true;
}

void MovieWriter::ShowFrame()
{
    MovieBytes b;
    // Writes the index of the frame being ended, from 0, then counts it: the first call writes 0
    // and leaves frames at 1.
    b.U32(Current().frames++);
    Tag(kTagShowFrame, b.Get());
}

// With endFrame set this appends to the main timeline, so it is meant as the last call on a
// writer.
std::vector<uint8_t> MovieWriter::Finish(bool endFrame)
{
    if (m_aTimelines.size() != 1) Refuse("a sprite is not ended");
    if (Failed()) return {};
    if (endFrame) {
        // Without earlier frames the end frame is the first one, which cannot hold a label, so it
        // goes unlabelled.
        if (Current().frames > 0) FrameLabel("FRM_MOVIE_END");
        ShowFrame();
    }
    Timeline& main = m_aTimelines.front();
    MovieBytes out;
    // The header's 53 bytes are 9 here, 16 for the rectangle, 4 for the rate, 2 for the frame
    // count, 12 for the loop, then 2 and 8.
    out.U8('P').U8('X').U16(2).U8(0).U32(0);
    out.Rect(0, 0, m_iWidth, m_iHeight).Float(m_fRate).U16(main.frames);
    for (int i = 0; i < 6; ++i) out.U16(0);
    out.U16(m_uiMaxId).U32(0).U32(0);
    out.Raw(main.tags.Get()).U16(kTagEnd).U32(0);
    return out.Get();
}
