// One entry per race of the run, for a report that reads the current race at each frame's end
// and prints every race once the races are gone: another race than the last frame's starts an
// entry of its own. While the loading thread works it may be building or taking down the
// race, so a report that reads more of the race than its pointer reads it only between the
// thread's works.
#pragma once
#include <vector>

class CAbsRace;
namespace ZUN {
class CRenderDevice;
}

class RaceEntriesBase {
public:
    // Whether the loading thread is between its works (none running, none queued).
    static bool IsBetweenLoadingWorks();
    // The render device that records what the race's world draws; null for a race without a
    // built world or engine.
    static const ZUN::CRenderDevice* RenderDeviceOf(const CAbsRace* race);
};

template <class Entry>
class RaceEntries : public RaceEntriesBase {
public:
    // The entry of `race`, the race read this frame; null without a race.
    Entry* Follow(const CAbsRace* race)
    {
        if (race != m_pRace) {
            m_pRace = race;
            if (race) m_entries.emplace_back();
        }
        return race && !m_entries.empty() ? &m_entries.back() : nullptr;
    }
    // The same, but null also while the loading thread works.
    Entry* FollowBetweenWorks(const CAbsRace* race)
    {
        Entry* entry = Follow(race);
        return entry && IsBetweenLoadingWorks() ? entry : nullptr;
    }
    // Every race's entry, in the order the races came.
    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    const CAbsRace* m_pRace = nullptr;
};
