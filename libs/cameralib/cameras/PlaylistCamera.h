// A camera riding authored scene paths: each track names a node an engine animator moves,
// and the camera rides it for the stretch of the animation that moves it, then cuts to the
// next. Each activation shows the next track.
#pragma once
#include <cstdint>

#include "libs/cameralib/cameras/PlaylistTrack.h"
#include "libs/cameralib/core/Camera.h"
#include "libs/genericlib/GrowableArray.h"

class CXR_XmlElement;

namespace ZUN {
class CAnimation;
class CAnimator;
class CObject3d;
class CWorld;
} // namespace ZUN

namespace cameralib {

// A track bound to its node in a world, with the stretch of the animation that moves it.
struct PlaylistEntry {
    ZUN::CObject3d* node = nullptr;
    ZUN::CObject3d* lookAtNode = nullptr;
    float startTime = 0.0f;
    float endTime = 0.0f;
    // The track whose settings the entry plays with.
    uint32_t track = 0;
};

class CXR_PlaylistCamera : public CXR_Camera {
public:
    // The mode the game gives playlist views (no name among the camera modes).
    static constexpr int kPlaylistMode = 7;

    struct SXR_Params : CXR_Camera::SXR_Params {
        const uint64_t* GetClassId() const override;
        // Reads a "Playlist" element; false, with the reason, when its own attributes (its
        // default track) or its names cannot be taken. Bad "Track" children are skipped with
        // a line each in `problems`.
        bool ReadXml(const char* tag, const CXR_XmlElement& element, ZUN::CGrowableArray<ZUN::TString>* problems);

        PlaylistTrack defaultTrack;
        ZUN::CGrowableArray<PlaylistTrack> tracks;
        bool shuffle = false;
        // Every activation starts again at the first entry.
        bool restart = false;
        ZUN::TString tag;
        ZUN::TString animatorName;
        ZUN::TString animationName;
    };

    void Update(CameraContext& context) override;
    void Activate(CameraContext& context) override;
    int GetMode() const override { return kPlaylistMode; }

    // Binds the tracks to the world's nodes and animation; without the named animator there
    // are no entries.
    void AttachToWorld(ZUN::CWorld& world);
    void SelectEntry(uint32_t index);
    void StepEntry(int step);

    size_t GetEntryCount() const { return m_entries.Count(); }
    const PlaylistEntry& GetEntry(size_t i) const { return m_entries[i]; }
    uint32_t GetCurrentEntry() const { return m_current; }
    float GetPlayTime() const { return m_fPlayTime; }

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }
    void TakePose(CameraContext& context, const PlaylistEntry& entry) const;

    uint32_t m_current = 0;
    ZUN::CGrowableArray<PlaylistEntry> m_entries;
    ZUN::CAnimation* m_pAnimation = nullptr;
    ZUN::CAnimator* m_pAnimator = nullptr;
    float m_fPlayTime = 0.0f;
};

} // namespace cameralib
