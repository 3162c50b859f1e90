/*
 * Holds the race-wide play state: it loads the track's lines, derives lap and finish distances
 * from the main one, hands them to the vehicles' play components and keeps the standings. Lines
 * and vehicles have to be in place before StartRace, which sets up every play component and then
 * rebuilds the standings. Each step, Update runs the components and passes on to UpdateStandings,
 * which checks lap lines, sorts, gives out places and marks the overtakes to confirm. The shared
 * record is m_aStandings, where the index is the current order, while m_apVehicles keeps its fixed
 * order and the two meet through each entry's vehicle index. Positions along a line are distances
 * to its end, so they fall as a vehicle advances.
 */
#include "libs/gamelib/PlayManager.h"

#include <algorithm>
#include <cmath>

#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PoseMath.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/network/base/BitStream.h"
#include "libs/network/base/HalfFloat.h"

namespace {
constexpr const char* kHighlightsName = "HighlightsManager";
// In place and stable: ties keep their order from the step before, and a field of at most
// 21 takes no memory to sort (the standard stable sort asks for a buffer).
template <typename T, typename Before>
void InsertionSort(T* items, int n, Before before)
{
    for (int i = 1; i < n; ++i) {
        T item = items[i];
        int j = i;
        // The comparison has to be strict: an equal item stops the shift, which is what keeps ties
        // in order. Sorting 5, 7, 7 with the highest first, the first 7 passes the 5, then the
        // second 7 passes the 5 and stops behind the first.
        for (; j > 0 && before(item, items[j - 1]); --j) items[j] = items[j - 1];
        items[j] = item;
    }
}
// A stage's spline runs on past the finish by this much.
constexpr float kStageRunOut = 200.0f;
// Without a finish line a stage ends this far before its spline's end.
constexpr float kStageEndMargin = 100.0f;
// What a finish is worth in the standings, a place at a time: more than any running value.
constexpr float kFinishValue = 10000.0f;
} // namespace

CXR_PlayManager::CXR_PlayManager(int mode) : m_iMode(mode)
{
    ClearFinishes();
    for (int i = 0; i < kMaxVehicles; ++i) m_aStandings[i] = Standing{i, i, 0.0f};
    // The registry gets the address of a member, so the entry must not outlive this manager. An
    // entry already under the name is taken out first, and the newest manager's highlights are the
    // ones found.
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry()) {
        if (registry->Find(kHighlightsName)) registry->Unregister(kHighlightsName);
        registry->Insert(kHighlightsName, &m_oHighlights, HighlightsManager::GetMetaClass(), 0);
    }
}

CXR_PlayManager::~CXR_PlayManager()
{
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    const ZUN::RegistryBinding* b = registry ? registry->Find(kHighlightsName) : nullptr;
    // A later manager may have put its own highlights under the name. Comparing the address keeps
    // this destructor from removing that one's entry.
    if (b && b->pObject == &m_oHighlights) registry->Unregister(kHighlightsName);
}

// --- Track lines

bool CXR_PlayManager::LoadSplines(const char* path, std::string* error)
{
    // Everything is read into locals first, so a failed load returns with the lines and links
    // already held unchanged.
    CXR_SampledSpline loaded[kSplineCount];
    ZUN::TString why;
    SampledSplineLinkList links;
    const int count = CXR_SampledSpline::LoadPackage(path, loaded, kSplineCount, &links, &why);
    if (count < 0) {
        if (error) *error = std::string(path ? path : "") + ": the track lines cannot be read: " + std::string(why);
        return false;
    }
    for (int i = 0; i < kSplineCount; ++i) {
        // Every slot is cleared, also those past the loaded count or with an empty line, so
        // nothing of the track before remains.
        m_aoSplines[i].Clear();
        if (i < count && loaded[i].GetSampleCount() > 0)
            m_aoSplines[i].Assign(loaded[i].GetSamples(), loaded[i].GetSampleCount(), loaded[i].GetLength(),
                                  loaded[i].IsClosed());
    }
    // The links name the loaded lines: they now name the manager's copies.
    auto own = [&](CXR_SampledSpline* s) -> CXR_SampledSpline* {
        // Matches by address, as the slot number is the same in both arrays. A pointer to none of
        // the loaded lines, null included, gives null.
        for (int i = 0; i < kSplineCount; ++i)
            if (s == &loaded[i]) return &m_aoSplines[i];
        return nullptr;
    };
    m_aLinks.Clear();
    for (size_t i = 0; i < links.Count(); ++i) {
        SampledSplineLinkNode node = links[i];
        node.m_poSplineA = own(node.m_poSplineA);
        node.m_poSplineB = own(node.m_poSplineB);
        // A link is kept only when both its ends were found. The locals go away on return, so a
        // pointer left to one of them would dangle.
        if (node.m_poSplineA && node.m_poSplineB) m_aLinks.PushBack(node);
    }
    // The records point into the sample arrays just replaced, so they are rebuilt before anyone
    // reads them.
    UpdateSplineRecords();
    return true;
}

bool CXR_PlayManager::IsLinkNode(const CXR_SampledSpline* spline, int sampleIndex) const
{
    SampledSplineLinkNode node;
    return spline && CXR_SampledSpline::FindLink(m_aLinks, spline, sampleIndex, node);
}

// An empty line counts as missing. Callers can therefore take a non-null result to have at least
// one sample, as StartRace does with sample 0.
const CXR_SampledSpline* CXR_PlayManager::GetTrackSpline(int index) const
{
    if (index < 0 || index >= kSplineCount || m_aoSplines[index].GetSampleCount() == 0) return nullptr;
    return &m_aoSplines[index];
}

void CXR_PlayManager::UpdateSplineRecords()
{
    for (int i = 0; i < kSplineCount; ++i) {
        const CXR_SampledSpline& s = m_aoSplines[i];
        SplineRecord& r = m_aSplines[i];
        // The record borrows the line's samples and is valid only until that line is assigned
        // again. An empty line gets null, 0 and a length of -1, which GetLapLength turns into 0.
        r.first = s.GetSampleCount() ? s.GetSamples() : nullptr;
        r.count = s.GetSampleCount();
        r.length = s.GetSampleCount() ? s.GetLength() : -1.0f;
        r.closed = s.IsClosed();
    }
    MarkSectors();
}

void CXR_PlayManager::MarkSectors()
{
    // A circuit has no splits: every sample is sector 0. A stage keeps the sector numbers
    // its line carries; its highest is the count of splits.
    m_iSectorCount = 0;
    m_iSplitMarkers = 0;
    for (float& marker : m_afSplitMarkers) marker = 0.0f;
    CXR_SampledSpline& main = m_aoSplines[0];
    const int n = main.GetSampleCount();
    if (n == 0) return;
    // The samples are the manager's own copies, and the cast is there to write the sectors of a
    // circuit into them.
    auto* samples = const_cast<CXR_SplineInfo*>(main.GetSamples());
    if (main.IsClosed()) {
        for (int i = 0; i < n; ++i) samples[i].m_ucSector = 0;
        return;
    }
    bool found[kMaxSplitMarkers] = {};
    for (int i = 0; i < n; ++i) {
        const int sector = samples[i].m_ucSector;
        // Samples with 255 are passed over: they neither raise the count nor place a split.
        if (sector == 255) continue;
        if (sector > m_iSectorCount) m_iSectorCount = sector;
        // The split into a sector lies where the line first enters it.
        const int split = sector - 1;
        // Only the first sample of a sector sets its marker. With sectors 0, 0, 1, 1, 2 along the
        // line, marker 0 takes the distance of the third sample, marker 1 that of the fifth, and
        // the sector count ends at 2.
        if (split >= 0 && split < kMaxSplitMarkers && !found[split]) {
            found[split] = true;
            m_afSplitMarkers[split] = samples[i].m_fDistanceToEnd;
        }
    }
    // Only the marker count is limited to the array; m_iSectorCount keeps the highest sector
    // found.
    m_iSplitMarkers = m_iSectorCount < kMaxSplitMarkers ? m_iSectorCount : kMaxSplitMarkers;
}

float CXR_PlayManager::GetLapLength() const
{
    const SplineRecord& line = m_aSplines[0];
    // A stage line of 5200 gives a lap of 5000. One shorter than the run-out would come out
    // negative and is returned as 0.
    const float length = line.closed ? line.length : line.length - kStageRunOut;
    return length > 0.0f ? length : 0.0f;
}

void CXR_PlayManager::SetHoleShot(const ZUN::GVector3& point)
{
    const CXR_SampledSpline* main = GetTrackSpline(0);
    // With no main line or no sample near the point, the distance set before stays.
    if (const CXR_SplineInfo* s = main ? main->FindNearestSample(point) : nullptr) m_fHoleShotDistance = s->m_fDistanceToEnd;
}

void CXR_PlayManager::SetChangeZones(const ZUN::GVector3* points, int count)
{
    m_iChangeZones = 0;
    const CXR_SampledSpline* main = GetTrackSpline(0);
    if (!main || !points) return;
    // Points are taken two by two, so five points give two zones and the fifth is ignored. A pair
    // without a sample for both points uses up no slot.
    for (int i = 0; i + 1 < count && m_iChangeZones < kMaxChangeZones; i += 2) {
        const CXR_SplineInfo* a = main->FindNearestSample(points[i]);
        const CXR_SplineInfo* b = main->FindNearestSample(points[i + 1]);
        if (!a || !b) continue;
        m_afChangeZones[m_iChangeZones][0] = a->m_fDistanceToEnd;
        m_afChangeZones[m_iChangeZones][1] = b->m_fDistanceToEnd;
        ++m_iChangeZones;
    }
}

bool CXR_PlayManager::InChangeZone(float distance) const
{
    for (int i = 0; i < m_iChangeZones; ++i) {
        // Distance values fall along the line: a zone's points may come in either order.
        const float a = m_afChangeZones[i][0], b = m_afChangeZones[i][1];
        const float lo = a < b ? a : b, hi = a < b ? b : a;
        // The bounds themselves are outside: a zone stored as 800 and 650 holds 700 but not 650.
        if (distance > lo && distance < hi) return true;
    }
    return false;
}

float CXR_PlayManager::GetFinishDistance() const
{
    const CXR_SampledSpline* main = GetTrackSpline(0);
    // Only the first finish line counts. Without one, or without a sample near it, the margin
    // before the line's end is used.
    if (main && m_iFinishLines > 0)
        if (const CXR_SplineInfo* s = main->FindNearestSample(m_avFinishLines[0])) return s->m_fDistanceToEnd;
    return kStageEndMargin;
}

// --- Race and vehicles

void CXR_PlayManager::SetVehicles(CXR_BaseVehicle* const* vehicles, int racing, int total)
{
    m_iTotal = std::clamp(total, 0, int(kMaxVehicles));
    // The racing count is held to the total, as the loops over racers index the same arrays. Equal
    // counts mean that there are no ghosts, which the gaps and the standings both test for.
    m_iRacing = std::clamp(racing, 0, int(m_iTotal));
    for (int i = 0; i < kMaxVehicles; ++i) m_apVehicles[i] = vehicles && i < m_iTotal ? vehicles[i] : nullptr;
    for (int i = 0; i < kMaxVehicles; ++i) m_aStandings[i] = Standing{i, i, 0.0f};
}

// A non-null result also proves that the index is in range and the vehicle is there, which is why
// callers then use m_apVehicles at that index without another test.
CXR_PlayComponent* CXR_PlayManager::PlayOf(int vehicle) const
{
    if (vehicle < 0 || vehicle >= m_iTotal || !m_apVehicles[vehicle]) return nullptr;
    return m_apVehicles[vehicle]->GetPlayComponent();
}

void CXR_PlayManager::StartRace()
{
    m_iSingleHuman = -1;
    m_bRaceOver = false;
    // A negative value means that no fastest lap has been set yet.
    m_fFastestLap = -1.0f;
    const CXR_SampledSpline* main = GetTrackSpline(0);
    const float finish = GetFinishDistance();
    float lapLength = GetLapLength();
    float startDistance = 0.0f;
    if (main) {
        if (main->IsClosed()) {
            // A circuit's lap line is the line's seam.
            startDistance = main->GetSample(0).m_fDistanceToEnd;
        } else {
            // A stage's lap runs from the back of the grid (or 100 m in) to the finish line:
            // no vehicle starts with less than nothing covered.
            startDistance = finish;
            // Looks for the largest distance to the end, which is the point furthest back. With
            // the finish at 100, a start point at 5100 and the rearmost car at 5130, the lap is
            // 5030 long. The -1 lets any real distance replace it and shows below when nothing was
            // found.
            float from = -1.0f;
            if (m_bHasStartPoint)
                if (const CXR_SplineInfo* s = main->FindNearestSample(m_vStartPoint)) from = s->m_fDistanceToEnd;
            for (int i = 0; i < m_iTotal; ++i) {
                const CXR_PhysicsComponent* p = m_apVehicles[i] ? m_apVehicles[i]->GetPhysicsComponent() : nullptr;
                const CXR_SplineInfo* s = p ? main->FindNearestSample(p->m_oReference.m_vPos) : nullptr;
                if (s && s->m_fDistanceToEnd > from) from = s->m_fDistanceToEnd;
            }
            if (from < 0.0f) from = main->GetSample(0).m_fDistanceToEnd - kStageEndMargin;
            lapLength = std::fmax(0.0f, from - finish);
        }
    }
    // Without a race or settings, or with a lap count of 0 or less, one lap is run.
    const int laps = m_pRace && m_pRace->GetSettings() && m_pRace->GetSettings()->NumLaps > 0 ? m_pRace->GetSettings()->NumLaps : 1;
    for (int i = 0; i < m_iTotal; ++i) {
        CXR_BaseVehicle* v = m_apVehicles[i];
        CXR_PlayComponent* play = PlayOf(i);
        if (!play) continue;
        CXR_PhysicsComponent* physics = v->GetPhysicsComponent();
        const ZUN::GVector3 at = physics ? physics->m_oReference.m_vPos : m_vStartPoint;
        // The physics follows the vehicle on and off the road, and respawns it, where the
        // play component has it on the track.
        if (physics) physics->SetTrackPosition(play);
        play->SetRace(m_pRace);
        play->SetChallenge(m_pRace && m_pRace->GetSettings() ? m_pRace->GetSettings()->m_pChallengeConfig : nullptr);
        if (v->GetResults()) play->SetResults(v->GetResults());
        play->Init(main, this, m_iTotal, at, nullptr);
        play->StartPosition = at;
        if (physics) play->StartDirection = PoseMath::Row(physics->m_oReference.m_mRotation, 2);
        play->ResetAll(startDistance, m_iSectorCount, m_pRace ? m_pRace->GetTimingMode() : 0);
        // Stage distance counts from where this car stands: 0 on its grid slot.
        if (main && !main->IsClosed())
            if (const CXR_SplineInfo* s = main->FindNearestSample(at)) play->SetStageStartDistance(s->m_fDistanceToEnd);
        play->SetFinishDistance(finish);
        play->SetHoleShotDistance(m_fHoleShotDistance);
        play->SetLapLength(lapLength);
        // A circuit counts its whole line for each lap, so three laps of 4000 make 12000; a stage
        // counts the lap length worked out from its grid.
        play->SetTotalDistance(float(laps) * (main && main->IsClosed() ? main->GetLength() : lapLength));
        play->BindSplines(at);
        // On a circuit the grid lies before the line when less than half a lap is left.
        play->SetGridBeforeLine(main && main->IsClosed() && play->GetLapDistance() < 0.5f * main->GetLength());
    }
    // The standings are rebuilt last, so their starting values are taken from components that have
    // already been reset.
    Reset();
    RebuildStandings();
}

// Clears the finishes and highlights with the components' counters, but leaves the standings as
// they are; StartRace rebuilds those itself right after.
void CXR_PlayManager::Reset()
{
    for (int i = 0; i < m_iTotal; ++i)
        if (CXR_PlayComponent* play = PlayOf(i)) {
            play->Reset();
            play->ResetLapCounters();
        }
    m_bRaceOver = false;
    ClearFinishes();
    m_oHighlights.Clear();
}

// --- Play elements

void CXR_PlayManager::AddPlayElement(const PlayElement::Params& params)
{
    for (int i = 0; i < m_iTotal; ++i)
        if (CXR_PlayComponent* play = PlayOf(i)) {
            // The participant's own settings of the rule, when it has some.
            const CXR_PhysicsComponent* physics = m_apVehicles[i]->GetPhysicsComponent();
            const CVehicleCfg* config = physics ? physics->GetConfig() : nullptr;
            // Each vehicle gets an element of its own, ghosts included, as the loop runs to the
            // total. The settings are null for a vehicle without physics, configuration or an
            // entry for this rule.
            play->AddPlayElement(params.CreateElement(), config ? config->FindPlayElementSettings(params.Id) : nullptr, &params);
        }
}

void CXR_PlayManager::SetPlayElementEnabled(const char* name, bool enabled)
{
    // A null name is not read; it gives a default id, as an empty one does.
    const ZUN::CObjectId id = name && *name ? ZUN::CObjectId(name) : ZUN::CObjectId();
    for (int i = 0; i < m_iTotal; ++i)
        if (CXR_PlayComponent* play = PlayOf(i))
            if (PlayElement* e = play->FindPlayElement(id)) e->Enabled = enabled;
}

void CXR_PlayManager::RemovePlayElements()
{
    for (int i = 0; i < m_iTotal; ++i)
        if (CXR_PlayComponent* play = PlayOf(i)) play->RemovePlayElements();
}

// --- Each step

void CXR_PlayManager::UpdateGaps(float dt)
{
    if (m_iTotal == m_iRacing) {
        for (int i = 0; i < m_iTotal; ++i) {
            CXR_PlayComponent* a = PlayOf(i);
            // A row with fewer slots than there are vehicles is left alone, as filling it would
            // write past its end.
            if (!a || a->GetGapCount() < m_iTotal) continue;
            float* gap = a->Gap();
            // a's line, looked up once for its row.
            const CXR_SampledSpline* line = a->GetMainSpline();
            const bool closed = line && line->IsClosed();
            const float length = closed ? line->GetLength() : 0.0f;
            const float lap = a->GetLapDistance();
            for (int j = 0; j < m_iTotal; ++j) {
                const CXR_PlayComponent* b = PlayOf(j);
                // Below the diagonal the value is mirrored from the row filled earlier in this
                // pass: if row 0 holds 50 for vehicle 1, row 1 takes -50 for vehicle 0. This needs
                // the rows to go in rising order. Where the other vehicle's row is too short to
                // hold the value, the gap is computed directly.
                if (j == i || !b) gap[j] = 0.0f;
                else if (j < i) gap[j] = b->GetGapCount() > i ? -b->Gap()[i] : -b->ComputeGap(*a);
                else gap[j] = CXR_PlayComponent::WrapGap(lap - b->GetLapDistance(), closed, length);
            }
        }
    } else {
        // Ghosts run their own laps: nobody is before or behind them.
        for (int i = 0; i < m_iTotal; ++i)
            if (CXR_PlayComponent* a = PlayOf(i))
                for (int j = 0; j < a->GetGapCount(); ++j) a->Gap()[j] = 0.0f;
    }
    // Progress is updated in a loop of its own, after the table is full, so no gap compares a
    // vehicle already moved on this step with one that is not. Inactive vehicles are left out.
    for (int i = 0; i < m_iTotal; ++i) {
        CXR_BaseVehicle* v = m_apVehicles[i];
        CXR_PlayComponent* play = PlayOf(i);
        const CXR_PhysicsComponent* physics = v ? v->GetPhysicsComponent() : nullptr;
        if (play && physics && v->ActiveFlag) play->UpdateTrackProgress(physics->m_oReference.m_vPos, dt);
    }
}

void CXR_PlayManager::CheckRaceOver()
{
    // The flag latches: once set, nothing here clears it until Reset or StartRace.
    if (m_bRaceOver || !m_pRace) return;
    const CAbsRaceSettings* settings = m_pRace->GetSettings();
    if (settings && settings->IsLapRace()) return;
    // Only a limit above 0 is one: "MaxRaceTime" 0 means none, not a race over at once.
    if (settings && settings->MaxRaceTime > 0.0f) {
        // With a time limit the clock alone decides, and finished vehicles do not end the race.
        if (m_pRace->GetTimeLeft() <= 0.0f) m_bRaceOver = true;
        return;
    }
    // Without a limit, or without settings at all, one active vehicle that has finished is enough.
    for (int i = 0; i < m_iTotal; ++i) {
        const CXR_BaseVehicle* v = m_apVehicles[i];
        const CXR_PhysicsComponent* p = v ? v->GetPhysicsComponent() : nullptr;
        if (v && v->ActiveFlag && p && p->IsRaceFinished()) m_bRaceOver = true;
    }
}

void CXR_PlayManager::Update(float dt, float raceTime)
{
    // Runs before the vehicles do, so a finish reached later in this call is noticed on the next
    // one.
    CheckRaceOver();
    for (int i = 0; i < m_iTotal; ++i) {
        CXR_PlayComponent* play = PlayOf(i);
        if (!play) continue;
        play->SetRaceClock(raceTime);
        play->SetQualifyingReference(m_fReferenceLap);
        // Inactive vehicles still get the clock and the reference lap above, but none of the play
        // updates below.
        if (!m_apVehicles[i]->ActiveFlag) continue;
        play->HoldAtStart();
        play->Update(dt, m_apVehicles, m_iTotal);
        if (m_bOvertakes) play->DetectOvertakes(dt, m_apVehicles, nullptr);
    }
    // A step of no length leaves the standings untouched. It also keeps negative values out, which
    // UpdateStandings reads as a request to give out places only.
    if (dt > 0.0f) UpdateStandings(dt);
}

// --- Standings

void CXR_PlayManager::NotifyFirst(int32_t code) const
{
    // The message goes through the first vehicle of the array, not the race leader.
    CXR_BaseVehicle* v = m_iTotal > 0 ? m_apVehicles[0] : nullptr;
    if (CXR_PhysicsComponent* p = v ? v->GetPhysicsComponent() : nullptr) p->Notify(code, 0);
}

void CXR_PlayManager::RebuildStandings()
{
    int humans = 0, human = -1;
    for (int i = 0; i < m_iTotal; ++i) {
        const CXR_BaseVehicle* v = m_apVehicles[i];
        const CXR_PhysicsComponent* p = v ? v->GetPhysicsComponent() : nullptr;
        if (p && p->GetConfig() && p->GetConfig()->IsHuman()) {
            human = i;
            ++humans;
        }
        CXR_PlayComponent* play = PlayOf(i);
        if (play) play->SetVehiclesAhead(0);
        // Everyone starts with the last place, so that UpdateStandings sees the entries as moved.
        // With four vehicles all hold place 3: the first three change and are announced, while the
        // fourth already matches.
        m_aStandings[i] = Standing{i, m_iTotal - 1, play ? play->UpdateStandingsValue() : 0.0f};
    }
    // Set only when exactly one human races against at least one other and there are no ghosts;
    // otherwise -1.
    m_iSingleHuman = humans == 1 && m_iRacing >= 2 && m_iRacing == m_iTotal ? human : -1;
    // The negative step skips the lap checks and the sort, so the order is that of the vehicle
    // array, and no overtakes are marked.
    UpdateStandings(-1.0f);
    // Positions are given again for all, because UpdateStandings passes over an entry whose place
    // already matches, here the last one, and does not reach the ghosts.
    for (int k = 0; k < m_iTotal; ++k)
        if (CXR_PlayComponent* play = PlayOf(m_aStandings[k].vehicle)) play->SetPosition(k);
}

void CXR_PlayManager::SortStandings()
{
    InsertionSort(m_aStandings, m_iTotal, [](const Standing& a, const Standing& b) { return a.value > b.value; });
    SetTrackNeighbours();
}

// Neighbours are those on the track, whatever the places. The order is a ring: with lap distances
// of 900, 200 and 500 for vehicles 0, 1 and 2 it runs 1, 2, 0, so vehicle 1 gets 0 and 2. A
// vehicle on its own is its own neighbour on both sides.
void CXR_PlayManager::SetTrackNeighbours()
{
    struct Near {
        int vehicle;
        float distance;
    } order[kMaxVehicles];
    int n = 0;
    for (int k = 0; k < m_iTotal; ++k) {
        const CXR_PlayComponent* play = PlayOf(k);
        order[n++] = Near{k, play ? play->GetLapDistance() : 0.0f};
    }
    InsertionSort(order, n, [](const Near& a, const Near& b) { return a.distance < b.distance; });
    for (int i = 0; i < n; ++i)
        if (CXR_PlayComponent* play = PlayOf(order[i].vehicle))
            play->SetNeighbours(order[i == 0 ? n - 1 : i - 1].vehicle, order[i == n - 1 ? 0 : i + 1].vehicle);
}

// The step selects the work: below 0 only places are given and a change announced, at 0 lap lines
// and sorting are added, and above 0 the overtakes are marked too.
void CXR_PlayManager::UpdateStandings(float dt)
{
    // Places are kept by vehicle rather than by entry, as the sort below moves the entries.
    int before[kMaxVehicles] = {};
    for (int k = 0; k < m_iTotal; ++k) before[m_aStandings[k].vehicle] = m_aStandings[k].place;
    if (dt >= 0.0f) {
        for (int k = 0; k < m_iTotal; ++k) {
            Standing& entry = m_aStandings[k];
            CXR_BaseVehicle* v = m_apVehicles[entry.vehicle];
            CXR_PlayComponent* play = PlayOf(entry.vehicle);
            CXR_PhysicsComponent* physics = v ? v->GetPhysicsComponent() : nullptr;
            if (!play) continue;
            bool crossed = false;
            if (!(physics && physics->IsRaceFinished())) {
                crossed = play->CheckLapLine();
                // Tested a second time because the state can change while the lap line is checked.
                // A running value written over a finished vehicle's entry would lose the one from
                // RecordFinish that holds it ahead.
                if (!(physics && physics->IsRaceFinished())) entry.value = play->UpdateStandingsValue();
            }
            const CAbsVehicleResults* r = play->GetResults();
            if (!crossed || !r || !physics || (physics->GetState() & CXR_PlayComponent::kStateNoRival)) continue;
            if (m_fReferenceLap > r->fBestLap) {
                m_fReferenceLap = r->fPrevLapTime;
                physics->Notify(kEventReferenceLap, 0);
            }
            if (m_fFastestLap < 0.0f || m_fFastestLap > r->fBestLap) {
                m_fFastestLap = r->fPrevLapTime;
                physics->Notify(kEventFastestLap, 0);
            }
        }
        // A field with ghosts is not sorted, and a single vehicle needs neither sorting nor
        // neighbours.
        if (m_iTotal == m_iRacing && m_iRacing > 1) {
            SortStandings();
        } else if (m_iTotal != m_iRacing) {
            // With ghosts the neighbours follow the array: each one's are the ones beside it.
            for (int i = 0; i < m_iTotal; ++i)
                if (CXR_PlayComponent* play = PlayOf(i))
                    play->SetNeighbours(i == 0 ? m_iTotal - 1 : i - 1, i == m_iTotal - 1 ? 0 : i + 1);
        }
    }
    bool changed = false;
    for (int k = 0; k < m_iRacing; ++k) {
        Standing& entry = m_aStandings[k];
        if (entry.place == k) continue;
        // Looking for those who moved up is enough: in any reordering at least one entry does.
        if (entry.place > k) changed = true;
        entry.place = k;
        if (CXR_PlayComponent* play = PlayOf(entry.vehicle)) play->SetPosition(k);
    }
    if (!changed) return;
    NotifyFirst(kEventOrderChanged);
    if (!(dt > 0.0f)) return;
    int now[kMaxVehicles] = {};
    for (int k = 0; k < m_iTotal; ++k) now[m_aStandings[k].vehicle] = m_aStandings[k].place;
    // A vehicle without a play component, or in a state that bars overtakes, takes no part in the
    // marks on either side.
    auto excluded = [&](int i) {
        const CXR_BaseVehicle* v = m_apVehicles[i];
        const CXR_PhysicsComponent* p = v ? v->GetPhysicsComponent() : nullptr;
        return !PlayOf(i) || (p && (p->GetState() & CXR_PlayComponent::kStateNoOvertakes));
    };
    for (int a = 0; a < m_iRacing; ++a) {
        if (excluded(a)) continue;
        // Each pair is visited once, by vehicle index and not by place, so both directions are
        // handled below.
        for (int b = a + 1; b < m_iRacing; ++b) {
            if (excluded(b)) continue;
            CXR_PlayComponent* pa = PlayOf(a);
            CXR_PlayComponent* pb = PlayOf(b);
            // A larger place is further back. If a was at 0 and b at 1 and they are now swapped, b
            // was behind and no longer is, so b gains the bit of a and a loses that of b.
            const bool wasBehind = before[b] > before[a];
            const bool isBehind = now[b] > now[a];
            if (wasBehind && !isBehind) {
                // b went past a: b is to confirm the overtake, a no longer.
                pb->SetVehiclesAhead(pb->GetVehiclesAhead() | (1u << a));
                pa->SetVehiclesAhead(pa->GetVehiclesAhead() & ~(1u << b));
            } else if (!wasBehind && isBehind) {
                // The mirrored case: a went past b, so the mark of a is set and any that b held on
                // a is withdrawn.
                pb->SetVehiclesAhead(pb->GetVehiclesAhead() & ~(1u << a));
                pa->SetVehiclesAhead(pa->GetVehiclesAhead() | (1u << b));
            }
        }
    }
}

// Turns the order round, from vehicle by place to place by vehicle: standings of 2, 0, 1 give 1,
// 2, 0. The array has to reach the highest vehicle index listed; passing null just asks for the
// count.
int CXR_PlayManager::FillOrder(int32_t* values) const
{
    if (!values) return m_iRacing;
    for (int k = 0; k < m_iRacing; ++k) values[m_aStandings[k].vehicle] = k;
    return m_iRacing;
}

int CXR_PlayManager::GetBehind(int vehicle, bool wrap) const
{
    const CXR_PlayComponent* play = PlayOf(vehicle);
    if (!play || m_iRacing <= 0) return -1;
    int index = play->GetPosition() + 1;
    if (index >= m_iRacing) {
        if (!wrap) return -1;
        // Behind the last comes the leader when wrapping is asked for. A lone racer then gets
        // itself.
        index = 0;
    }
    return m_aStandings[index].vehicle;
}

int CXR_PlayManager::GetAhead(int vehicle, bool wrap) const
{
    const CXR_PlayComponent* play = PlayOf(vehicle);
    if (!play || m_iRacing <= 0) return -1;
    int index = play->GetPosition() - 1;
    if (index < 0) {
        if (!wrap) return -1;
        // The leader has nobody ahead, so wrapping gives the vehicle in last place.
        index = m_iRacing - 1;
    }
    return m_aStandings[index].vehicle;
}

void CXR_PlayManager::SaveState(SavedState& out) const
{
    for (int k = 0; k < kMaxVehicles; ++k) out.standings[k] = m_aStandings[k];
    out.referenceLap = m_fReferenceLap;
    out.fastestLap = m_fFastestLap;
}

void CXR_PlayManager::RestoreState(const SavedState& in, bool skip)
{
    if (skip) return;
    for (int k = 0; k < kMaxVehicles; ++k) m_aStandings[k] = in.standings[k];
    m_fReferenceLap = in.referenceLap;
}

void CXR_PlayManager::WriteStandings(NET::BitStream& stream) const
{
    // The number of vehicles is not sent, so ReadStandings only lines up when both sides hold the
    // same total and keep this field order.
    for (int k = 0; k < m_iTotal; ++k) stream.WriteUInt32Bits(uint32_t(m_aStandings[k].vehicle), kIndexBits);
    // Half floats are coarse: from 64 to 128 they move in steps of 1/16, so the lap times read
    // back are rounded.
    stream.WriteUInt32Bits(NET::FloatToHalf(m_fReferenceLap), 16);
    stream.WriteUInt32Bits(NET::FloatToHalf(m_fFastestLap), 16);
}

bool CXR_PlayManager::ReadStandings(NET::BitStream& stream)
{
    int32_t order[kMaxVehicles] = {};
    bool seen[kMaxVehicles] = {};
    bool valid = true;
    for (int k = 0; k < m_iTotal; ++k) {
        // Unsigned: a vehicle index is never negative.
        const uint32_t index = stream.ReadUInt32Bits(kIndexBits);
        // As many distinct indices as there are vehicles, all below the total, can only be a full
        // reordering. With three vehicles, 2, 0, 2 is refused, since vehicle 1 would be lost.
        // Reading goes on after a bad index, so the rest of the record is still consumed.
        if (index >= uint32_t(m_iTotal) || seen[index]) valid = false;
        else seen[index] = true;
        order[k] = int32_t(index);
    }
    const float reference = NET::HalfToFloat(uint16_t(stream.ReadUInt32Bits(16)));
    const float fastest = NET::HalfToFloat(uint16_t(stream.ReadUInt32Bits(16)));
    // Nothing of the manager has been changed up to here, so a refused record leaves the standings
    // as they were. The finite test is needed because a half float can also encode infinity and
    // NaN.
    if (stream.ReadFailed() || !valid || !std::isfinite(reference) || !std::isfinite(fastest)) return false;

    float values[kMaxVehicles] = {};
    // The values are put aside by vehicle first, as the next loop overwrites the entries they come
    // from.
    for (int k = 0; k < m_iTotal; ++k) values[m_aStandings[k].vehicle] = m_aStandings[k].value;
    for (int k = 0; k < m_iTotal; ++k) {
        const int v = order[k];
        const CXR_PhysicsComponent* p = m_apVehicles[v] ? m_apVehicles[v]->GetPhysicsComponent() : nullptr;
        // Finished vehicles stay ahead, earliest first.
        const float value = p && p->IsRaceFinished() ? kFinishValue * float(m_iRacing - k) : values[v];
        // Storing the place with the entry keeps the next UpdateStandings from taking the received
        // order for a fresh change.
        m_aStandings[k] = Standing{v, k, value};
        if (CXR_PlayComponent* play = PlayOf(v)) play->SetPosition(k);
    }
    NotifyFirst(kEventOrderChanged);
    m_fReferenceLap = reference;
    m_fFastestLap = fastest;
    // The order stays the stream's; the neighbours are the track's.
    SetTrackNeighbours();
    return true;
}

// --- Finishes

void CXR_PlayManager::RecordFinish(int position, CXR_BaseVehicle* vehicle)
{
    if (!vehicle) return;
    CXR_PhysicsComponent* physics = vehicle->GetPhysicsComponent();
    // Only the first finish counts; a repeated call changes neither the position nor the value.
    if (physics && physics->IsRaceFinished()) return;
    // Set ahead of the range test, so a vehicle whose position cannot be recorded is still
    // finished.
    if (physics) physics->SetStateBits(CXR_PhysicsComponent::kStateFinished);
    const CXR_PlayComponent* play = vehicle->GetPlayComponent();
    const int index = play ? play->m_iVehicleIndex : -1;
    if (index < 0 || index >= kMaxVehicles || position < 0 || position >= kMaxVehicles) return;
    // Positions count from 0. With five racing, the winner's entry becomes 50000 and the fifth's
    // 10000, so the sort keeps finished vehicles in the order they came in.
    m_aiFinish[index] = position;
    // The finished vehicle's own line of the standings keeps it ahead of everyone running.
    for (int k = 0; k < m_iTotal; ++k)
        if (m_aStandings[k].vehicle == index) m_aStandings[k].value = kFinishValue * float(m_iRacing - position);
}

int CXR_PlayManager::GetRecordedFinish(int vehicle) const
{
    // A vehicle that has not finished and an index out of range both give -1.
    return vehicle >= 0 && vehicle < kMaxVehicles ? m_aiFinish[vehicle] : -1;
}

void CXR_PlayManager::ClearFinishes()
{
    // The empty mark is -1, as 0 is the winner's position.
    for (int32_t& f : m_aiFinish) f = -1;
}
