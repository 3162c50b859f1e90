// The rematch question after a head-to-head online race: the local player's choice on one
// panel and the opponent's on the other, live, with the question's count-down. The
// agreement is the session's rematch task's: the dialog tells it where the local focus is
// and what the player confirmed, shows what it reports, and 3 seconds after the result
// closes with "YES" (a rematch was agreed) or "NO" (also without a session or a task).
#pragma once
#include <cstdint>

#include "libs/genericlib/IObject.h"
#include "libs/genericlib/QpcTimer.h"
#include "libs/widget/Button.h"
#include "libs/widget/DialogView.h"
#include "libs/widget/Label.h"
#include "libs/widget/Widget.h"

namespace ONLINE {
class OnlineSessionBase;
class RematchTask;
}

class OLRematchDialog : public Widgets::DialogView, public IObject {
public:
    static constexpr uint32_t kCloseDelayMilliseconds = 3000;
    static constexpr int32_t kInitialSeconds = 30;
    // The rematch task's notice to the session's listeners, by kind.
    static constexpr int32_t kEventRematch = 35;
    enum : int32_t { kOpponentFocus = 1, kOpponentConfirmed = 2, kResultKnown = 3 };
    enum : int32_t { kYes = 1, kNo = 2 };

    // One panel: its title and text, the two buttons, the result clips and the two choice
    // clips with their opponent markers.
    struct Panel {
        explicit Panel(const char* name);
        Widgets::Widget root;
        Widgets::Label title{"TXT_title"};
        Widgets::Label main{"TXT_main"};
        Widgets::Button yes{"BTN_choice00", "TXT_menu", "YES", 0};
        Widgets::Button no{"BTN_choice01", "TXT_menu", "NO", 0};
        Widgets::Widget win{"MOV_win"};
        Widgets::Widget fail{"MOV_fail"};
        Widgets::Widget choiceYes{"MOV_choice00"};
        Widgets::Widget choiceNo{"MOV_choice01"};
        Widgets::Widget markerYes{"MOV_opp_over"};
        Widgets::Widget markerNo{"MOV_opp_over"};
        bool Offer(CXR_ZPlacedObj* object);
    };

    // `session`: the session whose rematch task runs the question (null: the process's).
    explicit OLRematchDialog(CXR_ZFlashFile* movie = nullptr, ONLINE::OnlineSessionBase* session = nullptr);
    // Leaves the session.
    ~OLRematchDialog() override;
    OLRematchDialog(const OLRematchDialog&) = delete;
    OLRematchDialog& operator=(const OLRematchDialog&) = delete;

    // The task's notices: the opponent's focus, his confirmation, the result.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    // The count-down follows the task; 3 seconds after the result the dialog answers.
    void Update(float dt) override;
    // A confirmed own button tells the task the player's answer.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    // After the base: the focus resting on an own button is told to the task.
    void OnFocusChanged(const CXR_ZPlacedObjRef& focus) override;
    // The local focus moved: the task hears it when it rests on one of the own buttons.
    void OnLocalFocus(bool onYes);
    // The player confirmed yes or no.
    void Confirm(bool yes);

    Panel& GetOwnPanel() { return m_own; }
    Panel& GetOpponentPanel() { return m_opponent; }
    Widgets::Label& GetTimerLabel() { return m_timerLabel; }
    Widgets::Widget& GetTimerClip() { return m_timerClip; }
    int32_t GetShownSeconds() const { return m_iShownSeconds; }
    bool IsClosing() const { return m_bClosing; }
    // How many times the opponent's marker replayed its focus clip.
    int32_t GetMarkerPlays() const { return m_iMarkerPlays; }

    // What the run's report tells of the questions of this process: how many were put up,
    // the last one's confirmed choice (kYes, kNo; 0 none), its decided result (the task's,
    // 0 none) and its answer ("" before one).
    struct Record {
        int32_t opened = 0;
        int32_t confirmed = 0;
        int32_t result = 0;
        const char* answer = "";
    };
    static const Record& GetRecord() { return s_record; }

private:
    ONLINE::RematchTask* Task() const;
    void ShowOpponentFocus();
    void ShowOpponentConfirmation();
    void ShowResult();
    void ShowSeconds(int32_t seconds);

    ONLINE::OnlineSessionBase* m_pSession = nullptr;
    Panel m_own{"MOV_my_rematch"};
    Panel m_opponent{"MOV_your_rematch"};
    Widgets::Label m_timerLabel{"TXT_timer"};
    Widgets::Widget m_timerClip{"MOV_timer"};
    int32_t m_iShownSeconds = -1;
    bool m_bClosing = false;
    QpcTimer m_closeTimer;
    int32_t m_iMarkerPlays = 0;
    static Record s_record;
};
