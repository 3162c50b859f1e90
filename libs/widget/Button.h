// A menu button: a widget over a movie button sprite with its text ("TXT_menu") and icon
// ("IMG_icon") inside, the texts a menu bar shows beside it, whether it may take the
// navigation focus, and the action name it sends when pressed.
#pragma once
#include <cstdint>
#include <string>

#include "libs/text/TextEntry.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/ToolkitClassDescriptors.h"
#include "libs/widget/Widget.h"

namespace Widgets {

class Button : public Widget {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kButtonTypeDescriptor;

    // The text "TXT_menu" and the icon "IMG_icon" bind inside the button's object.
    explicit Button(const char* name);
    // Text and icon unnamed: neither binds.
    Button();
    // The text is that label object with the dictionary text of that id name and row; the
    // icon is unnamed and never binds.
    Button(const char* name, const char* labelName, const char* textIdName, uint16_t textIndex);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // "Text", "Descriptor", "CanHaveFocus", "Response", "Image" besides the widget's.
    void RegisterDataProperties() override;
    // Out of navigation when not selectable.
    void OnAttached() override;

    void SetTextById(const char* textIdName, uint16_t index) { m_oLabel.SetTextById(textIdName, index); }
    // The label's text.
    void SetIconText(const TextLib::TextEntry& text) { m_oLabel.SetText(text); }
    // The icon's picture, then the icon is shown.
    void SetImageByName(const char* name);
    void SetImage(const ZUN::TString& name) { SetImageByName(name.c_str()); }
    void SetResponse(const ZUN::TString& response) { m_sResponse = response; }
    // Stored, and applied to the bound object's navigation when there is one.
    void SetSelectable(bool selectable);
    void SetTextScaleIfTooBig(const ZUN::GVector2& scale) { m_oLabel.SetTextScaleIfTooBig(scale); }
    void SetAutomaticScaleIfTooBig(bool on) { m_oLabel.SetAutomaticScaleIfTooBig(on); }
    void SetDescription(const TextLib::TextEntry& text) { m_oDescription = text; }
    void SetLongDescription(const TextLib::TextEntry& text) { m_oLongDescription = text; }
    // "Left" 0, "Center" 1, "Right" 2 in any case; other texts change nothing.
    void SetDescriptionAlignment(const ZUN::TString& text);

    Label& GetLabel() { return m_oLabel; }
    Bitmap& GetIcon() { return m_oIcon; }
    const TextLib::TextEntry& GetDescription() const { return m_oDescription; }
    const TextLib::TextEntry& GetLongDescription() const { return m_oLongDescription; }
    int32_t GetDescriptionAlignment() const { return m_iDescriptionAlignment; }
    bool IsSelectable() const { return m_bSelectable; }
    const std::string& GetResponse() const { return m_sResponse; }

private:
    void ApplySelectable();
    bool OnTextData(DataView::IModel* model);
    bool OnFocusData(DataView::IModel* model);
    bool OnResponseData(DataView::IModel* model);
    bool OnImageData(DataView::IModel* model);

    Label m_oLabel;
    Bitmap m_oIcon;
    TextLib::TextEntry m_oDescription;
    TextLib::TextEntry m_oLongDescription;
    int32_t m_iDescriptionAlignment = 1;
    bool m_bSelectable = true;
    bool m_bRefreshPending = false;
    bool m_bFocusRequested = false;
    std::string m_sResponse;
};

} // namespace Widgets
