/*
 * Reads, checks, writes and builds binary archives of worlds and of texture lists. Parse turns
 * bytes into plain records and checks counts and links between them, Build turns the records into
 * live objects, and Write turns them back into bytes. The lists come in a fixed order (textures,
 * materials, meshes, objects, then animations, copies and keys), because later records name
 * earlier ones by position. The load functions ask a process-wide hook first, which may decide the
 * result alone. Single objects take a separate path, through functions registered by class id.
 */
#include "platform/render/Archive.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "libs/genericlib/ByteReader.h"
#include "platform/engine/Hash.h"
#include "platform/engine/LargeBlocks.h"
#include "platform/engine/Log.h"
#include "platform/engine/Variant.h"
#include "platform/render/Animation.h"
#include "platform/render/Animator.h"
#include "platform/render/Effect.h"
#include "platform/render/IndexBufferManager.h"
#include "platform/render/InstanceLevels.h"
#include "platform/render/TessellatedHMeshController.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/VertexBufferManager.h"
#include "platform/render/Object3d.h"
#include "platform/render/Texture.h"
#include "platform/render/World.h"
#include "platform/render/WorldManager.h"

namespace ZUN {

namespace {

// Null until SetResultHook stores a hook; atomic, so one thread can change it while another is
// loading.
std::atomic<Archive::ResultHook> g_resultHook{nullptr};
const LogContext s_archiveLog("Render/Archives");

// The lock and the table below live inside functions, so they are made on first use and a type can
// be registered from another file's static initialiser, whatever order those run in.
std::mutex& TypeLock()
{
    static std::mutex lock;
    return lock;
}
// Used only with TypeLock held, by RegisterType and LoadObject.
std::map<uint32_t, Archive::ObjectType>& Types()
{
    static std::map<uint32_t, Archive::ObjectType> types;
    return types;
}

// The world class that holds loaded files: a plain world keeps every list a file fills.
const TRegistrar<CWorld, CWorld, unsigned int> s_fileWorldClass(Archive::kFileWorldClassId);

// A text is a 16-bit length and that many bytes, with no terminator. An empty text is valid and
// takes two bytes, which the smallest record sizes given to ReadListCount count on.
bool ReadText(ByteReader& r, std::string& out)
{
    uint16_t n = r.ReadU16();
    if (!r.Has(n)) return false;
    out.assign(reinterpret_cast<const char*>(r.Current()), n);
    return r.Skip(n);
}

// A count must fit in what is left, each record taking at least `minimum` bytes.
bool ReadCount(ByteReader& r, size_t minimum, uint32_t& count)
{
    count = r.ReadU32();
    // The product is taken in 64 bits, since a count near 2^32 times a record size would wrap in
    // 32. With 100 bytes left and records of at least 18, a count of 5 passes (90) and 6 does not
    // (108).
    return r.Ok() && uint64_t(count) * minimum <= r.Remaining();
}

// Returns false in each case, so a reader can report and leave in one statement; a null `error`
// just drops the message.
bool Fail(std::string* error, const char* why)
{
    if (error) *error = std::string("damaged archive: ") + why;
    return false;
}

// The same, naming where the reader stood.
bool Fail(std::string* error, const ByteReader& r, const std::string& why)
{
    if (error) *error = "damaged archive: " + why + " (offset " + std::to_string(r.Position()) + ")";
    return false;
}

// Reads the length of a list and holds it to two limits before the caller sizes its vector: the
// bytes left, and kMaxRecords however large the file is. A damaged count is thus refused before
// memory is asked for it.
bool ReadListCount(ByteReader& r, size_t minimum, uint32_t& count, const char* list, std::string* error)
{
    if (!ReadCount(r, minimum, count)) return Fail(error, r, std::string(list) + " count");
    if (count > Archive::kMaxRecords)
        return Fail(error, r,
                    std::string(list) + " count " + std::to_string(count) + " above " +
                        std::to_string(Archive::kMaxRecords));
    return true;
}

bool ReadBytes(ByteReader& r, size_t n, std::vector<uint8_t>& out)
{
    if (!r.Has(n)) return false;
    // A large run (a world's vertices or indices) is written once, whole: large pages keep
    // its page faults, which cost far more than the copy, few.
    if (n >= kLargeBlockBytes) {
        // Emptied first, so that reserve has no old bytes to carry over. The advice must come
        // between reserve, which fixes the address, and the assign below, which first touches the
        // pages; the assign fits the reserved capacity and so does not move the block.
        out.clear();
        out.reserve(n);
        AdviseLargeBlock(out.data(), n);
    }
    out.assign(r.Current(), r.Current() + n);
    return r.Skip(n);
}

// Version 3's pixels of a texture: each level exactly the size its format gives it.
bool ReadPixels(ByteReader& r, Archive::TextureRecord& t, std::string* error)
{
    // One byte: 0 for a texture described without pixels, 1 when the bytes of all its levels
    // follow.
    const uint8_t has = r.ReadU8();
    if (!r.Ok() || has > 1) return Fail(error, r, "texture \"" + t.name + "\" pixel flag");
    if (!has) return true;
    // The size of a single pixel's level serves as the test for a known format: zero means no
    // level size could be worked out.
    if (TextureLevelBytes(t.format, 1, 1) == 0)
        return Fail(error, r, "texture \"" + t.name + "\" format " + std::to_string(t.format) + " holds no pixels");
    // One entry for each level, and the caller has made sure there is at least one. A non-empty
    // `pixels` therefore means that the texture has its pixels, which VersionFor and Write go by.
    t.pixels.resize(t.levels);
    for (uint32_t level = 0; level < t.levels; ++level) {
        const uint64_t need =
            TextureLevelBytes(t.format, TextureLevelEdge(t.width, level), TextureLevelEdge(t.height, level));
        // The file repeats each level's size, though it follows from the format and the level's
        // edges. The two must agree exactly, so a wrong width or format shows up here instead of
        // shifting what is read after it.
        const uint32_t given = r.ReadU32();
        if (!r.Ok()) return Fail(error, r, "texture \"" + t.name + "\" level " + std::to_string(level) + " truncated");
        if (given != need)
            return Fail(error, r,
                        "texture \"" + t.name + "\" level " + std::to_string(level) + " of " + std::to_string(given) +
                            " bytes, its size needs " + std::to_string(need));
        if (!ReadBytes(r, given, t.pixels[level]))
            return Fail(error, r,
                        "texture \"" + t.name + "\" level " + std::to_string(level) + " short: " +
                            std::to_string(r.Remaining()) + " of " + std::to_string(given) + " bytes left");
    }
    return true;
}

// Reads what version 3 adds after a material's name and texture: effect, technique, render flags,
// parameters and texture bindings. `textures` is the length of the archive's texture list, which
// has been read before the materials.
bool ReadMaterialV3(ByteReader& r, Archive::MaterialRecord& m, size_t textures, std::string* error)
{
    if (!ReadText(r, m.effect) || !ReadText(r, m.technique)) return Fail(error, r, "material \"" + m.name + "\" effect");
    m.renderFlags = r.ReadU32();
    const uint16_t params = r.ReadU16();
    // A parameter takes at least 8 bytes: 2 for an empty name, 2 for its value count and 4 for one
    // value. That minimum holds because a value count of 0 is refused below.
    if (!r.Ok() || size_t(params) * 8 > r.Remaining()) return Fail(error, r, "material \"" + m.name + "\" parameters");
    m.params.resize(params);
    for (Archive::ParamRecord& p : m.params) {
        if (!ReadText(r, p.semantic)) return Fail(error, r, "material \"" + m.name + "\" parameter name");
        const uint16_t n = r.ReadU16();
        if (!r.Ok() || n == 0 || n > Archive::kMaxParamValues || size_t(n) * 4 > r.Remaining())
            return Fail(error, r, "material \"" + m.name + "\" parameter \"" + p.semantic + "\" value count " + std::to_string(n));
        p.values.resize(n);
        for (float& v : p.values) {
            v = r.ReadFloat();
            // Stops infinities and NaN here, since SetUpMaterial passes the values on as raw bytes
            // without looking at them.
            if (!std::isfinite(v))
                return Fail(error, r, "material \"" + m.name + "\" parameter \"" + p.semantic + "\" not a finite number");
        }
    }
    const uint16_t bindings = r.ReadU16();
    // A binding takes at least 6 bytes: an empty name and a 32-bit texture index.
    if (!r.Ok() || size_t(bindings) * 6 > r.Remaining()) return Fail(error, r, "material \"" + m.name + "\" textures");
    m.textures.resize(bindings);
    for (Archive::TextureBinding& b : m.textures) {
        if (!ReadText(r, b.semantic)) return Fail(error, r, "material \"" + m.name + "\" texture name");
        b.texture = r.ReadU32();
        // Unlike the material's own texture, where -1 means none, a binding must name a texture
        // that exists.
        if (!r.Ok() || b.texture >= textures)
            return Fail(error, r, "material \"" + m.name + "\" texture " + std::to_string(b.texture) + " not in the list");
    }
    return true;
}

// Reads a mesh's primitive type, vertex layout, vertices and indices, in that order. MakeGeometry
// later builds buffers from these records without checking them again, so what it relies on must
// be settled here.
bool ReadGeometry(ByteReader& r, Archive::MeshRecord& m, std::string* error)
{
    const std::string what = "mesh \"" + m.name + "\" ";
    m.primitiveType = r.ReadU8();
    if (!r.Ok()) return Fail(error, r, what + "primitive type");
    // Type 0 stands for a mesh without geometry: its record ends with this byte, and Write stops
    // at the same place.
    if (m.primitiveType == 0) return true;
    // CountPrimitives doubles as the test for a known type: one that makes no primitive out of six
    // vertices is refused.
    if (CMesh::CountPrimitives(m.primitiveType, 6) == 0)
        return Fail(error, r, what + "primitive type " + std::to_string(m.primitiveType));
    const uint8_t elements = r.ReadU8();
    if (!r.Ok() || elements == 0 || elements > Archive::kMaxElements)
        return Fail(error, r, what + "element count " + std::to_string(elements));
    m.layout.resize(elements);
    uint32_t stride = 0;
    for (SVertexElement& e : m.layout) {
        e.type = r.ReadU8();
        e.usage = r.ReadU8();
        e.usageIndex = r.ReadU8();
        // Offsets are not stored in the file: each element starts where the one before it ended.
        // Elements of 12, 12 and 8 bytes get offsets 0, 12 and 24, and leave a stride of 32.
        e.offset = uint16_t(stride);
        const uint32_t size = CVertexDeclaration::GetTypeSize(e.type);
        // A size of zero means an element type without a known size, which would make the offsets
        // after it and the stride wrong.
        if (!r.Ok() || size == 0) return Fail(error, r, what + "element type " + std::to_string(e.type));
        if (e.usage > CVertexDeclaration::kUsageVector) return Fail(error, r, what + "element usage " + std::to_string(e.usage));
        stride += size;
    }
    m.vertexCount = r.ReadU32();
    if (!r.Ok() || m.vertexCount == 0 || m.vertexCount > Archive::kMaxVertices)
        return Fail(error, r, what + "vertex count " + std::to_string(m.vertexCount) + " outside 1.." + std::to_string(Archive::kMaxVertices));
    // The vertex bytes have no length of their own in the file; it is the count times the stride,
    // taken in 64 bits. For 1000 vertices of 32 bytes that is 32000.
    const uint64_t bytes = uint64_t(m.vertexCount) * stride;
    if (!ReadBytes(r, size_t(bytes), m.vertices))
        return Fail(error, r, what + "vertices past the end: " + std::to_string(bytes) + " bytes, " + std::to_string(r.Remaining()) + " left");
    m.indexSize = r.ReadU8();
    m.indexCount = r.ReadU32();
    if (!r.Ok() || (m.indexSize != 0 && m.indexSize != 2 && m.indexSize != 4))
        return Fail(error, r, what + "index size " + std::to_string(m.indexSize));
    // An index size of 0 means the mesh is drawn from its vertices in order, so a count beside it
    // would contradict it. This also keeps the loop below from running without index bytes.
    if (m.indexSize == 0 && m.indexCount != 0) return Fail(error, r, what + "indices without an index size");
    if (uint64_t(m.indexCount) * m.indexSize > r.Remaining())
        return Fail(error, r, what + "index count " + std::to_string(m.indexCount) + " past the end");
    // Kept because the reader is past the indices by the time they are checked, and an error
    // should name the offset of the bad index itself.
    const size_t at = r.Position();
    if (!ReadBytes(r, size_t(m.indexCount) * m.indexSize, m.indices)) return Fail(error, r, what + "indices");
    const uint8_t* in = m.indices.data();
    for (uint32_t i = 0; i < m.indexCount; ++i) {
        // Put together byte by byte, low byte first, so the result depends neither on the
        // machine's byte order nor on alignment: the bytes 34 12 give 0x1234.
        const uint32_t index = m.indexSize == 2 ? uint32_t(in[2 * i] | in[2 * i + 1] << 8)
                                                : uint32_t(in[4 * i]) | uint32_t(in[4 * i + 1]) << 8 |
                                                      uint32_t(in[4 * i + 2]) << 16 | uint32_t(in[4 * i + 3]) << 24;
        // The largest index allowed is one below the vertex count: with 4 vertices, 3 passes and 4
        // is refused.
        if (index >= m.vertexCount) {
            if (error)
                *error = "damaged archive: " + what + "index " + std::to_string(i) + " is " + std::to_string(index) +
                         ", past its " + std::to_string(m.vertexCount) + " vertices (offset " +
                         std::to_string(at + size_t(i) * m.indexSize) + ")";
            return false;
        }
    }
    return true;
}

// The Put functions append low byte first on every machine: 0x1234 goes out as the bytes 34 12.
void PutU16(std::vector<uint8_t>& b, uint16_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void PutF32(std::vector<uint8_t>& b, float f)
{
    uint32_t v;
    // Copies the bits rather than converting the number, so a float comes back exactly as it was,
    // negative zero included.
    std::memcpy(&v, &f, 4);
    PutU32(b, v);
}
void PutText(std::vector<uint8_t>& b, const std::string& s)
{
    // The length field has 16 bits. A longer text is cut to its first 65535 bytes; writing its
    // true length would wrap and put the reader out of step with everything after it.
    size_t n = s.size() < 0xFFFF ? s.size() : 0xFFFF;
    PutU16(b, uint16_t(n));
    b.insert(b.end(), s.begin(), s.begin() + ptrdiff_t(n));
}

bool Finite(float v) { return std::isfinite(v); }

// The animation clips and the animators of a version 4 world.
bool ReadAnimations(ByteReader& r, Archive::Contents& out, std::string* error)
{
    uint32_t count = 0;
    // The smallest animation takes 16 bytes: an empty name (2), three times (12) and a track count
    // (2).
    if (!ReadListCount(r, 16, count, "animation", error)) return false;
    out.animations.resize(count);
    for (size_t i = 0; i < out.animations.size(); ++i) {
        Archive::AnimationRecord& a = out.animations[i];
        const std::string which = "animation " + std::to_string(i);
        if (!ReadText(r, a.name)) return Fail(error, r, "animation name");
        a.length = r.ReadFloat();
        a.start = r.ReadFloat();
        a.end = r.ReadFloat();
        const uint16_t tracks = r.ReadU16();
        if (!r.Ok()) return Fail(error, r, which + " record");
        // Each time is bounded by the next, so testing the start from below and the length from
        // above bounds all three. With a length of 4, a range from 1 to 3 passes and one from 1 to
        // 5 does not.
        if (!Finite(a.length) || !Finite(a.start) || !Finite(a.end) || !(a.start >= 0.0f) || !(a.start <= a.end) ||
            !(a.end <= a.length) || !(a.length <= Archive::kMaxAnimationLength))
            return Fail(error, r, which + " \"" + a.name + "\" times (0 <= start <= end <= length <= 3600 s)");
        // A track takes 12 bytes here: its target and two times. Its keys are not beside it but in
        // a later block, which ReadKeysAndPlays reads.
        if (tracks > Archive::kMaxTracks || size_t(tracks) * 12 > r.Remaining())
            return Fail(error, r, which + " track count " + std::to_string(tracks));
        a.tracks.resize(tracks);
        for (Archive::TrackRecord& t : a.tracks) {
            // Not checked yet: the number counts within the target list of whichever animator
            // plays the clip, and those lists are read later, by ReadKeysAndPlays.
            t.target = r.ReadU32();
            t.start = r.ReadFloat();
            t.end = r.ReadFloat();
            if (!r.Ok() || !Finite(t.start) || !Finite(t.end) || !(t.start <= t.end))
                return Fail(error, r, which + " \"" + a.name + "\" track times");
        }
    }
    // An animator is no more than a name here, two bytes at least; what it plays comes with
    // version 6.
    if (!ReadListCount(r, 2, count, "animator", error)) return false;
    out.animators.resize(count);
    for (std::string& name : out.animators)
        if (!ReadText(r, name)) return Fail(error, r, "animator name");
    return true;
}

// The levels by distance an instanced object's properties give (none without them); false
// with the reason for properties that do not fit the object.
bool ReadInstancedLevels(const Archive::ObjectRecord& o, InstanceLevels& levels, std::string& why)
{
    // When a name occurs more than once the last text property wins, and a property of another
    // type under either name is passed over. One that is not found is handed on as null.
    const std::string* distances = nullptr;
    const std::string* meshes = nullptr;
    for (const Archive::PropertyRecord& p : o.properties) {
        if (p.type != Archive::kValueText) continue;
        if (p.name == InstanceLevels::kDistancesKey) distances = &p.value;
        if (p.name == InstanceLevels::kMeshesKey) meshes = &p.value;
    }
    return InstanceLevels::Read(distances, meshes, o.meshes.size(), levels, why);
}

// The instanced objects of a version 5 world: which objects, and their copies.
bool ReadInstances(ByteReader& r, Archive::Contents& out, std::string* error)
{
    uint32_t count = 0;
    // An entry takes at least 8 bytes, the object's index and its number of copies; the copies
    // themselves are measured against what is left for each object below.
    if (!ReadListCount(r, 8, count, "instanced object", error)) return false;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t index = r.ReadU32();
        const uint32_t instances = r.ReadU32();
        if (!r.Ok()) return Fail(error, r, "instanced object record");
        if (index >= out.objects.size())
            return Fail(error, r, "instanced object " + std::to_string(index) + " not in the list");
        Archive::ObjectRecord& o = out.objects[index];
        const std::string which = "object " + std::to_string(index) + " \"" + o.name + "\"";
        // No earlier block fills `instances`, so a list that is not empty shows that this block
        // has already named the object.
        if (!o.instances.empty()) return Fail(error, r, which + " instanced twice");
        // A copy is eight floats, 32 bytes: position, rotation and scale. Zero copies are refused,
        // because an empty list is how the rest of the code knows a plain object.
        if (instances == 0 || instances > Archive::kMaxInstances || size_t(instances) * 32 > r.Remaining())
            return Fail(error, r,
                        which + " instance count " + std::to_string(instances) + " outside 1.." +
                            std::to_string(Archive::kMaxInstances));
        o.instances.resize(instances);
        for (size_t i = 0; i < o.instances.size(); ++i) {
            Archive::InstanceRecord& n = o.instances[i];
            n.position.x = r.ReadFloat();
            n.position.y = r.ReadFloat();
            n.position.z = r.ReadFloat();
            n.rotation.x = r.ReadFloat();
            n.rotation.y = r.ReadFloat();
            n.rotation.z = r.ReadFloat();
            n.rotation.w = r.ReadFloat();
            n.scale = r.ReadFloat();
            const GQuaternion& q = n.rotation;
            // This is the squared length. Near 1 it strays about twice as far as the length does,
            // so the 0.002 allowed below lets the length be off by about 0.001. A NaN or infinite
            // component makes the sum not finite, so one test covers all four.
            const float length = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
            if (!r.Ok() || !Finite(n.position.x) || !Finite(n.position.y) || !Finite(n.position.z) || !Finite(length) ||
                !(std::fabs(length - 1.0f) <= 2e-3f) || !(n.scale > 0.0f) || !(n.scale <= Archive::kMaxInstanceScale))
                return Fail(error, r,
                            which + " instance " + std::to_string(i) +
                                " (finite position, rotation of length 1, scale above 0 up to 100)");
        }
    }
    // An instanced object's meshes draw its copies wherever they are drawn (each points at
    // its object's instance stream): no other object may share them.
    auto shared = [&](uint32_t m, int64_t by, size_t other) {
        // Hands back Fail's false, so the loops below can return it directly.
        return Fail(error, r,
                    "mesh " + std::to_string(m) + " of instanced object " + std::to_string(by) + " also on object " +
                        std::to_string(other));
    };
    // For each mesh, the index of the instanced object that uses it, or -1. Signed 64 bits hold
    // both the -1 and every 32-bit index.
    std::vector<int64_t> instancedBy(out.meshes.size(), -1);
    for (size_t i = 0; i < out.objects.size(); ++i)
        if (!out.objects[i].instances.empty())
            for (uint32_t m : out.objects[i].meshes) {
                // One object may name the same mesh twice, as its levels can call for it; only a
                // second instanced object is refused. Mesh indices were checked by Parse, so they
                // can be used as positions here.
                if (instancedBy[m] >= 0 && instancedBy[m] != int64_t(i)) return shared(m, instancedBy[m], i);
                instancedBy[m] = int64_t(i);
            }
    // A second pass, because a plain object may stand in the list before the instanced object
    // whose mesh it shares; only now are all the owners known.
    for (size_t i = 0; i < out.objects.size(); ++i)
        if (out.objects[i].instances.empty())
            for (uint32_t m : out.objects[i].meshes)
                if (instancedBy[m] >= 0) return shared(m, instancedBy[m], i);
    // An instanced object's levels by distance, when its properties give them.
    for (size_t i = 0; i < out.objects.size(); ++i) {
        // The levels are read here only to find out whether they fit, and are then dropped.
        // MakeInstanced reads them again from the same properties when the object is built.
        const Archive::ObjectRecord& o = out.objects[i];
        if (o.instances.empty()) continue;
        InstanceLevels levels;
        std::string why;
        if (!ReadInstancedLevels(o, levels, why))
            return Fail(error, r, "object " + std::to_string(i) + " \"" + o.name + "\" property " + why);
    }
    return true;
}

// The keys of each track and what each animator plays, of a version 6 world.
bool ReadKeysAndPlays(ByteReader& r, Archive::Contents& out, std::string* error)
{
    // Keys follow for every track of every clip in the order ReadAnimations read them, with
    // nothing to say which track they belong to. A track without keys still has its count of 0 in
    // the file.
    for (size_t i = 0; i < out.animations.size(); ++i) {
        Archive::AnimationRecord& a = out.animations[i];
        for (size_t k = 0; k < a.tracks.size(); ++k) {
            Archive::TrackRecord& t = a.tracks[k];
            const std::string which = "animation " + std::to_string(i) + " \"" + a.name + "\" track " + std::to_string(k);
            const uint16_t keys = r.ReadU16();
            // A key is eight floats, 32 bytes: time, position and rotation.
            if (!r.Ok() || keys > Archive::kMaxKeys || size_t(keys) * 32 > r.Remaining())
                return Fail(error, r, which + " key count " + std::to_string(keys));
            t.keys.resize(keys);
            // Starting from the track's start lets the first key pass the same test as the others.
            // In a track from 1 to 3, key times 1, 2, 2, 3 are accepted and 1, 3, 2 are not.
            // CAnimation::SampleTrack depends on this order, as it stops at the first key later
            // than the time asked for.
            float before = t.start;
            for (size_t n = 0; n < t.keys.size(); ++n) {
                Archive::KeyRecord& key = t.keys[n];
                key.time = r.ReadFloat();
                key.position.x = r.ReadFloat();
                key.position.y = r.ReadFloat();
                key.position.z = r.ReadFloat();
                key.rotation.x = r.ReadFloat();
                key.rotation.y = r.ReadFloat();
                key.rotation.z = r.ReadFloat();
                key.rotation.w = r.ReadFloat();
                const GQuaternion& q = key.rotation;
                // Squared again, with twice the room given to instance rotations: 0.004 here is
                // about 0.002 of the length itself.
                const float length = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
                if (!r.Ok() || !Finite(key.time) || !Finite(key.position.x) || !Finite(key.position.y) ||
                    !Finite(key.position.z) || !Finite(length) || !(std::fabs(length - 1.0f) <= 4e-3f) ||
                    !(key.time >= before) || !(key.time <= t.end))
                    return Fail(error, r,
                                which + " key " + std::to_string(n) +
                                    " (finite, its time rising within the track's, a rotation of length 1)");
                before = key.time;
            }
        }
    }
    // One entry for each animator, in the same order. The file gives no count of its own for them.
    out.animatorPlays.resize(out.animators.size());
    for (size_t i = 0; i < out.animatorPlays.size(); ++i) {
        Archive::Contents::AnimatorPlay& play = out.animatorPlays[i];
        const std::string which = "animator " + std::to_string(i) + " \"" + out.animators[i] + "\"";
        play.mode = r.ReadU8();
        if (!r.Ok() || play.mode > 2) return Fail(error, r, which + " play mode");
        // The two lists are written alike, so one loop reads both; they differ in what they index,
        // targets naming objects and clips naming animations.
        for (std::vector<uint32_t>* list : {&play.targets, &play.clips}) {
            const bool targets = list == &play.targets;
            const size_t limit = targets ? out.objects.size() : out.animations.size();
            const uint16_t count = r.ReadU16();
            if (!r.Ok() || count > Archive::kMaxTracks || size_t(count) * 4 > r.Remaining())
                return Fail(error, r, which + (targets ? " target count" : " clip count"));
            list->resize(count);
            for (uint32_t& index : *list) {
                index = r.ReadU32();
                if (!r.Ok() || index >= limit)
                    return Fail(error, r,
                                which + (targets ? " target object " : " clip ") + std::to_string(index) +
                                    " not in the list");
            }
        }
        // Now the target numbers of the tracks can be checked. An animator with two targets may
        // play clips whose tracks name 0 and 1; a track naming 2 refuses the archive. Both lists
        // must have been read in full first.
        for (uint32_t clip : play.clips)
            for (const Archive::TrackRecord& t : out.animations[clip].tracks)
                if (t.target >= play.targets.size())
                    return Fail(error, r,
                                which + " plays \"" + out.animations[clip].name + "\", whose track moves its target " +
                                    std::to_string(t.target) + " of " + std::to_string(play.targets.size()));
    }
    return true;
}

} // namespace

// Fills `out` from the bytes and returns true only when the records account for every one of them.
// `out` is emptied at the start and filled as reading goes on, so after a failure it may hold part
// of an archive and should not be used. LoadWorld, LoadTextureList and CDX9Archive::LoadToMemory
// all come through here.
bool Archive::Parse(const void* data, size_t size, Contents& out, std::string* error)
{
    out = Contents();
    ByteReader r(data, size);
    char magic[4] = {};
    r.ReadBytes(magic, 4);
    // Input shorter than four bytes leaves the reader in its failed state and ends here too, with
    // the same message.
    if (!r.Ok() || std::memcmp(magic, "QBIN", 4) != 0) return Fail(error, "not an archive");
    const uint16_t version = r.ReadU16();
    const uint16_t kind = r.ReadU16();
    // Versions are accepted one by one, not as a range, because the tests further on only ask for
    // "at least" and would take an unknown newer version for the newest known one.
    if (version != kVersion && version != kVersionPlacedObjects && version != kVersionGeometry &&
        version != kVersionAnimations && version != kVersionInstances && version != kVersionKeys)
        return Fail(error, r, "unknown version " + std::to_string(version));
    if (kind != kKindWorld && kind != kKindTextures) return Fail(error, r, "unknown kind " + std::to_string(kind));
    // A later version keeps what the earlier ones added, so each addition is tested with "at
    // least". This one gives meshes a material and a box, objects their mesh lists, and properties
    // a type.
    const bool placed = version >= kVersionPlacedObjects;
    const bool geometry = version >= kVersionGeometry;
    out.kind = eKind(kind);
    out.version = version;
    uint32_t count = 0;
    // The smallest texture takes 18 bytes: an empty name (2) and four 32-bit numbers (16). With
    // version 3 a record is longer, but the minimum still holds.
    if (!ReadListCount(r, 18, count, "texture", error)) return false;
    out.textures.resize(count);
    for (TextureRecord& t : out.textures) {
        if (!ReadText(r, t.name)) return Fail(error, r, "texture name");
        t.width = r.ReadU32();
        t.height = r.ReadU32();
        t.levels = r.ReadU32();
        t.format = r.ReadU32();
        if (!r.Ok()) return Fail(error, r, "texture record");
        // 16384 is 2 to the 14th, so halving it down to 1 takes 14 steps and the longest chain has
        // 15 levels. Neither edge can be zero, which the size sums in ReadPixels need.
        if (t.width == 0 || t.height == 0 || t.width > 16384 || t.height > 16384 || t.levels == 0 || t.levels > 15)
            return Fail(error, r, "texture size");
        if (geometry && !ReadPixels(r, t, error)) return false;
    }
    if (kind == kKindWorld) {
        if (!ReadListCount(r, 6, count, "material", error)) return false;
        out.materials.resize(count);
        for (MaterialRecord& m : out.materials) {
            if (!ReadText(r, m.name)) return Fail(error, r, "material name");
            m.texture = r.ReadI32();
            // -1 means no texture; other negative numbers are refused.
            if (!r.Ok() || m.texture < -1 || m.texture >= int32_t(out.textures.size()))
                return Fail(error, r, "material texture");
            if (geometry && !ReadMaterialV3(r, m, out.textures.size(), error)) return false;
        }
        // With placed objects a mesh takes at least 31 bytes: an empty name (2), its material (4),
        // the box flag (1) and six box floats (24). Before that version it is a name alone.
        if (!ReadListCount(r, placed ? 31 : 2, count, "mesh", error)) return false;
        out.meshes.resize(count);
        for (MeshRecord& m : out.meshes) {
            if (!ReadText(r, m.name)) return Fail(error, r, "mesh name");
            if (!placed) continue;
            m.material = r.ReadI32();
            if (!r.Ok() || m.material < -1 || m.material >= int32_t(out.materials.size()))
                return Fail(error, r, "mesh material");
            m.hasBox = r.ReadU8() != 0;
            // The six floats are in the file even when the flag says there is no box, so they are
            // read either way; skipping them would shift everything after.
            float box[6];
            for (float& v : box) v = r.ReadFloat();
            m.box.min = GVector3{box[0], box[1], box[2]};
            m.box.max = GVector3{box[3], box[4], box[5]};
            if (!r.Ok()) return Fail(error, r, "mesh record");
            if (geometry && !ReadGeometry(r, m, error)) return false;
        }
        // The smallest object takes 97 bytes: name (2), parent (4), matrix (64), box flag (1), box
        // (24) and property count (2). Placed objects add a mesh count of 2 bytes, which makes 99.
        if (!ReadListCount(r, placed ? 99 : 97, count, "object", error)) return false;
        out.objects.resize(count);
        // Levels of each object's hierarchy (1 for a top object): a parent always comes
        // before its children, so one pass knows them all.
        std::vector<uint32_t> depths(count);
        for (size_t i = 0; i < out.objects.size(); ++i) {
            ObjectRecord& o = out.objects[i];
            if (!ReadText(r, o.name)) return Fail(error, r, "object name");
            o.parent = r.ReadI32();
            // A parent must have a smaller index than its child, or be -1 for none. That rules out
            // cycles, gives `depths` its value for the parent in time, and lets Build attach each
            // child to an object it has already made.
            if (o.parent < -1 || o.parent >= int32_t(i))
                return Fail(error, r, "object " + std::to_string(i) + " parent " + std::to_string(o.parent));
            // A top object has depth 1, its child 2, its grandchild 3. The limit keeps the
            // hierarchy from growing deeper than kMaxDepth.
            depths[i] = o.parent < 0 ? 1 : depths[size_t(o.parent)] + 1;
            if (depths[i] > kMaxDepth)
                return Fail(error, r,
                            "object " + std::to_string(i) + " deeper than " + std::to_string(kMaxDepth) + " levels");
            for (auto& row : o.matrix.m)
                for (float& v : row) v = r.ReadFloat();
            o.hasBox = r.ReadU8() != 0;
            float box[6];
            for (float& v : box) v = r.ReadFloat();
            o.box.min = GVector3{box[0], box[1], box[2]};
            o.box.max = GVector3{box[3], box[4], box[5]};
            uint16_t props = r.ReadU16();
            // Four bytes is the least a property takes in either form: an empty name and an empty
            // text without a type byte, or an empty name, a type and a yes/no byte with one.
            if (!r.Ok() || size_t(props) * 4 > r.Remaining()) return Fail(error, r, "object record");
            if (props > kMaxProperties)
                return Fail(error, r,
                            "object " + std::to_string(i) + " property count " + std::to_string(props) + " above " +
                                std::to_string(kMaxProperties));
            o.properties.resize(props);
            for (PropertyRecord& p : o.properties) {
                if (!ReadText(r, p.name)) return Fail(error, r, "object property");
                // Before placed objects a property had no type byte, and each one is text.
                const uint8_t type = placed ? r.ReadU8() : uint8_t(kValueText);
                if (!r.Ok()) return Fail(error, r, "object property");
                // Stored before it is known to be valid; a type that none of the branches below
                // handles fails in the last one.
                p.type = eValue(type);
                if (type == kValueText) {
                    if (!ReadText(r, p.value)) return Fail(error, r, "object property");
                } else if (type == kValueNumber) {
                    p.number = r.ReadFloat();
                    if (!r.Ok() || !std::isfinite(p.number))
                        return Fail(error, r, "object " + std::to_string(i) + " property \"" + p.name + "\" not a finite number");
                } else if (type == kValueBool) {
                    const uint8_t flag = r.ReadU8();
                    if (!r.Ok() || flag > 1) return Fail(error, r, "object " + std::to_string(i) + " property \"" + p.name + "\" not a yes/no");
                    // A yes/no shares the number field as 0 or 1, and is read back by comparing
                    // with zero.
                    p.number = float(flag);
                } else {
                    return Fail(error, r, "object " + std::to_string(i) + " property \"" + p.name + "\" of unknown type " + std::to_string(type));
                }
            }
            // The oldest version ends an object here, without a mesh list.
            if (!placed) continue;
            const uint16_t meshes = r.ReadU16();
            if (!r.Ok() || size_t(meshes) * 4 > r.Remaining()) return Fail(error, r, "object meshes");
            if (meshes > kMaxObjectMeshes)
                return Fail(error, r,
                            "object " + std::to_string(i) + " mesh count " + std::to_string(meshes) + " above " +
                                std::to_string(kMaxObjectMeshes));
            o.meshes.resize(meshes);
            for (uint32_t& m : o.meshes) {
                m = r.ReadU32();
                // The mesh list has been read in full by now, so its length is the limit.
                // ReadInstances uses these numbers as positions without testing them again.
                if (!r.Ok() || m >= out.meshes.size())
                    return Fail(error, r, "object " + std::to_string(i) + " mesh " + std::to_string(m) + " not in the list");
            }
        }
    }
    // These blocks follow in the order of the versions that brought them, and the last needs the
    // others: ReadKeysAndPlays walks the tracks and animators that ReadAnimations filled and
    // checks against the objects.
    if (kind == kKindWorld && version >= kVersionAnimations && !ReadAnimations(r, out, error)) return false;
    if (kind == kKindWorld && version >= kVersionInstances && !ReadInstances(r, out, error)) return false;
    if (kind == kKindWorld && version >= kVersionKeys && !ReadKeysAndPlays(r, out, error)) return false;
    if (!r.Ok()) return Fail(error, r, "truncated");
    // Bytes left over mean that the counts and the data disagree, even though each record looked
    // right by itself.
    if (r.Remaining() != 0) return Fail(error, r, "bytes after the last record");
    return true;
}

// Picks the oldest version that can hold the contents, but not one older than they came with.
// Tests run from the newest version down, so the first match is the highest one needed: contents
// with both texture pixels and instanced objects give kVersionInstances, as copies are asked about
// before pixels.
uint16_t Archive::VersionFor(const Contents& c)
{
    if (c.version == kVersionKeys) return kVersionKeys;
    // The world's lists count only for a world, since Write puts nothing but the textures into an
    // archive of another kind.
    if (c.kind == kKindWorld) {
        for (const AnimationRecord& a : c.animations)
            for (const TrackRecord& t : a.tracks)
                if (!t.keys.empty()) return kVersionKeys;
        // A play still at its defaults loses nothing when left out, so it does not ask for the
        // newest version.
        for (const Contents::AnimatorPlay& p : c.animatorPlays)
            if (p.mode != 0 || !p.targets.empty() || !p.clips.empty()) return kVersionKeys;
    }
    if (c.version == kVersionInstances) return kVersionInstances;
    if (c.kind == kKindWorld)
        for (const ObjectRecord& o : c.objects)
            if (!o.instances.empty()) return kVersionInstances;
    if (c.version == kVersionAnimations) return kVersionAnimations;
    if (c.kind == kKindWorld && (!c.animations.empty() || !c.animators.empty())) return kVersionAnimations;
    if (c.version == kVersionGeometry) return kVersionGeometry;
    // Outside the test for a world, because texture lists carry pixels too.
    for (const TextureRecord& t : c.textures)
        if (!t.pixels.empty()) return kVersionGeometry;
    if (c.kind == kKindWorld) {
        for (const MaterialRecord& m : c.materials)
            if (!m.effect.empty() || !m.technique.empty() || m.renderFlags || !m.params.empty() || !m.textures.empty())
                return kVersionGeometry;
        for (const MeshRecord& m : c.meshes)
            if (m.primitiveType != 0) return kVersionGeometry;
    }
    if (c.version == kVersionPlacedObjects) return kVersionPlacedObjects;
    // Past this point only meshes and objects can ask for more, and other kinds have none.
    if (c.kind != kKindWorld) return kVersion;
    for (const MeshRecord& m : c.meshes)
        if (m.material >= 0 || m.hasBox) return kVersionPlacedObjects;
    for (const ObjectRecord& o : c.objects) {
        if (!o.meshes.empty()) return kVersionPlacedObjects;
        // Text is the only property the oldest version can store; a number or a yes/no needs the
        // type byte.
        for (const PropertyRecord& p : o.properties)
            if (p.type != kValueText) return kVersionPlacedObjects;
    }
    return kVersion;
}

// The counterpart of Parse: each field goes out in the order and width in which Parse reads it, so
// a change on one side needs the same change on the other. The records are written as they stand,
// and keeping them within the limits Parse tests is up to whoever filled them.
std::vector<uint8_t> Archive::Write(const Contents& c)
{
    const uint16_t version = VersionFor(c);
    const bool placed = version >= kVersionPlacedObjects;
    const bool geometry = version >= kVersionGeometry;
    std::vector<uint8_t> b = {'Q', 'B', 'I', 'N'};
    PutU16(b, version);
    PutU16(b, uint16_t(c.kind));
    PutU32(b, uint32_t(c.textures.size()));
    for (const TextureRecord& t : c.textures) {
        PutText(b, t.name);
        PutU32(b, t.width);
        PutU32(b, t.height);
        PutU32(b, t.levels);
        PutU32(b, t.format);
        if (!geometry) continue;
        // The flag ReadPixels expects. There is no level count beside it: the reader takes that
        // from `levels`, so `pixels` must be empty or have one entry for each level.
        b.push_back(t.pixels.empty() ? 0 : 1);
        for (const std::vector<uint8_t>& level : t.pixels) {
            PutU32(b, uint32_t(level.size()));
            b.insert(b.end(), level.begin(), level.end());
        }
    }
    if (c.kind == kKindWorld) {
        PutU32(b, uint32_t(c.materials.size()));
        for (const MaterialRecord& m : c.materials) {
            PutText(b, m.name);
            // The cast keeps the bits: -1, for no texture, goes out as four FF bytes and is -1
            // again when read as signed. The same goes for a mesh's material and an object's
            // parent.
            PutU32(b, uint32_t(m.texture));
            if (!geometry) continue;
            PutText(b, m.effect);
            PutText(b, m.technique);
            PutU32(b, m.renderFlags);
            PutU16(b, uint16_t(m.params.size()));
            for (const ParamRecord& p : m.params) {
                PutText(b, p.semantic);
                PutU16(b, uint16_t(p.values.size()));
                for (float v : p.values) PutF32(b, v);
            }
            PutU16(b, uint16_t(m.textures.size()));
            for (const TextureBinding& t : m.textures) {
                PutText(b, t.semantic);
                PutU32(b, t.texture);
            }
        }
        PutU32(b, uint32_t(c.meshes.size()));
        for (const MeshRecord& m : c.meshes) {
            PutText(b, m.name);
            if (!placed) continue;
            PutU32(b, uint32_t(m.material));
            b.push_back(m.hasBox ? 1 : 0);
            for (float v : {m.box.min.x, m.box.min.y, m.box.min.z, m.box.max.x, m.box.max.y, m.box.max.z}) PutF32(b, v);
            if (!geometry) continue;
            b.push_back(m.primitiveType);
            // Nothing follows the zero type, just as ReadGeometry reads nothing after it.
            if (m.primitiveType == 0) continue;
            b.push_back(uint8_t(m.layout.size()));
            // The elements' offsets are left out, since ReadGeometry works them out from the order
            // and size of the elements. A layout with gaps between its elements would not come
            // back the same.
            for (const SVertexElement& e : m.layout) {
                b.push_back(e.type);
                b.push_back(e.usage);
                b.push_back(e.usageIndex);
            }
            PutU32(b, m.vertexCount);
            // No byte length goes with the vertices; the reader expects exactly the count times
            // the stride of the layout above.
            b.insert(b.end(), m.vertices.begin(), m.vertices.end());
            b.push_back(m.indexSize);
            PutU32(b, m.indexCount);
            b.insert(b.end(), m.indices.begin(), m.indices.end());
        }
        PutU32(b, uint32_t(c.objects.size()));
        for (const ObjectRecord& o : c.objects) {
            PutText(b, o.name);
            PutU32(b, uint32_t(o.parent));
            for (const auto& row : o.matrix.m)
                for (float v : row) PutF32(b, v);
            b.push_back(o.hasBox ? 1 : 0);
            // Written with or without a box, as the reader takes the six floats in both cases.
            for (float v : {o.box.min.x, o.box.min.y, o.box.min.z, o.box.max.x, o.box.max.y, o.box.max.z}) PutF32(b, v);
            PutU16(b, uint16_t(o.properties.size()));
            for (const PropertyRecord& p : o.properties) {
                PutText(b, p.name);
                if (placed) b.push_back(uint8_t(p.type));
                // The tests for `placed` guard the oldest form, which holds text alone. VersionFor
                // chooses that version for a world only when all properties are text, so no number
                // is lost through the last branch.
                if (p.type == kValueNumber && placed) PutF32(b, p.number);
                else if (p.type == kValueBool && placed) b.push_back(p.number != 0.0f ? 1 : 0);
                else PutText(b, p.value);
            }
            if (!placed) continue;
            PutU16(b, uint16_t(o.meshes.size()));
            for (uint32_t m : o.meshes) PutU32(b, m);
        }
        if (version >= kVersionAnimations) {
            PutU32(b, uint32_t(c.animations.size()));
            for (const AnimationRecord& a : c.animations) {
                PutText(b, a.name);
                for (float v : {a.length, a.start, a.end}) PutF32(b, v);
                PutU16(b, uint16_t(a.tracks.size()));
                for (const TrackRecord& t : a.tracks) {
                    PutU32(b, t.target);
                    PutF32(b, t.start);
                    PutF32(b, t.end);
                }
            }
            PutU32(b, uint32_t(c.animators.size()));
            for (const std::string& name : c.animators) PutText(b, name);
        }
        if (version >= kVersionInstances) {
            // Only objects with copies are listed, each with its index, so they have to be counted
            // before the first is written.
            uint32_t instanced = 0;
            for (const ObjectRecord& o : c.objects) instanced += o.instances.empty() ? 0 : 1;
            PutU32(b, instanced);
            for (size_t i = 0; i < c.objects.size(); ++i) {
                const std::vector<InstanceRecord>& copies = c.objects[i].instances;
                if (copies.empty()) continue;
                PutU32(b, uint32_t(i));
                PutU32(b, uint32_t(copies.size()));
                for (const InstanceRecord& n : copies)
                    for (float v : {n.position.x, n.position.y, n.position.z, n.rotation.x, n.rotation.y, n.rotation.z,
                                    n.rotation.w, n.scale})
                        PutF32(b, v);
            }
        }
        if (version >= kVersionKeys) {
            // Goes over clips and tracks in the same order as the animation block above; the
            // reader matches keys to tracks by that order alone.
            for (const AnimationRecord& a : c.animations)
                for (const TrackRecord& t : a.tracks) {
                    PutU16(b, uint16_t(t.keys.size()));
                    for (const KeyRecord& k : t.keys)
                        for (float v : {k.time, k.position.x, k.position.y, k.position.z, k.rotation.x, k.rotation.y,
                                        k.rotation.z, k.rotation.w})
                            PutF32(b, v);
                }
            for (size_t i = 0; i < c.animators.size(); ++i) {
                // There may be fewer plays than animators, for instance none in contents read from
                // a version before 6. An animator without one is written with mode 0 and two empty
                // lists, because the reader expects an entry for each.
                const Contents::AnimatorPlay none;
                const Contents::AnimatorPlay& p = i < c.animatorPlays.size() ? c.animatorPlays[i] : none;
                b.push_back(p.mode);
                PutU16(b, uint16_t(p.targets.size()));
                for (uint32_t t : p.targets) PutU32(b, t);
                PutU16(b, uint16_t(p.clips.size()));
                for (uint32_t clip : p.clips) PutU32(b, clip);
            }
        }
    }
    return b;
}

namespace {
// The edge length from which textures lose their first level; 0 turns that off.
std::atomic<uint32_t> g_skippedMipmapSize{0};
// Guards g_textureCounts, whose width and height belong together and must change as a pair.
std::mutex g_textureCountsLock;
CDX9Archive::STextureCounts g_textureCounts;
} // namespace

// Appends one texture for each record, in order, so that with an empty `out` a texture's position
// equals its record's index; materials find their textures that way. It stops with false at the
// first texture that cannot be created, leaving the earlier ones in `out`.
bool Archive::BuildTextures(const Contents& contents, std::vector<ITexture*>& out)
{
    // Read once for the whole list, so its textures are all held to one limit even if the setting
    // changes meanwhile.
    const uint32_t skipFrom = g_skippedMipmapSize.load(std::memory_order_relaxed);
    for (const TextureRecord& t : contents.textures) {
        auto* texture = static_cast<CTexture2D*>(CTextureManager::Create(kClassTexture2D));
        if (!texture) return false;
        // Lower texture detail: a texture that large, with a smaller level to stand in for
        // its first, is made from its second level on (half as wide and high).
        const bool drop = skipFrom > 0 && std::max(t.width, t.height) >= skipFrom && t.levels > 1 &&
                          t.pixels.size() != 1;
        // With a limit of 1024, a 2048 by 512 texture of 12 levels becomes 1024 by 256 with 11. A
        // texture with a single level stays whole, as there is nothing smaller to take its place.
        const uint32_t first = drop ? 1u : 0u;
        // An edge that is already 1 would be halved to 0, so it is held at 1: 2048 by 1 becomes
        // 1024 by 1.
        const uint32_t width = std::max(1u, t.width >> first), height = std::max(1u, t.height >> first);
        texture->Create(width, height, t.levels - first, t.format, 0, 0, 0, 0, 0);
        texture->SetNameId(Hash64(t.name.c_str(), t.name.size()));
        for (uint32_t level = first; level < t.pixels.size(); ++level) {
            // Levels are counted from `first` in the record but from 0 in the texture: when the
            // first is dropped, record level 1 fills texture level 0. Without pixels in the record
            // the loop does not run.
            void* bytes = texture->LockLevel(level - first);
            if (!bytes) continue;
            // Copied only when both sides agree on the level's size, so the copy stays within the
            // locked block. The level is unlocked whether or not anything was copied.
            if (texture->GetLevelBytes(level - first) == t.pixels[level].size())
                std::memcpy(bytes, t.pixels[level].data(), t.pixels[level].size());
            texture->UnlockLevel(level - first);
        }
        {
            std::lock_guard<std::mutex> hold(g_textureCountsLock);
            ++g_textureCounts.built;
            if (drop) ++g_textureCounts.dropped;
            // The largest is judged by area, among textures that still have more than one level.
            // The product is taken in 64 bits. Of equal areas the first one built stays.
            if (t.levels - first > 1 &&
                uint64_t(width) * height > uint64_t(g_textureCounts.largestWidth) * g_textureCounts.largestHeight) {
                g_textureCounts.largestWidth = width;
                g_textureCounts.largestHeight = height;
            }
        }
        out.push_back(texture);
    }
    return true;
}

namespace {

// The material's effect, technique, values and textures as the archive gives them.
void SetUpMaterial(Material& material, const Archive::MaterialRecord& m, const std::vector<ITexture*>& textures)
{
    // Nothing below gives up on the material: an effect or technique that cannot be found is
    // logged, and the parameters and textures are set all the same.
    material.SetRenderFlags(m.renderFlags);
    if (!m.effect.empty()) {
        TString why;
        CEffect* effect = CEffect::LoadFromFile(m.effect.c_str(), &why);
        if (effect) {
            material.SetEffect(effect);
            // Drops the reference that came with LoadFromFile, which must wait until SetEffect has
            // been given the effect. The material still uses it in the next step.
            ObjectRef::Release(effect);
            if (!m.technique.empty() && !material.SetTechniqueByName(m.technique.c_str()))
                s_archiveLog.Log(2, "material \"%s\": no technique \"%s\" in %s", m.name.c_str(), m.technique.c_str(),
                                 m.effect.c_str());
        } else {
            s_archiveLog.Log(2, "material \"%s\": %s", m.name.c_str(), why.c_str());
        }
    }
    for (const Archive::ParamRecord& p : m.params) {
        // Made from the name first and replaced when the name is in the table of built-in
        // parameters. The name decides which pair of calls is used below, the ones for known or
        // for unknown parameters.
        Graphics::ParamSemantic semantic(p.semantic.c_str());
        bool known = false;
        for (uint32_t i = 0; i < g_uiInternalMaterialParamCount; ++i)
            if (p.semantic == g_aInternalMaterialParamDesc[i].name) {
                semantic = g_aInternalMaterialParamDesc[i].semantic;
                known = true;
            }
        // A value the effect does not declare is kept all the same, in a parameter of its size.
        const uint32_t bytes = uint32_t(p.values.size() * 4);
        // Up to 16 bytes the size is kept, above that it is rounded up to whole blocks of 16.
        // Three floats stay at 12 bytes, while five floats, 20 bytes, get (20 + 15) / 16 * 16 =
        // 32.
        const uint32_t size = bytes <= 16 ? bytes : (bytes + 15) / 16 * 16;
        // A parameter is added only when the material does not have it yet, and its value is set
        // only if one of the two succeeded. Only the bytes the archive gave are passed on, not the
        // rounded size.
        if (known && (material.HasParam(semantic) || material.AddParam(semantic, size)))
            material.SetParamRaw(semantic, p.values.data(), bytes);
        else if (!known && (material.HasUnknownParam(semantic) || material.AddUnknownParam(semantic, size)))
            material.SetUnknownParamRaw(semantic, p.values.data(), bytes);
    }
    for (const Archive::TextureBinding& b : m.textures) {
        // An index outside the list gives a null texture here. Parse refuses such an index, but
        // contents can also be filled by hand.
        ITexture* texture = b.texture < textures.size() ? textures[b.texture] : nullptr;
        bool known = false;
        for (uint32_t i = 0; i < g_uiMaterialResourceCount; ++i) {
            // The loop goes on after a match, so a name that stands in the table more than once
            // sets every slot listed under it.
            if (b.semantic != g_aMaterialResourceDesc[i].name) continue;
            known = true;
            material.AddResourceSlot(g_aMaterialResourceDesc[i].semantic);
            material.SetResource(g_aMaterialResourceDesc[i].semantic, texture);
        }
        if (!known) material.SetUnknownResource(Graphics::ParamSemantic(b.semantic.c_str()), texture);
    }
}

// The mesh's vertex and index buffers from its geometry (checked when it was read); the
// bytes are taken from `vertexBytes` and `indexBytes` when given, else copied.
void MakeGeometry(CMesh& mesh, const Archive::MeshRecord& m, std::vector<uint8_t>* vertexBytes,
                  std::vector<uint8_t>* indexBytes)
{
    // A copy, because the stored layout has no end marker and Create takes the elements as a bare
    // pointer without a count.
    std::vector<SVertexElement> elements = m.layout;
    elements.push_back({0, CVertexDeclaration::kTypeEnd, 255, 0});
    // Holds the bytes when the record has to stay as it is. It serves the vertices first and then
    // the indices, which works because the vertex buffer has been created by the time it is filled
    // again.
    std::vector<uint8_t> copy;
    if (!vertexBytes) vertexBytes = &(copy = m.vertices);
    IVertexBuffer* vertices = CVertexBufferManager::Create(0, m.vertexCount, elements.data(), 0, vertexBytes);
    if (!vertices) return;
    mesh.SetType(m.primitiveType);
    mesh.AddVertexBuffer(vertices);
    // The reference from Create is given up once the mesh has been handed the buffer; the index
    // buffer below is treated the same way.
    ObjectRef::Release(vertices);
    // Without indices the vertices are drawn in order, so the primitive count comes from the
    // vertex count: a type that takes three vertices for each triangle makes two out of six.
    if (m.indexSize == 0 || m.indexCount == 0) {
        mesh.SetGeometry(m.primitiveType, m.vertexCount, m.vertexCount, CMesh::CountPrimitives(m.primitiveType, m.vertexCount));
        mesh.SetIndexBuffer(0);
        return;
    }
    if (!indexBytes) indexBytes = &(copy = m.indices);
    IIndexBuffer* indices = CIndexBufferManager::Create(
        0, m.indexCount, 0, m.indexSize == 4 ? IIndexBuffer::kFormatIndex32 : IIndexBuffer::kFormatIndex16, indexBytes);
    if (!indices) return;
    mesh.AddIndexBuffer(indices);
    ObjectRef::Release(indices);
}

// Whether the object's properties ask for a tessellation controller (the bool true).
bool TessellatedPatchAsked(const Archive::ObjectRecord& o)
{
    // The first property of that name decides, and it must be a yes/no: a text or a number under
    // the name does not count as asking.
    for (const Archive::PropertyRecord& p : o.properties)
        if (p.name == TessellatedHMeshController::kPropertyName) return p.type == Archive::kValueBool && p.number != 0.0f;
    return false;
}

// An instanced object: an instancing model whose one level holds the object's meshes, drawn
// once per copy from both of its instance buffers (the copies never move, so the buffer
// drawn and the one written hold the same). Each mesh draws from the buffer from the start,
// so that its vertex layout takes in the copies' stream.
CObject3d* MakeInstanced(const Archive::ObjectRecord& o, const std::vector<CMesh*>& meshes)
{
    auto* model = new CInstancingLODModel3d();
    // Names exactly the fields filled for each copy below; a field added there needs its flag
    // here.
    constexpr uint32_t kFormat = InstanceData::kTranslation | InstanceData::kRotation | InstanceData::kUniformScale;
    // The meshes level after level as the object's properties group them (read and checked
    // with the copies), all at level 0 without levels.
    InstanceLevels levels;
    // The reason is not reported, since ReadInstances has already refused an archive whose levels
    // do not fit. Contents that did not come through Parse fall back to one level with all the
    // meshes.
    std::string unused;
    if (!ReadInstancedLevels(o, levels, unused)) levels = InstanceLevels();
    uint32_t level = 0;
    // `levelEnd` is the first mesh position that no longer belongs to the level. For levels of 2,
    // 1 and 3 meshes it goes 2, 3, 6: positions 0 and 1 are level 0, position 2 is level 1, and 3
    // to 5 are level 2. The loop moves on by as many levels as needed, so an empty level is
    // stepped over.
    size_t levelEnd = levels.meshes.empty() ? o.meshes.size() : levels.meshes[0];
    for (size_t k = 0; k < o.meshes.size(); ++k) {
        while (k >= levelEnd && level + 1 < levels.meshes.size()) levelEnd += levels.meshes[++level];
        const uint32_t m = o.meshes[k];
        // A mesh that is not there is left out, but its position still counts, so the ones after
        // it keep their levels.
        if (m >= meshes.size()) continue;
        model->AddMesh(meshes[m]);
        model->AddLODMesh(level, meshes[m]);
    }
    model->SetLevelDistances(levels.distances);
    // Fills both instance buffers with the same copies, one on each round.
    for (bool previous : {false, true}) {
        CInstanceBuffer* buffer = model->GetInstanceBuffer(previous);
        if (!buffer) break;
        buffer->SetFormat(kFormat);
        std::vector<InstanceData>& entries = buffer->GetEntries();
        entries.resize(o.instances.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            entries[i].translation = o.instances[i].position;
            entries[i].rotation = o.instances[i].rotation;
            entries[i].uniformScale = o.instances[i].scale;
            // The copy's position in the archive's list, the same in both buffers.
            entries[i].instanceId = int32_t(i);
        }
    }
    // Until a camera chooses, every copy at the finest level.
    for (uint32_t l = 0; l < model->GetLODCount(); ++l) model->SetLevelInstances(l, 0, l == 0 ? uint32_t(o.instances.size()) : 0);
    for (uint32_t j = 0; j < model->GetNumLodMeshes(0); ++j) model->SetCurrentInstanceBufferRange(0, j);
    return model;
}

} // namespace

// Leaves the contents as they were, so they can be written or built again; vertex and index bytes
// are copied for the buffers.
CWorld* Archive::BuildWorld(const Contents& contents, uint32_t worldClassId)
{
    return Build(contents, worldClassId, nullptr);
}

// Hands the vertex and index bytes over to the buffers instead of copying them, so the contents
// should not be used for geometry afterwards.
CWorld* Archive::BuildWorld(Contents&& contents, uint32_t worldClassId)
{
    // The same object is passed twice: once to read from, once as the one whose bytes may be
    // taken.
    return Build(contents, worldClassId, &contents);
}

// Makes the live world list by list in the archive's order, keeping a vector for each kind so that
// an index in a record finds its object. `taken` is null or points to `contents` itself. Returns
// null when the world class cannot be created, otherwise a world with one reference for the
// caller.
CWorld* Archive::Build(const Contents& contents, uint32_t worldClassId, Contents* taken)
{
    CWorld* world = CWorldManager::Create(worldClassId);
    if (!world) return nullptr;
    // The reference the caller receives with the returned world.
    ObjectRef::AddRef(world);
    std::vector<ITexture*> textures;
    BuildTextures(contents, textures);
    for (ITexture* t : textures) world->GetTextureManager().Add(t);
    std::vector<Material*> materials;
    for (const MaterialRecord& m : contents.materials) {
        auto* material = new Material();
        // Names go into the world as 64-bit hashes, not as text, so whoever looks something up has
        // to hash the name in the same way.
        material->SetNameId(Hash64(m.name.c_str(), m.name.size()));
        SetUpMaterial(*material, m, textures);
        world->GetMaterialManager().Add(material);
        materials.push_back(material);
    }
    std::vector<CMesh*> meshes;
    for (const MeshRecord& m : contents.meshes) {
        auto* mesh = new CMesh();
        mesh->SetNameId(Hash64(m.name.c_str(), m.name.size()));
        if (m.material >= 0 && size_t(m.material) < materials.size()) mesh->SetMaterial(materials[size_t(m.material)]);
        if (m.hasBox) mesh->SetLocalBoundingBoxSingleInstance(m.box);
        if (m.primitiveType != 0) {
            // One mesh is added for each record, so the number made so far is this record's index.
            // `owned` and `m` are then the same record: MakeGeometry reads the counts and layout
            // from `m` while the byte vectors beside them may be emptied.
            MeshRecord* owned = taken ? &taken->meshes[meshes.size()] : nullptr;
            MakeGeometry(*mesh, m, owned ? &owned->vertices : nullptr, owned ? &owned->indices : nullptr);
        }
        world->GetMeshManager().Add(mesh);
        meshes.push_back(mesh);
    }
    std::vector<CObject3d*> objects;
    for (const ObjectRecord& o : contents.objects) {
        // An object with copies becomes an instancing model, which gets its meshes inside
        // MakeInstanced; that is why the mesh loop below leaves such objects out.
        CObject3d* object = o.instances.empty() ? new CObject3d() : MakeInstanced(o, meshes);
        const uint64_t id = Hash64(o.name.c_str(), o.name.size());
        // One hash serves as both ids. CAnimator::GetTargetId hands out the first of them, to find
        // the object of the same name in another world.
        object->SetId(id);
        object->SetNameId(id);
        object->SetLocalMatrix(o.matrix);
        if (o.hasBox) object->SetBoundingBox(o.box);
        for (const PropertyRecord& p : o.properties) {
            if (p.type == kValueNumber) object->SetProperty(p.name.c_str(), GVariant::FromFloat(p.number));
            else if (p.type == kValueBool) object->SetProperty(p.name.c_str(), GVariant::FromBool(p.number != 0.0f));
            else object->SetProperty(p.name.c_str(), GVariant::FromText(p.value));
        }
        // The meshes go in before a tessellation controller is attached below, as it has to find
        // them on the object.
        for (uint32_t m : o.meshes)
            if (m < meshes.size() && o.instances.empty()) object->AddMesh(meshes[m]);
        // A terrain patch whose sub-meshes its tessellation controller chooses.
        if (o.instances.empty() && TessellatedPatchAsked(o)) TessellatedHMeshController::AttachTo(object);
        // The parent is already in `objects`, because Parse accepts only parents with a smaller
        // index than their child.
        if (o.parent >= 0) objects[size_t(o.parent)]->AddChild(object);
        world->GetObjectManager().Add(object);
        objects.push_back(object);
    }
    std::vector<CAnimation*> clips;
    for (const AnimationRecord& a : contents.animations) {
        auto* animation = new CAnimation(a.length);
        animation->SetId(Hash64(a.name.c_str(), a.name.size()));
        // Set even when it covers the whole clip, so the clip goes by the archive's start and end
        // rather than by 0 and its length.
        animation->SetTimeRange(a.start, a.end);
        for (const TrackRecord& t : a.tracks) {
            std::vector<CAnimation::AnimKey> keys;
            keys.reserve(t.keys.size());
            for (const KeyRecord& k : t.keys) keys.push_back({k.time, k.position, k.rotation});
            // The target number is passed on unchanged: it is a position in an animator's target
            // list, not in the world's object list.
            animation->AddTrack(int(t.target), t.start, t.end, std::move(keys));
        }
        world->GetAnimationManager().Add(animation);
        clips.push_back(animation);
    }
    for (size_t i = 0; i < contents.animators.size(); ++i) {
        const std::string& name = contents.animators[i];
        auto* animator = new CAnimator();
        animator->SetId(Hash64(name.c_str(), name.size()));
        if (i < contents.animatorPlays.size()) {
            // The world's lists hold the targets and clips for as long as the animator lives.
            const Contents::AnimatorPlay& play = contents.animatorPlays[i];
            // Sets the mode without starting anything; the animator poses its targets only once
            // something has told it to play.
            animator->SetPlayMode(play.mode);
            // Targets are added in the archive's order, because a track names its target by
            // position in this list.
            for (uint32_t t : play.targets)
                if (t < objects.size()) animator->AddTarget(objects[t]);
            // Each clip is added at time 0, so it runs with the animator's own time. The order
            // matters when two clips move the same target, as the later one is applied last.
            for (uint32_t clip : play.clips)
                if (clip < clips.size()) animator->AddAnimation(clips[clip], 0.0f);
        }
        world->GetAnimatorManager().Add(animator);
    }
    // Gives up the references held since BuildTextures. It comes last because the materials were
    // set up from these pointers; from here on the textures live by the references others hold.
    for (ITexture* t : textures) ObjectRef::Release(t);
    return world;
}

// Returns a result code and writes `*world` only after a successful build; the caller then owns
// one reference to the world. A result forced by the hook comes back before anything is read and
// leaves `*world` as it was, even when that result is a success.
int Archive::LoadWorld(const void* data, size_t size, uint32_t worldClassId, CWorld** world)
{
    int forced = HookResult(false);
    if (forced >= 0) return forced;
    Contents contents;
    if (!Parse(data, size, contents, &m_lastError)) return kResultBadData;
    // Parse accepts both kinds, so a well-formed texture archive gets this far and has to be
    // turned away here.
    if (contents.kind != kKindWorld) {
        m_lastError = "archive holds textures, not a world";
        return kResultBadData;
    }
    // The contents are not needed again, so they are moved and large vertex and index runs are not
    // copied a second time.
    CWorld* built = BuildWorld(std::move(contents), worldClassId);
    if (!built) return kResultBadData;
    *world = built;
    return kResultOk;
}

// Accepts both kinds of archive: from a world it builds just the textures, though the whole
// archive still has to pass Parse. New textures are appended to `textures`, and a forced result
// leaves that list alone.
int Archive::LoadTextureList(const void* data, size_t size, std::vector<ITexture*>& textures)
{
    int forced = HookResult(false);
    if (forced >= 0) return forced;
    Contents contents;
    if (!Parse(data, size, contents, &m_lastError)) return kResultBadData;
    return BuildTextures(contents, textures) ? kResultOk : kResultBadData;
}

// A second registration under the same id replaces the first.
void Archive::RegisterType(uint32_t classId, const ObjectType& type)
{
    std::lock_guard<std::mutex> hold(TypeLock());
    Types()[classId] = type;
}

// Reads an archive holding a single object of a registered class. The object comes from the type's
// `create` and passes to the caller; on failure it is destroyed here and null is returned, with
// the reason in `error`.
void* Archive::LoadObject(const void* data, size_t size, uint32_t classId, std::string* error)
{
    ByteReader r(data, size);
    char magic[4] = {};
    r.ReadBytes(magic, 4);
    // The comma runs Fail for its message, discards its false and returns null; the failures below
    // do the same.
    if (!r.Ok() || std::memcmp(magic, "QBIN", 4) != 0) return Fail(error, "not an archive"), nullptr;
    const uint16_t version = r.ReadU16();
    const uint16_t kind = r.ReadU16();
    // An object archive has two versions. This one belongs to the header and must be kVersion, as
    // WriteObject writes it; `recordVersion` belongs to the class and is left to its `read` to
    // judge.
    if (version != kVersion) return Fail(error, "unknown version"), nullptr;
    if (kind != kKindObject) return Fail(error, "not an object archive"), nullptr;
    const uint32_t id = r.ReadU32();
    const uint32_t recordVersion = r.ReadU32();
    if (!r.Ok()) return Fail(error, "truncated"), nullptr;
    if (id != classId) return Fail(error, "object of another class"), nullptr;
    ObjectType type;
    {
        // The type is copied out so that the lock is free again before its functions run. A
        // `create` or `read` that registered a type itself would otherwise wait for ever on a lock
        // its own thread holds.
        std::lock_guard<std::mutex> hold(TypeLock());
        auto it = Types().find(id);
        if (it != Types().end()) type = it->second;
    }
    // An id that is not registered leaves `type` as it was constructed and ends here, as does a
    // type that lacks one of the three functions.
    if (!type.create || !type.destroy || !type.read) return Fail(error, "object of an unknown type"), nullptr;
    void* object = type.create();
    if (!object) return Fail(error, "out of memory"), nullptr;
    // The record gets a reader of its own over the rest of the bytes, so its state and what it
    // leaves over can be checked apart from the header.
    ByteReader record = r.Sub(r.Position(), r.Remaining());
    std::string why;
    // The record must be used up exactly: a `read` that reports success but stopped early or ran
    // past the end still counts as a failure.
    if (!type.read(object, record, recordVersion, &why) || !record.Ok() || record.Remaining() != 0) {
        type.destroy(object);
        // The reason given by `read` comes first; the general ones only fill in when it gave none.
        if (why.empty()) why = record.Ok() ? "bytes after the record" : "record truncated";
        return Fail(error, why.c_str()), nullptr;
    }
    return object;
}

// Puts a 16-byte header before the record: the four letters, header version (2), kind (2), class
// id (4) and the class's own record version (4). LoadObject reads these in the same order.
std::vector<uint8_t> Archive::WriteObject(uint32_t classId, uint32_t version, const std::vector<uint8_t>& record)
{
    std::vector<uint8_t> b = {'Q', 'B', 'I', 'N'};
    PutU16(b, kVersion);
    PutU16(b, kKindObject);
    PutU32(b, classId);
    PutU32(b, version);
    b.insert(b.end(), record.begin(), record.end());
    return b;
}

// Returns the hook that was set before, so a caller can put it back afterwards; null removes the
// hook.
Archive::ResultHook Archive::SetResultHook(ResultHook hook) { return g_resultHook.exchange(hook); }

int Archive::HookResult(bool inMemory)
{
    ResultHook hook = g_resultHook.load();
    // The loaders take only results of 0 and above as forced. The -1 for "no hook" therefore lets
    // the load go on, and a hook can return a negative number to do the same.
    return hook ? hook(inMemory) : -1;
}

// Reads an archive into this object's own contents without building anything. It answers 1 or 0
// instead of a result code, so a forced result is translated, and in that case the contents stay
// as they were.
int CDX9Archive::LoadToMemory(const void* data, size_t size)
{
    int forced = Archive::HookResult(true);
    if (forced >= 0) return forced == Archive::kResultOk ? 1 : 0;
    return Archive::Parse(data, size, m_contents, &m_lastError) ? 1 : 0;
}

// Applies to textures built from now on; those already built keep their levels.
void CDX9Archive::SkipTexture2dFirstMipmapLevel(uint32_t fromSize) { g_skippedMipmapSize = fromSize; }
uint32_t CDX9Archive::GetSkippedMipmapSize() { return g_skippedMipmapSize; }

CDX9Archive::STextureCounts CDX9Archive::GetTextureCounts()
{
    // Copied under the lock, so the counts and the largest size all belong to the same moment.
    std::lock_guard<std::mutex> hold(g_textureCountsLock);
    return g_textureCounts;
}

} // namespace ZUN
