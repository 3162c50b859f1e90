// What the standings and results pages share: one table of a fixed number of rows filled
// from the controller's standings record through the page's column description, its pager
// ("TXT_page", "TXT_page_of", "BTN_up", "BTN_down", "TXT_pagecount"), and the markers of the
// event's stages or rallies under "MOV_current", coloured by where the event stands: the
// running one "SKIN", those still to come "GRAY", those past in their own colours. Colours
// come from the UI's named colour table (opaque white for a name it lacks).
#pragma once
#include <cstdint>
#include <vector>

#include "game/menu/views/RegistryPathReader.h"
#include "libs/widget/DynamicMetadataModel.h"
#include "libs/widget/DynamicModelView.h"
#include "libs/widget/PTK_PagedTable.h"
#include "libs/widget/PTK_Table.h"

namespace Widgets {
class Label;
} // namespace Widgets

class StandingsTableView : public Widgets::DynamicModelView {
public:
    // The table a page builds: rows, the clip, text and image items of each row with the
    // movie-object names they bind (by item index), its layout flags and first row value,
    // the player's own row marker, the row prefix and the table object.
    struct TableShape {
        uint32_t rows = 8;
        std::vector<const char*> clips;
        std::vector<const char*> texts;
        std::vector<const char*> images;
        uint32_t layoutFlags = 4;
        int32_t initialValue = 0;
        const char* marker = "MOV_your_pos";
        const char* rowPrefix = "MOV_pos";
        const char* table = "MOV_table";
        // Whether the rows start hidden in every look (all pages but the championship's).
        bool rowsStartHidden = true;
    };
    static constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

    StandingsTableView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent, TableShape shape);
    ~StandingsTableView() override;

    // Names the row items, attaches the pager and adds it to the page, then the page's own
    // widgets (BindWidgets).
    void OnShow() override;
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;

    // A colour by name from the UI's named colour table; opaque white when it has none.
    uint32_t NamedColour(const char* name) const;

    PTK_Table& GetTable() { return m_oTable; }
    Widgets::DynamicMetadataModel& GetModel() { return m_oModel; }
    PTK_PagedTable& GetPager() { return m_oPager; }
    const TableShape& GetShape() const { return m_shape; }
    // The markers found under "MOV_current" (missing ones skipped) and their number labels.
    const std::vector<Widgets::Widget*>& GetMarkers() const { return m_aMarkers; }
    const std::vector<Widgets::Label*>& GetMarkerNumbers() const { return m_aMarkerNumbers; }

protected:
    // The page's other widgets, after the table and the base's show.
    virtual void BindWidgets() {}
    // Whether OnShow runs the base's show before the table as well (the rally standings).
    virtual bool ShowsBaseFirst() const { return false; }

    // The rows: `standingsPath` run in the page data, `rowPath` run from its first result;
    // the model takes them with the page's columns and the pager refreshes its page.
    void FillTable(ZUN::CXR_MetadataRegistryContext* context, const char* standingsPath, const char* rowPath);
    // The markers "MOV_current"/`pattern` (a "%02u" index) from 0 below `most`, each with
    // its `numberLabel` child numbered from 1 (when a number label is named).
    void CollectMarkers(const char* pattern, uint32_t most, const char* numberLabel);
    // Hides every marker when there is one stage or from `count` on; colours the number of
    // the one at `current` "SKIN", later ones "GRAY", earlier ones their own.
    void ColourMarkers(int32_t count, int32_t current);
    // Shows or hides a widget of the page by name, when it has it.
    void ShowWidget(const char* name, bool shown);
    // A button of the page's nav bar: under the "NavBar" plug-in's "MOV_BTN_NAV" child.
    Widgets::Widget* FindNavBarButton(const char* name) const;
    // The texts and logo of a standings record's rally: the title from `titlePath`, the
    // subtitle from `subtitlePath` (either may be null), and "IMG_rally_logo" from
    // `logoPath` (left as it is when the record names none).
    void ShowTitles(const char* titlePath, const char* subtitlePath, const char* logoPath);

    FrontEnd::RegistryPathReader m_reader;

private:
    TableShape m_shape;
    Widgets::DynamicMetadataModel m_oModel;
    PTK_Table m_oTable;
    PTK_PagedTable m_oPager;
    bool m_bPagerAdded = false;
    std::vector<Widgets::Widget*> m_aMarkers;
    std::vector<Widgets::Label*> m_aMarkerNumbers;
};
