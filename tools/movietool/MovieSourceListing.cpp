// Reading a movie file back into its XML source.
#include "MovieSourceListing.h"

#include <cstdio>
#include <cstdlib>

#include "libs/genericlib/ByteReader.h"
#include "libs/plixplayer/BinRead.h"
#include "libs/plixplayer/MovieXmlSource.h"
#include "libs/plixplayer/TagHeader.h"
#include "libs/xmllib/XmlEscape.h"
#include "libs/xmllib/XmlMng.h"

namespace {

// Turns the bytes of a movie file into XML text and accepts that text only if building it gives
// the same bytes again. MovieSourceListing::Write checks the header, has a Lister split the file
// into a list of tags, and then has it print them frame by frame. A sprite holds a timeline of its
// own, so printing one goes back through the same two steps, ReadTags and then Timeline. The
// Lister gathers the text and the first error as it goes. Fields that the listing drops are
// covered by the byte comparison at the end of Write.
struct Tag {
    uint16_t code = 0;
    uint32_t at = 0; // offset of the tag's header in the file
    ZUN::ByteReader payload;
};

// The shortest decimal form that reads back as the same float.
std::string Num(float v)
{
    // Six digits are tried first and nine are enough for a 32-bit float, so the loop ends with an
    // exact text for a finite value. 0.1f comes out as "0.1", while one third needs eight digits
    // and gives "0.33333334". A NaN never equals itself, so it runs through all the passes and
    // keeps the last text.
    char text[32];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(v));
        if (std::strtof(text, nullptr) == v) break;
    }
    return text;
}

// Bytes red, green, blue, alpha as the source's 0xRRGGBBAA.
uint32_t Rgba(ZUN::ByteReader& r)
{
    // Each declarator is finished before the next one starts, so the four bytes are taken in file
    // order. Put as operands of the | below, the reads would have no fixed order. Bytes 12 34 56
    // 78 (hex) give 0x12345678.
    const uint32_t red = r.ReadU8(), green = r.ReadU8(), blue = r.ReadU8(), alpha = r.ReadU8();
    return (red << 24) | (green << 16) | (blue << 8) | alpha;
}

std::string Hex(uint32_t rgba)
{
    // Eight digits with leading zeros keep red in place when it is small: 0x00FF0080 is written
    // "00FF0080", not "FF0080".
    char text[16];
    std::snprintf(text, sizeof text, "%08X", rgba);
    return text;
}

class Lister {
public:
    explicit Lister(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}

    // Returns false so that a caller can fail and return in one statement. The first reason is
    // kept, since it is the one nearest the cause; a later call changes nothing. `at` is counted
    // from the start of the file, also for tags inside a sprite.
    bool Fail(uint32_t at, const std::string& why)
    {
        if (m_error.empty()) m_error = "the tag at " + std::to_string(at) + " " + why;
        return false;
    }
    const std::string& Error() const { return m_error; }
    // Hands out the buffer itself, which Write uses to put the opening lines in before Timeline
    // appends and to move the finished text out.
    std::string& Out() { return m_out; }

    // The tags of the timeline [at, limit) up to and including its End tag.
    bool ReadTags(uint32_t at, uint32_t limit, std::vector<Tag>* tags)
    {
        for (;;) {
            // The comparison comes before the subtraction because both are unsigned: with `limit`
            // below `at` the difference would wrap to a huge size and pass the test.
            if (limit < at || limit - at < kPlixTagHeaderSize) return Fail(at, "is cut short: the tags end without an End tag");
            ZUN::ByteReader h(m_bytes.data() + at, limit - at);
            Tag t;
            t.code = h.ReadU16();
            const uint32_t length = h.ReadU32();
            t.at = at;
            // The length is held against what is left after the header, not added to `at` first,
            // so a length near the 32-bit maximum cannot wrap around. It also keeps `at` from
            // passing `limit` further down.
            if (length > h.Remaining()) return Fail(at, "runs past the end of its timeline");
            t.payload = ZUN::ByteReader(m_bytes.data() + at + kPlixTagHeaderSize, length);
            tags->push_back(t);
            // Reading stops at the first End tag, even when bytes follow it. For a sprite, Element
            // checks that nothing does; for the movie itself, the comparison in Write finds the
            // difference.
            if (t.code == kTagEnd) return length == 0 || Fail(at, "is an End tag with a payload");
            at += kPlixTagHeaderSize + length;
        }
    }

    // A timeline's tags as frames and the elements between them. `main`: the movie's own
    // timeline, whose last frame the writer adds itself ("FRM_MOVIE_END" when frames come
    // before it), so that frame is not listed and what it holds stands after the frames.
    bool Timeline(const std::vector<Tag>& tags, int indent, bool main, uint16_t* frames)
    {
        // ReadTags succeeds only after it has stored an End tag, so the list is not empty and the
        // subtraction cannot wrap. `lastShow` equal to `end` means that the timeline shows no
        // frame.
        size_t end = tags.size() - 1; // the End tag
        size_t lastShow = end;
        for (size_t i = 0; i < end; ++i)
            if (tags[i].code == kTagShowFrame) lastShow = i;
        if (main) {
            // Once this holds, the search below finds a ShowFrame for every group of the main
            // timeline. Only a sprite can reach `show == end`.
            if (lastShow == end || lastShow + 1 != end)
                return Fail(tags[end].at, "ends the movie without the writer's closing frame just before it");
        }
        uint32_t frame = 0;
        size_t i = 0;
        while (i < end) {
            size_t show = i;
            while (show < end && tags[show].code != kTagShowFrame) ++show;
            // Each pass takes the tags up to the next ShowFrame. For the main timeline Place,
            // ShowFrame, FrameLabel "FRM_MOVIE_END", ShowFrame, End, the first group becomes a
            // <frame>, the second lands here with nothing left to list, and the count ends at 2.
            if (show == end || (main && show == lastShow)) {
                // Elements after the frames.
                size_t stop = show;
                if (main && frame > 0) {
                    const char* label = "";
                    // With an empty group, `stop - 1` would be the ShowFrame of the frame before,
                    // so an empty reader stands in and the test of `stop == i` below fails the
                    // movie.
                    ZUN::ByteReader r = stop > i ? tags[stop - 1].payload : ZUN::ByteReader();
                    if (stop == i || tags[stop - 1].code != kTagFrameLabel || !PlixBin::ReadString(r, &label) ||
                        std::string(label) != "FRM_MOVIE_END")
                        return Fail(tags[show].at, "ends the movie without the writer's \"FRM_MOVIE_END\" label");
                    // The closing label has to be taken out of the range, because Element refuses
                    // any frame label it is handed.
                    --stop;
                }
                if (!Elements(tags, i, stop, indent)) return false;
                // The closing frame is not listed but still carries a number, which must follow on
                // from the listed frames, and it counts toward the total.
                if (main) {
                    if (!CheckShowFrame(tags[show], frame)) return false;
                    ++frame;
                }
                // Steps past the ShowFrame. When a sprite ran out of tags without one, `i` becomes
                // `end` and the loop finishes.
                i = show + (show < end ? 1 : 0);
                continue;
            }
            if (!CheckShowFrame(tags[show], frame)) return false;
            // A label opens the frame: what stands before it is listed between the frames.
            size_t label = i;
            while (label < show && tags[label].code != kTagFrameLabel) ++label;
            std::string name;
            size_t from = i;
            if (label < show) {
                if (!Elements(tags, i, label, indent)) return false;
                ZUN::ByteReader r = tags[label].payload;
                const char* s = "";
                if (!PlixBin::ReadString(r, &s) || r.Remaining() != 0) return Fail(tags[label].at, "is a frame label that cannot be read");
                name = s;
                from = label + 1;
            }
            // A label with empty text prints the same as no label, so the difference between the
            // two is left to the comparison in Write.
            Line(indent, name.empty() ? "<frame>" : "<frame label=\"" + XmlEscaped(name) + "\">");
            if (!Elements(tags, from, show, indent + 1)) return false;
            Line(indent, "</frame>");
            ++frame;
            i = show + 1;
        }
        *frames = uint16_t(frame);
        return true;
    }

private:
    // Frame numbers start at 0 in each timeline and rise by one. They are not listed, so a number
    // out of step has to be refused here.
    bool CheckShowFrame(const Tag& t, uint32_t frame)
    {
        ZUN::ByteReader r = t.payload;
        const uint32_t n = r.ReadU32();
        if (!r.Ok() || r.Remaining() != 0 || n != frame)
            return Fail(t.at, "ends frame " + std::to_string(frame) + " with another frame number");
        return true;
    }

    void Line(int indent, const std::string& text) { m_out += std::string(size_t(indent) * 2, ' ') + text + "\n"; }

    bool Elements(const std::vector<Tag>& tags, size_t from, size_t to, int indent)
    {
        // Element takes `i` by reference and may move it on: a button also uses up the tag of its
        // sounds, and this loop must then not visit that tag again. `to` tells it how far it may
        // look ahead.
        for (size_t i = from; i < to; ++i)
            if (!Element(tags, i, to, indent)) return false;
        return true;
    }

    // The result of ReadString is not looked at here, so callers must test the reader afterwards,
    // through Ok() or Done, before they use the text.
    static std::string Str(ZUN::ByteReader& r)
    {
        const char* s = "";
        PlixBin::ReadString(r, &s);
        return s;
    }

    // One action record as an <action> element; false when it is not one the source names.
    bool Action(ZUN::ByteReader& r, uint32_t at, std::string* element)
    {
        const uint8_t code = r.ReadU8();
        // The first five codes are a single byte. 0x81 and 0x8C are followed by a 16-bit length
        // and then their operand, and the length has to agree with what was read.
        switch (code) {
        case 0x04: *element = "<action do=\"next\"/>"; return true;
        case 0x05: *element = "<action do=\"prev\"/>"; return true;
        case 0x06: *element = "<action do=\"play\"/>"; return true;
        case 0x07: *element = "<action do=\"stop\"/>"; return true;
        case 0x09: *element = "<action do=\"stopsounds\"/>"; return true;
        case 0x81: {
            const uint16_t length = r.ReadU16(), frame = r.ReadU16();
            if (!r.Ok() || length != 2) return Fail(at, "holds a go-to-frame action that cannot be read");
            *element = "<action do=\"goto\" frame=\"" + std::to_string(frame) + "\"/>";
            return true;
        }
        case 0x8C: {
            const uint16_t length = r.ReadU16();
            const std::string label = Str(r);
            // The stored string takes three bytes besides its characters, so the label "intro"
            // must come with a length of 8.
            if (!r.Ok() || length != label.size() + 3) return Fail(at, "holds a go-to-label action that cannot be read");
            *element = "<action do=\"label\" label=\"" + XmlEscaped(label) + "\"/>";
            return true;
        }
        default:
            char text[80];
            std::snprintf(text, sizeof text, "holds the action code 0x%02X, which the source form does not name", code);
            return Fail(at, text);
        }
    }

    // An action list ended by its 0 code, as elements.
    bool Actions(ZUN::ByteReader& r, uint32_t at, std::vector<std::string>* out)
    {
        // Looks at the next code without taking it: a 0 is consumed here as the end of the list,
        // anything else is left for Action to read. Has(1) must come first, since Current() is
        // read directly.
        for (;;) {
            if (!r.Has(1)) return Fail(at, "holds actions without their end");
            if (r.Current()[0] == 0) {
                r.ReadU8();
                return true;
            }
            std::string e;
            if (!Action(r, at, &e)) return false;
            out->push_back(e);
        }
    }

    // The x, y, sx, sy attributes of a matrix that only scales and moves.
    bool Matrix(ZUN::ByteReader& r, uint32_t at, bool always, std::string* attributes)
    {
        // The two scales are stored first, then the two skew terms, then the movement: six floats,
        // 24 bytes. The order of these reads is the file's order.
        const float a = r.ReadFloat(), d = r.ReadFloat(), b = r.ReadFloat(), c = r.ReadFloat();
        const float tx = r.ReadFloat(), ty = r.ReadFloat();
        if (!r.Ok()) return Fail(at, "is cut short in its matrix");
        if (b != 0.0f || c != 0.0f) return Fail(at, "rotates or skews, which the source form does not say");
        std::string s;
        // `always` is set where a flag in the file says that a matrix is present. Writing x and y
        // even for an identity matrix keeps that presence visible in the source. A scale is left
        // out only at exactly 1: a = 2, d = 1, tx = 10, ty = 0 give x="10" y="0" sx="2".
        if (always || tx != 0.0f || ty != 0.0f || a != 1.0f || d != 1.0f) s += " x=\"" + Num(tx) + "\" y=\"" + Num(ty) + "\"";
        if (a != 1.0f) s += " sx=\"" + Num(a) + "\"";
        if (d != 1.0f) s += " sy=\"" + Num(d) + "\"";
        *attributes += s;
        return true;
    }

    // A colour transform that changes only the alpha, as its "alpha"; `identity` when it
    // must change nothing at all.
    bool Cxform(ZUN::ByteReader& r, uint32_t at, bool identity, std::string* attributes)
    {
        const CXR_ZColorTransform t = PlixBin::ReadCxform(r);
        if (!r.Ok()) return Fail(at, "is cut short in its colour transform");
        bool other = false;
        // A multiplier of 256 leaves a channel as it is. All four added values must be 0, but only
        // red, green and blue must have 256, since the alpha at index 3 may differ. Multipliers
        // 256, 256, 256, 128 give alpha="128" for a placement and are refused when `identity` is
        // set.
        for (int i = 0; i < 4; ++i) other = other || t.add[i] != 0 || (i < 3 && t.mul[i] != 256);
        if (other || (identity && t.mul[3] != 256))
            return Fail(at, "changes colours other than by an alpha, which the source form does not say");
        // The alpha is written even at 256, which tells a placement with an unchanging transform
        // from one without any.
        if (!identity) *attributes += " alpha=\"" + std::to_string(t.mul[3]) + "\"";
        return true;
    }

    std::string Rect(ZUN::ByteReader& r)
    {
        const int32_t l = r.ReadI32(), t = r.ReadI32(), rt = r.ReadI32(), b = r.ReadI32();
        return std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(rt) + " " + std::to_string(b);
    }

    // Called after the last read of a payload and before its element is written. Demanding that
    // nothing remains means that a field unknown to the listing stops it instead of being dropped
    // unseen.
    bool Done(ZUN::ByteReader& r, const Tag& t, const char* what)
    {
        if (!r.Ok()) return Fail(t.at, std::string("is a ") + what + " cut short");
        if (r.Remaining() != 0) return Fail(t.at, std::string("is a ") + what + " with bytes the source form does not say");
        return true;
    }

    bool Button(const std::vector<Tag>& tags, size_t& i, size_t to, int indent)
    {
        const Tag& t = tags[i];
        ZUN::ByteReader r = t.payload;
        const uint16_t id = r.ReadU16();
        // This byte and the offset after it are dropped without a check. If building the source
        // gives other values, the comparison in Write refuses the listing.
        r.ReadU8();
        r.ReadU16(); // offset of the conditions, which the writer works out
        // Children are collected first because only at the end is it known whether the button has
        // any, and so whether it is written as one closed element.
        std::vector<std::string> lines;
        for (;;) {
            const uint8_t states = r.ReadU8();
            if (!r.Ok()) return Fail(t.at, "is a button cut short");
            // A states byte of 0 ends the records. Each record before it has both a matrix and a
            // colour transform, with no flags to say so.
            if (states == 0) break;
            const uint16_t character = r.ReadU16(), depth = r.ReadU16();
            std::string attributes;
            if (!Matrix(r, t.at, false, &attributes) || !Cxform(r, t.at, true, &attributes)) return false;
            lines.push_back("<record char=\"" + std::to_string(character) + "\" depth=\"" + std::to_string(depth) +
                            "\" states=\"" + std::to_string(states) + "\"" + attributes + "/>");
        }
        // The order is that of the bits: names 0 to 7 belong to the first byte from 0x80 down to
        // 0x01, and name 8 to the lowest bit of the second. Bytes 0x90 and 0x01 give
        // "idleToOverDown overDownToOutDown overDownToIdle". Moving a name would give its bit
        // another meaning.
        static constexpr const char* kNames[9] = {"idleToOverDown",   "outDownToIdle",    "outDownToOverDown",
                                                  "overDownToOutDown", "overDownToOverUp", "overUpToOverDown",
                                                  "overUpToIdle",      "idleToOverUp",     "overDownToIdle"};
        // There is no count of conditions; they run to the end of the payload.
        while (r.Remaining() > 0) {
            r.ReadU16(); // offset to the next condition, which the writer works out
            const uint8_t first = r.ReadU8(), second = r.ReadU8();
            std::string on;
            for (int bit = 0; bit < 8; ++bit)
                if (first & (0x80u >> bit)) on += (on.empty() ? "" : " ") + std::string(kNames[bit]);
            if (second & 1u) on += (on.empty() ? "" : " ") + std::string(kNames[8]);
            // A condition must name at least one change of state, and the upper seven bits of the
            // second byte have no name to be listed under.
            if (on.empty() || (second & ~1u)) return Fail(t.at, "is a button with a condition the source form does not say");
            std::vector<std::string> actions;
            if (!Actions(r, t.at, &actions)) return false;
            if (actions.empty()) {
                lines.push_back("<condition on=\"" + on + "\"/>");
                continue;
            }
            lines.push_back("<condition on=\"" + on + "\">");
            // The extra two spaces put the actions one level inside their condition, since the
            // loop at the end indents all lines alike.
            for (const std::string& a : actions) lines.push_back("  " + a);
            lines.push_back("</condition>");
        }
        if (!Done(r, t, "button")) return false;
        // The button's sounds, when the tag of its sounds follows it.
        if (i + 1 < to && tags[i + 1].code == kTagDefineButtonSound) {
            ZUN::ByteReader s = tags[i + 1].payload;
            // When the id belongs to another button, the tag is left where it is. Elements then
            // passes it to Element, which has no case for it and refuses it.
            if (s.ReadU16() == id) {
                static constexpr const char* kSounds[4] = {"out", "over", "press", "release"};
                std::string attributes;
                for (const char* name : kSounds) {
                    const uint16_t sound = s.ReadU16();
                    // Only a sound with an id other than 0 is followed by a start byte, and that
                    // byte must be 0. Sounds 0, 5, 0, 0 therefore take 2 + 3 + 2 + 2 = 9 bytes and
                    // are listed as out="0" over="5" press="0" release="0".
                    if (sound != 0 && s.ReadU8() != 0)
                        return Fail(tags[i + 1].at, "is a button sound with a start the source form does not say");
                    attributes += std::string(" ") + name + "=\"" + std::to_string(sound) + "\"";
                }
                if (!Done(s, tags[i + 1], "button's sounds")) return false;
                lines.push_back("<sounds" + attributes + "/>");
                // Moves the index shared with Elements onto the sounds tag, so that its loop goes
                // on with the tag after it.
                ++i;
            }
        }
        if (lines.empty()) {
            Line(indent, "<button id=\"" + std::to_string(id) + "\"/>");
            return true;
        }
        Line(indent, "<button id=\"" + std::to_string(id) + "\">");
        for (const std::string& l : lines) Line(indent + 1, l);
        Line(indent, "</button>");
        return true;
    }

    bool Shape(const Tag& t, int indent)
    {
        ZUN::ByteReader r = t.payload;
        const uint16_t id = r.ReadU16();
        const std::string rect = Rect(r);
        r.ReadU16(); // one fill
        const uint8_t kind = r.ReadU8();
        std::string fill;
        // The fill kind decides how many bytes follow: four for a colour, or a 16-bit bitmap id
        // and a 24-byte matrix. Another kind has to be refused, since the rest of the payload
        // could not be found.
        if (kind == 0x00) {
            fill = " color=\"" + Hex(Rgba(r)) + "\"";
        } else if (kind == 0x41) {
            fill = " bitmap=\"" + std::to_string(r.ReadU16()) + "\"";
            r.Skip(24); // the fill's matrix, the rectangle's corner
        } else {
            return Fail(t.at, "is a shape whose fill the source form does not say");
        }
        // The line styles, the four edges and the end record: the writer's own rectangle.
        r.Skip(2 + 2 + 11 + 9 * 4 + 1);
        // The 52 bytes just skipped are not looked at. Done checks only that the payload ends
        // right after them; a shape with other edges is caught by the comparison in Write.
        if (!Done(r, t, "shape")) return false;
        Line(indent, "<shape id=\"" + std::to_string(id) + "\" rect=\"" + rect + "\"" + fill + "/>");
        return true;
    }

    // Each case reads the payload in file order, checks it with Done where it reads to the end,
    // and only then writes its line. A container may fail after its opening line is out, which
    // does no harm because Write hands over the text only on full success.
    bool Element(const std::vector<Tag>& tags, size_t& i, size_t to, int indent)
    {
        const Tag& t = tags[i];
        ZUN::ByteReader r = t.payload;
        switch (t.code) {
        case kTagSetBackgroundColor: {
            const uint32_t rgba = Rgba(r);
            if (!Done(r, t, "background")) return false;
            Line(indent, "<background color=\"" + Hex(rgba) + "\"/>");
            return true;
        }
        case kTagDefineBits: {
            const uint16_t id = r.ReadU16();
            const std::string texture = Str(r);
            const uint16_t w = r.ReadU16(), h = r.ReadU16();
            if (!Done(r, t, "bitmap")) return false;
            Line(indent, "<bitmap id=\"" + std::to_string(id) + "\" texture=\"" + XmlEscaped(texture) + "\" width=\"" +
                             std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"/>");
            return true;
        }
        case kTagDefineShape3: return Shape(t, indent);
        case kTagDefineText2: {
            const uint16_t id = r.ReadU16();
            const std::string rect = Rect(r);
            r.Skip(24 + 2 + 2 + 1); // the identity matrix, two zeros, two records, the style flags
            const std::string font = Str(r);
            const uint32_t rgba = Rgba(r);
            const uint16_t height = r.ReadU16();
            r.ReadU8();
            const std::string key = Str(r);
            r.ReadU8();
            if (!Done(r, t, "text")) return false;
            Line(indent, "<text id=\"" + std::to_string(id) + "\" rect=\"" + rect + "\" font=\"" + XmlEscaped(font) +
                             "\" color=\"" + Hex(rgba) + "\" height=\"" + std::to_string(height) + "\" key=\"" +
                             XmlEscaped(key) + "\"/>");
            return true;
        }
        case kTagDefineEditText: {
            const uint16_t id = r.ReadU16();
            const std::string rect = Rect(r);
            r.ReadU16(); // the writer's flags
            const std::string font = Str(r);
            const uint16_t height = r.ReadU16();
            const uint32_t rgba = Rgba(r);
            Str(r); // the variable's name, always empty
            const std::string key = Str(r);
            if (!Done(r, t, "edit text")) return false;
            Line(indent, "<edittext id=\"" + std::to_string(id) + "\" rect=\"" + rect + "\" font=\"" + XmlEscaped(font) +
                             "\" color=\"" + Hex(rgba) + "\" height=\"" + std::to_string(height) + "\" key=\"" +
                             XmlEscaped(key) + "\"/>");
            return true;
        }
        case kTagDefineSound: {
            const uint16_t id = r.ReadU16();
            const std::string name = Str(r);
            if (!Done(r, t, "sound")) return false;
            Line(indent, "<sound id=\"" + std::to_string(id) + "\" name=\"" + XmlEscaped(name) + "\"/>");
            return true;
        }
        case kTagDefineButton2: return Button(tags, i, to, indent);
        case kTagDefineSprite: {
            const uint16_t id = r.ReadU16(), frames = r.ReadU16();
            if (!r.Ok()) return Fail(t.at, "is a sprite cut short");
            // Bounds the recursion. Sprites placed inside frames stand at indents 2, 4, 6 and 8,
            // so a fifth level at 10 is refused; sprites that stand between frames go one indent
            // deeper each time.
            if (indent > 8) return Fail(t.at, "nests sprites deeper than the source form lists");
            std::vector<Tag> inner;
            // The inner tags start after the sprite's header, its 16-bit id and its 16-bit frame
            // count. Two reads have already moved `r` past those four bytes, so Remaining() is the
            // size of the inner timeline.
            const uint32_t from = t.at + kPlixTagHeaderSize + 4;
            if (!ReadTags(from, from + uint32_t(r.Remaining()), &inner)) return false;
            // The last tag is an empty End tag, so its header's end is the timeline's end and must
            // match the end of the payload.
            if (inner.back().at + kPlixTagHeaderSize != from + r.Remaining())
                return Fail(t.at, "is a sprite with bytes after its End tag");
            Line(indent, "<sprite id=\"" + std::to_string(id) + "\">");
            uint16_t counted = 0;
            if (!Timeline(inner, indent + 1, false, &counted)) return false;
            // The stored count is not listed, so it has to equal the number of frames found.
            if (counted != frames) return Fail(t.at, "is a sprite whose frame count does not follow its frames");
            Line(indent, "</sprite>");
            return true;
        }
        case kTagExportAssets: {
            const uint16_t count = r.ReadU16(), id = r.ReadU16();
            const std::string name = Str(r);
            // Comes before Done so that a tag with several exports gets this reason and not the
            // general one about bytes left over.
            if (count != 1) return Fail(t.at, "exports other than one character, which the source form does not say");
            if (!Done(r, t, "export")) return false;
            Line(indent, "<export id=\"" + std::to_string(id) + "\" name=\"" + XmlEscaped(name) + "\"/>");
            return true;
        }
        case kTagImportAssets2: {
            const std::string movie = Str(r);
            const uint16_t count = r.ReadU16();
            std::vector<std::string> assets;
            // Testing Ok() stops a count that is larger than the payload from running on; Done
            // then reports the tag as cut short.
            for (uint16_t k = 0; k < count && r.Ok(); ++k) {
                // The id is read in its own statement because it stands before the name in the
                // file, and operands of + have no fixed order.
                const uint16_t id = r.ReadU16();
                assets.push_back("<asset id=\"" + std::to_string(id) + "\" name=\"" + XmlEscaped(Str(r)) + "\"/>");
            }
            if (!Done(r, t, "import")) return false;
            if (assets.empty()) {
                Line(indent, "<import movie=\"" + XmlEscaped(movie) + "\"/>");
                return true;
            }
            Line(indent, "<import movie=\"" + XmlEscaped(movie) + "\">");
            for (const std::string& a : assets) Line(indent + 1, a);
            Line(indent, "</import>");
            return true;
        }
        case kTagPlaceObject2: {
            // The optional fields follow in the order of the flag bits from 0x02 to 0x40; 0x01 has
            // no data of its own. Flags 0x26 mean a character, a matrix and a name, for example
            // depth="3" char="7" x="10" y="0" name="hero". Reading them in another order would
            // take one field's bytes for another's.
            const uint8_t flags = r.ReadU8();
            const uint16_t depth = r.ReadU16();
            if (flags & 0x80) return Fail(t.at, "is a placement with a part the source form does not say");
            std::string a = " depth=\"" + std::to_string(depth) + "\"";
            if (flags & 0x02) a += " char=\"" + std::to_string(r.ReadU16()) + "\"";
            if ((flags & 0x04) && !Matrix(r, t.at, true, &a)) return false;
            if ((flags & 0x08) && !Cxform(r, t.at, false, &a)) return false;
            if (flags & 0x10) a += " ratio=\"" + std::to_string(r.ReadU16()) + "\"";
            if (flags & 0x20) a += " name=\"" + XmlEscaped(Str(r)) + "\"";
            if (flags & 0x40) a += " clip=\"" + std::to_string(r.ReadU16()) + "\"";
            if (flags & 0x01) a += " move=\"1\"";
            if (!Done(r, t, "placement")) return false;
            Line(indent, "<place" + a + "/>");
            return true;
        }
        case kTagPlaceObject: {
            const uint16_t id = r.ReadU16(), depth = r.ReadU16();
            std::string a = " depth=\"" + std::to_string(depth) + "\" char=\"" + std::to_string(id) + "\"";
            if (!Matrix(r, t.at, false, &a)) return false;
            // This older form has no flags: the matrix is always there, and bytes left after it
            // mean that a colour transform follows.
            if (r.Remaining() > 0 && !Cxform(r, t.at, false, &a)) return false;
            if (!Done(r, t, "placement")) return false;
            Line(indent, "<placeobject" + a + "/>");
            return true;
        }
        case kTagRemoveObject2: {
            const uint16_t depth = r.ReadU16();
            if (!Done(r, t, "removal")) return false;
            Line(indent, "<remove depth=\"" + std::to_string(depth) + "\"/>");
            return true;
        }
        case kTagDoAction: {
            std::vector<std::string> actions;
            if (!Actions(r, t.at, &actions) || !Done(r, t, "action tag")) return false;
            if (actions.size() != 1) return Fail(t.at, "holds other than one action, which the source form does not say");
            Line(indent, actions.front());
            return true;
        }
        case kTagStartSound: {
            const uint16_t id = r.ReadU16();
            if (r.ReadU8() != 0) return Fail(t.at, "is a sound start the source form does not say");
            if (!Done(r, t, "sound start")) return false;
            Line(indent, "<startsound id=\"" + std::to_string(id) + "\"/>");
            return true;
        }
        // Timeline takes out the label that opens a frame and the movie's closing one. What
        // arrives here is a second label in one frame, or one with no frame after it.
        case kTagFrameLabel: return Fail(t.at, "is a frame label that opens no frame");
        default: return Fail(t.at, "is of kind " + std::to_string(t.code) + ", which the source form does not say");
        }
    }

    // The caller's bytes, held by reference: they must outlive the Lister.
    const std::vector<uint8_t>& m_bytes;
    std::string m_out;
    std::string m_error;
};

} // namespace

// `out` is set only on success, as the last step, and `error` only on failure, so a caller never
// gets a partial listing.
bool MovieSourceListing::Write(const std::vector<uint8_t>& bytes, std::string* out, std::string* error)
{
    // The size is tested first, so that the four bytes after it exist and the header reads below
    // stay inside the file.
    if (bytes.size() < kPlixHeaderSize || bytes[0] != 'P' || bytes[1] != 'X' || bytes[2] != 2 || bytes[3] != 0) {
        *error = "not a movie file (\"PX\", version 2, 53-byte header)";
        return false;
    }
    ZUN::ByteReader h(bytes.data(), kPlixHeaderSize);
    h.Seek(9);
    // The file stores the stage as left, top, right and bottom. The last two are the width and
    // height only because left and top must be 0.
    const int32_t left = h.ReadI32(), top = h.ReadI32(), width = h.ReadI32(), height = h.ReadI32();
    const float rate = h.ReadFloat();
    if (left != 0 || top != 0) {
        *error = "the stage does not start at 0 0, which the source form does not say";
        return false;
    }
    Lister lister(bytes);
    std::vector<Tag> tags;
    if (!lister.ReadTags(kPlixHeaderSize, uint32_t(bytes.size()), &tags)) {
        *error = lister.Error();
        return false;
    }
    // A reference to the Lister's own buffer. The assignment below replaces its content, so it
    // must come before Timeline, which appends.
    std::string& text = lister.Out();
    text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<movie width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" rate=\"" + Num(rate) + "\">\n";
    uint16_t frames = 0;
    if (!lister.Timeline(tags, 1, true, &frames)) {
        *error = lister.Error();
        return false;
    }
    text += "</movie>\n";
    // What the source builds must be the file itself (the header's counts, the writer's own
    // offsets and fills, which the listing leaves to it): a listing that would build other
    // bytes is refused rather than given.
    CXR_XmlMng* xml = GetXmlManager();
    CXR_XmlDoc* doc = xml->Open("listing.mwf.xml", true);
    std::vector<uint8_t> back;
    std::string why;
    const bool built = doc && xml->ParseText(doc, text.data(), text.size()) &&
                       MovieXmlSource::Build(doc->GetRootElement(), &back, &why);
    // Without a reason from Build the failure lies in the parsing, and its message must be fetched
    // while the document is still open.
    if (doc && why.empty() && !built) why = doc->GetLastError();
    // The one place where the document is closed, on success and on failure alike. It has to come
    // after Build, which works on the root element, and before the returns below.
    if (doc) xml->Close(doc);
    if (!built) {
        *error = "the listing cannot be built again: " + why;
        return false;
    }
    if (back != bytes) {
        // Finds the first byte that differs. If one is only longer than the other, this is the
        // shorter length: 100 equal bytes in a file of 104 give "from byte 100 on".
        size_t at = 0;
        while (at < back.size() && at < bytes.size() && back[at] == bytes[at]) ++at;
        *error = "the listing builds other bytes from byte " + std::to_string(at) + " on";
        return false;
    }
    *out = std::move(text);
    return true;
}
