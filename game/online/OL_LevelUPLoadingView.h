// The level-up page's counting, after an online race: each level meter counts its points
// up one at a time (a level lasts at least 5 seconds and never goes faster than 140 points
// a second, after a first second of waiting), stopping at each level's end so that the page
// can flash the new level; and the one text that lists the race's penalties, by category.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/text/TextEntry.h"

class OL_LevelUPLoadingView {
public:
    // A meter's points: counts the gain into the current points, one point a step.
    class PointsCounter {
    public:
        enum State : int32_t { kIdle = 0, kDelay = 1, kCounting = 2, kFinished = 4 };
        static constexpr float kStartDelay = 1.0f;
        static constexpr float kFastRate = 140.0f;
        static constexpr float kSlowRate = 140.0f;
        static constexpr int32_t kSlowWindow = 40;
        static constexpr float kNearEnd = 0.85f;
        static constexpr float kMinDurationFactor = 0.2f;

        // The points before the gain, and the gain (negative counts down).
        void Init(int32_t points, int32_t gain);
        // The level's range: its first point and the first point of the next level.
        void SetRange(int32_t start, int32_t end);
        void Start();
        // One frame; true when the points changed. A level's end stops the frame at once.
        bool Update(float dt);
        void SetPaused(bool paused) { m_bPaused = paused; }

        int32_t GetPoints() const { return m_iPoints; }
        int32_t GetRemaining() const { return m_iRemaining; }
        int32_t GetState() const { return m_iState; }
        bool IsPaused() const { return m_bPaused; }
        float GetSecondsPerPoint() const { return m_fSecondsPerPoint; }
        // At least 85% of the level is done.
        bool IsNearEnd() const;
        bool IsAtLevelEnd() const { return m_iEnd > m_iStart && m_iPoints == m_iEnd; }

    private:
        void ComputeInterval();

        int32_t m_iPoints = 0;
        int32_t m_iRemaining = 0;
        int32_t m_iStart = 0;
        int32_t m_iEnd = 0;
        int32_t m_iState = kIdle;
        float m_fTimer = kStartDelay;
        float m_fSecondsPerPoint = 0.0f;
        bool m_bPaused = false;
    };

    // One penalty of the race: its points (below 1) and its category (none: counted in the
    // total only), with the category's name.
    struct Penalty {
        int32_t points = 0;
        ZUN::CObjectId category;
        TextLib::TextEntry categoryName;
    };
    // The penalty text's parts: the total ("OL_LEVELUP_PENALTY" row 0, "hof" = minus the
    // total) and one part per category in ascending id order (row 1, "points" = minus the
    // category's sum, "category" = its name); no parts without a non-zero total.
    struct PenaltyText {
        bool shown = false;
        TextLib::TextEntry total;
        std::vector<TextLib::TextEntry> categories;
    };
    static PenaltyText BuildPenaltyText(const std::vector<Penalty>& penalties);
    // The parts as one text: "total (first, second)".
    static std::u16string Compose(PenaltyText& text);
};
