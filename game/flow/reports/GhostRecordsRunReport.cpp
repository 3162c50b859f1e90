/*
 * Builds one report line from the time records page's static counters and, while that page is
 * open, from the model behind its view. It registers itself through the constant at the bottom and
 * prints nothing if the page was never opened.
 */
#include "game/flow/reports/GhostRecordsRunReport.h"

#include <string>

#include "game/flow/modes/LeaderboardGhostPageController.h"
#include "game/flow/program/ProgramReportLines.h"
#include "libs/text/TextDictionarySet.h"
#include "game/online/views/OL_LeaderboardGhostView.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextEntry.h"

void GhostRecordsRunReport::Print(std::FILE* out)
{
    using Page = LeaderboardGhostPageController;
    if (Page::GetOpenedCount() == 0) return;
    const std::string& saved = Page::GetLastSaved();
    std::string line = "Qel2 ghost records: page opened " + std::to_string(Page::GetOpenedCount()) + " time(s), downloads " +
                       std::to_string(Page::GetDownloadCount()) + ", last saved " + (saved.empty() ? "none" : saved);
    const Page* open = Page::GetOpen();
    // An open page whose view is of another class, or has no model, takes the else branch and is
    // told as closed.
    const auto* view = open ? dynamic_cast<const OL_LeaderboardGhostView*>(open->GetPage()) : nullptr;
    if (view && view->GetModel()) {
        const OL_LeaderboardTimesModel& model = *view->GetModel();
        std::string stage = "none";
        // A stage the database lacks leaves "none"; one that is found but has no text becomes "?".
        if (const DB::Track* track = DB::FindTrack(view->GetStage())) {
            TextLib::TextEntry name = track->m_Texts;
            PlixTextsManager* texts = GetPlixTextsManager();
            const char16_t* shown = texts ? texts->GetText(name) : nullptr;
            const std::u16string_view wide = shown ? std::u16string_view(shown) : std::u16string_view(u"?");
            // Each UTF-16 unit becomes one char, which keeps ASCII names as they are.
            stage.assign(wide.begin(), wide.end());
        }
        line += "; page: stage " + stage + ", rows " + std::to_string(model.GetRowCount());
        // An empty table has no row 0, so the line then ends after the row count.
        if (const ONLINE::OnlineTimeStatsRow* first = model.GetRow(0)) {
            const std::u16string_view name = first->GetName();
            const std::u16string time = OL_LeaderboardGhostController::FormatTime(first->GetTime());
            line += ", first " + std::to_string(first->m_iPosition) + " " + std::string(name.begin(), name.end()) + " " +
                    std::string(time.begin(), time.end());
        }
    } else {
        line += "; page closed";
    }
    std::fprintf(out, "%s\n", line.c_str());
}

namespace {

const bool s_ghostRecordsReportAdded = ProgramReportLines::Add(&GhostRecordsRunReport::Print);

} // namespace
