/*
 * Lights objects by their position along a track: keys sorted by position each hold a light probe
 * and six ambient colours, and the two keys around a position are blended and handed to the render
 * device. Keys come from an archive record in one of several versions, read through callbacks
 * registered with the archive under the class id. Reading checks counts, number ranges and key
 * order, and the search in Apply depends on that order. Scales, offsets and the period are set
 * separately from the keys, and Apply remembers its last key to shorten the next search.
 */
#include "libs/zunutils/SHAlongTrack.h"

#include <bit>
#include <cmath>

#include "libs/genericlib/LittleEndian.h"
#include "libs/genericlib/Memory.h"
#include "libs/iolib/EnFile.h"
#include "platform/engine/FilePaths.h"
#include "platform/render/Archive.h"
#include "platform/render/RenderDevice.h"

namespace {

constexpr ZUN::GVector3 kUnitScale{1.0f, 1.0f, 1.0f};
constexpr ZUN::GVector3 kNoOffset{0.0f, 0.0f, 0.0f};

// Returns false in every case, so a caller can report and leave in one statement; a null error
// simply drops the text.
bool Failed(std::string* error, const char* why)
{
    if (error) *error = why;
    return false;
}

// A key's probe refused: its reason, naming the key.
bool KeyFailed(std::string* error, uint32_t key)
{
    // Puts the key's number in front of the reason already in the string, as in "light-probe key
    // 3: " followed by the probe's own text.
    if (error) *error = "light-probe key " + std::to_string(key) + ": " + *error;
    return false;
}

// Stores the float's bit pattern, so the value survives exactly: 1.0f is 0x3F800000 and is written
// as 00 00 80 3F.
void PutF32(std::vector<uint8_t>& b, float f) { ZUN::AppendLittleEndian<uint32_t>(b, std::bit_cast<uint32_t>(f)); }

void* CreateSet() { return MemNew<SHAlongTrack>(); }
void DestroySet(void* set) { MemDeleteObject(static_cast<SHAlongTrack*>(set)); }
bool ReadSet(void* set, ZUN::ByteReader& record, uint32_t version, std::string* error)
{
    return static_cast<SHAlongTrack*>(set)->Read(record, version, error);
}

} // namespace

// This puts back scales, offsets, period and looping as well as the keys. Since reading versions 1
// and 2 comes through here, those settings have to be made after the read.
void SHAlongTrack::Reset()
{
    m_keys.clear();
    for (ZUN::GVector3& v : m_ambientScale) v = kUnitScale;
    for (ZUN::GVector3& v : m_ambientOffset) v = kNoOffset;
    m_lightsScale = kUnitScale;
    m_probesScale = kUnitScale;
    m_cursor = 0;
    m_fPeriod = 0.0f;
    m_bLooping = false;
    m_bSquareRootColours = false;
}

void SHAlongTrack::SetAmbientScales(const ZUN::GVector3& slot2, const ZUN::GVector3& slot3, const ZUN::GVector3& sides)
{
    // Entry 0 is applied to ambient colour 2, entry 1 to colour 3 and entry 2 to the other four;
    // Apply makes that choice.
    m_ambientScale[0] = slot2;
    m_ambientScale[1] = slot3;
    m_ambientScale[2] = sides;
}

void SHAlongTrack::SetAmbientOffsets(const ZUN::GVector3& slot2, const ZUN::GVector3& slot3, const ZUN::GVector3& sides)
{
    m_ambientOffset[0] = slot2;
    m_ambientOffset[1] = slot3;
    m_ambientOffset[2] = sides;
}

void SHAlongTrack::SetIntensityScales(const ZUN::GVector3& lights, const ZUN::GVector3& lightProbes)
{
    m_lightsScale = lights;
    m_probesScale = lightProbes;
}

// The period cannot end before the last key: with a last key at 900, asking for 800 gives 900.
// Reading keys does not repeat this check, so set the period once they are loaded.
void SHAlongTrack::SetPeriod(float period)
{
    m_fPeriod = period;
    if (!m_keys.empty() && m_keys.back().position > m_fPeriod) m_fPeriod = m_keys.back().position;
}

void SHAlongTrack::Apply(ZUN::CRenderDevice* device, float x)
{
    const int32_t count = int32_t(m_keys.size());
    if (!device || count == 0) return;
    if (m_bLooping && m_fPeriod > 0.0f) {
        // A remainder rather than repeated steps: a position far outside the loop costs the same.
        x = std::fmod(x, m_fPeriod);
        // std::fmod keeps the sign of x, so with a period of 1000 a position of -30 stays -30 and
        // becomes 970 here.
        if (x < 0.0f) x += m_fPeriod;
    }
    // Starting from the last result makes small moves cheap; the bounds test is needed because the
    // keys may have been replaced by fewer since. The first loop climbs to a key at or beyond x,
    // the second steps back to the last key before x, or to key 0.
    int32_t lower = m_cursor >= 0 && m_cursor < count ? m_cursor : 0;
    while (lower < count - 1 && x > m_keys[lower].position) ++lower;
    while (lower > 0 && !(m_keys[lower].position < x)) --lower;
    // Ends on the first key at or after x, or on the last key. With keys at 0, 100 and 200 and x
    // at 150, lower is 1, upper is 2 and t becomes 0.5.
    int32_t upper = lower;
    while (upper < count - 1 && x > m_keys[upper].position) ++upper;
    float lowerPosition = m_keys[lower].position;
    float upperPosition = m_keys[upper].position;
    // With keys at 100 and 900 and a period of 1000, x = 50 lies between the last key moved to
    // -100 and the first at 100, so t is 150 / 200 = 0.75. For x = 950 the first key counts as
    // 1100 and t is 50 / 200 = 0.25.
    if (m_bLooping) {
        // Before the first key the loop comes from the last one; beyond the last it goes on
        // to the first.
        if (x < lowerPosition) {
            lower = count - 1;
            lowerPosition = m_keys[lower].position - m_fPeriod;
        }
        if (x > upperPosition) {
            upper = 0;
            upperPosition = m_fPeriod + m_keys[upper].position;
        }
    }
    m_cursor = lower;
    // Equal positions give 0 instead of a division by zero. That also covers a track that does not
    // loop: outside its ends both indices name the same key, whose light is held unchanged.
    const float t = upperPosition > lowerPosition ? (x - lowerPosition) / (upperPosition - lowerPosition) : 0.0f;
    const Key& from = m_keys[lower];
    const Key& to = m_keys[upper];

    // A copy, because Lerp changes the probe it is called on and the key must stay as loaded.
    ZUN::SHLightProbe probe = from.probe;
    probe.Lerp(to.probe, t);
    ZUN::GVector4 coefficients[ZUN::SHLightProbe::kMaxOrder * ZUN::SHLightProbe::kMaxOrder];
    const uint32_t n = probe.GetCoefficientCount();
    for (uint32_t i = 0; i < n; ++i)
        coefficients[i] = ZUN::GVector4{probe.coefficients[i].x, probe.coefficients[i].y, probe.coefficients[i].z, 0.0f};
    // The device's present probe scale is passed back in, so only the coefficients change.
    device->SetLightProbes(coefficients, n, device->GetLightProbeScale());
    device->SetSHIntensityScales(m_lightsScale, m_probesScale);

    ZUN::GVector4 colours[6];
    for (int i = 0; i < 6; ++i) {
        const int pair = i == 2 ? 0 : (i == 3 ? 1 : 2);
        const ZUN::GVector3& scale = m_ambientScale[pair];
        const ZUN::GVector3& offset = m_ambientOffset[pair];
        const ZUN::GVector3& a = from.ambient[i];
        const ZUN::GVector3& b = to.ambient[i];
        // The order is blend, scale, offset, then square root. For 0.2 and 0.6 at t = 0.25 the
        // blend is 0.3; a scale of 2 and an offset of -0.35 make 0.25, and the root is 0.5.
        float c[3] = {a.x * (1.0f - t) + b.x * t, a.y * (1.0f - t) + b.y * t, a.z * (1.0f - t) + b.z * t};
        c[0] = c[0] * scale.x + offset.x;
        c[1] = c[1] * scale.y + offset.y;
        c[2] = c[2] * scale.z + offset.z;
        if (m_bSquareRootColours)
            // A colour pushed below black by its offset is black, not a number the shader cannot use.
            for (float& v : c) v = v > 0.0f ? std::sqrt(v) : 0.0f;
        colours[i] = ZUN::GVector4{c[0], c[1], c[2], 1.0f};
    }
    device->SetAmbientLightProbeFromColors(colours);
}

// Version 1 stores each probe as one or three functions with an intensity and a matrix, and the
// probe is built from them here. It has no ambient colours, so those keep the defaults of Key.
bool SHAlongTrack::ReadVersion1(ZUN::ByteReader& r, std::string* error)
{
    Reset();
    const uint32_t count = r.ReadU32();
    // The smallest key: position, order, intensity, flag, matrix and an empty function.
    constexpr uint64_t kSmallestKey = 4 + 4 + 4 + 1 + 64 + 4;
    // The sum is 81 bytes a key, so a count of 2 with 100 bytes left is refused. Testing before
    // the assign keeps a damaged count from causing a huge allocation.
    if (!r.Ok() || uint64_t(count) * kSmallestKey > r.Remaining()) return Failed(error, "light-probe key count");
    m_keys.assign(count, Key());
    for (uint32_t i = 0; i < count; ++i) {
        Key& key = m_keys[i];
        key.position = r.ReadFloat();
        const uint32_t order = r.ReadU32();
        const float intensity = r.ReadFloat();
        r.ReadU8(); // kept by the tool that wrote the file; the lighting does not use it
        ZUN::GMatrix matrix;
        bool finite = std::isfinite(intensity);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                matrix(row, col) = r.ReadFloat();
                finite = finite && std::isfinite(matrix(row, col));
            }
        // Tested ahead of the order and the finite check, so that a record that ends early is
        // reported as truncated and not as holding bad values.
        if (!r.Ok()) return Failed(error, "light-probe key truncated");
        // One function lights the three channels alike, three light them one each; a key
        // naming anything else would build its probe from functions it never stored.
        if (order != 1 && order != 3) return Failed(error, "light-probe key of an order other than 1 or 3");
        if (!finite) return Failed(error, "light-probe key intensity or matrix not a finite number");
        ZUN::SHFunction functions[3];
        const uint32_t functionCount = order == 3 ? 3 : 1;
        for (uint32_t f = 0; f < functionCount; ++f)
            if (!functions[f].Read(r, error)) return false;
        key.probe.Assign(functions, functionCount, intensity, matrix);
        // The inputs were finite, but their product may still be too large, so the finished
        // coefficients are tested too.
        for (const ZUN::GVector3& c : key.probe.coefficients)
            if (!ZUN::SHLightProbe::InRange(c.x) || !ZUN::SHLightProbe::InRange(c.y) || !ZUN::SHLightProbe::InRange(c.z))
                return Failed(error, ("light-probe key " + std::to_string(i) + ": its functions' light not a number within a million").c_str());
        if (!(key.position == key.position) || (i > 0 && !(m_keys[i - 1].position <= key.position)))
            return Failed(error, "light-probe keys out of position order");
    }
    return true;
}

// Version 1 has its own layout; version 2 holds position and probe; other versions add the ambient
// colours. Only 1 and 2 reset the object, so with the others earlier scales, period and looping
// stay in force. A failure inside the key loop leaves the keys partly filled, so an object that
// returned false should not be applied.
bool SHAlongTrack::Read(ZUN::ByteReader& r, uint32_t version, std::string* error)
{
    if (version == 1) return ReadVersion1(r, error);
    if (version == 2) Reset();
    // The product with this count is formed in 64 bits: 0x80000000 keys of 8 bytes would wrap to 0
    // in 32 bits and pass the test.
    const uint32_t count = r.ReadU32();
    // The smallest key is a position and a probe of order 0.
    if (!r.Ok() || uint64_t(count) * 8 > r.Remaining()) return Failed(error, "light-probe key count");
    m_keys.assign(count, Key());
    for (uint32_t i = 0; i < count; ++i) {
        Key& key = m_keys[i];
        key.position = r.ReadFloat();
        if (!key.probe.Read(r, error)) return KeyFailed(error, i);
        // Gathered over all colours and judged after the truncation test, so a short record gets
        // the right message.
        bool inRange = true;
        if (version != 2)
            for (ZUN::GVector3& c : key.ambient) {
                c.x = r.ReadFloat();
                c.y = r.ReadFloat();
                c.z = r.ReadFloat();
                inRange = inRange && ZUN::SHLightProbe::InRange(c.x) && ZUN::SHLightProbe::InRange(c.y) &&
                          ZUN::SHLightProbe::InRange(c.z);
            }
        if (!r.Ok()) return Failed(error, "light-probe key truncated");
        if (!inRange) return Failed(error, ("light-probe key " + std::to_string(i) + ": ambient colour not a number within a million").c_str());
        // The search along the track relies on the file's order; a position that does not
        // follow the previous one (or is not a number) means damaged data.
        if (!(key.position == key.position) || (i > 0 && !(m_keys[i - 1].position <= key.position)))
            return Failed(error, "light-probe keys out of position order");
    }
    return true;
}

// Mirrors Read for versions other than 1 and must be given the version the reader will be told.
// Key order is not checked here, yet Read refuses keys whose positions go down; equal positions
// pass.
std::vector<uint8_t> SHAlongTrack::WriteRecord(const std::vector<Key>& keys, uint32_t version)
{
    std::vector<uint8_t> b;
    ZUN::AppendLittleEndian<uint32_t>(b, uint32_t(keys.size()));
    for (const Key& key : keys) {
        PutF32(b, key.position);
        key.probe.Write(b);
        if (version != 2)
            for (const ZUN::GVector3& c : key.ambient)
                for (float v : {c.x, c.y, c.z}) PutF32(b, v);
    }
    return b;
}

std::vector<uint8_t> SHAlongTrack::WriteVersion1Record(const std::vector<Version1Key>& keys)
{
    std::vector<uint8_t> b;
    ZUN::AppendLittleEndian<uint32_t>(b, uint32_t(keys.size()));
    for (const Version1Key& key : keys) {
        PutF32(b, key.position);
        ZUN::AppendLittleEndian<uint32_t>(b, key.order);
        PutF32(b, key.intensity);
        b.push_back(key.flag ? 1 : 0);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) PutF32(b, key.matrix(row, col));
        // The count follows the reader's: three functions for order 3, else one. Read accepts only
        // orders 1 and 3, so a key of another order is written but cannot be loaded again.
        for (uint32_t f = 0; f < (key.order == 3 ? 3u : 1u); ++f) key.functions[f].Write(b);
    }
    return b;
}

void SHAlongTrack::RegisterType()
{
    ZUN::Archive::ObjectType type;
    type.create = CreateSet;
    type.destroy = DestroySet;
    type.read = ReadSet;
    ZUN::Archive::RegisterType(kClassId, type);
}

void RegisterSHAlongTrackType() { SHAlongTrack::RegisterType(); }

SHAlongTrack* SHAlongTrack::LoadBytes(const void* data, size_t size, std::string* error)
{
    // Registering on each load means a caller needs no set-up call before it; the archive finds
    // the create, destroy and read callbacks by the class id.
    RegisterType();
    return static_cast<SHAlongTrack*>(ZUN::Archive::LoadObject(data, size, kClassId, error));
}

SHAlongTrack* SHAlongTrack::LoadFile(const char* fileName, std::string* error)
{
    // Failed returns a bool, so the comma operator discards it and makes the whole expression a
    // null pointer.
    if (!fileName || !*fileName) return Failed(error, "no light-probe file named"), nullptr;
    CEnFile* file = CreateEnFile();
    if (!file) return Failed(error, "out of memory"), nullptr;
    SHAlongTrack* set = nullptr;
    if (!file->Open(fileName, "rb")) {
        const std::string reason = ZUN::GetLastFileError();
        Failed(error, (std::string("cannot open '") + fileName + "'" + (reason.empty() ? "" : ": " + reason)).c_str());
    } else {
        int64_t size = 0;
        if (uint8_t* block = ReadWholeFileBlock(*file, &size)) {
            // A string of its own lets the loader give its reason even when the caller passed no
            // error, and lets the file name be put in front of it.
            std::string why;
            set = LoadBytes(block, size_t(size), &why);
            if (!set && error) *error = std::string("'") + fileName + "': " + why;
            // Freed whether or not loading succeeded; the set keeps its keys in its own vector and
            // does not need the block.
            MemFreeAligned(block);
        } else {
            Failed(error, (std::string("cannot read '") + fileName + "'").c_str());
        }
    }
    // Failures after the file object is made fall through to here instead of returning early, so
    // it is released on each path.
    file->Release();
    return set;
}

void SHAlongTrack::Destroy(SHAlongTrack* set)
{
    // Matches the MemNew in CreateSet; sets from LoadBytes and LoadFile belong to the caller and
    // are given back through this call, not with a plain delete.
    if (set) MemDeleteObject(set);
}
