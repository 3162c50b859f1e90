/*
 * Turns chat log entries into wrapped lines and hands them to a list, newest first.
 * LayOutFromTable takes width, font and size from a built table and calls Rebuild, which passes
 * the log's entries to AddEntry one by one; AddNewest does the same for a single new entry.
 * AddEntry wraps the text with WrapText and appends to m_aLines, which GetText then reads from the
 * back. A layout must be set first: with a width of 0 or no session, entries are skipped.
 */
#include "game/online/models/ChatModel.h"

#include "libs/plixplayer/EditText.h"
#include "libs/plixplayer/GfxText.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_Table.h"

#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/SessionChatLog.h"
#include "libs/plixplayer/Font.h"
#include "libs/text/ColourMarkup.h"
#include "libs/text/TextEntry.h"

namespace {

constexpr std::u16string_view kEllipsis = u"...";
// The sender's name and its colon in grey, the message in the text's own colour.
constexpr std::u16string_view kNameColour = u"\u00F7GRAY\u00F7";
constexpr std::u16string_view kMessageColour = u":\u00F7Default\u00F7 ";

} // namespace

ONLINE::OnlineSessionBase* ChatModel::Session() const
{
    if (m_pSession) return m_pSession;
    ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
    return manager ? manager->GetSession() : nullptr;
}

void ChatModel::SetLayout(float width, const CXR_ZFont* font, float size)
{
    m_fLineWidth = width;
    m_pFont = font;
    m_fTextSize = size;
}

float ChatModel::MeasureWidth(std::u16string_view text, const CXR_ZFont* font, float size)
{
    // Without a font every text measures 0 and so fits any width from 0 up: it is then neither
    // wrapped nor cut.
    if (!font || text.empty()) return 0.0f;
    const std::u16string line(text);
    // An empty box keeps the text on one line and, condensed by 1, at its own width.
    CXR_ZRect bounds;
    CXR_ZGfxText::LayoutText(line.c_str(), CXR_ZRect(), font, CXR_ZGfxText::kVTop, CXR_ZGfxText::kHLeft, &bounds,
                             nullptr, nullptr, 1.0f, nullptr, nullptr, size);
    return bounds.right - bounds.left;
}

std::u16string ChatModel::FitTextToWidth(std::u16string_view text, float width, const CXR_ZFont* font, float size)
{
    if (MeasureWidth(text, font, size) <= width) return std::u16string(text);
    std::u16string kept(text);
    std::u16string shown = kept + std::u16string(kEllipsis);
    // The "..." is measured together with the text, so the result fits as a whole. The loop stops
    // at one remaining character even if that is still too wide, so a very small width can be
    // exceeded.
    while (kept.size() > 1 && MeasureWidth(shown, font, size) > width) {
        kept.pop_back();
        shown = kept + std::u16string(kEllipsis);
    }
    return shown;
}

std::vector<std::u16string> ChatModel::WrapText(std::u16string_view text, float width, const CXR_ZFont* font,
                                                uint32_t maxLines, float size)
{
    std::vector<std::u16string> lines;
    std::u16string_view rest = text;
    // Each pass takes one line off the front of `rest`. With room for five characters, "aa bb cc"
    // gives "aa bb", then " cc". Text left after maxLines passes is dropped without a mark. An
    // empty text still gives one empty line.
    while (lines.size() < maxLines) {
        const size_t firstSpace = rest.find(u' ');
        std::u16string_view candidate = rest;
        bool cutShort = false;
        while (MeasureWidth(candidate, font, size) > width) {
            const size_t cut = candidate.rfind(u' ');
            // Only the first word would be left, or there is no space to break at: the
            // line is what fits of the rest, marked with "...", and wrapping ends.
            if (cut == std::u16string_view::npos || cut == firstSpace) {
                cutShort = true;
                break;
            }
            candidate = candidate.substr(0, cut);
        }
        if (cutShort) {
            // `rest` was already too wide for the full width, so with less room it is sure to be
            // cut and to end in "...".
            lines.push_back(FitTextToWidth(rest, width - kEllipsisRoom, font, size));
            break;
        }
        lines.emplace_back(candidate);
        if (candidate.size() == rest.size()) break;
        // The space at the break stays at the front of `rest`, so later lines begin with it and
        // their firstSpace is 0. That is what ends the wrapping when such a line holds one
        // overlong word: the last cut found is at 0, which would leave an empty line.
        rest = rest.substr(candidate.size());
    }
    return lines;
}

void ChatModel::AddEntry(const ONLINE::ChatLine& entry)
{
    if (!CanLayOut()) return;
    // Names and messages come from other players: their colour marks are shown, not obeyed.
    const std::u16string message = TextLib::EscapeColourMarkers(entry.m_sText);
    std::u16string text;
    if (entry.m_bLog) {
        text = message;
    } else {
        // The name is escaped before it is measured, so the width counts what will be drawn. The
        // colour marks are added afterwards and cannot be cut by the name's limit.
        const std::u16string name =
            FitTextToWidth(TextLib::EscapeColourMarkers(entry.m_sSenderName), kNameWidth, m_pFont, m_fTextSize);
        text.append(kNameColour).append(name).append(kMessageColour).append(message);
    }
    for (std::u16string& line : WrapText(text, m_fLineWidth, m_pFont, kMaxEntryLines, m_fTextSize)) m_aLines.push_back(std::move(line));
    // Trimming counts lines, not entries: 40 lines plus a new entry of three make 43, and the
    // three oldest go, even if that leaves part of an old entry behind.
    if (m_aLines.size() > kMaxLines) m_aLines.erase(m_aLines.begin(), m_aLines.end() - long(kMaxLines));
    NotifyListChanged();
}

void ChatModel::Rebuild()
{
    if (!CanLayOut()) return;
    // Cleared after the check above, so without a session or width the old lines stay.
    m_aLines.clear();
    const ONLINE::SessionChatLog& log = Session()->GetChatLog();
    for (size_t i = 0; i < log.GetCount(); ++i)
        if (const ONLINE::ChatLine* entry = log.GetLine(i).Get()) AddEntry(*entry);
    // AddEntry has notified for each entry already; this call also covers an empty log, where the
    // list has just become empty.
    NotifyListChanged();
}

void ChatModel::AddNewest()
{
    if (!CanLayOut()) return;
    // Held while it is laid out: the log may drop it meanwhile.
    const SharedHandle<ONLINE::ChatLine> newest = Session()->GetChatLog().GetLastLine();
    if (const ONLINE::ChatLine* entry = newest.Get()) AddEntry(*entry);
}

bool ChatModel::GetText(int32_t row, uint32_t column, TextLib::TextEntry* out)
{
    if (column != 0 || !out || row < 0 || size_t(row) >= m_aLines.size()) return false;
    // Rows count from the newest line, m_aLines from the oldest: with 5 lines, row 0 reads index 4
    // and row 4 reads index 0.
    out->SetText(std::u16string_view(m_aLines[m_aLines.size() - 1 - size_t(row)]));
    return true;
}

void ChatModel::LayOutFromTable(PTK_Table& table)
{
    Widgets::Label* text = table.IsBuilt() ? table.GetRow(0).GetCell().GetLabel(0) : nullptr;
    CXR_ZPlacedObj* object = text ? text->GetObject() : nullptr;
    // The cast gives null when the placed object is not an edit text; the layout then stays as it
    // was and nothing is rebuilt.
    auto* field = object ? dynamic_cast<CXR_ZEditText*>(object->GetCharacter()) : nullptr;
    if (!field) return;
    CXR_ZRect bounds;
    field->GetBounds(object, &bounds, false);
    SetLayout(bounds.right - bounds.left, field->GetFont(), field->GetTextSize());
    Rebuild();
}
