// The menu bar whose items come from a list model.
#include "libs/widget/DynamicMenuBar.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "libs/contentbrowser/SlidingWindow.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/DynamicMenuBarImages.h"
#include "libs/widget/MenuBarDataView.h"
#include "libs/widget/ObjectSetTransform.h"
#include "libs/widget/PTK_ListModel.h"
#include "libs/widget/PTK_TableObjectSet.h"
#include "libs/widget/View.h"
#include "libs/widget/WrappedDataViewArrayProperty.h"
#include "ui/render/TextureManagerBrowser.h"

namespace Widgets {

namespace {

using Code = CXR_ZInputMng;

// Two input codes stand for each direction, and the tests below treat them alike.
bool IsUp(int32_t code) { return code == Code::kPovUp || code == Code::kJoy1Up; }
bool IsDown(int32_t code) { return code == Code::kPovDown || code == Code::kJoy1Down; }
bool IsLeft(int32_t code) { return code == Code::kPovLeft || code == Code::kJoy1Left; }
bool IsRight(int32_t code) { return code == Code::kPovRight || code == Code::kJoy1Right; }

// Only these pictures are streamed; other file kinds are loaded by their pages.
bool IsStreamedPicture(const char* name) { return name && std::strstr(name, ".dds") != nullptr; }

} // namespace

DynamicMenuBar::DynamicMenuBar(const char* name, View* owner) : MenuBar(name, owner), m_oScrolled(name, owner)
{
    // From here on the scrolled table's events arrive in OnNotify, which passes some of them on as
    // the bar's own.
    m_oScrolled.AddObserver(this);
}

DynamicMenuBar::~DynamicMenuBar()
{
    // Done first, so that nothing the scrolled table reports during the teardown reaches a bar
    // that is half gone.
    m_oScrolled.RemoveObserver(this);
    // The window was given the browser as its listener, so it has to go before the browser does.
    m_pWindow.reset();
    m_pBrowser.reset();
    // The bar's transforms go with it: no bound row keeps pointing at them.
    for (CXR_ZPlacedObj* object : m_aItemObjects)
        if (object)
            for (uint32_t i = 0; i < kMaxItems; ++i)
                if (object->GetTransformOverride() == &GetItemTransform(i)) object->SetTransformOverride(nullptr);
}

// Files a pair of column number and name in a list kept sorted by column, with one name for each.
// The number must fill the whole string: "3" is taken, while "3a", " 3" and an empty text are
// dropped without a report. Adding columns 5, 2 and 5 again leaves 2 and 5, the latter with the
// newer name.
void DynamicMenuBar::AddCellName(std::vector<CellName>& names, const PropertyStringList32& pair)
{
    if (pair.Count() < 2) return;
    const std::string_view text = pair[0].c_str();
    uint32_t column = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), column);
    if (error != std::errc() || end != text.data() + text.size()) return;
    auto at = names.begin();
    while (at != names.end() && at->first < column) ++at;
    if (at != names.end() && at->first == column) at->second = pair[1].c_str();
    else names.emplace(at, column, pair[1].c_str());
}

void DynamicMenuBar::AddTableImage(const PropertyStringList32& pair) { AddCellName(m_aImages, pair); }
void DynamicMenuBar::AddTableText(const PropertyStringList32& pair) { AddCellName(m_aTexts, pair); }
void DynamicMenuBar::AddTableWidget(const PropertyStringList32& pair) { AddCellName(m_aWidgets, pair); }

void DynamicMenuBar::OnShow()
{
    // The table is set up once, and the column names are applied only right after a setup that
    // succeeded. Names added later than that do not reach the rows. The steps below this block run
    // at every show.
    if (!m_oTable.IsBuilt() &&
        m_oTable.Setup(GetMaxItems(), m_uiWidgets, m_uiTexts, m_uiImages, m_uiSubRenderers, kLayoutFlags,
                       m_bHighlightable, kAlternativePrefix, m_sRowPrefix.c_str(), kTableObject)) {
        // Names are collected without regard to the column counts, so those for columns the table
        // does not have are left out here.
        for (const auto& [column, name] : m_aImages)
            if (column < m_uiImages) m_oTable.SetImageNameInRows(column, name.c_str());
        for (const auto& [column, name] : m_aWidgets)
            if (column < m_uiWidgets) m_oTable.SetWidgetNameInRows(column, name.c_str());
        for (const auto& [column, name] : m_aTexts)
            if (column < m_uiTexts) m_oTable.SetItemNameInRows(column, name.c_str());
    }
    if (m_bScrolling) {
        SetDynamicAlignment(false);
        m_oScrolled.SetHorizontal(m_iScrolledHorizontal);
        m_oScrolled.SetButtonsSelectable(true);
        // When twice m_iCursorRows equals the row count, 0 is passed instead: with 8 rows, 4
        // becomes 0 while 3 stays 3.
        m_oScrolled.SetCursorRow(2 * m_iCursorRows == int32_t(m_oTable.GetRowCount()) ? 0 : m_iCursorRows);
        m_oScrolled.SetHighlightRows(true);
        m_oScrolled.SetWrap(m_bCircular);
        m_oScrolled.SetTable(&m_oTable);
        m_oScrolled.SetHighlightedRow(m_iLeadInRow);
        // A scrolling bar is put on item 0 at each show, while the other kind highlights the row
        // of its selected index.
        m_oScrolled.SetCurrent(0, true);
    } else {
        m_oTable.SetFirstItem(0);
        m_oTable.SetHighlightedRow(MenuBar::GetSelectedIndex());
    }
    for (uint32_t r = 0; r < m_oTable.GetRowCount(); ++r) {
        PTK_TableObjectSet& cell = m_oTable.GetRow(r).GetCell();
        cell.RegisterEventHandler("EVENT_HIDDEN", GetVisibilityBehaviour());
        cell.RegisterEventHandler("EVENT_SHOWN", GetVisibilityBehaviour());
    }
    // Without an owner, a movie or a texture manager no window is made. m_pWindow then stays null,
    // which its other users test for, and the next show tries again.
    if (m_bWindowedImageLoading && !m_pWindow) {
        const View* owner = GetOwner();
        CXR_ZFlashFile* movie = owner ? owner->GetMovie() : nullptr;
        if (UI::TextureManager* textures = movie ? movie->GetTextureManager() : nullptr) {
            m_pBrowser = std::make_unique<UI::TextureManagerBrowser>(textures);
            m_pBrowser->SetNameLists(&m_aItemTextures);
            m_pWindow = std::make_unique<SlidingWindow>();
            m_pWindow->InitWithListener(m_pBrowser.get());
            m_pWindow->SetGeometry(int32_t(m_uiWindowSize), 1, int32_t(m_uiWindowMargin), int32_t(m_uiWindowMargin));
            m_pWindow->SetLoadBeforeRelease(false).SetLoadVisibleFirst(true);
            m_pWindow->SetWrap(m_bCircular);
            // Counts the pictures that were set before the window existed; later changes are
            // reported by ResetItemTextures.
            m_pWindow->SetItemCount(uint32_t(m_aItemTextures.size()));
        }
    }
    MenuBar::OnShow();
}

void DynamicMenuBar::ReadInternalPackage(ZUN::Metadata::DataPackageClass* package)
{
    MenuBar::ReadInternalPackage(package);
    bool saved = false;
    // The selection is brought to the table only when the bar's save list names kSaveDataName. The
    // index is read after the base has handled the package.
    for (const std::string& entry : GetSaveDataNames()) saved = saved || entry == kSaveDataName;
    if (!saved) return;
    if (m_bScrolling) m_oScrolled.SetCurrent(MenuBar::GetSelectedIndex(), true);
    else m_oTable.SetHighlightedRow(MenuBar::GetSelectedIndex());
}

void DynamicMenuBar::OnFrameLabel(const char* label)
{
    if (m_bScrolling) m_oScrolled.OnFrameLabel(label);
    else MenuBar::OnFrameLabel(label);
}

bool DynamicMenuBar::OfferObject(CXR_ZPlacedObj* object)
{
    if (!object) return false;
    // The rows get the first pick of a movie object, and the base is offered what they leave.
    if (m_bScrolling ? m_oScrolled.OfferObject(object) : m_oTable.OnOffer(object)) return true;
    return MenuBar::OfferObject(object);
}

bool DynamicMenuBar::IsNavigationHeld() const
{
    const View* owner = GetOwner();
    CXR_ZFlashFile* movie = owner ? owner->GetMovie() : nullptr;
    const CXR_ZNavigationMng* navigation = movie ? movie->GetNavigationMng() : nullptr;
    // A missing owner, movie or navigation manager counts as not held, so input then goes through.
    return navigation && navigation->IsSuspended();
}

bool DynamicMenuBar::ChildrenPress(const SInputMessage& message)
{
    // The first plugin that returns false ends the round: those after it do not see the message,
    // and the false goes back to the caller. ChildrenRelease works the same way.
    for (size_t i = 0; i < GetPluginCount(); ++i)
        if (!GetPlugin(i)->OnInputPress(message)) return false;
    return true;
}

bool DynamicMenuBar::ChildrenRelease(const SInputMessage& message)
{
    for (size_t i = 0; i < GetPluginCount(); ++i)
        if (!GetPlugin(i)->OnInputRelease(message)) return false;
    return true;
}

bool DynamicMenuBar::OnInputPress(const SInputMessage& message)
{
    if (IsNavigationHeld()) return false;
    const int32_t code = message.code;
    if (m_bScrolling) {
        // When the scrolled table returns false, the press neither records an accept nor reaches
        // the plugins.
        if (!m_oScrolled.OnInputPress(message)) return false;
    } else if (code <= Code::kJoy1Right) {
        // In a bar that does not scroll, directions along it move the focus and those across it
        // end here. A vertical bar thus steps on up and down and stops left and right. kPovX and
        // kPovY are the codes in this range that go on to the plugins.
        const bool back = m_bVertical ? IsUp(code) : IsLeft(code);
        const bool forward = m_bVertical ? IsDown(code) : IsRight(code);
        if (back) return StepBack();
        if (forward) return StepForward();
        if (code != Code::kPovX && code != Code::kPovY) return false;
    }
    // Only the first press of a hold is recorded, so repeated presses do not replace the item that
    // the release is compared with.
    if (code == Code::kButtonOk && !m_bAcceptPressed) {
        m_iIndexAtAccept = GetSelectedIndex();
        m_bAcceptPressed = true;
        m_bSteppedSinceAccept = false;
    }
    return ChildrenPress(message);
}

bool DynamicMenuBar::OnInputRelease(const SInputMessage& message)
{
    if (IsNavigationHeld()) return false;
    const int32_t code = message.code;
    if (m_bScrolling) {
        if (!m_oScrolled.OnInputRelease(message)) return false;
        return ChildrenRelease(message);
    }
    const bool along = m_bVertical ? IsUp(code) || IsDown(code) : IsLeft(code) || IsRight(code);
    const bool across = m_bVertical ? IsLeft(code) || IsRight(code) : IsUp(code) || IsDown(code);
    if (along) {
        Notify(kDirectionReleased, uintptr_t(code));
        // A column of items lets the release go on; a row keeps it.
        if (!m_bVertical) return false;
    } else if (across) {
        return false;
    }
    if (code == Code::kButtonOk) {
        // The release counts when the focus is still on the item where accept went down and no
        // step came between. The index alone would not do: pressing on item 2, stepping forward
        // and back and releasing ends on 2 again, yet the step flag keeps the transition from
        // being added.
        if (m_bAcceptPressed && !m_bSteppedSinceAccept && GetSelectedIndex() == m_iIndexAtAccept) {
            const View* owner = GetOwner();
            CXR_ZFlashFile* movie = owner ? owner->GetMovie() : nullptr;
            if (CXR_ZTransitionMng* transitions = movie ? movie->GetTransitionMng() : nullptr)
                transitions->AddTransition(kButtonPressedTransition, View::kButtonTransitionKind, nullptr);
        }
        m_bAcceptPressed = false;
        m_bSteppedSinceAccept = false;
    }
    return ChildrenRelease(message);
}

void DynamicMenuBar::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    if (source != &m_oScrolled) return;
    // A change of the current item goes out under the bar's own event code; the two events below
    // keep theirs.
    if (event == ScrolledTable::kCurrentChangedEvent) {
        Notify(kFocusedItemChanged, argument);
        UpdateConfirmButton();
    } else if (event == ScrolledTable::kSwapStartedEvent || event == ScrolledTable::kInputReleasedEvent) {
        // A swap started while accept is held moves the focus off the pressed item.
        if (event == ScrolledTable::kSwapStartedEvent && m_bAcceptPressed) m_bSteppedSinceAccept = true;
        Notify(event, argument);
    }
}

int32_t DynamicMenuBar::GetSelectedIndex() const
{
    // The two modes keep the current item in different places, so code that serves both must ask
    // here and not the base.
    return m_bScrolling ? m_oScrolled.GetCurrent() : MenuBar::GetSelectedIndex();
}

void DynamicMenuBar::SelectItem(int32_t index)
{
    if (m_bScrolling) m_oScrolled.SetCurrent(index, true);
    else m_oTable.SetHighlightedRow(index);
    // Has to come before UpdateConfirmButton, which reads the row state at the selected index when
    // the bar does not scroll.
    SetSelected(index);
    UpdateConfirmButton();
    PreloadNextImages();
}

void DynamicMenuBar::SetCircularNavigation(bool circular)
{
    if (m_bScrolling) m_oScrolled.SetWrap(circular);
    m_bCircular = circular;
    if (m_pWindow) m_pWindow->SetWrap(circular);
}

void DynamicMenuBar::SetScrolling(bool scrolling)
{
    m_bScrolling = scrolling;
    if (scrolling) SetDynamicAlignment(false);
    // Sends the stored flag again, because a SetCircularNavigation call made while scrolling was
    // off did not reach the scrolled table.
    SetCircularNavigation(m_bCircular);
}

void DynamicMenuBar::SetVertical(bool vertical)
{
    m_bVertical = vertical;
    // The scrolled table takes the orientation the other way round, 1 for a horizontal bar; it is
    // handed over in OnShow, so a change made later waits for the next show.
    m_iScrolledHorizontal = vertical ? 0 : 1;
}

void DynamicMenuBar::SetHighlightedRow(int32_t row)
{
    // Remembered as well as passed on: OnShow sends it again once the table is set, and
    // UpdateConfirmButton reads the state of this row in a scrolling bar.
    m_iLeadInRow = row;
    m_oScrolled.SetHighlightedRow(row);
}

void DynamicMenuBar::CollectAlignmentObjects()
{
    m_aItemObjects.clear();
    m_aIconObjects.clear();
    // Both lists get one entry for each row, null included, so the same index means the same row
    // in each. The destructor also goes through the item objects to take the bar's transforms off
    // them.
    for (uint32_t r = 0; r < m_oTable.GetRowCount() && r < kMaxItems; ++r) {
        PTK_TableObjectSet& cell = m_oTable.GetRow(r).GetCell();
        m_aItemObjects.push_back(cell.GetObject());
        // Rows without a picture give no width: the alignment then leaves them.
        Bitmap* icon = cell.GetBitmapCount() > 0 ? cell.GetBitmap(0) : nullptr;
        m_aIconObjects.push_back(icon ? icon->GetObject() : nullptr);
    }
}

void DynamicMenuBar::SetModel(PTK_ListModel* model)
{
    // The bar keeps the bare pointer and does not delete the model, so a model that goes away
    // first has to be replaced here.
    m_pModel = model;
    m_oTable.SetObjectSet(model);
    if (m_bScrolling) m_oScrolled.Revalidate();
    else m_oTable.Refresh();
}

void DynamicMenuBar::TransformListener::OnLabelFilled(int32_t item, uint32_t column, Label* label)
{
    // The column goes before the item in this call, while the bitmap call below has the item
    // first; keep each order as it is.
    if (transform) transform->ApplyToItem(column, item, label);
}

void DynamicMenuBar::TransformListener::OnBitmapFilled(int32_t item, uint32_t column, Bitmap* bitmap)
{
    if (transform) transform->ApplyToSubItem(item, column, bitmap);
}

void DynamicMenuBar::SetTransform(IObjectSetTransform* transform)
{
    m_oTransform.transform = transform;
    // The table is given the bar's own listener member, which holds the transform; a null
    // transform takes the listener off altogether.
    m_oTable.SetCellListener(transform ? &m_oTransform : nullptr);
}

void DynamicMenuBar::Refresh()
{
    if (m_bScrolling) m_oScrolled.Revalidate();
    else m_oTable.Refresh();
    UpdateConfirmButton();
    PreloadNextImages();
}

// Without a model this is -1, so StepForward in a bar that is not circular finds any index from 0
// up already past the end and stays put.
int32_t DynamicMenuBar::LastIndex() const { return m_pModel ? m_pModel->GetLast() : -1; }

void DynamicMenuBar::FocusRow(int32_t index)
{
    // Selection, highlight and rows are brought up to date before the notification, so an observer
    // that asks for the selected index in its callback gets the new item.
    SetSelected(index);
    m_oTable.SetHighlightedRow(index);
    m_oTable.Refresh();
    Notify(kFocusedItemChanged, 0);
    UpdateConfirmButton();
}

void DynamicMenuBar::FocusPrevious()
{
    const int32_t current = MenuBar::GetSelectedIndex();
    // With items 0 to 4, going back from 3 gives 2 and from 0 gives 4. StepBack stops a bar that
    // is not circular before it can wrap here.
    FocusRow(current == 0 && m_pModel ? LastIndex() : current - 1);
}

void DynamicMenuBar::FocusNext()
{
    const int32_t current = MenuBar::GetSelectedIndex();
    // With items 0 to 4, going on from 4 gives 0; without a model the result is 0 as well.
    FocusRow(!m_pModel || current == LastIndex() ? 0 : current + 1);
}

bool DynamicMenuBar::StepBack()
{
    if (MenuBar::GetSelectedIndex() == 0 && !m_bCircular) return false;
    FocusPrevious();
    // The step travels in an unsigned argument, so -1 is widened as a signed value first; an
    // observer gets it back by casting to intptr_t. StepForward sends 1.
    Notify(kStepped, uintptr_t(intptr_t(-1)));
    if (m_bAcceptPressed) m_bSteppedSinceAccept = true;
    // False whether or not the focus moved; OnInputPress returns it as it is, so a direction along
    // the bar does not reach the plugins.
    return false;
}

bool DynamicMenuBar::StepForward()
{
    if (MenuBar::GetSelectedIndex() >= LastIndex() && !m_bCircular) return false;
    FocusNext();
    Notify(kStepped, 1);
    if (m_bAcceptPressed) m_bSteppedSinceAccept = true;
    return false;
}

void DynamicMenuBar::UpdateConfirmButton()
{
    if (!m_bHighlightable) return;
    // A scrolling bar reads the state at its lead-in row, the other kind at the selected index,
    // because its first row shows item 0.
    const int32_t state = m_oTable.GetRowState(m_bScrolling ? m_iLeadInRow : MenuBar::GetSelectedIndex());
    ShowNavConfirm(state != PTK_ListModel::kRowDisabled && state != PTK_ListModel::kRowLocked);
}

void DynamicMenuBar::PreloadNextImages()
{
    if (!m_bWindowedImageLoading || !m_pWindow || m_oScrolled.GetItemCount() <= 0) return;
    // Aims at the item after the current one and goes round at the end: with 10 items, 4 leads to
    // 5 and 9 to 0.
    const int32_t next = m_oScrolled.GetCurrent() + 1;
    m_pWindow->MoveTo(next >= m_oScrolled.GetItemCount() ? 0 : next, true);
}

void DynamicMenuBar::ResetItemTextures(size_t count)
{
    if (m_pWindow) m_pWindow->SetItemCount(uint32_t(count));
    // Kept allocated: a page that refreshes its data builds the same lists again.
    m_aItemTextures.resize(count);
    // Resizing leaves the old names in the lists that remain, so they are emptied here; the
    // callers then append to empty lists.
    for (std::vector<std::string>& names : m_aItemTextures) names.clear();
}

void DynamicMenuBar::SetImageSourceQuery(const MetadataQuery& query)
{
    const size_t count = query.GetCount();
    // An empty result leaves the earlier query and its pictures in place.
    if (count == 0) return;
    m_oImageQuery = query;
    ResetItemTextures(count);
    for (size_t i = 0; i < count; ++i)
        for (const DynamicColumnEntry& column : m_aImageColumns) {
            const char* name = m_oImageQuery.GetItemString(column.path.c_str(), i);
            // Names that fail the test add nothing, so a list can be shorter than the number of
            // columns, and a position in it does not tell the column.
            if (IsStreamedPicture(name)) m_aItemTextures[i].emplace_back(name);
        }
}

void DynamicMenuBar::SetImageSourceModel(DataView::IModel* images)
{
    using Entries = DataView::WrappedDataViewArrayProperty<DataView::DynamicMenuBarImages>;
    // Null and models of another type both give null here, and the pictures set earlier then stay
    // as they are.
    auto* entries = dynamic_cast<Entries*>(images);
    if (!entries || entries->GetCount() == 0) return;
    ResetItemTextures(entries->GetCount());
    for (size_t i = 0; i < entries->GetCount(); ++i) {
        const auto& names = (*entries)[i].GetRecord().Images;
        for (size_t k = 0; k < names.GetCount(); ++k)
            if (IsStreamedPicture(names[k].Get())) m_aItemTextures[i].emplace_back(names[k].Get());
    }
}

} // namespace Widgets
