/*
 * Adds a stage panel to the loading page. ReceiveData keeps the stage and the statistics, and
 * FillPanel puts them into the panel, either at once or later from the animator's listener when
 * the panel's clip is moving. Update and OnFrameLabel pass time and labels to the animator first
 * and then to the base page, which turns the information pages.
 */
#include "game/menu/views/LoadingSpecialStageView.h"

#include <string>

#include "game/dataviews/RallyRecords.h"
#include "platform/engine/Variant.h"

LoadingSpecialStageView::LoadingSpecialStageView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : LoadingBaseView(movie, name, parent)
{
    m_oAnimator.Init();
}

void LoadingSpecialStageView::OnDetach()
{
    m_oPanel.ReleasePictures();
    LoadingBaseView::OnDetach();
}

void LoadingSpecialStageView::OnShow()
{
    LoadingBaseView::OnShow();
    m_oPanel.Bind(*this);
    m_oAnimator.SetMovie(GetMovie());
    m_oAnimator.SetClip(FindWidget(kPanelClip));
    m_oAnimator.SetDuration(FrontEnd::MovieClipAnimator::kDefaultDuration);
    m_oAnimator.SetListener([this] { FillPanel(); });
}

void LoadingSpecialStageView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    if (m_reader.GetContext() != context) m_reader.SetContext(context);
    if (context) {
        if (!FrontEnd::StagePanel::IsRallyIconHidden(*this)) {
            if (const char* rallies = m_reader.ResolveRegistryPathString("Controller/RallyQuery"))
                m_oPanel.ShowRallyLogo(m_reader.ResolveRegistryPathString((std::string(rallies) + "/LogoBig").c_str()));
        }
        // Kept before the next read reuses the reader's results.
        const char* query = m_reader.ResolveRegistryPathString("Controller/MenuBarQuery");
        const std::string stages = query ? query : "";
        const int32_t current = m_reader.ResolveRegistryPathInt("Controller/CurrentStage");
        // A missing query or a negative stage number gives no stage, and then neither the panel's
        // statistics nor the name are shown anew.
        m_pStage = !stages.empty() && current >= 0 ? static_cast<const DataView::Stage*>(
                                                         m_reader.ResolveRegistryPathItem(stages.c_str(), size_t(current)))
                                                   : nullptr;
        m_pStats = static_cast<const DataView::GameSpecialStageStats*>(
            m_reader.ResolveRegistryPathText("Controller/SpecialStageStats"));
        m_bMetric = m_reader.ResolveRegistryPathInt("Controller/IsKm") != 0;
        if (m_pStage && m_pStats) {
            // A fill during the animation would change the panel in view; the listener set in
            // OnShow fills it afterwards from the same kept pointers.
            if (!m_oAnimator.IsAnimating()) FillPanel();
            if (!m_bKeepName) m_oPanel.ShowName(*m_pStage);
        }
    }
    // The base must run first: ApplyLoadingData decides IsBrowsable and puts MOV_table in as the
    // table clip, which would replace the panel's clip if that were set before.
    LoadingBaseView::ReceiveData(context);
    // The pages turn on the panel's clip.
    if (IsBrowsable() && m_oPanel.clip) SetTableClip(m_oPanel.clip);
}

void LoadingSpecialStageView::FillPanel()
{
    if (!m_pStage || !m_pStats) return;
    m_oPanel.ShowStage(*m_pStage, m_bMetric);
    m_oPanel.ShowStatistics(*m_pStats);
}

void LoadingSpecialStageView::Update(float dt)
{
    m_oAnimator.Update(dt);
    LoadingBaseView::Update(dt);
}

int32_t LoadingSpecialStageView::OnFrameLabel(const char* label)
{
    m_oAnimator.OnFrameLabel(label);
    return LoadingBaseView::OnFrameLabel(label);
}
