// The ghost page's information panel ("MOV_info"): a view under the page whose menu bar
// lists the ghosts. It shows the ghost the page data points at ("Controller/CurrentSelection"
// among "Controller.PhantomList/Phantoms"): the car maker's big logo, the driver, the car
// and the time; the panel is hidden for an entry without a ghost. Each step of the parent's
// "MenuBar" puts the panel back to its first frame, stopped, and it plays again once the
// highlight has rested 0.4 s.
#pragma once
#include <cstdint>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/genericlib/IObject.h"
#include "libs/widget/View.h"

namespace Widgets {
class Bitmap;
class Label;
class Widget;
} // namespace Widgets

class GhostSelectionView : public Widgets::View, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kGhostSelectionViewType;
    static constexpr const char* kInfoClip = "MOV_info";
    static constexpr const char* kMenuBarName = "MenuBar";
    static constexpr const char* kGhostsQuery = "Controller.PhantomList/Phantoms";
    // How long the highlight rests before the panel plays.
    static constexpr float kReplayDelay = 0.4f;

    struct Panel {
        Widgets::Widget* clip = nullptr;
        Widgets::Bitmap* carBrand = nullptr;
        Widgets::Label* gamerTag = nullptr;
        Widgets::Label* time = nullptr;
        Widgets::Label* carName = nullptr;
    };

    GhostSelectionView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    ~GhostSelectionView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The panel's parts, the parent's menu bar observed, a replay pending.
    void OnShow() override;
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // Only the replay's delay: the panel has no other per-frame work.
    void Update(float dt) override;
    // A step of the parent's menu bar: the panel waits at its first frame.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    const Panel& GetPanel() const { return m_panel; }
    bool IsReplayPending() const { return m_bPending; }
    // How many highlights the panel has followed (each change of the page data's entry).
    uint32_t GetHighlightCount() const { return m_uiHighlights; }

private:
    void ForgetMenuBar();

    Panel m_panel;
    FrontEnd::RegistryPathReader m_reader;
    IObject* m_pMenuBar = nullptr;
    float m_fElapsed = 0.0f;
    int32_t m_iShownEntry = -1;
    uint32_t m_uiHighlights = 0;
    bool m_bPending = false;
};
