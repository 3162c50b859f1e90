// The race's referee over every vehicle's play component: the track splines, the
// standings and who finished where. The standings, splines and play elements fill this in;
// what stands is what the vehicle manager reads and records.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"

class CXR_BaseVehicle;

class CXR_PlayManager {
public:
    static constexpr int kMaxVehicles = 21;
    static constexpr int kSplineCount = 5;

    // One of the race's track splines; the first is the racing line.
    struct SplineRecord {
        const void* first = nullptr;
        int32_t count = 0;
        float length = -1.0f; // while empty
        bool closed = false;
        int32_t word = 0;
    };

    explicit CXR_PlayManager(int mode = 1) : m_iMode(mode) { ClearFinishes(); }
    CXR_PlayManager(const CXR_PlayManager&) = delete;
    CXR_PlayManager& operator=(const CXR_PlayManager&) = delete;
    virtual ~CXR_PlayManager() = default;

    SplineRecord& GetSpline(int index) { return m_aSplines[index >= 0 && index < kSplineCount ? index : 0]; }
    // One lap of the racing line: its whole length on a circuit, less the 200 m run-out
    // past a stage's end; 0 while there is no line.
    float GetLapLength() const;

    // The race finished the vehicle at this place (0 = first): its physics now counts it
    // finished, and the place is kept under its play index. Out-of-range places are not
    // kept.
    void RecordFinish(int position, CXR_BaseVehicle* vehicle);
    // The place recorded for the vehicle, or -1.
    int GetRecordedFinish(int vehicle) const;
    void ClearFinishes();

    int GetMode() const { return m_iMode; }

    // The stage's finish lines, from its "FinishLines" markers: the count first, then each
    // line's point by index (indexes past kMaxFinishLines are not kept).
    static constexpr int kMaxFinishLines = 8;
    void SetFinishLineCount(int count) { m_iFinishLines = count < 0 ? 0 : (count > kMaxFinishLines ? kMaxFinishLines : count); }
    void RegisterFinishLine(int index, const ZUN::GVector3& point)
    {
        if (index >= 0 && index < m_iFinishLines) m_avFinishLines[index] = point;
    }
    int GetFinishLineCount() const { return m_iFinishLines; }
    const ZUN::GVector3& GetFinishLine(int index) const { return m_avFinishLines[index >= 0 && index < kMaxFinishLines ? index : 0]; }

private:
    int m_iMode;
    SplineRecord m_aSplines[kSplineCount];
    int32_t m_aiFinish[kMaxVehicles];
    int32_t m_iFinishLines = 0;
    ZUN::GVector3 m_avFinishLines[kMaxFinishLines];
};
