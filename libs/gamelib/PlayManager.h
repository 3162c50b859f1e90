// The race's referee over every vehicle's play component: it owns the track lines, sets
// each component up on them at the start, steps them each fixed step, keeps the standings
// (order, places, neighbours on the track), marks the overtakes for the components to
// confirm, keeps the race's reference and fastest laps, and records who finished where.
#pragma once
#include <cstdint>
#include <string>

#include "libs/collisionlib/SampledSpline.h"
#include "libs/gamelib/HighlightsManager.h"
#include "libs/gamelib/PlayElement.h"
#include "platform/engine/Math.h"

class CAbsRace;
class CXR_BaseVehicle;
class CXR_PlayComponent;
namespace NET {
class BitStream;
}

class CXR_PlayManager {
public:
    static constexpr int kMaxVehicles = 21;
    static constexpr int kSplineCount = 5;
    // Vehicle events the manager sends through a vehicle's physics component.
    enum : int32_t { kEventOrderChanged = 103, kEventReferenceLap = 115, kEventFastestLap = 116 };
    // Bits of the state record's vehicle index.
    static constexpr int kIndexBits = 5;

    // One of the race's track splines; the first is the racing line.
    struct SplineRecord {
        const void* first = nullptr;
        int32_t count = 0;
        float length = -1.0f; // while empty
        bool closed = false;
        int32_t word = 0;
    };
    // One line of the standings, in standings order.
    struct Standing {
        int32_t vehicle = 0;
        int32_t place = 0;
        float value = 0.0f;
    };
    // What a replay frame keeps of the manager.
    struct SavedState {
        Standing standings[kMaxVehicles];
        float referenceLap = 0.0f;
        float fastestLap = -1.0f;
    };

    explicit CXR_PlayManager(int mode = 1);
    CXR_PlayManager(const CXR_PlayManager&) = delete;
    CXR_PlayManager& operator=(const CXR_PlayManager&) = delete;
    virtual ~CXR_PlayManager();

    // --- Track lines
    SplineRecord& GetSpline(int index) { return m_aSplines[index >= 0 && index < kSplineCount ? index : 0]; }
    // The lines of a ".buf" package (a data path); false with the reason when it cannot be
    // read (the lines loaded before stay).
    bool LoadSplines(const char* path, std::string* error);
    // A line the manager owns, to fill (tools, tests); UpdateSplineRecords takes it in.
    CXR_SampledSpline& EditTrackSpline(int index) { return m_aoSplines[index >= 0 && index < kSplineCount ? index : 0]; }
    const CXR_SampledSpline* GetTrackSpline(int index) const;
    // Where the track's lines join (from the package: the junctions towards a pit lane).
    void AddLink(const SampledSplineLinkNode& node) { m_aLinks.PushBack(node); }
    void ClearLinks() { m_aLinks.Clear(); }
    int GetLinkCount() const { return int(m_aLinks.Count()); }
    // Whether that sample of that line is one side of a link node.
    bool IsLinkNode(const CXR_SampledSpline* spline, int sampleIndex) const;
    void UpdateSplineRecords();
    // The jumps of each line (race data the race builds from the track's "Jumps" markers):
    // the line's distance value at the jump and how far its take-off reaches to the left
    // and to the right of the line.
    struct Jump {
        float distance = 0.0f;
        float left = 0.0f;
        float right = 0.0f;
    };
    static constexpr int kMaxJumps = 64;
    void ClearJumps()
    {
        for (int& n : m_aiJumps) n = 0;
    }
    // False when the line index is out of range or the line's list is full.
    bool AddJump(int line, const Jump& jump)
    {
        if (line < 0 || line >= kSplineCount || m_aiJumps[line] >= kMaxJumps) return false;
        m_aJumps[line][m_aiJumps[line]++] = jump;
        return true;
    }
    int GetJumpCount(int line) const { return line >= 0 && line < kSplineCount ? m_aiJumps[line] : 0; }
    const Jump& GetJump(int line, int index) const { return m_aJumps[line][index]; }
    // One lap of the racing line: its whole length on a circuit, less the 200 m run-out
    // past a stage's end; 0 while there is no line.
    float GetLapLength() const;

    // --- Race and vehicles
    void SetRace(CAbsRace* race) { m_pRace = race; }
    // The race's vehicles (not owned): the first `racing` race, the rest are ghosts.
    void SetVehicles(CXR_BaseVehicle* const* vehicles, int racing, int total);
    int GetRacingCount() const { return m_iRacing; }
    int GetTotalCount() const { return m_iTotal; }
    // The grid's first point: a stage's lap runs from there to its finish line.
    void SetStartPoint(const ZUN::GVector3& point)
    {
        m_vStartPoint = point;
        m_bHasStartPoint = true;
    }
    // Every component set up on the lines where its vehicle stands, reset, and the
    // standings rebuilt (a race start or restart).
    void StartRace();
    // Every component back to its start values; the race is not over.
    void Reset();

    // --- Play elements
    // Every vehicle gets an element of the rule (made by the parameters, not owned here).
    void AddPlayElement(const PlayElement::Params& params);
    // Every vehicle's element of the rule with the hash of the name (the null id for an
    // empty name) is switched on or off.
    void SetPlayElementEnabled(const char* name, bool enabled);
    void RemovePlayElements();

    // --- Each fixed step (before physics)
    // The gaps between the vehicles, then every active vehicle's track progress.
    void UpdateGaps(float dt);
    // Race over, every component's update and overtakes, then the standings.
    void Update(float dt, float raceTime);
    // Whether the race is over for the play rules: the time limit ran out, or (without
    // one) an active vehicle finished. Lap races decide it themselves.
    void CheckRaceOver();
    bool IsRaceOver() const { return m_bRaceOver; }
    void SetOvertakeDetection(bool on) { m_bOvertakes = on; }

    // --- Standings
    // From scratch (restarts and rewinds): the array order, places renumbered.
    void RebuildStandings();
    // Places and neighbours; with a positive step also the lap lines and overtake marks.
    void UpdateStandings(float dt);
    const Standing& GetStanding(int position) const { return m_aStandings[position >= 0 && position < kMaxVehicles ? position : 0]; }
    // values[vehicle] = its place, for every racing vehicle; answers their count.
    int FillOrder(int32_t* values) const;
    // The vehicle one place behind (ahead of) the vehicle; past the ends -1, or the other
    // end when asked to wrap.
    int GetBehind(int vehicle, bool wrap) const;
    int GetAhead(int vehicle, bool wrap) const;
    void SetStandingsValue(float referenceLap) { m_fReferenceLap = referenceLap; }
    float GetReferenceLap() const { return m_fReferenceLap; }
    float GetFastestLap() const { return m_fFastestLap; }
    int GetSingleHuman() const { return m_iSingleHuman; }
    void SaveState(SavedState& out) const;
    // Nothing with `skip`; else the standings and the reference lap from the record.
    void RestoreState(const SavedState& in, bool skip);
    // The standings order (5 bits a vehicle), then the reference and fastest laps as half
    // floats.
    void WriteStandings(NET::BitStream& stream) const;
    // Reads what WriteStandings wrote, whole, before anything changes: a short record, a
    // vehicle index at or past the count or twice, or a lap time that is not finite refuses
    // it. The order is the stream's; the neighbours come from the track.
    bool ReadStandings(NET::BitStream& stream);

    // The race finished the vehicle at this place (0 = first): its physics now counts it
    // finished, its standings value keeps it ahead of the running, and the place is kept
    // under its play index. Out-of-range places are not kept.
    void RecordFinish(int position, CXR_BaseVehicle* vehicle);
    // The place recorded for the vehicle, or -1.
    int GetRecordedFinish(int vehicle) const;
    void ClearFinishes();

    int GetMode() const { return m_iMode; }
    // The race's highlights, published as "HighlightsManager" while this manager is the
    // latest made; emptied at each reset.
    HighlightsManager& GetHighlights() { return m_oHighlights; }
    // The hole-shot point: the distance value of the racing line's sample nearest the
    // marker's point (nothing without a line).
    void SetHoleShot(const ZUN::GVector3& point);
    float GetHoleShotDistance() const { return m_fHoleShotDistance; }
    // The stretches where computer drivers may change line to overtake, from the track's
    // "ChangeZone" points taken two by two (an odd last point is ignored): each pair whose
    // points both find a racing-line sample becomes the pair of those samples' distance
    // values. The list is emptied first; nothing is kept without a line.
    static constexpr int kMaxChangeZones = 32;
    void SetChangeZones(const ZUN::GVector3* points, int count);
    int GetChangeZoneCount() const { return m_iChangeZones; }
    // Whether the distance value lies strictly between the two ends of a change zone.
    bool InChangeZone(float distance) const;
    // Sectors of the racing line: its highest sector number on a stage, none on a circuit.
    int GetSectorCount() const { return m_iSectorCount; }
    // The stage's split points, where its sectors after the first begin: split k is the
    // track distance (distance to the line's end) of the first sample of sector k + 1. At
    // most kMaxSplitMarkers; a split whose sector the line skips, or one past the count,
    // lies at 0.
    static constexpr int kMaxSplitMarkers = 10;
    int GetSplitMarkerCount() const { return m_iSplitMarkers; }
    float GetSplitMarker(int split) const { return split >= 0 && split < m_iSplitMarkers ? m_afSplitMarkers[split] : 0.0f; }
    // The distance value at the stage's finish line (100 before the line's end without one).
    float GetFinishDistance() const;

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
    CXR_PlayComponent* PlayOf(int vehicle) const;
    // Neighbours by how near each vehicle is to its lap's end (wrapping round the lap).
    void SetTrackNeighbours();
    void SortStandings();
    void NotifyFirst(int32_t code) const;
    void MarkSectors();

    int m_iMode;
    CAbsRace* m_pRace = nullptr;
    SplineRecord m_aSplines[kSplineCount];
    Jump m_aJumps[kSplineCount][kMaxJumps];
    int m_aiJumps[kSplineCount] = {};
    CXR_SampledSpline m_aoSplines[kSplineCount];
    SampledSplineLinkList m_aLinks;
    CXR_BaseVehicle* m_apVehicles[kMaxVehicles] = {};
    int32_t m_iRacing = 0;
    int32_t m_iTotal = 0;
    Standing m_aStandings[kMaxVehicles];
    int32_t m_aiFinish[kMaxVehicles];
    float m_fReferenceLap = 0.0f;
    float m_fFastestLap = -1.0f;
    int32_t m_iSingleHuman = -1;
    int32_t m_iSectorCount = 0;
    int32_t m_iSplitMarkers = 0;
    float m_afSplitMarkers[kMaxSplitMarkers] = {};
    bool m_bOvertakes = true;
    bool m_bRaceOver = false;
    ZUN::GVector3 m_vStartPoint{0.0f, 0.0f, 0.0f};
    bool m_bHasStartPoint = false;
    float m_fHoleShotDistance = -1000.0f;
    float m_afChangeZones[kMaxChangeZones][2] = {};
    int32_t m_iChangeZones = 0;
    HighlightsManager m_oHighlights;
    int32_t m_iFinishLines = 0;
    ZUN::GVector3 m_avFinishLines[kMaxFinishLines];
};
