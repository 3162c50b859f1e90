// The computer rider's hands on the trick buttons: a computer who rides the player's bike has
// no pad, so once its bike has been in the air a moment it holds the trick button with the
// first command of its quickest trick and posts the others into the race's trick container
// one step apart, as a person's presses would arrive (the button a step ahead of the first
// press, the Boreal X2's 0.64 s over the Mixed Lanes Stage's kicker ended inside the trick);
// it lets the button go when the presses are through or the bike lands. A hop too short to wait out gets no trick, and the quickest trick (the shortest
// animation) leaves the most room before landing. Nor does a flight too short for the trick
// get one: when the wait is over the rider is told the air time it has left
// (SetAirTimeLeft, TrickVehicleElement::AirTimeLeft) and presses only if the trick's presses
// and its animation are over a step before then (landed inside its animation, the rider
// comes off).
#pragma once

class Trick;
class TrickContainer;

class ComputerTrickRider {
public:
    // Seconds in the air before the rider starts a trick.
    static constexpr float kWait = 0.1f;

    // The rider's reckoning of the seconds the bike has left in the air, given before the
    // Fly that decides; negative while unknown (then the trick is pressed as if it fitted).
    void SetAirTimeLeft(float seconds) { m_fAirTimeLeft = seconds; }
    // The seconds the bike must stay in the air from the first press for the trick to be
    // over on landing: its presses one step apart, then its animation.
    static float TimeToPerform(const Trick& trick, float dt);
    // The seconds left in the air of a body `height` metres above flat ground rising at
    // `verticalSpeed` m/s under `gravity` (0 for a body already on the ground).
    static float AirTimeLeft(float height, float verticalSpeed, float gravity);
    // One step while a session runs (the bike in the air): waits, then presses.
    void Fly(TrickContainer& container, float dt);
    // The bike is down: the button is let go and the next jump starts afresh.
    void Land(TrickContainer& container);
    bool Pressing() const { return m_pTrick != nullptr; }
    // True when the next Fly of dt ends the wait and chooses whether to press.
    bool Deciding(float dt) const { return !m_bDone && !m_pTrick && m_fAirTime + dt >= kWait; }

    // The container's trick with the shortest animation of those with presses, or null.
    static Trick* QuickestTrick(const TrickContainer& container);

private:
    float m_fAirTime = 0.0f;
    float m_fAirTimeLeft = -1.0f;
    bool m_bDone = false;
    Trick* m_pTrick = nullptr;
    unsigned m_uiNext = 0;
};
