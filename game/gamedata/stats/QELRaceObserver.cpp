/*
 * Keeps plain pointers to the children, which it never deletes, and hands out the most recently
 * constructed observer.
 */
#include "game/gamedata/stats/QELRaceObserver.h"

namespace {

QELRaceObserver* g_raceObserver = nullptr;

} // namespace

QELRaceObserver::QELRaceObserver()
{
    m_children.Reserve(kReservedChildren);
    g_raceObserver = this;
}

QELRaceObserver::~QELRaceObserver()
{
    // An older observer that dies after a newer one was built must leave the newer one's pointer
    // alone.
    if (g_raceObserver == this) g_raceObserver = nullptr;
}

QELRaceObserver* QELRaceObserver::GetInstance() { return g_raceObserver; }

void QELRaceObserver::AddChild(QELChildRaceObserver* child)
{
    if (!child) return;
    for (QELChildRaceObserver* listed : m_children)
        if (listed == child) return;
    m_children.PushBack(child);
}

void QELRaceObserver::RemoveChild(QELChildRaceObserver* child)
{
    for (size_t i = 0; i < m_children.Count(); ++i) {
        if (m_children[i] != child) continue;
        // AddChild lists no child twice, so the first match is enough.
        m_children.RemoveAt(i);
        return;
    }
}
