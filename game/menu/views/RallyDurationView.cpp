/*
 * Switches the panel between its single-rally and championship parts according to a view
 * parameter. OnShow finds the parts, and ReceiveData fills the single rally's widgets before it
 * sets which part is visible.
 */
#include "game/menu/views/RallyDurationView.h"

#include "game/dataviews/RallyRecords.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/NamedParameters.h"
#include "libs/widget/ProgressBar.h"

RallyDurationView::RallyDurationView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : View(movie, name, parent)
{
}

void RallyDurationView::OnShow()
{
    View::OnShow();
    // Cleared first, so no pointer from an earlier showing survives when the box is missing.
    m_panel = Panel();
    Widgets::Widget* box = FindWidget("MOV_3D_01");
    if (!box) return;
    m_panel.singleRally = box->FindChild("MOV_single_rally");
    m_panel.championship = box->FindChild("MOV_championship");
    if (Widgets::Widget* single = m_panel.singleRally) {
        m_panel.difficulty = dynamic_cast<Widgets::ProgressBar*>(single->FindChild("MOV_bar_difficulty"));
        if (m_panel.difficulty) m_panel.difficulty->SetRange(0, kMaxDifficulty);
        m_panel.surface = dynamic_cast<Widgets::Bitmap*>(single->FindChild("IMG_surface"));
        m_panel.preview = dynamic_cast<Widgets::Bitmap*>(single->FindChild("IMG_preview"));
    }
}

void RallyDurationView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    if (m_reader.GetContext() != context) m_reader.SetContext(context);
    const Widgets::NamedParameters* params = GetViewParameters();
    const ZUN::GVariant* show = params ? params->Find(kShowRallyInfo) : nullptr;
    if (context && show) {
        // The parameter alone decides which part shows; if no rally is found, the single part
        // still appears with its earlier contents.
        const bool single = show->GetBool();
        if (single)
            if (const auto* rally = static_cast<const DataView::Rally*>(m_reader.ResolveRegistryPathItem("Controller.Rally", 0))) {
                m_pRally = rally;
                // A negative difficulty becomes 0, since the unsigned cast would turn -1 into
                // 4294967295. A null surface or preview name leaves that bitmap's texture as it
                // is.
                if (m_panel.difficulty) m_panel.difficulty->SetValue(rally->Difficulty > 0 ? uint32_t(rally->Difficulty) : 0u);
                if (m_panel.surface && rally->Surface) m_panel.surface->SetTextureByName(rally->Surface);
                if (m_panel.preview && rally->Preview) m_panel.preview->SetTextureByName(rally->Preview);
            }
        if (m_panel.singleRally) m_panel.singleRally->SetVisible(single);
        if (m_panel.championship) m_panel.championship->SetVisible(!single);
    }
    View::ReceiveData(context);
}
