// The nav bar: the strip of command buttons and the description line over the offline
// menus, a page of its own beside the page it serves. Its buttons and description live in
// the shared nav-bar data view; each menu state names its button list and input
// configuration in the bar's controller parameters. Every event of the bar's page but
// "VIEW_DISPLAYED" is posted on to all pages, which is how the bar's buttons reach the page
// it serves. Published as "Controller" with "NavigationInputConfig", "Visible" and
// "Enabled".
#pragma once
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/widget/MultiStateObject.h"

struct LayerMessage;
namespace TextLib {
class TextEntry;
}
namespace Widgets::DataView {
class Button;
class ButtonList;
class ButtonNewObject;
template <typename T>
class WrappedDataViewArrayProperty;
} // namespace Widgets::DataView

class NavBarController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kNavBarControllerType;

    NavBarController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                     CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // Both load the bar's configuration; kept for a new state, the bar also puts its
    // buttons' states back and reads its values again.
    void OnActivate() override;
    void OnRebind() override;
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // "NAVBAR_HIDE" / "NAVBAR_SHOW" and "NAVBAR_ENABLE" / "NAVBAR_DISABLE", each pair on its
    // own.
    void OnLayerMessage(const LayerMessage& message) override;

    bool IsVisible() const { return m_bVisible; }
    bool IsEnabled() const { return m_bEnabled; }
    const ZUN::CObjectId& GetInputConfiguration() const { return m_oInputConfig; }

    ZUN_METADATA_DECLARE(NavBarController);

private:
    void LoadConfiguration();

    ZUN::CObjectId m_oInputConfig{"DEFAULT_INPUT_CONFIGURATION"};
    bool m_bVisible = true;
    bool m_bEnabled = true;
    FrontEnd::PublishedNames m_published;
};

namespace FrontEnd {
// Fills a button-list data view from the database's button list of that id: the list is
// emptied and sized to the record's buttons, and each button's "Name", "Image", "Visible",
// "Text", "Response", "State" (a state name; an unknown one is the default state),
// "Description" and "LongDescription" are copied and marked changed. False, and the list
// untouched, when the database has no such list.
bool FillButtonList(Widgets::DataView::ButtonList& list, const ZUN::CObjectId& id);
bool FillButtonList(Widgets::DataView::WrappedDataViewArrayProperty<Widgets::DataView::Button>& list,
                    const ZUN::CObjectId& id);
bool FillButtonList(Widgets::DataView::WrappedDataViewArrayProperty<Widgets::DataView::ButtonNewObject>& list,
                    const ZUN::CObjectId& id);
// The nav bar's button of that name shows or hides, and the bar commits; false without a
// nav bar or such a button.
bool SetNavBarButtonVisible(const char* buttonName, bool visible);
// The nav bar's button of that name takes that state (shown in the default state, greyed in
// "DISABLED", gone in "HIDDEN"): its "State" and its "Visible" (false only when hidden) are
// set, and the bar commits. False without a nav bar or such a button.
bool SetNavBarButtonState(const char* buttonName, CXR_ZOMultiStateObject::EState state);
// Whether the nav bar's button of that name stands in that state already, as the function
// above leaves it; false without a nav bar or such a button.
bool IsNavBarButtonInState(const char* buttonName, CXR_ZOMultiStateObject::EState state);
// The nav bar's button of that name shows that text, as the bar lays out every button's text
// from its entry: the entry's "Text" is set and the bar commits. False without a nav bar or
// such a button.
bool SetNavBarButtonText(const char* buttonName, const TextLib::TextEntry& text);
// The name of the nav bar's button whose press asks for that response (its "Response",
// without case), among the buttons the player can press (shown and not greyed); null
// without a nav bar, a response or such a button.
const char* FindNavBarButtonOfResponse(const char* response);
// Whether the sender of that message is the nav bar's own page.
bool IsFromNavBar(const LayerMessage& message);
} // namespace FrontEnd
