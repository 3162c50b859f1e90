// What the pages over a finished or paused race showed the player, read at each frame's end:
// the frames each of them was up, the end-race banner as its texts read in the game's
// dictionaries, how far the replay and its bar went while the replay page was up, the race
// clock the rewind page wound back, the stage results page's table, each rally standings
// page's table, the championship standings page's, each party standings page's, the rally
// and championship overviews the race menu opens, the time attack's results and the academy challenge's result.
#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class CAbsRace;
class CXR_ZPlayer;
class OrbitView;
namespace TextLib {
class TextEntry;
}

class InRacePagesWatch {
public:
    // A text as the page's movie player shows it; "-" for an empty one (or without a player).
    static std::string Shown(const TextLib::TextEntry& entry, CXR_ZPlayer* player);
    // "preset N of M 'NAME' (NAME, NAME, ...), frame ..., colour preset ..., contrast V,
    // saturation V, gamma V, exposition V, motion blur V": what the photo page's effects panel
    // shows, its switches' positions counted from 1; without `values` (the grading not open,
    // so the controls hold no preset's values yet) the lists end in ", grading not opened".
    static std::string DescribePhotoPanel(const OrbitView& page, CXR_ZPlayer* player, bool values);
    // The pages it follows, by their page names.
    static constexpr const char* kPages[] = {"EndRace", "Victory", "Replay", "Rewind", "InRaceOptions", "InfoOverlay",
                                             "StageResults", "TimeAttackResults", "RallyStandings", "ChampionshipStandings",
                                             "ChallengeResult", "RallyOverview", "ChampionshipOverview",
                                             "PartyStandings"};

    // One ended frame: each followed page shown on a layer counts it.
    void OnFrame();
    // "Qel2 in-race pages: NAME N frames, ...", "Qel2 race HUD at the in-race pages: NAME drawn
    // in D of N frames, over it in H, ..." (D: the frames the HUD was drawn in, H: those it was
    // drawn over the page in), "Qel2 end race: ...", "Qel2 replay bar: ...",
    // "Qel2 rewind: ...", "Qel2 rewind marks: ...", "Qel2 in-race options pad motors: ...", "Qel2 stage results: ...", "Qel2 race HUD clock at the
    // stage results: ...", "Qel2 race HUD gap at the stage results: ...", "Qel2 rally standings: ..." and
    // "Qel2 championship standings: ...", "Qel2 party standings: ...", "Qel2 rally overview: ...",
    // "Qel2 championship overview: ...",
    // "Qel2 time attack results: ...", "Qel2 challenge result: ...", "Qel2 photo page logo: L
    // held|not held|none" (the rally's big logo on the photo page) (nothing
    // for a run that showed none of them).
    void Print(std::FILE* out) const;

    const std::map<std::string, int>& GetFrames() const { return m_frames; }
    const std::string& GetEndRace() const { return m_sEndRace; }

private:
    struct RewindMarks;
    void CountRewindMarks(const CAbsRace& race, RewindMarks& marks);

    std::map<std::string, int> m_frames;
    // Of those frames, the ones the race's HUD was drawn in, and the ones it was drawn over
    // the page in.
    struct HudCount {
        int drawn = 0, over = 0;
    };
    std::map<std::string, HudCount> m_hud;
    std::string m_sEndRace;
    std::string m_sEndRaceLabels;
    float m_fReplayFirst = -1.0f;
    float m_fReplayLast = -1.0f;
    // The replay's frame when its page was first and last seen, and its length.
    int64_t m_iReplayFirstFrame = -1;
    int64_t m_iReplayLastFrame = -1;
    int64_t m_iReplayLength = 0;
    std::string m_sReplayError;
    // The replay page's interface: how often it went off the screen, and the releases it
    // swallowed meanwhile (each asking for it again); -1 before the page was seen.
    int32_t m_iReplayHides = -1;
    bool m_bReplayInterfaceShown = false;
    int32_t m_iReplayResets = 0;
    // The gamma page: how often it came on the screen, and the length its bar was measured
    // at (0 while unmeasured).
    int32_t m_iGammaShown = 0;
    bool m_bGammaOn = false;
    float m_fGammaBar = 0.0f;
    // The photo pages' releases swallowed while locked: those of the pages gone, and of the
    // page on show (-1 before a photo page was seen).
    int32_t m_iPhotoLockedDone = -1;
    const void* m_pPhotoPage = nullptr;
    int32_t m_iPhotoLockedNow = 0;
    // The photo page's effects panel as last shown while grading: its preset list, the
    // entries its switches show and its sliders' values (empty before it was seen).
    std::string m_sPhotoPanel;
    // The photo page's rally logo as last seen (EventPagesWatch::DescribePicture).
    std::string m_sPhotoLogo;
    bool m_bPhotoPanelGraded = false;
    std::string m_sStageResults;
    // The HUD's clock against the player's row, as the stage results page last showed them.
    std::string m_sHudClockAtResults;
    // The HUD's gap as the stage results page last found it: hidden since the race's end.
    std::string m_sHudGapAtResults;
    // One entry a stage results page shown (what it showed last): a rally's stages each.
    std::vector<std::string> m_aStageResultsShown;
    // Beside each entry of it, the stage raced (its length and surfaces, as the database
    // gives them) and the page's rows: place, the player's mark, the time.
    std::vector<std::string> m_aStageResultsRowsShown;
    bool m_bStageResultsShown = false;
    // One entry a pause page shown: its view and its buttons shown and hidden.
    std::vector<std::string> m_aPausePages;
    bool m_bPausePageShown = false;
    // One entry a stage results page shown: the field of its race, each entry by its driver.
    std::vector<std::string> m_aRaceFields;
    // One entry a rally standings page shown: its stage, the player's place of the rows,
    // and whether its confirm ends the rally.
    std::vector<std::string> m_aRallyStandings;
    bool m_bRallyStandingsShown = false;
    // One entry a championship standings page shown: rally of rallies, rows, the player's
    // place and points, and the leader's points.
    std::vector<std::string> m_aChampionshipStandings;
    // The last championship standings' table, row by row: place, driver (his key's hash),
    // points ("*" marks the player's row), so that two runs' standings can be compared whole.
    std::string m_sChampionshipTable;
    bool m_bChampionshipStandingsShown = false;
    // One entry a party standings page shown: its rows and the best human on the podium.
    std::vector<std::string> m_aPartyStandings;
    bool m_bPartyStandingsShown = false;
    // The rally overview: stages run, columns, each stage shown in turn, the rows of the last.
    std::string m_sRallyOverview;
    std::vector<std::string> m_aOverviewStages;
    // The championship overview: rows, rally columns, those raced, the player's total.
    std::string m_sChampionshipOverview;
    // The time attack's results page: the stage time and its record rank.
    std::string m_sTimeAttackResults;
    // The academy challenge's result page: passed or not against the time to beat.
    std::string m_sChallengeResults;
    // What the results page's view shows: rows filled, stage markers shown.
    std::string m_sStageResultsPage;
    // The results page's rows as its controller built them, in order: place, the player's
    // mark, the time in seconds and a retirement.
    std::string m_sStageResultsRows;
    // The other standings pages shown, by page name: what each showed last.
    std::map<std::string, std::string> m_standingsPages;
    // The race clock in the last frame without the rewind page, when the page came, the
    // lowest it read under the page and when the page went (-1: no rewind page seen).
    float m_fClockBefore = -1.0f;
    float m_fRewindFrom = -1.0f;
    float m_fRewindLowest = -1.0f;
    float m_fRewindLast = -1.0f;
    float m_fRewindBarLowest = -1.0f;
    // The rewind pointer's lowest place, as a share of its bar's length, and that length.
    float m_fRewindPointerLowest = -1.0f;
    float m_fRewindBarLength = 0.0f;
    // The farthest the pointer stood from the bar's share in a frame.
    float m_fRewindPointerOff = 0.0f;
    // Racing frames while the rewind module rewound and after it: in how many the race camera
    // manager's rewind mark was set, its target list's "Rewind" variable read 1, the rewind
    // sound's loop voice played and the cameras looked back.
    struct RewindMarks {
        int frames = 0, marked = 0, variable = 0, voice = 0, lookingBack = 0;
    };
    RewindMarks m_rewindUnder;
    RewindMarks m_rewindAfter;
    // The rewind module had its sound in some frame of its rewind.
    bool m_bRewindSoundMade = false;
    bool m_bRewindSeen = false;
    // The pads' motors while the in-race options were up, per pad its states in the order
    // they came ("on", "off"), each change once.
    std::vector<std::string> m_aPadMotors[2];
};
