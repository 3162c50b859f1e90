// The level-up page shown after an online race, on the way back to the lobby: the race's
// gains revealed one row every 0.7 s (four rows in view, the list scrolled for the others)
// with their running total, the race's penalties in one text, then the two level meters,
// the overall one and the one of the race's class (its car category, or the super special
// stage's table), each counting its points up with a looping bar sound ("UI_Bar1"),
// shaking near a level's end, flashing each new level and waiting for the flash before it
// counts on; a new rank of the overall meter plays the big rank animation first. Each
// meter counts its points one at a time (a level lasts at least 5 seconds and never goes
// faster than 140 points a second, after a first second of waiting), stopping at each
// level's end. The gains are the online configuration's of the race just ended, taken (and
// cleared) when the page shows; the points are the session's row of the local player,
// which holds the race's gains by then.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/SmoothScroller.h"
#include "libs/widget/View.h"

class CXR_Sound;
class CXR_SoundLib;
namespace DB {
class Category;
class ExperienceGainList;
class OnlineRanks;
} // namespace DB
namespace GameData {
class OLPlayerShortStats;
}

inline constexpr ZUN::TypeDescriptor kOL_LevelUPLoadingViewTypeDescriptor{"OL_LevelUPLoadingView",
                                                                          &Widgets::View::kType};

class OL_LevelUPLoadingView : public Widgets::View, public Widgets::SmoothScroller::ISmoothScrollHandler {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_LevelUPLoadingViewTypeDescriptor;
    static constexpr int32_t kRowCount = 9;
    static constexpr int32_t kRowsInView = 4;
    static constexpr float kRowSeconds = 0.7f;
    static constexpr int32_t kSuperSpecialMode = 104;
    static constexpr const char* kSoundLibrary = "Sfx\\ExtraMenuSfx\\ExtraMenuSfx.xml";
    static constexpr const char* kBarSound = "UI_Bar1";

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

    // One gain row of the race.
    struct Gain {
        int32_t points = 0;
        TextLib::TextEntry title;
        TextLib::TextEntry value;
        std::string icon;
    };

    // The gains and the points the page starts from (tests give their own; the page takes
    // the online configuration's and the session's row when it shows).
    struct Race {
        std::vector<Gain> gains;
        std::vector<Penalty> penalties;
        bool superSpecial = false;
        const DB::Category* category = nullptr;
        // After the race: the overall points, the class points, the player's name and his
        // leaderboard position (0 or -1: none).
        int32_t overallPoints = 0;
        int32_t classPoints = 0;
        std::u16string player;
        int32_t position = -1;
    };
    // The race out of the gains list (which is cleared) and the local player's row (null:
    // none, every points value 0).
    static Race TakeRace(DB::ExperienceGainList& gains, const GameData::OLPlayerShortStats* row);
    // The class points a category's statistics count (0 for none or another category).
    static int32_t ClassPoints(const GameData::OLPlayerShortStats& row, const DB::Category* category, bool superSpecial);

    OL_LevelUPLoadingView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~OL_LevelUPLoadingView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The race to show instead of the configuration's (tests), and the ranks table (null:
    // the online configuration's).
    void SetRace(const Race& race) { m_race = race; m_bRaceSet = true; }
    void SetRanks(const DB::OnlineRanks* ranks) { m_pRanks = ranks; }

    void OnShow() override;
    // The stars ("Controller/SinglePStars").
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    void Update(float dt) override;
    // "FRM_NAV_EN" starts the reveal; the meters' animations' ends let them count on.
    int32_t OnFrameLabel(const char* label) override;
    // "SKIP_KLICK" goes to the controller.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    bool OnInputPress(const SInputMessage& message) override;
    bool OnInputRelease(const SInputMessage& message) override;

    void OnItemShown(int32_t item, Widgets::Widget* widget) override { OnRowShown(item, widget); }
    void OnItemHidden(int32_t, Widgets::Widget*) override {}
    void OnItemRefresh(int32_t item, Widgets::Widget* widget) override { OnRowShown(item, widget); }
    void OnSelectionChanged(int32_t, Widgets::Widget*) override { OnScrolled(); }

    // The level of the points on the overall table, or the class's.
    int32_t OverallLevel(int32_t points) const;
    int32_t ClassLevel(int32_t points) const;

    // What the page showed, for the run's report.
    struct Shown {
        int32_t pages = 0;
        int32_t rows = 0;
        std::vector<std::string> rowTexts;
        int32_t total = 0;
        bool penaltyShown = false;
        int32_t globalFrom = 0, globalTo = 0, globalLevelFrom = 0, globalLevelTo = 0;
        int32_t classFrom = 0, classTo = 0, classLevelFrom = 0, classLevelTo = 0;
        int32_t levelFlashes = 0;
        int32_t rankAnimations = 0;
        int32_t shakes = 0;
        int32_t barSoundStarts = 0;
        bool globalFinished = false;
        bool classFinished = false;
        int32_t stars = 0;
    };
    static const Shown& GetShown() { return s_shown; }
    int32_t GetRevealedRows() const { return m_iRevealed; }
    const PointsCounter& GetGlobalCounter() const { return m_meters[0].counter; }
    const PointsCounter& GetClassCounter() const { return m_meters[1].counter; }

private:
    struct Meter {
        Widgets::Widget* movie = nullptr;
        Widgets::Widget* icon = nullptr;
        Widgets::Widget* title = nullptr;
        Widgets::Widget* level = nullptr;
        Widgets::Widget* levelUp = nullptr;
        Widgets::Widget* levelChange = nullptr;
        Widgets::Widget* barMovie = nullptr;
        Widgets::Widget* bar = nullptr;
        Widgets::Widget* points = nullptr;
        PointsCounter counter;
        CXR_Sound* sound = nullptr;
        int32_t levelShown = 0;
        bool ranged = false;
        bool shaking = false;
        bool waiting = false;
        int32_t lastState = PointsCounter::kIdle;
    };

    const DB::OnlineRanks& Ranks() const;
    int32_t LevelOf(int32_t meter, int32_t points) const;
    void LevelBounds(int32_t meter, int32_t level, int32_t& start, int32_t& end) const;
    bool UpdateMeter(int32_t meter, float dt);
    void ShowNextRow();
    void OnRowShown(int32_t item, Widgets::Widget* row);
    void OnScrolled();
    void UpdateArrows();
    void RefreshTexts();
    void PlaySound(Meter& meter);
    void StopSound(Meter& meter);
    void Resume(int32_t meter);
    void SetLabel(Widgets::Widget* label, const TextLib::TextEntry& text) const;
    void SetNumber(Widgets::Widget* label, int32_t number) const;

    Race m_race;
    bool m_bRaceSet = false;
    const DB::OnlineRanks* m_pRanks = nullptr;
    std::array<Meter, 2> m_meters;
    std::array<Widgets::Widget*, kRowCount> m_apRows{};
    Widgets::SmoothScroller m_scroller;
    Widgets::Widget* m_pBig = nullptr;
    int32_t m_iRevealed = 0;
    int32_t m_iShownRows = 0;
    int32_t m_iRunningTotal = 0;
    float m_fRowTimer = 0.0f;
    bool m_bStarted = false;
    bool m_bBigAnimation = false;
    bool m_bScrollUp = false;
    bool m_bScrollDown = false;
    CXR_SoundLib* m_pSoundLib = nullptr;
    static Shown s_shown;
};
