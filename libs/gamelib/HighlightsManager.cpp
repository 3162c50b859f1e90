/*
 * Keeps a short list of highlights in order of start time and steps a replay through them.
 * AddEvent chooses between appending, replacing a kept event and dropping the new one; Replace
 * does the exchange and hands back replay markers no longer used. Playback walks Events by index
 * and relies on that time order, which holds because new events go only at the end.
 */
#include "libs/gamelib/HighlightsManager.h"

#include <cmath>

#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(HighlightEvent, "HighlightEvent")
{
    c.Member("StartTime", &HighlightEvent::StartTime);
    c.Member("Type", &HighlightEvent::Type);
    c.Member("Duration", &HighlightEvent::Duration);
    c.Member("Score", &HighlightEvent::Score);
    c.Member("VehicleIndex_Target", &HighlightEvent::VehicleIndex_Target);
    c.Member("MarkerId", &HighlightEvent::MarkerId);
    c.Member("DistanceFromEnd", &HighlightEvent::DistanceFromEnd);
}

ZUN_METADATA_DEFINE(HighlightsManager, "HighlightsManager")
{
    c.Member("Events", &HighlightsManager::Events);
    c.Member("PlayHighlightCounter", &HighlightsManager::PlayHighlightCounter);
}

void HighlightsManager::AddEvent(const HighlightEvent& event)
{
    float latest = 0.0f;
    for (const HighlightEvent& e : Events)
        if (e.StartTime > latest) latest = e.StartTime;
    // Strictly later than all kept events, which keeps the list sorted. As latest begins at 0, an
    // event starting at 0 or before is refused even by an empty list.
    if (!(event.StartTime > latest)) return;
    // The same moment: a kept event still running at the new one's start, near it on the
    // track; the weakest of those (the first on ties).
    int overlap = -1;
    for (int i = 0; i < GetCount(); ++i) {
        const HighlightEvent& e = Events[size_t(i)];
        if (std::fabs(event.StartTime - e.StartTime) > e.Duration) continue;
        if (!(std::fabs(event.DistanceFromEnd - e.DistanceFromEnd) < kSameMomentDistance)) continue;
        if (overlap < 0 || e.Score < Events[size_t(overlap)].Score) overlap = i;
    }
    if (overlap >= 0) {
        // The new event competes only with the weakest of its own moment; if it loses, it is
        // dropped even when the list has room.
        Replace(overlap, event);
        return;
    }
    if (GetCount() < kMaxEvents) {
        const int32_t marker = m_pReplay ? m_pReplay->MakeMarker(event.StartTime) : 0;
        // Without a replay the marker is 0, so nothing is kept.
        if (marker <= 0) return;
        HighlightEvent kept = event;
        kept.MarkerId = marker;
        Events.PushBack(kept);
        return;
    }
    int lowest = 0;
    for (int i = 1; i < GetCount(); ++i)
        if (Events[size_t(i)].Score < Events[size_t(lowest)].Score) lowest = i;
    Replace(lowest, event);
}

void HighlightsManager::Replace(int old, const HighlightEvent& event)
{
    // On equal scores the older event stays.
    if (Events[size_t(old)].Score >= event.Score || !m_pReplay) return;
    const int32_t marker = m_pReplay->MakeMarker(event.StartTime);
    // The new marker is secured before anything is given up, so a failure leaves the old event
    // intact.
    if (marker <= 0) return;
    const int32_t oldMarker = Events[size_t(old)].MarkerId;
    // A marker no other kept event plays from goes back to the replay.
    if (CountWithMarker(oldMarker) == 1 && oldMarker != marker) m_pReplay->ReleaseMarker(oldMarker);
    Events.RemoveAt(size_t(old));
    HighlightEvent kept = event;
    kept.MarkerId = marker;
    Events.PushBack(kept);
}

int HighlightsManager::CountWithMarker(int32_t marker) const
{
    int n = 0;
    for (const HighlightEvent& e : Events) n += e.MarkerId == marker;
    return n;
}

void HighlightsManager::StartPlayback()
{
    PlayHighlightCounter = 0;
    if (m_pReplay && GetCount() > 0) m_pReplay->SeekToMarker(Events[0].MarkerId);
}

void HighlightsManager::UpdatePlayback(float raceTime)
{
    if (PlayHighlightCounter >= GetCount()) return;
    const HighlightEvent& now = Events[size_t(PlayHighlightCounter)];
    // A clip starting at 27.5 s for 5 s gives way once the race time passes 32.5. Each call moves
    // on by one clip at most, and after the last the counter stays at the count.
    if (!(raceTime > now.StartTime + now.Duration)) return;
    ++PlayHighlightCounter;
    if (PlayHighlightCounter < GetCount() && m_pReplay) m_pReplay->SeekToMarker(Events[size_t(PlayHighlightCounter)].MarkerId);
}
