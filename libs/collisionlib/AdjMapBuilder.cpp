// The adjacency-map builder behind the track tools: plane, winding, neighbours, partner
// edges, border codes, surface tables and bounds, written in the ".adj" layout.
#include "libs/collisionlib/AdjMapBuilder.h"

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "libs/collisionlib/TrackFileBytes.h"
#include "libs/collisionlib/TrackText.h"
#include "libs/collisionlib/VectorProducts.h"

namespace CollisionLib {

namespace {

using namespace TrackFileBytes;

// Collects vertices, surface groups, triangles, planes and border marks, either through direct
// calls or from text that ParseText turns into the same calls. Build then checks the mesh, turns
// its triangles the right way round, works out planes and neighbours, and writes everything in the
// order the map's loader reads it. Order matters while collecting: a group applies to the
// triangles added after it, and a plane to the triangle added last. Vertex numbers are checked
// only in Build, so a triangle may name vertices that are added later.
void PutName(ZUN::CGrowableArray<uint8_t>& out, const std::string& name)
{
    // Pads with zeros to exactly 64 bytes. Build refuses names over 63 characters before it gets
    // here, so at least one zero ends each field.
    for (size_t i = 0; i < 64; ++i) out.PushBack(i < name.size() ? uint8_t(name[i]) : 0);
}

// Puts the smaller number first, so that both triangles on an edge find the same entry although
// they run along it in opposite directions: 7-3 and 3-7 both become 3-7.
std::pair<int, int> EdgeKey(int a, int b) { return a < b ? std::make_pair(a, b) : std::make_pair(b, a); }

} // namespace

int AdjMapBuilder::AddVertex(const ZUN::GVector3& position)
{
    m_vertices.push_back(position);
    return int(m_vertices.size()) - 1;
}

int AdjMapBuilder::BeginGroup(std::string_view material, std::string_view source)
{
    // Without a source name the material name serves as both. The new group becomes current at
    // once.
    m_groups.push_back({std::string(material), std::string(source.empty() ? material : source)});
    m_currentGroup = int(m_groups.size()) - 1;
    return m_currentGroup;
}

bool AdjMapBuilder::UseGroup(int group)
{
    // A refused number leaves the current group unchanged.
    if (group < 0 || group >= int(m_groups.size())) return false;
    m_currentGroup = group;
    return true;
}

// Build writes this plane as given, without normalising it or comparing it with the corners. Their
// heights then no longer decide the ground height, though they still count for the measured box.
bool AdjMapBuilder::SetLastPlane(const ZUN::GVector3& normal, float d)
{
    if (m_triangles.empty()) return false;
    Triangle& t = m_triangles.back();
    t.planeGiven = true;
    t.normal = normal;
    t.d = d;
    return true;
}

void AdjMapBuilder::SetBox(const ZUN::GVector3& lo, const ZUN::GVector3& hi)
{
    m_boxGiven = true;
    m_boxLo = lo;
    m_boxHi = hi;
}

int AdjMapBuilder::AddTriangle(int a, int b, int c, float upperHeight)
{
    // Ensures that each triangle has a group to refer to, since its number goes into the link as
    // both record and slot.
    if (m_groups.empty()) BeginGroup("DEFAULT");
    m_triangles.push_back({{a, b, c}, m_currentGroup, upperHeight});
    return int(m_triangles.size()) - 1;
}

int AdjMapBuilder::AddTriangle(int a, int b, int c) { return AddTriangle(a, b, c, kNoUpperHeight); }

// The mark is only noted here and matched in Build, so it may come before or after the triangle it
// concerns, with its two vertices in either order.
void AdjMapBuilder::SetBorderCode(int a, int b, int code) { m_borders.push_back({a, b, code}); }

// Statements take effect as they are read: after an error the ones before it remain in the
// builder. The error text starts with the line number.
bool AdjMapBuilder::ParseText(std::string_view text, ZUN::TString& o_error)
{
    size_t number = 0;
    while (!text.empty()) {
        // Counted before empty lines are skipped, so the number in an error matches the line in
        // the text.
        ++number;
        const std::vector<std::string_view> words = TrackText::SplitWords(TrackText::TakeLine(text));
        if (words.empty()) continue;
        auto bad = [&](const std::string& why) {
            o_error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        // Word k as a number; an error names the word.
        auto floatAt = [&](size_t k, float& o_value) { return TrackText::ToFloat(words[k], o_value); };
        auto intAt = [&](size_t k, int& o_value) { return TrackText::ToInt(words[k], o_value); };
        auto notNumber = [&](size_t k) { return bad("\"" + std::string(words[k]) + "\" is not a number"); };
        const std::string_view kind = words[0];
        if (kind == "v") {
            if (words.size() != 4) return bad("a vertex is v X Y Z");
            ZUN::GVector3 p;
            if (!floatAt(1, p.x)) return notNumber(1);
            if (!floatAt(2, p.y)) return notNumber(2);
            if (!floatAt(3, p.z)) return notNumber(3);
            AddVertex(p);
        } else if (kind == "g") {
            if (words.size() < 2 || words.size() > 3) return bad("a group is g MATERIAL [SOURCE]");
            BeginGroup(words[1], words.size() == 3 ? words[2] : std::string_view{});
        } else if (kind == "t") {
            if (words.size() < 4 || words.size() > 5) return bad("a triangle is t A B C [UPPER]");
            int v[3];
            for (size_t k = 0; k < 3; ++k)
                if (!intAt(k + 1, v[k])) return notNumber(k + 1);
            float upper = kNoUpperHeight;
            if (words.size() == 5 && !floatAt(4, upper)) return notNumber(4);
            AddTriangle(v[0], v[1], v[2], upper);
        } else if (kind == "b") {
            if (words.size() != 4) return bad("a border is b A B CODE");
            int v[3];
            for (size_t k = 0; k < 3; ++k)
                if (!intAt(k + 1, v[k])) return notNumber(k + 1);
            // The code is added to kBorderBase, 0x3FFFFF00, so 255 gives 0x3FFFFFFF and stays
            // within the low byte.
            if (v[2] < 0 || v[2] > 255) return bad("a border code lies in 0..255");
            SetBorderCode(v[0], v[1], v[2]);
        } else if (kind == "s") {
            int group;
            if (words.size() != 2) return bad("a group switch is s GROUP");
            if (!intAt(1, group)) return notNumber(1);
            if (!UseGroup(group)) return bad("no surface group " + std::string(words[1]) + " was given before");
        } else if (kind == "p") {
            if (words.size() != 5) return bad("a plane is p NX NY NZ D");
            float f[4];
            for (size_t k = 0; k < 4; ++k)
                if (!floatAt(k + 1, f[k])) return notNumber(k + 1);
            if (!std::isfinite(f[0]) || !std::isfinite(f[1]) || !std::isfinite(f[2]) || !std::isfinite(f[3]))
                return bad("a plane's numbers are finite");
            // The map divides by this component to get a height, so a flat zero or a tiny value is
            // refused.
            if (!(f[1] > 1e-6f)) return bad("a plane's normal points up (NY above 0)");
            if (!SetLastPlane(ZUN::GVector3{f[0], f[1], f[2]}, f[3])) return bad("a plane follows its triangle");
        } else if (kind == "box") {
            if (words.size() != 7) return bad("a box is box X0 Y0 Z0 X1 Y1 Z1");
            float f[6];
            for (size_t k = 0; k < 6; ++k) {
                if (!floatAt(k + 1, f[k])) return notNumber(k + 1);
                if (!std::isfinite(f[k])) return bad("a box's numbers are finite");
            }
            SetBox(ZUN::GVector3{f[0], f[1], f[2]}, ZUN::GVector3{f[3], f[4], f[5]});
        } else if (kind == "version") {
            int version;
            if (words.size() != 2) return bad("a version is version N");
            if (!intAt(1, version)) return notNumber(1);
            if (version != 1 && version != 2) return bad("the version is 1 or 2");
            // Only stored here; Build writes the version it is passed.
            m_textVersion = version;
        } else {
            return bad("unknown statement (expected v, g, t, b, s, p, box or version)");
        }
    }
    return true;
}

// Returns false with a reason when the mesh cannot be written. The output is cleared first and
// filled only after the last check, so on failure it is empty. The builder itself is not changed
// and can be built again.
bool AdjMapBuilder::Build(ZUN::CGrowableArray<uint8_t>& o_bytes, ZUN::TString& o_error, uint8_t version) const
{
    o_bytes.Clear();
    if (m_triangles.empty()) {
        o_error = "the mesh has no triangles";
        return false;
    }
    // Group numbers must fit the ten-bit record and slot fields of the link, so 1023 is the
    // highest.
    if (m_groups.size() > 1024) {
        o_error = "more than 1024 surface groups";
        return false;
    }
    const int vertexCount = int(m_vertices.size());

    struct Out {
        int v[3];
        ZUN::GVector3 normal;
        float d;
        uint32_t border[3];
        uint32_t link;
        float upper;
    };
    std::vector<Out> out(m_triangles.size());
    std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> edges; // edge -> (triangle, edge number)
    for (size_t i = 0; i < m_triangles.size(); ++i) {
        const Triangle& t = m_triangles[i];
        for (int k : t.v) {
            if (k < 0 || k >= vertexCount) {
                o_error = "triangle " + std::to_string(i) + ": vertex number out of range";
                return false;
            }
        }
        Out& o = out[i];
        o.v[0] = t.v[0];
        o.v[1] = t.v[1];
        o.v[2] = t.v[2];
        const ZUN::GVector3& a = m_vertices[size_t(o.v[0])];
        ZUN::GVector3 b = m_vertices[size_t(o.v[1])], c = m_vertices[size_t(o.v[2])];
        // The map's containment rule wants the vertices clockwise seen from above (x right,
        // z away from the viewer).
        const float turn = (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
        // The value is twice the area seen from above. A triangle that names a vertex twice gives
        // 0 and is refused here too, so no triangle can meet the same edge twice below.
        if (std::fabs(turn) < 1e-9f) {
            o_error = "triangle " + std::to_string(i) + ": degenerate (no area seen from above)";
            return false;
        }
        // A positive value means counter-clockwise. For (x, z) corners (0,0), (1,0), (0,1) it is
        // 1, so the last two are swapped; otherwise the map's edge test would put the third corner
        // outside. The local copies b and c are swapped as well, to stay in step with the numbers.
        if (turn > 0.0f) {
            std::swap(o.v[1], o.v[2]);
            std::swap(b, c);
        }
        if (t.planeGiven) {
            o.normal = t.normal;
            o.d = t.d;
        } else {
            const ZUN::GVector3 e1 = b - a, e2 = c - a;
            ZUN::GVector3 n = CrossProduct(e1, e2);
            // The clockwise order fixes the winding, but the normal is made to point up by its own
            // sign test, whichever way the product came out.
            if (n.y < 0.0f) n = -n;
            const float length = std::sqrt(n.LengthSq());
            n = n * (1.0f / length);
            // Written as a negated comparison so that a NaN is refused as well.
            if (!(n.y > 1e-6f)) {
                o_error = "triangle " + std::to_string(i) + ": vertical";
                return false;
            }
            o.normal = n;
            // Chosen so that the plane passes through corner a: the map's height formula gives
            // back a.y at a.
            o.d = -(n.x * a.x + n.y * a.y + n.z * a.z);
        }
        o.upper = t.upper;
        // Record and slot get the same number, because the table and the records below each hold
        // one entry per group in the same order.
        o.link = (uint32_t(t.group) << 6) | (uint32_t(t.group) << 16);
        // Edge numbers are taken after the swap, since they must match the vertex order that is
        // written.
        for (int e = 0; e < 3; ++e) edges[EdgeKey(o.v[e], o.v[(e + 1) % 3])].push_back({int(i), e});
    }
    for (const auto& [key, users] : edges) {
        if (users.size() > 2) {
            o_error = "edge " + std::to_string(key.first) + "-" + std::to_string(key.second) +
                      " is shared by more than two triangles";
            return false;
        }
        if (users.size() == 2) {
            const auto [t0, e0] = users[0];
            const auto [t1, e1] = users[1];
            out[size_t(t0)].border[e0] = uint32_t(t1);
            // Each side stores the other's edge number at its own edge's two bits. If edge 1 of
            // one triangle meets edge 2 of another, the first adds 2 << 2 = 8 to its link and the
            // second adds 1 << 4 = 16.
            out[size_t(t0)].link |= uint32_t(e1) << (2 * e0);
            out[size_t(t1)].border[e1] = uint32_t(t0);
            out[size_t(t1)].link |= uint32_t(e0) << (2 * e1);
            // Border marks on an edge with two triangles are ignored.
            continue;
        }
        int code = 0;
        // There is no early exit, so the last mark for an edge wins; an unmarked edge gets code 0.
        for (const BorderMark& m : m_borders)
            if (EdgeKey(m.a, m.b) == key) code = m.code;
        const auto [t0, e0] = users[0];
        out[size_t(t0)].border[e0] = CXR_StcTriangle::kBorderBase + uint32_t(code);
    }

    // Surface-name table: one name per group, its material name.
    ZUN::CGrowableArray<uint8_t> table;
    const size_t names = m_groups.size();
    // The names start after the count and all the offsets. With TARMAC and WET that is 2 + 2 * 3 =
    // 8, and the offsets are 8, 14 and 17.
    size_t offset = 2 + 2 * (names + 1);
    std::vector<uint16_t> offsets{uint16_t(offset)};
    for (const Group& g : m_groups) {
        if (g.material.size() > 63 || g.source.size() > 63) {
            o_error = "surface name \"" + g.material + "\" longer than 63 characters";
            return false;
        }
        offset += g.material.size();
        // Tested before the value is narrowed to 16 bits, where it would wrap.
        if (offset > 0xFFFF) {
            o_error = "surface-name table larger than 64 KB";
            return false;
        }
        offsets.push_back(uint16_t(offset));
    }
    PutU16(table, uint16_t(names));
    for (uint16_t o : offsets) PutU16(table, o);
    for (const Group& g : m_groups)
        for (char ch : g.material) table.PushBack(uint8_t(ch));

    // At least one vertex exists here, because there are triangles and their vertex numbers have
    // been checked. Vertices that no triangle uses widen the box too.
    ZUN::GVector3 lo = m_vertices[0], hi = m_vertices[0];
    for (const ZUN::GVector3& v : m_vertices) {
        lo = ZUN::GVector3{std::fmin(lo.x, v.x), std::fmin(lo.y, v.y), std::fmin(lo.z, v.z)};
        hi = ZUN::GVector3{std::fmax(hi.x, v.x), std::fmax(hi.y, v.y), std::fmax(hi.z, v.z)};
    }
    if (m_boxGiven) {
        lo = m_boxLo;
        hi = m_boxHi;
    }

    for (char ch : CXR_AdjMap::kMagic) PutU8(o_bytes, uint8_t(ch));
    PutU8(o_bytes, version);
    PutU8(o_bytes, CXR_AdjMap::kDefaultParameter);
    for (int i = 0; i < 6; ++i) PutU8(o_bytes, 0);
    PutU32(o_bytes, uint32_t(out.size()));
    PutU32(o_bytes, uint32_t(table.Count()));
    PutU32(o_bytes, uint32_t(m_groups.size()));
    // Version 1 has no box and no upper heights. Its loader works out the box from the triangles,
    // so a box set by hand is lost in that version, as are the upper heights.
    if (version >= 2) {
        PutFloat(o_bytes, lo.x);
        PutFloat(o_bytes, lo.y);
        PutFloat(o_bytes, lo.z);
        PutFloat(o_bytes, hi.x);
        PutFloat(o_bytes, hi.y);
        PutFloat(o_bytes, hi.z);
    }
    PutU32(o_bytes, uint32_t(m_vertices.size()));
    for (const ZUN::GVector3& v : m_vertices) {
        PutFloat(o_bytes, v.x);
        // The vertex's y is not written; from here on height exists only in the planes.
        PutFloat(o_bytes, v.z);
    }
    for (const Out& o : out) {
        for (uint32_t b : o.border) PutU32(o_bytes, b);
        PutFloat(o_bytes, o.normal.x);
        PutFloat(o_bytes, o.normal.y);
        PutFloat(o_bytes, o.normal.z);
        PutFloat(o_bytes, o.d);
        PutU32(o_bytes, o.link);
        if (version >= 2) PutFloat(o_bytes, o.upper);
        for (int v : o.v) PutU32(o_bytes, uint32_t(v));
    }
    for (uint8_t byte : table) PutU8(o_bytes, byte);
    for (const Group& g : m_groups) {
        // Source before material, the order in which the loader splits the record.
        PutName(o_bytes, g.source);
        PutName(o_bytes, g.material);
    }
    return true;
}

} // namespace CollisionLib
