// Buttons: label and icon inside the object, focus requests, activation and presses.
#include "libs/widget/Button.h"

#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/widget/DataRequesterFunctor.h"
#include "libs/widget/TryGetValue.h"

namespace Widgets {

namespace {
// Null for a null object as well as for one that is not a navigation object.
CXR_ZNavigationObj* NavigationOf(CXR_ZPlacedObj* object) { return dynamic_cast<CXR_ZNavigationObj*>(object); }
} // namespace

// The icon stays hidden until SetImageByName gives it a picture.
Button::Button() : Widget() { m_oIcon.SetVisible(false); }

Button::Button(const char* name) : Widget(name), m_oLabel("TXT_menu"), m_oIcon("IMG_icon") { m_oIcon.SetVisible(false); }

Button::Button(const char* name, const char* labelObject, const char* textName, uint16_t index)
    : Widget(name), m_oLabel(labelObject, textName, index)
{
    m_oIcon.SetVisible(false);
}

Button::~Button() { ReleaseObject(); }

// An object the label takes never reaches the icon.
bool Button::OnOffer(CXR_ZPlacedObj* object)
{
    if (m_oLabel.GetName()[0] && (m_oLabel.Attach(object) || m_oLabel.Offer(object))) return true;
    if (m_oIcon.GetName()[0] && (m_oIcon.Attach(object) || m_oIcon.Offer(object))) return true;
    return false;
}

void Button::Detach()
{
    // The object going is not the program deactivating the button: only the binding ends.
    if (IsActive()) Widget::Deactivate();
    Widget::Detach();
}

void Button::OnAttached()
{
    Widget::OnAttached();
    if (m_bDeactivated) {
        // The flag has to be cleared first, or DeactivateButton would return at once and leave the
        // new object shown and enabled.
        m_bDeactivated = false;
        DeactivateButton();
    }
    WriteSelectable();
    if (m_bFocusRequested) {
        RequestFocus();
        // Cleared after the call because RequestFocus sets it again itself. Otherwise a served
        // request would repeat at the next attach.
        m_bFocusRequested = false;
    }
}

// When the object is itself a navigation object, its children are left alone. Otherwise only
// direct children are visited, not deeper ones.
void Button::WriteSelectable()
{
    CXR_ZPlacedObj* object = GetObject();
    if (!object) return;
    if (CXR_ZNavigationObj* nav = NavigationOf(object)) {
        nav->SetNavigable(m_bSelectable);
        return;
    }
    // A button sprite: the button characters directly inside it take the flag.
    for (CXR_ZPlacedObj* child = object->GetFirstChild(); child; child = child->GetNext())
        if (CXR_ZNavigationObj* nav = NavigationOf(child)) nav->SetNavigable(m_bSelectable);
}

CXR_ZPlacedObj* Button::SetSelectable(bool selectable)
{
    m_bSelectable = selectable;
    WriteSelectable();
    return GetObject();
}

// Unbound, the request is kept for OnAttached and the result is false. True means only that an
// object is bound: without a movie, navigation manager or navigation object no focus is set. A
// request made while bound also stays stored, so the next attach repeats it unless
// ClearFocusRequest is called.
bool Button::RequestFocus()
{
    m_bFocusRequested = true;
    CXR_ZPlacedObj* object = GetObject();
    if (!object) return false;
    CXR_ZFlashFile* movie = object->GetMovie();
    CXR_ZNavigationObj* nav = NavigationOf(object);
    if (movie && movie->GetNavigationMng() && nav) movie->GetNavigationMng()->SetFocus(nav);
    return true;
}

// Also works unbound, changing only the widget's own state.
bool Button::Activate()
{
    if (!m_bDeactivated) return false;
    m_bDeactivated = false;
    SetEnabled(true);
    SetVisible(true);
    CXR_ZPlacedObj* object = GetObject();
    if (object && !(object->GetMoreFlags() & CXR_ZPlacedObj::kInitialised)) {
        StopAnimation();
        // Tested after SetEnabled(true): an object that still reports itself disabled keeps the
        // navigation flag it had.
        if (CXR_ZNavigationObj* nav = NavigationOf(object); nav && object->IsEnabled()) nav->SetNavigable(m_bSelectable);
    }
    return true;
}

void Button::DeactivateButton()
{
    if (m_bDeactivated) return;
    // Set before the object is looked up, so a button deactivated while unbound is remembered and
    // OnAttached applies it to the object that arrives.
    m_bDeactivated = true;
    SetEnabled(false);
    SetVisible(false);
    CXR_ZPlacedObj* object = GetObject();
    if (!object) return;
    if (CXR_ZNavigationObj* nav = NavigationOf(object)) nav->SetState(0);
    RewindAnimation();
    WriteSelectable();
}

// Without the check, a hidden or disabled object can be pressed too. An object outside navigation
// skips the state change but is still restarted and reported as pressed.
bool Button::Press(bool checkState)
{
    CXR_ZPlacedObj* object = GetObject();
    if (!object) return false;
    if (checkState && !(object->IsVisible() && object->IsEnabled())) return false;
    if (CXR_ZNavigationObj* nav = NavigationOf(object)) nav->ChangeState(kPressedState);
    object->Restart();
    return true;
}

void Button::SetIconText(const TextLib::TextEntry& text) { m_oLabel.GetText().Assign(text); }

bool Button::SetDescriptionAlignmentByName(const char* word)
{
    const int32_t code = Label::ParseAlignment(word);
    // A negative code marks an unknown word, and the stored alignment stays.
    if (code < 0) return false;
    m_iDescriptionAlignment = code;
    return true;
}

// Showing the icon here undoes the hiding done by the constructors.
void Button::SetImageByName(const char* name)
{
    m_oIcon.SetTextureByName(name);
    m_oIcon.SetVisible(true);
}

void Button::RegisterDataProperties()
{
    Widget::RegisterDataProperties();
    using Functor = DataView::DataRequesterFunctor<Button>;
    AddDataRequester(ZUN::CObjectId("Text"), std::make_unique<Functor>(this, &Button::OnTextData));
    // Shares the handler of "Text", so whichever of the two delivers last sets the label.
    AddDataRequester(ZUN::CObjectId("Descriptor"), std::make_unique<Functor>(this, &Button::OnTextData));
    AddDataRequester(ZUN::CObjectId("CanHaveFocus"), std::make_unique<Functor>(this, &Button::OnCanHaveFocusData));
    AddDataRequester(ZUN::CObjectId("Response"), std::make_unique<Functor>(this, &Button::OnResponseData));
    AddDataRequester(ZUN::CObjectId("Image"), std::make_unique<Functor>(this, &Button::OnImageData));
}

bool Button::OnTextData(DataView::IModel* model)
{
    const TextLib::TextEntry* text = nullptr;
    if (DataView::TryGetClassValue(model, &text) && text) SetIconText(*text);
    return false;
}

bool Button::OnCanHaveFocusData(DataView::IModel* model)
{
    bool value = false;
    // The false default is not applied when the model yields no value; the button keeps its
    // current setting.
    if (DataView::TryGetValue(model, &value)) SetSelectable(value);
    return false;
}

bool Button::OnResponseData(DataView::IModel* model)
{
    const char* value = nullptr;
    // Null is let through here, unlike in OnImageData: it empties the response, and GetResponse
    // then returns null.
    if (DataView::TryGetValue(model, &value)) SetResponse(value);
    return false;
}

bool Button::OnImageData(DataView::IModel* model)
{
    const char* value = nullptr;
    // A null name is ignored, so the icon keeps its picture and visibility.
    if (DataView::TryGetValue(model, &value) && value) SetImageByName(value);
    return false;
}

} // namespace Widgets
