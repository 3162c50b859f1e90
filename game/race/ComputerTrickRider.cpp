// The computer rider's presses of a trick in the air.
#include "game/race/ComputerTrickRider.h"

#include <algorithm>
#include <cmath>

#include "game/race/Trick.h"
#include "game/race/TrickContainer.h"

Trick* ComputerTrickRider::QuickestTrick(const TrickContainer& container)
{
    Trick* quickest = nullptr;
    for (Input::Automa* automa : container.AutomaList) {
        auto* trick = dynamic_cast<Trick*>(automa);
        if (!trick || trick->InputEvents.Empty()) continue;
        if (!quickest || trick->AnimationLength < quickest->AnimationLength) quickest = trick;
    }
    return quickest;
}

float ComputerTrickRider::TimeToPerform(const Trick& trick, float dt)
{
    const unsigned presses = trick.InputEvents.Count();
    return float(presses > 0 ? presses - 1 : 0) * dt + trick.AnimationLength;
}

float ComputerTrickRider::AirTimeLeft(float height, float verticalSpeed, float gravity)
{
    if (!(gravity > 0.0f) || !std::isfinite(height) || !std::isfinite(verticalSpeed)) return 0.0f;
    const float h = std::max(height, 0.0f);
    return std::max((verticalSpeed + std::sqrt(verticalSpeed * verticalSpeed + 2.0f * gravity * h)) / gravity, 0.0f);
}

void ComputerTrickRider::Fly(TrickContainer& container, float dt)
{
    if (m_bDone) return;
    if (!m_pTrick) {
        m_fAirTime += dt;
        if (m_fAirTime < kWait) return;
        m_pTrick = QuickestTrick(container);
        if (!m_pTrick) {
            m_bDone = true;
            return;
        }
        // A flight too short for the trick gets none; a step to spare, as the reckoning
        // flies the wheel without the bike's pitching and the landing falls anywhere within
        // the step it is seen at (at half a step the Boreal X2 landed inside the Superman).
        if (m_fAirTimeLeft >= 0.0f && m_fAirTimeLeft < TimeToPerform(*m_pTrick, dt) + dt) {
            m_pTrick = nullptr;
            m_bDone = true;
            return;
        }
        // The button arms the trick and its first press goes with it.
        container.OnButtonDown();
        m_uiNext = 0;
    }
    if (m_uiNext < m_pTrick->InputEvents.Count()) {
        const Input::Automa::InputEvent& e = m_pTrick->InputEvents[m_uiNext++];
        container.PushEvent(e.CommandName, int(e.eType));
        return;
    }
    // Through: the trick was committed when its last press completed it.
    container.OnButtonUp();
    m_pTrick = nullptr;
    m_bDone = true;
}

void ComputerTrickRider::Land(TrickContainer& container)
{
    if (m_pTrick) container.OnButtonUp();
    m_pTrick = nullptr;
    m_bDone = false;
    m_fAirTime = 0.0f;
    m_fAirTimeLeft = -1.0f;
    m_uiNext = 0;
}
