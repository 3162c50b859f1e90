#include "game/flow/program/ProgramEntry.h"

#include "game/dialogs/CDUN_ZView.h"
#include "game/dialogs/GenericDialogWithSocialShare.h"
#include "game/flow/program/IProgramRunScript.h"
#include "game/flow/program/ProgramReportLines.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "fsm/FSMMenuState.h"
#include "fsm/FlowLabelLog.h"
#include "fsm/LayerManager.h"
#include "fsm/MenuFSM.h"
#include "fsm/ViewLayer.h"
#include "game/dialogs/DialogManager.h"
#include "game/flow/director/GDController.h"
#include "game/flow/director/MainMenuMacroController.h"
#include "game/flow/program/App.h"
#include "game/flow/program/ExitThreadSync.h"
#include "game/flow/program/Launcher.h"
#include "game/flow/modules/LauncherFunctions.h"
#include "game/menu/testing/InputScriptPlayer.h"
#include "libs/gamelib/AIComponent.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/physics/Wheel.h"
#include "libs/plixplayer/DrawnTextLog.h"
#include "game/flow/program/SoundBackendChoice.h"
#include "game/flow/modules/StartReport.h"
#include "game/flow/modules/CamSettingsModule.h"
#include "game/flow/director/InitPhaseMacroController.h"
#include "game/flow/states/OnlineJoinInviteState.h"
#include "game/flow/modules/SaveSystemState.h"
#include "game/gamedata/config/MainMenuConfig.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/menu/controllers/RecordStatsController.h"
#include "game/menu/views/AcademyView.h"
#include "game/menu/views/BoxRally3dView.h"
#include "game/menu/views/SlideShow.h"
#include "game/menu/views/RallyCalendarView.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/widget/Bitmap.h"
#include "ui/render/TextureManager.h"
#include "game/menu/views/CreditsView.h"
#include "game/menu/views/GameManualView.h"
#include "game/menu/views/GameStatsView.h"
#include "game/menu/views/RecordStatsView.h"
#include "game/dataviews/PTK_TextfieldHashListModel.h"
#include "game/menu/views/DriverSelectionView.h"
#include "game/menu/views/GhostSelectionView.h"
#include "game/dataviews/RallyRecords.h"
#include "game/menu/views/PlayerNumberSelectionView.h"
#include "game/menu/views/RallyDurationView.h"
#include "libs/network/match/INetMatchMaker.h"
#include "libs/network/service/GS_System.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/OnlineStatsHelper.h"
#include "platform/engine/EndSignals.h"
#include "platform/engine/SoundBackend.h"
#include "platform/engine/SoundManager.h"
#include "libs/widget/ProgressBar.h"
#include "game/menu/views/CategorySelectionView.h"
#include "game/menu/views/StageSelectionView.h"
#include "game/menu/views/StyleSelectionView.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/genericlib/ReportSink.h"
#include "libs/genericlib/StringRoutines.h"
#include "libs/iolib/DataIntegrity.h"
#include "libs/iolib/EnFile.h"
#include "libs/iolib/FileLayer.h"
#include "libs/iolib/MixerFileSystem.h"
#include "libs/iolib/MixerRTLib.h"
#include "libs/plixplayer/Player.h"
#include "libs/savesystem/SaveSystemLayer.h"
#include "libs/text/MissingTextKeys.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/widget/Label.h"
#include "libs/widget/Switch.h"
#include "platform/engine/ClockAdvance.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/MessageBox.h"
#include "platform/engine/ProcessQueries.h"
#include "platform/engine/String.h"
#include "platform/engine/Window.h"
#include "platform/render/Engine.h"

ZUN::CEngine* EngineInstance = nullptr;

namespace {

// Reads no progress: the loading screens pump the file layer themselves.
void IgnoreReadProgress() {}

} // namespace

bool MatchesAspect1777(uint32_t width, uint32_t height)
{
    if (height == 0) return false;
    const float ratio = float(double(width) / double(height));
    return std::fabs(ratio - 1.777f) < 0.0001f;
}

intptr_t OnCreateDevice(void* description, void* context)
{
    auto* creation = static_cast<ZUN::SDeviceCreation*>(description);
    if (!creation) return 1;
    creation->m_uiCreationFlags |= ZUN::SDeviceCreation::kCreateMultithreaded;
    creation->m_uiBackBufferFormat = ZUN::SDeviceCreation::kFormatA8R8G8B8;
    creation->m_bEnableAutoDepthStencil = 1;
    creation->m_uiAutoDepthStencilFormat = ZUN::SDeviceCreation::kFormatD24S8;
    const LauncherFunctions& launcher = GetLauncherFunctions();
    int windowed = 0;
    if (launcher.GetVideoWindowedState) launcher.GetVideoWindowedState(&windowed);
    if (windowed == 0) {
        int refresh = 0;
        if (!launcher.GetVideoDeviceRefreshRate || !launcher.GetVideoDeviceRefreshRate(&refresh)) refresh = 0;
        creation->m_uiFullScreenRefreshRate = uint32_t(refresh);
    }
    return 1;
}

int OnArchiveIoError(const char* message)
{
    return ZUN::MessageBox(message ? message : "", "IOError Callback", ZUN::MB_OK);
}

bool MountGameArchives(ZUN::CEngine* engine)
{
    EngineInstance = engine;
    CMixerFileSystem::CreateInstance();
    SetGlobalFileSource(kFileSourceDisk);
    if (!CMixerRTLib::MountArchiveList("mixfiles.lst")) return false;
    SetGlobalFileSource(kFileSourceArchives);
    CEnFile::SetReadProgressCallback(&IgnoreReadProgress);
    CMixerRTLib::SetIOErrorCallback(&OnArchiveIoError);
    CMixerRTLib::SetDigestFailureCallback(&OnDataArchiveCheckFailed);
    const bool tested = RegisterDataMixDigest();
    // The game's main archive is opened now, which proves it against its digest, rather than
    // at whichever look-up first reaches into it.
    if (CMixerRTLib* archive = CMixerRTLib::Open("data.mix", false)) {
        archive->ReleaseUse();
        StartReport::Get().Add("data.mix", StartReport::State::kDone,
                               !tested                 ? "no expected digest set"
                               : GetDataIntegrityMark() ? "does not match its digest: the game data is marked modified"
                                                        : "verified");
    }
    return true;
}

namespace {

// A label's text as the player reads it, in the words of the movie player's dictionaries;
// "-" without the label.
std::string ShownText(const Widgets::Label* label, CXR_ZPlayer& player)
{
    if (!label) return "-";
    TextLib::TextEntry text = label->GetText();
    text.Resolve(&player.GetTextDictionarySet());
    return ZUN::ConstructNarrowFromWide(text.GetRawText(&player.GetTextDictionarySet())).c_str();
}

// Each view of type `Panel` under a page on the layers, handed to `use`.
template <typename Panel, typename Use>
void ForEachPagePanel(Use use)
{
    if (!Layers::LayerManager::HasInstance()) return;
    for (int32_t position = 0; position < Layers::kLayerCount; ++position) {
        const Layers::ViewLayer* layer = Layers::LayerManager::GetInstance()->GetCurrent().Get(position);
        const Widgets::View* page = layer ? layer->GetPage() : nullptr;
        for (size_t i = 0; page && i < page->GetChildViewCount(); ++i)
            if (const auto* panel = dynamic_cast<const Panel*>(page->GetChildView(i))) use(*panel);
    }
}

// The rally calendar's service box on the layers: the stage pictures it showed in turn, those
// its movie still holds (one: each new one lets the one before go), the one on show and
// whether the movie draws it, and how often the box turned; nothing while no box is up.
void PrintRallyBox()
{
    if (!Layers::LayerManager::HasInstance()) return;
    for (int32_t position = 0; position < Layers::kLayerCount; ++position) {
        const Layers::ViewLayer* layer = Layers::LayerManager::GetInstance()->GetCurrent().Get(position);
        const auto* box = layer ? dynamic_cast<const BoxRally3dView*>(layer->GetPage()) : nullptr;
        if (!box) continue;
        const UI::TextureManager* textures = box->GetMovie() ? box->GetMovie()->GetTextureManager() : nullptr;
        std::string shown, held;
        for (const std::string& name : box->GetStagesShown()) {
            shown += (shown.empty() ? "" : ", ") + name;
            if (textures && textures->IsLoaded(ZUN::CObjectId(name.c_str())) &&
                held.find(name) == std::string::npos)
                held += (held.empty() ? "" : ", ") + name;
        }
        const Widgets::Bitmap* picture = box->GetStageImage();
        const std::string now = box->GetStageShown().empty() ? std::string("none")
                                : !picture                   ? "no picture"
                                : box->GetStageShown() + (picture->GetTextureRef().GetEntry() ? " shown" : " not drawn");
        std::printf("Qel2 rally box: stage pictures %s (held %s), %s, box turned %u times\n",
                    shown.empty() ? "none" : shown.c_str(), held.empty() ? "none" : held.c_str(), now.c_str(),
                    unsigned(box->GetBoxTurns()));
        // The slide show of the event's pictures: what the page handed it and what it put on
        // show, in turn, and the pictures the page's movie holds of the list.
        std::string queued, onShow, loaded;
        for (const std::string& name : box->GetSlidesQueued()) queued += (queued.empty() ? "" : ", ") + name;
        for (const std::string& name : box->GetSlidesShown()) onShow += (onShow.empty() ? "" : ", ") + name;
        for (const std::string& name : box->GetSlides())
            if (textures && !name.empty() && textures->IsLoaded(ZUN::CObjectId(name.c_str())))
                loaded += (loaded.empty() ? "" : ", ") + name;
        std::printf("Qel2 rally box slides: %s slots, queued %s; shown %s; held %s\n",
                    box->GetSlideShow() ? std::to_string(box->GetSlideShow()->GetSlotCount()).c_str() : "no",
                    queued.empty() ? "none" : queued.c_str(), onShow.empty() ? "none" : onShow.c_str(),
                    loaded.empty() ? "none" : loaded.c_str());
        // The calendar beside it shows the same stages' pictures in its panel.
        for (int32_t other = 0; other < Layers::kLayerCount; ++other) {
            const Layers::ViewLayer* page = Layers::LayerManager::GetInstance()->GetCurrent().Get(other);
            const auto* calendar = page ? dynamic_cast<const RallyCalendarView*>(page->GetPage()) : nullptr;
            if (!calendar) continue;
            const UI::TextureManager* own = calendar->GetMovie() ? calendar->GetMovie()->GetTextureManager() : nullptr;
            std::string line;
            const char* const kinds[ImageTextureSlots2::kSlots] = {"background", "picture"};
            for (size_t slot = 0; slot < ImageTextureSlots2::kSlots; ++slot) {
                const ImageTextureSlots2::Slot& pictures = calendar->GetPictures().GetSlot(slot);
                line += std::string(slot ? ", " : "") + kinds[slot] + " ";
                if (pictures.texture.empty()) {
                    line += "none";
                    continue;
                }
                const bool drawn = pictures.image && pictures.image->GetTextureRef().GetEntry();
                const bool twin = pictures.second && pictures.second->GetTextureRef().GetEntry();
                line += pictures.texture + (drawn ? " shown" : " not drawn") + (twin ? " twice" : "");
            }
            std::string kept;
            for (const std::string& name : box->GetStagesShown())
                if (own && own->IsLoaded(ZUN::CObjectId(name.c_str())) && kept.find(name) == std::string::npos)
                    kept += (kept.empty() ? "" : ", ") + name;
            std::printf("Qel2 rally calendar pictures: %s; of the stage pictures the page holds %s\n", line.c_str(),
                        kept.empty() ? "none" : kept.c_str());
        }
    }
}

// The stage pages' panel on the layers as the player reads it, the highlighted stage's
// name and length in the dictionaries' words and the picture it shows ("no picture" for an
// empty box); nothing while no stage page is up.
void PrintStagePanel()
{
    ForEachPagePanel<StageSelectionView>([](const StageSelectionView& panel) {
        const std::string& picture = panel.GetPanel().pictures.GetSlot(FrontEnd::StagePanel::kPictureSlot).texture;
        if (CXR_ZPlayer* player = panel.GetPlayer())
            std::printf("Qel2 stage panel: %s, %s, %s%s\n", ShownText(panel.GetPanel().name, *player).c_str(),
                        ShownText(panel.GetPanel().length, *player).c_str(), picture.empty() ? "no picture" : "picture ",
                        picture.c_str());
    });
}

// The ghost page's panel on the layers as the player reads it: shown or hidden, the
// highlighted ghost's driver, time and car, and how many highlights it followed; nothing
// while no ghost page is up.
void PrintGhostPanel()
{
    ForEachPagePanel<GhostSelectionView>([](const GhostSelectionView& panel) {
        CXR_ZPlayer* player = panel.GetPlayer();
        const GhostSelectionView::Panel& parts = panel.GetPanel();
        if (!player || !parts.clip) return;
        std::printf("Qel2 ghost panel: %s, %s, %s, %s (%u highlights followed)\n",
                    parts.clip->IsVisible() ? "shown" : "hidden", ShownText(parts.gamerTag, *player).c_str(),
                    ShownText(parts.time, *player).c_str(), ShownText(parts.carName, *player).c_str(),
                    unsigned(panel.GetHighlightCount()));
    });
}

// The car category page's brand tiles on the layers: the brand pictures the tiles show, in
// their order ("none" for no tile shown); nothing while no category page is up.
void PrintCategoryBrands()
{
    ForEachPagePanel<CategorySelectionView>([](const CategorySelectionView& view) {
        std::string shown;
        for (size_t tile = 0; tile < view.GetShownCount(); ++tile)
            shown += (shown.empty() ? "" : ", ") + view.GetShownPicture(tile);
        std::printf("Qel2 category brands: %s\n", shown.empty() ? "none" : shown.c_str());
    });
}

// The style page's box on the layers as the player reads it: the face drawn last and the
// style's name on it; nothing while no style page is up.
void PrintStyleBox()
{
    ForEachPagePanel<StyleSelectionView>([](const StyleSelectionView& box) {
        CXR_ZPlayer* player = box.GetPlayer();
        const int32_t face = box.GetDrawnFace();
        if (!player) return;
        std::printf("Qel2 style box: face %d, %s\n", int(face),
                    face < 0 ? "-" : ShownText(box.GetFace(face).title, *player).c_str());
    });
}

// The rally-length page's panel on the layers: which part shows, the rally's difficulty and
// surface; nothing while no such page is up.
void PrintDurationPanel()
{
    ForEachPagePanel<RallyDurationView>([](const RallyDurationView& view) {
        const RallyDurationView::Panel& panel = view.GetPanel();
        const bool single = panel.singleRally && panel.singleRally->IsVisible();
        const bool championship = panel.championship && panel.championship->IsVisible();
        const DataView::Rally* rally = view.GetRally();
        std::printf("Qel2 rally length panel: %s, difficulty %lld, surface %s\n",
                    single && !championship ? "single rally" : championship && !single ? "championship" : "-",
                    panel.difficulty ? (long long)panel.difficulty->GetValue() : -1LL,
                    rally && rally->Surface && *rally->Surface ? rally->Surface : "-");
    });
}

// The driver page's panel on the layers as the player reads it: the highlighted driver and
// car, the car's power, and for a party the row lit and whether the ready clip shows;
// nothing while no driver page is up.
void PrintDriverPanel()
{
    ForEachPagePanel<DriverSelectionView>([](const DriverSelectionView& view) {
        CXR_ZPlayer* player = view.GetPlayer();
        if (!player) return;
        const DriverSelectionView::Info& info = view.GetInfo();
        const DriverSelectionView::Players& party = view.GetPlayers();
        std::string lit;
        for (int32_t i = 0; i < party.count; ++i)
            if (party.rows[i].lit && party.rows[i].lit->IsVisible()) lit += (lit.empty() ? "" : " ") + std::to_string(i);
        std::printf("Qel2 driver panel: %s, %s, %s, %d player rows, lit %s, ready %s\n",
                    ShownText(info.name, *player).c_str(), ShownText(info.carName, *player).c_str(),
                    ShownText(info.power, *player).c_str(), int(party.count), lit.empty() ? "none" : lit.c_str(),
                    party.ready && party.ready->IsVisible() ? "shown" : "hidden");
    });
}

// The player-count page's box on the layers: the face the page data turned it to ("-" for
// none yet) and which faces show; nothing while no such page is up.
void PrintPlayerNumberBox()
{
    ForEachPagePanel<PlayerNumberSelectionView>([](const PlayerNumberSelectionView& box) {
        std::string shown;
        for (int f = 0; f < PlayerNumberSelectionView::kFaces; ++f) {
            const Widgets::Widget* clip = box.GetFace(f).clip;
            shown += clip ? (clip->IsVisible() ? '1' : '0') : '-';
        }
        const int32_t face = box.GetShownFace();
        std::printf("Qel2 player count box: face %s, faces shown %s\n", face < 0 ? "-" : std::to_string(face).c_str(),
                    shown.c_str());
    });
}

// The academy page's previews on the layers: which of the six clips show ('1') and, for
// each shown one, the state clip it shows ("-" without exactly one); nothing while no
// academy page is up.
void PrintAcademyPreviews()
{
    static constexpr const char* kStates[AcademyView::kStates] = {"unlock", "lock", "passed", "complete"};
    ForEachPagePanel<AcademyView>([](const AcademyView& panel) {
        const AcademyView* previews = &panel;
        std::string shown;
        std::string states;
        for (int clip = 0; clip < AcademyView::kPreviews; ++clip) {
            const AcademyView::Preview& preview = previews->GetPreview(clip);
            const bool visible = preview.clip && preview.clip->IsVisible();
            shown += visible ? '1' : '0';
            if (!visible) continue;
            const char* state = "-";
            int count = 0;
            for (int j = 0; j < AcademyView::kStates; ++j)
                if (preview.states[j] && preview.states[j]->IsVisible()) {
                    state = kStates[j];
                    ++count;
                }
            states += std::string(states.empty() ? "" : " ") + (count == 1 ? state : "-");
        }
        std::printf("Qel2 academy previews: %s, states %s\n", shown.c_str(), states.empty() ? "none" : states.c_str());
    });
}

// The statistics page on the layers: the category switch's value (0 all categories), the
// page switch's and how many rows show; nothing while no statistics page is up.
void PrintStatisticsPage()
{
    if (!Layers::LayerManager::HasInstance()) return;
    for (int32_t position = 0; position < Layers::kLayerCount; ++position) {
        const Layers::ViewLayer* layer = Layers::LayerManager::GetInstance()->GetCurrent().Get(position);
        const auto* page = layer ? dynamic_cast<const GameStatsView*>(layer->GetPage()) : nullptr;
        if (!page) continue;
        int rows = 0;
        for (int32_t i = 0; i < GameStatsView::kRows; ++i)
            if (page->GetRow(i) && page->GetRow(i)->IsVisible()) ++rows;
        std::printf("Qel2 statistics page: category %lld, page %d, %d rows shown\n",
                    page->GetCategorySwitch() ? (long long)(uint32_t)page->GetCategorySwitch()->GetValue() : -1LL,
                    page->GetPageSwitch() ? int(page->GetPageSwitch()->GetValue()) : -1, rows);
        // The shown rows as the player reads them: each name and its value in the
        // dictionaries' words.
        CXR_ZPlayer* player = page->GetPlayer();
        if (!player) continue;
        std::string values;
        for (int32_t i = 0; i < GameStatsView::kRows; ++i)
            if (page->GetRow(i) && page->GetRow(i)->IsVisible())
                values += (values.empty() ? "" : "; ") + ShownText(page->GetCategoryLabel(i), *player) + " " +
                          ShownText(page->GetValueLabel(i), *player);
        std::printf("Qel2 statistics rows: %s\n", values.empty() ? "none" : values.c_str());
    }
}

// The credits on the layers as the player reads them: how many lines show, the middle
// line's text and whether the page's picture shows; nothing while no credits page is up.
void PrintCreditsPage()
{
    if (!Layers::LayerManager::HasInstance()) return;
    for (int32_t position = 0; position < Layers::kLayerCount; ++position) {
        const Layers::ViewLayer* layer = Layers::LayerManager::GetInstance()->GetCurrent().Get(position);
        const auto* page = layer ? dynamic_cast<const CreditsView*>(layer->GetPage()) : nullptr;
        CXR_ZPlayer* player = page ? page->GetPlayer() : nullptr;
        if (!player) continue;
        int lines = 0;
        std::string middle = "blank";
        for (int32_t i = 0; i < CreditsView::kLines; ++i)
            for (const Widgets::Label* label : {page->GetTitleLabel(i), page->GetRowLabel(i)}) {
                if (!label || !label->IsVisible()) continue;
                ++lines;
                if (i == CreditsView::kLines / 2) middle = "\"" + ShownText(label, *player) + "\"";
            }
        const Widgets::Widget* picture = page->FindWidget("IMG_credits");
        std::printf("Qel2 credits page: %d lines shown, middle line %s, picture %s\n", lines, middle.c_str(),
                    !picture ? "none" : picture->IsVisible() ? "shown" : "hidden");
    }
}

// The game manual on the layers: the picture shown and whether the previous and next
// buttons show; nothing while no manual page is up.
void PrintManualPage()
{
    if (!Layers::LayerManager::HasInstance()) return;
    for (int32_t position = 0; position < Layers::kLayerCount; ++position) {
        const Layers::ViewLayer* layer = Layers::LayerManager::GetInstance()->GetCurrent().Get(position);
        const auto* page = layer ? dynamic_cast<const GameManualView*>(layer->GetPage()) : nullptr;
        if (!page) continue;
        const auto shown = [&](const char* name) {
            const Widgets::Widget* button = page->FindNavButton(name);
            return !button ? "none" : button->IsVisible() ? "shown" : "hidden";
        };
        std::printf("Qel2 manual page: previous %s, next %s\n", shown("PCBTN_extra3"), shown("PCBTN_extra4"));
    }
}

// The track records page on the layers: the rally switch's row, the stage switch's row
// among the stages it lists and how many record rows show; nothing while no records page is
// up.
void PrintRecordsPage()
{
    if (!Layers::LayerManager::HasInstance()) return;
    for (int32_t position = 0; position < Layers::kLayerCount; ++position) {
        const Layers::ViewLayer* layer = Layers::LayerManager::GetInstance()->GetCurrent().Get(position);
        const auto* page = layer ? dynamic_cast<const RecordStatsView*>(layer->GetPage()) : nullptr;
        if (!page) continue;
        const auto row = [](const Widgets::Switch* control, int* count) {
            const auto* list = control ? dynamic_cast<const PTK_TextfieldHashListModel*>(control->GetModel()) : nullptr;
            if (count) *count = list ? int(list->GetRowCount()) : 0;
            return list ? int(list->FindRow(control->GetValue())) : -1;
        };
        int stages = 0;
        int rows = 0;
        for (int32_t i = 0; i < RecordStatsView::kRows; ++i)
            if (page->GetRow(i) && page->GetRow(i)->IsVisible()) ++rows;
        const int rally = row(page->GetRallySwitch(), nullptr);
        const int stage = row(page->GetStageSwitch(), &stages);
        // Whether the controller holds the records of the stage the switch shows.
        const auto* controller = dynamic_cast<const RecordStatsController*>(layer->GetController());
        const char* records = !controller || !page->GetStageSwitch() ? "none"
                              : int32_t(controller->GetStage().Hash32()) == page->GetStageSwitch()->GetValue()
                                  ? "the shown stage's"
                                  : "another stage's";
        std::printf("Qel2 records page: rally row %d, stage row %d of %d stages, %d record rows shown, %s records\n", rally,
                    stage, stages, rows, records);
    }
}

// What the mouse's buttons and wheel sent the game's window: the window takes them as any
// window does, and the menus, played with the pads and the keyboard, act on none of them.
// Nothing is said when none came.
void PrintWindowMouse(const ZUN::CEngine& engine)
{
    ZUN::CWindow* window = engine.GetWindow();
    if (!window) return;
    const uint32_t presses = window->GetPostedCount(ZUN::WM_LBUTTONDOWN) + window->GetPostedCount(ZUN::WM_RBUTTONDOWN) +
                             window->GetPostedCount(ZUN::WM_MBUTTONDOWN) + window->GetPostedCount(ZUN::WM_XBUTTONDOWN);
    const uint32_t turns = window->GetPostedCount(ZUN::WM_MOUSEWHEEL);
    if (presses == 0 && turns == 0) return;
    std::printf("Qel2 window mouse: %u button press%s, %u wheel turn%s\n", unsigned(presses), presses == 1 ? "" : "es",
                unsigned(turns), turns == 1 ? "" : "s");
}

void PrintReport(const CLauncher& program)
{
    std::printf("Qel2 start-up (%lld frames run):\n", (long long)program.GetEngine()->GetFrameCount());
    StartReport::Get().Print(stdout);
    std::fflush(stdout);
}

// The save and load runs of the flows, and the player's progression as the main menu holds
// it when the loop has ended: what a run loaded and what it saved for the next.
void PrintProgression()
{
    if (!SaveSystemState::GetEndedRuns().empty())
        std::printf("Qel2 saves: %s\n", SaveSystemState::GetEndedRuns().c_str());
    if (!SaveSystemState::GetEndedPackageRuns().empty())
        std::printf("Qel2 save packages: %s\n", SaveSystemState::GetEndedPackageRuns().c_str());
    CGDController* director = CGDController::GetInstance();
    FSMMenuState* menus = director ? director->GetPhaseState("MainMenu") : nullptr;
    auto* mainMenu = dynamic_cast<CMainMenuMacroController*>(menus ? menus->GetMacroController() : nullptr);
    GameData::MainMenuConfig* progression = mainMenu ? mainMenu->GetProgression() : nullptr;
    if (!progression) return;
    const GameStats::GenericStats& raced = progression->GetGameStats()->m_OfflineGameStats.HallOfFameStats.General;
    // The fastest of the stages' own records.
    float best = GameStats::kNoRecordTime;
    size_t records = 0;
    for (const GameStats::SingleTrackRecordStats& track : progression->GetRecordsStats()->TrackRecords.m_oValues) {
        if (track.Id == ZUN::CObjectId::kEmpty) continue;
        for (int32_t i = 0; i < track.m_iRecordCount && i < int32_t(GameStats::SingleTrackRecordStats::kMaxRecords); ++i) {
            const float time = track.Records[i].RecordTime;
            if (time == GameStats::kNoRecordTime || time <= 0.0f) continue;
            ++records;
            if (best == GameStats::kNoRecordTime || time < best) best = time;
        }
    }
    std::printf("Qel2 progression: stages raced %d, distance %d m, raced time %d s, stage records %zu, best time ",
                int(raced.RacedStages), int(raced.DistanceRun), int(raced.RacedTime), records);
    if (records == 0) std::printf("none\n");
    else std::printf("%.2f s\n", double(best));
    // Whether the player has been through the first start's style page.
    std::printf("Qel2 progression first start: %s\n", progression->IsFirstTimeDone() ? "done" : "not done");
    // The options page's settings the progression carries from run to run.
    const GameData::RaceOptions& race = *progression->GetRaceOptions();
    std::printf("Qel2 progression options: opponents' level %d, rewind effect %d, automatic transmission %s, damage setting %d\n",
                int(race.m_iOpponentsLevel), int(race.m_iRewindEffect), race.m_bAutomaticTransmission ? "on" : "off",
                int(DB::GetDamageMultiplierIndex(race.m_oDamageMultiplier)));
    // The driving aids and the look-to-apex switch kept, and the switch the race's cameras
    // will take from the camera settings.
    const ICamSettingsModule* cameras = mainMenu->GetModule<ICamSettingsModule>();
    auto onOff = [](bool on) { return on ? "on" : "off"; };
    std::printf("Qel2 progression aids: braking assistance %d, braking help %s, stability %s, look to apex %s, "
                "cameras look to apex %s\n",
                int(race.m_iBrakeAssistance), onOff(race.m_bBrakeHelp), onOff(race.m_bESC), onOff(race.m_bLookToApex),
                cameras ? onOff(!cameras->GetSettings().freeLook) : "none");
    // What the loaded libraries say of the progression (the options it carries beside the
    // running game's).
    ProgramReportLines::PrintAt(ProgramReportLines::Place::kProgression, stdout);
}

// What the run script's inputs did, in their order (none without a run script).
const std::vector<std::string>& InputScriptLog()
{
    static const std::vector<std::string> kNone;
    const IProgramRunScript* script = IProgramRunScript::Get();
    return script ? script->GetInputScriptLog() : kNone;
}

// Where the game director and its menu flow stand when the main loop has ended, whether
// the game database is there, and the wall time the loop took.
void PrintMenuPosition(const CLauncher& program, double wallSeconds)
{
    CGDController* director = CGDController::GetInstance();
    if (!director) return;
    CFSMState* phase = director->GetCurrentState();
    if (phase == &director->GetRootState()) phase = phase->GetParent();
    auto* host = dynamic_cast<FSMMenuState*>(phase);
    const MenuFSM* flow = host ? host->GetFlow() : nullptr;
    const State* state = flow ? flow->GetCurrentState() : nullptr;
    std::printf("Qel2 menus: in %s, flow %s, state %s\n", phase ? phase->GetName() : "nothing",
                flow ? flow->GetName() : "none", state ? state->GetName() : "none");
    // The pages on the layers, with whether each has finished entering.
    std::string pages;
    if (Layers::LayerManager::HasInstance())
        for (int32_t position = 0; position < Layers::kLayerCount; ++position) {
            const Layers::ViewLayer* layer = Layers::LayerManager::GetInstance()->GetCurrent().Get(position);
            if (!layer || layer->GetRequest().view.empty()) continue;
            pages += std::string(pages.empty() ? "" : ", ") + "layer " + std::to_string(position) + " " +
                     layer->GetRequest().view.c_str() +
                     (!layer->GetPage() && !layer->GetFailure().empty()
                          ? " (failed: " + layer->GetFailure() + ")"
                          : layer->GetLayerState() == Layers::ViewLayer::kShown ? " (shown)" : " (not shown)");
        }
    std::printf("Qel2 pages: %s\n", pages.empty() ? "none" : pages.c_str());
    PrintStagePanel();
    PrintCategoryBrands();
    PrintRallyBox();
    PrintGhostPanel();
    PrintStyleBox();
    PrintDurationPanel();
    PrintDriverPanel();
    PrintPlayerNumberBox();
    PrintAcademyPreviews();
    PrintStatisticsPage();
    PrintCreditsPage();
    PrintManualPage();
    PrintRecordsPage();
    // What a scripted run's inputs did, in their order.
    if (!InputScriptLog().empty()) {
        std::string inputs;
        for (const std::string& input : InputScriptLog())
            inputs += (inputs.empty() ? "" : ", ") + input;
        std::printf("Qel2 inputs: %s\n", inputs.c_str());
    }
    // The invitations to a friend's match the run took: how the last was answered, and how
    // the online mode's look-up of its match ended.
    if (CGDController* director = CGDController::GetInstance()) {
        FSMMenuState* intro = director->GetPhaseState("IntroFlow");
        auto* startUp = dynamic_cast<CInitPhaseMacroController*>(intro ? intro->GetMacroController() : nullptr);
        const std::string answered = startUp ? startUp->GetPlatformInvites().GetLastOutcome() : std::string();
        if (!answered.empty() || !OnlineJoinInviteState::GetLastOutcome().empty())
            std::printf("Qel2 invitation: %s, match look-up %s\n", answered.empty() ? "unanswered" : answered.c_str(),
                        OnlineJoinInviteState::GetLastOutcome().empty() ? "not run"
                                                                          : OnlineJoinInviteState::GetLastOutcome().c_str());
    }
    // The race running when the loop ended: its state's type (3 racing) and its clock.
    if (const CAbsRace* race = CurrentRace.Get()) {
        std::printf("Qel2 race: state type %d, race clock %.2f s\n", race->GetCurrentStateType(),
                    double(race->GetRaceClock()));
        // Each car: how far it has come and whether it finished, with its time.
        const CXR_BaseVehicleManager* cars = race->GetVehicleManager();
        for (int i = 0; cars && i < cars->GetVehicleCount(); ++i) {
            const CXR_BaseVehicle* car = cars->GetVehicle(i);
            const CAbsVehicleResults* results = car ? car->GetResults() : nullptr;
            if (!results) continue;
            std::printf("Qel2 race car %d: %.1f m%s", i, double(results->fDistanceRun), results->bFinish ? ", finished" : "\n");
            if (results->bFinish) std::printf(" in %.2f s\n", double(results->fRaceTime));
        }
        // The player's car, by the name the player reads.
        for (int i = 0; cars && i < cars->GetVehicleCount(); ++i) {
            const CXR_BaseVehicle* car = cars->GetVehicle(i);
            if (!car || !car->LocalHuman) continue;
            const DB::Vehicle* vehicle = DB::FindVehicle(car->m_oVehicle);
            PlixTextsManager* texts = GetPlixTextsManager();
            TextLib::TextEntry name = vehicle ? vehicle->m_Texts : TextLib::TextEntry();
            const char16_t* shown = vehicle && texts ? texts->GetText(name) : nullptr;
            std::printf("Qel2 race player car: %s\n", shown && *shown ? ZUN::Utf16ToUtf8(shown).c_str() : "unknown");
            break;
        }
    }
    // What the loaded libraries followed of the run's races (the race is gone by now).
    ProgramReportLines::PrintAt(ProgramReportLines::Place::kRaceLog, stdout);
    PrintProgression();
    ProgramReportLines::PrintAll(stdout);
    // The sound device heard: the errors its library reported over the run (none belongs).
    if (const ZUN::CSoundManager* sound = program.GetEngine()->GetAudioDevice(); sound && sound->GetBackend())
    {
        std::printf("Qel2 sound: %s, %u errors\n", sound->GetBackend()->GetName(), sound->GetBackend()->GetErrorCount());
        if (const double latency = sound->GetBackend()->GetOutputLatencyMs(); latency >= 0.0)
            std::printf("Qel2 sound output latency: %.1f ms\n", latency);
    }
    std::printf("Qel2 game database: %s\n", DB::IsGameDataLoaded() ? "loaded" : "not loaded");
    std::printf("Qel2 main loop: %lld frames in %.3f s wall time\n", (long long)program.GetEngine()->GetFrameCount(),
                wallSeconds);
    std::fflush(stdout);
}

// The labels the pages and states fired at the menu flows and the game events the flows
// passed out, in their order: what each input of a run led to.
void PrintFlowLabels()
{
    std::string labels;
    for (const std::string& label : FlowLabelLog::Get()) labels += (labels.empty() ? "" : ", ") + label;
    if (FlowLabelLog::GetDropped() > 0) labels += ", and " + std::to_string(FlowLabelLog::GetDropped()) + " more";
    std::printf("Qel2 labels: %s\n", labels.empty() ? "none" : labels.c_str());
    // The game's jumps a flow dropped, naming none such: each flow and label once.
    std::string unhandled;
    for (const std::string& entry : FlowLabelLog::GetUnhandled()) unhandled += (unhandled.empty() ? "" : ", ") + entry;
    std::printf("Qel2 unhandled flow labels: %s\n", unhandled.empty() ? "none" : unhandled.c_str());
    // The game events reported to the unlockables, each with how often.
    if (const dblib::UnlockableMng* achievements = DB::GetAchievements()) {
        std::string events;
        for (const dblib::UnlockableMng::ReportedEvent& event : achievements->GetReportedEvents())
            events += (events.empty() ? "" : ", ") + event.name + " (" + std::to_string(event.count) + ")";
        std::printf("Qel2 game events: %s\n", events.empty() ? "none" : events.c_str());
    }
    // What the loaded libraries say of those events (what they unlocked).
    ProgramReportLines::PrintAt(ProgramReportLines::Place::kGameEvents, stdout);
    std::fflush(stdout);
}

// What the menus' libraries said of the data they refused or mended (pages, movies, flows,
// texts): each distinct line once on the error output as it comes, and kept for the report.
struct MenuReports {
    static constexpr size_t kMaxKept = 1000;
    std::mutex lock;
    std::vector<std::string> lines;
    std::set<std::string> seen;
    size_t dropped = 0;
};

MenuReports& GetMenuReports()
{
    static MenuReports s_reports;
    return s_reports;
}

void ReceiveMenuReport(const char* source, const std::string& text)
{
    MenuReports& reports = GetMenuReports();
    std::lock_guard<std::mutex> guard(reports.lock);
    std::string line = std::string(source) + ": " + text;
    if (reports.seen.count(line)) return;
    if (reports.lines.size() >= MenuReports::kMaxKept) {
        ++reports.dropped;
        return;
    }
    reports.seen.insert(line);
    std::fprintf(stderr, "Qel2: %s\n", line.c_str());
    reports.lines.push_back(std::move(line));
}

std::string JoinOr(const std::vector<std::string>& items, const char* separator, const char* none)
{
    std::string joined;
    for (const std::string& item : items) joined += (joined.empty() ? "" : separator) + item;
    return joined.empty() ? none : joined;
}

// The pages the run showed, those it could not and why, the text keys no dictionary held,
// and every report of the menus' libraries.
void PrintMenuReports()
{
    if (Layers::LayerManager::HasInstance()) {
        const Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
        std::printf("Qel2 pages shown: %s\n", JoinOr(layers->GetPagesShown(), ", ", "none").c_str());
        // Each layer position's pages in their turn, for the positions that showed any.
        for (int32_t position = 0; position < Layers::kLayerCount; ++position)
            if (!layers->GetLayerPagesShown(position).empty())
                std::printf("Qel2 layer %d pages: %s\n", int(position),
                            JoinOr(layers->GetLayerPagesShown(position), ", ", "none").c_str());
        std::printf("Qel2 pages failed: %s\n", JoinOr(layers->GetPagesFailed(), "; ", "none").c_str());
    }
    std::printf("Qel2 missing texts: %s\n", JoinOr(MissingTextKeys::Get(), ", ", "none").c_str());
    // The questions and notices put to the player, in their order, by the names the dialog
    // files give them (a dialog no file describes shows its id, as the player saw it).
    if (const DialogManager* dialogs = DialogManager::GetInstance()) {
        std::vector<std::string> posted;
        for (const ZUN::CObjectId& dialog : dialogs->GetPostedDialogs()) {
            if (dialogs->FindDefinition(dialog)) {
                posted.emplace_back(dialogs->FindName(dialog.Get64()));
            } else {
                char text[48];
                std::snprintf(text, sizeof text, "Dialog 0x%016llx", static_cast<unsigned long long>(dialog.Get64()));
                posted.emplace_back(text);
            }
        }
        std::printf("Qel2 dialogs: %s\n", JoinOr(posted, ", ", "none").c_str());
        // The titles those dialogs showed, as the player read them.
        std::vector<std::string> titles;
        for (const auto& [dialog, title] : dialogs->GetShownTitles()) {
            const char* name = dialogs->FindDefinition(dialog) ? dialogs->FindName(dialog.Get64()) : "Dialog";
            titles.push_back(std::string(name) + " \"" + ZUN::Utf16ToUtf8(title) + "\"");
        }
        std::printf("Qel2 dialog titles: %s\n", JoinOr(titles, ", ", "none").c_str());
        // Their main texts, with the figures the asker gave them in place.
        std::vector<std::string> texts;
        for (const auto& [dialog, text] : dialogs->GetShownTexts()) {
            const char* name = dialogs->FindDefinition(dialog) ? dialogs->FindName(dialog.Get64()) : "Dialog";
            texts.push_back(std::string(name) + " \"" + ZUN::Utf16ToUtf8(text) + "\"");
        }
        std::printf("Qel2 dialog texts: %s\n", JoinOr(texts, ", ", "none").c_str());
        // The dialogs shown through a view of their own rather than the plain message dialog's.
        std::vector<std::string> views;
        for (const auto& [dialog, view] : dialogs->GetShownViews()) {
            if (view.IsEqual(Widgets::DialogView::kType.GetId())) continue;
            const char* name = dialogs->FindDefinition(dialog) ? dialogs->FindName(dialog.Get64()) : "Dialog";
            const bool share = view.IsEqual(GenericDialogWithSocialShare::kType.GetId());
            const bool background = view.IsEqual(CDUN_ZView::kType.GetId());
            views.push_back(std::string(name) + " " +
                            (share ? "GenericDialogWithSocialShare" : background ? "CDUN_ZView" : "another view"));
        }
        if (!views.empty()) std::printf("Qel2 dialog views: %s\n", JoinOr(views, ", ", "none").c_str());
        if (!dialogs->GetLastShowError().empty())
            std::printf("Qel2 dialog not shown: %s\n", dialogs->GetLastShowError().c_str());
    }
    // The loading mark blocks invitations and profile changes and slows every frame: a run
    // resting in the menus has it clear.
    if (const CXR_App* app = CXR_App::GetInstance())
        std::printf("Qel2 loading mark: %s; the last %zu frames took %.1f ms each, %zu of them waited for the mark\n",
                    app->IsLoading() ? "set" : "clear", CXR_App::kRecentFrames, app->GetRecentFrameSeconds() * 1000.0,
                    app->GetRecentLoadingWaits());
    MenuReports& reports = GetMenuReports();
    std::lock_guard<std::mutex> guard(reports.lock);
    std::printf("Qel2 menu reports: %zu\n", reports.lines.size() + reports.dropped);
    for (const std::string& line : reports.lines) std::printf("  %s\n", line.c_str());
    std::fflush(stdout);
}

// Whether the online service has a request waiting for its answer (a task running or queued,
// a login under way, a statistics read queued), for the script's online waits.
bool OnlineRequestWaiting()
{
    GameSpy::CGS_System* service = GameSpy::CGS_System::GetInstance();
    if (service && (service->IsConnecting() || service->GetActiveTaskCount() > 0)) return true;
    ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetCurrent();
    if (!manager) return false;
    // A session search waits for the service's list and then for each host's answer.
    if (const NET::INetMatchMaker* maker = manager->GetMatchMaker(); maker && maker->IsSearching()) return true;
    return manager->GetStatsHelper().GetQueueLength() > 0;
}

// The players the match the player is in lists and how many of them are ready, for the
// script's online player waits; false while he is in none.
bool OnlinePlayers(int32_t& o_listed, int32_t& o_ready)
{
    ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetCurrent();
    ONLINE::OnlineSessionBase* session = manager ? manager->GetSession() : nullptr;
    if (!session) return false;
    std::vector<uint64_t> ids;
    session->GetPlayers().GetIds(ids);
    o_listed = int32_t(ids.size());
    o_ready = int32_t(std::count_if(ids.begin(), ids.end(), [session](uint64_t id) {
        return session->GetPlayerStatus(id) == ONLINE::OnlineSessionBase::kStatusReady;
    }));
    return true;
}

// The local player's car (the first car without one) of the running race, for the script's
// car waits; null while no race runs.
const CXR_BaseVehicle* ScriptPlayerCar()
{
    const CAbsRace* race = CurrentRace.Get();
    const CXR_BaseVehicleManager* cars = race ? race->GetVehicleManager() : nullptr;
    const CXR_BaseVehicle* player = nullptr;
    for (int i = 0; cars && i < cars->GetVehicleCount() && !player; ++i)
        if (const CXR_BaseVehicle* car = cars->GetVehicle(i); car && car->LocalHuman) player = car;
    if (!player && cars && cars->GetVehicleCount() > 0) player = cars->GetVehicle(0);
    return player;
}

// How far the player's car of the running race has come along its stage, for the script's
// car waits; -1 while no race runs.
float PlayerCarDistance()
{
    const CXR_BaseVehicle* player = ScriptPlayerCar();
    const CAbsVehicleResults* results = player ? player->GetResults() : nullptr;
    return results ? results->fDistanceRun : -1.0f;
}

// How long the player's car has been in the air in this jump, no wheel on the ground, by the
// race's vehicle clock since the first frame the script's wait looked at it there (a wait
// looked at from before the take-off, as a script's is, sees that frame); -1 while it is on
// the ground or no race runs: what a script's "wait car:airborne:SECONDS" waits on.
float PlayerCarAirborneSeconds()
{
    static const CXR_PhysicsComponent* s_airborneCar = nullptr;
    static float s_airborneSince = -1.0f;
    const CAbsRace* race = CurrentRace.Get();
    const CXR_BaseVehicle* player = ScriptPlayerCar();
    const CXR_PhysicsComponent* physics = player ? player->GetPhysicsComponent() : nullptr;
    bool inAir = physics && physics->GetWheelCount() > 0;
    for (int i = 0; inAir && i < physics->GetWheelCount(); ++i)
        if (const Physics::Wheel* wheel = physics->GetWheel(i); wheel && wheel->IsOnGround()) inAir = false;
    if (!inAir) {
        s_airborneCar = nullptr;
        return -1.0f;
    }
    const float now = race->GetVehiclesTime();
    if (physics != s_airborneCar || now < s_airborneSince) {
        s_airborneCar = physics;
        s_airborneSince = now;
    }
    return now - s_airborneSince;
}

// Whether the game's save system runs an operation (none without its layer): what a script's
// "wait saves:idle" waits out.
bool SavesBusy()
{
    return SaveSystem::SaveSystemLayer::HasInstance() && SaveSystem::SaveSystemLayer::GetInstance()->IsBusy();
}

// The screenshots the command line asks for, each taken once: at its frame, at the frame the
// input script passes the wait for its phase, or a number of frames after that. With
// `drawBefore` (--draw-for-screenshots), the window draws its picture only in that many frames
// up to each screenshot, and in every frame while a screenshot's frame cannot be told ahead
// (one at a phase without frames after it).
class ScreenshotWatch {
public:
    ScreenshotWatch(std::vector<ProgramOptions::Screenshot> shots, int64_t drawBefore)
        : m_shots(std::move(shots)), m_drawBefore(drawBefore)
    {
    }
    bool IsEmpty() const { return m_shots.empty(); }
    void OnFrame(ZUN::CEngine& engine)
    {
        ZUN::IDisplayWindow* display = engine.GetDisplayWindow();
        const std::vector<std::string>& log = InputScriptLog();
        std::vector<std::string> reached;
        for (; m_seen < log.size(); ++m_seen)
            if (log[m_seen].starts_with("at ")) reached.push_back(log[m_seen].substr(3));
        const int64_t frame = engine.GetFrameCount() + 1;
        for (ProgramOptions::Screenshot& shot : m_shots) {
            if (shot.file.empty()) continue;
            const bool reachedPhase =
                !shot.phase.empty() && std::find(reached.begin(), reached.end(), shot.phase) != reached.end();
            if (reachedPhase && shot.after > 0) {
                // Counted from here: the frame it falls on.
                shot.frame = frame + shot.after;
                shot.phase.clear();
                continue;
            }
            const bool now = shot.phase.empty() ? shot.frame == frame : reachedPhase;
            if (!now) continue;
            if (display) display->RequestScreenshot(shot.file.c_str());
            else std::fprintf(stderr, "Qel2: no screenshot %s: the game has no window (--game-window)\n", shot.file.c_str());
            shot.file.clear();
        }
        if (display && m_drawBefore > 0) display->SetPictureUnseen(!DrawsNext(frame));
    }

private:
    // Whether the frame after `frame` is drawn: a screenshot falls within the frames drawn
    // before it. One waiting for its phase falls `after` frames past the frame the phase is
    // reached, the next at the earliest.
    bool DrawsNext(int64_t frame) const
    {
        for (const ProgramOptions::Screenshot& shot : m_shots) {
            if (shot.file.empty()) continue;
            const int64_t earliest = shot.phase.empty() ? shot.frame : frame + 1 + shot.after;
            if (earliest - (frame + 1) < m_drawBefore) return true;
        }
        return false;
    }

    std::vector<ProgramOptions::Screenshot> m_shots;
    int64_t m_drawBefore = 0;
    size_t m_seen = 0;
};

} // namespace

int RunProgram(int argc, const char* const* argv)
{
    ProgramOptions options;
    std::string error;
    if (!ParseProgramOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "Qel2: %s\n", error.c_str());
        return 1;
    }
    if (options.help) {
        std::fputs(ProgramUsage(), stdout);
        std::fflush(stdout);
        return 0;
    }
    // SIGTERM and SIGINT quit the game as the player's confirmed quit does, window or not
    // (the window bridge answers them at its next frame).
    if (!ZUN::EndSignals::Install()) std::fprintf(stderr, "Qel2: SIGTERM and SIGINT cannot be caught: they end the game at once\n");
    // Frames at a fixed time run on the frame clock and take the background work's answers in
    // lock-step, so that a run reaches each point of the game in the same number of frames
    // every time: switched on before anything reads a clock, off again when the run is over.
    struct LockStepRun {
        explicit LockStepRun(bool on)
        {
            ZUN::SetFrameClock(on);
            WorkingThread::SetLockStep(on);
        }
        ~LockStepRun()
        {
            ZUN::SetFrameClock(false);
            WorkingThread::SetLockStep(false);
        }
    } lockStep(options.run.frameTime > 0.0f);
    // The script is read where the command line was given, before the installation's folder
    // becomes the current one; a bad one starts nothing.
    std::vector<FrontEnd::InputScriptStep> steps;
    if (!options.inputScript.empty()) {
        std::vector<std::string> reasons;
        if (!FrontEnd::InputScript::Load(options.inputScript, steps, reasons)) {
            for (const std::string& reason : reasons)
                std::fprintf(stderr, "Qel2: %s: %s\n", options.inputScript.c_str(), reason.c_str());
            return 1;
        }
    }
    // The scripted run is the loaded run report library's: a program without it plays no
    // script and stops in no phase, which a run asking for either is told.
    IProgramRunScript* script = IProgramRunScript::Get();
    if (!script && (!steps.empty() || !options.stopIn.empty())) {
        std::fprintf(stderr, "Qel2: this program plays no input script and stops in no phase (no run script is "
                             "installed)\n");
        return 1;
    }
    if (script) script->SetInputScript(std::move(steps));
    FrontEnd::InputScriptPlayer::SetCarDistanceSource(&PlayerCarDistance);
    FrontEnd::InputScriptPlayer::SetCarAirborneSource(&PlayerCarAirborneSeconds);
    FrontEnd::InputScriptPlayer::SetOnlineBusySource(&OnlineRequestWaiting);
    FrontEnd::InputScriptPlayer::SetOnlinePlayersSource(&OnlinePlayers);
    FrontEnd::InputScriptPlayer::SetSavesBusySource(&SavesBusy);
    if (script) script->SetInputScriptPatience(options.scriptPatience);
    // The game's window: asked for, or after the launcher's dialog on a display, in a program
    // that can make one; "--headless" keeps the recording device. The window plays its sound
    // through OpenAL, a headless run records it, unless "--sound" says otherwise.
    const bool noWindow =
        std::find(options.arguments.begin(), options.arguments.end(), "--no-window") != options.arguments.end();
    // A display variable set to nothing names no display: a window there would never show.
    auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value && *value;
    };
    const bool display = named("DISPLAY") || named("WAYLAND_DISPLAY");
    const bool gameWindow = !options.headless && (options.gameWindow || (!noWindow && display &&
                                                                         ZUN::CEngine::HasDisplayWindowFactory()));
    ChooseSoundBackend(options, gameWindow);
    ReportSink::SetReceiver(&ReceiveMenuReport);
    // The installation is the program's folder unless the command line names another; under
    // a debugger the working folder it was given stays.
    std::string folder = options.installation;
    if (folder.empty() && !ZUN::IsDebuggerAttached()) folder = ZUN::ExecutableFolder();
    if (!folder.empty()) {
        if (!ZUN::SetInstallRoot(folder.c_str()) || !ZUN::SetCurrentFolder(folder, &error)) {
            std::fprintf(stderr, "Qel2: the installation folder %s cannot be used%s%s\n", folder.c_str(),
                         error.empty() ? "" : ": ", error.c_str());
            return 1;
        }
    }
    if (!options.dataMixDigest.empty()) SetExpectedDataMixDigest(options.dataMixDigest.c_str());
    CXR_App::SetScriptedAnswer(options.answer);
    CXR_App::SetHostingPort(options.hostingPort);
    CXR_AIComponent::SetComputerDrivesPlayers(options.computerDrivesPlayer);
    // A test run's stand-in races every road stage of the database on one stage's graphics;
    // the super special stages keep their loop, which two cars race side by side. Set on
    // every run (empty: none), since the track list outlives a run.
    DB::SetStageStandIn(options.stageStandIn);
    CTrackGfxZunMng::GetInstance()->SetStandIn(ZUN::CObjectId(options.stageStandIn), [](const ZUN::CObjectId& track) {
        return DB::FindStageStandIn(track) != nullptr;
    });

    const LauncherFunctions& launcher = GetLauncherFunctions();
    std::vector<const char*> arguments;
    for (const std::string& a : options.arguments) arguments.push_back(a.c_str());
    if (launcher.SetArguments) launcher.SetArguments(int(arguments.size()), arguments.data());

    CLauncher program;
    if (!program.Init()) return 0;
    program.SetGameWindow(gameWindow);
    program.SetLauncherWindowAllowed(!noWindow);
    static CLauncher* s_program = nullptr;
    s_program = &program;
    // What the run's watchers saw, printed at the main loop's end or, after a player's quit
    // (whose process ends inside the loop), by the last words.
    static std::function<void()> s_runReport;
    if (options.report)
        CXR_ExitThreadSync::SetLastWords([] {
            std::printf("Qel2: the player quit after %lld frames\n", (long long)s_program->GetEngine()->GetFrameCount());
            if (s_runReport) s_runReport();
            PrintReport(*s_program);
        });
    // 2: the player quit the dialog; 3: another game plays from the same player folder (the
    // launcher said so). Nothing is started either way.
    const int shown = program.ShowDialog();
    // The system asked the program to end while the launcher's dialog was up: nothing is
    // started, and the exit code says which signal (128 + its number, as the shell has it).
    if (ZUN::EndSignals::Received()) {
        program.DestroyEngine();
        std::fprintf(stderr, "Qel2: ended by signal %d in the launcher's dialog; nothing is started\n",
                     ZUN::EndSignals::LastSignal());
        return 128 + ZUN::EndSignals::LastSignal();
    }
    if (shown == 2 || shown == 3) {
        program.DestroyEngine();
        if (shown == 3) std::fprintf(stderr, "Qel2: nothing is started while another instance runs\n");
        return shown == 3 ? 1 : 0;
    }
    int exitCode = 0;
    // A reported run logs the pages' drawn texts from the movie player's first frame.
    if (options.report) CXR_ZDrawnTextLog::SetRecordingFromStart(true);
    if (program.Start() == CLauncher::kStarted) {
        if (script) script->SetStopPhase(options.stopIn);
        // A reported run reads what every frame drew, heard and showed, by the watches the
        // loaded libraries hand in (the run report's own: the races' frames and sounds, the
        // HUD, the pages, the music, the focus ...).
        using RunWatches = std::vector<std::unique_ptr<IProgramRunWatch>>;
        RunWatches watches = ProgramReportLines::MakeRunWatches();
        if (options.report && program.GetEngine())
            for (const std::unique_ptr<IProgramRunWatch>& watch : watches) watch->Start(*program.GetEngine());
        ScreenshotWatch screenshots(options.screenshots, options.drawForScreenshots);
        struct FrameHooks {
            RunWatches* watches; // null without a report
            ScreenshotWatch* screenshots;
        } hooks{options.report ? &watches : nullptr, &screenshots};
        if ((options.report || !screenshots.IsEmpty()) && program.GetEngine())
            program.GetEngine()->SetCallback(
                ZUN::CEngine::kCallbackFrameDrawn,
                [](void* engine, void* context) -> intptr_t {
                    auto* h = static_cast<FrameHooks*>(context);
                    if (RunWatches* w = h->watches) {
                        for (const std::unique_ptr<IProgramRunWatch>& watch : *w)
                            watch->OnFrame(*static_cast<ZUN::CEngine*>(engine));
                        ProgramReportLines::ReadFrame();
                    }
                    h->screenshots->OnFrame(*static_cast<ZUN::CEngine*>(engine));
                    return 1;
                },
                &hooks);
        const auto started = std::chrono::steady_clock::now();
        s_runReport = [&] {
            PrintMenuPosition(program, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
            if (options.report && program.GetEngine()) {
                for (const std::unique_ptr<IProgramRunWatch>& watch : watches) watch->Print(*program.GetEngine(), stdout);
                PrintWindowMouse(*program.GetEngine());
                std::fflush(stdout);
            }
            if (options.report) {
                PrintFlowLabels();
                PrintMenuReports();
            }
        };
        program.Run(options.run);
        // Options confirmed and then the window closed are not lost with the game.
        // The application's frames go on while it is saved, at the run's frame time.
        if (CXR_App* app = CXR_App::GetInstance(); app && app->GetDirector()) {
            const float frameTime = options.run.frameTime > 0.0f ? options.run.frameTime : 1.0f / 60.0f;
            float total = 0.0f;
            app->GetDirector()->SavePendingOptionsAtQuit([&] {
                total += frameTime;
                app->Update(total, frameTime);
            });
        }
        // Printed once: the last words of a quit that still comes print no second copy.
        const std::function<void()> report = std::move(s_runReport);
        s_runReport = nullptr;
        report();
        // A start-up that ran but cannot show the player anything (its flow unreadable) is no
        // running game: said, and ended as a failure.
        if (!CXR_App::GetUnshowableStart().empty()) {
            std::fprintf(stderr, "Qel2: the start-up failed at: start-up flow: %s\n",
                         CXR_App::GetUnshowableStart().c_str());
            exitCode = 1;
        }
        // A scripted run whose frames ran out before a state it waits for did not play its
        // script: said, and not ended as a success.
        if (const FrontEnd::InputScriptStep* wait = script ? script->GetUnmetInputScriptWait() : nullptr) {
            if (script->HasInputScriptGivenUp())
                std::fprintf(stderr, "Qel2: %s: line %d: waited %.0f s for %s, which the game never reached\n",
                             options.inputScript.c_str(), int(wait->line), double(options.scriptPatience),
                             wait->target.c_str());
            else
                std::fprintf(stderr, "Qel2: %s: line %d: the main loop ended before it reached %s\n",
                             options.inputScript.c_str(), int(wait->line), wait->target.c_str());
            exitCode = 1;
        }
        // A run asked to end in a phase that ran out of frames first did not do what it was
        // asked: said, and not ended as a success.
        if (!options.stopIn.empty() && !(script && script->HasStoppedInPhase())) {
            std::fprintf(stderr, "Qel2: the main loop ended before it entered %s\n", options.stopIn.c_str());
            exitCode = 1;
        }
    } else {
        // A start that stopped says where: the message names the step. A player who chose
        // PLAY in the launcher's window is told in a message box as well.
        std::fprintf(stderr, "Qel2: the start-up failed at: %s\n", program.GetFailedStep().c_str());
        // No archives where the program stands: most often a program run from a build folder,
        // whose installation lies beside it.
        if (options.installation.empty() && program.GetFailedStep().rfind("archives listed in mixfiles.lst", 0) == 0)
            std::fprintf(stderr,
                         "Qel2: %s holds no installation; name one with --installation=FOLDER (a build's own "
                         "sample: --installation=build/sample)\n",
                         folder.empty() ? "the current folder" : folder.c_str());
        if (gameWindow && !noWindow)
            ZUN::MessageBox(("The game could not start: " + program.GetFailedStep()).c_str(), "Qel 2",
                            ZUN::MB_OK | ZUN::MB_ICONERROR);
        exitCode = 1;
    }
    if (options.report) PrintReport(program);
    CXR_ExitThreadSync::SetLastWords(nullptr);
    exitCode = program.Shutdown(exitCode);
    // Reached only when a test's hook stands in for the process's end.
    program.DestroyEngine();
    return exitCode;
}
