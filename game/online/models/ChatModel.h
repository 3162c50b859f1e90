// The chat lines of the online session as a list of rows: each entry of the session's chat
// log is laid out once, into at most three lines of the row's width in the row's font
// (the sender's name in grey, the message after it), and the newest line is row 0. The
// lobby's chat, the chat dialog and the online overlay's chat table show it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "libs/widget/PTK_ListModel.h"

class CXR_ZFont;
class PTK_Table;

namespace ONLINE {
class OnlineSessionBase;
struct ChatLine;
}

class ChatModel : public PTK_ListModel {
public:
    // Lines kept; the oldest go first.
    static constexpr size_t kMaxLines = 40;
    // Lines one entry may take; the rest of a longer message is dropped.
    static constexpr uint32_t kMaxEntryLines = 3;
    // The width a sender's name may take before it is cut with "...".
    static constexpr float kNameWidth = 140.0f;
    // Room kept for the "..." of a first word too long for its line.
    static constexpr float kEllipsisRoom = 20.0f;

    // `session`: the session whose log is shown (none: the online manager's current one).
    explicit ChatModel(ONLINE::OnlineSessionBase* session = nullptr) : m_pSession(session) {}

    // The width of a row's text, its font (not owned; the row's text object keeps it) and
    // the size its glyphs are drawn at (the row's text's GetTextSize). Nothing is laid out
    // while the width is 0.
    void SetLayout(float width, const CXR_ZFont* font, float size = 1.0f);
    float GetLineWidth() const { return m_fLineWidth; }
    const CXR_ZFont* GetFont() const { return m_pFont; }
    float GetTextSize() const { return m_fTextSize; }

    // Every entry of the session's log again, oldest first.
    void Rebuild();
    // The width and font of the first row's text of a chat table, then Rebuild; nothing
    // while the row's text is not placed.
    void LayOutFromTable(PTK_Table& table);
    // The log's newest entry, added to the lines.
    void AddNewest();
    // One entry laid out and appended (nothing without a session or a width).
    void AddEntry(const ONLINE::ChatLine& entry);

    size_t GetLineCount() const { return m_aLines.size(); }
    // 0 is the oldest line.
    const std::u16string& GetLine(size_t index) const { return m_aLines[index]; }

    int32_t GetFirst() const override { return 0; }
    int32_t GetLast() const override { return int32_t(m_aLines.size()) - 1; }
    int32_t HasTextColumns() const override { return 1; }
    // Row r shows the r-th newest line.
    bool GetText(int32_t row, uint32_t column, TextLib::TextEntry* out) override;

    // The width of a text laid out on one line in a font at a size, as the row's text draws
    // it (the text layout's own measure); colour marks take no room. No font: 0.
    static float MeasureWidth(std::u16string_view text, const CXR_ZFont* font, float size = 1.0f);
    // The text when it fits; else the text with "..." after as many of its characters as
    // fit (one character at least).
    static std::u16string FitTextToWidth(std::u16string_view text, float width, const CXR_ZFont* font,
                                         float size = 1.0f);
    // Breaks the text at spaces into at most `maxLines` lines of the width. A first word
    // too long for its line, and a remainder without a space that is too long, end the
    // wrapping cut with "...".
    static std::vector<std::u16string> WrapText(std::u16string_view text, float width, const CXR_ZFont* font,
                                                uint32_t maxLines = kMaxEntryLines, float size = 1.0f);

private:
    ONLINE::OnlineSessionBase* Session() const;
    bool CanLayOut() const { return m_fLineWidth != 0.0f && Session(); }

    ONLINE::OnlineSessionBase* m_pSession;
    float m_fLineWidth = 0.0f;
    const CXR_ZFont* m_pFont = nullptr;
    float m_fTextSize = 1.0f;
    std::vector<std::u16string> m_aLines;
};
