// The rewards page's reveal and count-up, apart from the movie it plays on: the table's
// rows appear one step every 0.6 s from "FRM_table_end"; each row's end ("FRM_end_row")
// adds its amounts to the running sums (step 1 the championship's, 2 the rally's, 3 the
// stages', 4 the place's, which also starts the count 0.6 s later); the count then runs the
// player's credits up and sends the reputation on in portions of a fifth of the amount a
// second (at least 1 a frame), so it lasts about five seconds whatever the amount.
#pragma once
#include <cstdint>

class CareerRewardsCountUp {
public:
    static constexpr float kStepSeconds = 0.6f;

    // What the count plays on.
    class Host {
    public:
        virtual ~Host() = default;
        // Plays the row of a step (group 0 or 1); false when there is no such row.
        virtual bool PlayRow(int32_t step, int32_t group) = 0;
        virtual void PlayTotals() = 0;
        // The running sums of the rows shown so far.
        virtual void ShowStepSums(int32_t credits, int32_t reputation) = 0;
        virtual void ShowPlayerCredits(int32_t credits) = 0;
        virtual void AddReputation(int32_t amount) = 0;
        virtual void StartBarSound() = 0;
        virtual void StopBarSound() = 0;
    };

    struct Amounts {
        int32_t champCredits = 0, champReputation = 0;
        int32_t rallyCredits = 0, rallyReputation = 0;
        int32_t stageCredits = 0, stageReputation = 0;
        int32_t credits = 0, reputation = 0;
        int32_t playerCredits = 0;
    };

    explicit CareerRewardsCountUp(Host& host) : m_host(host) {}

    void SetAmounts(const Amounts& amounts);
    void OnTableEnd();
    void OnEndOfRow() { m_bEndOfRow = true; }
    void Update(float dt);

    int32_t GetStep() const { return m_iStep; }
    bool IsTableRunning() const { return m_bTableRunning; }
    bool IsCounting() const { return m_bCountingCredits || m_bCountingReputation; }
    int32_t GetPlayerCredits() const { return m_iPlayerCredits; }
    int32_t GetCreditsToCount() const { return m_iCreditSum; }
    int32_t GetReputationToCount() const { return m_iReputationSum; }

private:
    // One portion of a count: a fifth of the base a second, at least 1, at most what is left.
    static int32_t Portion(int32_t base, int32_t left, float dt);

    Host& m_host;
    Amounts m_amounts;
    int32_t m_iPlayerCredits = 0;
    int32_t m_iCreditSum = 0;
    int32_t m_iReputationSum = 0;
    int32_t m_iCreditBase = 0;
    int32_t m_iReputationBase = 0;
    int32_t m_iStep = 0;
    float m_fRevealTimer = 0.0f;
    float m_fCountStart = -1.0f;
    bool m_bTableRunning = false;
    bool m_bEndOfRow = false;
    bool m_bRevealFinished = false;
    bool m_bCountingCredits = false;
    bool m_bCountingReputation = false;
    bool m_bSoundPlaying = false;
};
