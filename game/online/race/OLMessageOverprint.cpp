/*
 * Queues messages about players in a fixed ring of slots and shows them one after another in a
 * movie clip. Add writes at m_uiWrite and ShowNext takes from m_uiRead, so they appear in order of
 * arrival; Update starts the next one only when the clip has stopped.
 */
#include "game/online/race/OLMessageOverprint.h"

#include "libs/plixplayer/BookMark.h"
#include "libs/plixplayer/PlacedObj.h"

OLMessageOverprint::OLMessageOverprint(const char* name) : Widgets::Widget(name)
{
    m_oPlayer.SetTextById("EMPTY_STRING", 0);
    // Members, bound through the chain but not owned as children.
    LinkMovieObjectChain(&m_oPlayer);
    LinkMovieObjectChain(&m_oDisconnect);
    LinkMovieObjectChain(&m_oConnect);
}

void OLMessageOverprint::Add(int32_t kind, const TextLib::TextEntry& text)
{
    // When the ring is full the new message is dropped and the waiting ones are kept; the count is
    // needed because equal read and write positions can mean full or empty.
    if (m_uiCount == kCapacity) return;
    m_aSlots[m_uiWrite].text.Assign(text);
    m_aSlots[m_uiWrite].kind = kind;
    m_uiWrite = (m_uiWrite + 1) % kCapacity;
    ++m_uiCount;
}

void OLMessageOverprint::Reset()
{
    m_uiRead = m_uiWrite = m_uiCount = 0;
    m_bShown = false;
    m_oPlayer.SetTextById("EMPTY_STRING", 0);
    for (Slot& s : m_aSlots) {
        s.text.Clear();
        s.kind = 0;
    }
}

bool OLMessageOverprint::IsClipPlaying() const
{
    const CXR_ZPlacedObj* clip = GetObject();
    const CXR_ZBookMark* timeline = clip ? clip->GetBookMark() : nullptr;
    return timeline && !timeline->IsStopped();
}

void OLMessageOverprint::Update(float)
{
    if (!IsBound()) return;
    // Clearing the flag before the test below lets a waiting message start in the same update that
    // finds the clip stopped.
    if (!IsClipPlaying()) m_bShown = false;
    if (m_bShown || m_uiCount == 0) return;
    if (ShowNext()) {
        // The clip plays the message through from its start.
        RewindAnimation();
        PlayLabel(nullptr);
        m_bShown = true;
    }
}

bool OLMessageOverprint::ShowNext()
{
    if (m_uiCount == 0) return false;
    Slot& slot = m_aSlots[m_uiRead];
    // The text must be handed over before the slot is cleared further down.
    m_oPlayer.SetText(slot.text);
    const bool joined = slot.kind == kConnected;
    // A kind other than kConnected is shown with the disconnect widget.
    Widgets::Widget& shown = joined ? m_oConnect : m_oDisconnect;
    (joined ? m_oDisconnect : m_oConnect).SetVisible(false);
    shown.SetVisible(true);
    shown.PlayLabel("FRM_start");
    slot.text.Clear();
    slot.kind = 0;
    m_uiRead = (m_uiRead + 1) % kCapacity;
    --m_uiCount;
    return true;
}
