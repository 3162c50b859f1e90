// Recorded camera moves: key frames of eye, look-at point, up, field of view and clip planes
// relative to the followed vehicle, evenly spaced over the recorded time, so that a move
// recorded once plays back on any car. Loaded once per file name into the context's
// collection, where cameras share them.
#pragma once
#include <cstdint>
#include <string>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"

namespace cameralib {

class Stream;

struct VcrLocalKeyFrame {
    ZUN::GVector3 LocalPos{0, 0, 0};
    ZUN::GVector3 LocalInterest{0, 0, 0};
    ZUN::GVector3 Up{0, 0, 0};
    // Values not above 0 leave the context's own at playback.
    float RadFocal = 0.0f;
    float NearPlane = 0.0f;
    float FarPlane = 0.0f;
};

class BaseVcrTrack : public CameraContext::OwnedObject {
public:
    // False once the time lies past the track (the last key frame is still shown) or when
    // there is nothing to play.
    virtual bool Play(float time, CameraContext& context) = 0;
    virtual void Record(float time, CameraContext& context) = 0;
    virtual bool IsEmpty() const = 0;
    virtual float GetSpeedMultiplier() const = 0;
    virtual float GetLength() const = 0;
    virtual void SetSpeedMultiplier(float multiplier) = 0;
    virtual void Serialize(Stream& stream) = 0;

    ZUN::CObjectId m_id = ZUN::CObjectId::FromHash(0);
};

template <typename KeyFrame>
class VcrTrack final : public BaseVcrTrack {
public:
    bool Play(float time, CameraContext& context) override;
    void Record(float time, CameraContext& context) override;
    bool IsEmpty() const override { return m_keyFrames.Count() == 0; }
    float GetSpeedMultiplier() const override { return m_fSpeedMultiplier; }
    float GetLength() const override { return m_fLength; }
    void SetSpeedMultiplier(float multiplier) override { m_fSpeedMultiplier = multiplier; }
    void Serialize(Stream& stream) override;
    // Reads the track from a file (in the track folder when one is set). False with the
    // reason in `error`, when given, for a file that cannot be read, a negative count, fewer
    // bytes than the count needs or a value that is not a number (the file and the offset);
    // the track then stays as it was.
    bool Load(const char* path, std::string* error = nullptr);

    size_t GetKeyFrameCount() const { return m_keyFrames.Count(); }
    const KeyFrame& GetKeyFrame(size_t i) const { return m_keyFrames[i]; }

private:
    float m_fLength = 0.0f;
    float m_fSpeedMultiplier = 1.0f;
    ZUN::CGrowableArray<KeyFrame> m_keyFrames;
};

using VcrLocalTrack = VcrTrack<VcrLocalKeyFrame>;
using VcrTrackCollection = ZUN::CGrowableArray<CameraContext::OwnedObject*>;

// The track of that file name in the collection, loaded and added when it is not there yet.
// A file that cannot be read or is damaged adds nothing: null, with the reason in `error`
// when given (a camera naming it then plays nothing).
BaseVcrTrack* GetOrLoadVcrTrack(VcrTrackCollection& collection, const char* fileName, std::string* error = nullptr);
// The first track of the collection with that id, or null.
BaseVcrTrack* FindVcrTrack(const VcrTrackCollection& collection, const ZUN::CObjectId& id);

} // namespace cameralib
