/*
 * Reads and writes a skeleton's bone names followed by the keys of each clip's tracks, as one run
 * of little-endian bytes. The key section carries no clip or track counts of its own: both
 * directions walk the contents' animations in order, so these must be filled in before a read and
 * keep their order between the two. Reading checks counts against the bytes left before making
 * room for them, and stops at the first bad value with a reason.
 */
#include "platform/render/ArchiveBoneKeys.h"

#include <cmath>
#include <cstring>

namespace ZUN {

namespace {

// Returns false so that a check can report and leave in one statement; a null `error` drops the
// text. The offset is where the reader stands now, usually just past the value that failed.
bool KeysFail(std::string* error, const ByteReader& r, const std::string& why)
{
    if (error) *error = "damaged archive: " + why + " (offset " + std::to_string(r.Position()) + ")";
    return false;
}

void KeysPutU16(std::vector<uint8_t>& b, uint16_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// Copies the float's bits and emits them low byte first: 1.0f is 0x3F800000 and becomes 00 00 80
// 3F.
void KeysPutF32(std::vector<uint8_t>& b, float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

bool KeyWithin(float v, float bound) { return std::isfinite(v) && std::fabs(v) <= bound; }

// Each key: time, rotation (4), offset (3).
constexpr size_t kBoneKeyBytes = 8 * 4;

} // namespace

// Needs each track's target, start and end already set, since the keys are checked against them.
// On failure `out` keeps whatever was filled so far.
bool ArchiveBoneKeys::Read(ByteReader& r, Archive::Contents& out, std::string* error)
{
    const uint16_t bones = r.ReadU16();
    // A name takes at least its two length bytes, so 256 bones need 512 bytes left; a short file
    // fails here, before the resize.
    if (!r.Ok() || bones > Archive::kMaxTracks || size_t(bones) * 2 > r.Remaining())
        return KeysFail(error, r, "bone count " + std::to_string(bones));
    out.skeleton.resize(bones);
    for (size_t i = 0; i < out.skeleton.size(); ++i) {
        std::string& name = out.skeleton[i];
        const uint16_t n = r.ReadU16();
        if (!r.Has(n)) return KeysFail(error, r, "bone " + std::to_string(i) + " name");
        name.assign(reinterpret_cast<const char*>(r.Current()), n);
        r.Skip(n);
        for (size_t k = 0; k < i; ++k)
            if (out.skeleton[k] == name) return KeysFail(error, r, "bone \"" + name + "\" named twice");
    }
    for (size_t a = 0; a < out.animations.size(); ++a) {
        Archive::AnimationRecord& clip = out.animations[a];
        for (size_t t = 0; t < clip.tracks.size(); ++t) {
            Archive::TrackRecord& track = clip.tracks[t];
            const std::string which =
                "animation " + std::to_string(a) + " \"" + clip.name + "\" track " + std::to_string(t);
            // Checked even for a track without keys, so with an empty skeleton any track fails.
            if (track.target >= bones)
                return KeysFail(error, r,
                            which + " bone " + std::to_string(track.target) + " outside the skeleton's " +
                                std::to_string(bones) + " bones");
            const uint16_t keys = r.ReadU16();
            if (!r.Ok() || keys > Archive::kMaxKeys || size_t(keys) * kBoneKeyBytes > r.Remaining())
                return KeysFail(error, r, which + " key count " + std::to_string(keys));
            track.keys.resize(keys);
            for (size_t k = 0; k < track.keys.size(); ++k) {
                Archive::KeyRecord& key = track.keys[k];
                key.time = r.ReadFloat();
                key.rotation.x = r.ReadFloat();
                key.rotation.y = r.ReadFloat();
                key.rotation.z = r.ReadFloat();
                key.rotation.w = r.ReadFloat();
                key.offset.x = r.ReadFloat();
                key.offset.y = r.ReadFloat();
                key.offset.z = r.ReadFloat();
                const GQuaternion& q = key.rotation;
                // This is the squared length, so the tolerance below is about half as wide for the
                // length itself: 1.0009 squares to about 1.0018 and passes, 1.002 to about 1.004
                // and fails.
                const float length = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
                // Both ends of the track are allowed, and so are two keys at the same time.
                const bool inTime = std::isfinite(key.time) && key.time >= track.start && key.time <= track.end &&
                                    (k == 0 || key.time >= track.keys[k - 1].time);
                if (!r.Ok() || !inTime || !std::isfinite(length) || !(std::fabs(length - 1.0f) <= 2e-3f) ||
                    !KeyWithin(key.offset.x, Archive::kMaxKeyOffset) || !KeyWithin(key.offset.y, Archive::kMaxKeyOffset) ||
                    !KeyWithin(key.offset.z, Archive::kMaxKeyOffset))
                    return KeysFail(error, r,
                                which + " key " + std::to_string(k) +
                                    " (a finite time within the track, in order; a rotation of length 1; an offset "
                                    "within 10 m)");
            }
        }
    }
    return true;
}

void ArchiveBoneKeys::Write(std::vector<uint8_t>& b, const Archive::Contents& c)
{
    KeysPutU16(b, uint16_t(c.skeleton.size()));
    for (const std::string& name : c.skeleton) {
        // The length is capped at what its u16 holds, and the same capped count of bytes follows,
        // so prefix and text agree.
        const size_t n = name.size() < 0xFFFF ? name.size() : 0xFFFF;
        KeysPutU16(b, uint16_t(n));
        b.insert(b.end(), name.begin(), name.begin() + ptrdiff_t(n));
    }
    for (const Archive::AnimationRecord& a : c.animations)
        for (const Archive::TrackRecord& t : a.tracks) {
            // Written for a track without keys too, as a zero, because the reader expects a count
            // per track.
            KeysPutU16(b, uint16_t(t.keys.size()));
            for (const Archive::KeyRecord& k : t.keys)
                for (float v : {k.time, k.rotation.x, k.rotation.y, k.rotation.z, k.rotation.w, k.offset.x, k.offset.y,
                                k.offset.z})
                    KeysPutF32(b, v);
        }
}

// Tracks that only have times do not count: with no skeleton and no keys the answer is false.
bool ArchiveBoneKeys::Needed(const Archive::Contents& c)
{
    if (c.kind != Archive::kKindWorld) return false;
    if (!c.skeleton.empty()) return true;
    for (const Archive::AnimationRecord& a : c.animations)
        for (const Archive::TrackRecord& t : a.tracks)
            if (!t.keys.empty()) return true;
    return false;
}

} // namespace ZUN
