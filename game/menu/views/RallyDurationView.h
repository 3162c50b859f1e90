// The rally-length page's rally panel ("MOV_3D_01"): a view under the page. With the state's
// view parameter "ShowRallyInfo" on, the single rally's part "MOV_single_rally" shows the
// chosen rally ("Controller.Rally"): its difficulty bar, surface and picture; off, the
// championship's part "MOV_championship" shows instead. Without the parameter the panel is
// left as the movie has it.
#pragma once
#include <cstdint>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/widget/View.h"

namespace DataView {
struct Rally;
}
namespace Widgets {
class Bitmap;
class ProgressBar;
class Widget;
} // namespace Widgets

class RallyDurationView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRallyDurationViewType;
    static constexpr const char* kShowRallyInfo = "ShowRallyInfo";
    // The difficulty bar's range.
    static constexpr uint32_t kMaxDifficulty = 5;

    struct Panel {
        Widgets::Widget* singleRally = nullptr;
        Widgets::ProgressBar* difficulty = nullptr;
        Widgets::Bitmap* surface = nullptr;
        Widgets::Bitmap* preview = nullptr;
        Widgets::Widget* championship = nullptr;
    };

    RallyDurationView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The panel's parts inside "MOV_3D_01".
    void OnShow() override;
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;

    const Panel& GetPanel() const { return m_panel; }
    // The rally the panel shows (null before it shows one).
    const DataView::Rally* GetRally() const { return m_pRally; }

private:
    Panel m_panel;
    const DataView::Rally* m_pRally = nullptr;
    FrontEnd::RegistryPathReader m_reader;
};
