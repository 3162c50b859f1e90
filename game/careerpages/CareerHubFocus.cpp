/*
 * Moves the input focus between a hub page's menu bar and its content by running the enable and
 * disable actions of the two page movies. One flag remembers the side: ToContent and ToMenuBar
 * change it, Apply pushes it to the movies again, and the internal package carries it over a visit
 * to another page. The output package hands on the selected slot under the member name given at
 * construction.
 */
#include "game/careerpages/CareerHubFocus.h"

#include "game/menu/controllers/ControllerFrame.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"

CareerHubFocus::CareerHubFocus(const char* menuBarPage, const char* contentPage, const char* firstContentButton,
                               const char* slotMember)
    : m_szMenuBarPage(menuBarPage), m_szContentPage(contentPage), m_szFirstContentButton(firstContentButton),
      m_szSlotMember(slotMember)
{
}

// Changes no state, so it can be repeated whenever the movies may have missed an earlier call. The
// target argument matters only when the menu bar has the focus; the content starts on its first
// button.
void CareerHubFocus::Apply(const ViewController& page, const Widgets::ActionArguments& menuBarTarget) const
{
    const ZUN::CObjectId enable("EnableFocusAction"), disable("DisableFocusAction");
    if (m_bMenuBarFocused) {
        page.GetPageAction(enable, ZUN::CObjectId(m_szMenuBarPage))(menuBarTarget);
        page.GetPageAction(disable, ZUN::CObjectId(m_szContentPage))({});
    } else {
        page.GetPageAction(disable, ZUN::CObjectId(m_szMenuBarPage))({});
        page.GetPageAction(enable, ZUN::CObjectId(m_szContentPage))({ZUN::GVariant::FromText(m_szFirstContentButton)});
    }
}

void CareerHubFocus::ToContent(const ViewController& page)
{
    const Widgets::Action& disable = page.GetPageAction(ZUN::CObjectId("DisableFocusAction"), ZUN::CObjectId(m_szMenuBarPage));
    // The side changes only if the menu bar's page has an action to give the focus up. Without one
    // the page still counts as being on the menu bar, although the content is asked to take the
    // focus either way.
    if (disable.run) {
        disable({});
        m_bMenuBarFocused = false;
    }
    page.GetPageAction(ZUN::CObjectId("EnableFocusAction"),
                       ZUN::CObjectId(m_szContentPage))({ZUN::GVariant::FromText(m_szFirstContentButton)});
}

void CareerHubFocus::ToMenuBar(const ViewController& page, int32_t initialFocus, bool nameButton)
{
    page.GetPageAction(ZUN::CObjectId("DisableFocusAction"), ZUN::CObjectId(m_szContentPage))({});
    // The content gave the focus up, so the page is on the menu bar whether or not the bar
    // can be told (a movie that keeps its own navigation): the next back leaves the page.
    m_bMenuBarFocused = true;
    const Widgets::Action& enable = page.GetPageAction(ZUN::CObjectId("EnableFocusAction"), ZUN::CObjectId(m_szMenuBarPage));
    if (!enable.run) return;
    if (auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>()) {
        // The index is stored before FocusedMenuBarButton is called below, because that method
        // reads it back: with 0 the movie is told the name of row 0.
        bar->InitialFocus.Set(initialFocus);
        bar->CommitChanges();
    }
    enable(nameButton ? FocusedMenuBarButton() : Widgets::ActionArguments{});
}

// Names the button the bar should start on, hence InitialFocus and not CurrentFocus. With no bar,
// an index outside it or a row without a name, the arguments are empty.
Widgets::ActionArguments CareerHubFocus::FocusedMenuBarButton()
{
    auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>();
    const int32_t index = bar ? bar->InitialFocus.Get() : -1;
    if (!bar || index < 0 || size_t(index) >= bar->Buttons.GetCount()) return {};
    const char* name = bar->Buttons.Row(size_t(index)).Name.Get();
    if (!name || !*name) return {};
    return {ZUN::GVariant::FromText(name)};
}

void CareerHubFocus::DeclareOutputPackage(DataPackageBuilder& builder) const
{
    if (HandsOnSlot()) builder.AddMember(ZUN::Metadata::Declare<int32_t>(m_szSlotMember));
}

void CareerHubFocus::FillOutputPackage(DataPackage& package)
{
    // This has to use the same condition as the declaration above, so that a value is set only for
    // a member that was declared.
    if (HandsOnSlot()) package.SetValue(m_szSlotMember, &m_iSelectedSlot);
}

void CareerHubFocus::DeclareInternalPackage(DataPackageBuilder& builder) const
{
    builder.AddMember(ZUN::Metadata::Declare<bool>(kFocusMember));
}

void CareerHubFocus::FillInternalPackage(DataPackage& package) { package.SetValue(kFocusMember, &m_bMenuBarFocused); }

void CareerHubFocus::ReadInternalPackage(DataPackage& package)
{
    // The property comes back untyped, so the cast has to match the bool declared for this member.
    // If the package lacks it, the current side stays.
    if (const auto* focused = static_cast<const bool*>(package.GetProperty(kFocusMember))) m_bMenuBarFocused = *focused;
}
