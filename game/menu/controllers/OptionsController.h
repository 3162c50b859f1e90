// The base of the options pages (the options hub, game, display, gamma and audio options):
// the hub's button-state list, published with the controller, and the nav bar's
// description line. The hub's menu bar opens the page of the chosen item and its back
// leaves the options.
#pragma once
#include <cstddef>

#include "game/dataviews/OptionRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

class OptionsController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kOptionsControllerType;
    // The hub's buttons: the first six shown and enabled, the last two hidden and disabled.
    static constexpr size_t kButtonCount = 8;
    static constexpr size_t kShownButtons = 6;

    // Publishes "Controller" and "Controller.ButtonStateList".
    OptionsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                      CMacroController* owner);
    // The names go back before the list they name.
    ~OptionsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // "DESCRIPTION_CHANGED_REQUEST" reaches the nav bar; the hub's menu-bar choice fires the
    // item's response as the flow's label, its "BACK" the flow's "BACK".
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    const DataView::OptionsButtonStateList& GetButtonStates() const { return m_ButtonStates; }
    // One entry of the list shown and enabled or not (an index past the list changes
    // nothing); the page sees it with its next data.
    void SetButtonState(size_t index, bool visible, bool enabled);

    ZUN_METADATA_DECLARE(OptionsController);

protected:
    // The description request and the page's way out ("BACK" fired at the flow); true when
    // the event was one of them.
    bool HandleCommonEvent(const char* name, const ZUN::GVariant& value);
    FrontEnd::PublishedNames& GetPublished() { return m_published; }

private:
    void FillButtonStates();

    DataView::OptionsButtonStateList m_ButtonStates;
    FrontEnd::PublishedNames m_published;
};
