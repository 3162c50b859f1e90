/*
 * Runs a fixed-length list through a small pool of row widgets with a smooth scroller. OnShow
 * collects the rows and sets the scroller up, but it is updated only after the FRM_NAV_EN label
 * has laid the list out. Key presses and releases go to the scroller first, and OnRowShown fills a
 * row for a given item. Two statics keep the view on show and the number of shows.
 */
#include "game/online/views/OL_FriendsListView.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "game/online/views/OL_ListKeys.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"

namespace {

constexpr const char* kStatusImage = "IMG_status";


void ShowNumber(Widgets::Widget* row, const char* label, int32_t number)
{
    // Does nothing when the row has no label of that name; the row itself must not be null.
    if (auto* text = dynamic_cast<Widgets::Label*>(row->FindChild(label))) {
        TextLib::TextEntry shown;
        shown.SetNumber(number);
        text->SetText(shown);
    }
}

} // namespace

const OL_FriendsListView* OL_FriendsListView::s_pShown = nullptr;
int32_t OL_FriendsListView::s_iShown = 0;

OL_FriendsListView::OL_FriendsListView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : OL_BaseView(movie, name, parent)
{
}

OL_FriendsListView::~OL_FriendsListView()
{
    // Cleared only if it still points here, so an older view going away does not wipe out a newer
    // one's entry.
    if (s_pShown == this) s_pShown = nullptr;
}

void OL_FriendsListView::OnShow()
{
    OL_BaseView::OnShow();
    std::vector<Widgets::Widget*> pool;
    for (int32_t i = 0; i < kRowCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, kRowName, i);
        m_apRows[size_t(i)] = FindWidget(name);
        // The pool holds only the rows that were found, so its indexes can differ from those of
        // m_apRows, which keeps a null for each missing row.
        if (m_apRows[size_t(i)]) pool.push_back(m_apRows[size_t(i)]);
    }
    if (Widgets::Widget* panel = FindWidget(kNoFriendsPanel)) panel->SetVisible(false);
    Widgets::SmoothScroller::Configuration settings;
    settings.visibleCount = kVisibleRows;
    settings.unused0 = 0;
    settings.unused1 = 1;
    settings.itemsBefore = 3;
    settings.itemsAfter = 1;
    settings.orientation = 1;
    settings.selectionMode = true;
    // Holds Update back until the navigation label comes, since the rows are not yet placed.
    m_bScrollEnabled = false;
    m_scroller.Setup(pool, kEntryCount, settings, this);
    s_pShown = this;
    ++s_iShown;
}

void OL_FriendsListView::OnDetach()
{
    OL_BaseView::OnDetach();
    m_bScrollEnabled = false;
    if (s_pShown == this) s_pShown = nullptr;
}

int32_t OL_FriendsListView::OnFrameLabel(const char* label)
{
    const int32_t result = OL_BaseView::OnFrameLabel(label);
    // The rows are placed by now: the list takes their spacing and lays its entries out.
    if (label && std::string_view(label) == "FRM_NAV_EN") {
        m_scroller.Layout();
        m_bScrollEnabled = true;
    }
    return result;
}

void OL_FriendsListView::Update(float dt)
{
    OL_BaseView::Update(dt);
    if (m_bScrollEnabled) m_scroller.Update(dt);
}

bool OL_FriendsListView::OnInputPress(const SInputMessage& message)
{
    // A key the scroller takes returns false here and never reaches the base; OnInputRelease does
    // the same with the pressed flag off.
    if (OL_ListKeys::Scroll(m_scroller, message.code, true)) return false;
    return OL_BaseView::OnInputPress(message);
}

bool OL_FriendsListView::OnInputRelease(const SInputMessage& message)
{
    if (OL_ListKeys::Scroll(m_scroller, message.code, false)) return false;
    return OL_BaseView::OnInputRelease(message);
}

int32_t OL_FriendsListView::OnTransition(CXR_ZTransitionSlot& slot)
{
    const int32_t result = OL_BaseView::OnTransition(slot);
    // The base still handles the slot first; for this name its result is then replaced by 0.
    if (PlixName::EqualNoCase(slot.name, "INVITE_FRIEND")) return 0;
    return result;
}

void OL_FriendsListView::OnRowShown(int32_t item, Widgets::Widget* row)
{
    if (!row) return;
    ShowNumber(row, "TXT_player", item + 1);
    ShowNumber(row, "TXT_status", item + 1);
    // Items count from 0 and labels from 1: item 3 shows 4 and, being odd, takes the ready
    // texture.
    const char* texture = item % 2 == 0 ? kNotReadyTexture : kReadyTexture;
    if (auto* status = dynamic_cast<Widgets::Bitmap*>(row->FindChild(kStatusImage))) {
        status->SetVisible(true);
        status->SetTextureByName(texture);
    }
    if (Widgets::Widget* load = row->FindChild("MOV_load")) load->SetVisible(true);
    // Keeps the highest item shown so far with its texture; scrolling back does not lower it.
    if (item > m_iFurthest) {
        m_iFurthest = item;
        m_pFurthestTexture = texture;
    }
}
