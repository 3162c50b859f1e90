// A page around a dynamic menu bar.
#include "libs/widget/DynamicMenuBarView.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/DefaultObjectSetTransform.h"
#include "libs/widget/DynamicMenuBar.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_ListModel.h"
#include "libs/widget/NamedParameters.h"
#include "libs/widget/StaticMenuBarView.h"
#include "libs/widget/WrappedProperty.h"
#include "platform/engine/Log.h"
#include "platform/engine/String.h"

namespace Widgets {

namespace {

// The first result of a path in the page data: its text (in place or an engine string),
// empty when the path reaches none.
std::string ReadText(const MetadataQuery& page, const char* path)
{
    // Only the first result counts. A failed selection, no results, or a result without an address
    // or a property description all give the empty text, so callers test just for empty.
    MetadataQuery found;
    if (!page.Select(path, found) || found.GetCount() == 0) return {};
    const void* first = found.GetResults().GetObject(0);
    const ZUN::Metadata::Property* member = found.GetResults().GetProperty();
    if (!first || !member) return {};
    // The property's type decides how the raw address is read: an engine string is an object to
    // ask for its text, the other kind is the characters themselves. Another type gives empty text
    // instead of a wrong cast.
    if (member->psStruct == ZUN::Metadata::GetStringTypeHandler())
        return static_cast<const ZUN::TString*>(first)->c_str();
    if (member->eType == ZUN::Metadata::kTypeString) return static_cast<const char*>(first);
    return {};
}

// Answers -1 for null or for a property that holds no int32_t, since the cast then gives null.
// Callers take -1 as "leave the focus alone", so a stored -1 has the same effect.
int32_t ReadFocus(DataView::IModel* model)
{
    auto* value = dynamic_cast<DataView::WrappedProperty<int32_t>*>(model);
    return value ? value->Get() : -1;
}

} // namespace

DynamicMenuBarView::DynamicMenuBarView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : DynamicModelView(movie, name, parent), m_oInitialFocus(this, &DynamicMenuBarView::OnInitialFocus)
{
}

// The observed models hold the address of a member of this page, so that subscription ends before
// the member is destroyed. The bar likewise stops notifying the page and lets go of m_oModel,
// which the page owns.
DynamicMenuBarView::~DynamicMenuBarView()
{
    if (m_pInitialFocusSource) m_pInitialFocusSource->RemoveObserver(&m_oInitialFocus);
    if (m_pMenuBar) {
        m_pMenuBar->RemoveObserver(this);
        // The model and the balloons go before the bar the view's base destroys.
        m_pMenuBar->SetModel(nullptr);
    }
}

void DynamicMenuBarView::OnShow()
{
    DynamicModelView::OnShow();
    // A repeated show may find another bar or none, so the old subscription ends before the
    // pointer is replaced. The new one is added at the end of the method, once only, and what the
    // bar tells during the set-up does not reach OnNotify.
    if (m_pMenuBar) m_pMenuBar->RemoveObserver(this);
    m_pMenuBar = dynamic_cast<DynamicMenuBar*>(FindPlugin(m_szMenuBarName.c_str()));
    for (Balloon& balloon : m_aBalloons) {
        balloon.SetName(kBalloonObject);
        balloon.SetBoxFit(false, true);
    }
    AttachBalloons();
    if (m_bRequestFocusOnInit) {
        TakeNavigation();
        m_bNavigationTaken = true;
    }
    if (m_pMenuBar) m_pMenuBar->AddObserver(this);
}

// Needs the bar's rows, which the bar builds at its first show; without rows or sub-renderers
// nothing is attached. Each row takes two balloons, one for its main look and one shared by its
// other looks.
void DynamicMenuBarView::AttachBalloons()
{
    if (!m_pMenuBar || m_pMenuBar->GetSubRendererCount() == 0) return;
    PTK_Table& table = m_pMenuBar->GetTable();
    const size_t rows = table.GetRowCount();
    if (rows == 0) return;
    // Row r's main look takes balloon r, its other looks balloon rows + r.
    std::array<PTK_AbstractObjectSet*, 2 * MenuBar::kMaxItems> sets{};
    // All or nothing: 9 rows need 18 balloons and 13 need 26, which fit in the 27, while 14 need
    // 28, so one is counted as missing and no row gets any. The second test keeps the loop below
    // inside the local array.
    if (2 * rows > kBalloonCount || 2 * rows > sets.size()) {
        m_uiMissingBalloons = 2 * rows - std::min(2 * rows, kBalloonCount);
        ZUN::AssertFailed("DynamicMenuBarView", "the menu bar's rows ask for more than its 27 balloons; none attached");
        return;
    }
    for (size_t i = 0; i < 2 * rows; ++i) sets[i] = &m_aBalloons[i];
    table.SetSubRenderers(0, sets.data());
}

int32_t DynamicMenuBarView::OnFrameLabel(const char* label)
{
    const int32_t result = DynamicModelView::OnFrameLabel(label);
    // Only a page with an empty data view class id asks for the refresh. The page's own handling
    // has already run, and its result is returned either way.
    if (label && ZUN::EqualsNoCaseAscii(label, "FRM_NAV_EN") && GetController() && GetDataViewClassId().IsEmpty())
        GetController()->SendEvent(kRefreshEvent, ValuelessVariant(), ZUN::CObjectId());
    return result;
}

void DynamicMenuBarView::Update(float dt)
{
    DynamicModelView::Update(dt);
    if (m_bNavigationTaken || m_bRequestFocusOnInit) return;
    // Tried again on each update until the player stops holding; the flag set below then makes it
    // happen once.
    if (GetPlayer() && GetPlayer()->IsHolding()) return;
    TakeNavigation();
    m_bNavigationTaken = true;
}

int32_t DynamicMenuBarView::OnTransition(CXR_ZTransitionSlot& slot)
{
    if (GetController() && m_pMenuBar && ZUN::EqualsNoCaseAscii(slot.name, DynamicMenuBar::kButtonPressedTransition)) {
        // The pad's accept: the click of its row follows and is not a choice of its own.
        m_iAcceptedRow = m_pMenuBar->GetSelectedIndex();
        GetController()->SendEvent(kItemSelectedEvent, ZUN::GVariant::FromInt(m_iAcceptedRow), ZUN::CObjectId());
        return 0;
    }
    // A row clicked without the pad's accept (a pointer, a press by name) chooses that row.
    const int32_t row = ClickedRow(slot);
    if (row >= 0 && row == m_iAcceptedRow) {
        m_iAcceptedRow = -1;
    } else if (row >= 0 && GetController()) {
        m_iAcceptedRow = -1;
        // A row of 0 or more comes only from ClickedRow with a bar present, so the pointer needs
        // no test. The row is focused before the event goes out, so a controller that asks the bar
        // finds the same index.
        m_pMenuBar->SelectItem(row);
        GetController()->SendEvent(kItemSelectedEvent, ZUN::GVariant::FromInt(row), ZUN::CObjectId());
        return 0;
    }
    return DynamicModelView::OnTransition(slot);
}

int32_t DynamicMenuBarView::ClickedRow(const CXR_ZTransitionSlot& slot) const
{
    // Fixed mode only: a scrolling bar's rows show other items as it scrolls.
    if (!m_pMenuBar || m_pMenuBar->IsScrolling() || slot.kind != CXR_ZTransitionMng::kButtonKind) return -1;
    const std::string_view name(slot.name);
    const std::string_view prefix(DynamicMenuBar::kRowPrefix);
    // The exact length keeps out the other looks and makes both digit reads below stay inside the
    // name: "BTN_icon_07" is 9 + 2 characters and gives 7, "BTN_icon_07_dis" is refused. The match
    // is case-sensitive.
    if (name.size() != prefix.size() + 2 || name.substr(0, prefix.size()) != prefix) return -1;
    const char tens = name[prefix.size()], units = name[prefix.size() + 1];
    if (tens < '0' || tens > '9' || units < '0' || units > '9') return -1;
    const int32_t row = (tens - '0') * 10 + (units - '0');
    const PTK_ListModel* model = m_pMenuBar->GetModel();
    // A well-formed number still needs an item behind it: with 5 items, row 7 answers -1.
    return model && model->IsValidIndex(row) ? row : -1;
}

void DynamicMenuBarView::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    if (!m_pMenuBar || source != m_pMenuBar || !IsShown()) return;
    if (event == DynamicMenuBar::kFocusedItemChanged) {
        // The configured names go out in the order they were added. Only the update name carries
        // the focused index; the others have no value.
        for (const std::string& name : m_aFocusActions) {
            if (name == kUpdateSelectedEvent)
                SendEventToController(kUpdateSelectedEvent, ZUN::GVariant::FromInt(m_pMenuBar->GetSelectedIndex()));
            else SendEventToController(name.c_str(), ValuelessVariant());
        }
    } else if (event == DynamicMenuBar::kStepped) {
        // The step travels in an unsigned argument, so -1 arrives as a huge number; the cast
        // through the signed type of the same width brings -1 back.
        SendEventToController(kSwapEvent, ZUN::GVariant::FromInt(int32_t(intptr_t(argument))));
    }
}

// Common end of both row sources, called after m_oModel has the new rows. The reset comes first,
// then the pictures, then the rows, so the bar has its picture source when it fills the table. A
// query takes precedence over an images model.
void DynamicMenuBarView::TakeRows(bool sizeChanged, const MetadataQuery* query, DataView::IModel* images)
{
    if (sizeChanged) ResetMenuBar();
    if (!m_pMenuBar) return;
    const bool pictures = m_pMenuBar->IsWindowedImageLoading();
    if (!m_bModelGiven && pictures) m_pMenuBar->SetImageColumns(GetDescription().GetImageColumns());
    if (pictures) {
        if (query) m_pMenuBar->SetImageSourceQuery(*query);
        else if (images) m_pMenuBar->SetImageSourceModel(images);
    }
    if (m_bModelGiven) {
        m_pMenuBar->Refresh();
        return;
    }
    // The columns must be in the model before the bar gets it, because the table shows a model at
    // once. Later calls only refresh, since the bar already points at this same model.
    GetDescription().ApplyTo(m_oModel);
    m_pMenuBar->SetModel(&m_oModel);
    m_bModelGiven = true;
}

void DynamicMenuBarView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    const MetadataQuery page(context);
    MetadataQuery rows(context);
    const std::string path = ReadText(page, kQueryPath);
    // A bar fed by its data view keeps that view's rows when the page data names no query
    // of its own: the page data has no rows to give it.
    if (path.empty() && m_oModel.IsSourceMode()) {
        DynamicModelView::ReceiveData(context);
        return;
    }
    // Without a query the rows are empty: no size change, since the new rows are none.
    if (path.empty() || !page.Select(path.c_str(), rows)) rows = MetadataQuery(context);
    // Keep this answer: it alone decides whether the bar is reset. The chained result set next
    // gets the same rows, and its outcome is not used.
    const bool sizeChanged = m_oModel.SetQueryResult(rows);
    m_oModel.SetChainedQueryResult(rows);
    TakeRows(sizeChanged, &rows, nullptr);
    // Comes after TakeRows, which may have moved the focus to item 0; the text must belong to the
    // item focused now.
    if (!m_szDescriptionQuery.empty()) ShowDescription(rows);
    DynamicModelView::ReceiveData(context);
}

void DynamicMenuBarView::BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context)
{
    const MetadataQuery page(context);
    MetadataQuery found;
    if (m_pMenuBar && page.Select(kInitialFocusPath, found) && found.GetCount() > 0) {
        const int32_t focus = MetadataQuery::FirstResultInt(found.GetResults());
        // A first focus of -1 keeps the current item.
        if (focus != -1) m_pMenuBar->SelectItem(focus);
    }
    LoadLibraries();
    DynamicModelView::BindDataRequesters(context);
}

void DynamicMenuBarView::InitFromParameters()
{
    LoadLibraries();
    DynamicModelView::InitFromParameters();
}

void DynamicMenuBarView::LoadLibraries()
{
    const NamedParameters* parameters = GetViewParameters();
    if (!parameters) return;
    const ZUN::GVariant* library = parameters->Find("DynMenuBarLibrary");
    // The two parameters are independent: one that is absent, not text or empty is skipped without
    // affecting the other.
    if (library && library->IsText() && !library->GetStringRef().empty()) AddTextureLibrary(library->GetStringRef());
    const ZUN::GVariant* set = parameters->Find("DynMenuBarLibrarySet");
    if (set && set->IsText() && !set->GetStringRef().empty()) AddTextureLibrarySet(set->GetStringRef());
}

void DynamicMenuBarView::RegisterDataProperties()
{
    DynamicModelView::RegisterDataProperties();
    AddDataProperty(ZUN::CObjectId("Transform"), std::make_unique<DataView::DataRequesterFunctor<DynamicMenuBarView>>(
                                                     this, &DynamicMenuBarView::OnTransformData));
}

bool DynamicMenuBarView::OnTransformData(DataView::IModel* model)
{
    auto* transform = dynamic_cast<DataView::WrappedProperty<DefaultObjectSetTransform>*>(model);
    // The bar does not own the transform and gets the address of the value inside the property, so
    // the property must live as long as the bar uses it. A property of another type leaves the
    // current transform in place.
    if (transform && m_pMenuBar) m_pMenuBar->SetTransform(&transform->GetValue());
    return false;
}

bool DynamicMenuBarView::SetDataView(DataView::IModel* model)
{
    if (!model) return true;
    // Null when the data view has no such property; TakeRows then leaves the bar's picture source
    // as it was.
    DataView::IModel* images = model->GetPropertyIndex("Images");
    if (DataView::IModel* buttons = model->GetPropertyIndex("Buttons")) {
        const bool sizeChanged = m_oModel.SetSource(buttons);
        m_oModel.SetChainedSource(buttons);
        TakeRows(sizeChanged, nullptr, images);
    }
    DataView::IModel* focus = model->GetPropertyIndex("InitialFocus");
    // Only a changed first focus is applied; otherwise each change of the rows would throw the
    // user's selection back. It follows TakeRows because a reset there selects item 0: with a new
    // first focus of 3, the bar ends on 3.
    if (focus && focus->IsChanged() && m_pMenuBar) {
        const int32_t index = ReadFocus(focus);
        if (index != -1) m_pMenuBar->SelectItem(index);
    }
    DataView::IModel* transform = model->GetPropertyIndex("Transform");
    if (transform && transform->IsChanged()) {
        transform->SetChanged(true);
        OnTransformData(transform);
    }
    return true;
}

void DynamicMenuBarView::OnModelAttached(DataView::IModel* model)
{
    // A data view filled and committed before the page observed it gives its rows and its
    // first focus now: no change of it would tell the page of them.
    if (DataView::IModel* buttons = model ? model->GetPropertyIndex("Buttons") : nullptr) {
        const bool sizeChanged = m_oModel.SetSource(buttons);
        m_oModel.SetChainedSource(buttons);
        TakeRows(sizeChanged, nullptr, model->GetPropertyIndex("Images"));
        // Unlike SetDataView, this does not ask whether the property changed, since a value
        // committed earlier may no longer be marked so.
        if (DataView::IModel* first = model->GetPropertyIndex("InitialFocus"); first && m_pMenuBar) {
            const int32_t index = ReadFocus(first);
            if (index != -1) m_pMenuBar->SelectItem(index);
        }
    }
    DataView::IModel* focus = model ? model->GetPropertyIndex("InitialFocus") : nullptr;
    if (!focus) return;
    // Attached again: still one subscription.
    if (m_pInitialFocusSource) m_pInitialFocusSource->RemoveObserver(&m_oInitialFocus);
    // Remembered so that the detach and the destructor can end the subscription on the same
    // property.
    m_pInitialFocusSource = focus;
    focus->AddObserver(&m_oInitialFocus);
}

void DynamicMenuBarView::OnModelDetached(DataView::IModel* model)
{
    DataView::IModel* focus = model ? model->GetPropertyIndex("InitialFocus") : nullptr;
    // A detach of a model that is no longer the followed one, such as an old model let go after a
    // new one was attached, must not end the new subscription.
    if (!focus || focus != m_pInitialFocusSource) return;
    focus->RemoveObserver(&m_oInitialFocus);
    m_pInitialFocusSource = nullptr;
}

bool DynamicMenuBarView::OnInitialFocus(DataView::IModel* model)
{
    const int32_t index = ReadFocus(model);
    if (m_pMenuBar && index != -1) m_pMenuBar->SelectItem(index);
    return false;
}

// The selection moves only with the option on, but OnMenuBarReset runs on every call, even without
// a bar.
void DynamicMenuBarView::ResetMenuBar()
{
    if (m_bResetOnDataSizeChange && m_pMenuBar) m_pMenuBar->SelectItem(0);
    OnMenuBarReset();
}

void DynamicMenuBarView::ShowDescription(const MetadataQuery& rows)
{
    if (rows.GetCount() == 0 || !m_pMenuBar) return;
    const int32_t selected = m_pMenuBar->GetSelectedIndex();
    // The bar's index may not fit these rows, for example item 5 of a result with 3 rows. The
    // negative test must come first, as -1 turned into size_t would be a huge number.
    if (selected < 0 || size_t(selected) >= rows.GetCount()) return;
    const QueryTextConverter read = DynamicMetadataModel::FindValueFormatter(ZUN::CObjectId("TextEntry"));
    TextLib::TextEntry text;
    // Without a converter, or when it fails, neither the controller nor the nav bar is told, so
    // both keep the earlier description.
    if (!read || !read(rows, m_szDescriptionQuery.c_str(), uint32_t(selected), text)) return;
    if (GetController())
        GetController()->SendEvent(kDescriptionEvent, StaticMenuBarView::DescriptionValue(text), ZUN::CObjectId());
    // The nav bar is looked for from the parent view, or from this page when it has no parent.
    MenuBar::ShowNavDescriptionFrom(GetParentView() ? GetParentView() : this, text);
}

} // namespace Widgets
