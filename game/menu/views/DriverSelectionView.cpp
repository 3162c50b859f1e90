/*
 * Drives the driver page's information panel by caching pointers into the movie's clips and
 * refilling them from the page data. BindDataRequesters sets up the rows of the party, OnShow then
 * finds the panel's parts and registers with the parent's carousel, and ReceiveData writes the
 * turn and the highlighted card into whatever was found. A carousel step reaches OnNotify, which
 * restarts a clock that Update runs down before replaying the panel. Each cached pointer may be
 * null, since a movie can lack a part, so uses are guarded.
 */
#include "game/menu/views/DriverSelectionView.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/dataviews/VehicleRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/TableRecords.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Button.h"
#include "libs/widget/DynamicMenuBar.h"
#include "libs/widget/Label.h"
#include "libs/widget/NavBarView.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/ProgressBar.h"

namespace {

// A null parent, a missing child and a child of another class all give null. Lookups can therefore
// be chained on an earlier result without a test in between.
template <typename W>
W* Part(Widgets::Widget* parent, const char* name)
{
    return parent ? dynamic_cast<W*>(parent->FindChild(name)) : nullptr;
}

// With a null texture name the bitmap keeps the picture it already has.
void Picture(Widgets::Bitmap* bitmap, const char* texture)
{
    if (bitmap && texture) bitmap->SetTextureByName(texture);
}

// The largest 64-bit value has 20 digits, so 24 characters hold it with its terminator. The output
// is plain ASCII digits, which is why widening them one by one gives valid UTF-16.
std::u16string DriverDecimal(unsigned long long value)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%llu", value);
    return std::u16string(buffer, buffer + std::strlen(buffer));
}

} // namespace

DriverSelectionView::DriverSelectionView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : View(movie, name, parent)
{
}

DriverSelectionView::~DriverSelectionView()
{
    // Deleted with its page, the page has already freed its plug-ins, the carousel among
    // them: only a panel deleted on its own leaves the bar's observers.
    if (GetParentView()) ForgetMenuBar();
}

// Can be called repeatedly: clearing the pointer makes a second call do nothing, and OnNotify then
// no longer matches the old bar.
void DriverSelectionView::ForgetMenuBar()
{
    if (m_pMenuBar) m_pMenuBar->RemoveObserver(this);
    m_pMenuBar = nullptr;
}

void DriverSelectionView::BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context)
{
    // The old pointers and count are dropped first, so a bind that finds no party leaves ShowTurn
    // with no rows to touch.
    m_players = Players();
    if (m_reader.GetContext() != context) m_reader.SetContext(context);
    // Without a context the party counts as 0, which hides all three clips below and skips the row
    // set-up. A party of 3 hides the clips for 2 and 4.
    const int32_t n = context ? m_reader.ResolveRegistryPathInt("Controller/NumberOfPlayers") : 0;
    // The other parties' rows stay out of sight (the movie shows all three).
    for (int32_t k = 2; k <= kMaxPlayers; ++k)
        if (k != n)
            if (Widgets::Widget* other = FindWidget(("MOV_" + std::to_string(k) + "_player").c_str()))
                other->SetVisible(false);
    if (n >= 2 && n <= kMaxPlayers) {
        const std::string clip = "MOV_" + std::to_string(n) + "_player";
        m_players.clip = FindWidget(clip.c_str());
        if (m_players.clip) {
            m_players.clip->SetVisible(true);
            // Set only once the clip is found, since ShowTurn trusts this count when it walks the
            // rows.
            m_players.count = n;
            for (int32_t i = 0; i < n; ++i) {
                // The single leading zero is enough because i stops at 3, giving "00" to "03".
                const std::string index = "0" + std::to_string(i);
                PlayerRow& row = m_players.rows[i];
                row.lit = Part<Widgets::Widget>(m_players.clip, ("MOV_player" + index).c_str());
                row.dimmed = Part<Widgets::Widget>(m_players.clip, ("MOV_player_dis" + index).c_str());
                const DB::PlayerConfig* config = DB::FindPlayerConfigByNumber(i);
                // Both faces get the same name and picture here, so a change of turn only has to
                // switch which one is visible.
                for (Widgets::Widget* face : {row.lit, row.dimmed}) {
                    auto* name = Part<Widgets::Label>(face, "TXT_player");
                    auto* picture = Part<Widgets::Bitmap>(face, "IMG_sponsor2");
                    if (name) {
                        if (config) name->SetText(config->m_Name);
                        name->SetVisible(true);
                    }
                    if (picture) {
                        // A player without a configuration or icon keeps the movie's own picture,
                        // which is still made visible.
                        if (config && !config->m_szIcon.empty()) picture->SetTextureByName(config->m_szIcon.c_str());
                        picture->SetVisible(true);
                    }
                }
            }
        }
    }
    // Looked up on the whole view and for any party size, not inside the party's clip.
    m_players.ready = FindWidget("MOV_ready");
    m_players.readyDimmed = FindWidget("MOV_ready_dis");
    View::BindDataRequesters(context);
}

void DriverSelectionView::OnShow()
{
    View::OnShow();
    m_info = Info();
    // If the clip is missing, info is null and each Part call below yields null, leaving the panel
    // blank of data but harmless to update.
    Widgets::Widget* info = m_info.clip = FindWidget(kInfoClip);
    if (Widgets::Widget* driver = Part<Widgets::Widget>(info, "MOV_driver_sel")) {
        m_info.name = Part<Widgets::Label>(driver, "TXT_name");
        m_info.flag = Part<Widgets::Bitmap>(driver, "IMG_flag");
    }
    // Driver and co-driver both name their flag "IMG_flag", so each must be looked up inside its
    // own clip to get the right one.
    if (Widgets::Widget* coDriver = Part<Widgets::Widget>(info, "MOV_codriver_sel")) {
        m_info.coName = Part<Widgets::Label>(coDriver, "TXT_coname");
        m_info.coFlag = Part<Widgets::Bitmap>(coDriver, "IMG_flag");
    }
    m_info.category = Part<Widgets::Bitmap>(info, "IMG_category");
    m_info.number = Part<Widgets::Label>(info, "TXT_num_car");
    m_info.team = Part<Widgets::Label>(info, "TXT_team_name");
    m_info.extra = Part<Widgets::Widget>(info, "MOV_info_extra");
    m_info.power = Part<Widgets::Label>(info, "TXT_power");
    m_info.acceleration = Part<Widgets::Label>(info, "TXT_acceler");
    m_info.traction = Part<Widgets::Label>(info, "TXT_traction");
    m_info.carName = Part<Widgets::Label>(info, "TXT_car_name");
    m_info.ratingTitle = Part<Widgets::Label>(info, "TXT_title_rating");
    m_info.brand = Part<Widgets::Bitmap>(info, "IMG_car_brand_pic");
    m_info.rating = Part<Widgets::ProgressBar>(info, "MOV_bar_rating");
    if (m_info.rating) m_info.rating->SetRange(kRatingMin, kRatingMax);
    // Leaves the bar registered by an earlier showing before the pointer is set again; otherwise a
    // repeated OnShow could register the view twice.
    ForgetMenuBar();
    m_navBar = NavBar();
    if (View* parent = GetParentView()) {
        // The bar is remembered only if AddObserver accepted the view, so ForgetMenuBar removes
        // only a registration that was made.
        if (auto* bar = dynamic_cast<Widgets::DynamicMenuBar*>(parent->FindPlugin(kMenuBarName)))
            if (bar->AddObserver(this)) m_pMenuBar = bar;
        // A nav bar of the page's own (the menus' shared nav bar is a page of its own).
        for (size_t i = 0; i < parent->GetChildViewCount(); ++i) {
            const auto* navView = dynamic_cast<const Widgets::NavBarView*>(parent->GetChildView(i));
            const Widgets::Plugin* navBar = navView ? navView->FindPlugin("NavBar") : nullptr;
            // Nav bar views without a "NavBar" plug-in are passed over; the first one that has it
            // is used and ends the search.
            if (!navBar) continue;
            m_navBar.scrolling = dynamic_cast<Widgets::Label*>(navBar->FindChildByName("TXT_scrolling"));
            if (Widgets::Widget* buttons = navBar->FindChildByName("MOV_BTN_NAV"))
                m_navBar.confirm = Part<Widgets::Button>(buttons, "PCBTN_confirm");
            break;
        }
    }
    // Showing the panel counts as a step of the carousel: it plays once kReplayDelay has passed.
    m_bPending = true;
    m_fElapsed = 0.0f;
}

// Turns count from 0, and a turn equal to the party's size means all have chosen. With 3 players,
// turn 1 lights row 1 and dims rows 0 and 2; turn 3 dims all the rows and shows the ready clip.
void DriverSelectionView::ShowTurn(int32_t selectable, int32_t players)
{
    for (int32_t i = 0; i < m_players.count; ++i) {
        if (m_players.rows[i].lit) m_players.rows[i].lit->SetVisible(selectable == i);
        if (m_players.rows[i].dimmed) m_players.rows[i].dimmed->SetVisible(selectable != i);
    }
    if (m_players.ready) m_players.ready->SetVisible(selectable == players);
    if (m_players.readyDimmed) m_players.readyDimmed->SetVisible(selectable != players);
    // A single player leaves here, so the nav bar's texts stay as they were.
    if (players <= 1) return;
    static constexpr const char* kTurnTexts[kMaxPlayers] = {
        "SCROLL_BAR_DRIVER_SELECTION_ONE", "SCROLL_BAR_DRIVER_SELECTION_TWO", "SCROLL_BAR_DRIVER_SELECTION_THREE",
        "SCROLL_BAR_DRIVER_SELECTION_FOUR"};
    // Every player has chosen (the turn past the last player): the next press confirms.
    if (selectable >= players) {
        if (m_navBar.confirm) m_navBar.confirm->SetTextById("PROCEED", 0);
        if (m_navBar.scrolling) m_navBar.scrolling->SetTextById("SCROLL_BAR_DRIVER_SELECTION_CONFIRM", 0);
        return;
    }
    if (m_navBar.scrolling && selectable >= 0 && selectable < kMaxPlayers)
        m_navBar.scrolling->SetTextById(kTurnTexts[selectable], 0);
    if (m_navBar.confirm) m_navBar.confirm->SetTextById("CONFIRM", 0);
}

void DriverSelectionView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    if (m_reader.GetContext() != context) m_reader.SetContext(context);
    if (context) {
        const int32_t selectable = m_reader.ResolveRegistryPathInt("Controller/CurrentSelectable");
        const int32_t players = m_reader.ResolveRegistryPathInt("Controller/NumberOfPlayers");
        ShowTurn(selectable, players);
        const int32_t current = m_reader.ResolveRegistryPathInt("Controller/CurrentDriver");
        const char* query = m_reader.ResolveRegistryPathString("Controller/MenuBarQuery");
        // Assigning a null pointer to a std::string is undefined, so a missing query becomes an
        // empty one, which the test below treats as no card.
        m_driversQuery.assign(query ? query : "");
        // The cast is unchecked: the query must yield DriverChoice items. A negative index is
        // refused first because as size_t it would become huge.
        const auto* card = current >= 0 && !m_driversQuery.empty()
                               ? static_cast<const DataView::DriverChoice*>(
                                     m_reader.ResolveRegistryPathItem(m_driversQuery.c_str(), size_t(current)))
                               : nullptr;
        // When no card is found the panel keeps the last driver shown.
        if (card) {
            const DataView::Driver& driver = card->Driver;
            const DataView::Vehicle& car = driver.Car;
            if (m_info.name) m_info.name->SetText(driver.Name);
            Picture(m_info.flag, driver.Nation.Logo);
            if (m_info.coName) m_info.coName->SetText(driver.CoDriverName);
            Picture(m_info.coFlag, driver.CoDriverNation.Logo);
            if (m_info.category) {
                Picture(m_info.category, car.Category.Logo);
                m_info.category->SetVisible(true);
            }
            if (m_info.number) {
                TextLib::TextEntry number;
                // Going through 32 bits first keeps a negative number from being sign-extended to
                // 64 bits and printed with 20 digits.
                number.SetText(std::u16string_view(DriverDecimal((unsigned long long)(uint32_t)driver.Number)));
                m_info.number->SetText(number);
            }
            if (m_info.team) m_info.team->SetText(driver.TeamName);
            if (m_info.power) {
                m_info.power->SetTextById("CAR_POWER_PARAM", 0);
                m_info.power->SetTextParameter(u"cv", DriverDecimal(uint32_t(car.Power.CV)).c_str());
                m_info.power->SetTextParameter(u"rpm", DriverDecimal(uint32_t(car.Power.RPM)).c_str());
            }
            if (m_info.traction) {
                m_info.traction->SetTextById("CAR_TRACTION_PARAM", 0);
                m_info.traction->SetParamEntry(u"wheels", car.Traction);
            }
            if (m_info.carName) m_info.carName->SetText(car.Name);
            if (m_info.ratingTitle) m_info.ratingTitle->SetTextById("TITLE_RATING", 0);
            // The fraction is cut off, so 7.9 shows as 7. Zero, negative and NaN ratings all fail
            // the comparison and give 0, which avoids the undefined conversion of a negative float
            // to unsigned.
            if (m_info.rating) m_info.rating->SetValue(car.OverallBar > 0.0f ? uint32_t(car.OverallBar) : 0u);
            if (m_info.brand) {
                Picture(m_info.brand, car.LogoPic);
                m_info.brand->SetVisible(true);
            }
        }
    }
    View::ReceiveData(context);
}

// Every step restarts the clock, but only the first of a quick run rewinds the clip. With steps at
// 0, 0.3 and 0.6 s, the replay comes at about 1.0 s.
void DriverSelectionView::OnNotify(IObject* source, int32_t event, uintptr_t /*argument*/)
{
    if (source != m_pMenuBar || event != Widgets::DynamicMenuBar::kStepped) return;
    m_fElapsed = 0.0f;
    if (m_bPending) return;
    m_bPending = true;
    if (m_info.clip) m_info.clip->RewindAnimation();
}

// Idle unless a replay is pending. With frames of 0.25 s the first leaves 0.25, below the delay,
// and the second reaches 0.5 and plays.
void DriverSelectionView::Update(float dt)
{
    if (!m_bPending) return;
    m_fElapsed += dt;
    if (m_fElapsed < kReplayDelay) return;
    // After the rest the panel plays from its first frame.
    if (m_info.clip) {
        m_info.clip->GoToFrame(0);
        m_info.clip->PlayLabel(nullptr);
    }
    // Cleared even when there is no clip, so the wait ends and the next step can start a new one.
    m_bPending = false;
    m_fElapsed = 0.0f;
}
