/*
 * Lays out a table row per driver with a text and a medal for each rally, and shows the rallies'
 * flags above the columns. The item names are generated once, and the table's shape built from
 * them is handed to the base class. BindWidgets collects the flags hidden, BindDataRequesters
 * fills the rows, and ReceiveData sets the flags by position: entry i of the collected list takes
 * its flag from column i of the first row.
 */
#include "game/menu/views/ChampionshipOverviewView.h"

#include <cstdio>
#include <cstring>

#include "libs/widget/Bitmap.h"

namespace {

// The item names of the thirteen rallies' columns, made once.
struct RallyColumnNames {
    RallyColumnNames()
    {
        for (uint32_t i = 0; i < ChampionshipOverviewView::kRallies; ++i) {
            std::snprintf(points[i], sizeof points[i], "TXT_track_%02u", i);
            std::snprintf(medals[i], sizeof medals[i], "IMG_PS_track_%02u", i);
        }
    }
    char points[ChampionshipOverviewView::kRallies][16];
    char medals[ChampionshipOverviewView::kRallies][20];
};

// Built on the first call and kept until the program ends, so pointers into its arrays stay valid
// for a shape that keeps them.
const RallyColumnNames& ColumnNames()
{
    static const RallyColumnNames s_names;
    return s_names;
}

StandingsTableView::TableShape OverviewTableShape()
{
    StandingsTableView::TableShape shape;
    shape.texts = {"TXT_num", "TXT_player"};
    shape.images = {"IMG_carBrandBig", "IMG_hot_seat"};
    // Rally i lands at index i + 2 in both lists, after the two leading items: rally 4 has text 6
    // and image 6, and the total closes the texts at index 15.
    for (uint32_t i = 0; i < ChampionshipOverviewView::kRallies; ++i) {
        shape.texts.push_back(ColumnNames().points[i]);
        shape.images.push_back(ColumnNames().medals[i]);
    }
    shape.texts.push_back("TXT_total");
    return shape;
}

} // namespace

ChampionshipOverviewView::ChampionshipOverviewView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : StandingsTableView(movie, name, parent, OverviewTableShape())
{
    m_aFlags.reserve(kRallies);
}

void ChampionshipOverviewView::BindWidgets()
{
    // A second bind starts from an empty list; otherwise the flags would be in it twice.
    m_aFlags.clear();
    Widgets::Widget* current = FindWidget("MOV_current");
    for (uint32_t i = 0; current && i < kRallies; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "MOV_rally%02u", i);
        Widgets::Widget* rally = current->FindChild(name);
        Widgets::Widget* flag = rally ? rally->FindChild("IMG_flag") : nullptr;
        if (!flag) continue;
        flag->SetVisible(false);
        m_aFlags.push_back(flag);
    }
}

void ChampionshipOverviewView::BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context)
{
    StandingsTableView::BindDataRequesters(context);
    FillTable(context, "Controller/Standings", "Results/Standing");
}

void ChampionshipOverviewView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    m_reader.SetContext(context);
    for (size_t i = 0; i < m_aFlags.size(); ++i) {
        char path[80];
        std::snprintf(path, sizeof path, "Controller/Standings/Results/Standing[0]/Columns/Column[%u]/RallyFlag",
                      unsigned(i));
        // Fewer columns than flags: those past them are left as they are.
        if (m_reader.CountRegistryPathResults(path) == 0) continue;
        const char* flag = m_reader.ResolveRegistryPathString(path);
        // A column with an empty name hides its flag, and the texture is set only for a flag that
        // is shown.
        const bool shown = flag && *flag;
        m_aFlags[i]->SetVisible(shown);
        if (auto* image = dynamic_cast<Widgets::Bitmap*>(m_aFlags[i]); image && shown) image->SetTextureByName(flag);
    }
    StandingsTableView::ReceiveData(context);
}
