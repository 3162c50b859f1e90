// The XML form of movies.
#include "libs/plixplayer/MovieXmlSource.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "libs/genericlib/StringRoutines.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMng.h"

namespace {

// Turns the XML form of a movie into calls on MovieWriter, which does the encoding and checks the
// ids. Build() reads size and rate from the root, then Reader walks the children through
// Timeline(), FrameContent() and Definition(); a sprite leads back into Timeline() for its own
// children. Document order becomes tag order, so a character must stand before the elements that
// use it. A step that fails returns false, which ends the walk, and the first message, prefixed
// with the element's name, becomes the error. BuildFile() adds opening, parsing and closing the
// document.
class Reader {
public:
    explicit Reader(MovieWriter& w) : m_w(w) {}

    // Returns false so that a caller can report and leave in one statement.
    bool Fail(const CXR_XmlElement* e, const std::string& what)
    {
        if (m_sError.empty()) m_sError = "<" + Name(e) + ">: " + what;
        return false;
    }
    const std::string& Error() const { return m_sError; }

    static std::string Name(const CXR_XmlElement* e) { return ZUN::ConstructNarrowFromWide(e->GetName()); }
    static bool Has(const CXR_XmlElement* e, const char* name) { return e->FindAttribute(std::string_view(name)) != nullptr; }
    static std::string Text(const CXR_XmlElement* e, const char* name)
    {
        // An absent attribute and an empty one both give an empty string; Has() tells them apart.
        const char16_t* v = e->FindAttribute(std::string_view(name));
        return v ? ZUN::ConstructNarrowFromWide(v) : std::string();
    }

    // An integer attribute within [low, high]; `fallback` when absent.
    bool Int(const CXR_XmlElement* e, const char* name, int64_t low, int64_t high, int64_t fallback, int64_t* out)
    {
        const std::string t = Text(e, name);
        // The fallback is handed back without the range check, so a caller may pass one outside
        // its own range.
        if (t.empty()) {
            *out = fallback;
            return true;
        }
        char* end = nullptr;
        // Base 0 follows the prefix: "0x10" is 16 and "010" is 8. Text that overflows comes back
        // as the largest or smallest long long, which lies outside the ranges used here and is
        // refused below, as is text with characters left over, such as "12px".
        const long long v = std::strtoll(t.c_str(), &end, 0);
        if (!end || *end || v < low || v > high)
            return Fail(e, std::string(name) + "=\"" + t + "\" is not a whole number from " + std::to_string(low) +
                               " to " + std::to_string(high));
        *out = v;
        return true;
    }
    bool Id(const CXR_XmlElement* e, const char* name, uint16_t* out)
    {
        int64_t v = 0;
        // Tested first, because Int() would take an absent attribute for its fallback and succeed.
        if (!Has(e, name)) return Fail(e, std::string("needs ") + name);
        if (!Int(e, name, 1, 65535, 0, &v)) return false;
        *out = uint16_t(v);
        return true;
    }
    bool Float(const CXR_XmlElement* e, const char* name, float fallback, float* out)
    {
        const std::string t = Text(e, name);
        if (t.empty()) {
            *out = fallback;
            return true;
        }
        char* end = nullptr;
        *out = std::strtof(t.c_str(), &end);
        if (!end || *end) return Fail(e, std::string(name) + "=\"" + t + "\" is not a number");
        return true;
    }
    bool Colour(const CXR_XmlElement* e, const char* name, uint32_t* out)
    {
        const std::string t = Text(e, name);
        char* end = nullptr;
        *out = uint32_t(std::strtoul(t.c_str(), &end, 16));
        // The length is checked because a shorter text parses too: "FF0000" would become
        // 0x00FF0000, green with alpha 0 instead of red. An absent colour has length 0 and fails
        // here as well.
        if (t.size() != 8 || !end || *end) return Fail(e, std::string(name) + "=\"" + t + "\" is not RRGGBBAA");
        return true;
    }
    bool Rect(const CXR_XmlElement* e, int32_t r[4])
    {
        std::istringstream in(Text(e, "rect"));
        // An absent rect gives an empty stream, so the first read fails; there is no fallback.
        for (int i = 0; i < 4; ++i)
            if (!(in >> r[i])) return Fail(e, "rect needs four whole numbers: left top right bottom");
        return true;
    }

    bool Action(const CXR_XmlElement* e, MovieActions& a)
    {
        // Each call appends one record, so a list grows in document order when the same
        // MovieActions is passed again.
        const std::string what = Text(e, "do");
        int64_t frame = 0;
        if (what == "stop") a.Stop();
        else if (what == "play") a.Play();
        else if (what == "next") a.NextFrame();
        else if (what == "prev") a.PrevFrame();
        else if (what == "stopsounds") a.StopSounds();
        else if (what == "goto") {
            if (!Int(e, "frame", 0, 65535, 0, &frame)) return false;
            a.GoToFrame(uint16_t(frame));
        } else if (what == "label") {
            const std::string label = Text(e, "label");
            // Checked here so that the message names this element; GoToLabel() would just mark the
            // whole list bad.
            if (label.empty() || label.size() > MovieWriter::kMaxLabel)
                return Fail(e, "label \"" + label + "\" is not 1 to 15 characters");
            a.GoToLabel(label);
        } else {
            return Fail(e, "do=\"" + what + "\" is not stop, play, next, prev, stopsounds, goto or label");
        }
        return true;
    }

    // The state changes a <condition> fires on: names from the list below, apart by spaces.
    bool Conditions(const CXR_XmlElement* e, uint16_t* out)
    {
        // The position in this list is the bit number, so its order must match the conditions of
        // MovieWriter::ButtonCondition: overDownToOverUp has index 4 and gives 1 << 4, the value
        // of kOnRelease.
        static constexpr const char* kNames[9] = {"idleToOverDown",   "outDownToIdle",    "outDownToOverDown",
                                                  "overDownToOutDown", "overDownToOverUp", "overUpToOverDown",
                                                  "overUpToIdle",      "idleToOverUp",     "overDownToIdle"};
        std::istringstream in(Text(e, "on"));
        std::string word;
        *out = 0;
        // Bits are combined, so repeating a name changes nothing: "idleToOverDown
        // overDownToOverUp" gives 0x01 | 0x10 = 0x11.
        while (in >> word) {
            int found = -1;
            for (int i = 0; i < 9; ++i)
                if (word == kNames[i]) found = i;
            if (found < 0)
                return Fail(e, "on=\"" + word +
                                   "\" is not idleToOverDown, outDownToIdle, outDownToOverDown, overDownToOutDown, "
                                   "overDownToOverUp, overUpToOverDown, overUpToIdle, idleToOverUp or overDownToIdle");
            *out = uint16_t(*out | (1u << found));
        }
        if (*out == 0) return Fail(e, "needs on, the state changes it fires on");
        return true;
    }

    // Sets any when at least one attribute is present, which lets a placement leave the matrix
    // out. Missing attributes take identity values, and b and c stay 0, as no attribute sets
    // rotation or skew.
    bool Matrix(const CXR_XmlElement* e, MovieWriter::Matrix* m, bool* any)
    {
        *any = Has(e, "x") || Has(e, "y") || Has(e, "sx") || Has(e, "sy");
        return Float(e, "x", 0, &m->tx) && Float(e, "y", 0, &m->ty) && Float(e, "sx", 1, &m->a) &&
               Float(e, "sy", 1, &m->d);
    }

    // Gives two answers: handled says whether n names a definition, and the return value, which
    // counts only then, whether it was written.
    bool Definition(const CXR_XmlElement* e, const std::string& n, bool* handled)
    {
        *handled = true;
        uint16_t id = 0;
        int32_t r[4] = {};
        uint32_t colour = 0;
        int64_t a = 0, b = 0;
        // Here and below the && chains read the attributes before the writer is called, so a bad
        // attribute writes no tag.
        if (n == "background") return Colour(e, "color", &colour) && Check(e, m_w.SetBackground(colour));
        if (n == "bitmap")
            return Id(e, "id", &id) && Int(e, "width", 0, 65535, 0, &a) && Int(e, "height", 0, 65535, 0, &b) &&
                   Check(e, m_w.DefineBitmap(id, Text(e, "texture"), uint16_t(a), uint16_t(b)));
        if (n == "shape") {
            if (!Id(e, "id", &id) || !Rect(e, r)) return false;
            // A bitmap attribute decides the kind of fill; color is then not read.
            if (Has(e, "bitmap")) {
                uint16_t bitmap = 0;
                return Id(e, "bitmap", &bitmap) && Check(e, m_w.DefineBitmapShape(id, r[0], r[1], r[2], r[3], bitmap));
            }
            return Colour(e, "color", &colour) && Check(e, m_w.DefineShape(id, r[0], r[1], r[2], r[3], colour));
        }
        if (n == "text" || n == "edittext") {
            if (!Id(e, "id", &id) || !Rect(e, r) || !Colour(e, "color", &colour) || !Int(e, "height", 0, 65535, 20, &a))
                return false;
            if (Text(e, "key").empty()) return Fail(e, "needs key");
            // The two calls take colour and height in opposite orders, and swapped arguments would
            // still compile.
            return Check(e, n == "text" ? m_w.DefineText(id, r[0], r[1], r[2], r[3], Text(e, "font"), colour, uint16_t(a),
                                                         Text(e, "key"))
                                        : m_w.DefineEditText(id, r[0], r[1], r[2], r[3], Text(e, "font"), uint16_t(a),
                                                             colour, Text(e, "key")));
        }
        if (n == "sound") return Id(e, "id", &id) && Check(e, m_w.DefineSound(id, Text(e, "name")));
        if (n == "button") {
            if (!Id(e, "id", &id)) return false;
            // The children may come in any order, but the button is one tag, so they are gathered
            // first and written after the loop.
            std::vector<MovieWriter::ButtonRecord> records;
            MovieActions actions;
            std::vector<MovieWriter::ButtonCondition> conditions;
            // Held back until the button is written, since DefineButtonSound() refuses an id not
            // yet defined.
            const CXR_XmlElement* sounds = nullptr;
            for (const CXR_XmlElement* c = e->GetFirstChild(); c; c = c->GetNextSibling()) {
                if (!c->IsElement()) continue;
                if (Name(c) == "condition") {
                    MovieWriter::ButtonCondition bc;
                    if (!Conditions(c, &bc.conditions)) return false;
                    for (const CXR_XmlElement* x = c->GetFirstChild(); x; x = x->GetNextSibling()) {
                        if (!x->IsElement()) continue;
                        if (Name(x) != "action") return Fail(x, "a condition holds <action> only");
                        if (!Action(x, bc.actions)) return false;
                    }
                    conditions.push_back(bc);
                } else if (Name(c) == "sounds") {
                    if (sounds) return Fail(c, "a button has one <sounds>");
                    sounds = c;
                } else if (Name(c) == "record") {
                    MovieWriter::ButtonRecord rec;
                    bool any = false;
                    // states defaults to 15: up, over, down and hit test together. any goes unused
                    // because a button record has its matrix in every case.
                    if (!Id(c, "char", &rec.character) || !Int(c, "depth", 1, 65535, 1, &a) ||
                        !Int(c, "states", 1, 15, 15, &b) || !Matrix(c, &rec.matrix, &any))
                        return false;
                    rec.depth = uint16_t(a);
                    rec.states = uint8_t(b);
                    records.push_back(rec);
                } else if (Name(c) == "action") {
                    if (!Action(c, actions)) return false;
                } else {
                    return Fail(c, "a button holds <record>, <action>, <condition> and <sounds> only");
                }
            }
            // The plain actions run on release, before the conditions given.
            if (!actions.IsEmpty() || actions.IsBad())
                conditions.insert(conditions.begin(), MovieWriter::ButtonCondition{MovieWriter::kOnRelease, actions});
            if (!Check(e, m_w.DefineButton(id, records, conditions))) return false;
            if (!sounds) return true;
            // Focus lost, focus taken, pressed, released; 0 or absent: none.
            static constexpr const char* kSoundNames[4] = {"out", "over", "press", "release"};
            uint16_t entries[4] = {};
            for (int i = 0; i < 4; ++i) {
                // An id other than 0 must belong to something defined earlier in the document, or
                // the writer refuses the sounds.
                if (!Int(sounds, kSoundNames[i], 0, 65535, 0, &a)) return false;
                entries[i] = uint16_t(a);
            }
            return Check(sounds, m_w.DefineButtonSound(id, entries));
        }
        if (n == "sprite") {
            if (!Id(e, "id", &id) || !Check(e, m_w.BeginSprite(id))) return false;
            // Until EndSprite() the writer puts these children's tags into the sprite; a sprite
            // among them is refused by BeginSprite(). A failure leaves the sprite open, but
            // Build() then returns without calling Finish().
            if (!Timeline(e)) return false;
            return Check(e, m_w.EndSprite());
        }
        if (n == "export") return Id(e, "id", &id) && Check(e, m_w.Export(id, Text(e, "name")));
        if (n == "import") {
            // Gathered first because the import is a single tag holding the count and then its
            // assets.
            std::vector<std::pair<uint16_t, std::string>> assets;
            for (const CXR_XmlElement* c = e->GetFirstChild(); c; c = c->GetNextSibling()) {
                if (!c->IsElement()) continue;
                if (Name(c) != "asset") return Fail(c, "an import holds <asset> only");
                if (!Id(c, "id", &id)) return false;
                assets.emplace_back(id, Text(c, "name"));
            }
            return Check(e, m_w.Import(Text(e, "movie"), assets));
        }
        *handled = false;
        return false;
    }

    bool FrameContent(const CXR_XmlElement* e)
    {
        const std::string n = Name(e);
        bool handled = false;
        // Definitions may stand inside a frame as well as between frames, so they are tried first.
        // The test is on handled and not on ok, so that a failed definition ends here too.
        const bool ok = Definition(e, n, &handled);
        if (handled) return ok;
        int64_t a = 0;
        uint16_t id = 0;
        if (n == "place") {
            MovieWriter::Place p;
            if (!Int(e, "depth", 1, 65535, 1, &a)) return false;
            p.depth = uint16_t(a);
            // Without char the character stays 0, and the tag modifies the object at the depth
            // instead of showing a new one.
            if (Has(e, "char") && !Id(e, "char", &p.character)) return false;
            if (!Matrix(e, &p.matrix, &p.hasMatrix)) return false;
            if (Has(e, "alpha")) {
                if (!Int(e, "alpha", -32768, 32767, 256, &a)) return false;
                p.hasColour = true;
                // Index 3 is the alpha factor; the rest of the transform keeps its defaults.
                p.colour.mul[3] = int16_t(a);
            }
            if (Has(e, "clip")) {
                if (!Int(e, "clip", 1, 65535, 0, &a)) return false;
                p.hasClip = true;
                p.clipDepth = uint16_t(a);
            }
            if (Has(e, "ratio")) {
                if (!Int(e, "ratio", 0, 65535, 0, &a)) return false;
                p.hasRatio = true;
                p.ratio = uint16_t(a);
            }
            // Just the text "1" sets the flag; "true" does not.
            p.move = Text(e, "move") == "1";
            p.name = Text(e, "name");
            return Check(e, m_w.PlaceObject2(p));
        }
        if (n == "placeobject") {
            MovieWriter::Matrix m;
            bool any = false;
            if (!Id(e, "char", &id) || !Int(e, "depth", 1, 65535, 1, &a) || !Matrix(e, &m, &any)) return false;
            CXR_ZColorTransform colour;
            int64_t alpha = 256;
            if (Has(e, "alpha") && !Int(e, "alpha", -32768, 32767, 256, &alpha)) return false;
            colour.mul[3] = int16_t(alpha);
            // A null pointer leaves the colour part out of the tag, so the transform is passed
            // only when alpha is given.
            return Check(e, m_w.PlaceObject(id, uint16_t(a), m, Has(e, "alpha") ? &colour : nullptr));
        }
        if (n == "remove") return Int(e, "depth", 1, 65535, 1, &a) && Check(e, m_w.RemoveObject(uint16_t(a)));
        if (n == "action") {
            MovieActions actions;
            return Action(e, actions) && Check(e, m_w.DoAction(actions));
        }
        if (n == "startsound") return Id(e, "id", &id) && Check(e, m_w.StartSound(id));
        // A <frame> inside a <frame> ends here too, as Timeline() alone accepts that element.
        return Fail(e, "is not an element of a movie's frames");
    }

    // The children of a movie or sprite: definitions and frames.
    bool Timeline(const CXR_XmlElement* parent)
    {
        for (const CXR_XmlElement* e = parent->GetFirstChild(); e; e = e->GetNextSibling()) {
            if (!e->IsElement()) continue;
            if (Name(e) != "frame") {
                // Content outside a <frame> is written at once and so belongs to the next frame
                // ended: a <place> between the first and second <frame> appears with the second.
                if (!FrameContent(e)) return false;
                continue;
            }
            const std::string label = Text(e, "label");
            // The label must precede the frame end it belongs to. On the first frame of a movie or
            // sprite the writer refuses it.
            if (!label.empty() && !Check(e, m_w.FrameLabel(label))) return false;
            for (const CXR_XmlElement* c = e->GetFirstChild(); c; c = c->GetNextSibling())
                if (c->IsElement() && !FrameContent(c)) return false;
            // Ends the frame, so it follows the children; an empty <frame> still adds one frame.
            m_w.ShowFrame();
        }
        return true;
    }

    // Ties the writer's refusal to the element that caused it. The writer call is the argument ok,
    // so it has already run when this tests it.
    bool Check(const CXR_XmlElement* e, bool ok) { return ok || Fail(e, m_w.GetError()); }

private:
    // Held by reference, so the writer must outlive the reader.
    MovieWriter& m_w;
    std::string m_sError;
};

} // namespace

// On failure *error holds the message. *out is assigned from Finish() alone, so an earlier failure
// leaves it as it was.
bool MovieXmlSource::Build(const CXR_XmlElement* root, std::vector<uint8_t>* out, std::string* error)
{
    if (!root || Reader::Name(root) != "movie") {
        *error = "the root element must be <movie>";
        return false;
    }
    int32_t size[2] = {1280, 720};
    float rate = 30.0f;
    {
        // The writer needs size and rate at construction, yet reading them takes a Reader, which
        // needs a writer. This one fills that place and receives no tags.
        MovieWriter probe(0, 0, 1.0f);
        Reader r(probe);
        int64_t w = 0, h = 0;
        if (!r.Int(root, "width", 0, 65536, 1280, &w) || !r.Int(root, "height", 0, 65536, 720, &h) ||
            !r.Float(root, "rate", 30.0f, &rate)) {
            *error = r.Error();
            return false;
        }
        // Written as a negated range so that "nan", which strtof accepts, fails the comparisons
        // and is refused.
        if (!(rate > 0.0f && rate < 1000.0f)) {
            *error = "<movie>: rate must be a positive number of frames a second";
            return false;
        }
        size[0] = int32_t(w);
        size[1] = int32_t(h);
    }
    MovieWriter writer(size[0], size[1], rate);
    Reader reader(writer);
    if (!reader.Timeline(root)) {
        *error = reader.Error();
        return false;
    }
    *out = writer.Finish();
    // A finished file has at least its header, so an empty result means a refusal.
    if (out->empty()) {
        *error = writer.GetError();
        return false;
    }
    return true;
}

bool MovieXmlSource::BuildFile(const char* path, std::vector<uint8_t>* out, std::string* error)
{
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open(path, true);
    if (!doc) {
        *error = std::string(path) + ": cannot be opened";
        return false;
    }
    bool ok = false;
    // Build() walks elements reached through doc, and the messages are copied into *error, so both
    // must happen before Close(). When parsing fails, ok keeps its false.
    if (!mng->Reparse(doc, true)) *error = std::string(path) + ": " + doc->GetLastError();
    else if (!(ok = Build(doc->GetRootElement(), out, error))) *error = std::string(path) + ": " + *error;
    // Reached after success and failure alike, so a document that was opened is closed.
    mng->Close(doc);
    return ok;
}
