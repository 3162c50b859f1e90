// The online overlay kept on screen above the lobby and the race: the view of the online
// overprint movie, bound to it by the online overprint holder. Its widgets show who joins and
// leaves, the push-to-talk microphone, the race's count-down, the lobby's vote timer, the
// ghost upload under way and the synchronisation label; it owns the answer of its one dialog.
#pragma once
#include <cstdint>

#include "game/dialogs/AsyncMessageResponse.h"
#include "game/online/OLMessageOverprint.h"
#include "game/overprints/TimerController.h"
#include "libs/genericlib/IObject.h"
#include "libs/plixplayer/PluginView.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/Time.h"
#include "libs/widget/Widget.h"

namespace ONLINE {
class PlayerData;
}

class OLOverprint : public CXR_ZPluginView, public IObject {
public:
    // The clip the join and leave messages play in.
    static constexpr const char* kMessageClip = "MOV_message";
    static constexpr const char* kDisconnectClip = "MOV_dis";
    // Talk states of the push-to-talk microphone: no voice support, idle, talk pressed without
    // a voice device, with the voice idle, transmitting.
    enum : int32_t { kTalkNoVoice = 0, kTalkIdle = 1, kTalkNoDevice = 2, kTalkVoiceIdle = 3, kTalkTransmitting = 4 };

    // `movie`: the overprint movie the view is made on. `dispatcher`: where its dialog went
    // (none: the program's dispatcher).
    explicit OLOverprint(CXR_ZFlashFile* movie, IMessageDispatcher* dispatcher = nullptr);
    // An open dialog of the overprint is closed at once.
    ~OLOverprint() override;

    // The movie owns its view: it releases it when it closes.
    void Release() override { delete this; }

    int32_t OnAttach(int32_t attachArg) override;
    // Offers a placed object to the widgets in turn (messages, race timer, vote timer, mic,
    // small background, ghost upload clip, sync label); the first that takes it ends the offer.
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    void Update(float dt) override;

    // Queues the player's name (7: joined, anything else: left).
    void AddMessage(int32_t kind, const ONLINE::PlayerData& player);
    // Empties the messages and hides the microphone.
    void ClearMessages();
    // Shows a talk state: hidden for no voice and idle, else the microphone's picture
    // "ol_micDIS", "ol_micOFF" or "ol_micON".
    void ShowTalkState(int32_t state);
    int32_t GetShownTalkState() const { return m_iShownTalkState; }
    // A notice of the ghost upload flow: event 0 with an argument other than 0, 6 and 10
    // shows "MOV_ghost_upload"; that event with 0, 6 or 10, and events 2, 4, 5, 6 and 7 hide it.
    void OnGhostUploadEvent(int32_t event, int32_t argument);

    // Keeps the request of a dialog the overprint posted (closed when the overprint goes).
    void SetDialogRequest(uint64_t request) { m_uiDialog = request; }
    uint64_t GetDialogRequest() const { return m_uiDialog; }
    AsyncMessageResponse& GetResponse() { return m_oResponse; }

    OLMessageOverprint& GetMessages() { return m_oMessages; }
    Widgets::Bitmap& GetMicImage() { return m_oMic; }
    TimerController& GetRaceTimer() { return m_oRaceTimer; }
    TimerController& GetVoteTimer() { return m_oVoteTimer; }
    Widgets::Time& GetRaceTime() { return m_oRaceTime; }
    Widgets::Time& GetVoteTime() { return m_oVoteTime; }
    int32_t GetVoteTimerSource() const { return m_iVoteTimerSource; }
    Widgets::Widget& GetSmallBackground() { return m_oSmallBackground; }
    Widgets::Widget& GetGhostUploadClip() { return m_oGhostUpload; }
    Widgets::Label& GetSyncLabel() { return m_oSync; }

private:
    IMessageDispatcher* Dispatcher() const;

    IMessageDispatcher* m_pDispatcher;
    OLMessageOverprint m_oMessages{kMessageClip};
    Widgets::Bitmap m_oMic{"IMG_mic"};
    Widgets::Time m_oRaceTime{"MOV_ol_timer"};
    TimerController m_oRaceTimer;
    Widgets::Time m_oVoteTime{"MOV_vote"};
    TimerController m_oVoteTimer;
    // 0: the vote timer counts by itself; 1: it shows the session's lobby time.
    int32_t m_iVoteTimerSource = 0;
    int32_t m_iShownTalkState = kTalkNoVoice;
    Widgets::Widget m_oSmallBackground{"MOV_bkg_small"};
    uint64_t m_uiDialog = IMessageDispatcher::kNoRequest;
    AsyncMessageResponse m_oResponse;
    Widgets::Widget m_oGhostUpload{"MOV_ghost_upload"};
    Widgets::Label m_oSync{"TXT_sincro"};
};
