/*
 * Drives the overlay of an online race: messages, race and vote timers, microphone picture and
 * ghost upload marks. The constructor sets the texts and what is hidden at first, the movie's
 * objects are then handed to the widgets as they appear, and Update advances the timers. Talk and
 * upload events afterwards just switch visibility and pictures.
 */
#include "game/online/OLOverprint.h"

#include "game/dialogs/MessageDispatcher.h"
#include "libs/onlinelib/PlayerData.h"

namespace {

// The microphone's pictures by index.
const ZUN::CObjectId kMicImages[] = {ZUN::CObjectId("ol_micDIS"), ZUN::CObjectId("ol_micOFF"),
                                     ZUN::CObjectId("ol_micON")};

} // namespace

OLOverprint::OLOverprint(CXR_ZFlashFile* movie, IMessageDispatcher* dispatcher)
    : CXR_ZPluginView(movie), m_pDispatcher(dispatcher)
{
    m_oRaceTime.SetLabelText(TextLib::TextEntry("EMPTY_STRING", 0));
    m_oRaceTime.SetTimeFormat("TIME_FORMAT_1");
    m_oRaceTimer.SetWidget(&m_oRaceTime);
    // The race's count-down shows only when the race announces one.
    m_oRaceTimer.SetEnabled(false);

    m_oVoteTime.SetLabelObjectName("TXT_vote_start");
    m_oVoteTime.SetTextById("OL_LOBBY_TIMER", 0);
    m_oVoteTime.SetTimeFormat("TIME_FORMAT_1");
    m_oVoteTime.GetTimeLabel().SetName("TXT_timer");
    m_oVoteTimer.SetWidget(&m_oVoteTime);
    m_oVoteTimer.SetEnabled(true);
    // The vote timer is enabled from the start, but its widget stays hidden.
    m_oVoteTimer.SetWidgetVisible(false);

    m_oSmallBackground.SetVisible(false);
    m_oResponse.SetResponse(ZUN::CObjectId(""), ZUN::GVariant::FromInt(0));
    m_oGhostUpload.SetVisible(false);
    m_oSync.SetTextById("OL_GHOST_SYNC", 0);
    m_oSync.SetVisible(true);
    m_oMic.SetVisible(false);
}

OLOverprint::~OLOverprint()
{
    // The dialog is closed while the view still exists; a view that holds no request closes
    // nothing.
    if (m_uiDialog != IMessageDispatcher::kNoRequest)
        if (IMessageDispatcher* dispatcher = Dispatcher()) dispatcher->CloseMessage(m_uiDialog, nullptr, true);
}

IMessageDispatcher* OLOverprint::Dispatcher() const { return m_pDispatcher ? m_pDispatcher : GetMessageDispatcher(); }

int32_t OLOverprint::OnAttach(int32_t attachArg)
{
    const int32_t result = CXR_ZPluginView::OnAttach(attachArg);
    m_oMessages.SetVisible(true);
    m_oMic.SetTextureList(kMicImages, 3, 0);
    return result;
}

bool OLOverprint::OnObjectEvent(CXR_ZPlacedObj* object)
{
    Widgets::Widget* const offered[] = {&m_oMessages, &m_oRaceTime, &m_oVoteTime,  &m_oMic,
                                        &m_oSmallBackground, &m_oGhostUpload, &m_oSync};
    // The first widget that takes the object ends the search, so the base view is offered just
    // what none of them wanted.
    for (Widgets::Widget* w : offered)
        if (w->Attach(object) || w->Offer(object)) return true;
    return CXR_ZPluginView::OnObjectEvent(object);
}

void OLOverprint::Update(float dt)
{
    m_oRaceTimer.Update(dt);
    // The vote timer is advanced here for source 0 alone; with another source this view leaves its
    // time untouched.
    if (m_iVoteTimerSource == 0) m_oVoteTimer.Update(dt);
    CXR_ZPluginView::Update(dt);
}

void OLOverprint::AddMessage(int32_t kind, const ONLINE::PlayerData& player)
{
    TextLib::TextEntry name;
    name.SetText(std::u16string_view(player.m_sName));
    m_oMessages.Add(kind, name);
}

void OLOverprint::ClearMessages()
{
    m_oMessages.Reset();
    m_oMic.SetVisible(false);
}

void OLOverprint::ShowTalkState(int32_t state)
{
    // The state is stored even when it is out of range and hides the picture.
    m_iShownTalkState = state;
    if (state < kTalkNoDevice || state > kTalkTransmitting) {
        m_oMic.SetVisible(false);
        return;
    }
    // The states count up from kTalkNoDevice, so that state gives index 0, "ol_micDIS", and the
    // one two above it gives "ol_micON". The range test above keeps the index from going negative.
    m_oMic.SetTextureList(kMicImages, 3, state - kTalkNoDevice);
    m_oMic.SetVisible(true);
}

void OLOverprint::OnGhostUploadEvent(int32_t event, int32_t argument)
{
    if (event == 0) {
        // Event 0 carries a state: 0, 6 and 10 hide the mark, while others, such as 3, show it.
        m_oGhostUpload.SetVisible(argument != 0 && argument != 6 && argument != 10);
        return;
    }
    // Events 2 and 4 to 7 hide the mark; the rest, such as 1 and 3, leave it as it is.
    if (event == 2 || (event >= 4 && event <= 7)) m_oGhostUpload.SetVisible(false);
}
