// A menu button.
#include "libs/widget/Button.h"

#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/widget/DataRequesterFunctor.h"
#include "libs/widget/TryGetValue.h"

namespace Widgets {

Button::Button(const char* name) : Widget(name), m_oLabel("TXT_menu"), m_oIcon("IMG_icon")
{
    m_oIcon.SetVisible(false);
    LinkMovieObjectChain(&m_oLabel);
    LinkMovieObjectChain(&m_oIcon);
}

Button::Button() { m_oIcon.SetVisible(false); }

Button::Button(const char* name, const char* labelName, const char* textIdName, uint16_t textIndex)
    : Widget(name), m_oLabel(labelName, textIdName, textIndex)
{
    m_oIcon.SetVisible(false);
    // The unnamed icon stays out of the chain, where it would take the button's name.
    LinkMovieObjectChain(&m_oLabel);
}

void Button::RegisterDataProperties()
{
    Widget::RegisterDataProperties();
    using Functor = DataView::DataRequesterFunctor<Button>;
    AddDataRequester(ZUN::CObjectId("Text"), std::make_unique<Functor>(this, &Button::OnTextData));
    AddDataRequester(ZUN::CObjectId("Descriptor"), std::make_unique<Functor>(this, &Button::OnTextData));
    AddDataRequester(ZUN::CObjectId("CanHaveFocus"), std::make_unique<Functor>(this, &Button::OnFocusData));
    AddDataRequester(ZUN::CObjectId("Response"), std::make_unique<Functor>(this, &Button::OnResponseData));
    AddDataRequester(ZUN::CObjectId("Image"), std::make_unique<Functor>(this, &Button::OnImageData));
}

bool Button::OnTextData(DataView::IModel* model)
{
    const TextLib::TextEntry* text = nullptr;
    if (DataView::TryGetClassValue(model, &text)) SetIconText(*text);
    return false;
}

bool Button::OnFocusData(DataView::IModel* model)
{
    bool value = false;
    if (DataView::TryGetValue(model, &value)) SetSelectable(value);
    return false;
}

bool Button::OnResponseData(DataView::IModel* model)
{
    const char* value = nullptr;
    if (DataView::TryGetValue(model, &value)) m_sResponse = value ? value : "";
    return false;
}

bool Button::OnImageData(DataView::IModel* model)
{
    const char* value = nullptr;
    if (DataView::TryGetValue(model, &value)) SetImageByName(value);
    return false;
}

void Button::OnAttached()
{
    Widget::OnAttached();
    ApplySelectable();
}

void Button::SetImageByName(const char* name)
{
    m_oIcon.SetTextureByName(name);
    m_oIcon.SetVisible(true);
}

void Button::SetSelectable(bool selectable)
{
    m_bSelectable = selectable;
    ApplySelectable();
}

void Button::ApplySelectable()
{
    CXR_ZPlacedObj* object = GetObject();
    if (!object) return;
    // The bound object, or the button characters directly inside a button sprite.
    if (object->IsNavigationObject()) {
        static_cast<CXR_ZNavigationObj*>(object)->SetNavigable(m_bSelectable);
        return;
    }
    for (CXR_ZPlacedObj* child = object->GetFirstChild(); child; child = child->GetNext())
        if (child->IsNavigationObject()) static_cast<CXR_ZNavigationObj*>(child)->SetNavigable(m_bSelectable);
}

void Button::SetDescriptionAlignment(const ZUN::TString& text)
{
    static constexpr const char* kNames[] = {"Left", "Center", "Right"};
    for (int32_t i = 0; i < 3; ++i)
        if (PlixName::EqualNoCase(text, kNames[i])) m_iDescriptionAlignment = i;
}

} // namespace Widgets
