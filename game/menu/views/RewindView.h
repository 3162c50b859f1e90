// The view of the rewind page over the race running back: its time bar's pointer, and the
// button that tells how to leave beside it, slide along the bar as the rewind's position
// moves.
#pragma once
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "libs/widget/View.h"

class RewindView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRewindViewType;
    static constexpr const char* kPercentageQuery = "Controller/Percentage";

    RewindView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent) : View(movie, name, parent) {}
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // "MOV_start", "MOV_end" and "IMG_pointer" of "MOV_timebar" inside "MOV_replay_bar",
    // and the bar's button clip "MOV_BTN_extra2".
    void OnShow() override;
    // The controller's fraction is found once, then read every frame.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // The pointer slides to the rewind's position.
    void Update(float dt) override;

    // The pointer (and the button with it) that share of the bar's length right of the
    // bar's start, once the bar's ends and the pointer are placed; only the length counts.
    void SlidePointer(float fraction);

    Widgets::Widget* GetPointer() const { return m_pPointer; }
    Widgets::Widget* GetButton() const { return m_pButton; }
    bool HasPercentage() const { return m_pPercentage != nullptr; }
    // The rewind's share the bar shows; -1 before the controller's value is found.
    float GetPercentage() const { return m_pPercentage ? *m_pPercentage : -1.0f; }
    // Where the pointer stands, as a share of the bar's length right of the bar's start; -1
    // before the bar is measured (or for a bar without length).
    float GetPointerShare() const;
    float GetBarLength() const { return m_bMeasured ? m_fLength : 0.0f; }

private:
    Widgets::Widget* m_pStart = nullptr;
    Widgets::Widget* m_pEnd = nullptr;
    Widgets::Widget* m_pPointer = nullptr;
    Widgets::Widget* m_pButton = nullptr;
    const float* m_pPercentage = nullptr;
    bool m_bMeasured = false;
    float m_fStartX = 0.0f;
    float m_fStartY = 0.0f;
    float m_fPointerX = 0.0f;
    float m_fPointerY = 0.0f;
    float m_fLength = 0.0f;
};
