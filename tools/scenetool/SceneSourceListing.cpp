// Reading an archive's contents back into the scene source.
#include "SceneSourceListing.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "libs/xmllib/XmlEscape.h"
#include "libs/zunutils/DdsHeader.h"
#include "platform/render/Mesh.h"
#include "platform/render/VertexDeclaration.h"

namespace {

using ZUN::Archive;
using ZUN::CVertexDeclaration;

// The shortest decimal form that reads back as the same float.
std::string Num(float v)
{
    // Nine digits with a sign, a point and an exponent, as in -1.17549435e-38, fit easily.
    char text[32];
    // Nine significant digits are enough for any finite float, so the loop ends with an exact
    // text. 0.1f is settled at six digits as 0.1, because %g drops trailing zeros, while a third
    // needs eight: 0.33333334. A value that is not a number never compares equal and leaves with
    // the nine-digit text, so callers that must refuse it test it themselves.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(v));
        if (std::strtof(text, nullptr) == v) break;
    }
    return text;
}

// Six numbers, the minimum corner first and then the maximum, each as x y z.
std::string Box(const ZUN::GBox& b)
{
    return Num(b.min.x) + " " + Num(b.min.y) + " " + Num(b.min.z) + " " + Num(b.max.x) + " " + Num(b.max.y) + " " +
           Num(b.max.z);
}

// Indexed directly by an element's usage, so the order must follow the usage values. Meshes
// refuses a usage of 8 or more before it looks here.
const char* const kSceneListingUsageNames[] = {"Position", "BlendWeight", "BlendIndices", "Normal",
                                   "Tangent",  "Colour",      "TexCoord",     "Vector"};

// Null marks a type the source has no word for, and Meshes turns that into a failure. A type added
// here also needs a branch in Vertices that writes its values.
const char* SceneListingTypeName(uint8_t type)
{
    switch (type) {
    case CVertexDeclaration::kTypeFloat1: return "Float1";
    case CVertexDeclaration::kTypeFloat2: return "Float2";
    case CVertexDeclaration::kTypeFloat3: return "Float3";
    case CVertexDeclaration::kTypeFloat4: return "Float4";
    case CVertexDeclaration::kTypeColour: return "Colour";
    case CVertexDeclaration::kTypeUByte4: return "UByte4";
    case CVertexDeclaration::kTypeHalf2: return "Half2";
    case CVertexDeclaration::kTypeHalf4: return "Half4";
    default: return nullptr;
    }
}

// Type 0 does not reach this function, since Meshes has already written such a mesh without
// geometry. Null again means there is no word for it.
const char* PrimitiveName(uint8_t type)
{
    switch (type) {
    case ZUN::CMesh::kTriangleList: return "TriangleList";
    case ZUN::CMesh::kTriangleStrip: return "TriangleStrip";
    case ZUN::CMesh::kLineList: return "LineList";
    case ZUN::CMesh::kLineStrip: return "LineStrip";
    default: return nullptr;
    }
}

// A half float as the float the builder turns back into it; false for the halves it cannot
// make (below the smallest normal one, infinite or not a number).
bool FromHalf(uint16_t h, float* out)
{
    // The shift binds tighter than the mask, so this takes the five exponent bits and then the ten
    // mantissa bits.
    const uint32_t exponent = h >> 10 & 0x1Fu, mantissa = h & 0x3FFu;
    // Exponent 31 holds the infinities and the values that are not numbers; exponent 0 with a
    // mantissa is below the smallest normal half. Plain zero passes, with its sign.
    if (exponent == 31 || (exponent == 0 && mantissa != 0)) return false;
    const uint32_t sign = uint32_t(h & 0x8000u) << 16;
    // Rebiases the exponent from 15 to 127 and widens the mantissa from 10 to 23 bits. 0xC100 has
    // its sign set, exponent 16 and mantissa 0x100, which gives 0xC0200000, or -2.5. Zero is
    // handled apart because rebiasing its exponent would make it a small normal number.
    const uint32_t bits = exponent == 0 ? sign : sign | (exponent - 15 + 127) << 23 | mantissa << 13;
    std::memcpy(out, &bits, 4);
    return true;
}

// Turns an archive's records into source text, one method for each kind of record, all appending
// to m_out. A method returns false at the first record the source could not give back as it is,
// for instance one whose name would lead the builder to a different record. After a failure the
// text may stop inside a tag, so it must be thrown away.
class Lister {
public:
    Lister(const Archive::Contents& c, const std::string& folder, std::vector<SceneSourceListing::File>* files)
        : m_c(c), m_folder(folder), m_files(files)
    {
    }

    // Returns false so that a caller can report and leave in one statement. The first reason is
    // kept, so a later call cannot hide it.
    bool Fail(const std::string& why)
    {
        if (m_error.empty()) m_error = why;
        return false;
    }
    const std::string& Error() const { return m_error; }
    // Hands out the buffer itself, so the caller can put the opening tag in before the records and
    // the closing tag after them.
    std::string& Out() { return m_out; }

    bool Textures()
    {
        for (size_t i = 0; i < m_c.textures.size(); ++i) {
            const Archive::TextureRecord& t = m_c.textures[i];
            // Without pixels there is nothing to put in a file, so the texture is described by its
            // attributes alone.
            if (t.pixels.empty()) {
                m_out += "  <Texture Name=\"" + XmlEscaped(t.name) + "\" Width=\"" + std::to_string(t.width) + "\" Height=\"" +
                         std::to_string(t.height) + "\" Levels=\"" + std::to_string(t.levels) + "\" Format=\"" +
                         std::to_string(t.format) + "\"/>\n";
                continue;
            }
            // The file is a DDS header followed by the pixel levels in the order of the record. An
            // empty header means the format cannot be stored that way.
            std::vector<uint8_t> bytes = DdsHeader::Make(t.width, t.height, t.format, t.levels);
            if (bytes.empty())
                return Fail("texture \"" + t.name + "\": its format " + std::to_string(t.format) +
                            " has no texture file to hold its pixels");
            for (const std::vector<uint8_t>& level : t.pixels) bytes.insert(bytes.end(), level.begin(), level.end());
            char name[32];
            // The number is the texture's place in the list, so names stay unique even when
            // textures share a name or have no pixels: the third texture becomes 002.dds. From
            // 1000 on the number simply grows wider.
            std::snprintf(name, sizeof name, "%03zu.dds", i);
            const std::string file = m_folder + "/" + name;
            // The file is handed over at once and is not taken back if a later record fails, so
            // the caller should use the list only after a success.
            m_files->emplace_back(file, std::move(bytes));
            m_out += "  <Texture Name=\"" + XmlEscaped(t.name) + "\" File=\"" + XmlEscaped(file) + "\"/>\n";
        }
        return true;
    }

    bool Materials()
    {
        for (const Archive::MaterialRecord& m : m_c.materials) {
            std::string a = " Name=\"" + XmlEscaped(m.name) + "\"";
            // A negative index means the material has no texture of its own.
            if (m.texture >= 0) {
                // The range test comes first because NamedLast reads the record at this index.
                if (size_t(m.texture) >= m_c.textures.size() || !NamedLast(m.texture, m_c.textures))
                    return Fail("material \"" + m.name + "\": its texture is not the last of its name");
                a += " Texture=\"" + XmlEscaped(m_c.textures[size_t(m.texture)].name) + "\"";
            }
            // Empty names and zero flags are left out, so a missing attribute stands for the empty
            // or zero value.
            if (!m.effect.empty()) a += " Effect=\"" + XmlEscaped(m.effect) + "\"";
            if (!m.technique.empty()) a += " Technique=\"" + XmlEscaped(m.technique) + "\"";
            if (m.renderFlags != 0) a += " Flags=\"" + std::to_string(m.renderFlags) + "\"";
            if (m.params.empty() && m.textures.empty()) {
                m_out += "  <Material" + a + "/>\n";
                continue;
            }
            m_out += "  <Material" + a + ">\n";
            for (const Archive::ParamRecord& p : m.params) {
                std::string values;
                for (float v : p.values) {
                    // Text cannot carry an infinity or a value that is not a number reliably, so
                    // the whole listing is refused.
                    if (!std::isfinite(v)) return Fail("material \"" + m.name + "\": a value of " + p.semantic + " is no number");
                    values += (values.empty() ? "" : " ") + Num(v);
                }
                m_out += "    <Param Name=\"" + XmlEscaped(p.semantic) + "\" Value=\"" + values + "\"/>\n";
            }
            for (const Archive::TextureBinding& b : m.textures) {
                // Maps go by the first texture of a name, the opposite of the material's own
                // texture above; with two textures of one name, each of the two uses can reach
                // only one of them.
                if (b.texture >= m_c.textures.size() || !Named(int32_t(b.texture), m_c.textures))
                    return Fail("material \"" + m.name + "\": the texture of " + b.semantic + " is not the first of its name");
                m_out += "    <Map Semantic=\"" + XmlEscaped(b.semantic) + "\" Texture=\"" +
                         XmlEscaped(m_c.textures[b.texture].name) + "\"/>\n";
            }
            m_out += "  </Material>\n";
        }
        return true;
    }

    bool Meshes()
    {
        for (const Archive::MeshRecord& m : m_c.meshes) {
            std::string a = " Name=\"" + XmlEscaped(m.name) + "\"";
            if (m.material >= 0) {
                if (size_t(m.material) >= m_c.materials.size() || !NamedLast(m.material, m_c.materials))
                    return Fail("mesh \"" + m.name + "\": its material is not the last of its name");
                a += " Material=\"" + XmlEscaped(m_c.materials[size_t(m.material)].name) + "\"";
            }
            if (m.hasBox) a += " Box=\"" + Box(m.box) + "\"";
            // A primitive type of 0 is written with its name, material and box alone, and no
            // geometry follows.
            if (m.primitiveType == 0) {
                m_out += "  <Mesh" + a + "/>\n";
                continue;
            }
            const char* type = PrimitiveName(m.primitiveType);
            if (!type) return Fail("mesh \"" + m.name + "\": its primitive type " + std::to_string(m.primitiveType) + " has no name");
            std::string layout;
            // Running end of the elements seen so far; after the loop it is the size of one
            // vertex.
            uint32_t offset = 0;
            for (const ZUN::SVertexElement& e : m.layout) {
                const char* typeName = SceneListingTypeName(e.type);
                // The source lists elements without offsets, so each must start where the last one
                // ended, in stream 0. A Float3 at 0 must be followed by an element at 12; a gap or
                // an overlap would be lost on the way back.
                if (!typeName || e.usage >= 8 || e.stream != 0 || e.offset != offset)
                    return Fail("mesh \"" + m.name + "\": its vertex layout is not one element after another in one stream");
                // The usage index is added only when it is not zero, so the first set reads
                // TexCoord and the second TexCoord1.
                layout += (layout.empty() ? "" : " ") + std::string(kSceneListingUsageNames[e.usage]) +
                          (e.usageIndex ? std::to_string(e.usageIndex) : "") + ":" + typeName;
                offset += CVertexDeclaration::GetTypeSize(e.type);
            }
            // The product is formed in size_t so that it cannot wrap at 32 bits on a 64-bit build.
            // With a 20-byte layout, 3 vertices need exactly 60 bytes. Vertices relies on this
            // check for its reads to stay inside the data.
            if (m.vertexCount == 0 || size_t(offset) * m.vertexCount != m.vertices.size())
                return Fail("mesh \"" + m.name + "\": its vertices are not a whole number of its layout's");
            m_out += "  <Mesh" + a + " Type=\"" + type + "\" Layout=\"" + layout + "\">\n    <Vertices>";
            if (!Vertices(m, offset)) return false;
            m_out += "</Vertices>\n";
            if (!Indices(m)) return false;
            m_out += "  </Mesh>\n";
        }
        return true;
    }

    // Each clip with its tracks, then the animators. The builder takes a clip's missing
    // times for its own, so every time is written.
    bool Animations()
    {
        for (const Archive::AnimationRecord& a : m_c.animations) {
            // Animators refer to clips by name, and a clip without one could not be referred to.
            if (a.name.empty()) return Fail("an animation has no name");
            m_out += "  <Animation Name=\"" + XmlEscaped(a.name) + "\" Length=\"" + Num(a.length) + "\" Start=\"" +
                     Num(a.start) + "\" End=\"" + Num(a.end) + "\"";
            if (a.tracks.empty()) {
                m_out += "/>\n";
                continue;
            }
            m_out += ">\n";
            for (const Archive::TrackRecord& t : a.tracks) {
                // A track may touch the ends of its clip but not pass them: in a clip from 0 to 2,
                // a track from 0 to 2 is accepted and one ending at 2.5 is refused.
                if (t.start < a.start || t.end > a.end)
                    return Fail("animation \"" + a.name + "\" has a track outside its times");
                // The target is written as the number in the record, not as a name.
                m_out += "    <Track Target=\"" + std::to_string(t.target) + "\" Start=\"" + Num(t.start) + "\" End=\"" +
                         Num(t.end) + "\"";
                if (t.keys.empty()) {
                    m_out += "/>\n";
                    continue;
                }
                m_out += ">\n";
                // Each key is a time, a position as x y z and a rotation as x y z w.
                for (const Archive::KeyRecord& k : t.keys)
                    m_out += "      <Key Time=\"" + Num(k.time) + "\" Position=\"" + Num(k.position.x) + " " +
                             Num(k.position.y) + " " + Num(k.position.z) + "\" Rotation=\"" + Num(k.rotation.x) + " " +
                             Num(k.rotation.y) + " " + Num(k.rotation.z) + " " + Num(k.rotation.w) + "\"/>\n";
                m_out += "    </Track>\n";
            }
            m_out += "  </Animation>\n";
        }
        for (size_t i = 0; i < m_c.animators.size(); ++i) {
            const std::string& name = m_c.animators[i];
            if (name.empty()) return Fail("an animator has no name");
            m_out += "  <Animator Name=\"" + XmlEscaped(name) + "\"";
            // The plays run parallel to the animators by index but may be fewer; an animator
            // without one gets just its name. Plays adds attributes to the tag still open here, so
            // it has to run before the tag is closed.
            if (i < m_c.animatorPlays.size() && !Plays(m_c.animatorPlays[i], name)) return false;
            m_out += "/>\n";
        }
        return true;
    }

    // An animator's mode, targets and clips, each named as the builder looks it up: the first
    // object or clip of that name must be the one meant.
    bool Plays(const Archive::Contents::AnimatorPlay& play, const std::string& name)
    {
        // Indexed by the play mode, so the bound of 2 tested below must grow along with this list.
        static const char* const kModes[] = {"Once", "Loop", "Reverse"};
        if (play.mode > 2) return Fail("animator \"" + name + "\" has an unknown play mode");
        // Mode 0 is left out, so an animator without the attribute plays Once.
        if (play.mode != 0) m_out += std::string(" Mode=\"") + kModes[play.mode] + "\"";
        // Writes one attribute from a list of record indexes; the flag chooses whether they point
        // into the objects or the clips. An empty list writes nothing and counts as success.
        auto names = [&](const char* key, const std::vector<uint32_t>& list, bool objects) {
            if (list.empty()) return true;
            std::string text;
            for (uint32_t index : list) {
                const size_t count = objects ? m_c.objects.size() : m_c.animations.size();
                if (index >= count) return Fail("animator \"" + name + "\" names a record not in the list");
                const std::string& named = objects ? m_c.objects[index].name : m_c.animations[index].name;
                // Refuses a name that an earlier record already has. With objects wheel, body,
                // wheel, index 0 can be written, but index 2 would be read back as index 0.
                for (uint32_t before = 0; before < index; ++before)
                    if ((objects ? m_c.objects[before].name : m_c.animations[before].name) == named)
                        return Fail("animator \"" + name + "\" names \"" + named + "\", which an earlier record shares");
                // The names are joined with spaces, so one with a space inside would be read back
                // as two, and an empty one would vanish.
                if (named.empty() || named.find_first_of(" \t\n") != std::string::npos)
                    return Fail("animator \"" + name + "\" names a record whose name is empty or has a space");
                text += (text.empty() ? "" : " ") + XmlEscaped(named);
            }
            m_out += std::string(" ") + key + "=\"" + text + "\"";
            return true;
        };
        // Targets are written before clips, and a failure in the first list skips the second.
        return names("Targets", play.targets, true) && names("Clips", play.clips, false);
    }

    bool Objects()
    {
        // The source nests each object in its parent, children after their parent's keys and
        // in the order listed: the listed order must be the one that nesting gives back.
        std::vector<std::vector<size_t>> children(m_c.objects.size());
        // Objects with a negative parent. Roots and child lists are filled in listed order, so
        // their indexes rise.
        std::vector<size_t> roots;
        for (size_t i = 0; i < m_c.objects.size(); ++i) {
            const int32_t parent = m_c.objects[i].parent;
            // A parent must come earlier in the list. This also rules out an object that is its
            // own parent, a cycle and an index past the end, so the child lists can be indexed and
            // the recursion ends.
            if (parent >= int32_t(i)) return Fail("object \"" + m_c.objects[i].name + "\" is listed before its parent");
            (parent < 0 ? roots : children[size_t(parent)]).push_back(i);
        }
        // The index the next visited object must have, shared by the whole walk. Objects compares
        // it with the real index at each step.
        size_t next = 0;
        for (size_t r : roots)
            if (!Object(r, children, 1, &next)) return false;
        return true;
    }

private:
    // The builder finds a material's texture and a mesh's material by name, the last of the
    // name; a map's texture and an object's meshes, the first.
    template <typename Record>
    static bool NamedLast(int32_t index, const std::vector<Record>& records)
    {
        // Looks for the same name after the index. With textures a, b, a, index 2 passes and index
        // 0 fails. The index must already be in range.
        for (size_t i = size_t(index) + 1; i < records.size(); ++i)
            if (records[i].name == records[size_t(index)].name) return false;
        return true;
    }
    template <typename Record>
    static bool Named(int32_t index, const std::vector<Record>& records)
    {
        // The mirror case looks before the index: with a, b, a, index 0 passes and index 2 fails.
        for (int32_t i = 0; i < index; ++i)
            if (records[size_t(i)].name == records[size_t(index)].name) return false;
        return true;
    }

    // Writes each vertex on a line of its own, its elements in layout order. It trusts the caller
    // to have checked the layout and the size of the data, and tests nothing but the values.
    bool Vertices(const Archive::MeshRecord& m, uint32_t stride)
    {
        const uint8_t* v = m.vertices.data();
        for (uint32_t n = 0; n < m.vertexCount; ++n, v += stride) {
            m_out += n == 0 ? "" : "\n      ";
            bool first = true;
            // Puts a space before each value but the first of a vertex, so an element need not
            // know whether another came before it.
            auto word = [&](const std::string& w) {
                m_out += (first ? "" : " ") + w;
                first = false;
            };
            for (const ZUN::SVertexElement& e : m.layout) {
                const uint8_t* p = v + e.offset;
                // The size of the type gives the number of values below, two bytes each for halves
                // and four for floats.
                const uint32_t size = CVertexDeclaration::GetTypeSize(e.type);
                if (e.type == CVertexDeclaration::kTypeColour) {
                    uint32_t colour;
                    // Copied as one 32-bit word in the machine's byte order and written as eight
                    // hex digits: on a little-endian machine the bytes 44 33 22 11 give
                    // 0x11223344.
                    std::memcpy(&colour, p, 4);
                    char text[16];
                    std::snprintf(text, sizeof text, "0x%08X", colour);
                    word(text);
                } else if (e.type == CVertexDeclaration::kTypeUByte4) {
                    for (int i = 0; i < 4; ++i) word(std::to_string(p[i]));
                } else if (e.type == CVertexDeclaration::kTypeHalf2 || e.type == CVertexDeclaration::kTypeHalf4) {
                    for (uint32_t i = 0; i < size / 2; ++i) {
                        uint16_t h;
                        // Copied rather than read through a cast pointer, because an element may
                        // lie at an address not aligned for its type.
                        std::memcpy(&h, p + 2 * i, 2);
                        float f = 0;
                        // The half is widened first and then written as a float, which holds it
                        // exactly. A half the builder cannot make again ends the listing instead
                        // of being rounded.
                        if (!FromHalf(h, &f))
                            return Fail("mesh \"" + m.name + "\": vertex " + std::to_string(n) +
                                        " holds a half float the source cannot say");
                        word(Num(f));
                    }
                } else {
                    // Only Float1 to Float4 are left here, as Meshes has refused types without a
                    // name.
                    for (uint32_t i = 0; i < size / 4; ++i) {
                        float f;
                        std::memcpy(&f, p + 4 * i, 4);
                        if (!std::isfinite(f))
                            return Fail("mesh \"" + m.name + "\": vertex " + std::to_string(n) + " holds no number");
                        word(Num(f));
                    }
                }
            }
        }
        return true;
    }

    bool Indices(const Archive::MeshRecord& m)
    {
        // A mesh without indices is valid if its index size is 0 too, and then no Indices element
        // is written.
        if (m.indexCount == 0) return m.indexSize == 0 || Fail("mesh \"" + m.name + "\": an index size without indices");
        // Two bytes reach index 65535, which is enough for 65536 vertices; one vertex more needs
        // four. The source does not state the size, so an archive that uses another one is
        // refused.
        const uint8_t size = m.vertexCount <= 0x10000u ? 2 : 4;
        if (m.indexSize != size || m.indices.size() != size_t(size) * m.indexCount)
            return Fail("mesh \"" + m.name + "\": its indices are not of the size its vertex count gives");
        m_out += "    <Indices>";
        for (uint32_t i = 0; i < m.indexCount; ++i) {
            // Starts at zero because a two-byte copy fills just half of it; on a little-endian
            // machine that is the low half, so the value comes out right.
            uint32_t index = 0;
            std::memcpy(&index, m.indices.data() + size_t(i) * size, size);
            // Breaks the line before indexes 24, 48 and so on, so a line holds at most 24 numbers.
            m_out += (i == 0 ? "" : i % 24 == 0 ? "\n      " : " ") + std::to_string(index);
        }
        m_out += "</Indices>\n";
        return true;
    }

    // Writes one object and then, by recursion, the objects below it. depth is 1 for a root and
    // sets both the indent and the nesting limit.
    bool Object(size_t i, const std::vector<std::vector<size_t>>& children, int depth, size_t* next)
    {
        const Archive::ObjectRecord& o = m_c.objects[i];
        // The walk must meet the objects in exactly the listed order. With A, C as roots and B a
        // child of A listed last, the walk goes from A to B at index 2 while 1 is expected, so the
        // archive is refused.
        if (i != (*next)++) return Fail("object \"" + o.name + "\" is not listed where its parent's children come");
        if (depth > int(Archive::kMaxDepth)) return Fail("object \"" + o.name + "\" is nested too deep");
        const std::string indent(size_t(depth) * 2, ' ');
        std::string a = " Name=\"" + XmlEscaped(o.name) + "\"";
        bool identity = true;
        std::string matrix;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                // Minus zero compares equal to zero, so the sign bit is tested as well; a matrix
                // that differs from the identity just by a minus zero is still written out in
                // full.
                identity = identity && o.matrix.m[r][c] == (r == c ? 1.0f : 0.0f) && !std::signbit(o.matrix.m[r][c]);
                matrix += (matrix.empty() ? "" : " ") + Num(o.matrix.m[r][c]);
            }
        if (!identity) a += " Matrix=\"" + matrix + "\"";
        if (o.hasBox) a += " Box=\"" + Box(o.box) + "\"";
        std::string meshes;
        for (uint32_t mesh : o.meshes) {
            if (mesh >= m_c.meshes.size() || !Named(int32_t(mesh), m_c.meshes))
                return Fail("object \"" + o.name + "\": a mesh it has is not the first of its name");
            const std::string& name = m_c.meshes[mesh].name;
            // Mesh names share one attribute separated by spaces, so each has to be a single word.
            if (name.empty() || name.find_first_of(" \t\r\n") != std::string::npos)
                return Fail("object \"" + o.name + "\": the name of its mesh \"" + name + "\" is not one word");
            meshes += (meshes.empty() ? "" : " ") + name;
        }
        // The names are joined raw and escaped here once; escaping them earlier too would double
        // the escapes.
        if (!meshes.empty()) a += " Mesh=\"" + XmlEscaped(meshes) + "\"";
        // The short form needs all three lists to be empty. The object has already been counted
        // through next, so leaving here keeps the order check in step.
        if (o.properties.empty() && o.instances.empty() && children[i].empty()) {
            m_out += indent + "<Object" + a + "/>\n";
            return true;
        }
        m_out += indent + "<Object" + a + ">\n";
        // Properties come first, then instances, then children.
        for (const Archive::PropertyRecord& p : o.properties) {
            std::string value;
            if (p.type == Archive::kValueNumber) {
                if (!std::isfinite(p.number)) return Fail("object \"" + o.name + "\": its key " + p.name + " is no number");
                value = " Number=\"" + Num(p.number) + "\"";
            } else if (p.type == Archive::kValueBool) {
                // A yes/no is kept in the number field, and a value such as 0.5 would be turned
                // into true by the text, so anything but 0 and 1 is refused.
                if (p.number != 0.0f && p.number != 1.0f)
                    return Fail("object \"" + o.name + "\": its key " + p.name + " is a yes/no other than 0 or 1");
                value = std::string(" Bool=\"") + (p.number != 0.0f ? "true" : "false") + "\"";
            } else {
                // A property that is neither a number nor a yes/no is written as text.
                value = " Value=\"" + XmlEscaped(p.value) + "\"";
            }
            m_out += indent + "  <Property Name=\"" + XmlEscaped(p.name) + "\"" + value + "/>\n";
        }
        for (const Archive::InstanceRecord& n : o.instances) {
            const ZUN::GQuaternion& q = n.rotation;
            m_out += indent + "  <Instance Position=\"" + Num(n.position.x) + " " + Num(n.position.y) + " " +
                     Num(n.position.z) + "\" Rotation=\"" + Num(q.x) + " " + Num(q.y) + " " + Num(q.z) + " " + Num(q.w) +
                     "\" Scale=\"" + Num(n.scale) + "\"/>\n";
        }
        // The same next is passed down, so the count runs through the whole tree and does not
        // restart for each parent.
        for (size_t child : children[i])
            if (!Object(child, children, depth + 1, next)) return false;
        m_out += indent + "</Object>\n";
        return true;
    }

    // Held by reference, so the contents must outlive the lister.
    const Archive::Contents& m_c;
    std::string m_folder;
    // Belongs to the caller; Textures appends to it and nothing here clears it.
    std::vector<SceneSourceListing::File>* m_files;
    std::string m_out;
    std::string m_error;
};

} // namespace

bool SceneSourceListing::Write(const Archive::Contents& contents, const std::string& folder, std::string* text,
                               std::vector<File>* files, std::string* error)
{
    // The builder writes the lowest version the contents need.
    Archive::Contents lowest = contents;
    // Cleared in a copy so that the stored version cannot influence the answer to which version
    // the contents need.
    lowest.version = 0;
    // The source has no way to ask for a version, so an archive marked with any other version than
    // the needed one would come back different.
    if (Archive::VersionFor(lowest) != contents.version) {
        *error = "the archive is of version " + std::to_string(contents.version) + " where its contents need version " +
                 std::to_string(Archive::VersionFor(lowest)) + ", which the source cannot ask for";
        return false;
    }
    Lister lister(contents, folder, files);
    std::string& out = lister.Out();
    // The buffer starts with the opening tag, so this must come before the listing methods append
    // to it.
    out = std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Scene Kind=\"") +
          (contents.kind == Archive::kKindTextures ? "Textures" : "World") + "\">\n";
    // The kind is tested after the tag is built, where anything but a texture list is labelled
    // World; nothing has reached the caller's text yet.
    if (contents.kind != Archive::kKindTextures && contents.kind != Archive::kKindWorld) {
        *error = "the archive is neither a world nor a texture list";
        return false;
    }
    // The order of the calls is the order in the source, so a record comes after those it names:
    // materials after textures, meshes after materials, objects after meshes, and animators after
    // objects and clips. The first failure stops the rest.
    if (!lister.Textures() || !lister.Materials() || !lister.Meshes() || !lister.Objects() || !lister.Animations()) {
        *error = lister.Error();
        return false;
    }
    // The caller's text is replaced only once the listing is complete, so a failed call leaves it
    // as it was.
    out += "</Scene>\n";
    *text = std::move(out);
    return true;
}
