// What the replay page asks of the race's macro controller: the race music plays and the race's
// HUD hides while the replay is shown, and leaving the replay silences the race's sounds and its
// music and brings the HUD back.
#pragma once

class IReplayPageHost {
public:
    virtual ~IReplayPageHost() = default;
    virtual void OnReplayShown() = 0;
    virtual void OnReplayLeft() = 0;
};
