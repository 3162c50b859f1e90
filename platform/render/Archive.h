// The engine's binary archives (".bin"): a prepared world (objects with their hierarchy,
// matrices, boxes and properties; materials; meshes; textures) or a list of textures.
//
// Layout, little-endian:
//   "QBIN", u16 version (1 to 6), u16 kind (1 world, 2 textures)
//   u32 texture count, each: text name, u32 width, u32 height, u32 levels, u32 format
//     version 3 also: u8 has pixels (0 or 1); with pixels, for each level from the largest:
//       u32 byte count (exactly the level's size in the format, TextureFormat.h), the bytes
//       (rows top-down, of texels or of 4 x 4 blocks)
//   world only:
//     u32 material count, each: text name, i32 texture index (-1 none)
//       version 3 also: text effect file (under "Media\Shaders"; empty: none), text
//         technique, u32 render flags,
//         u16 parameter count, each: text semantic name, u16 value count (1 to 256), that
//           many finite f32,
//         u16 texture count, each: text resource semantic name, u32 texture index
//     u32 mesh count, each: text name
//       version 2 and 3 also: i32 material index (-1 none), u8 has box, 6 f32 box
//       version 3 also: u8 primitive type (0: no geometry; 1 triangle list, 3 triangle strip,
//         4 line list, 5 line strip); with geometry:
//           u8 element count (1 to 16), each: u8 type, u8 usage, u8 usage index (laid out one
//             after another in that order: the vertex's layout, VertexDeclaration.h)
//           u32 vertex count (1 to kMaxVertices), the vertices (count x the layout's size)
//           u8 index size (0: none, the vertices drawn in order; 2 or 4), u32 index count,
//             the indices (each below the vertex count)
//     u32 object count, each: text name, i32 parent index (-1, or an earlier object),
//       16 f32 matrix (row by row), u8 has box, 6 f32 box (min xyz, max xyz),
//       u16 property count, each: text name, then
//         version 1: text value
//         version 2, 3: u8 value type (0 text, 1 number, 2 yes/no), then a text, a finite
//                       f32 or a u8 (0 or 1)
//       version 2, 3 also: u16 mesh count, each u32 index into the mesh list (the object
//         draws and collides with those meshes)
//   version 4, world only, also (after the objects):
//     u32 animation count, each: text name, f32 length, f32 start time, f32 end time (all
//       finite, 0 <= start <= end <= length <= kMaxAnimationLength), u16 track count (up to
//       kMaxTracks), each: u32 target index, f32 start time, f32 end time (finite, start <=
//       end)
//     u32 animator count, each: text name
//   version 5, world only, also: u32 instanced object count, each: u32 object index (each
//     object at most once), u32 instance count (1 to kMaxInstances), each instance: 3 f32
//     position, 4 f32 rotation (a quaternion x y z w of length 1 within 1e-3), f32 scale
//     (above 0, up to kMaxInstanceScale); all finite. Such an object is drawn once per
//     instance, each instance its meshes placed by its position, rotation and scale in the
//     object's own space; its meshes are its own (no other object has them).
//   version 6, world only, also (after the instanced objects): for each animation, each of
//     its tracks: u16 key count (up to kMaxKeys), each key: f32 time (rising or equal, within
//     the track's start and end), 3 f32 position, 4 f32 rotation (a quaternion x y z w of
//     length 1 within 2e-3); all finite. Then for each animator: u8 play mode (0 once, 1
//     looping, 2 backwards), u16 target count (up to kMaxTracks), each u32 object index; u16
//     clip count (up to kMaxTracks), each u32 animation index; every track of its clips
//     names one of its targets. A keyed track places its target's local matrix.
//   nothing after the last record
// A text is a u16 length and that many bytes (UTF-8, no terminator).
// Each list holds at most kMaxRecords records, an object at most kMaxProperties properties
// and kMaxObjectMeshes meshes, and a hierarchy is at most kMaxDepth objects deep.
// Versions 1 to 3 stay readable; an archive is written in the lowest version that holds
// its contents (6: keyed tracks or animators with targets or clips; 5: instanced objects; 4: animation clips or animators; 3: pixels, effects, geometry; 2: placed
// objects with their meshes, typed properties, shaped meshes), or the version it was read
// as.
// An object archive (kind 3) holds one object of a registered type instead:
//   u32 class id, u32 record version, then the record as the type reads it, to the end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/ByteReader.h"
#include "platform/engine/Math.h"
#include "platform/render/Frustum.h"
#include "platform/render/VertexDeclaration.h"

namespace ZUN {

class CWorld;
class ITexture;

class Archive {
public:
    // Result codes of a load: success, a device that cannot take the load now (fall back
    // to memory) and a load interrupted by the window losing focus.
    enum eResult : int { kResultOk = 0, kResultDeviceLost = 4, kResultInterrupted = 10, kResultBadData = 20 };
    enum eKind : uint16_t { kKindWorld = 1, kKindTextures = 2, kKindObject = 3 };
    static constexpr uint16_t kVersion = 1;
    static constexpr uint16_t kVersionPlacedObjects = 2;
    static constexpr uint16_t kVersionGeometry = 3;
    static constexpr uint16_t kVersionAnimations = 4;
    static constexpr uint16_t kVersionInstances = 5;
    static constexpr uint16_t kVersionKeys = 6;
    // The most keys one track holds.
    static constexpr uint32_t kMaxKeys = 4096;
    static constexpr uint32_t kMaxInstances = 4096;
    static constexpr float kMaxInstanceScale = 100.0f;
    // The longest clip in seconds and the most targets one clip moves.
    static constexpr float kMaxAnimationLength = 3600.0f;
    static constexpr uint32_t kMaxTracks = 256;
    // The most vertices of one mesh, elements of one layout, values of one parameter.
    static constexpr uint32_t kMaxVertices = 1u << 20;
    static constexpr uint32_t kMaxElements = 16;
    static constexpr uint32_t kMaxParamValues = 256;
    // Bounds on what one archive may hold. Loads run under the resources manager's load
    // lock, so a crafted file must not hold every other load for long; a stage's prepared
    // world has a few thousand objects a handful of levels deep. Objects are released
    // recursively down a hierarchy, so its depth must also fit the worker's stack.
    static constexpr uint32_t kMaxRecords = 1u << 18;
    static constexpr uint32_t kMaxDepth = 256;
    static constexpr uint32_t kMaxProperties = 256;
    static constexpr uint32_t kMaxObjectMeshes = 256;
    // The world class that loaded files go into.
    static constexpr uint32_t kFileWorldClassId = 0x2A22B0F8u;

    struct TextureRecord {
        std::string name;
        uint32_t width = 0, height = 0, levels = 1, format = 0;
        // Each level's bytes, largest first; empty: the texture comes without pixels.
        std::vector<std::vector<uint8_t>> pixels;
    };
    // A material's value of a parameter semantic ("Diffuse", or a name of its effect's own).
    struct ParamRecord {
        std::string semantic;
        std::vector<float> values;
    };
    // A texture of the list in a resource slot ("DiffuseMap", or a name of the effect's own).
    struct TextureBinding {
        std::string semantic;
        uint32_t texture = 0;
    };
    struct MaterialRecord {
        std::string name;
        int32_t texture = -1;
        std::string effect, technique;
        uint32_t renderFlags = 0;
        std::vector<ParamRecord> params;
        std::vector<TextureBinding> textures;
    };
    // A property's value as the object's keys hold it: a text, a number (the physics keys'
    // masses) or a yes/no (number 0 or 1).
    enum eValue : uint8_t { kValueText = 0, kValueNumber = 1, kValueBool = 2 };
    struct PropertyRecord {
        std::string name, value;
        eValue type = kValueText;
        float number = 0.0f;
    };
    // A mesh: its material and the local box of its geometry, which is what a placed
    // object's collision shape takes its size from.
    struct MeshRecord {
        std::string name;
        int32_t material = -1;
        bool hasBox = false;
        GBox box;
        // Geometry (primitive type 0: none): the vertex layout (offsets one after another,
        // ended by no end element), the vertices' bytes and the indices' bytes (index size 0:
        // none).
        uint8_t primitiveType = 0;
        std::vector<SVertexElement> layout;
        uint32_t vertexCount = 0;
        std::vector<uint8_t> vertices;
        uint8_t indexSize = 0;
        uint32_t indexCount = 0;
        std::vector<uint8_t> indices;
    };
    // One copy of an instanced object, in the object's own space.
    struct InstanceRecord {
        GVector3 position = {0.0f, 0.0f, 0.0f};
        GQuaternion rotation = GQuaternion::IDENTITY;
        float scale = 1.0f;
    };
    struct ObjectRecord {
        std::string name;
        int32_t parent = -1;
        GMatrix matrix;
        bool hasBox = false;
        GBox box;
        std::vector<PropertyRecord> properties;
        // Indices into the contents' meshes.
        std::vector<uint32_t> meshes;
        // Its copies (none: the object is drawn once, as placed).
        std::vector<InstanceRecord> instances;
    };
    // An animation clip (a crew member's reaction, say): the world's animators play it.
    struct KeyRecord {
        float time = 0.0f;
        GVector3 position = {0.0f, 0.0f, 0.0f};
        GQuaternion rotation = GQuaternion::IDENTITY;
    };
    struct TrackRecord {
        uint32_t target = 0;
        float start = 0.0f, end = 0.0f;
        // Where the track places its target (none: it only says when the target moves).
        std::vector<KeyRecord> keys;
    };
    struct AnimationRecord {
        std::string name;
        float length = 0.0f, start = 0.0f, end = 0.0f;
        std::vector<TrackRecord> tracks;
    };
    struct Contents {
        eKind kind = kKindWorld;
        // The version read; 0 writes the lowest version that holds the contents.
        uint16_t version = 0;
        std::vector<TextureRecord> textures;
        std::vector<MaterialRecord> materials;
        std::vector<MeshRecord> meshes;
        std::vector<ObjectRecord> objects;
        std::vector<AnimationRecord> animations;
        // The animators' names.
        std::vector<std::string> animators;
        // What each animator plays (version 6; empty, or one entry per animator): the
        // objects it moves, the clips it plays and how.
        struct AnimatorPlay {
            uint8_t mode = 0;
            std::vector<uint32_t> targets;
            std::vector<uint32_t> clips;
        };
        std::vector<AnimatorPlay> animatorPlays;
    };
    // The version Write uses for the contents.
    static uint16_t VersionFor(const Contents& contents);

    // False with a reason for damaged, truncated or inconsistent bytes.
    static bool Parse(const void* data, size_t size, Contents& out, std::string* error);
    static std::vector<uint8_t> Write(const Contents& contents);

    // Types an object archive can hold, created by class id. `read` fills a created object
    // from its record and answers false with a reason for damaged bytes; the object is then
    // destroyed.
    struct ObjectType {
        void* (*create)() = nullptr;
        void (*destroy)(void* object) = nullptr;
        bool (*read)(void* object, ByteReader& record, uint32_t version, std::string* error) = nullptr;
    };
    // A type already registered under the id is replaced.
    static void RegisterType(uint32_t classId, const ObjectType& type);
    // The object of an object archive holding the class; null with a reason when the bytes
    // are not one, hold another class, its type is not registered or its record is damaged.
    static void* LoadObject(const void* data, size_t size, uint32_t classId, std::string* error);
    // The bytes of an object archive around a record.
    static std::vector<uint8_t> WriteObject(uint32_t classId, uint32_t version, const std::vector<uint8_t>& record);

    // Engine objects from the contents. The world comes with one reference for the caller;
    // the textures with one each, with their pixels. Meshes get their buffers; materials load
    // their effects (an effect that cannot be loaded is logged and the material drawn without
    // it).
    static CWorld* BuildWorld(const Contents& contents, uint32_t worldClassId);
    // The same, the meshes' vertices and indices handed to their buffers instead of copied.
    static CWorld* BuildWorld(Contents&& contents, uint32_t worldClassId);
    static bool BuildTextures(const Contents& contents, std::vector<ITexture*>& out);

    // Streaming load of an archive's bytes: kResultOk with the world or the textures.
    int LoadWorld(const void* data, size_t size, uint32_t worldClassId, CWorld** world);
    int LoadTextureList(const void* data, size_t size, std::vector<ITexture*>& textures);
    const std::string& GetLastError() const { return m_lastError; }

    // Tests make the device answer chosen codes: the hook sees each streaming load and
    // answers the code to report instead, or -1 to load normally.
    using ResultHook = int (*)(bool inMemory);
    static ResultHook SetResultHook(ResultHook hook);
    static int HookResult(bool inMemory);

private:
    static CWorld* Build(const Contents& contents, uint32_t worldClassId, Contents* taken);

    std::string m_lastError;
};

// Settings of a streaming load.
class ArchiveLoadHelper {
public:
    void Set2DTextureSizeThreshold(uint32_t threshold) { m_threshold = threshold; }
    uint32_t Get2DTextureSizeThreshold() const { return m_threshold; }

private:
    uint32_t m_threshold = 0;
};

// The in-memory fallback: the archive's bytes are read whole into a block first.
class CDX9Archive {
public:
    explicit CDX9Archive(const char* name) : m_name(name ? name : "") {}
    // Textures of this size and larger are to lose their first mip level when loaded (lower
    // texture detail); 0 keeps every level.
    static void SkipTexture2dFirstMipmapLevel(uint32_t fromSize);
    static uint32_t GetSkippedMipmapSize();
    // 1 when the bytes are a loadable archive now held in memory.
    int LoadToMemory(const void* data, size_t size);
    const Archive::Contents& GetContents() const { return m_contents; }
    const std::string& GetLastError() const { return m_lastError; }

private:
    std::string m_name;
    Archive::Contents m_contents;
    std::string m_lastError;
};

} // namespace ZUN
