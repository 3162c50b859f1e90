/*
 * Hands the page factory a way to build each data view class used by the game's pages and menu
 * bars. Nothing is constructed here: each row passes a pointer to a creation function instantiated
 * for one class, paired with the id that class reports about itself. The rows share no state
 * beyond the factory they are given.
 */
#include "game/registration/PageDataViewRows.h"

#include "game/dataviews/BoxRally3dDataView.h"
#include "game/dataviews/CarShowroomDataView.h"
#include "game/dataviews/CareerReportDataView.h"
#include "game/dataviews/CategorySelectionDataView.h"
#include "game/dataviews/EndRaceDataView.h"
#include "game/dataviews/SocialShareDataView.h"
#include "game/dataviews/TimeAttackResultsDataView.h"
#include "game/dataviews/TournamentResultsDataView.h"
#include "game/dataviews/TournamentStandingsDataView.h"
#include "libs/widget/DynamicMenuBarDataView.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/DynamicMenuBarPlayerImageDataView.h"
#include "libs/widget/DynamicMenuBarTransformedPlayerImageDataView.h"
#include "libs/widget/DynamicTransformedMenuBarDataView.h"
#include "libs/widget/DynamicTransformedMenuBarNewDataView.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/PageFactory.h"

namespace Registration {

namespace {

// T appears in no parameter, so callers must name it explicitly. It needs a ClassId() callable
// without an object; a class lacking one fails to compile.
template <typename T>
void Row(Widgets::Descriptors::CPageFactory& factory)
{
    // Both arguments derive from T, so creator and id cannot drift apart:
    // Row<DataView::EndRaceDataView> passes CreateDataViewObject<DataView::EndRaceDataView> with
    // DataView::EndRaceDataView::ClassId().
    factory.RegisterDataViewFactory(&Widgets::Descriptors::CreateDataViewObject<T>, T::ClassId());
}

} // namespace

// A new data view needs its header included above, since the creator is instantiated here, and one
// row below.
void RegisterPageDataViews(Widgets::Descriptors::CPageFactory& factory)
{
    Row<DataView::EndRaceDataView>(factory);
    Row<DataView::TimeAttackResultsDataView>(factory);
    Row<DataView::TournamentStandingsDataView>(factory);
    Row<DataView::TournamentResultsDataView>(factory);
    Row<DataView::CategorySelectionDataView>(factory);
    Row<DataView::BoxRally3dDataView>(factory);
    Row<DataView::CarShowroomDataView>(factory);
    Row<DataView::SocialShareDataView>(factory);
    // The career's report pages share one.
    Row<DataView::CareerReportDataView>(factory);
    // The menu-bar data views the dynamic menu-bar pages read.
    Row<Widgets::DataView::DynamicMenuBarDataView>(factory);
    // These variants are separate classes, so each needs its own row; registering
    // DynamicMenuBarDataView does not cover them.
    Row<Widgets::DataView::DynamicMenuBarNewDataView>(factory);
    Row<Widgets::DataView::DynamicMenuBarPlayerImageDataView>(factory);
    Row<Widgets::DataView::DynamicTransformedMenuBarDataView>(factory);
    Row<Widgets::DataView::DynamicTransformedMenuBarNewDataView>(factory);
    Row<Widgets::DataView::DynamicMenuBarTransformedPlayerImageDataView>(factory);
    // The nav bar's, which its page shows and the menu states' controllers fill.
    Row<Widgets::DataView::NavBarDataView>(factory);
}

} // namespace Registration
