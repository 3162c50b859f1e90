// Plays (or records) one recorded camera move of the context's collection as time goes by;
// a playback that fails stops the player and makes the frame a cut.
#pragma once
#include "libs/cameralib/cameras/VcrTrack.h"

namespace cameralib {

class VcrTrackPlayer {
public:
    enum State { kStopped = 0, kRecording = 1, kPlaying = 2 };

    VcrTrackPlayer() { Reset(); }
    void Reset();
    void SetState(int state) { m_state = state; }
    int GetState() const { return m_state; }
    float GetTime() const { return m_fTime; }
    void SetCollection(VcrTrackCollection* collection) { m_pCollection = collection; }
    // The first track of the collection with that id; none when no track has it (a file that
    // could not be loaded is not in the collection, and another camera's move must not play).
    void FindTrack(const ZUN::CObjectId& id);
    BaseVcrTrack* GetTrack() const;
    // `progress` at or below -0.9 plays by the player's own time, otherwise at that share of
    // the track's length.
    void Step(CameraContext& context, float progress);

private:
    float m_fTime = 0.0f;
    int m_state = kStopped;
    // -1: no track.
    int m_trackIndex = 0;
    VcrTrackCollection* m_pCollection = nullptr;
};

} // namespace cameralib
