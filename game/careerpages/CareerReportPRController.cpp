/*
 * Fills the report from the completed work of the "OFFICE" department when the page is activated.
 * Entry n of the department's list goes to line n of the report, and the entry's type decides
 * which database table gives the name and picture. The data view and the office are looked up on
 * activation and either may be absent: without the view the completion events still go out,
 * without the office no line is touched.
 */
#include "game/careerpages/CareerReportPRController.h"

#include "game/career/ICareerOffice.h"
#include "game/career/ICareerStats.h"
#include "game/dataviews/CareerReportDataView.h"
#include "game/flow/machine/MacroController.h"
#include "game/gamedata/career/CareerResearchContainer.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/career/CareerShopRecords.h"

void CareerReportPRController::OnActivate()
{
    LoadNavigationIcons();
    if (ICareerStats* stats = GetOwner() ? GetOwner()->GetModule<ICareerStats>() : nullptr) stats->Refresh();
    DataView::CareerReportDataView* view = FindDataView();
    if (view) view->ShowMech.Set(false);
    const ICareerOffice* office = FindOffice();
    if (!office) return;
    static const ZUN::CObjectId kOffice("OFFICE");
    int32_t count = 0;
    const ZUN::CGrowableArray<GameData::CareerResearchInfo>* list = ReportList(office, kOffice, count);
    if (count != 0) Report("CAREER_OFFICE_RESEARCH_COMPLETED");
    static const ZUN::CObjectId kSponsor("Sponsor"), kEvent("Event"), kWatched(kWatchedSponsor);
    for (size_t line = 0; line < DataView::CareerReportDataView::kLines; ++line) {
        if (!list || line >= size_t(count)) {
            if (view) ClearLine(*view, line);
            continue;
        }
        const GameData::CareerResearchInfo& done = (*list)[line];
        if (done.ResearchedItemType.IsEqual(kSponsor)) {
            const DB::CareerSponsor* sponsor = DB::FindCareerSponsor(done.ResearchedItemId);
            if (!sponsor) continue;
            if (view) {
                view->NewItems[line].Set(sponsor->m_Name);
                view->NewItemsIcons[line].Set(sponsor->m_szImage.c_str());
                view->ShowItems[line].Set(true);
            }
            // Kept outside the view test, so the event goes out even with nothing to draw on.
            if (sponsor->m_oId.IsEqual(kWatched)) Report("CAREER_SPONSOR_14_RESEARCHED");
        } else if (done.ResearchedItemType.IsEqual(kEvent)) {
            const DB::CareerEvent* event = DB::FindCareerEvent(done.ResearchedItemId);
            if (!event || !view) continue;
            view->NewItems[line].Set(event->m_Name);
            view->NewItemsIcons[line].Set(event->m_szPicture.c_str());
            view->ShowItems[line].Set(true);
        }
        // Other work keeps the line as it was.
    }
    if (view) view->CommitChanges();
}
