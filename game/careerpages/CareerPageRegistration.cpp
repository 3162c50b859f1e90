/*
 * Puts the career pages' classes within reach of the menu system. RegisterControllers hands the
 * controller classes to the state machine's factory; RegisterViews gives the page factory the
 * creators of views and data views, each under its class id. Neither is called directly here: the
 * two constants at the end pass their addresses to the Registration functions during static
 * initialisation. A new page may need an entry in more than one place, as controller, view and
 * data view are registered separately.
 */
#include "game/careerpages/CareerPageRegistration.h"

#include "game/careerpages/CareerCalendarController.h"
#include "game/careerpages/CareerCharacterCustomizationController.h"
#include "game/careerpages/CareerCurrObjController.h"
#include "game/careerpages/CareerDriverSelectionController.h"
#include "game/careerpages/CareerEditCarController.h"
#include "game/careerpages/CareerGarageController.h"
#include "game/careerpages/CareerPaintCarController.h"
#include "game/careerpages/CareerPaintColorController.h"
#include "game/careerpages/CareerPaintPatternController.h"
#include "game/careerpages/CareerInfoOverlayController.h"
#include "game/careerpages/CareerRDController.h"
#include "game/careerpages/CareerShopCarController.h"
#include "game/careerpages/CareerShopCarMainController.h"
#include "game/careerpages/CareerShopColorController.h"
#include "game/careerpages/CareerShopLiveryController.h"
#include "game/careerpages/CareerShopMainController.h"
#include "game/careerpages/CareerShopColorMainController.h"
#include "game/careerpages/CareerShopLiveryMainController.h"
#include "game/careerpages/CareerMainMenuController.h"
#include "game/careerpages/CareerMechanicsManagementController.h"
#include "game/careerpages/CareerNationalitySelectionController.h"
#include "game/careerpages/CareerNumberSelectionController.h"
#include "game/careerpages/CareerOfficeController.h"
#include "game/careerpages/CareerOfficeEventsController.h"
#include "game/careerpages/CareerOfficeEventsMainController.h"
#include "game/careerpages/CareerOfficePalmaresController.h"
#include "game/careerpages/CareerOfficeSponsorsController.h"
#include "game/careerpages/CareerOfficeSponsorsMainController.h"
#include "game/careerpages/CareerPageTypes.h"
#include "game/careerpages/CareerPreRaceController.h"
#include "game/careerpages/CareerPrizesController.h"
#include "game/careerpages/CareerPrizesView.h"
#include "game/careerpages/CareerProgramPageController.h"
#include "game/careerpages/CareerProgramSelectionController.h"
#include "game/careerpages/CareerQELTeamSelectionController.h"
#include "game/careerpages/CareerCharacterCustomizationView.h"
#include "game/careerpages/CareerPageView.h"
#include "game/careerpages/CareerRaceResultRewardsController.h"
#include "game/careerpages/CareerRaceResultRewardsView.h"
#include "game/careerpages/CareerReportController.h"
#include "game/careerpages/CareerSponsorSelectController.h"
#include "game/careerpages/CareerSponsorSelectView.h"
#include "game/careerpages/CareerTeamCustomizationController.h"
#include "game/careerpages/CareerStaffManagementController.h"
#include "game/dataviews/CareerCalendarDataView.h"
#include "game/dataviews/CareerCharacterCustomizationDataView.h"
#include "game/dataviews/CareerCurrObjDataView.h"
#include "game/dataviews/CareerEditCarDataView.h"
#include "game/dataviews/CareerGarageDataView.h"
#include "game/dataviews/CareerShopCarDataView.h"
#include "game/dataviews/CareerShopColorDataView.h"
#include "game/dataviews/CareerInfoOverlayDataView.h"
#include "game/dataviews/CareerPreRaceDataView.h"
#include "game/dataviews/CareerPrizesDataView.h"
#include "game/dataviews/CareerQELTeamSelectionDataView.h"
#include "game/dataviews/CareerRaceProgramDataView.h"
#include "game/dataviews/CareerRaceResultRewardsDataView.h"
#include "game/dataviews/CareerSponsorSelectDataView.h"
#include "game/dataviews/CareerMainMenuDataView.h"
#include "game/dataviews/CareerMechanicsMngDataView.h"
#include "game/dataviews/CareerOfficeDataView.h"
#include "game/dataviews/CareerOfficeEventsDataView.h"
#include "game/dataviews/CareerOfficePalmaresDataView.h"
#include "game/dataviews/CareerOfficeSponsorsDataView.h"
#include "game/dataviews/CareerStaffMngDataView.h"
#include "game/dataviews/CareerTeamCustomizationDataView.h"
#include "game/menu/controllers/PageControllerCreator.h"
#include "game/registration/CareerPageRows.h"
#include "libs/genericlib/PropertiesRegister.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/PageFactory.h"

// The class is given as a template argument, so its header has to be included above. Leaving a
// line out still compiles; the controller is then just not registered by this function, and the
// gap shows up only at run time.
void CareerPageRegistration::RegisterControllers(CFSMFactory& factory)
{
    FrontEnd::RegisterPageController<CareerMainMenuController>(factory);
    FrontEnd::RegisterPageController<CareerCalendarController>(factory);
    FrontEnd::RegisterPageController<CareerPreRaceController>(factory);
    FrontEnd::RegisterPageController<CareerProgramSelectionController>(factory);
    // CareerOfficePalmaresController also addresses this controller by its name, to send it the
    // index of the programme on show. Renaming the class means changing that string too.
    FrontEnd::RegisterPageController<CareerProgramPageController>(factory);
    FrontEnd::RegisterPageController<CareerSponsorSelectController>(factory);
    FrontEnd::RegisterPageController<CareerCurrObjController>(factory);
    FrontEnd::RegisterPageController<CareerRaceResultRewardsController>(factory);
    FrontEnd::RegisterPageController<CareerPrizesController>(factory);
    FrontEnd::RegisterPageController<CareerOfficeController>(factory);
    FrontEnd::RegisterPageController<CareerStaffManagementController>(factory);
    FrontEnd::RegisterPageController<CareerOfficePalmaresController>(factory);
    FrontEnd::RegisterPageController<CareerOfficeEventsMainController>(factory);
    // This page and its picture strip are two controllers. The page names the strip as
    // "CareerOfficeSponsorsController" in GetStripController, so the strip needs its own entry
    // further down.
    FrontEnd::RegisterPageController<CareerOfficeSponsorsMainController>(factory);
    FrontEnd::RegisterPageController<CareerMechanicsManagementController>(factory);
    FrontEnd::RegisterPageController<CareerOfficeEventsController>(factory);
    // The strip half of the sponsor page. It has its own type descriptor, derived from
    // CareerOfficeNegotiationStrip's, and is registered like a full page controller.
    FrontEnd::RegisterPageController<CareerOfficeSponsorsController>(factory);
    FrontEnd::RegisterPageController<CareerGarageController>(factory);
    FrontEnd::RegisterPageController<CareerEditCarController>(factory);
    FrontEnd::RegisterPageController<CareerRDController>(factory);
    FrontEnd::RegisterPageController<CareerShopMainController>(factory);
    FrontEnd::RegisterPageController<CareerPaintCarController>(factory);
    FrontEnd::RegisterPageController<CareerPaintColorController>(factory);
    FrontEnd::RegisterPageController<CareerPaintPatternController>(factory);
    // The shop's car, colour and livery pages each have a main controller and a second one without
    // "Main" in its name; the two are separate classes and need separate entries.
    FrontEnd::RegisterPageController<CareerShopCarMainController>(factory);
    FrontEnd::RegisterPageController<CareerShopColorMainController>(factory);
    FrontEnd::RegisterPageController<CareerShopLiveryMainController>(factory);
    FrontEnd::RegisterPageController<CareerShopCarController>(factory);
    FrontEnd::RegisterPageController<CareerShopColorController>(factory);
    FrontEnd::RegisterPageController<CareerShopLiveryController>(factory);
    FrontEnd::RegisterPageController<CareerInfoOverlayController>(factory);
    FrontEnd::RegisterPageController<CareerQELTeamSelectionController>(factory);
    FrontEnd::RegisterPageController<CareerTeamCustomizationController>(factory);
    FrontEnd::RegisterPageController<CareerCharacterCustomizationController>(factory);
    FrontEnd::RegisterPageController<CareerNationalitySelectionController>(factory);
    FrontEnd::RegisterPageController<CareerNumberSelectionController>(factory);
    FrontEnd::RegisterPageController<CareerDriverSelectionController>(factory);
    // The report controller registers its pages through its own static function, so a change to
    // them belongs there and not in this list.
    CareerReportController::RegisterPages(factory);
}

// Views come first, then the properties they inherit, then the data views. In every registration
// the creator and the id must belong to the same class: the id is an ordinary run-time value, so a
// mismatched pair would still compile and file one class under another's id.
void CareerPageRegistration::RegisterViews(Widgets::Descriptors::CPageFactory& factory)
{
    using namespace CareerPages;
    // CareerPageView serves more than one view type. The descriptor is its template argument, so
    // this instance and the team customisation one below are distinct creators, and the same
    // descriptor has to appear in both arguments.
    factory.RegisterViewFactory(&CareerPageView::Create<kInfoOverlayViewType>, kInfoOverlayViewType.GetId());
    // This view has a class of its own, so its Create takes no descriptor; the id alone ties it to
    // the type name.
    factory.RegisterViewFactory(&CareerCharacterCustomizationView::Create, kCharacterCustomizationViewType.GetId());
    factory.RegisterViewFactory(&CareerPageView::Create<kTeamCustomizationViewType>,
                                kTeamCustomizationViewType.GetId());
    // The rewards, sponsor selection and prizes views also have classes of their own, each with
    // its own Create. They can't be swapped for the CareerPageView template without losing what
    // those classes add.
    factory.RegisterViewFactory(&CareerRaceResultRewardsView::Create, kRaceResultRewardsViewType.GetId());
    factory.RegisterViewFactory(&CareerSponsorSelectView::Create, kSponsorSelectViewType.GetId());
    factory.RegisterViewFactory(&CareerPrizesView::Create, kPrizesViewType.GetId());
    // Connects the properties of the base Widgets::View with each type in kViewTypes. That list is
    // separate from the registrations above, so a new view type has to be added to both; one
    // registered above but absent from the list would miss this step.
    for (const ZUN::TypeDescriptor* view : kViewTypes)
        factory.GetPropertiesRegister().InheritProperties(Widgets::View::kType.GetId(), view->GetId());
    // CreateDataViewObject is instantiated once per data view class, which gives the factory a
    // plain function pointer for each. ClassId is static, so no data view is created just to learn
    // its id.
    factory.RegisterDataViewFactory(&Widgets::Descriptors::CreateDataViewObject<DataView::CareerMainMenuDataView>,
                                    DataView::CareerMainMenuDataView::ClassId());
    factory.RegisterDataViewFactory(&Widgets::Descriptors::CreateDataViewObject<DataView::CareerSponsorSelectDataView>,
                                    DataView::CareerSponsorSelectDataView::ClassId());
    factory.RegisterDataViewFactory(&Widgets::Descriptors::CreateDataViewObject<DataView::CareerCurrObjDataView>,
                                    DataView::CareerCurrObjDataView::ClassId());
    factory.RegisterDataViewFactory(
        &Widgets::Descriptors::CreateDataViewObject<DataView::CareerRaceResultRewardsDataView>,
        DataView::CareerRaceResultRewardsDataView::ClassId());
    // The prizes page shows the full set of entries a page can have: CareerPrizesController in the
    // controller list, CareerPrizesView among the views and this data view.
    factory.RegisterDataViewFactory(&Widgets::Descriptors::CreateDataViewObject<DataView::CareerPrizesDataView>,
                                    DataView::CareerPrizesDataView::ClassId());
    factory.RegisterDataViewFactory(&Widgets::Descriptors::CreateDataViewObject<DataView::CareerOfficeDataView>,
                                    DataView::CareerOfficeDataView::ClassId());
    factory.RegisterDataViewFactory(&Widgets::Descriptors::CreateDataViewObject<DataView::CareerStaffMngDataView>,
                                    DataView::CareerStaffMngDataView::ClassId());
    // CareerOfficePalmaresController looks for an existing data view of this class and does
    // nothing on activation when there is none, so a missing entry could leave the page empty
    // without an error.
    factory.RegisterDataViewFactory(
        &Widgets::Descriptors::CreateDataViewObject<DataView::CareerOfficePalmaresDataView>,
        DataView::CareerOfficePalmaresDataView::ClassId());
    factory.RegisterDataViewFactory(&Widgets::Descriptors::CreateDataViewObject<DataView::CareerOfficeEventsDataView>,
                                    DataView::CareerOfficeEventsDataView::ClassId());
    // The sponsor page's GetDataView looks for this class, and its FillDetail returns early on
    // null, so here too a missing data view passes without an error.
    factory.RegisterDataViewFactory(
        &Widgets::Descriptors::CreateDataViewObject<DataView::CareerOfficeSponsorsDataView>,
        DataView::CareerOfficeSponsorsDataView::ClassId());
    factory.RegisterDataViewFactory(
        &Widgets::Descriptors::CreateDataViewObject<DataView::CareerMechanicsMngDataView>,
        DataView::CareerMechanicsMngDataView::ClassId());
    factory.RegisterDataViewFactory(&Widgets::Descriptors::CreateDataViewObject<DataView::CareerGarageDataView>,
                                    DataView::CareerGarageDataView::ClassId());
    factory.RegisterDataViewFactory(&Widgets::Descriptors::CreateDataViewObject<DataView::CareerEditCarDataView>,
                                    DataView::CareerEditCarDataView::ClassId());
    factory.RegisterDataViewFactory(&Widgets::Descriptors::CreateDataViewObject<DataView::CareerShopCarDataView>,
                                    DataView::CareerShopCarDataView::ClassId());
    factory.RegisterDataViewFactory(&Widgets::Descriptors::CreateDataViewObject<DataView::CareerShopColorDataView>,
                                    DataView::CareerShopColorDataView::ClassId());
    factory.RegisterDataViewFactory(
        &Widgets::Descriptors::CreateDataViewObject<DataView::CareerInfoOverlayDataView>,
        DataView::CareerInfoOverlayDataView::ClassId());
    factory.RegisterDataViewFactory(&Widgets::Descriptors::CreateDataViewObject<DataView::CareerCalendarDataView>,
                                    DataView::CareerCalendarDataView::ClassId());
    factory.RegisterDataViewFactory(&Widgets::Descriptors::CreateDataViewObject<DataView::CareerPreRaceDataView>,
                                    DataView::CareerPreRaceDataView::ClassId());
    // Data views are registered by class and not by page: this one carries the name of the race
    // programme and not of a controller, and the list as a whole is shorter than that of the
    // controllers.
    factory.RegisterDataViewFactory(
        &Widgets::Descriptors::CreateDataViewObject<DataView::CareerRaceProgramDataView>,
        DataView::CareerRaceProgramDataView::ClassId());
    factory.RegisterDataViewFactory(
        &Widgets::Descriptors::CreateDataViewObject<DataView::CareerQELTeamSelectionDataView>,
        DataView::CareerQELTeamSelectionDataView::ClassId());
    // Team customisation has its own data view although its view is a plain CareerPageView; the
    // choice of view class and of data view class are independent.
    factory.RegisterDataViewFactory(
        &Widgets::Descriptors::CreateDataViewObject<DataView::CareerTeamCustomizationDataView>,
        DataView::CareerTeamCustomizationDataView::ClassId());
    factory.RegisterDataViewFactory(
        &Widgets::Descriptors::CreateDataViewObject<DataView::CareerCharacterCustomizationDataView>,
        DataView::CareerCharacterCustomizationDataView::ClassId());
}

namespace {

// The director files the career's pages with its other pages once this library is in.
const bool s_controllersAdded = Registration::AddCareerControllerRows(&CareerPageRegistration::RegisterControllers);
// Passes the function's address and does not call it here. The stored bool gives the call a place
// to run during static initialisation, after the controllers' constant above, as globals in one
// source file are initialised in order. The order against other source files' globals is not
// fixed, so neither call may count on them being ready.
const bool s_viewsAdded = Registration::AddCareerPageFactoryRows(&CareerPageRegistration::RegisterViews);

} // namespace
