/*
 * Shows a message on a phone and scrolls it when it is taller than its track. New text only marks
 * the layout as stale; the frame update measures the track once, lays the message out when it has
 * a height, and does the moving. Input handlers never move the message: they set speeds that the
 * update follows. The label's own position holds the scroll, since each frame reads it back and
 * derives the scrolled distance from it.
 */
#include "game/menu/views/DialogPhoneView.h"

#include <algorithm>
#include <cstring>

#include "game/dataviews/OptionRecords.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/Rect.h"
#include "libs/widget/Label.h"

namespace {

bool IsOneOf(int code, const int (&codes)[2]) { return code == codes[0] || code == codes[1]; }

} // namespace

DialogPhoneView::DialogPhoneView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : View(movie, name, parent)
{
    Notify(kEventMade, 0);
}

DialogPhoneView::~DialogPhoneView()
{
    // The label holds a pointer to this view as its observer, so it must let go before the view is
    // destroyed.
    if (m_pMessage) m_pMessage->RemoveObserver(this);
    Notify(kEventGone, 0);
}

void DialogPhoneView::OnShow()
{
    // The page can be shown more than once: the label found last time is released before its
    // pointer is overwritten, or it would keep this view as an observer.
    if (m_pMessage) m_pMessage->RemoveObserver(this);
    m_pPhone = FindWidget("MOV_phone");
    m_pMale = FindWidgetByPath("MOV_phone/MOV_codriver_male");
    m_pFemale = FindWidgetByPath("MOV_phone/MOV_codriver_female");
    m_pTitle = dynamic_cast<Widgets::Label*>(FindWidgetByPath("MOV_phone/TXT_title"));
    m_pMessage = dynamic_cast<Widgets::Label*>(FindWidgetByPath("MOV_phone/TXT_msg"));
    m_pUp = FindWidgetByPath("MOV_phone/MOV_scroll/BTN_up");
    m_pDown = FindWidgetByPath("MOV_phone/MOV_scroll/BTN_down");
    m_pTrackStart = FindWidgetByPath("MOV_phone/MOV_scroll/MOV_scroll_start");
    m_pTrackEnd = FindWidgetByPath("MOV_phone/MOV_scroll/MOV_scroll_end");
    if (m_pMessage) m_pMessage->AddObserver(this);
    View::OnShow();
}

void DialogPhoneView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    FrontEnd::RegistryPathReader read(context);
    if (const void* message = read.ResolveRegistryPathText("Controller.CoDriverMessage"))
        ShowMessage(*static_cast<const DataView::CoDriverMessage*>(message));
    View::ReceiveData(context);
}

void DialogPhoneView::ShowMessage(const DataView::CoDriverMessage& message)
{
    if (m_pTitle) m_pTitle->SetText(message.Title);
    if (m_pMessage) {
        m_pMessage->SetText(message.Text);
        m_bMessageChanged = true;
        m_fScrolled = 0.0f;
        // Until the update has measured the new text the range is zero, so a down press in between
        // counts as being at the end and starts nothing.
        m_fMaxScroll = 0.0f;
        m_fSpeed = 0.0f;
        m_fTargetSpeed = 0.0f;
        PlaceMessage(0.0f);
    }
    if (m_pMale) m_pMale->SetVisible(message.IsMale);
    if (m_pFemale) m_pFemale->SetVisible(!message.IsMale);
}

int32_t DialogPhoneView::OnFrameLabel(const char* label)
{
    if (label && std::strcmp(label, "FRM_open") == 0) {
        // The flag changes before the observers are told, so one that asks IsOpen gets the new
        // state.
        m_bOpen = true;
        Notify(kEventOpened, 0);
    } else if (label && std::strcmp(label, "FRM_closed") == 0) {
        m_bOpen = false;
        Notify(kEventClosed, 0);
    }
    return View::OnFrameLabel(label);
}

bool DialogPhoneView::OnInputPress(const SInputMessage& message)
{
    if (!m_bOpen) return View::OnInputPress(message);
    if (IsOneOf(message.code, kUpButtons) && m_fScrolled > 0.0f) {
        m_fTargetSpeed = -kScrollSpeed;
    } else if (IsOneOf(message.code, kDownButtons) && m_fScrolled < m_fMaxScroll) {
        m_fTargetSpeed = kScrollSpeed;
    } else if (IsOneOf(message.code, kUpButtons) || IsOneOf(message.code, kDownButtons)) {
        // At the end it would go past: it stops at once.
        m_fTargetSpeed = 0.0f;
        // Clearing only the target would let the current speed run down over several frames.
        m_fSpeed = 0.0f;
    } else {
        return View::OnInputPress(message);
    }
    // The page's own: the navigation does not act on it.
    return false;
}

bool DialogPhoneView::OnInputRelease(const SInputMessage& message)
{
    // The open flag is left alone here; the "FRM_closed" label clears it when the clip gets there.
    if (m_bOpen && message.code == kConfirmButton) {
        // The phone's clip plays on to its closing.
        if (m_pPhone) m_pPhone->PlayLabel(nullptr);
        return false;
    }
    return View::OnInputRelease(message);
}

// Uses both markers unchecked, so the caller tests them first. Only their distance matters: marks
// at y 40 and 240 give a track of 200.
void DialogPhoneView::MeasureTrack()
{
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    m_pTrackStart->GetPosition(&x0, &y0);
    m_pTrackEnd->GetPosition(&x1, &y1);
    m_fTrackDx = x1 - x0;
    m_fTrackDy = y1 - y0;
    m_bTrackMeasured = true;
}

void DialogPhoneView::PlaceMessage(float scrolled)
{
    if (!m_pMessage) return;
    const float y = -scrolled;
    m_pMessage->SetPosition(nullptr, &y);
}

void DialogPhoneView::LayOutMessage()
{
    PlaceMessage(0.0f);
    // The rest position is read back only after the offset is set to zero; read while scrolled, it
    // would take the scroll in and shift every later distance.
    m_pMessage->GetPosition(nullptr, &m_fRestY);
    CXR_ZRect bounds;
    m_pMessage->GetBounds(&bounds);
    const float height = bounds.bottom - bounds.top;
    // A message 260 high on a track of 200 may scroll 60; one that fits gets 0, never a negative
    // range, which the clamp in Update relies on.
    m_fMaxScroll = std::max(0.0f, height - m_fTrackDy);
    m_bScrollingNeeded = height > m_fTrackDy;
    // A new text is laid out when the movie next draws it: until then it measures nothing
    // and is measured again.
    m_bMessageChanged = height <= 0.0f;
}

void DialogPhoneView::Update(float dt)
{
    View::Update(dt);
    if (!m_bTrackMeasured && m_pTrackStart && m_pTrackEnd && m_pTrackStart->GetObject() && m_pTrackEnd->GetObject())
        MeasureTrack();
    // LayOutMessage uses the label unchecked and needs the track's height, so nothing below runs
    // until both are there.
    if (!m_bTrackMeasured || !m_pMessage || !m_pMessage->GetObject()) return;
    if (m_bMessageChanged) LayOutMessage();
    float y = m_fRestY;
    m_pMessage->GetPosition(nullptr, &y);
    m_fScrolled = m_fRestY - y;
    // The speed follows the held arrow, at most so much a second.
    const float step = kSpeedChange * dt;
    // At 60 frames a second a step is 0.1, so going from rest to the full speed of 3 takes 30
    // frames, half a second. The min and max keep a long frame from overshooting the target.
    if (m_fSpeed < m_fTargetSpeed) m_fSpeed = std::min(m_fTargetSpeed, m_fSpeed + step);
    else if (m_fSpeed > m_fTargetSpeed) m_fSpeed = std::max(m_fTargetSpeed, m_fSpeed - step);
    // Past either end the message goes back to that end; at an end a speed that points
    // further out stops (the held arrow's with it).
    if (m_fScrolled < 0.0f) {
        m_fScrolled = 0.0f;
        PlaceMessage(0.0f);
    } else if (m_fScrolled > m_fMaxScroll) {
        m_fScrolled = m_fMaxScroll;
        PlaceMessage(m_fMaxScroll);
    }
    if ((m_fScrolled <= 0.0f && m_fSpeed < 0.0f) || (m_fScrolled >= m_fMaxScroll && m_fSpeed > 0.0f)) {
        m_fSpeed = 0.0f;
        m_fTargetSpeed = 0.0f;
    }
    // The speed is a distance per frame, so dt is not applied again. At 58.5 of 60 with speed 3
    // the message lands on 60, and the next frame finds it at the end and clears the speed.
    if (m_fSpeed != 0.0f) PlaceMessage(std::clamp(m_fScrolled + m_fSpeed, 0.0f, m_fMaxScroll));
    // The arrows go by the position read at the start of this frame, so they follow the move just
    // made one frame later.
    const bool up = m_bScrollingNeeded && m_fScrolled > 0.0f;
    const bool down = m_bScrollingNeeded && m_fScrolled < m_fMaxScroll;
    if (m_pUp) m_pUp->SetVisible(up);
    if (m_pDown) m_pDown->SetVisible(down);
}
