// The search results page's list: its ten rows "BTN_row00" to "BTN_row09", each with the
// match's place "TXT_num", its host "TXT_player", its players of its room "TXT_players", its
// rally and stage "TXT_event", its category's picture "IMG_category", and the marks "IMG_ready" (its race runs) and "IMG_lock"
// (its content packs are not all installed here, so the host refuses the join). Rows past
// the matches are hidden, and "MOV_no_match" with "TXT_nomatch" tells when the search found
// none (or was given up). The rows follow "Controller/SearchResults"; the list tells of a
// running search itself (no row), not with the shared wait dialog.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/online/OL_BaseView.h"

namespace DataView {
struct OLSearchResults;
}
namespace Widgets {
class Bitmap;
class Label;
} // namespace Widgets

inline constexpr ZUN::TypeDescriptor kCXR_ZVOLSearchResultTypeDescriptor{"CXR_ZVOLSearchResult",
                                                                          &kOL_BaseViewTypeDescriptor};

class CXR_ZVOLSearchResult : public OL_BaseView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCXR_ZVOLSearchResultTypeDescriptor;
    static constexpr size_t kRows = 10;
    static constexpr const char* kRowFormat = "BTN_row%02d";
    static constexpr const char* kNoMatchPanel = "MOV_no_match";

    // One row's parts (any may be missing from the movie).
    struct Row {
        Widgets::Widget* root = nullptr;
        Widgets::Label* number = nullptr;
        Widgets::Label* player = nullptr;
        Widgets::Label* players = nullptr;
        Widgets::Label* event = nullptr;
        Widgets::Bitmap* ready = nullptr;
        Widgets::Bitmap* lock = nullptr;
        Widgets::Bitmap* category = nullptr;
    };

    // What the list showed last, as the player reads it, kept after the page leaves.
    struct ShownRow {
        std::u16string number;
        std::u16string host;
        std::u16string players;
        std::u16string event;
        // The category picture's name (empty: none shown).
        std::string category;
        bool ready = false;
        bool locked = false;
    };
    struct Record {
        bool shown = false;
        size_t rows = 0;
        ShownRow row[kRows];
        bool noMatch = false;
        // The panel's text as read (empty when the panel is not shown).
        std::u16string noMatchText;
    };

    CXR_ZVOLSearchResult(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~CXR_ZVOLSearchResult() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The rows are found and shown empty.
    void OnShow() override;
    void OnDetach() override;
    // "Controller/SearchResults".
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // The rows of `results` (null: none, the list being retrieved).
    void Show(const DataView::OLSearchResults* results);

    const Row& GetRow(size_t row) const { return m_aRows[row < kRows ? row : 0]; }
    // The rows showing matches now.
    size_t GetShownCount() const { return m_uiShown; }
    bool IsNoMatchShown() const { return m_bNoMatchShown; }
    // The list shown now (null when none), for the run's report.
    static const CXR_ZVOLSearchResult* GetShown() { return s_pShown; }
    static const Record& GetRecord() { return s_record; }

private:
    // The rows shown now become the record (when the page has its movie's player).
    void Remember() const;

    Row m_aRows[kRows];
    // The category picture each row shows.
    std::string m_aCategory[kRows];
    Widgets::Widget* m_pNoMatch = nullptr;
    Widgets::Label* m_pNoMatchText = nullptr;
    size_t m_uiShown = 0;
    bool m_bNoMatchShown = false;
    bool m_bAborted = false;
    static const CXR_ZVOLSearchResult* s_pShown;
    static Record s_record;
};
