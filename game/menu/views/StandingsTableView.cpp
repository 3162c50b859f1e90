/*
 * Builds, fills and pages one standings table, and offers derived pages helpers for its markers,
 * titles and buttons. The constructor lays the table out from the shape, OnShow gives its items
 * their movie names and adds the pager, and OnObjectEvent offers placed objects to the table
 * before the base sees them. FillTable sends a query's rows through the model to the table and
 * then the pager. CollectMarkers has to run before ColourMarkers, which walks the two lists it
 * fills.
 */
#include "game/menu/views/StandingsTableView.h"

#include <cstdio>
#include <utility>

#include "libs/genericlib/MetadataQuery.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/plixplayer/ColorsDictionary.h"
#include "libs/plixplayer/Player.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_AbstractObjectSet.h"
#include "libs/widget/PTK_TableRow.h"
#include "libs/widget/Plugin.h"

StandingsTableView::StandingsTableView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent,
                                       TableShape shape)
    : DynamicModelView(movie, name, parent),
      m_shape(std::move(shape)),
      m_oPager(nullptr, false, "TXT_page", "TXT_page_of", "BTN_up", "BTN_down", "TXT_pagecount")
{
    // The item counts are the lengths of the name lists, so item i of a row is the one that OnShow
    // names with entry i of the same list. The shape was moved into m_shape, so the parameter must
    // not be read here.
    m_oTable.Setup(m_shape.rows, uint32_t(m_shape.clips.size()), uint32_t(m_shape.texts.size()),
                   uint32_t(m_shape.images.size()), 0, m_shape.layoutFlags, true, m_shape.marker, m_shape.rowPrefix,
                   m_shape.table);
    m_oTable.SetFirstItem(m_shape.initialValue);
    // Every row hidden in all its looks until the standings fill them.
    for (uint32_t r = 0; m_shape.rowsStartHidden && r < m_oTable.GetRowCount(); ++r) {
        // Entries start as null, and the loop below skips those that are still null after the
        // call.
        PTK_TableObjectSet* sets[4] = {};
        const uint32_t count = m_oTable.GetRow(r).GetPresentSets(sets);
        for (uint32_t s = 0; s < count; ++s)
            if (sets[s]) sets[s]->SetVisible(false);
    }
    // Reserved room, not a limit: the lists grow if a page collects more than 16 markers.
    m_aMarkers.reserve(16);
    m_aMarkerNumbers.reserve(16);
}

StandingsTableView::~StandingsTableView()
{
    // The pager is this view's member: the page forgets it before it goes.
    if (m_bPagerAdded) RemovePlugin(&m_oPager);
}

void StandingsTableView::OnShow()
{
    // A page that answers true gets the base's show twice, here and again after the table and
    // pager are set up.
    if (ShowsBaseFirst()) DynamicModelView::OnShow();
    // The shape holds plain pointers and no copies, so the names a page passes in must live as
    // long as the view, as string literals do.
    for (uint32_t c = 0; c < m_shape.clips.size(); ++c) m_oTable.SetWidgetNameInRows(c, m_shape.clips[c]);
    for (uint32_t t = 0; t < m_shape.texts.size(); ++t) m_oTable.SetItemNameInRows(t, m_shape.texts[t]);
    for (uint32_t i = 0; i < m_shape.images.size(); ++i) m_oTable.SetImageNameInRows(i, m_shape.images[i]);
    // The player's name keeps the field's own text kind: label mode 1 is the dynamic text of
    // at most ten glyphs, made for clocks and counters, and cut a driver's name of eleven
    // letters ("Marc Aubert") to its first ten.
    m_oPager.SetTable(&m_oTable);
    // OnShow can run more than once; the flag keeps the pager from being added again and tells the
    // destructor whether there is one to remove.
    if (!m_bPagerAdded) {
        AddPlugin(&m_oPager);
        m_bPagerAdded = true;
    }
    DynamicModelView::OnShow();
    BindWidgets();
}

bool StandingsTableView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    // An object the table takes stops here; the base gets the others.
    if (object && m_oTable.OnOffer(object)) return true;
    return DynamicModelView::OnObjectEvent(object);
}

uint32_t StandingsTableView::NamedColour(const char* name) const
{
    uint32_t argb = kOpaqueWhite;
    CXR_ZPlayer* player = GetPlayer();
    // A failed lookup returns the constant rather than argb, so the result does not depend on what
    // Find leaves there.
    if (!player || !name || !player->GetColorsDictionary().Find(ZUN::CObjectId(name), &argb)) return kOpaqueWhite;
    return argb;
}

void StandingsTableView::FillTable(ZUN::CXR_MetadataRegistryContext* context, const char* standingsPath,
                                   const char* rowPath)
{
    const MetadataQuery page(context);
    MetadataQuery standings;
    MetadataQuery rows;
    // No standings record: the rows come from an empty selection.
    if (page.Select(standingsPath, standings) && standings.GetCount() > 0)
        standings.SelectFromItem(rowPath, rows, 0);
    // Done even when a selection failed: the empty result replaces the previous rows, which would
    // otherwise stay on the page.
    m_oModel.SetQueryResult(rows);
    GetDescription().ApplyTo(m_oModel);
    m_oTable.SetObjectSet(&m_oModel);
    // The refresh waits until the model has both its rows and its columns, and the pager follows
    // once the table has taken them.
    m_oTable.Refresh();
    m_oPager.Revalidate();
}

void StandingsTableView::CollectMarkers(const char* pattern, uint32_t most, const char* numberLabel)
{
    // Cleared before the lookup, so a page without "MOV_current" ends with two empty lists and
    // ColourMarkers does nothing.
    m_aMarkers.clear();
    m_aMarkerNumbers.clear();
    Widgets::Widget* current = FindWidget("MOV_current");
    if (!current) return;
    for (uint32_t i = 0; i < most; ++i) {
        char name[32];
        // The pattern must hold exactly one unsigned conversion, and the name is cut at 31
        // characters. With "%02u", i = 3 looks for a name with "03" in it, and that marker's label
        // gets the number 4.
        std::snprintf(name, sizeof name, pattern, i);
        Widgets::Widget* marker = current->FindChild(name);
        if (!marker) continue;
        m_aMarkers.push_back(marker);
        Widgets::Label* number =
            numberLabel ? dynamic_cast<Widgets::Label*>(marker->FindChild(numberLabel)) : nullptr;
        if (number) {
            TextLib::TextEntry text;
            text.SetNumber(int32_t(i + 1));
            number->SetText(text);
        }
        // A null label is pushed too, so both lists stay equally long and position i means the
        // same marker in each.
        m_aMarkerNumbers.push_back(number);
    }
}

// Works by position in the collected lists. With count 5 and current 2, positions 0 and 1 keep
// their own colours, 2 gets "SKIN", 3 and 4 get "GRAY", and everything from 5 on is hidden.
void StandingsTableView::ColourMarkers(int32_t count, int32_t current)
{
    for (size_t i = 0; i < m_aMarkers.size(); ++i) {
        // The position is widened to a signed type, so a count of zero or below hides every marker
        // instead of wrapping to a large unsigned value.
        const bool shown = count != 1 && int64_t(i) < count;
        m_aMarkers[i]->SetVisible(shown);
        Widgets::Label* number = m_aMarkerNumbers[i];
        if (!shown || !number) continue;
        // Past numbers are reset rather than skipped, because an earlier call may have left them
        // coloured.
        if (int64_t(i) == current) number->SetColor(NamedColour("SKIN"));
        else if (int64_t(i) > current) number->SetColor(NamedColour("GRAY"));
        else number->ResetColorTransform();
    }
}

void StandingsTableView::ShowWidget(const char* name, bool shown)
{
    if (Widgets::Widget* widget = FindWidget(name)) widget->SetVisible(shown);
}

// A missing bar, button group or button gives null, so callers must test the result.
Widgets::Widget* StandingsTableView::FindNavBarButton(const char* name) const
{
    Widgets::Plugin* bar = FindPlugin("NavBar");
    Widgets::Widget* buttons = bar ? bar->FindChildByName("MOV_BTN_NAV") : nullptr;
    return buttons ? buttons->FindChild(name) : nullptr;
}

void StandingsTableView::ShowTitles(const char* titlePath, const char* subtitlePath, const char* logoPath)
{
    const auto text = [this](const char* path, const char* label) {
        auto* shown = dynamic_cast<Widgets::Label*>(FindWidget(label));
        // The cast relies on the path naming a text. A null path, a missing entry or a missing
        // label leaves the shown text as it was.
        const auto* entry = path ? static_cast<const TextLib::TextEntry*>(m_reader.ResolveRegistryPathText(path)) : nullptr;
        if (shown && entry) shown->SetText(*entry);
    };
    text(titlePath, "TXT_title");
    text(subtitlePath, "TXT_subtitle");
    if (!logoPath) return;
    const char* logo = m_reader.ResolveRegistryPathString(logoPath);
    if (auto* image = dynamic_cast<Widgets::Bitmap*>(FindWidget("IMG_rally_logo")); image && logo)
        image->SetTextureByName(logo);
}
