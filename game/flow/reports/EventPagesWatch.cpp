/*
 * Samples the event's menu pages once a frame and keeps the readings as finished text for Print.
 * OnFrame walks the layers, recognises the shown pages by dynamic type and passes them to the Read
 * methods. Some readings are overwritten each time, others are lists that grow only when the text
 * differs from the last entry, and the race menu's turns depend on two flags that EndFrame must
 * hand over once a frame. An empty reading tells Print that the page was never seen.
 */
#include "game/flow/reports/EventPagesWatch.h"

#include <algorithm>

#include "fsm/LayerManager.h"
#include "fsm/ViewLayer.h"
#include "game/flow/reports/InRacePagesWatch.h"
#include "game/flow/reports/PlayerPictureReading.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/NationListController.h"
#include "game/menu/controllers/PauseDialogController.h"
#include "game/menu/controllers/RaceMenuController.h"
#include "game/menu/views/CalendarSelectionView.h"
#include "game/menu/views/PauseStaticMenuBarView.h"
#include "game/menu/views/RaceMenuInfoBarView.h"
#include "game/menu/views/TimeAttackStaticMenuBarView.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/DynamicMenuBar.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/DynamicMenuBarView.h"
#include "libs/widget/PTK_ListModel.h"
#include "libs/widget/Label.h"
#include "libs/widget/Switch.h"
#include "ui/render/TextureManager.h"

namespace {

std::string LabelText(const Widgets::Label* label, const Widgets::View& page)
{
    // A label the page lacks reads as "-", so its place in the line stays visible.
    return label ? InRacePagesWatch::Shown(label->GetText(), page.GetPlayer()) : std::string("-");
}

} // namespace

void EventPagesWatch::OnFrame()
{
    if (!Layers::LayerManager::HasInstance()) {
        // The frame must be closed here too: otherwise a race menu that comes up after this gap
        // would overwrite the previous turn instead of starting a new one.
        EndFrame();
        return;
    }
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    // The rally logo the pause page names, for the bar beside it.
    const char* rallyLogo = nullptr;
    // Only remembered during the walk, because the controller that names the rally's logo may sit
    // at a later position than the bar.
    const PauseStaticMenuBarView* pauseBar = nullptr;
    for (int32_t position = 0; position < Layers::kLayerCount; ++position) {
        const Layers::ViewLayer* layer = layers->GetCurrent().Get(position);
        const Widgets::View* page = layer ? layer->GetPage() : nullptr;
        // A page on a layer in any other state is passed over, so a race menu there counts as
        // absent for this frame.
        if (!page || layer->GetLayerState() != Layers::ViewLayer::kShown) continue;
        if (const auto* calendar = dynamic_cast<const CalendarSelectionView*>(page))
            ReadCalendar(*calendar);
        else if (const auto* menu = dynamic_cast<const RaceMenuInfoBarView*>(page)) {
            ReadRaceMenu(*menu);
            // The driver number comes from the controller, not the page, so a race menu under
            // another controller updates its line but adds no turn.
            if (const auto* turn = dynamic_cast<const RaceMenuController*>(layer->GetController()))
                ReadRaceMenuTurn(turn->GetMenuData().DriverNumber, *menu);
        }
        else if (const auto* bar = dynamic_cast<const PauseStaticMenuBarView*>(page))
            pauseBar = bar;
        else if (const auto* attack = dynamic_cast<const TimeAttackStaticMenuBarView*>(page))
            ReadTimeAttackBar(*attack);
        // Tested apart from the page chain above, since it looks at the controller whatever the
        // page's type. If several layers match, the last one's logo is used.
        if (const auto* pause = dynamic_cast<const PauseDialogController*>(layer->GetController()))
            rallyLogo = pause->GetRallyBigLogo();
        // This page is recognised by its controller. Without a menu bar page or the bar's data the
        // earlier reading stays.
        if (dynamic_cast<const NationListController*>(layer->GetController()))
            if (const auto* list = dynamic_cast<const Widgets::DynamicMenuBarView*>(page))
                if (auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>()) {
                    Widgets::DynamicMenuBar* menu = list->GetMenuBar();
                    // A view without its menu bar passes no cells and focus -1, which reads as 0
                    // shown and "focus none".
                    ReadNationList(*bar, menu ? menu->GetTable().GetModel() : nullptr,
                                   menu ? menu->GetSelectedIndex() : -1);
                }
    }
    // A null name becomes "", which ReadPauseBar takes as a rally without a logo.
    if (pauseBar) ReadPauseBar(*pauseBar, rallyLogo ? rallyLogo : "");
    EndFrame();
}

std::string EventPagesWatch::DescribePicture(const std::string& texture, const Widgets::Bitmap* image)
{
    // Tested before the name, so a page without the image reads "missing" even when no name is
    // set.
    if (!image) return "missing";
    if (texture.empty()) return "none";
    return texture + (image->GetTextureRef().GetEntry() ? " held" : " not held");
}

void EventPagesWatch::ReadCalendar(const CalendarSelectionView& page)
{
    int32_t shown = 0;
    for (int32_t row = 0; row < CalendarSelectionView::kRows; ++row)
        if (const Widgets::Switch* rowSwitch = page.GetRow(row); rowSwitch && rowSwitch->IsVisible()) ++shown;
    m_sCalendar = std::to_string(shown) + " of " + std::to_string(CalendarSelectionView::kRows) + " rows shown";
    const Widgets::Bitmap* mark = page.GetOfficialMark();
    const char* state = !mark ? "missing" : mark->IsVisible() ? "shown" : "hidden";
    // Compared with the last entry only, so a state that returns is listed again: shown, shown,
    // hidden, shown over four frames gives "shown, hidden, shown".
    if (m_aOfficialMarks.empty() || m_aOfficialMarks.back() != state) m_aOfficialMarks.emplace_back(state);
    // The panel's backgrounds, and how many of those seen so far the page's movie holds.
    std::string backgrounds;
    for (size_t slot = 0; slot < ImageTextureSlots3::kSlots; ++slot) {
        const ImageTextureSlots3::Slot& picture = page.GetBackgrounds().GetSlot(slot);
        // Each slot can have two images of one picture. "shown twice" needs both to hold a texture
        // and "shown" the first alone; a texture in the second alone still reads "not drawn".
        const bool drawn = picture.image && picture.image->GetTextureRef().GetEntry();
        const bool twin = picture.second && picture.second->GetTextureRef().GetEntry();
        backgrounds += (slot ? ", " : "") + (picture.texture.empty() ? std::string("none")
                                             : picture.texture + (drawn && twin ? " shown twice" : drawn ? " shown" : " not drawn"));
        // Gathers each distinct name once over the whole run and drops none, so the count below
        // can tell whether earlier backgrounds are still loaded.
        if (!picture.texture.empty() &&
            std::find(m_aBackgroundsSeen.begin(), m_aBackgroundsSeen.end(), picture.texture) == m_aBackgroundsSeen.end())
            m_aBackgroundsSeen.push_back(picture.texture);
    }
    const CXR_ZFlashFile* movie = page.GetMovie();
    const UI::TextureManager* textures = movie ? movie->GetTextureManager() : nullptr;
    size_t held = 0;
    // Each loaded name adds 1; without a movie or texture manager the count stays 0. Four names
    // seen with three still loaded give "(3 of 4 seen held)".
    for (const std::string& name : m_aBackgroundsSeen) held += textures && textures->IsLoaded(ZUN::CObjectId(name.c_str()));
    backgrounds += " (" + std::to_string(held) + " of " + std::to_string(m_aBackgroundsSeen.size()) + " seen held)";
    // The held count is part of the compared text, so a background being loaded or released adds
    // an entry even when the three slots are unchanged.
    if (m_aCalendarBackgrounds.empty() || m_aCalendarBackgrounds.back() != backgrounds)
        m_aCalendarBackgrounds.push_back(std::move(backgrounds));
    const ImageTextureSlots<1>::Slot& logo = page.GetRallyLogo().GetSlot(0);
    const std::string logoReading = DescribePicture(logo.texture, logo.image);
    if (m_aCalendarLogos.empty() || m_aCalendarLogos.back() != logoReading) m_aCalendarLogos.push_back(logoReading);
}

void EventPagesWatch::ReadRaceMenu(const RaceMenuInfoBarView& page)
{
    std::string line = "stage " + LabelText(page.GetStagePanel().name, page) + ", driver " +
                       LabelText(page.GetHotSeat().name, page);
    // Record and ghost are read only in a time attack; otherwise the line goes from the driver
    // straight to the ticker.
    if (page.GetTimeAttack()) {
        const RaceMenuInfoBarView::TimeLine& record = page.GetRecord();
        line += ", record " + LabelText(record.player, page) + " " + LabelText(record.time, page);
        const Widgets::Widget* ghost = page.GetGhost().clip;
        line += std::string(", ghost ") + (!ghost ? "missing" : ghost->IsVisible() ? "shown" : "hidden");
    }
    line += ", ticker " + LabelText(page.GetScrolling(), page);
    m_sRaceMenu = line;
    const FrontEnd::StagePanel& panel = page.GetStagePanel();
    m_sRaceMenuLogo = DescribePicture(panel.pictures.GetSlot(FrontEnd::StagePanel::kRallyLogoSlot).texture, panel.rallyLogo);
}

void EventPagesWatch::ReadRaceMenuTurn(int32_t driverNumber, const RaceMenuInfoBarView& page)
{
    // A new turn starts only if the menu was absent in the frame before and has not been read yet
    // in this one; the second test keeps two reads in one frame to one entry. Read, read, absent,
    // read gives two turns. Both lists grow together, so back() is valid below and equal indexes
    // mean the same coming.
    if (!m_bRaceMenuShown && !m_bRaceMenuRead) {
        m_aRaceMenuTurns.emplace_back();
        m_aRaceMenuIcons.emplace_back();
    }
    const std::string driver = "driver " + std::to_string(driverNumber);
    m_aRaceMenuTurns.back() = driver + " " + LabelText(page.GetHotSeat().name, page);
    // Driver numbers count from 1 but the picture reader's index from 0: driver 2 reads picture 1,
    // while driver 0 gives "driver 0 alone".
    m_aRaceMenuIcons.back() =
        driver + " " + (driverNumber > 0 ? PlayerPictureReading::Read(page.GetHotSeat().picture, driverNumber - 1) : "alone");
    m_bRaceMenuRead = true;
}

void EventPagesWatch::EndFrame()
{
    // The copy must come before the reset; the other way round, every frame would look like a new
    // coming of the menu.
    m_bRaceMenuShown = m_bRaceMenuRead;
    m_bRaceMenuRead = false;
}

void EventPagesWatch::ReadPauseBar(const PauseStaticMenuBarView& bar, const char* rallyLogo)
{
    const Widgets::Bitmap* logo = bar.GetRallyLogo();
    // The missing image and the missing name are settled first. After that the image's texture id
    // is compared with the id made from the rally's name, and "not held" is added only when the
    // two match.
    if (!logo)
        m_sPauseBar = "rally logo missing";
    else if (!rallyLogo || !*rallyLogo)
        m_sPauseBar = "rally logo none";
    else
        // The logo is drawn only from a picture the bar's own movie holds.
        m_sPauseBar = logo->GetTextureId() == ZUN::CObjectId(rallyLogo)
                          ? std::string("rally logo ") + rallyLogo + (logo->GetTextureRef().GetEntry() ? "" : " not held")
                      : logo->GetTextureId().IsEmpty() ? std::string("rally logo not shown")
                                                       : std::string("rally logo not the rally's");
}

void EventPagesWatch::ReadTimeAttackBar(const TimeAttackStaticMenuBarView& bar)
{
    const Widgets::Widget* button = bar.GetUploadButton();
    // Overwritten at each read, so the report gives the button's state when the bar was last up.
    m_sTimeAttackBar = std::string("upload button ") + (!button ? "missing" : button->IsVisible() ? "shown" : "hidden");
}

void EventPagesWatch::ReadNationList(Widgets::DataView::DynamicMenuBarNewDataView& bar, PTK_ListModel* cells,
                                     int32_t focus)
{
    const size_t count = bar.Buttons.GetCount();
    const auto flag = [&bar](size_t i) {
        // "-" stands for a button without a flag, which keeps the flags in step with the button
        // indexes.
        const char* image = bar.Buttons.Row(i).Image.Get();
        return std::string(image && *image ? image : "-");
    };
    std::string flags;
    size_t shown = 0;
    for (size_t i = 0; i < count; ++i) {
        flags += (flags.empty() ? "" : ", ") + flag(i);
        // A cell shows its flag when the bar's list gives the cell the flag's picture.
        ZUN::CObjectId picture;
        const char* image = bar.Buttons.Row(i).Image.Get();
        // GetImage fills the picture, so it has to succeed before the comparison. Three buttons
        // with flags A, none and B, whose cells match, give "flags A, -, B; 2 of 3 shown".
        if (cells && image && *image && cells->GetImage(int32_t(i), 0, &picture) && picture == ZUN::CObjectId(image))
            ++shown;
    }
    // The focus is checked for being negative before the cast to size_t, which would turn -1 into
    // a huge index.
    m_sNationList = "flags " + (flags.empty() ? std::string("none") : flags) + "; " + std::to_string(shown) + " of " +
                    std::to_string(count) + " shown; focus " +
                    (focus >= 0 && size_t(focus) < count ? std::to_string(focus) + " " + flag(size_t(focus))
                                                         : std::string("none"));
}

void EventPagesWatch::Print(std::FILE* out) const
{
    // One test covers the three calendar lines, because ReadCalendar fills the marks, backgrounds
    // and logos in the same call as this text.
    if (!m_sCalendar.empty()) {
        std::string marks;
        for (const std::string& mark : m_aOfficialMarks) marks += (marks.empty() ? "" : ", ") + mark;
        std::fprintf(out, "Qel2 calendar page: %s; official mark %s\n", m_sCalendar.c_str(), marks.c_str());
        std::string backgrounds;
        for (const std::string& reading : m_aCalendarBackgrounds) backgrounds += (backgrounds.empty() ? "" : "; then ") + reading;
        std::fprintf(out, "Qel2 calendar backgrounds: %s\n", backgrounds.c_str());
        std::string logos;
        for (const std::string& reading : m_aCalendarLogos) logos += (logos.empty() ? "" : "; then ") + reading;
        std::fprintf(out, "Qel2 calendar logo: %s\n", logos.c_str());
    }
    if (!m_sRaceMenu.empty()) std::fprintf(out, "Qel2 race menu page: %s\n", m_sRaceMenu.c_str());
    if (!m_sRaceMenu.empty()) std::fprintf(out, "Qel2 race menu logo: %s\n", m_sRaceMenuLogo.c_str());
    // Tested apart from the page's line, since turns are read only when the layer has the race
    // menu's controller.
    if (!m_aRaceMenuTurns.empty()) {
        std::string turns;
        for (const std::string& turn : m_aRaceMenuTurns) turns += (turns.empty() ? "" : ", ") + turn;
        std::fprintf(out, "Qel2 race menu turns: %s\n", turns.c_str());
        std::string icons;
        for (const std::string& icon : m_aRaceMenuIcons) icons += (icons.empty() ? "" : ", ") + icon;
        std::fprintf(out, "Qel2 race menu player icons: %s\n", icons.c_str());
    }
    if (!m_sPauseBar.empty()) std::fprintf(out, "Qel2 pause bar: %s\n", m_sPauseBar.c_str());
    if (!m_sTimeAttackBar.empty()) std::fprintf(out, "Qel2 time attack bar: %s\n", m_sTimeAttackBar.c_str());
    if (!m_sNationList.empty()) std::fprintf(out, "Qel2 nation list page: %s\n", m_sNationList.c_str());
}
