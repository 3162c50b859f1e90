/*
 * Fills the stage panel by two routes that both end in FillPanel: ReceiveData calls it directly
 * while the animator is idle, and the animator calls it through the listener set in OnShow after a
 * bar step has restarted the swap. FillPanel takes no arguments and reads the stage and unit that
 * ReceiveData kept last. OnShow has to bind the panel and hand the animator its movie and clip
 * before either route has something to draw on.
 */
#include "game/menu/views/StageSelectionView.h"

#include <string>

#include "game/dataviews/RallyRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/widget/DynamicMenuBar.h"
#include "platform/engine/Variant.h"

StageSelectionView::StageSelectionView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : View(movie, name, parent)
{
    m_oAnimator.Init();
}

StageSelectionView::~StageSelectionView()
{
    // Deleted with its page, the page has already let go of it and freed its plugins, the
    // menu bar among them: only a panel deleted on its own leaves the bar's observers.
    if (GetParentView()) ForgetMenuBar();
}

// Can run before a bar was ever found: the null pointer then skips the removal.
void StageSelectionView::ForgetMenuBar()
{
    if (m_pMenuBar) m_pMenuBar->RemoveObserver(this);
    m_pMenuBar = nullptr;
}

void StageSelectionView::OnDetach()
{
    m_oPanel.ReleasePictures();
    View::OnDetach();
}

void StageSelectionView::OnShow()
{
    View::OnShow();
    m_oPanel.Bind(*this);
    // The old registration ends before the new lookup, so showing the view again does not register
    // it twice. The pointer is kept only when AddObserver accepts, so each later removal matches a
    // registration.
    ForgetMenuBar();
    if (View* parent = GetParentView())
        if (auto* bar = dynamic_cast<Widgets::DynamicMenuBar*>(parent->FindPlugin(kMenuBarName)))
            if (bar->AddObserver(this)) m_pMenuBar = bar;
    m_oAnimator.SetMovie(GetMovie());
    m_oAnimator.SetClip(m_oPanel.clip);
    m_oAnimator.SetDuration(FrontEnd::MovieClipAnimator::kDefaultDuration);
    m_oAnimator.SetListener([this] { FillPanel(); });
}

void StageSelectionView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    if (m_reader.GetContext() != context) m_reader.SetContext(context);
    // With a null context this block is skipped, and the stage and unit of the last data stay in
    // place.
    if (context) {
        // Kept before the next read reuses the reader's results (in a buffer the panel
        // keeps, so that a highlight does not allocate).
        const char* query = m_reader.ResolveRegistryPathString("Controller/MenuBarQuery");
        m_stagesQuery.assign(query ? query : "");
        const std::string& stages = m_stagesQuery;
        const int32_t current = m_reader.ResolveRegistryPathInt("Controller/CurrentStage");
        m_bMetric = m_reader.ResolveRegistryPathInt("Controller/IsKm") != 0;
        // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
        m_pStage = !stages.empty() && current >= 0
                       ? static_cast<const DataView::Stage*>(m_reader.ResolveRegistryPathItem(stages.c_str(), size_t(current)))
                       : nullptr;
        if (m_pStage && !m_oAnimator.IsAnimating()) FillPanel();
    }
    View::ReceiveData(context);
}

void StageSelectionView::FillPanel()
{
    // The animator may ask for a fill when the last data named no stage; the panel, the count and
    // the controller are then left alone.
    if (!m_pStage) return;
    // A missing rally record or an empty logo name skips the logo only; the stage itself is still
    // shown below.
    if (!FrontEnd::StagePanel::IsRallyIconHidden(*this))
        if (const DB::Rally* rally = DB::FindRally(m_pStage->OfficialRally))
            if (!rally->m_szLogoBig.empty()) m_oPanel.ShowRallyLogo(rally->m_szLogoBig.c_str());
    m_oPanel.ShowStage(*m_pStage, m_bMetric);
    ++m_uiFills;
    SendEventToController("UPDATE_BOX3D", ZUN::GVariant());
}

void StageSelectionView::OnNotify(IObject* source, int32_t event, uintptr_t /*argument*/)
{
    // The step only restarts the swap; the texts change later, when the listener runs.
    if (source == m_pMenuBar && event == Widgets::DynamicMenuBar::kStepped) m_oAnimator.Resync();
}

void StageSelectionView::Update(float dt)
{
    m_oAnimator.Update(dt);
    View::Update(dt);
}

int32_t StageSelectionView::OnFrameLabel(const char* label)
{
    m_oAnimator.OnFrameLabel(label);
    return View::OnFrameLabel(label);
}
