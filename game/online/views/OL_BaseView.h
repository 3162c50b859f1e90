// The base of the online pages: a page view that listens to the online manager while it is
// shown (from its show to its detach), so that the online pages hear of the manager's
// state changes, and that holds the answer of the one dialog the page itself asks. When it
// is shown it finds the page's navigation bar and its six buttons; when its navigation
// comes up while an online operation still runs it shows the shared wait dialog instead of
// telling the page, and leaving the page closes that dialog.
//
// The online states show the shared nav bar, the page "NavBar" on a layer of its own, which
// lays its buttons out from the shared nav-bar data view. A page shows, greys or hides its
// nav bar's buttons through that data view, as every front-end page does: the state it asks
// for a button is written into the bar's entry of that name, and asked again at each frame
// while the entry stands otherwise (a new menu state lays the bar's list out anew).
#pragma once
#include <cstdint>
#include <string>

#include "game/dialogs/AsyncMessageResponse.h"
#include "libs/genericlib/IObject.h"
#include "libs/widget/MultiStateObject.h"
#include "libs/widget/View.h"

class CXR_OLBaseViewHelper;
struct LayerMessage;
namespace ONLINE {
class CXR_OnlineManager;
}

inline constexpr ZUN::TypeDescriptor kOL_BaseViewTypeDescriptor{"OL_BaseView", &Widgets::View::kType};

class OL_BaseView : public Widgets::View, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_BaseViewTypeDescriptor;
    // The navigation bar's buttons, in the order kept.
    enum NavButton : int32_t { kNavConfirm = 0, kNavBack, kNavExtra1, kNavExtra2, kNavExtra3, kNavExtra4, kNavButtonCount };
    static constexpr const char* kNavButtonNames[kNavButtonCount] = {
        "PCBTN_confirm", "PCBTN_back", "PCBTN_extra1", "PCBTN_extra2", "PCBTN_extra3", "PCBTN_extra4"};
    static constexpr const char* kNavBarView = "NavBarView";
    static constexpr const char* kNavBarPlugin = "NavBar";
    static constexpr const char* kNavButtonsClip = "MOV_BTN_NAV";

    OL_BaseView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~OL_BaseView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Listens to the online manager and its view helper, and finds the navigation bar.
    void OnShow() override;
    // The wait dialog closes (unless the next page opens it again) and the manager is left.
    void OnDetach() override;
    bool IsListeningToManager() const { return m_pHeardManager != nullptr; }
    bool IsListeningToViewHelper() const { return m_pHeardHelper != nullptr; }
    // The view's own handling first; then navigation coming up ("FRM_NAV_EN") while an
    // online operation runs shows the wait dialog (when the page waits on entry) and the
    // page is not told; every other label reaches OnOnlineFrameLabel.
    int32_t OnFrameLabel(const char* label) override;
    // The navigation bar going forgets it and its buttons.
    void OnChildViewRemoved(Widgets::View* child) override;
    // With an online operation running, the wait dialog without back and text: true.
    virtual bool ShowWaitIfBusy();
    // False: navigation coming up during an operation is told to the page like any label.
    void SetWaitOnEntry(bool wait) { m_bWaitOnEntry = wait; }
    bool IsWaitingOnEntry() const { return m_bWaitOnEntry; }
    Widgets::View* GetNavBarView() const { return m_pNavBarView; }
    // The page's wish for one of its nav bar's buttons: CXR_ZOMultiStateObject::kDefault
    // shows it, kDisabled greys it (shown, but it cannot be pressed), kHidden hides it. The
    // wish goes to the shared bar's entry of the button's name and is kept until the page is
    // shown again or left. False for a button out of range; for a bar that lists no such
    // button the wish is kept and changes nothing.
    bool SetNavButtonState(int32_t button, CXR_ZOMultiStateObject::EState state);
    // The text one of the page's nav bar buttons shows (the text entry of that id and row),
    // given to the shared bar's entry of the button's name as the bar's list gives it. False
    // for a button out of range or a bar that lists no such button.
    bool SetNavButtonText(int32_t button, const char* textId, uint16_t row);
    // A press of the shared bar's button that asks for that response: when the button is one
    // of the bar's extra buttons, the page takes the response as its own transition (as a
    // press of a button of its own would be) and the answer is true. The confirm and back
    // buttons answer the flow, not the page: false, as for a response no button asks for.
    bool TakeNavBarPress(const char* response);
    // The presses of the shared bar's extra buttons the online pages took in this process:
    // how many, the last one's response and the page that took it.
    struct NavBarPresses {
        int32_t taken = 0;
        std::string last;
        std::string page;
    };
    static const NavBarPresses& GetNavBarPresses();
    // No wish: the button stands as the bar's list has it.
    static constexpr int32_t kNoNavButtonState = -1;
    // The state last asked for the button (kNoNavButtonState when none, or out of range).
    int32_t GetNavButtonState(int32_t button) const
    {
        return button >= 0 && button < kNavButtonCount ? m_aiNavButtonStates[button] : kNoNavButtonState;
    }
    // The view's update; then each wish the shared bar's entry no longer holds is asked again.
    void Update(float dt) override;
    // The button found in the navigation bar (null when missing or out of range).
    Widgets::Widget* GetNavButton(int32_t button) const
    {
        return button >= 0 && button < kNavButtonCount ? m_apNavButtons[button] : nullptr;
    }
    // The online manager the page follows (none: the process's at each call).
    void SetOnlineManager(ONLINE::CXR_OnlineManager* manager) { m_pManager = manager; }

    // Where the page's dialogs go (none: the program's dispatcher at each call).
    void SetDialogDispatcher(IMessageDispatcher* dispatcher) { m_pDispatcher = dispatcher; }
    // The page's answer holder: "CLOSED_RESPONSE" with the number 0 until the page asks.
    AsyncMessageResponse& GetPageResponse() { return m_oPageResponse; }
    const AsyncMessageResponse& GetPageResponse() const { return m_oPageResponse; }
    // Asks one question of the page's own with the page's answer holder. One holder keeps one
    // answer: a dialog of the page still open is closed first, and its answer never comes.
    // Answers the request id (IMessageDispatcher::kNoRequest when there is no dispatcher).
    uint64_t PostPageDialog(const ZUN::CObjectId& dialog, const IMessageDispatcher::IExpectedResponses* expected,
                            const IMessageDispatcher::IMessageParams* params);
    // Closes the page's dialog while it waits for an answer; the holder hears nothing more.
    void ClosePageDialog();
    bool IsPageDialogOpen() const;
    uint64_t GetPageDialogRequest() const { return m_uiPageDialog; }

protected:
    // The page's own reading of a frame label, after the base's.
    virtual void OnOnlineFrameLabel(const char* label) {}
    // The online manager the page follows; null when none.
    ONLINE::CXR_OnlineManager* GetOnlineManager() const { return Manager(); }

protected:
    // Where the page's dialogs go: the one set, else the program's.
    IMessageDispatcher* Dispatcher() const;

private:
    void StopListening();
    void FindNavBar();
    void ForgetNavButtonStates();
    ONLINE::CXR_OnlineManager* Manager() const;
    CXR_OLBaseViewHelper* ViewHelper() const;

    IObject* m_pHeardManager = nullptr;
    CXR_OLBaseViewHelper* m_pHeardHelper = nullptr;
    IMessageDispatcher* m_pDispatcher = nullptr;
    uint64_t m_uiPageDialog = IMessageDispatcher::kNoRequest;
    AsyncMessageResponse m_oPageResponse;
    ONLINE::CXR_OnlineManager* m_pManager = nullptr;
    bool m_bWaitOnEntry = true;
    Widgets::View* m_pNavBarView = nullptr;
    Widgets::Widget* m_apNavButtons[kNavButtonCount] = {};
    int32_t m_aiNavButtonStates[kNavButtonCount] = {kNoNavButtonState, kNoNavButtonState, kNoNavButtonState,
                                                    kNoNavButtonState, kNoNavButtonState, kNoNavButtonState};
};

// A controller's message from the shared nav bar's page given to the online page it serves:
// the page takes the press of one of the bar's extra buttons (OL_BaseView::TakeNavBarPress);
// a page that is no online page hands it to the first online page among its own views (the
// lobby's over its menu bar). False for another sender, without an online page, or for a
// press the page does not take.
bool TakeNavBarPressOnPage(Widgets::View* page, const LayerMessage& message);
