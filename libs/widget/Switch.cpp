/*
 * Steps an integer value through a list model and keeps the arrows, the root's alpha and the value
 * widget in line with it. A left or right press reaches Previous or Next only if the matching
 * arrow could be pressed; the model then picks the new value, observers are told, and Refresh
 * redraws. Bound data and a newly set model go through ChangeValue without telling observers.
 * OnShow has to find the root widget first, since focus tests and arrows depend on it. The model
 * pointer is shared by all these paths and may become null at any time through the model's going
 * notice.
 */
#include "libs/widget/Switch.h"

#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/widget/DataRequesterFunctor.h"
#include "libs/widget/IModelFactory.h"
#include "libs/widget/PTK_AbstractObjectSet.h"
#include "libs/widget/PTK_ListModel.h"
#include "libs/widget/TryGetValue.h"
#include "libs/widget/Widget.h"

namespace Widgets {

namespace {

// The movie button a widget is bound to, when it is one.
CXR_ZNavigationObj* ButtonOf(const Widget* widget)
{
    // Null also covers an unbound widget and a movie object that is no navigation object; callers
    // treat both as an arrow or root that is not there.
    return widget ? dynamic_cast<CXR_ZNavigationObj*>(widget->GetObject()) : nullptr;
}

} // namespace

bool IsLeftCode(int32_t code)
{
    return code == CXR_ZInputMng::kPovLeft || code == CXR_ZInputMng::kJoy1Left;
}

bool IsRightCode(int32_t code)
{
    return code == CXR_ZInputMng::kPovRight || code == CXR_ZInputMng::kJoy1Right;
}

Switch::Switch(const char* name, View* owner) : Plugin(name, owner) {}

Switch::~Switch()
{
    DropModel();
}

// Stops observing before releasing, so nothing the model sends while it goes can come back to this
// switch. A saved model is left alive for its owner.
void Switch::DropModel()
{
    if (!m_pModel) return;
    m_pModel->RemoveObserver(this);
    if (!m_bSaveModel) m_pModel->Release();
    m_pModel = nullptr;
}

void Switch::OnShow()
{
    Plugin::OnShow();
    m_pRootWidget = FindChildByName(m_szRootWidget.c_str());
    if (m_pRootWidget) {
        m_pPrevButton = m_pRootWidget->FindChild("BTN_prev");
        m_pNextButton = m_pRootWidget->FindChild("BTN_next");
        // Covers a value widget that was set before the root was known; SetValueWidget links it in
        // the opposite case.
        if (m_pValueWidget) m_pRootWidget->LinkMovieObjectChain(m_pValueWidget);
    }
    if (!m_szModelType.empty()) {
        // A newly made model replaces the current one and puts the value back to its first index,
        // so a switch with a model type does not keep its value from an earlier show. A null
        // result drops the current model.
        if (IModelFactory* factory = GetModelFactory()) SetModel(factory->CreateModel(m_szModelType.c_str()));
    }
    UpdateArrows();
}

void Switch::RegisterDataProperties()
{
    Plugin::RegisterDataProperties();
    AddDataProperty(ZUN::CObjectId("Value"),
                    std::make_unique<DataView::DataRequesterFunctor<Switch>>(this, &Switch::OnValueData));
}

bool Switch::OnValueData(DataView::IModel* model)
{
    int32_t value = 0;
    // No notice here: the value came from the bound data, not from the player. If no integer can
    // be read, the old value stays.
    if (DataView::TryGetValue(model, &value)) ChangeValue(value, false);
    return false;
}

bool Switch::IsRootFocused() const
{
    const CXR_ZNavigationObj* root = ButtonOf(m_pRootWidget);
    return root && root->GetState() == CXR_ZNavigationObj::kFocused;
}

// Returns true to pass the press on and false when it is consumed. The arrow must be pressed
// before the step, because the step may hide it. With a model running from 0 to 2 and the value at
// 1, a right press moves to 2 and hides the next arrow; another right press is then refused and
// passed on.
bool Switch::OnInputPress(const SInputMessage& message)
{
    if (IsRootFocused()) {
        if (IsLeftCode(message.code)) {
            if (m_bReadOnly || !PressPrevButton()) return true;
            Previous();
            return false;
        }
        if (IsRightCode(message.code)) {
            if (m_bReadOnly || !PressNextButton()) return true;
            Next();
            return false;
        }
    }
    return Plugin::OnInputPress(message);
}

bool Switch::OnInputRelease(const SInputMessage& message)
{
    if (IsRootFocused()) {
        if (IsLeftCode(message.code)) {
            if (!m_bReadOnly) ReleasePrevButton();
            return false;
        }
        if (IsRightCode(message.code)) {
            if (!m_bReadOnly) ReleaseNextButton();
            return false;
        }
    }
    return Plugin::OnInputRelease(message);
}

void Switch::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    if (!source || source != m_pModel) return;
    if (event == PTK_ListModel::kModelGoingEvent) {
        // A model that goes before its switch (a page's own model, a member destroyed before
        // the page's plug-ins) is never touched again.
        m_pModel = nullptr;
        return;
    }
    if (event == PTK_ListModel::kListChangedEvent) Refresh();
}

void Switch::Refresh()
{
    FillValue();
    UpdateArrows();
}

void Switch::ChangeValue(int32_t value, bool notify)
{
    m_iValue = value;
    // The value is stored before the notice, so an observer that asks GetValue gets the new one.
    // Going through intptr_t keeps the sign: -1 arrives as an argument that casts back to -1.
    if (notify) Notify(kValueChangedEvent, uintptr_t(intptr_t(value)));
    Refresh();
}

void Switch::FillValue()
{
    if (!m_pModel || !m_pValueWidget) return;
    // Only an object set can show a model entry; any other value widget is left as it is.
    if (auto* set = dynamic_cast<PTK_AbstractObjectSet*>(m_pValueWidget)) set->Fill(m_iValue, m_pModel, nullptr);
}

void Switch::UpdateArrows()
{
    // Without a model both arrows are hidden, even when they are set to be always visible.
    if (!m_pModel) {
        if (m_pPrevButton) m_pPrevButton->SetVisible(false);
        if (m_pNextButton) m_pNextButton->SetVisible(false);
        return;
    }
    if (m_pNextButton) m_pNextButton->SetVisible(m_bAlwaysVisibleButtons || m_iValue != m_pModel->GetLast());
    if (m_pPrevButton) m_pPrevButton->SetVisible(m_bAlwaysVisibleButtons || m_iValue != m_pModel->GetFirst());
    // Comes after the range tests so that read-only wins over always visible buttons.
    if (m_bReadOnly) {
        if (m_pRootWidget) m_pRootWidget->SetAlpha(kReadOnlyAlpha);
        if (m_pPrevButton) m_pPrevButton->SetVisible(false);
        if (m_pNextButton) m_pNextButton->SetVisible(false);
    } else if (m_pRootWidget) {
        m_pRootWidget->SetAlpha(kEditableAlpha);
    }
}

void Switch::Next()
{
    // The arrows are not updated when a model goes away by itself, so a press can still get here
    // without one.
    if (!m_pModel) return;
    m_iValue = m_pModel->Next(m_iValue);
    Notify(kValueChangedEvent, uintptr_t(intptr_t(m_iValue)));
    Refresh();
}

void Switch::Previous()
{
    if (!m_pModel) return;
    m_iValue = m_pModel->Previous(m_iValue);
    Notify(kValueChangedEvent, uintptr_t(intptr_t(m_iValue)));
    Refresh();
}

void Switch::SetModel(PTK_ListModel* model)
{
    // Without this test DropModel could release the very model that is about to be stored.
    if (model == m_pModel) return;
    DropModel();
    m_pModel = model;
    if (m_pModel) {
        m_pModel->AddObserver(this);
        ChangeValue(m_pModel->GetFirst(), false);
    } else {
        UpdateArrows();
    }
}

void Switch::SetReadOnly(bool readOnly)
{
    m_bReadOnly = readOnly;
    UpdateArrows();
}

void Switch::SetValueWidget(Widget* widget)
{
    m_pValueWidget = widget;
    if (widget && m_pRootWidget) m_pRootWidget->LinkMovieObjectChain(widget);
}

bool Switch::PressNextButton()
{
    CXR_ZNavigationObj* button = ButtonOf(m_pNextButton);
    // A hidden arrow refuses the press, which is what stops input at the first and last value.
    if (!button || !button->IsEnabled() || !button->IsVisible()) return false;
    button->ChangeState(CXR_ZNavigationObj::kPressed);
    return true;
}

bool Switch::PressPrevButton()
{
    CXR_ZNavigationObj* button = ButtonOf(m_pPrevButton);
    if (!button || !button->IsEnabled() || !button->IsVisible()) return false;
    button->ChangeState(CXR_ZNavigationObj::kPressed);
    return true;
}

bool Switch::ReleaseNextButton()
{
    CXR_ZNavigationObj* button = ButtonOf(m_pNextButton);
    if (!button || !button->IsEnabled()) return false;
    button->ChangeState(CXR_ZNavigationObj::kFocused);
    return true;
}

bool Switch::ReleasePrevButton()
{
    CXR_ZNavigationObj* button = ButtonOf(m_pPrevButton);
    if (!button || !button->IsEnabled() || !button->IsVisible()) return false;
    button->ChangeState(CXR_ZNavigationObj::kFocused);
    return true;
}

bool Switch::OfferObject(CXR_ZPlacedObj* object)
{
    if (m_pValueWidget) {
        if (m_pValueWidget->Attach(object)) return true;
        auto* set = dynamic_cast<PTK_AbstractObjectSet*>(m_pValueWidget);
        if (set && m_pValueWidget->GetId().EqualsName(PTK_AbstractObjectSet::kUnusedName) &&
            set->TryAttachObject(object))
            return true;
    }
    return Plugin::OfferObject(object);
}

} // namespace Widgets
