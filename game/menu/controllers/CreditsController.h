// The credits page: the rows of "Data/credits.xml" scroll upwards without end, 10 blank
// rows between two passes; after each whole pass the game event "WatchAllCredits" goes to
// the unlockables. The page shows a window of rows ("RowsToDisplay": a row or a blank line
// each) and asks for the next or the previous row as it scrolls. While the page is up the
// game music plays its credits track. Published as "Controller".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/dataviews/CreditsRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

class CreditsController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kCreditsControllerType;
    static constexpr const char* kCreditsFile = "Data/credits.xml";
    static constexpr const char* kWatchedEvent = "WatchAllCredits";
    // Blank rows between the last row and the first one of the next pass.
    static constexpr int32_t kGap = 10;
    // The page has 25 lines: more are never published.
    static constexpr int32_t kMaxRowsToDisplay = 25;
    // What a file may hold: rows, entries nested in entries, picture actions of a row.
    static constexpr size_t kMaxRows = 4096;
    static constexpr int32_t kMaxDepth = 16;
    static constexpr size_t kMaxActions = 16;
    // The music track of the credits, and the one the menus play again afterwards.
    static constexpr int32_t kCreditsMusic = 3;
    static constexpr int32_t kMenuMusic = 0;

    // What a credits file gives.
    struct Credits {
        std::vector<CreditsRow> rows; // depth first: an entry, then the entries inside it
        float rowScrollingTime = 1.0f;
    };
    // Reads a credits file. A missing or non-positive "ScrollingTimeRow" reads 1.0 (the page
    // divides by it). False, with the reason (file, element, what was wrong) and `o_credits`
    // untouched, for a file that cannot be read or holds more than the limits above.
    static bool LoadCredits(const char* path, Credits& o_credits, std::string* o_error);

    // Reads "Data/credits.xml" (a refused file is reported and leaves no rows).
    CreditsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                      CMacroController* owner);
    ~CreditsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // "INIT_ROWS_COUNT" (lines on the page), "INIT_INITIAL_FIRST" (the row the first page
    // ends with), "FILL_NEW_ROWS" (true: one row forward, false: one back), "BACK".
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    // The rows in place of the file's (tests and the page's refusals).
    void SetRows(std::vector<CreditsRow> rows);
    const std::vector<CreditsRow>& GetRows() const { return m_rows; }
    const CreditsRowsListPtr& GetRowsToDisplay() const { return m_displayed; }
    int32_t GetFirst() const { return m_iFirst; }
    float GetRowScrollingTime() const { return m_fRowScrollingTime; }
    const std::string& GetLoadError() const { return m_loadError; }

    ZUN_METADATA_DECLARE(CreditsController);

private:
    // The window of rows afresh from the first one; a first row past the last starts the
    // next pass 10 blank rows above row 0 and reports the whole pass watched (credits
    // without a row only wrap: there was nothing to watch).
    void RebuildRows();

    std::vector<CreditsRow> m_rows;
    CreditsRowsListPtr m_displayed;
    float m_fRowScrollingTime = 1.0f;
    int32_t m_iDisplayed = 0;
    int32_t m_iFirst = 0;
    int32_t m_iInitialFirst = 0;
    std::string m_loadError;
    FrontEnd::PublishedNames m_published;
};
