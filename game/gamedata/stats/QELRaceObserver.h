// The race observer: the one watcher of every race the player drives. So far it keeps the
// statistics that ride along with it (its children), in the order they joined; the race
// sampling and the game events come with the player statistics.
#pragma once
#include <cstddef>

#include "game/gamedata/stats/QELChildRaceObserver.h"
#include "libs/db/progression/GameObserver.h"
#include "libs/genericlib/GrowableArray.h"

class QELRaceObserver : public dblib::GameObserver {
public:
    // Room the child list holds without growing.
    static constexpr size_t kReservedChildren = 8;

    QELRaceObserver();
    ~QELRaceObserver() override;

    // The observer while it exists, else null.
    static QELRaceObserver* GetInstance();

    // Appends the child unless it is listed already (or null).
    void AddChild(QELChildRaceObserver* child);
    // Removes the child; later children move up one place.
    void RemoveChild(QELChildRaceObserver* child);
    size_t GetChildCount() const { return m_children.Count(); }
    QELChildRaceObserver* GetChildAt(size_t index) const { return m_children[index]; }

private:
    ZUN::CGrowableArray<QELChildRaceObserver*> m_children;
};
