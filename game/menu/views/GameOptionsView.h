// The game options page: the driving style and the aids, the opponents' level, the damage,
// the rewind effect and the look-to-apex camera on their switches, from "Controller/Game".
// The description label "TXT_description" tells the focused switch's button's (short)
// description; it starts as "EMPTY_STRING" and is emptied when the focus is on none of them.
#pragma once
#include "game/menu/views/OptionsPageView.h"

namespace Widgets {
class Label;
class Switch;
} // namespace Widgets

class GameOptionsView : public OptionsPageView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kGameOptionsViewType;
    static constexpr const char* kDescriptionLabel = "TXT_description";
    GameOptionsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void OnShow() override;
    // The focused switch's description on the label (the first of the page's switches in
    // their order whose button is the focused object), then "REFRESH" to the controller.
    void OnFocusChanged(const CXR_ZPlacedObjRef& focus) override;
    // The driving style's description, as the page opens on it.
    void BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context) override;

    // Null until shown, or when the movie has no such label.
    const Widgets::Label* GetDescriptionLabel() const { return m_pDescription; }

private:
    // The switch's button's description on the label (the label emptied without a switch
    // or a button).
    void ShowDescriptionOf(const Widgets::Switch* widget);

    Widgets::Label* m_pDescription = nullptr;
};
