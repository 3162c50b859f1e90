// A menu button: its label and icon inside its object, the descriptions the describing pages
// show, the response it sends when pressed, and two switches applied again at every attach:
// deactivated (hidden, disabled, out of navigation) and selectable (may take the focus).
#pragma once
#include "libs/widget/ToolkitClassDescriptors.h"
#include <cstdint>

#include "libs/text/TextEntry.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "platform/engine/String.h"

namespace Widgets {

class Button : public Widget {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kButtonTypeDescriptor;
    // The navigation state of a pressed object.
    static constexpr uint8_t kPressedState = 4;

    // Unnamed, with an unnamed label and icon.
    Button();
    // Label "TXT_menu" and icon "IMG_icon" inside the object.
    explicit Button(const char* name);
    // The label on that object with the dictionary text of that name and index; the icon
    // unnamed (it never binds).
    Button(const char* name, const char* labelObject, const char* textName, uint16_t index);
    ~Button() override;

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    bool RequestFocus() override;
    void OnAttached() override;
    // The label, then the icon, each only when it has a name.
    bool OnOffer(CXR_ZPlacedObj* object) override;
    void Detach() override;
    void RegisterDataProperties() override;

    // The label's text only: no refresh, no event (the object reads its text itself).
    void SetIconText(const TextLib::TextEntry& text);
    void SetTextById(const char* name, uint16_t index) { m_oLabel.SetTextById(name, index); }
    void SetLabelObjectName(const char* name) { m_oLabel.SetName(name); }
    void SetDescription(const TextLib::TextEntry& text) { m_oDescription.Assign(text); }
    void SetLongDescription(const TextLib::TextEntry& text) { m_oLongDescription.Assign(text); }
    void SetDescriptionById(const char* name, uint16_t index) { m_oDescription.SetFromName(name, index); }
    void SetLongDescriptionById(const char* name, uint16_t index) { m_oLongDescription.SetFromName(name, index); }
    // "Left" 0, "Center" 1, "Right" 2 in any case; another word changes nothing (false).
    bool SetDescriptionAlignmentByName(const char* word);
    void SetResponse(const char* response) { m_sResponse = response ? response : ""; }
    // Null when empty.
    const char* GetResponse() const { return m_sResponse.empty() ? nullptr : m_sResponse.c_str(); }
    const char* GetAction() const override { return GetResponse(); }
    // The icon shows that texture.
    void SetImageByName(const char* name);
    // Forwarded to the label.
    void SetTextScaleIfTooBig(const ZUN::GVector2& scale) { m_oLabel.SetTextScaleIfTooBig(scale.x, scale.y); }
    void SetAutomaticScaleIfTooBig(bool on) { m_oLabel.SetAutomaticScaleIfTooBig(on); }
    // Stored, and written into the bound object's navigation (for a button sprite, into the
    // button characters directly inside it); the object or null.
    CXR_ZPlacedObj* SetSelectable(bool selectable);
    void ClearFocusRequest() { m_bFocusRequested = false; }
    // False unless deactivated: enables and shows the button again.
    bool Activate();
    // Hides and disables the button and takes it out of navigation; nothing when it is
    // deactivated already.
    void DeactivateButton();
    // Puts the object in its pressed state; false unbound and, with the check, when the
    // object is hidden or disabled.
    bool Press(bool checkState);

    Label& GetLabel() { return m_oLabel; }
    const Label& GetLabel() const { return m_oLabel; }
    Bitmap& GetIcon() { return m_oIcon; }
    const TextLib::TextEntry& GetDescription() const { return m_oDescription; }
    const TextLib::TextEntry& GetLongDescription() const { return m_oLongDescription; }
    int32_t GetDescriptionAlignment() const { return m_iDescriptionAlignment; }
    bool IsSelectable() const { return m_bSelectable; }
    bool IsDeactivated() const { return m_bDeactivated; }
    bool IsFocusRequested() const { return m_bFocusRequested; }

private:
    void WriteSelectable();
    bool OnTextData(DataView::IModel* model);
    bool OnCanHaveFocusData(DataView::IModel* model);
    bool OnResponseData(DataView::IModel* model);
    bool OnImageData(DataView::IModel* model);

    Label m_oLabel;
    Bitmap m_oIcon;
    TextLib::TextEntry m_oDescription;
    TextLib::TextEntry m_oLongDescription;
    int32_t m_iDescriptionAlignment = 1;
    bool m_bSelectable = true;
    bool m_bDeactivated = false;
    bool m_bFocusRequested = false;
    ZUN::TString m_sResponse;
};

} // namespace Widgets
