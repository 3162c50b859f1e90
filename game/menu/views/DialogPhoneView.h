// A co-driver's message on a phone: a title, the message and the co-driver's picture (male
// or female), from the page data "Controller.CoDriverMessage". A message taller than the
// track between "MOV_scroll_start" and "MOV_scroll_end" scrolls while up or down is held;
// the arrows show only where there is more to read. The phone is open between its movie's
// "FRM_open" and "FRM_closed"; only then does it scroll and does confirm end it (the phone
// clip plays on to its closing).
//
// Observers hear 0 when the view is made, 1 when it goes, 2 when it opens and 3 when it
// closes.
#pragma once
#include <cstdint>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "libs/genericlib/IObject.h"
#include "libs/widget/View.h"

namespace DataView {
struct CoDriverMessage;
}
namespace Widgets {
class Label;
}

class DialogPhoneView : public Widgets::View, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kDialogPhoneViewType;
    enum PhoneEvent : int32_t { kEventMade = 0, kEventGone = 1, kEventOpened = 2, kEventClosed = 3 };
    // The speed a held arrow asks for, in movie units a frame, and how fast the speed may
    // change, in those units a second.
    static constexpr float kScrollSpeed = 3.0f;
    static constexpr float kSpeedChange = 6.0f;
    static constexpr int kUpButtons[2] = {0, 6};
    static constexpr int kDownButtons[2] = {1, 7};
    static constexpr int kConfirmButton = 22;

    DialogPhoneView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    ~DialogPhoneView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Finds the phone's parts and observes the message.
    void OnShow() override;
    // "Controller.CoDriverMessage", then the base.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    void ShowMessage(const DataView::CoDriverMessage& message);
    int32_t OnFrameLabel(const char* label) override;
    bool OnInputPress(const SInputMessage& message) override;
    bool OnInputRelease(const SInputMessage& message) override;
    void Update(float dt) override;

    bool IsOpen() const { return m_bOpen; }
    bool IsTrackMeasured() const { return m_bTrackMeasured; }
    bool IsScrollingNeeded() const { return m_bScrollingNeeded; }
    // How far the message has moved up from its resting place, and the most it may.
    float GetScrolled() const { return m_fScrolled; }
    float GetMaxScroll() const { return m_fMaxScroll; }
    float GetSpeed() const { return m_fSpeed; }
    float GetTargetSpeed() const { return m_fTargetSpeed; }
    float GetTrackHeight() const { return m_fTrackDy; }

private:
    void MeasureTrack();
    void LayOutMessage();
    // The message's offset from its resting place: positive moves it up.
    void PlaceMessage(float scrolled);

    Widgets::Widget* m_pPhone = nullptr;
    Widgets::Widget* m_pMale = nullptr;
    Widgets::Widget* m_pFemale = nullptr;
    Widgets::Label* m_pTitle = nullptr;
    Widgets::Label* m_pMessage = nullptr;
    Widgets::Widget* m_pUp = nullptr;
    Widgets::Widget* m_pDown = nullptr;
    Widgets::Widget* m_pTrackStart = nullptr;
    Widgets::Widget* m_pTrackEnd = nullptr;

    float m_fTrackDx = 0.0f;
    float m_fTrackDy = 0.0f;
    float m_fRestY = 0.0f;
    float m_fScrolled = 0.0f;
    float m_fMaxScroll = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fTargetSpeed = 0.0f;
    bool m_bTrackMeasured = false;
    bool m_bMessageChanged = false;
    bool m_bScrollingNeeded = false;
    bool m_bOpen = false;
};
