// The PC navigation buttons under the menu pages.
#include "libs/widget/NavBar.h"

#include "libs/plixplayer/EditText.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/Rect.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/View.h"
#include "ui/render/TextureManager.h"

namespace Widgets {

void NavBar::TextUpdatedBehaviour::Execute()
{
    // Only raises a flag. The realignment waits for the next Update, so several texts changing in
    // one frame cost one pass.
    if (m_pOwner) m_pOwner->m_bTextChanged = true;
}

NavBar::NavBar(const char* name, View* owner) : Plugin(name, owner), m_oTextUpdated(this)
{
    ResetTransforms();
    if (owner && owner->GetPlayer())
        owner->GetPlayer()->GetTextureManager().LoadTexture(kIconLibrary, UI::TextureManager::kDefaultKind);
}

NavBar::~NavBar()
{
    m_oTextUpdated.Reset();
}

void NavBar::ResetTransforms()
{
    for (ZUN::GMatrix& m : m_aTransforms) m.SetIdentity();
}

void NavBar::OnShow()
{
    for (size_t i = 0; i < kButtonCount; ++i) {
        // Each showing looks the buttons up afresh. A name that is not found leaves a null slot,
        // which the other methods skip.
        Widget* found = FindChildByName(kButtonNames[i]);
        // A widget of another class under a button's name is no button of the bar.
        Button* button = found && found->GetTypeDescriptor()->IsA(Button::kType) ? static_cast<Button*>(found) : nullptr;
        m_apButtons[i] = button;
        if (!button) continue;
        button->RegisterEventHandler("EVENT_HIDDEN", &m_oTextUpdated);
        button->RegisterEventHandler("EVENT_SHOWN", &m_oTextUpdated);
        Label& label = button->GetLabel();
        label.RegisterEventHandler("EVENT_HIDDEN", &m_oTextUpdated);
        label.RegisterEventHandler("EVENT_SHOWN", &m_oTextUpdated);
        label.RegisterEventHandler("EVENT_TEXT_CHANGED", &m_oTextUpdated);
        button->SetSelectable(false);
    }
    ResetTransforms();
    Plugin::OnShow();
}

void NavBar::Update(float dt)
{
    Plugin::Update(dt);
    // Realign lowers the flag only when it finds a button with an edit text. Until then it is
    // tried again on each update, and with realignment off the flag simply stays up.
    if (m_bTextChanged && m_bDynamicRealignment) Realign();
}

int32_t NavBar::OnTransition(CXR_ZTransitionSlot& slot)
{
    const std::string_view name(slot.name);
    // This test is case-sensitive and accepts the text anywhere in the name, while the comparison
    // with the button names below ignores case. A name that matches no button goes on to the base
    // class.
    if (name.find("PCBTN_") != std::string_view::npos) {
        for (Button* button : m_apButtons) {
            if (!button || !button->GetName() || !PlixName::EqualNoCase(button->GetName(), name)) continue;
            CXR_ZFlashFile* movie = GetOwner() ? GetOwner()->GetMovie() : nullptr;
            CXR_ZTransitionMng* transitions = movie ? movie->GetTransitionMng() : nullptr;
            const char* response = button->GetResponse();
            // A button without a response has nothing to ask for: the click is still its.
            if (transitions && response) transitions->AddTransition(response, View::kButtonTransitionKind, nullptr);
            // Returned even when no response was queued, so the base class does not see the click.
            return 0;
        }
    }
    return Plugin::OnTransition(slot);
}

void NavBar::Realign()
{
    // ShiftButtons subtracts from what is there, so each pass must start from identity or the
    // shifts of earlier passes would add up.
    ResetTransforms();
    for (size_t i = 0; i < kButtonCount; ++i) {
        Button* button = m_apButtons[i];
        if (!button) continue;
        CXR_ZPlacedObj* text = button->GetLabel().GetObject();
        auto* field = text ? dynamic_cast<CXR_ZEditText*>(text->GetCharacter()) : nullptr;
        if (field) {
            field->PrepareDraw(text);
            CXR_ZRect laidOut;
            field->GetTextBounds(&laidOut, text);
            const float excess = laidOut.right - field->m_oBounds.right;
            // Only text running past the right edge of its field moves anything: an edge at 100
            // and text ending at 130 give a shift of 30, while shorter text pulls nothing back.
            if (excess > 0.0f) ShiftButtons(i, excess);
            m_bTextChanged = false;
        }
        // The transform of button i is final here, since later rounds shift only from their own
        // index on. Buttons without an edit text get theirs too, as they may carry shifts from
        // earlier ones.
        if (CXR_ZPlacedObj* object = button->GetObject()) object->SetTransformOverride(&m_aTransforms[i]);
    }
}

void NavBar::ShiftButtons(size_t first, float excess)
{
    // The shifts accumulate along the row: an excess of 30 at index 0 and 10 at index 1 move
    // button 0 by -30 and button 1 by -40.
    for (size_t i = first; i < kButtonCount; ++i) m_aTransforms[i].m[3][0] -= excess;
}

void NavBar::HideButtons()
{
    // The slots keep their buttons, so Update and Realign go on working with hidden ones.
    for (Button* button : m_apButtons)
        if (button) button->SetVisible(false);
}

} // namespace Widgets
