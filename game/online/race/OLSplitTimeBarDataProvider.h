// The split-time strip of an online race: a bar per online participant, each placed by the
// distance it still has to run within its stretch of the stage (between split points, or
// a lap of a lap race in sector mode), the local player's sectors coloured by whether he
// drove them fastest of all who did, and his place written as the bar's text.
#pragma once
#include <cstdint>

#include "game/overprints/SplitTimeBarController.h"

struct OnlineParticipantRecord;

class OLSplitTimeBarDataProvider : public SplitTimeBarController::IDataProvider {
public:
    static constexpr int kSplits = 4;
    // The bars asked for without a race.
    static constexpr int kNoRaceCount = 16;
    // A split counts this far short of its marker.
    static constexpr float kMarkerOffset = 100.0f;
    static constexpr int kMaxSectors = 16;

    // `sectorMode`: the stretches are laps (sectorCount of them) instead of the stretches
    // between split points. Reads the current race's split points and the first car's
    // stage length.
    OLSplitTimeBarDataProvider(bool sectorMode, int sectorCount);

    bool IsBarActive(int i) override;
    float GetDistance(int i) override;
    float GetSectorStart(int i) override;
    float GetSectorEnd(int i) override;
    float GetProgress(int i) override;
    int GetSector(int i) override;
    bool IsPlayerFastest(int split, bool& valid) override;
    // Only the local player's bar: his place, written when it changed or when forced.
    bool GetName(int i, TextLib::TextEntry& text, bool force) override;
    bool GetColour(int, uint32_t&) override { return false; }
    int GetBarCount() override;
    void RefreshSector() override {}
    void SetTarget(int) override {}
    void RefreshResults() override {}
    void SortBySplit(int) override {}
    // The local participant's slot, 0 before he is known.
    int GetPlayerBar() override { return Local() ? localIndex : 0; }

    // The split points' track distances (each counts 100 short of it; up to four are
    // used), in place of the race's.
    void SetSplitMarkers(const float* trackDistances, int count);
    // The distance to run from the start, and a lap's length (sector mode), in place of the
    // first car's.
    void SetStageLengths(float finishDistance, float sectorLength);

    int GetLastPosition() const { return lastPosition; }

private:
    const OnlineParticipantRecord* Record(int i) const;
    const OnlineParticipantRecord* Local() const;
    float Threshold(int i) const;
    float Boundary(int k) const;
    // The time the participant took for stretch a; false when he has none for it.
    bool SegmentTime(const OnlineParticipantRecord& r, int a, float& time) const;

    // The local player keeps his slot for the race: found once.
    mutable int localIndex = -1;
    bool sectorMode;
    int sectorCount;
    int lastPosition = 0;
    float thresholds[kSplits] = {};
    float finishDistance = 0.0f;
    float sectorLength = 0.0f;
};
