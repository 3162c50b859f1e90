// The race's highlights: up to 15 moments worth showing again (a start, a hole shot, a
// jump, an overtake, a fall ...), each with the replay marker it is played back from. A
// better moment pushes out a weaker one near it, or the weakest of all once the list is
// full.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

// One highlight: when it starts (race seconds), what it is (0 race start, 1 burning start,
// 2 hole shot, 3 scrub, 4 jump, 5 tricks, 6 overtake, 7 multiple overtakes, 8 fall, 9 race
// end), how long it runs, how much it is worth, whom it shows, its replay marker (valid
// when positive) and the vehicle's lap distance at the time.
struct HighlightEvent {
    float StartTime = 0.0f;
    int32_t Type = 0;
    float Duration = 0.0f;
    int32_t Score = 0;
    int32_t VehicleIndex_Target = 0;
    int32_t MarkerId = 0;
    float DistanceFromEnd = 0.0f;
    ZUN_METADATA_DECLARE(HighlightEvent);
};

class HighlightsManager {
public:
    static constexpr int kMaxEvents = 15;
    // Events nearer than this (m) along the track, and within the stored one's duration,
    // are the same moment: only the better is kept.
    static constexpr float kSameMomentDistance = 100.0f;

    // Where the highlights are played back from: the replay's highlight marks.
    class Replay {
    public:
        virtual ~Replay() = default;
        // A mark at the race time (positive; 0 when there is none to give).
        virtual int32_t MakeMarker(float time) = 0;
        virtual void ReleaseMarker(int32_t marker) = 0;
        virtual void SeekToMarker(int32_t marker) = 0;
    };

    // Not owned; without one no event can be kept.
    void SetReplay(Replay* replay) { m_pReplay = replay; }

    // Keeps the event when it is later than every one kept and, among its own moment or
    // once the list is full, better than the one it would push out.
    void AddEvent(const HighlightEvent& event);
    void Clear() { Events.Clear(); }
    // How many kept events play back from the marker.
    int CountWithMarker(int32_t marker) const;
    int GetCount() const { return int(Events.Count()); }
    const HighlightEvent& GetEvent(int i) const { return Events[size_t(i)]; }

    // Playback: from the first event; each step past the end of the current one moves on
    // to the next (the replay seeks to its marker).
    void StartPlayback();
    void UpdatePlayback(float raceTime);
    int GetPlayHighlightCounter() const { return PlayHighlightCounter; }

    ZUN::CGrowableArray<HighlightEvent> Events;
    int32_t PlayHighlightCounter = 0;

    ZUN_METADATA_DECLARE(HighlightsManager);

private:
    void Replace(int old, const HighlightEvent& event);

    Replay* m_pReplay = nullptr;
};
