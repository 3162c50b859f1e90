// The pace-note strip's signs, their clips and the texture refresh.
#include "libs/widget/racing/PaceNote.h"

#include <cstdio>

#include "libs/plixplayer/BookMark.h"
#include "libs/plixplayer/PlacedObj.h"

namespace Widgets::Racing {

PaceNote::PaceNote() { Init(); }

PaceNote::PaceNote(const char* name) : Widget(name) { Init(); }

PaceNote::~PaceNote() { ReleaseObject(); }

void PaceNote::Init()
{
    char name[24];
    // Names count from 1, so slot 0 looks for "MOV_01" and "IMG_sign_01". The sign is chained to
    // its slot's widget and the slot to the strip.
    for (int i = 0; i < kSlots; ++i) {
        std::snprintf(name, sizeof name, "MOV_%02d", i + 1);
        m_aSlotWidgets[i].SetName(name);
        m_aSlotWidgets[i].SetVisible(false);
        std::snprintf(name, sizeof name, "IMG_sign_%02d", i + 1);
        m_aSigns[i].SetName(name);
        m_aSlotWidgets[i].LinkMovieObjectChain(&m_aSigns[i]);
        LinkMovieObjectChain(&m_aSlotWidgets[i]);
    }
}

void PaceNote::Update(float)
{
    // Up to nine frames after a sign was shown.
    if (!m_bRefreshArmed || m_iRefreshCount > 8) {
        m_bRefreshArmed = false;
        m_iRefreshCount = 0;
        return;
    }
    // Without a texture list the refresh stays armed and uncounted, so it waits for
    // SetTextureList.
    if (!m_bTexturesSet) return;
    for (Bitmap& sign : m_aSigns) {
        if (!sign.IsBound()) continue;
        sign.SetTextureIndex(sign.GetTextureIndex());
        ++m_iRefreshCount;
    }
}

bool PaceNote::OnLabel(const char* label)
{
    ReportLabel(label);
    return false;
}

void PaceNote::SetTextureList(const ZUN::CObjectId* list, int32_t count)
{
    for (Bitmap& sign : m_aSigns) sign.SetTextureList(list, count, 0);
    m_bTexturesSet = true;
}

void PaceNote::ShowSign(int sign, int32_t icon)
{
    if (sign < 0 || sign >= kSlots) return;
    Widget& slot = m_aSlotWidgets[sign];
    // Icon -1 leaves before the refresh is armed and before the clip is played, unlike icon 0,
    // which hides the slot but does both.
    if (icon == -1) {
        slot.SetVisible(false);
        return;
    }
    m_bRefreshArmed = true;
    if (icon != 0) {
        m_aSigns[sign].SetTextureIndex(icon);
        slot.SetVisible(true);
    } else {
        slot.SetVisible(false);
    }
    slot.PlayLabel(nullptr);
}

void PaceNote::ShowIcon(int slot, int32_t icon)
{
    Slot* s = GetSlot(slot);
    if (!s) return;
    // The icon is recorded even if the slot's clip is not bound, so AnimateSlot can use it later.
    s->icon = icon;
    s->stopped = false;
    ++s->animations;
    ++m_uiShows;
    ShowSign(slot, icon);
}

void PaceNote::AnimateSlot(int slot)
{
    Slot* s = GetSlot(slot);
    if (!s) return;
    ++s->animations;
    // Passes the recorded icon again, so a slot holding -1 is just hidden and its clip does not
    // play.
    ShowSign(slot, s->icon);
}

void PaceNote::StopSlot(int slot)
{
    Slot* s = GetSlot(slot);
    if (!s) return;
    // The record is cleared before the bound check, so a slot without a clip is also marked
    // stopped. The animation count is kept; HideSlots is what sets it back to 0.
    s->stopped = true;
    s->icon = -1;
    Widget& clip = m_aSlotWidgets[slot];
    if (!clip.IsBound()) return;
    clip.SetVisible(false);
    clip.RewindAnimation();
}

void PaceNote::HideSlots()
{
    for (Slot& s : m_aSlots) s = Slot{};
    ++m_uiClears;
    ResetSlots();
}

void PaceNote::RestartSlot(int slot)
{
    if (slot < 0 || slot >= kSlots) return;
    // The object is touched only after GoToFrame succeeded. Clearing the stopped state makes the
    // clip run from frame 0 instead of resting there.
    if (m_aSlotWidgets[slot].GoToFrame(0)) m_aSlotWidgets[slot].GetObject()->GetBookMark()->SetStopped(false);
}

void PaceNote::ResetSlots()
{
    // Touches the clips alone; the slot records are reset by HideSlots before it calls this.
    for (Widget& slot : m_aSlotWidgets) {
        if (!slot.IsBound()) continue;
        slot.SetVisible(false);
        slot.RewindAnimation();
    }
}

} // namespace Widgets::Racing
