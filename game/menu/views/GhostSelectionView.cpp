/*
 * Shows the details of the selected ghost on a panel and delays the panel's animation while the
 * player is still moving through the list. Two paths run side by side: ReceiveData fills the panel
 * from the page data, while OnNotify and Update only handle the replay timing. They share the
 * panel's parts, which OnShow looks up afresh each time. The menu bar belongs to the parent view,
 * so this view has to detach from it itself.
 */
#include "game/menu/views/GhostSelectionView.h"

#include "game/dataviews/PhotoRecords.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/DynamicMenuBar.h"
#include "libs/widget/Label.h"

namespace {

// One null result covers a missing clip, a missing child and a child of another type, so callers
// test a single pointer.
template <typename W>
W* InfoChild(Widgets::Widget* clip, const char* name)
{
    return clip ? dynamic_cast<W*>(clip->FindChild(name)) : nullptr;
}

} // namespace

GhostSelectionView::GhostSelectionView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : View(movie, name, parent)
{
}

GhostSelectionView::~GhostSelectionView()
{
    // Deleted with its page, the page has already freed its plug-ins, the menu bar among
    // them: only a panel deleted on its own leaves the bar's observers.
    if (GetParentView()) ForgetMenuBar();
}

void GhostSelectionView::ForgetMenuBar()
{
    if (m_pMenuBar) m_pMenuBar->RemoveObserver(this);
    m_pMenuBar = nullptr;
}

void GhostSelectionView::OnShow()
{
    View::OnShow();
    m_panel = Panel();
    m_panel.clip = FindWidget(kInfoClip);
    m_panel.carBrand = InfoChild<Widgets::Bitmap>(m_panel.clip, "IMG_carBrandBig");
    m_panel.gamerTag = InfoChild<Widgets::Label>(m_panel.clip, "TXT_gamer_tag");
    m_panel.time = InfoChild<Widgets::Label>(m_panel.clip, "TXT_time");
    m_panel.carName = InfoChild<Widgets::Label>(m_panel.clip, "TXT_car_name");
    // The previous bar is left before a new one is looked up. The member is set only when
    // AddObserver succeeds, so a non-null pointer means there is a registration to remove.
    ForgetMenuBar();
    if (View* parent = GetParentView())
        if (auto* bar = dynamic_cast<Widgets::DynamicMenuBar*>(parent->FindPlugin(kMenuBarName)))
            if (bar->AddObserver(this)) m_pMenuBar = bar;
    // Showing the page counts as a step: the panel plays after the delay even if the highlight
    // never moves.
    m_bPending = true;
    m_fElapsed = 0.0f;
}

void GhostSelectionView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    if (m_reader.GetContext() != context) m_reader.SetContext(context);
    if (context) {
        // A negative selection means no ghost, and the test keeps it from being cast to a huge
        // index.
        const int32_t current = m_reader.ResolveRegistryPathInt("Controller/CurrentSelection");
        const auto* ghost = current >= 0 ? static_cast<const DataView::PhantomData*>(
                                               m_reader.ResolveRegistryPathItem(kGhostsQuery, size_t(current)))
                                         : nullptr;
        // Data repeated for the same entry is not counted. The member starts at -1, so a first
        // selection of 0 counts and a first selection of -1 does not.
        if (current != m_iShownEntry) ++m_uiHighlights;
        m_iShownEntry = current;
        const bool shown = ghost && ghost->ContainsData;
        if (m_panel.clip) m_panel.clip->SetVisible(shown);
        if (ghost) {
            if (m_panel.carBrand) {
                // An entry without a bitmap name hides the logo, so the previous ghost's logo does
                // not stay on screen.
                if (ghost->BitmapCar) m_panel.carBrand->SetTextureByName(ghost->BitmapCar);
                m_panel.carBrand->SetVisible(ghost->BitmapCar != nullptr);
            }
            if (m_panel.gamerTag) m_panel.gamerTag->SetText(ghost->PlayerText);
            if (m_panel.carName) m_panel.carName->SetText(ghost->CarName);
            if (m_panel.time) {
                TextLib::TextEntry time;
                // A time of exactly zero is shown as empty text and is not formatted as a race
                // time.
                if (ghost->RaceTime != 0.0f) TextLib::TextEntry::SetRaceTime(time, ghost->RaceTime, 2, "TIME_FORMAT_2");
                else time.SetFromName("EMPTY_STRING", 6);
                m_panel.time->SetText(time);
            }
        }
    }
    View::ReceiveData(context);
}

void GhostSelectionView::OnNotify(IObject* source, int32_t event, uintptr_t /*argument*/)
{
    if (source != m_pMenuBar || event != Widgets::DynamicMenuBar::kStepped) return;
    // Every step restarts the delay, but the rewind below happens only on the first one. Steps at
    // 0 s and 0.3 s rewind once, and the panel plays at about 0.7 s.
    m_fElapsed = 0.0f;
    if (m_bPending) return;
    m_bPending = true;
    if (m_panel.clip) m_panel.clip->RewindAnimation();
}

void GhostSelectionView::Update(float dt)
{
    if (!m_bPending) return;
    m_fElapsed += dt;
    if (m_fElapsed < kReplayDelay) return;
    if (m_panel.clip) m_panel.clip->PlayLabel(nullptr);
    m_bPending = false;
    m_fElapsed = 0.0f;
}
