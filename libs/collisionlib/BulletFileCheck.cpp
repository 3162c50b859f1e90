// The structural check of serialised Bullet worlds.
#include "libs/collisionlib/BulletFileCheck.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <LinearMath/btSerializer.h>

#include "libs/genericlib/ByteReader.h"

namespace Physics {

namespace {

constexpr size_t kHeaderSize = 12;
// Far above any ragdoll: a larger description is not one of ours.
constexpr uint32_t kMaxNames = 65536;
constexpr uint32_t kMaxTypes = 4096;
constexpr uint32_t kMaxStructs = 4096;
constexpr uint32_t kMaxMembers = 1024;

struct Chunk {
    uint32_t code = 0;
    uint32_t length = 0;
    uint64_t oldPointer = 0;
    uint32_t structIndex = 0;
    uint32_t count = 0;
    size_t dataOffset = 0;
};

struct Member {
    uint16_t type = 0;
    uint16_t name = 0;
};

struct StructDesc {
    uint16_t type = 0;
    std::vector<Member> members;
};

constexpr uint32_t Code(const char (&s)[5])
{
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

// One type description: member names, type names and lengths, and the records.
struct Dna {
    std::vector<std::string_view> names;
    std::vector<std::string_view> types;
    std::vector<uint16_t> typeLengths;
    std::vector<StructDesc> structs;
    std::vector<int> structOfType;
};

bool Tag(ZUN::ByteReader& r, const char (&tag)[5]) { return r.ReadU32() == Code(tag) && r.Ok(); }
bool Align4(ZUN::ByteReader& r) { return r.Seek((r.Position() + 3) & ~size_t(3)); }

bool Strings(ZUN::ByteReader& r, uint32_t count, std::vector<std::string_view>& o_out)
{
    o_out.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* start = r.Current();
        size_t left = r.Remaining();
        const void* end = r.Failed() ? nullptr : std::memchr(start, 0, left);
        if (!end) return false;
        size_t n = size_t(static_cast<const uint8_t*>(end) - start);
        if (n == 0) return false;
        o_out.emplace_back(reinterpret_cast<const char*>(start), n);
        r.Skip(n + 1);
    }
    return !r.Failed();
}

// The bytes a member takes: pointers by the pointer size, others by their type's length,
// times every array dimension of the name. False for a name that is no member name.
bool MemberSize(const Dna& dna, const Member& m, size_t pointerSize, uint64_t& o_size)
{
    std::string_view name = dna.names[m.name];
    if (name.empty()) return false;
    uint64_t element = (name[0] == '*' || name[0] == '(') ? pointerSize : dna.typeLengths[m.type];
    uint64_t count = 1;
    for (size_t at = name.find('['); at != std::string_view::npos; at = name.find('[', at + 1)) {
        uint64_t n = 0;
        size_t i = at + 1;
        for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
            n = n * 10 + uint64_t(name[i] - '0');
            if (n > 65536) return false;
        }
        if (i >= name.size() || name[i] != ']' || n == 0) return false;
        count *= n;
        if (count > 65536) return false;
    }
    o_size = element * count;
    return true;
}

// Reads a type description; null when it is sound, else the reason.
const char* ParseDescription(ZUN::ByteReader& r, size_t pointerSize, Dna& o_dna)
{
    if (!Tag(r, "SDNA") || !Tag(r, "NAME")) return "bad type description";
    uint32_t names = r.ReadU32();
    if (r.Failed() || names == 0 || names > kMaxNames || !Strings(r, names, o_dna.names)) return "bad member names";
    if (!Align4(r) || !Tag(r, "TYPE")) return "bad type description";
    uint32_t types = r.ReadU32();
    if (r.Failed() || types == 0 || types > kMaxTypes || !Strings(r, types, o_dna.types)) return "bad type names";
    if (!Align4(r) || !Tag(r, "TLEN")) return "bad type description";
    o_dna.typeLengths.resize(types);
    for (uint32_t i = 0; i < types; ++i) o_dna.typeLengths[i] = r.ReadU16();
    if (!Align4(r) || !Tag(r, "STRC")) return "bad type description";
    uint32_t structs = r.ReadU32();
    if (r.Failed() || structs > kMaxStructs) return "bad record list";
    o_dna.structs.resize(structs);
    o_dna.structOfType.assign(types, -1);
    for (uint32_t s = 0; s < structs; ++s) {
        StructDesc& d = o_dna.structs[s];
        d.type = r.ReadU16();
        uint16_t members = r.ReadU16();
        if (r.Failed() || d.type >= types || members > kMaxMembers) return "bad record";
        if (o_dna.structOfType[d.type] != -1) return "record described twice";
        o_dna.structOfType[d.type] = int(s);
        d.members.resize(members);
        for (Member& m : d.members) {
            m.type = r.ReadU16();
            m.name = r.ReadU16();
            if (r.Failed() || m.type >= types || m.name >= names) return "bad record member";
        }
    }
    // Members must fit inside their record.
    for (uint32_t s = 0; s < structs; ++s) {
        uint64_t size = 0;
        for (const Member& m : o_dna.structs[s].members) {
            uint64_t element = 0;
            if (!MemberSize(o_dna, m, pointerSize, element)) return "bad member name";
            size += element;
        }
        if (size > o_dna.typeLengths[o_dna.structs[s].type]) return "members larger than their record";
    }
    return nullptr;
}

class Checker {
public:
    Checker(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool Run(ZUN::TString& o_error)
    {
        return Header(o_error) && Chunks(o_error) && Description(o_error) && Markers(o_error) &&
               ChunkSizes(o_error) && Records(o_error);
    }

private:
    bool Fail(ZUN::TString& o_error, const char* why)
    {
        o_error = why;
        return false;
    }

    bool Header(ZUN::TString& e)
    {
        if (m_size < kHeaderSize) return Fail(e, "shorter than the header");
        if (std::memcmp(m_data, "BULLET", 6) != 0) return Fail(e, "not a Bullet file");
        // Our Bullet is single precision; the importer would read a double file's records as
        // their double forms, which no ragdoll needs.
        if (m_data[6] != 'f') return Fail(e, "not single precision");
        if (m_data[7] != '_' && m_data[7] != '-') return Fail(e, "unknown pointer size");
        if (m_data[8] != 'v') return Fail(e, "not little-endian");
        for (int i = 9; i < 12; ++i)
            if (m_data[i] < '0' || m_data[i] > '9') return Fail(e, "bad version");
        m_pointerSize = m_data[7] == '-' ? 8 : 4;
        return true;
    }

    bool Chunks(ZUN::TString& e)
    {
        ZUN::ByteReader r(m_data, m_size);
        r.Seek(kHeaderSize);
        // The chain ends with an "ENDB" chunk or, as Bullet's serializer writes it, exactly at
        // the end of the file.
        while (r.Remaining() > 0) {
            Chunk c;
            c.code = r.ReadU32();
            c.length = r.ReadU32();
            c.oldPointer = m_pointerSize == 8 ? r.ReadU64() : r.ReadU32();
            c.structIndex = r.ReadU32();
            c.count = r.ReadU32();
            if (r.Failed()) return Fail(e, "chunk header past the end");
            c.dataOffset = r.Position();
            if (c.code == Code("ENDB")) break;
            if (int32_t(c.length) < 0 || !r.Skip(c.length)) return Fail(e, "chunk past the end");
            if (c.code == Code("DNA1")) {
                if (m_dnaChunk >= 0) return Fail(e, "two type descriptions");
                m_dnaChunk = int(m_chunks.size());
            }
            m_chunks.push_back(c);
            if (m_chunks.size() > 1000000) return Fail(e, "too many chunks");
        }
        if (m_dnaChunk < 0) return Fail(e, "no type description");
        return true;
    }

    // The type description must be Bullet's own for the file's pointer size, as Bullet's
    // serializer writes it: its parser converts records by matching names against its own
    // description and leaves unset whatever does not match, which the importer would then
    // follow.
    bool Description(ZUN::TString& e)
    {
        const Chunk& dna = m_chunks[size_t(m_dnaChunk)];
        const char* own = m_pointerSize == 8 ? sBulletDNAstr64 : sBulletDNAstr;
        const size_t ownLength = size_t(m_pointerSize == 8 ? sBulletDNAlen64 : sBulletDNAlen);
        if (dna.length != ownLength || std::memcmp(m_data + dna.dataOffset, own, ownLength) != 0)
            return Fail(e, "type description of another Bullet version");
        ZUN::ByteReader r = ZUN::ByteReader(m_data, m_size).Sub(dna.dataOffset, dna.length);
        const char* why = ParseDescription(r, m_pointerSize, m_dna);
        return why ? Fail(e, why) : true;
    }

    // Bullet's parser looks for its markers anywhere in the file: they may stand only
    // where the chunk chain puts them.
    bool Markers(ZUN::TString& e)
    {
        const Chunk& dna = m_chunks[size_t(m_dnaChunk)];
        const size_t dnaCode = dna.dataOffset - (m_pointerSize == 8 ? 24 : 20);
        for (size_t i = 0; i + 4 <= m_size; ++i) {
            const uint8_t* p = m_data + i;
            if (std::memcmp(p, "REND", 4) == 0) return Fail(e, "stray marker");
            if (std::memcmp(p, "DNA1", 4) == 0 && i != dnaCode) return Fail(e, "stray marker");
            if (i + 8 <= m_size && std::memcmp(p, "SDNANAME", 8) == 0 && i != dna.dataOffset)
                return Fail(e, "stray marker");
        }
        return true;
    }

    bool ChunkSizes(ZUN::TString& e)
    {
        for (size_t i = 0; i < m_chunks.size(); ++i) {
            if (int(i) == m_dnaChunk) continue;
            const Chunk& c = m_chunks[i];
            if (c.structIndex == 0xFFFFFFFFu) {
                // Raw bytes (names): one byte per element.
                if (c.count == 0 || c.count > c.length) return Fail(e, "chunk shorter than its bytes");
            } else {
                if (c.structIndex >= m_dna.structs.size()) return Fail(e, "chunk of an unknown record");
                uint64_t need = uint64_t(c.count) * m_dna.typeLengths[m_dna.structs[c.structIndex].type];
                if (need > c.length) return Fail(e, "chunk shorter than its records");
            }
            if (c.oldPointer != 0 && !m_chunkByPointer.emplace(c.oldPointer, i).second)
                return Fail(e, "two chunks under one reference");
        }
        return true;
    }

    // The kinds of records a ragdoll file holds, by chunk code and record name (single
    // precision). Bullet's importer reads each of them by its code and a type field inside,
    // so a record of another kind under a known code would be read past its end.
    static bool Allowed(uint32_t code, std::string_view type)
    {
        if (code == Code("DWLD")) return type == "btDynamicsWorldFloatData";
        if (code == Code("RBDY")) return type == "btRigidBodyFloatData";
        if (code == Code("SHAP"))
            return type == "btCompoundShapeData" || type == "btCapsuleShapeData" || type == "btConvexInternalShapeData";
        if (code == Code("ARAY")) return type == "btCompoundShapeChildData";
        if (code == Code("CONS"))
            return type == "btHingeConstraintFloatData" || type == "btConeTwistConstraintData" ||
                   type == "btPoint2PointConstraintFloatData" || type == "btGeneric6DofConstraintData" ||
                   type == "btGeneric6DofSpringConstraintData";
        return false;
    }

    // The shape type each shape record must carry, and the constraint type of each
    // constraint record.
    static bool ShapeTypeMatches(std::string_view type, int32_t shapeType)
    {
        if (type == "btCompoundShapeData") return shapeType == 31;
        if (type == "btCapsuleShapeData") return shapeType == 10;
        return shapeType == 0 || shapeType == 8; // box, sphere
    }
    static bool ConstraintTypeMatches(std::string_view type, int32_t objectType)
    {
        if (type == "btPoint2PointConstraintFloatData") return objectType == 3;
        if (type == "btHingeConstraintFloatData") return objectType == 4;
        if (type == "btConeTwistConstraintData") return objectType == 5;
        if (type == "btGeneric6DofConstraintData") return objectType == 6;
        return objectType == 9; // six degrees of freedom with springs
    }

    struct Field {
        size_t offset = 0;
        bool pointer = false;
        std::string_view name;
        std::string_view type;
    };

    // Every member of a record at any depth of embedded records, with its offset; a member
    // name with its leading '*' kept tells pointers.
    bool Fields(size_t structIndex, size_t base, int depth, std::vector<Field>& o_fields) const
    {
        if (depth > 16) return false;
        size_t offset = base;
        for (const Member& m : m_dna.structs[structIndex].members) {
            uint64_t size = 0;
            if (!MemberSize(m_dna, m, m_pointerSize, size)) return false;
            std::string_view name = m_dna.names[m.name];
            bool pointer = name[0] == '*' || name[0] == '(';
            if (pointer) {
                // Arrays of pointers count each element.
                for (uint64_t k = 0; k < size / m_pointerSize; ++k)
                    o_fields.push_back({size_t(offset + k * m_pointerSize), true, name, m_dna.types[m.type]});
            } else if (m_dna.structOfType[m.type] >= 0) {
                uint64_t element = m_dna.typeLengths[m.type];
                for (uint64_t k = 0; element && k < size / element; ++k)
                    if (!Fields(size_t(m_dna.structOfType[m.type]), size_t(offset + k * element), depth + 1, o_fields))
                        return false;
            } else {
                o_fields.push_back({offset, false, name, m_dna.types[m.type]});
            }
            offset += size_t(size);
        }
        return true;
    }

    // A member the importer relies on; an integer member must be a plain int, since Bullet
    // converts members of other types to the int it reads.
    const Field* FindField(const std::vector<Field>& fields, std::string_view name) const
    {
        for (const Field& f : fields)
            if (f.name == name) return f.pointer || f.type == "int" ? &f : nullptr;
        return nullptr;
    }

    uint64_t PointerAt(size_t at) const
    {
        ZUN::ByteReader r(m_data, m_size);
        r.Seek(at);
        return m_pointerSize == 8 ? r.ReadU64() : r.ReadU32();
    }
    int32_t IntAt(size_t at) const
    {
        ZUN::ByteReader r(m_data, m_size);
        r.Seek(at);
        return r.ReadI32();
    }

    const Chunk* Target(uint64_t pointer) const
    {
        auto it = m_chunkByPointer.find(pointer);
        return it == m_chunkByPointer.end() ? nullptr : &m_chunks[it->second];
    }
    std::string_view TypeOf(const Chunk& c) const
    {
        return c.structIndex < m_dna.structs.size() ? m_dna.types[m_dna.structs[c.structIndex].type] : std::string_view();
    }
    bool IsRaw(const Chunk& c) const { return c.structIndex == 0xFFFFFFFFu; }

    bool Records(ZUN::TString& e)
    {
        for (size_t i = 0; i < m_chunks.size(); ++i) {
            if (int(i) == m_dnaChunk) continue;
            const Chunk& c = m_chunks[i];
            if (IsRaw(c)) continue;
            std::string_view type = TypeOf(c);
            if (!Allowed(c.code, type)) return Fail(e, "record of a kind a ragdoll does not use");
            // The importer takes one record from each chunk but a child list.
            if (c.count == 0 || (c.code != Code("ARAY") && c.count != 1)) return Fail(e, "chunk record count");
            std::vector<Field> fields;
            if (!Fields(c.structIndex, 0, 0, fields)) return Fail(e, "records nested too deep");
            const size_t length = m_dna.typeLengths[m_dna.structs[c.structIndex].type];
            for (uint32_t k = 0; k < c.count; ++k) {
                const size_t at = c.dataOffset + size_t(k) * length;
                if (!Record(c, type, fields, at, e)) return false;
            }
        }
        return true;
    }

    bool Record(const Chunk& c, std::string_view type, const std::vector<Field>& fields, size_t at, ZUN::TString& e)
    {
        // Every reference names a chunk of the file (or nothing); names are terminated.
        for (const Field& f : fields) {
            if (!f.pointer) continue;
            uint64_t p = PointerAt(at + f.offset);
            if (p == 0) continue;
            const Chunk* target = Target(p);
            if (!target) return Fail(e, "reference to nothing");
            if (f.name == "*m_name") {
                if (!IsRaw(*target) || target->length == 0 || m_data[target->dataOffset + target->length - 1] != 0)
                    return Fail(e, "name without its end");
            } else if (IsRaw(*target)) {
                return Fail(e, "reference to raw bytes");
            }
        }
        if (c.code == Code("SHAP")) {
            const Field* shapeType = FindField(fields, "m_shapeType");
            if (!shapeType || !ShapeTypeMatches(type, IntAt(at + shapeType->offset)))
                return Fail(e, "shape record of another kind");
            if (type == "btCapsuleShapeData") {
                // The importer makes no capsule along another axis, and then no body on it.
                const Field* axis = FindField(fields, "m_upAxis");
                int32_t up = axis ? IntAt(at + axis->offset) : 0;
                if (up < 0 || up > 2) return Fail(e, "capsule along no axis");
            }
            if (type == "btCompoundShapeData") {
                const Field* count = FindField(fields, "m_numChildShapes");
                const Field* children = FindField(fields, "*m_childShapePtr");
                if (!count || !children) return Fail(e, "compound shape without its children");
                int32_t n = IntAt(at + count->offset);
                uint64_t p = PointerAt(at + children->offset);
                if (n < 0) return Fail(e, "negative child count");
                if (n > 0) {
                    const Chunk* list = Target(p);
                    if (!list || list->code != Code("ARAY") || TypeOf(*list) != "btCompoundShapeChildData" ||
                        list->count < uint32_t(n))
                        return Fail(e, "compound shape children missing");
                }
            }
        } else if (c.code == Code("ARAY")) {
            // A compound child is a simple shape: no compound in a compound, no cycles.
            const Field* child = FindField(fields, "*m_childShape");
            const Chunk* target = child ? Target(PointerAt(at + child->offset)) : nullptr;
            if (!target || target->code != Code("SHAP") || TypeOf(*target) == "btCompoundShapeData")
                return Fail(e, "compound child is not a simple shape");
        } else if (c.code == Code("RBDY")) {
            // The importer makes a body only with its shape; constraints on a body it did not
            // make would reach Bullet without one.
            const Field* shape = FindField(fields, "*m_collisionShape");
            const Chunk* target = shape ? Target(PointerAt(at + shape->offset)) : nullptr;
            if (!target || target->code != Code("SHAP")) return Fail(e, "body without a shape");
        } else if (c.code == Code("CONS")) {
            const Field* objectType = FindField(fields, "m_objectType");
            if (!objectType || !ConstraintTypeMatches(type, IntAt(at + objectType->offset)))
                return Fail(e, "constraint record of another kind");
            // The first body is required; without the second the constraint holds to the world.
            for (int which = 0; which < 2; ++which) {
                const Field* f = FindField(fields, which == 0 ? "*m_rbA" : "*m_rbB");
                uint64_t p = f ? PointerAt(at + f->offset) : 0;
                const Chunk* target = p ? Target(p) : nullptr;
                if ((p || which == 0) && (!target || target->code != Code("RBDY")))
                    return Fail(e, "constraint body is not a body");
            }
        }
        return true;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_pointerSize = 8;
    std::vector<Chunk> m_chunks;
    int m_dnaChunk = -1;
    Dna m_dna;
    std::unordered_map<uint64_t, size_t> m_chunkByPointer;
};

} // namespace

bool BulletFileCheck::Check(const void* data, size_t size, ZUN::TString* o_error)
{
    ZUN::TString error;
    bool ok = data && Checker(static_cast<const uint8_t*>(data), size).Run(error);
    if (!data) error = "no data";
    if (!ok && o_error) *o_error = error;
    return ok;
}

} // namespace Physics
