/*
 * Connects two switch plug-ins to the sponsor rows of the page's data view and reports their
 * changes to the controller. The data model and the switches may become available in either order,
 * so both OnShow and OnModelAttached call Bind, which does nothing until there is data and skips a
 * switch that is missing. Later model changes bind again, and user changes travel back as
 * CHANGE_MAIN or CHANGE_SIDE.
 */
#include "game/careerpages/CareerSponsorSelectView.h"

#include "game/dataviews/CareerSponsorSelectDataView.h"
#include "libs/genericlib/Memory.h"
#include "libs/widget/Switch.h"

CareerSponsorSelectView::CareerSponsorSelectView(CXR_ZFlashFile* movie, const ZUN::TString& name,
                                                 Widgets::View* parent)
    : Widgets::View(movie, name, parent)
{
    m_description.Load("Name,0");
}

CareerSponsorSelectView::~CareerSponsorSelectView()
{
    // The switches may outlive this view, while the observer and the two models are part of it.
    // Both links are cut here so that no switch keeps a pointer into a destroyed object; a model
    // from elsewhere is left in place.
    for (Widgets::Switch* s : {m_pMain, m_pSide}) {
        if (!s) continue;
        s->RemoveObserver(this);
        if (s->GetModel() == &m_mainModel || s->GetModel() == &m_sideModel) s->SetModel(nullptr);
    }
}

Widgets::View* CareerSponsorSelectView::Create(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
{
    return MemNew<CareerSponsorSelectView>(movie, name, parent);
}

void CareerSponsorSelectView::OnShow()
{
    auto find = [this](const char* name) -> Widgets::Switch* {
        Widgets::Plugin* plugin = FindPlugin(name);
        // The type is checked before the static cast, so a plug-in of another kind counts as
        // missing.
        return plugin && plugin->GetTypeDescriptor()->IsA(Widgets::Switch::kType) ? static_cast<Widgets::Switch*>(plugin)
                                                                                   : nullptr;
    };
    m_pMain = find("MainSwitch");
    m_pSide = find("SideSwitch");
    Widgets::View::OnShow();
    for (Widgets::Switch* s : {m_pMain, m_pSide})
        if (s) {
            s->SetSaveModel(true);
            s->AddObserver(this);
        }
    Bind();
}

void CareerSponsorSelectView::OnModelAttached(Widgets::DataView::IModel* model)
{
    // A model of another type, or a null one, clears the pointer, and Bind then returns at once.
    m_pData = dynamic_cast<DataView::CareerSponsorSelectDataView*>(model);
    Bind();
}

bool CareerSponsorSelectView::OnModelChanged(Widgets::DataView::IModel* model)
{
    if (!model || model != m_pData) return false;
    Bind();
    // The controller moved the focus into a switch: its root takes it (the page's focus
    // action finds no plug-in's widget).
    const bool main = m_pData->B1Focus.Get(), side = m_pData->B2Focus.Get();
    // Only a flag that has just risen moves the focus. If B1Focus stays true over two changes, the
    // first requests the focus and the second does not, so a preview during editing does not
    // request it again.
    Widgets::Switch* edited = main && !m_bMainFocused ? m_pMain : side && !m_bSideFocused ? m_pSide : nullptr;
    m_bMainFocused = main;
    m_bSideFocused = side;
    if (edited && edited->GetRootWidget()) edited->GetRootWidget()->RequestFocus();
    return false;
}

void CareerSponsorSelectView::Bind()
{
    if (!m_pData) return;
    // Setting rows and values from here can raise the same change event as the player does.
    // Without this flag it would go to the controller, whose preview commits the view and leads
    // back into Bind.
    m_bBinding = true;
    const struct {
        Widgets::Switch* target;
        Widgets::DynamicMetadataModel& model;
        Widgets::DataView::IModel* rows;
        int32_t value;
    } lists[] = {{m_pMain, m_mainModel, &m_pData->MainSponsors, m_pData->SetMainIdx.Get()},
                 {m_pSide, m_sideModel, &m_pData->SideSponsors, m_pData->SetSideIdx.Get()}};
    for (const auto& l : lists) {
        l.model.SetSource(l.rows);
        m_description.ApplyTo(l.model);
        if (!l.target) continue;
        if (l.target->GetModel() != &l.model) l.target->SetModel(&l.model);
        else l.target->Refresh();
        // The value is a row index, so it is applied only after the switch has the new rows.
        l.target->ChangeValue(l.value, false);
    }
    m_bBinding = false;
}

void CareerSponsorSelectView::OnNotify(IObject* source, int32_t event, uintptr_t)
{
    if (event != Widgets::Switch::kValueChangedEvent || m_bBinding || !source) return;
    // Both sides are compared as IObject pointers because a cast to a base can change the address.
    // The source was checked for null above, so a missing switch never matches and is not
    // dereferenced.
    if (source == static_cast<IObject*>(m_pMain))
        SendEventToController("CHANGE_MAIN", ZUN::GVariant::FromInt(m_pMain->GetValue()));
    else if (source == static_cast<IObject*>(m_pSide))
        SendEventToController("CHANGE_SIDE", ZUN::GVariant::FromInt(m_pSide->GetValue()));
}
