/*
 * Records, plays back, stores and loads camera moves whose key frames are kept relative to the
 * matrix that GetUpAlignedMatrix gives for the context. Record takes the context's camera into
 * that space through the inverse matrix, and Play blends two neighbouring key frames and takes the
 * result back out, so both must use the same matrix. Serialize is one routine for reading and
 * writing, and Load runs it on a temporary track that replaces the live data only after the checks
 * have passed. GetOrLoadVcrTrack asks FindVcrTrack first, so a track already in the collection is
 * not read again.
 */
#include "libs/cameralib/cameras/VcrTrack.h"

#include <cmath>

#include "libs/cameralib/cameras/FileBinaryStream.h"
#include "libs/genericlib/Memory.h"

namespace cameralib {

namespace {

// Has to match what Serialize handles per frame: 4 bytes of version for the frame, three vectors
// of 4 + 12 bytes, and three floats, so 4 + 48 + 12 = 64. A new key-frame field changes this value
// and the offsets in Load.
constexpr int64_t kKeyFrameBytes = 64;
// The count, the length and the speed multiplier before the key frames.
constexpr int64_t kHeaderBytes = 12;

void SerializeVector(Stream& stream, const char* name, ZUN::GVector3& v)
{
    stream.BeginObject(name, 1);
    stream.SerializeFloat("x", v.x);
    stream.SerializeFloat("y", v.y);
    stream.SerializeFloat("z", v.z);
    stream.EndObject();
}

ZUN::GVector3 LerpTrackPoint(const ZUN::GVector3& a, const ZUN::GVector3& b, float t) { return a + (b - a) * t; }
float LerpTrackPoint(float a, float b, float t) { return a + (b - a) * t; }

} // namespace

template <>
bool VcrTrack<VcrLocalKeyFrame>::Play(float time, CameraContext& context)
{
    const size_t n = m_keyFrames.Count();
    if (n == 0) return false;
    // The result counts in key frames, not seconds: with 4 frames, length 2 and multiplier 1, time
    // 0.75 gives 1.5, halfway between frames 1 and 2.
    const float f = m_fSpeedMultiplier / m_fLength * (time * float(n));
    // A length of 0 gives no parameter along the track: the first key frame stands.
    const float whole = std::isfinite(f) ? std::floor(f) : 0.0f;
    const float frac = std::isfinite(f) ? f - whole : 0.0f;
    // The comparison with n comes before the cast because converting a float too large for size_t
    // is undefined.
    size_t i = whole > 0.0f ? (whole >= float(n) ? n : size_t(whole)) : 0;
    bool inside = true;
    // Past the end the last frame is still applied and only the return value tells the caller that
    // the move is over.
    if (i >= n) {
        i = n - 1;
        inside = false;
    }
    VcrLocalKeyFrame k = m_keyFrames[i];
    // The last frame has no successor to blend with, so it is held: with 4 frames, parameters from
    // 3 up to 4 all show frame 3 and still count as inside.
    if (i + 1 < n) {
        const VcrLocalKeyFrame& next = m_keyFrames[i + 1];
        k.LocalPos = LerpTrackPoint(k.LocalPos, next.LocalPos, frac);
        k.LocalInterest = LerpTrackPoint(k.LocalInterest, next.LocalInterest, frac);
        k.Up = LerpTrackPoint(k.Up, next.Up, frac);
        k.RadFocal = LerpTrackPoint(k.RadFocal, next.RadFocal, frac);
        k.NearPlane = LerpTrackPoint(k.NearPlane, next.NearPlane, frac);
        k.FarPlane = LerpTrackPoint(k.FarPlane, next.FarPlane, frac);
    }
    ZUN::GMatrix frame;
    GetUpAlignedMatrix(context, frame);
    // The first argument receives the result. Points take the matrix's translation, while the up
    // vector is a direction and must not.
    k.LocalPos.TransformCoord(context.position, frame);
    k.LocalInterest.TransformCoord(context.interest, frame);
    k.Up.TransformNormal(context.up, frame);
    if (k.RadFocal > 0.0f) context.verticalFov = k.RadFocal;
    if (k.NearPlane > 0.0f) context.nearPlane = k.NearPlane;
    if (k.FarPlane > 0.0f) context.farPlane = k.FarPlane;
    return inside;
}

template <>
void VcrTrack<VcrLocalKeyFrame>::Record(float time, CameraContext& context)
{
    ZUN::GMatrix frame;
    GetUpAlignedMatrix(context, frame);
    // The rigid inverse: rotation transposed, translation brought back through it.
    ZUN::GMatrix inverse = ZUN::GMatrix::IDENTITY;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) inverse.m[r][c] = frame.m[c][r];
    // Points are multiplied as row vectors, so the inverse translation is the negated translation
    // times the transposed rotation. With no rotation and a translation of (10, 0, 0), it becomes
    // (-10, 0, 0), and a camera at (12, 1, 0) is stored as (2, 1, 0).
    for (int c = 0; c < 3; ++c)
        inverse.m[3][c] = -(frame.m[3][0] * inverse.m[0][c] + frame.m[3][1] * inverse.m[1][c] +
                            frame.m[3][2] * inverse.m[2][c]);
    VcrLocalKeyFrame k;
    context.position.TransformCoord(k.LocalPos, inverse);
    context.interest.TransformCoord(k.LocalInterest, inverse);
    context.up.TransformNormal(k.Up, inverse);
    k.RadFocal = context.verticalFov;
    k.NearPlane = context.nearPlane;
    k.FarPlane = context.farPlane;
    // A frame's own time is not stored, only the largest one as the length; Play spreads the
    // frames evenly over it. A frame that could not be added must not lengthen the track.
    if (m_keyFrames.PushBack(k) && time > m_fLength) m_fLength = time;
}

template <>
void VcrTrack<VcrLocalKeyFrame>::Serialize(Stream& stream)
{
    int32_t n = stream.IsWriting() ? int32_t(m_keyFrames.Count()) : 0;
    stream.SerializeInt("Count", n);
    if (!stream.IsWriting()) {
        // A count the rest of the data cannot hold is cut to the frames that are there (a
        // last partial frame keeps zeros where it is short), so no count makes room for
        // frames that do not exist.
        int64_t count = n < 0 ? 0 : n;
        const int64_t remaining = stream.GetRemaining();
        if (remaining >= 0) {
            // The 8 bytes are the length and the multiplier, still unread here. The division
            // rounds up to include a partial frame: 108 bytes left give (100 + 63) / 64 = 2
            // frames, the second one short.
            const int64_t available = remaining > 8 ? (remaining - 8 + kKeyFrameBytes - 1) / kKeyFrameBytes : 0;
            if (count > available) count = available;
        }
        m_keyFrames.Clear();
        // If there is no room for the frames the track ends up empty, and Load notices this by
        // comparing the counts.
        if (!m_keyFrames.Resize(size_t(count))) m_keyFrames.Clear();
    }
    stream.SerializeFloat("Length", m_fLength);
    stream.SerializeFloat("SpeedMultiplier", m_fSpeedMultiplier);
    for (VcrLocalKeyFrame& k : m_keyFrames) {
        stream.BeginObject("VcrLocalKeyFrame", 1);
        SerializeVector(stream, "LocalPos", k.LocalPos);
        SerializeVector(stream, "LocalInterest", k.LocalInterest);
        SerializeVector(stream, "Up", k.Up);
        stream.SerializeFloat("RadFocal", k.RadFocal);
        stream.SerializeFloat("NearPlane", k.NearPlane);
        stream.SerializeFloat("FarPlane", k.FarPlane);
        stream.EndObject();
    }
}

template <>
bool VcrTrack<VcrLocalKeyFrame>::Load(const char* path, std::string* error)
{
    FileBinaryStream stream(path, FileBinaryStream::kRead);
    const std::string name = stream.GetPath().c_str();
    // Returns false so that a caller can report the reason and leave in one statement; check below
    // relies on the same.
    auto refuse = [&](const std::string& why) {
        if (error) *error = name + ": " + why;
        return false;
    };
    if (!stream.IsOpen()) return refuse("cannot be read");
    const int64_t size = stream.GetRemaining();
    if (size < 0) return refuse("cannot be read");
    if (size < kHeaderBytes)
        return refuse("truncated: " + std::to_string(size) + " bytes, the header alone takes " +
                      std::to_string(kHeaderBytes));
    // The count alone first, so that the frames it asks for are known to be there before
    // room is made for them.
    VcrTrack<VcrLocalKeyFrame> read;
    int32_t count = 0;
    stream.SerializeInt("Count", count);
    if (count < 0) return refuse("key-frame count " + std::to_string(count) + " (offset 0)");
    // Worked out in 64 bits, so that even the largest 32-bit count cannot overflow. Three frames
    // need 12 + 192 = 204 bytes; a count of 0 is accepted with the header alone, and extra bytes
    // after the frames are ignored.
    const int64_t needed = kHeaderBytes + kKeyFrameBytes * int64_t(count);
    if (size < needed)
        return refuse("truncated: " + std::to_string(count) + " key frames take " + std::to_string(needed) +
                      " bytes, the file has " + std::to_string(size));
    // Serialize reads the count itself and so has to start at the beginning, but the first stream
    // is already past it; hence a second one.
    FileBinaryStream whole(path, FileBinaryStream::kRead);
    read.Serialize(whole);
    if (read.m_keyFrames.Count() != size_t(count)) return refuse("cannot be read whole");
    auto check = [&](float value, int64_t offset, const char* what) {
        if (std::isfinite(value)) return true;
        return refuse(std::string(what) + " is not a number (offset " + std::to_string(offset) + ")");
    };
    if (!check(read.m_fLength, 4, "the length") || !check(read.m_fSpeedMultiplier, 8, "the speed multiplier"))
        return false;
    for (size_t i = 0; i < read.m_keyFrames.Count(); ++i) {
        const VcrLocalKeyFrame& k = read.m_keyFrames[i];
        const int64_t at = kHeaderBytes + kKeyFrameBytes * int64_t(i);
        const float values[] = {k.LocalPos.x,      k.LocalPos.y,      k.LocalPos.z, k.LocalInterest.x,
                                k.LocalInterest.y, k.LocalInterest.z, k.Up.x,       k.Up.y,
                                k.Up.z,            k.RadFocal,        k.NearPlane,  k.FarPlane};
        // Where each value lies in its frame: after the frame's and each vector's version word.
        static constexpr int64_t kOffsets[] = {8, 12, 16, 24, 28, 32, 40, 44, 48, 52, 56, 60};
        for (size_t v = 0; v < 12; ++v)
            if (!check(values[v], at + kOffsets[v], "a key-frame value")) return false;
    }
    // Nothing below can refuse the file any more, so the track changes as a whole or not at all.
    // The id is left to the caller.
    m_fLength = read.m_fLength;
    m_fSpeedMultiplier = read.m_fSpeedMultiplier;
    m_keyFrames.Swap(read.m_keyFrames);
    return true;
}

// Play, Record, Serialize and Load are defined only as specialisations for this key frame; a track
// of another key-frame type needs its own four before it links.
template class VcrTrack<VcrLocalKeyFrame>;

BaseVcrTrack* GetOrLoadVcrTrack(VcrTrackCollection& collection, const char* fileName, std::string* error)
{
    const ZUN::CObjectId id(fileName ? fileName : "");
    if (BaseVcrTrack* found = FindVcrTrack(collection, id)) return found;
    if (!fileName || !*fileName) {
        if (error) *error = "no recorded camera move file named";
        return nullptr;
    }
    VcrLocalTrack* track = MemNew<VcrLocalTrack>();
    if (!track) {
        if (error) *error = std::string(fileName) + ": out of memory";
        return nullptr;
    }
    if (!track->Load(fileName, error)) {
        MemDeleteObject(track);
        return nullptr;
    }
    // Without the id, the next request for this name would not find the track and would load it
    // again.
    track->m_id = id;
    // Until the collection has taken the pointer nobody else knows the track, so a failure up to
    // here has to free it.
    if (!collection.PushBack(track)) {
        MemDeleteObject(track);
        if (error) *error = std::string(fileName) + ": out of memory";
        return nullptr;
    }
    return track;
}

BaseVcrTrack* FindVcrTrack(const VcrTrackCollection& collection, const ZUN::CObjectId& id)
{
    // The collection can hold other kinds of owned objects; the cast passes over them and over
    // null entries.
    for (CameraContext::OwnedObject* object : collection)
        if (auto* track = dynamic_cast<BaseVcrTrack*>(object); track && track->m_id == id) return track;
    return nullptr;
}

} // namespace cameralib
