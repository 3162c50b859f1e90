// The computer rider's hands on the trick buttons: a computer who rides the player's bike has
// no pad, so once its bike has been in the air a moment it holds the trick button with the
// first command of its quickest trick and posts the others into the race's trick container
// one step apart, as a person's presses would arrive (the button a step ahead of the first
// press, the Boreal X2's 0.64 s over the Mixed Lanes Stage's kicker ended inside the trick);
// it lets the button go when the presses are through or the bike lands. A hop too short to wait out gets no trick, and the quickest trick (the shortest
// animation) leaves the most room before landing.
#pragma once

class Trick;
class TrickContainer;

class ComputerTrickRider {
public:
    // Seconds in the air before the rider starts a trick.
    static constexpr float kWait = 0.1f;

    // One step while a session runs (the bike in the air): waits, then presses.
    void Fly(TrickContainer& container, float dt);
    // The bike is down: the button is let go and the next jump starts afresh.
    void Land(TrickContainer& container);
    bool Pressing() const { return m_pTrick != nullptr; }

    // The container's trick with the shortest animation of those with presses, or null.
    static Trick* QuickestTrick(const TrickContainer& container);

private:
    float m_fAirTime = 0.0f;
    bool m_bDone = false;
    Trick* m_pTrick = nullptr;
    unsigned m_uiNext = 0;
};
