/*
 * Lets the player highlight and pick a category from a menu bar whose rows match the cards in
 * m_list. OnActivate builds the list first, because every index used later refers to it. Each
 * highlight goes through SelectCategory, which sets the brand tiles and starts a wait that Update
 * ends by revealing the last brand row and playing the clip. Pick stores the category in the
 * player's choices or, with "UseCareerGroup", in m_oSelected for the output package, and then
 * fires the label that moves the flow on.
 */
#include "game/menu/controllers/CategorySelectionController.h"

#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/dataviews/CategorySelectionDataView.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/menu/controllers/CategoryList.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"

CategorySelectionController::CategorySelectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                         IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner)
{
}

bool CategorySelectionController::GetFlag(const char* name) const
{
    ZUN::GVariant value;
    // A parameter the page does not have reads as false.
    return GetParameter(name, value) && value.GetBool();
}

void CategorySelectionController::BuildCategoryList()
{
    // The result is not needed: a failed build leaves the list empty, and the index checks in
    // SelectCategory and Pick then reject every index.
    CategoryList::Build(m_list, GetFlag("UseCareerGroup"), GetFlag("CheckOwned"),
                        FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this),
                        FrontEnd::GetModule<ICareerBuyableItemsModule>(*this));
}

void CategorySelectionController::OnActivate()
{
    BuildCategoryList();
    if (const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this)) {
        // No category chosen yet: the highlight stays where it is rather than go to a card
        // without a key.
        const ZUN::CObjectId chosen = choices->GetTeamCategoryKey();
        for (size_t i = 0; !chosen.IsEmpty() && i < m_list.Category.Count(); ++i)
            if (m_list.Category[i].Key.IsEqual(chosen)) {
                m_iCurrent = int32_t(i);
                break;
            }
    }
    SelectCategory(m_iCurrent);
    if (auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>()) {
        CategoryList::FillSelectionModel(bar, m_list, GetFlag("CheckForNew"),
                                         FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this));
        // Both focus values are set to the highlighted card, so the bar opens on the row whose
        // brands and description are already shown.
        bar->InitialFocus.Set(m_iCurrent);
        bar->CurrentFocus.Set(m_iCurrent);
        bar->CommitChanges();
    }
}

void CategorySelectionController::PlayBrandClip(int32_t frame)
{
    const ZUN::CObjectId action("GoToFrameAction");
    const ZUN::CObjectId page(kContentPage);
    // The action is looked up through the main controller when there is one, otherwise through
    // this page.
    const ViewController* main = GetMainController() ? GetMainController() : this;
    main->GetPageAction(action, page)({ZUN::GVariant::FromText(kBrandClip), ZUN::GVariant::FromInt(frame)});
}

void CategorySelectionController::SelectCategory(int32_t index)
{
    // A rejected index leaves m_iCurrent, the tiles and any running wait as they were.
    if (index < 0 || size_t(index) >= m_list.Category.Count()) return;
    m_iCurrent = index;
    const DataView::Category& card = m_list.Category[size_t(index)];
    auto* brands = FrontEnd::ExistingDataView<DataView::CategorySelectionDataView>();
    const size_t count = card.EligibleCarBrandList.Count();
    if (brands) {
        // The rows past the category's brands name none: the brand tiles show this
        // category's brands alone.
        for (size_t i = count; i < brands->Images.GetCount(); ++i) brands->Images[i].Set(nullptr);
        // The block below commits only when there are brands, so the emptied tiles of a category
        // without any are committed here.
        if (count == 0) brands->CommitChanges();
    }
    if (brands && count > 0) {
        // Four brands give row 3, the one Update will reveal. All rows are hidden until then.
        m_iLastBrandRow = int32_t(count) - 1;
        for (size_t row = 0; row < brands->MovVisibility.GetCount(); ++row) brands->MovVisibility[row].Set(false);
        // Brands beyond the number of tiles are not shown. A missing or empty selection icon falls
        // back to the brand's logo.
        for (size_t i = 0; i < count && i < brands->Images.GetCount(); ++i)
            brands->Images[i].Set(card.EligibleCarBrandList[i].SelectionIcon && *card.EligibleCarBrandList[i].SelectionIcon
                                      ? card.EligibleCarBrandList[i].SelectionIcon
                                      : card.EligibleCarBrandList[i].Logo);
        brands->CommitChanges();
        // Each highlight restarts the wait, but the clip goes to frame 0 only when no wait is
        // running. Highlights at 0 and 0.6 seconds give one reveal, about 1.6 seconds after the
        // first.
        m_fWaited = 0.0f;
        if (!m_bPending) {
            m_bPending = true;
            PlayBrandClip(0);
        }
    }
    FrontEnd::ChangeNavBarDescription(card.Description);
}

void CategorySelectionController::Update(float dt)
{
    if (!m_bPending) return;
    m_fWaited += dt;
    if (m_fWaited < kBrandDelay) return;
    if (auto* brands = FrontEnd::ExistingDataView<DataView::CategorySelectionDataView>()) {
        // With more brands than visibility rows the index falls outside, and no row is revealed.
        if (m_iLastBrandRow >= 0 && size_t(m_iLastBrandRow) < brands->MovVisibility.GetCount())
            brands->MovVisibility[size_t(m_iLastBrandRow)].Set(true);
        brands->CommitChanges();
    }
    PlayBrandClip(1);
    // Clearing the flag lets the next highlight send the clip back to frame 0.
    m_bPending = false;
    m_fWaited = 0.0f;
}

void CategorySelectionController::Pick(int32_t index)
{
    if (index < 0 || size_t(index) >= m_list.Category.Count()) return;
    const DataView::Category& card = m_list.Category[size_t(index)];
    // Enabled carries the content lock and State can mark a card as locked separately; either one
    // blocks the pick.
    if (!card.Enabled || card.State == DataView::LOCKED) return;
    IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    if (!choices) return;
    // The career pick is held here until the output package is filled and leaves the player's
    // choices alone. Otherwise the choices must accept the category; if they refuse, no label is
    // fired.
    if (GetFlag("UseCareerGroup")) m_oSelected = card.Key;
    else if (!choices->SetTeamCategory(card.Key)) return;
    // Fired last, so whatever reacts to the label finds the category already stored.
    FrontEnd::FireLabel(*this, "CATEGORY_SELECTED");
}

void CategorySelectionController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "MenuBarItemSelected")) {
        // The focus is recorded even when Pick turns the card down.
        m_iFocused = value.GetInt();
        Pick(m_iFocused);
    } else if (EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        // Highlights from other layers are ignored, since their indices do not refer to this list.
        if (sender.IsEqual(ZUN::CObjectId(kMenuBarLayer))) SelectCategory(value.GetInt());
    } else if (EventIs(name, "BACK")) {
        // The page's back button: the flow goes back.
        FrontEnd::FireLabel(*this, "BACK");
    }
}

void CategorySelectionController::DeclareOutputPackage(DataPackageBuilder& builder)
{
    // The condition has to match the one in FillOutputPackage, so that the member is declared
    // exactly when a value is set for it. Before a career pick the package gets neither.
    if (GetFlag("UseCareerGroup") && !m_oSelected.IsEmpty())
        builder.AddMember(ZUN::Metadata::Declare<ZUN::CObjectId>("SelectedCategory"));
}

void CategorySelectionController::FillOutputPackage(DataPackage& package)
{
    if (GetFlag("UseCareerGroup") && !m_oSelected.IsEmpty()) package.SetValue("SelectedCategory", &m_oSelected);
}
