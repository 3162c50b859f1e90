// The objectives a career event sets before it is run, as the pre-race, sponsor and
// current-objectives pages and the rewards page after it show them: the first main
// objective (a championship's), the second (the rally's or the tournament's) and the side
// objective (a stage's, or the career's fixed super special stage objective), each with
// what it pays and its description.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedProperty.h"
#include "platform/engine/String.h"

class ICareerProgram;

namespace DB {
class CareerBaseObjective;
struct CareerEvent;
class Rally;
} // namespace DB

class CareerObjectiveSet {
public:
    enum Line : int32_t { kFirst = 0, kSecond = 1, kSide = 2, kLineCount = 3 };

    struct Objective {
        const DB::CareerBaseObjective* record = nullptr;
        int32_t reputation = 0;
        int32_t credits = 0;
        ZUN::TWString description;
    };

    // The objective the programme draws for the kind at the rally position and sponsor
    // level, looked up in the database's index of objectives; null for none.
    static const DB::CareerBaseObjective* Find(const ICareerProgram& program, const ZUN::CObjectId& kind, int32_t index,
                                               int32_t sponsorIndex, int32_t level);
    // "Career_SSS_Objective", the one every tournament and super special stage sets.
    static const DB::CareerBaseObjective* SuperSpecialStageObjective();
    // The time a rally objective's factor asks the player to beat: the factor times the
    // rally's ideal time (its stages' reference times) in the category the objective check
    // reads, the car entered in the event's (the event's own before one is entered), over
    // the long or short rally the programme runs; never below 0.
    static float RallyTimeToBeat(const ICareerProgram& program, const DB::CareerEvent& event, const DB::Rally& rally,
                                 float factor);

    void Set(Line line, const DB::CareerBaseObjective* record) { m_lines[line].record = record; }
    const Objective& Get(Line line) const { return m_lines[line]; }
    bool Has(Line line) const { return m_lines[line].record != nullptr; }

    // What the event pays for the line's objective class at the level.
    void SetReward(Line line, const ICareerProgram& program, const DB::CareerEvent& event, const ZUN::CObjectId& kind,
                   int32_t level);
    // The three descriptions: the first with `firstValue`, the second with 0 or, for a rally
    // objective with a time to beat, its `RallyTimeToBeat`; the side with
    // `sideValue` and, for a stage objective with a rival, the rival the event's seed draws
    // for the rally's first stage (the database's first driver otherwise).
    void Describe(const ICareerProgram& program, const DB::CareerEvent& event, const DB::Rally* rally,
                  int32_t rallyIndex, int32_t sideSponsorIndex, float firstValue, float sideValue);

    // A line's credits, reputation and description into a page's three properties; nothing
    // for a line without objective.
    void Write(Line line, Widgets::DataView::WrappedProperty<TextLib::TextEntry>* credits,
               Widgets::DataView::WrappedProperty<TextLib::TextEntry>* reputation,
               Widgets::DataView::WrappedProperty<TextLib::TextEntry>* description) const;
    // The description alone; an empty text for a line without objective.
    void WriteDescription(Line line, Widgets::DataView::WrappedProperty<TextLib::TextEntry>& description) const;

private:
    Objective m_lines[kLineCount];
};

// A number as a page shows it: a literal text.
void SetNumberText(Widgets::DataView::WrappedProperty<TextLib::TextEntry>& property, int32_t value);
// A final place as the career pages show it: a tournament's 1 and 2 as numbers, 3 and 4
// "CAREER_TOURNAMENT_POS_SF", 5 to 8 "CAREER_TOURNAMENT_POS_QF", any other
// "CAREER_TOURNAMENT_POS_T1"; any other event's place as its number.
void FormatFinalPosition(const ZUN::CObjectId& eventType, int32_t position, TextLib::TextEntry& out);
