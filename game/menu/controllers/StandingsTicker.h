// The scrolling line of the race menu of a rally or a championship: the current standings
// as one text, a line per driver (position, name, and the rally time or gap, "DNF" for a
// driver out of the rally, or the championship points), the human players' lines in their own colours. The race menu sets
// the three line templates before each build.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/StringRoutines.h"
#include "libs/text/TextEntry.h"

class IInRaceResults;
class IPlayerChoices;
namespace GameData {
class EventResult;
}

class StandingsTicker {
public:
    // The most drivers the standings list.
    static constexpr uint32_t kMaxEntries = 21;

    // The rally standings into `out`; true when written. Before the rally's first completed
    // stage (or without the results or the choices) the rally's description is shown
    // instead (see ShowRallyDescription) and the answer is false.
    bool BuildRally(TextLib::TextEntry& out, const IInRaceResults* results, const IPlayerChoices* choices,
                    int32_t menuKind);
    // The championship's standings, composed in this ticker's buffer: the title, then a line
    // per driver with its points; nothing at all before its first rally is completed. False
    // without the results.
    bool BuildChampionship(const IInRaceResults* results, const IPlayerChoices* choices, int32_t menuKind);
    // The chosen rally's description for menu kinds 0 and 2; nothing otherwise.
    static void ShowRallyDescription(TextLib::TextEntry& out, const IPlayerChoices* choices, int32_t menuKind);

    void SetTemplates(const TextLib::TextEntry& title, const TextLib::TextEntry& line, const TextLib::TextEntry& playerLine)
    {
        m_title = title;
        m_line = line;
        m_playerLine = playerLine;
    }
    const ZUN::FixedWideString2048& GetLines() const { return m_lines; }

private:
    // The title's text, then each driver's line; `rally`: the time (the leader's) or the gap
    // to the leader, else the points.
    void Compose(const GameData::EventResult& standings, const IPlayerChoices* choices, int32_t menuKind, bool rally);

    TextLib::TextEntry m_title;
    TextLib::TextEntry m_line;
    ZUN::FixedWideString2048 m_lines;
    TextLib::TextEntry m_playerLine;
};
