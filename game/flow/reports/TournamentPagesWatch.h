// What a tournament's pages showed the player, read at each frame's end: each time the
// bracket page came, its first level's duels (the two drivers of each, the player's marked),
// who went through and the winner once the final was run; the last duel's result page, its
// two drivers with their times and gap. The program's report prints them.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

class CXR_ZPlayer;
namespace DataView {
class TournamentResultsDataView;
class TournamentStandingsDataView;
}

class TournamentPagesWatch {
public:
    // "A - B, C - D; through: A; player A; winner none" ("*" after a player's entry): the
    // first level's pairs while both drivers are named, the drivers marked as having gone
    // through, the player's entries and the champion once there is one.
    static std::string ReadBracket(const DataView::TournamentStandingsDataView& view, CXR_ZPlayer* player);
    // "rally R, stage S: A (player) T G, B T G": the rows filled, the faster first.
    static std::string ReadDuel(const DataView::TournamentResultsDataView& view, CXR_ZPlayer* player);

    // One ended frame: the tournament pages up on a layer are read.
    static void OnFrame();
    // "Qel2 tournament bracket N: ..." for each time the bracket page came, then
    // "Qel2 tournament duel: ..." for the last duel's result page; nothing for a run that
    // showed neither.
    static void Print(std::FILE* out);

    static const std::vector<std::string>& GetBrackets();
    static const std::string& GetDuel();
};
