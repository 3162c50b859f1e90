// The online overlay kept on screen above the lobby and the race: the view of the online
// overprint movie, bound to it by the online overprint holder. Its widgets show who joins and
// leaves, the push-to-talk microphone, the race's count-down, the lobby's vote timer, the
// ghost upload under way and the synchronisation label; it owns the answer of its one dialog.
#pragma once
#include <cstdint>

#include "game/dialogs/AsyncMessageResponse.h"
#include "game/online/models/ChatModel.h"
#include "game/online/race/OLMessageOverprint.h"
#include "game/online/race/PushToTalkTracker.h"
#include "game/overprints/TimerController.h"
#include "libs/genericlib/IObject.h"
#include "libs/plixplayer/PluginView.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_PagedTable.h"
#include "libs/widget/PTK_Table.h"
#include "libs/widget/Time.h"
#include "libs/widget/Widget.h"

class CAbsRace;

namespace ONLINE {
class CXR_OnlineManager;
class OnlineSessionBase;
class PlayerData;
}

class OLOverprint : public CXR_ZPluginView, public IObject {
public:
    // The clip the join and leave messages play in.
    static constexpr const char* kMessageClip = "MOV_message";
    static constexpr const char* kDisconnectClip = "MOV_dis";
    // The pictures of the online menus the overlay's widgets use.
    static constexpr const char* kIconLibrary = "GfxPak/IconsOlMenu.lib";
    // What the overlay asks of the page under it when the race ends.
    static constexpr const char* kForceEndRace = "FORCE_END_RACE";
    // The chat table: rows of one text, the newest line on top.
    static constexpr uint32_t kChatRows = 4;
    static constexpr const char* kChatTable = "MOV_table_chat";
    static constexpr const char* kChatRow = "MOV_row";
    static constexpr const char* kChatText = "TXT_chat";
    // Talk states of the push-to-talk microphone: no voice support, idle, talk pressed without
    // a voice device, with the voice idle, transmitting.
    enum : int32_t { kTalkNoVoice = 0, kTalkIdle = 1, kTalkNoDevice = 2, kTalkVoiceIdle = 3, kTalkTransmitting = 4 };

    // `movie`: the overprint movie the view is made on (its icon library is loaded into it).
    // `dispatcher`: where its dialog went (none: the program's dispatcher). The push-to-talk
    // reads the running program's input and talks through the online manager's match
    // maker; the overlay listens to the manager for sessions coming and going.
    explicit OLOverprint(CXR_ZFlashFile* movie, IMessageDispatcher* dispatcher = nullptr);
    // Stops listening to the race, the session and the manager; an open dialog of the
    // overprint is closed at once.
    ~OLOverprint() override;

    // The movie owns its view: it releases it when it closes.
    void Release() override { delete this; }

    int32_t OnAttach(int32_t attachArg) override;
    // Offers a placed object to the widgets in turn (messages, race timer, vote timer, mic,
    // small background, ghost upload clip, sync label); the first that takes it ends the offer.
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    // Each frame: the push-to-talk (its state shown when it changed), then, unless the movie
    // is paused, the race timer, the vote timer (by itself or the session's lobby time) and
    // the view.
    void Update(float dt) override;

    // Queues the player's name (7: joined, anything else: left).
    void AddMessage(int32_t kind, const ONLINE::PlayerData& player);
    // Empties the messages and hides the microphone.
    void ClearMessages();
    // Shows a talk state: hidden for no voice and idle, else the microphone's picture
    // "ol_micDIS", "ol_micOFF" or "ol_micON".
    void ShowTalkState(int32_t state);
    int32_t GetShownTalkState() const { return m_iShownTalkState; }
    PushToTalkTracker& GetTalk() { return m_oTalk; }
    // A notice of the ghost upload flow: event 0 with an argument other than 0, 6 and 10
    // shows "MOV_ghost_upload"; that event with 0, 6 or 10, and events 2, 4, 5, 6 and 7 hide it.
    void OnGhostUploadEvent(int32_t event, int32_t argument);

    // The vote timer. Modes: 0 none (count-down reset, timer hidden, the session's lobby timer
    // off); 1 and 2 the vote's first and second count-downs ("OL_VOTING_TITLES" rows 3 and
    // 4), counting by themselves; 3 the lobby's time ("OL_LOBBY_TIMER"), read from the
    // session. Other modes change nothing.
    void SetTimerMode(int32_t mode);
    // Starts the count-down of the mode from `seconds` (-1: 3 for mode 1, 10 for mode 2, 20
    // for mode 3), shown, warning from 5 seconds; mode 3 only while a session exists.
    void StartCountdown(int32_t mode, int32_t seconds = -1);
    // Shows the mode's time (same defaults) standing still.
    void PresetTimer(int32_t mode, int32_t seconds = -1);
    void StartTimer(int32_t mode, int32_t seconds = -1);
    // Context 2 is a page that hides the vote timer; leaving it shows the timer again only
    // for the lobby's time while the session has some left.
    void SetTimerContext(int32_t context);
    void ClearTimerContext() { SetTimerContext(0); }
    int32_t GetTimerContext() const { return m_iTimerContext; }
    // The vote timer is shown, has its widget and has not run out.
    bool IsTimerRunning() const;

    // Listens to the current race (its count-downs and its end) until StopObservingRace.
    void ObserveRace();
    void StopObservingRace();
    bool IsObservingRace() const { return m_pObservedRace != nullptr; }
    // The observed race: 234 starts the race's count-down (argument: whole seconds), 235
    // and 225 reset it hidden, 200 (the race ends) resets it and asks the page for
    // "FORCE_END_RACE". The online manager: 1 and 2 (a lobby hosted or joined) start
    // listening to its session and lay the chat out in the chat row's text; 5 (leaving)
    // stops listening and hides the chat. The session: a chat or log line (33, 34) joins
    // the chat; its closing (3) ends the listening.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    bool IsObservingManager() const { return m_pObservedManager != nullptr; }
    ONLINE::OnlineSessionBase* GetObservedSession() const { return m_pObservedSession; }

    // The chat table and the small background show only in mode 1 (the overlay's own chat),
    // and only while the online manager allows chat; the lobby's chat (0) and the chat
    // dialog (2, 3) hide them. Modes outside 0 to 3 change nothing.
    void SetChatMode(int32_t mode);
    int32_t GetChatMode() const { return m_iChatMode; }
    ChatModel& GetChat() { return m_oChat; }
    PTK_Table& GetChatTable() { return m_oChatTable; }
    PTK_PagedTable& GetChatPages() { return m_oChatPages; }
    Widgets::Widget& GetChatClip() { return m_oChatClip; }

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
    static ONLINE::OnlineSessionBase* Session();
    static int32_t DefaultSeconds(int32_t mode, int32_t seconds);
    void ResetRaceTimer();
    void ObserveSession();
    void StopObservingSession();
    void LayOutChat();

    IMessageDispatcher* m_pDispatcher;
    OLMessageOverprint m_oMessages{kMessageClip};
    Widgets::Bitmap m_oMic{"IMG_mic"};
    Widgets::Time m_oRaceTime{"MOV_ol_timer"};
    TimerController m_oRaceTimer;
    Widgets::Time m_oVoteTime{"MOV_vote"};
    TimerController m_oVoteTimer;
    // 0: the vote timer counts by itself; 1: it shows the session's lobby time.
    int32_t m_iVoteTimerSource = 0;
    PushToTalkTracker m_oTalk;
    int32_t m_iShownTalkState = kTalkNoVoice;
    ChatModel m_oChat;
    PTK_Table m_oChatTable;
    PTK_PagedTable m_oChatPages{nullptr, false, "TXT_page", "TXT_page_of", "BTN_up", "BTN_down", "TXT_pagecount"};
    Widgets::Widget m_oChatClip{kChatTable};
    int32_t m_iChatMode = 0;
    ONLINE::CXR_OnlineManager* m_pObservedManager = nullptr;
    ONLINE::OnlineSessionBase* m_pObservedSession = nullptr;
    int32_t m_iTimerContext = 0;
    CAbsRace* m_pObservedRace = nullptr;
    Widgets::Widget m_oSmallBackground{"MOV_bkg_small"};
    uint64_t m_uiDialog = IMessageDispatcher::kNoRequest;
    AsyncMessageResponse m_oResponse;
    Widgets::Widget m_oGhostUpload{"MOV_ghost_upload"};
    Widgets::Label m_oSync{"TXT_sincro"};
};
