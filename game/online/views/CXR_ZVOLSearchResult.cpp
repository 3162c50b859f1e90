#include "game/online/views/CXR_ZVOLSearchResult.h"

#include <iterator>
#include <string>

#include "game/dataviews/OnlineRecords.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/PTK_TableObjectSet.h"
#include "libs/widget/PTK_TableRow.h"

const CXR_ZVOLSearchResult* CXR_ZVOLSearchResult::s_pShown = nullptr;
CXR_ZVOLSearchResult::Record CXR_ZVOLSearchResult::s_record;

namespace {

// The label's text as the player reads it: composed in the words of the movie's
// dictionaries (the empty text without the label or a player).
std::u16string ShownSearchText(const Widgets::Label* label, CXR_ZPlayer* player)
{
    if (!label || !player) return std::u16string();
    TextLib::TextEntry text = label->GetText();
    text.Resolve(&player->GetTextDictionarySet());
    const char16_t* shown = text.GetRawText(&player->GetTextDictionarySet());
    return shown ? std::u16string(shown) : std::u16string();
}

// The same for a text given to the nav bar.
std::u16string ShownSearchText(TextLib::TextEntry text, CXR_ZPlayer* player)
{
    if (!player) return std::u16string();
    text.Resolve(&player->GetTextDictionarySet());
    const char16_t* shown = text.GetRawText(&player->GetTextDictionarySet());
    return shown ? std::u16string(shown) : std::u16string();
}

} // namespace

CXR_ZVOLSearchResult::CXR_ZVOLSearchResult(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : OL_BaseView(movie, name, parent)
{
    // The list opens while its search runs: the controller puts the wait dialog up for the
    // search itself (with its back button), so the navigation coming up does not.
    SetWaitOnEntry(false);
    m_ScrollingText.SetFromName("EMPTY_STRING", 0);
    // The rows are built before the movie places its objects, which they bind as placed;
    // the pager hears the page's pads and binds its texts and arrows.
    if (m_table.Setup(kRows, std::size(kWidgetColumns), std::size(kTextColumns), std::size(kImageColumns), 0, 0, true,
                      "UNUSED_INTERFACE", kRowPrefix, kTableClip)) {
        for (uint32_t i = 0; i < std::size(kTextColumns); ++i) m_table.SetItemNameInRows(i, kTextColumns[i]);
        for (uint32_t i = 0; i < std::size(kWidgetColumns); ++i) m_table.SetWidgetNameInRows(i, kWidgetColumns[i]);
        for (uint32_t i = 0; i < std::size(kImageColumns); ++i) m_table.SetImageNameInRows(i, kImageColumns[i]);
        m_table.SetObjectSet(&m_model);
    }
    m_pager.SetTable(&m_table);
    m_pager.AddObserver(this);
    AddPlugin(static_cast<CXR_ZPlugin*>(&m_pager));
}

CXR_ZVOLSearchResult::~CXR_ZVOLSearchResult()
{
    m_pager.RemoveObserver(this);
    if (s_pShown == this) s_pShown = nullptr;
}

void CXR_ZVOLSearchResult::OnShow()
{
    OL_BaseView::OnShow();
    m_pNoMatch = FindWidget(kNoMatchPanel);
    m_pNoMatchText = m_pNoMatch ? dynamic_cast<Widgets::Label*>(m_pNoMatch->FindChild("TXT_nomatch")) : nullptr;
    Show(nullptr, true);
    s_pShown = this;
}

void CXR_ZVOLSearchResult::OnDetach()
{
    OL_BaseView::OnDetach();
    if (s_pShown == this) s_pShown = nullptr;
}

bool CXR_ZVOLSearchResult::OnObjectEvent(CXR_ZPlacedObj* object)
{
    if (object && m_table.IsBuilt() && m_table.OnOffer(object)) return true;
    return OL_BaseView::OnObjectEvent(object);
}

void CXR_ZVOLSearchResult::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    const MetadataQuery page(context);
    MetadataQuery controller;
    if (page.Select("Controller", controller)) {
        // The list first: the selection it moves changes the scrolling text read after it.
        if (!m_bReceiving) {
            m_bReceiving = true;
            const auto* results =
                static_cast<const DataView::OLSearchResults*>(controller.GetItemValue("SearchResults", 0));
            const auto* aborted = static_cast<const bool*>(controller.GetItemValue("Aborted", 0));
            m_bAborted = aborted && *aborted;
            Show(results);
            m_bReceiving = false;
        }
        if (controller.GetItemBool("UpdatingScrollingText", 0))
            if (const auto* text = static_cast<const TextLib::TextEntry*>(controller.GetItemValue("ScrollingText", 0)))
                ShowScrollingText(*text);
        if (m_bReceiving) return;
    }
    OL_BaseView::ReceiveData(context);
}

void CXR_ZVOLSearchResult::ShowScrollingText(const TextLib::TextEntry& text)
{
    m_ScrollingText.Assign(text);
    FrontEnd::ChangeNavBarDescription(text);
    const Widgets::View* bar = GetNavBarView();
    const Widgets::Plugin* plugin = bar ? bar->FindPlugin(kNavBarPlugin) : nullptr;
    if (auto* label = plugin ? dynamic_cast<Widgets::Label*>(plugin->FindChildByName("TXT_scrolling")) : nullptr)
        label->SetText(text);
    ++s_record.scrollingShown;
    Remember();
}

void CXR_ZVOLSearchResult::OfferConfirm(CXR_ZOMultiStateObject::EState state)
{
    m_bConfirm = state == CXR_ZOMultiStateObject::kDefault;
    SetNavButtonState(kNavConfirm, state);
}

int32_t CXR_ZVOLSearchResult::OnTransition(CXR_ZTransitionSlot& slot)
{
    const char* name = slot.object ? slot.object->GetInstanceName() : slot.name;
    if (name && PlixName::StartsWithNoCase(name, kRowPrefix)) {
        // The row pressed is the pager's selected match (the row's place in the window
        // when the pads never selected one).
        int32_t item = m_pager.GetSelectedIndex();
        const char* digits = name + std::char_traits<char>::length(kRowPrefix);
        if (item < 0 && digits[0] >= '0' && digits[0] <= '9' && digits[1] >= '0' && digits[1] <= '9' && !digits[2])
            item = (digits[0] - '0') * 10 + (digits[1] - '0') + m_pager.GetWindowStart();
        if (m_model.GetMatch(item)) SendEventToController("JOIN_MATCH", ZUN::GVariant::FromInt(item));
        return 0;
    }
    return OL_BaseView::OnTransition(slot);
}

void CXR_ZVOLSearchResult::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    if (source == static_cast<IObject*>(&m_pager)) {
        ++s_record.steps;
        if (event == PTK_RollingTable::kSelectionMovedEvent)
            SendEventToController("SELECT", ZUN::GVariant::FromInt(int32_t(intptr_t(argument))));
        Remember();
        return;
    }
    OL_BaseView::OnNotify(source, event, argument);
}

void CXR_ZVOLSearchResult::Update(float dt)
{
    OL_BaseView::Update(dt);
    // Row buttons place their cells on the frame after they are shown: the record is
    // taken again once they are bound.
    if (BoundCells() != m_uiRememberedCells) Remember();
}

size_t CXR_ZVOLSearchResult::BoundCells() const
{
    size_t bound = 0;
    for (uint32_t r = 0; m_table.IsBuilt() && r < m_table.GetRowCount(); ++r) {
        const PTK_TableObjectSet& cell = m_table.GetRow(r).m_oNormal;
        for (uint32_t c = 0; c < cell.GetLabelCount(); ++c) bound += cell.GetLabel(c)->IsBound() ? 1 : 0;
        for (uint32_t c = 0; c < cell.GetWidgetCount(); ++c) bound += cell.GetWidget(c)->IsBound() ? 1 : 0;
        for (uint32_t c = 0; c < cell.GetBitmapCount(); ++c) bound += cell.GetBitmap(c)->IsBound() ? 1 : 0;
    }
    return bound;
}

size_t CXR_ZVOLSearchResult::GetShownCount() const
{
    const int32_t left = m_model.GetCount() - m_pager.GetWindowStart();
    return left <= 0 ? 0 : size_t(left) < kRows ? size_t(left) : kRows;
}

void CXR_ZVOLSearchResult::Show(const DataView::OLSearchResults* results, bool reset)
{
    const bool retrieving = !results || results->Retrieving;
    m_model.SetResults(results);
    const int32_t count = m_model.GetCount();
    // Another list than the one shown: the window goes back to its start, the first match
    // selected; the same list keeps the pager's place.
    const bool newList = reset || retrieving != m_bShownRetrieving || count != m_iShownCount;
    m_bShownRetrieving = retrieving;
    m_iShownCount = count;
    if (m_table.IsBuilt()) {
        if (newList) {
            m_pager.SetTable(&m_table);
            m_table.Refresh();
            if (count > 0) m_pager.SelectRow(0, true, true);
        } else {
            m_pager.SetSelectedRow();
        }
    }
    // Nothing found (or the search given up): the panel says so.
    m_bNoMatchShown = !retrieving && count == 0;
    if (m_pNoMatch) m_pNoMatch->SetVisible(m_bNoMatchShown);
    if (m_pNoMatchText && m_bNoMatchShown) m_pNoMatchText->SetTextById("OL_NO_MATCH_FOUND", m_bAborted ? 1 : 0);
    // Confirming needs a match to confirm: none while the list is retrieved (the button
    // greyed: a list is coming) or empty (the button gone).
    OfferConfirm(retrieving    ? CXR_ZOMultiStateObject::kDisabled
                 : count > 0 ? CXR_ZOMultiStateObject::kDefault
                             : CXR_ZOMultiStateObject::kHidden);
    Remember();
}

void CXR_ZVOLSearchResult::Remember()
{
    CXR_ZPlayer* player = GetPlayer();
    if (!player) return;
    s_record.shown = true;
    m_uiRememberedCells = BoundCells();
    s_record.rows = 0;
    for (uint32_t r = 0; r < kRows && m_table.IsBuilt() && r < m_table.GetRowCount(); ++r) {
        const DataView::OLSearchResultsRow* match = m_model.GetMatch(m_table.GetFirstItem() + int32_t(r));
        if (!match) continue;
        PTK_TableObjectSet& cell = m_table.GetRow(r).GetCell();
        ShownRow& kept = s_record.row[s_record.rows++];
        kept.number = ShownSearchText(cell.GetLabel(OL_SearchResultsModel::kTextNumber), player);
        kept.host = ShownSearchText(cell.GetLabel(OL_SearchResultsModel::kTextHost), player);
        kept.players = ShownSearchText(cell.GetLabel(OL_SearchResultsModel::kTextPlayers), player);
        kept.event = ShownSearchText(cell.GetLabel(OL_SearchResultsModel::kTextEvent), player);
        const Widgets::Widget* ready = cell.GetWidget(OL_SearchResultsModel::kWidgetReady);
        const Widgets::Widget* lock = cell.GetWidget(OL_SearchResultsModel::kWidgetLock);
        const Widgets::Bitmap* category = cell.GetBitmap(OL_SearchResultsModel::kImageCategory);
        kept.ready = ready && ready->IsBound() && ready->IsVisible();
        kept.locked = lock && lock->IsBound() && lock->IsVisible();
        kept.category = category && category->IsBound() && category->IsVisible() && match->CategoryLogo
                            ? match->CategoryLogo
                            : std::string();
    }
    s_record.noMatch = m_bNoMatchShown;
    s_record.noMatchText = m_bNoMatchShown ? ShownSearchText(m_pNoMatchText, player) : std::u16string();
    s_record.listed = m_model.GetCount();
    s_record.windowStart = m_pager.GetWindowStart();
    s_record.selected = m_pager.GetSelectedIndex();
    s_record.page = ShownSearchText(&m_pager.GetCurrentItemLabel(), player);
    s_record.pageOf = ShownSearchText(&m_pager.GetItemCountLabel(), player);
    s_record.pageCount = ShownSearchText(&m_pager.GetCounter(), player);
    s_record.upArrow = !m_pager.GetScrollBar().GetUpButton().IsDeactivated();
    s_record.downArrow = !m_pager.GetScrollBar().GetDownButton().IsDeactivated();
    s_record.confirm = m_bConfirm;
    s_record.scrolling = ShownSearchText(m_ScrollingText, player);
}
