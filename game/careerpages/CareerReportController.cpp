/*
 * Holds what the career report pages share: the confirm action that leaves the page, the
 * registration of the two page controllers, and helpers for finding data, clearing lines and
 * reporting achievements. The lookups return null when a link on the way is missing, so callers
 * must test the result.
 */
#include "game/careerpages/CareerReportController.h"

#include <string_view>

#include "fsm/FSMFactory.h"
#include "game/careerpages/CareerReportPRController.h"
#include "game/careerpages/CareerReportRDController.h"
#include "game/career/ICareerOffice.h"
#include "game/dataviews/CareerReportDataView.h"
#include "game/flow/machine/MacroController.h"
#include "game/gamedata/career/CareerResearchContainer.h"
#include "game/menu/controllers/PageControllerCreator.h"
#include "libs/db/Database.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/View.h"

CareerReportController::CareerReportController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                               IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner)
{
}

void CareerReportController::HandleAction(const char* name, const ZUN::GVariant&, const ZUN::CObjectId&)
{
    // The null test has to come first, because building a string_view from a null pointer is
    // undefined. Any name but an exact "CONFIRM" is ignored.
    if (!name || std::string_view(name) != "CONFIRM") return;
    static const ZUN::CObjectId kGoToLabel("GoToLabelAction");
    GetMainPageAction(kGoToLabel)({ZUN::GVariant::FromText("MOV_table"), ZUN::GVariant::FromText("FRM_exit_start")});
    // The flow leaves by the same name; its state plays the page's exit before it goes on.
    FireLabel("CONFIRM");
}

void CareerReportController::RegisterPages(CFSMFactory& factory)
{
    FrontEnd::RegisterPageController<CareerReportRDController>(factory);
    FrontEnd::RegisterPageController<CareerReportPRController>(factory);
}

DataView::CareerReportDataView* CareerReportController::FindDataView()
{
    using Widgets::Descriptors::CPageFactory;
    // HasInstance is asked first so that GetInstance is called only when a factory exists. A
    // missing source or a data view of another class also ends in null.
    CPageFactory* factory = CPageFactory::HasInstance() ? CPageFactory::GetInstance() : nullptr;
    Widgets::Descriptors::IDataViewSource* source = factory ? factory->GetDataViewSource() : nullptr;
    return source ? dynamic_cast<DataView::CareerReportDataView*>(source->GetDataView(DataView::CareerReportDataView::ClassId()))
                  : nullptr;
}

void CareerReportController::LoadNavigationIcons() const
{
    static const ZUN::CObjectId kLoadLibrary("DirectLoadTextureLib");
    GetMainPageAction(kLoadLibrary)({ZUN::GVariant::FromText(Widgets::View::GetNavigationIconsLibraryName())});
}

ICareerOffice* CareerReportController::FindOffice() const
{
    // The office is looked up through the owning controller on each call, and a controller without
    // an owner has none.
    return GetOwner() ? GetOwner()->GetModule<ICareerOffice>() : nullptr;
}

void CareerReportController::ClearLine(DataView::CareerReportDataView& view, size_t line)
{
    // The line indexes three arrays without a check, so the caller must keep it within their size.
    // Nothing is committed here; the cleared line is published by the caller's own commit.
    view.NewItems[line].Set(TextLib::TextEntry("EMPTY_STRING", 0));
    view.NewItemsIcons[line].Set("");
    view.ShowItems[line].Set(false);
}

void CareerReportController::Report(const char* event)
{
    // The event is dropped when there is no achievements manager.
    if (dblib::UnlockableMng* achievements = DB::GetAchievements()) achievements->NotifyEvent(event, true);
}

const ZUN::CGrowableArray<GameData::CareerResearchInfo>*
CareerReportController::ReportList(const ICareerOffice* office, const ZUN::CObjectId& department, int32_t& count)
{
    // Set before any return, so a caller looping up to count does nothing when the list is null,
    // whether the office is missing or has no list for the department.
    count = 0;
    const ZUN::CGrowableArray<GameData::CareerResearchInfo>* list = office ? office->GetLatestResearchedItems(department) : nullptr;
    if (!list) return nullptr;
    count = office->GetLatestResearchedCount(department);
    // Never past what the list holds, whatever the count says.
    if (count < 0) count = 0;
    // The checks leave count between 0 and the list's length: a count of 5 on a list of three
    // becomes 3, and -1 becomes 0. Negative values must be removed first, since the cast to size_t
    // would turn -1 into a huge number. The list may hold more than count entries, so callers
    // should stop at count.
    if (size_t(count) > list->Count()) count = int32_t(list->Count());
    return list;
}
