/*
 * Works as a small state machine: the movie's events only set flags and timers, and Update does
 * the work on the next frame. One Update passes through the reveal, the end of a row, the delay
 * and the count in that order, so a stage can start in the same frame as the one before it ends.
 * The amounts have to be set before the rows end, because each row's end reads them.
 */
#include "game/careerpages/CareerRewardsCountUp.h"

void CareerRewardsCountUp::SetAmounts(const Amounts& amounts)
{
    m_amounts = amounts;
    m_iPlayerCredits = amounts.playerCredits;
    m_host.ShowPlayerCredits(m_iPlayerCredits);
}

void CareerRewardsCountUp::OnTableEnd()
{
    m_iStep = 0;
    m_bTableRunning = true;
    // Without a first row the next step comes at once.
    m_fRevealTimer = m_host.PlayRow(0, 0) ? 0.0f : kStepSeconds;
}

int32_t CareerRewardsCountUp::Portion(int32_t base, int32_t left, float dt)
{
    // With a base of 1000 and a dt of 0.016 this is 200 * 0.016 = 3.2, cut to 3. A base under 5
    // divides to 0, and the minimum of 1 keeps such a count moving. The limit to what is left
    // comes last, so the sum ends exactly at 0.
    int32_t c = int32_t(float(base / 5) * dt);
    if (c < 1) c = 1;
    return c > left ? left : c;
}

void CareerRewardsCountUp::Update(float dt)
{
    if (m_bTableRunning) {
        m_fRevealTimer += dt;
        if (m_fRevealTimer >= kStepSeconds) {
            ++m_iStep;
            // Set to zero, not reduced by the step, so a long frame reveals one step at most.
            m_fRevealTimer = 0.0f;
            if (m_host.PlayRow(m_iStep, 0)) {
                m_host.PlayRow(m_iStep, 1);
                m_bRevealFinished = false;
            } else {
                m_bRevealFinished = true;
            }
        }
    }
    if (m_bEndOfRow) {
        if (m_bRevealFinished) m_bTableRunning = false;
        m_host.PlayTotals();
        switch (m_iStep) {
        case 1:
            m_iCreditSum += m_amounts.champCredits;
            m_iReputationSum += m_amounts.champReputation;
            break;
        case 2:
            m_iCreditSum += m_amounts.rallyCredits;
            m_iReputationSum += m_amounts.rallyReputation;
            break;
        case 3:
            m_iCreditSum += m_amounts.stageCredits;
            m_iReputationSum += m_amounts.stageReputation;
            break;
        case 4:
            m_iCreditSum += m_amounts.credits;
            m_iReputationSum += m_amounts.reputation;
            // The bases keep the full sums while the sums run down, so the portions don't shrink
            // towards the end.
            m_iCreditBase = m_iCreditSum;
            m_iReputationBase = m_iReputationSum;
            m_fCountStart = 0.0f;
            break;
        default: break;
        }
        m_host.ShowStepSums(m_iCreditSum, m_iReputationSum);
        m_bEndOfRow = false;
    }
    // A negative value means no count is waiting; step 4 arms it with 0.
    if (m_fCountStart >= 0.0f) {
        m_fCountStart += dt;
        if (m_fCountStart >= kStepSeconds) {
            // A sum of 0 starts no count. When both are 0 the sound started here is stopped again
            // further down in the same Update.
            m_bCountingCredits = m_iCreditSum > 0;
            m_bCountingReputation = m_iReputationSum > 0;
            m_host.StartBarSound();
            m_bSoundPlaying = true;
            m_fCountStart = -1.0f;
        }
    }
    if (m_bCountingCredits) {
        const int32_t c = Portion(m_iCreditBase, m_iCreditSum, dt);
        m_iPlayerCredits += c;
        m_iCreditSum -= c;
        m_host.ShowPlayerCredits(m_iPlayerCredits);
        if (m_iCreditSum <= 0) m_bCountingCredits = false;
    }
    if (m_bCountingReputation) {
        const int32_t c = Portion(m_iReputationBase, m_iReputationSum, dt);
        m_iReputationSum -= c;
        m_host.AddReputation(c);
        if (m_iReputationSum <= 0) m_bCountingReputation = false;
        // Leaving here keeps the sound playing while reputation still counts; it stops on the
        // first Update after that, once the credits are done too.
        return;
    }
    if (!m_bCountingCredits && m_bSoundPlaying) {
        m_host.StopBarSound();
        m_bSoundPlaying = false;
    }
}
