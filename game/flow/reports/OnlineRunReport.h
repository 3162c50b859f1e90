// The online mode's line of the program's run report: how the player is logged in, the
// match he hosts or joined and its players with their status, and what the last search
// found. Nothing is printed while the process has no online manager or nobody logged in.
#pragma once
#include <cstdio>

namespace ONLINE {
class CXR_OnlineManager;
class OnlineManagerBase;
}

class OnlineRunReport {
public:
    // "Qel2 online: login level L as NICK, match M hosted|joined (lobby route R), match maker
    // state S, players N: NICK status T, ..., chat lines C, search results K".
    static void Print(const ONLINE::OnlineManagerBase& manager, std::FILE* out);
    // "Qel2 online search: K match(es): HOST (mode M, players N of MAX), ..., details of row
    // R: valid|invalid, policy P, damage D" when the last search brought results (the details
    // part while a match's details page is open).
    static void PrintSearch(const ONLINE::OnlineManagerBase& manager, std::FILE* out);
    // "Qel2 online search rows: row I packs 0xMASK locked|open, ..." for the open results
    // page's rows of matches on content packs.
    static void PrintSearchRowPacks(std::FILE* out);
    // "Qel2 record upload: page opened N time(s), last end LABEL|none, flow state S, clip
    // result C, page: progress row R, cancel shown|no cancel" once the record upload page has
    // opened (the page part while it is open, "page closed" otherwise).
    static void PrintUpload(const ONLINE::CXR_OnlineManager& manager, std::FILE* out);
    // "Qel2 online wait dialog: posted N time(s), aborted A time(s), open|closed" once the
    // online pages' wait dialog was posted.
    static void PrintWaitDialog(const ONLINE::CXR_OnlineManager& manager, std::FILE* out);
    // "Qel2 online match options: category C, stages S, rallies R" while a match is on, then
    // "Qel2 online match stage: policy P, host's choice confirmed|not confirmed, stage NAME"
    // (stage none while the match's stage is still to be chosen).
    static void PrintMatchOptions(const ONLINE::OnlineManagerBase& manager, std::FILE* out);
    // "Qel2 online stage results: page opened N time(s), rows K: PLACE NICK T.TT s
    // finished|not finished|disconnected [(this player)], ..." once an online stage results
    // page was opened: the rows its last fill showed.
    static void PrintStageResults(std::FILE* out);
    // The rematch question of a head-to-head race: put up, confirmed, decided and answered.
    static void PrintLevelUp(std::FILE* out);
    static void PrintRematch(std::FILE* out);
    // The voting pages: opened, the votes shown, the kind and options of the last, this
    // player's vote, the winner's row, the leaders coloured, and the match's stage.
    static void PrintVoting(std::FILE* out);
    // "Qel2 online starting grid: page opened N time(s), stage started S time(s), mode M, rows
    // K: PLACE NICK READY [(this player)], ..., head to head: LOGO POINTS, LOGO POINTS, points
    // shown|hidden" once an online starting grid page was opened: what the last one showed.
    static void PrintStartingGrid(std::FILE* out);
    // Once the rally standings overview was refreshed: "Qel2 online rally standings: page
    // refreshed N time(s), stage S of C shown, last raced L, markers shown M, rows K: PLACE
    // NICK T.TT s [(this player)], ...";
    // once the championship standings overview was filled: "Qel2 online championship
    // standings: page filled N time(s), flags F: FLAG, ..., rows K: PLACE NICK [POINTS ...] C
    // to come, total T [(this player)], ..."; once the final championship results page was:
    // "Qel2 online final championship results: page filled N time(s), podium|other places
    // table, cups shown C, rows K: PLACE NICK P points [(this player)], ...".
    static void PrintSeriesStandings(std::FILE* out);
    // The car set-up pages shown in a session: how often, the session's state, the countdown.
    static void PrintCarSetup(std::FILE* out);
    // The process's online manager, if any, and the online results pages.
    static void PrintRunning(std::FILE* out);
};
