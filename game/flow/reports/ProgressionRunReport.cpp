/*
 * Builds one line of the run report from the progression page's controller. The count of openings
 * outlives the page, while the record and the page's label are read only when a page is open.
 * Print is handed to the report's list by a constant set up at program start, and ProgressionShown
 * turns the wide texts into plain ASCII for it.
 */
#include "game/flow/reports/ProgressionRunReport.h"

#include <string>

#include "game/flow/program/ProgramReportLines.h"
#include "libs/text/TextDictionarySet.h"
#include "game/online/controllers/OL_ProgressionTableController.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Label.h"
#include "libs/widget/View.h"

namespace {

std::string ProgressionShown(TextLib::TextEntry entry)
{
    // Without a texts manager, or without a text for the entry, the word "none" keeps the line's
    // shape.
    PlixTextsManager* texts = GetPlixTextsManager();
    const char16_t* shown = texts ? texts->GetText(entry) : nullptr;
    if (!shown) return "none";
    const std::u16string_view wide(shown);
    std::string out;
    // One '?' for each UTF-16 unit from 0x80 up, so a character made of two units gives two.
    for (char16_t c : wide) out.push_back(c < 0x80 ? char(c) : '?');
    return out;
}

} // namespace

void ProgressionRunReport::Print(std::FILE* out)
{
    using Page = OL_ProgressionTableController;
    if (Page::GetOpenedCount() == 0) return;
    std::string line = "Qel2 online progression: page opened " + std::to_string(Page::GetOpenedCount()) + " time(s)";
    if (const Page* open = Page::GetOpen()) {
        const OL_ProgressionTableControllerHelper& record = open->GetRecord();
        // Loading is asked first, so a read still under way says "waiting" whatever AreStatsReady
        // holds.
        line += std::string(", stats ") + (open->IsLoading() ? "waiting" : record.AreStatsReady ? "read" : "none");
        line += "; level " + std::to_string(record.Overall.LevelNum) + " rank " + ProgressionShown(record.Misc.RankName) +
                " (" + record.Misc.RankIcon + "), super special level " + std::to_string(record.SSSOverall.LevelNum) +
                ", categories";
        for (const auto& category : record.Categories) line += " " + std::to_string(category.LevelNum);
        line += ", positions " + std::to_string(record.Misc.Rank) + "/" + std::to_string(record.Misc.SSSRank);
        // What the page's level label shows of the record.
        const auto* level = open->GetPage() ? dynamic_cast<const Widgets::Label*>(
                                                  open->GetPage()->FindWidgetByPath("TXT_level_N"))
                                            : nullptr;
        line += "; shown \"" + (level ? ProgressionShown(level->GetText()) : std::string("none")) + "\"";
    } else {
        line += "; page closed";
    }
    std::fprintf(out, "%s\n", line.c_str());
}

namespace {

const bool s_progressionReportAdded = ProgramReportLines::Add(&ProgressionRunReport::Print);

} // namespace
