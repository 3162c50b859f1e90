/*
 * Fills a page's fixed rows from the online search results and keeps a copy of what the player
 * could read. Showing the page looks up each row's widgets by name and empties the list; each data
 * delivery that has the controller's metadata then redraws the rows and the no-match panel. A
 * redraw ends by copying the composed texts and marks into a static record. That record and the
 * pointer to the list now shown are shared by all instances, so the pointer is cleared by the list
 * that set it.
 */
#include "game/online/CXR_ZVOLSearchResult.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "game/dataviews/OnlineRecords.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/plixplayer/Player.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"

const CXR_ZVOLSearchResult* CXR_ZVOLSearchResult::s_pShown = nullptr;
CXR_ZVOLSearchResult::Record CXR_ZVOLSearchResult::s_record;

namespace {

std::u16string Number(int32_t value)
{
    // The digits and the minus sign are plain ASCII, so widening them one by one gives valid
    // UTF-16: -12 becomes u"-12".
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

void ShowLiteral(Widgets::Label* label, std::u16string_view text)
{
    if (!label) return;
    TextLib::TextEntry entry;
    entry.SetText(text);
    label->SetText(entry);
}

// The label's text as the player reads it: composed in the words of the movie's
// dictionaries (the empty text without the label or a player).
std::u16string Shown(const Widgets::Label* label, CXR_ZPlayer* player)
{
    if (!label || !player) return std::u16string();
    // The text is resolved on a copy, so reading it for the record leaves the label's own entry as
    // it was.
    TextLib::TextEntry text = label->GetText();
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
}

CXR_ZVOLSearchResult::~CXR_ZVOLSearchResult()
{
    // Another list may have become the shown one since, and its pointer must survive this one's
    // end.
    if (s_pShown == this) s_pShown = nullptr;
}

void CXR_ZVOLSearchResult::OnShow()
{
    OL_BaseView::OnShow();
    for (size_t i = 0; i < kRows; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, kRowFormat, int(i));
        Row& row = m_aRows[i];
        // Clears the pointers of an earlier showing first, so a row or part missing from the movie
        // stays null, which the later code tests for.
        row = Row();
        row.root = FindWidget(name);
        if (!row.root) continue;
        const auto label = [&row](const char* part) {
            return dynamic_cast<Widgets::Label*>(row.root->FindChild(part));
        };
        const auto image = [&row](const char* part) {
            return dynamic_cast<Widgets::Bitmap*>(row.root->FindChild(part));
        };
        row.number = label("TXT_num");
        row.player = label("TXT_player");
        row.players = label("TXT_players");
        row.event = label("TXT_event");
        row.ready = image("IMG_ready");
        row.lock = image("IMG_lock");
        row.category = image("IMG_category");
    }
    m_pNoMatch = FindWidget(kNoMatchPanel);
    m_pNoMatchText = m_pNoMatch ? dynamic_cast<Widgets::Label*>(m_pNoMatch->FindChild("TXT_nomatch")) : nullptr;
    // Null counts as still retrieving, so every found row and the no-match panel start hidden
    // until data arrives.
    Show(nullptr);
    s_pShown = this;
}

void CXR_ZVOLSearchResult::OnDetach()
{
    OL_BaseView::OnDetach();
    if (s_pShown == this) s_pShown = nullptr;
}

void CXR_ZVOLSearchResult::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    const MetadataQuery page(context);
    MetadataQuery controller;
    // Without a "Controller" entry the rows stay as they are; with one whose results are null,
    // they are emptied.
    if (page.Select("Controller", controller)) {
        const auto* results =
            static_cast<const DataView::OLSearchResults*>(controller.GetItemValue("SearchResults", 0));
        const auto* aborted = static_cast<const bool*>(controller.GetItemValue("Aborted", 0));
        // Set before Show, which picks the no-match wording by it. A missing "Aborted" value
        // counts as not aborted.
        m_bAborted = aborted && *aborted;
        Show(results);
    }
    OL_BaseView::ReceiveData(context);
}

void CXR_ZVOLSearchResult::Show(const DataView::OLSearchResults* results)
{
    // While retrieving, the count is taken as 0 whatever matches are there, and the no-match panel
    // stays hidden too.
    const bool retrieving = !results || results->Retrieving;
    const size_t count = retrieving ? 0 : results->Results.Match.Count();
    // Matches past the last row are not shown: 14 matches fill 10 rows, while 3 show rows 0 to 2
    // and hide the rest.
    m_uiShown = count < kRows ? count : kRows;
    for (size_t i = 0; i < kRows; ++i) {
        Row& row = m_aRows[i];
        if (!row.root) continue;
        row.root->SetVisible(i < m_uiShown);
        if (i >= m_uiShown) continue;
        const DataView::OLSearchResultsRow& match = results->Results.Match[i];
        ShowLiteral(row.number, Number(match.Position));
        const std::u16string_view name(match.MatchName, std::size(match.MatchName));
        // The name is a fixed array that may fill up without a terminator. Then find gives npos,
        // and min turns that into the full length; otherwise the text stops before the first null.
        ShowLiteral(row.player, name.substr(0, std::min(name.find(u'\0'), name.size())));
        ShowLiteral(row.players, Number(match.NumberOfPlayers) + u"/" + Number(match.MaxNumberOfPlayers));
        if (row.event) {
            // The rally and the stage, in the page's words.
            TextLib::TextEntry event("OL_SEARCH_EVENT", 0);
            event.SetParamEntry(u"RallyName", match.RallyName);
            event.SetParamEntry(u"StageName", match.StageName);
            row.event->SetText(event);
        }
        if (row.ready) row.ready->SetVisible(match.RaceStarted);
        if (row.lock) row.lock->SetVisible(match.DLCLocked);
        if (row.category) {
            // A category without a picture leaves its column empty.
            const bool pictured = match.CategoryLogo && *match.CategoryLogo;
            // Kept per row because Remember reads the picture's name from here. The null test
            // comes before the first character is read.
            m_aCategory[i] = pictured ? match.CategoryLogo : "";
            row.category->SetTextureByName(m_aCategory[i].c_str());
            row.category->SetVisible(pictured);
        }
    }
    // Nothing found (or the search given up): the panel says so.
    m_bNoMatchShown = !retrieving && count == 0;
    if (m_pNoMatch) m_pNoMatch->SetVisible(m_bNoMatchShown);
    // The same text id has two variants: 1 for a search given up, 0 for one that ended without
    // matches.
    if (m_pNoMatchText && m_bNoMatchShown) m_pNoMatchText->SetTextById("OL_NO_MATCH_FOUND", m_bAborted ? 1 : 0);
    Remember();
}

void CXR_ZVOLSearchResult::Remember() const
{
    CXR_ZPlayer* player = GetPlayer();
    // Labels can't be composed without the player's dictionaries, so the record keeps its earlier
    // content.
    if (!player) return;
    s_record.shown = true;
    s_record.rows = 0;
    for (size_t i = 0; i < m_uiShown; ++i) {
        const Row& row = m_aRows[i];
        if (!row.root) continue;
        // Recorded rows are packed: if row 1 is missing from the movie, row 2 lands in slot 1. The
        // picture name below still goes by the page's own index i.
        ShownRow& kept = s_record.row[s_record.rows++];
        kept.number = Shown(row.number, player);
        kept.host = Shown(row.player, player);
        kept.players = Shown(row.players, player);
        kept.event = Shown(row.event, player);
        kept.ready = row.ready && row.ready->IsVisible();
        kept.locked = row.lock && row.lock->IsVisible();
        // A hidden picture is recorded as an empty name, so the record matches what was on the
        // page.
        kept.category = row.category && row.category->IsVisible() ? m_aCategory[i] : std::string();
    }
    s_record.noMatch = m_bNoMatchShown;
    // The label keeps its last text while the panel is hidden, so it is read just when the panel
    // shows.
    s_record.noMatchText = m_bNoMatchShown ? Shown(m_pNoMatchText, player) : std::u16string();
}
