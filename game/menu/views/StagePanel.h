// The stage panel of the stage pages ("MOV_stage_sel"): the stage's name, length (metres
// or yards), difficulty bar, picture and map, its surfaces in up to five rows and the rally
// logo; the stage's picture and the rally's logo are loaded into the panel's movie while
// they are shown (see `ImageTextureSlots`); with "MOV_info_switch" beside it, the player's statistics of the
// stage (the record holder's car, name and time; how often the rally and the stage were
// raced and won). A movie may leave out any part: the panel keeps it null and fills the rest.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/menu/views/ImageTextureSlots.h"

namespace DataView {
struct GameSpecialStageStats;
struct Stage;
} // namespace DataView
namespace Widgets {
class Bitmap;
class Label;
class ProgressBar;
class View;
class Widget;
} // namespace Widgets

namespace FrontEnd {

class StagePanel {
public:
    static constexpr int kTerrainRows = 5;
    // Yards in a metre, for a length shown in yards.
    static constexpr double kYardsPerMetre = 1.09361;
    // The difficulty bar's range.
    static constexpr uint32_t kMaxDifficulty = 10;

    // One surface row: its icon and its text.
    struct TerrainRow {
        Widgets::Bitmap* picture = nullptr;
        Widgets::Label* text = nullptr;
    };
    // The statistics beside the panel.
    struct Statistics {
        Widgets::Widget* clip = nullptr;
        Widgets::Bitmap* carLogo = nullptr;
        Widgets::Label* playerName = nullptr;
        Widgets::Label* time = nullptr;
        Widgets::Label* rallyRaced = nullptr;
        Widgets::Label* stageRaced = nullptr;
        Widgets::Label* rallyWon = nullptr;
        Widgets::Label* stageWon = nullptr;
    };

    // Whether the page's own "HideRallyIcon" parameter keeps the rally's big logo away.
    static bool IsRallyIconHidden(const Widgets::View& view);

    // Finds the parts in the view's movie: "MOV_stage_sel" with "TXT_difficulty",
    // "TXT_stage_name", "TXT_lenght", "TXT_terrain", "IMG_stage", "IMG_rallylogo_big",
    // "MOV_bar_difficulty" (its range becomes 0 to 10), "IMG_bkg_track1" and the pairs
    // "IMG_terrain<n>"/"TXT_terrain<n>" (n from 1 to 5); then "MOV_info_switch" with
    // "IMG_car_logo", "TXT_player_name", "TXT_time", "TXT_races", "TXT_racestage",
    // "TXT_victories" and "TXT_victoriestage". Everything found earlier is forgotten first,
    // the picture shown let go; the view's movie takes the stage pictures from then on.
    void Bind(Widgets::View& view);
    // The stage's picture and the rally's logo let go from the view's movie and from their
    // images: what the view does when it goes.
    void ReleasePictures() { pictures.Release(); }

    // Difficulty, length, map and picture, name and surfaces: rows past the stage's
    // surfaces are hidden. The picture (a texture file) is loaded into the view's movie and
    // the one shown before let go; a view without a movie has nothing to load it into, and
    // its image only takes the picture's name.
    void ShowStage(const DataView::Stage& stage, bool metric);
    void ShowName(const DataView::Stage& stage);
    // Nothing without the logo image or a name. The logo (a texture file) is loaded into the
    // view's movie as the stage's picture is, the one shown before let go; without a movie
    // the image only takes the name.
    void ShowRallyLogo(const char* texture);
    // Nothing without the statistics clip; a record without a car shows the empty name.
    void ShowStatistics(const DataView::GameSpecialStageStats& stats);

    Widgets::Widget* clip = nullptr;
    Widgets::Label* name = nullptr;
    // Spelled so in the movie.
    Widgets::Label* length = nullptr;
    Widgets::Label* difficultyText = nullptr;
    Widgets::Label* terrainTitle = nullptr;
    Widgets::Bitmap* picture = nullptr;
    Widgets::Bitmap* map = nullptr;
    Widgets::Bitmap* rallyLogo = nullptr;
    Widgets::ProgressBar* difficulty = nullptr;
    TerrainRow terrains[kTerrainRows];
    Statistics statistics;
    // The slots of the stage's picture and of the rally's logo: the movie draws an image
    // only from its own textures, so a name alone would leave the box the movie holds.
    static constexpr size_t kPictureSlot = 0;
    static constexpr size_t kRallyLogoSlot = 1;
    ImageTextureSlots<2> pictures;

private:
    // Into the slot when the view has a movie to load it into, else the image takes the name.
    void ShowPicture(size_t slot, Widgets::Bitmap* image, const char* texture);
};

} // namespace FrontEnd
