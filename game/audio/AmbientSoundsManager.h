// The ambience album ("music\ambience.alb") played in place of music where a track has one.
// No track has one yet: the game sound manager's look-up answers "none" for every track.
#pragma once

class CXR_StreamPlayer;

class CXR_AmbientSoundsManager {
public:
    explicit CXR_AmbientSoundsManager(int trackIndex);
    ~CXR_AmbientSoundsManager();
    CXR_AmbientSoundsManager(const CXR_AmbientSoundsManager&) = delete;
    CXR_AmbientSoundsManager& operator=(const CXR_AmbientSoundsManager&) = delete;

    // Starts the track when enabled, stops it at once when disabled.
    void Update();

    CXR_StreamPlayer* player = nullptr;
    bool playing = false;
    int trackIndex = -1;
    bool enabled = true;
    float startGain = 1.0f;
};
