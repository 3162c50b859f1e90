// The menu bar over the buttons its movie already holds.
#include "libs/widget/StaticMenuBar.h"

#include <cstdio>
#include <cstring>

#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/PlacedObjRef.h"
#include "libs/widget/Balloon.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/View.h"

namespace Widgets {

namespace {

// A null widget or one of another kind gives null, so a lookup result can be passed in directly.
Button* AsButton(Widget* widget) { return dynamic_cast<Button*>(widget); }

// Never returns null, so the result can go straight to strstr.
const char* ObjectName(const Button& button)
{
    const CXR_ZPlacedObj* object = button.GetObject();
    const char* name = object ? object->GetInstanceName() : nullptr;
    return name ? name : "";
}

} // namespace

StaticMenuBar::StaticMenuBar(const char* name, View* owner) : MenuBar(name, owner)
{
    m_aItems.reserve(kMaxItems);
    m_aDisabledItems.reserve(kMaxItems);
}

StaticMenuBar::~StaticMenuBar()
{
    // The bar's transforms go with it: no bound item keeps pointing at them.
    for (size_t i = 0; i < m_aItems.size(); ++i)
        if (CXR_ZPlacedObj* object = m_aItems[i]->GetObject())
            if (object->GetTransformOverride() == &GetItemTransform(i)) object->SetTransformOverride(nullptr);
    // Twin i shares the transform of item i. The address comparison leaves alone an override that
    // is not this bar's.
    for (size_t i = 0; i < m_aDisabledItems.size(); ++i)
        if (CXR_ZPlacedObj* object = m_aDisabledItems[i] ? m_aDisabledItems[i]->GetObject() : nullptr)
            if (i < kMaxItems && object->GetTransformOverride() == &GetItemTransform(i))
                object->SetTransformOverride(nullptr);
}

void StaticMenuBar::OnShow()
{
    // The lists are rebuilt on each show and run in parallel: an index means the same entry in
    // both.
    m_aItems.clear();
    m_aDisabledItems.clear();
    char name[24];
    for (uint32_t i = 0; i < kMaxItems; ++i) {
        std::snprintf(name, sizeof name, "BTN_icon_%02u", i);
        Button* item = AsButton(FindChildByName(name));
        // Missing numbers close up, so an index is a place in the list and not the number in the
        // name: with BTN_icon_02 absent and 00 and 01 present, BTN_icon_03 becomes item 2.
        if (!item) continue;
        std::snprintf(name, sizeof name, "BTN_icon_%02u_dis", i);
        Button* twin = AsButton(FindChildByName(name));
        for (Button* button : {item, twin}) {
            if (!button) continue;
            button->RegisterEventHandler("EVENT_HIDDEN", GetVisibilityBehaviour());
            button->RegisterEventHandler("EVENT_SHOWN", GetVisibilityBehaviour());
        }
        // The twin stands at its own item's place (null when the item has none).
        m_aItems.push_back(item);
        m_aDisabledItems.push_back(twin);
    }
    for (Button* item : m_aItems) AttachItemBalloon(*item);
    for (Button* twin : m_aDisabledItems)
        if (twin) AttachItemBalloon(*twin);
    // The focused button is an index into the collected items, and one beyond them is ignored like
    // kNoFocusedButton.
    if (m_uiFocusedButton != kNoFocusedButton && m_uiFocusedButton < m_aItems.size()) {
        Button* item = m_aItems[m_uiFocusedButton];
        item->RequestFocus();
        ShowItemDescription(*item);
        UpdateConfirmButton(*item);
        SetSelected(int32_t(m_uiFocusedButton));
    }
    MenuBar::OnShow();
}

void StaticMenuBar::ReadInternalPackage(ZUN::Metadata::DataPackageClass* package)
{
    MenuBar::ReadInternalPackage(package);
    bool saved = false;
    for (const std::string& entry : GetSaveDataNames()) saved = saved || entry == kSaveDataName;
    // Read after the base class has read the package, so that this is the restored index and not
    // the one set on show.
    const int32_t index = GetSelectedIndex();
    if (!saved || index < 0 || size_t(index) >= m_aItems.size()) return;
    Button* item = GetItem(size_t(index));
    if (!item) return;
    // Withdraws requests the items still hold, such as the one made in OnShow, so that they do not
    // compete with the restored item's.
    for (Button* each : m_aItems) each->ClearFocusRequest();
    ShowItemDescription(*item);
    UpdateConfirmButton(*item);
    item->RequestFocus();
}

void StaticMenuBar::Update(float dt)
{
    MenuBar::Update(dt);
    for (Button* item : m_aItems)
        if (Widget* balloon = item->FindChild("Balloon")) balloon->Update(dt);
}

// A missing owner, movie or navigation manager counts as navigation being off.
bool StaticMenuBar::IsNavigationOn() const
{
    const View* owner = GetOwner();
    CXR_ZFlashFile* movie = owner ? owner->GetMovie() : nullptr;
    CXR_ZNavigationMng* navigation = movie ? movie->GetNavigationMng() : nullptr;
    return navigation && navigation->IsEnabled();
}

// Matches the focus by placed object against the button that currently stands for each item, so
// focus on a visible twin selects its item's index. Focus on anything else leaves the selection as
// it was, but still goes on to the base class.
void StaticMenuBar::OnFocusChanged(const CXR_ZPlacedObjRef& focus)
{
    if (!IsNavigationOn()) return;
    const CXR_ZPlacedObj* focused = focus.Get();
    for (size_t i = 0; i < m_aItems.size(); ++i) {
        Button* item = GetItem(i);
        if (!item || !focused || item->GetObject() != focused) continue;
        ShowItemDescription(*item);
        UpdateConfirmButton(*item);
        SetSelected(int32_t(i));
        break;
    }
    MenuBar::OnFocusChanged(focus);
}

void StaticMenuBar::AttachItemBalloon(Button& button)
{
    auto* balloon = dynamic_cast<Balloon*>(button.FindChild("Balloon"));
    if (!balloon) return;
    balloon->SetText(button.GetDescription());
    balloon->SetSide(button.GetDescriptionAlignment());
    balloon->SetBoxFit(false, true);
}

// Null when both the item and its twin are hidden, although GetItemCount still counts that item;
// callers looping over the indices have to check.
Button* StaticMenuBar::GetItem(size_t index) const
{
    if (index >= m_aItems.size()) return nullptr;
    if (m_aItems[index]->IsVisible()) return m_aItems[index];
    if (index < m_aDisabledItems.size() && m_aDisabledItems[index] && m_aDisabledItems[index]->IsVisible()) return m_aDisabledItems[index];
    return nullptr;
}

// Requests focus without setting the selected index. That follows in OnFocusChanged, which ignores
// focus changes while navigation is off.
void StaticMenuBar::SelectItem(int32_t index)
{
    if (index < 0 || size_t(index) >= m_aItems.size()) return;
    if (Button* item = GetItem(size_t(index))) item->RequestFocus();
}

void StaticMenuBar::SetCircularNavigation(bool circular)
{
    const View* owner = GetOwner();
    CXR_ZFlashFile* movie = owner ? owner->GetMovie() : nullptr;
    if (CXR_ZNavigationMng* navigation = movie ? movie->GetNavigationMng() : nullptr) navigation->SetWrap(circular);
}

// Takes the button standing for each item, so a visible twin is aligned in its item's stead. Items
// with neither button visible are left out: of three items with the middle one gone, two entries
// remain. Both lists get their entries together and so stay in step.
void StaticMenuBar::CollectAlignmentObjects()
{
    m_aItemObjects.clear();
    m_aIconObjects.clear();
    for (size_t i = 0; i < m_aItems.size(); ++i) {
        Button* item = GetItem(i);
        if (!item) continue;
        m_aItemObjects.push_back(item->GetObject());
        m_aIconObjects.push_back(item->GetIcon().GetObject());
    }
}

void StaticMenuBar::ShowItemDescription(Button& button)
{
    ShowNavDescription(button.GetDescription());
    // Listeners get the address of the button's own description, not a copy, so one that needs the
    // text later has to copy it during the call.
    Notify(kFocusedItemChanged, reinterpret_cast<uintptr_t>(&button.GetDescription()));
}

void StaticMenuBar::UpdateConfirmButton(const Button& button) const
{
    const char* name = ObjectName(button);
    // The marks count anywhere in the instance name: "BTN_icon_02_dis" hides the confirm button,
    // while a button without a name shows it.
    const bool blocked = std::strstr(name, "_lock") || std::strstr(name, "_dis");
    ShowNavConfirm(!blocked);
}

} // namespace Widgets
