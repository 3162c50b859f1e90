// A game observer: something that watches the running game every frame (the race
// observer that fills the race statistics and reports race events is one), made by id
// through the game observer registry.
#pragma once

#include "libs/genericlib/IObject.h"
#include "libs/genericlib/Publisher.h"

namespace dblib {

class GameObserver : public Observer, public IObject {
public:
    GameObserver() = default;
    ~GameObserver() override = default;

    // Called once a frame while active, with the frame time scaled by the race's time factor.
    virtual void Update(float frameTime) {}
    // The saved statistics it works on were loaded: whatever it derives from them is rebuilt.
    virtual void OnStatsLoaded() {}
    // The race it watched has been folded into the statistics: it stops being ticked, so
    // that nothing the car does after the fold lands in a record already counted, until
    // the next race starts it again.
    virtual void OnRaceEnded() { SetActive(false); }

    bool IsActive() const { return m_bActive; }
    void SetActive(bool active) { m_bActive = active; }

protected:
    bool m_bActive = false; // off until its owner starts it
};

} // namespace dblib
