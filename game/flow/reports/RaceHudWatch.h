// What the race's HUD was during its racing state ("Game"), read at the end of every frame:
// the UI movies open over the race (the overprints, the gauge, the start lights, the respawn
// page) and in how many racing frames each was drawn. The program's report prints it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ZUN {
class CRenderDevice;
class ITexture;
} // namespace ZUN

class CXR_ZOGOTrackMap;
class CXR_ZPlayer;
class SingleStageView;
class CXR_ZView;

class RaceHudWatch {
public:
    struct Seen {
        int open = 0;  // racing frames it was open in
        int drawn = 0; // of those, frames its HUD view let it be drawn (other movies: all)
        // A HUD view with a track map: whether it has its picture, the racing frames it was
        // drawn in, its draws in those frames, and its draws in all frames since the view was
        // made (the count the map keeps: the frames before the racing and between its frames
        // too).
        bool map = false;
        bool mapPicture = false;
        int mapFrames = 0;
        uint32_t mapRacingDraws = 0;
        uint32_t mapDraws = 0;
        // A main HUD view's nation flag: whether its movie has the picture, the flag texture
        // the race named for it (empty: the movie's own picture) and whether the movie's
        // textures gave it (as last read).
        bool flag = false;
        bool flagBound = false;
        bool flagShown = false;
        std::string flagName;
        // A hot-seat view's player picture: whether its movie has it, and the icons named
        // for it in the order first seen, each with whether the movie's textures gave it.
        bool playerPicture = false;
        bool playerPictureBound = false;
        std::vector<std::pair<std::string, bool>> playerIcons;
        // A main HUD view's stage acronym: whether its movie has it, whether it stands in the
        // rally panel "MOV_SS" (shown and hidden with it), and the acronyms it showed, in the
        // order first seen.
        bool stage = false;
        bool stageBound = false;
        bool stageInPanel = false;
        std::vector<std::string> stages;
        // A main HUD view's split parts: whether its movie has the progress strip
        // "MOV_progress", the standings "MOV_standings" and the player's gap
        // "MOV_player_gap", and the racing frames each clip was on the screen in; of the
        // strip the racing frames a sector bar of it was filled in and those a car's marker
        // stood along it (off the bar's start) in; of the standings the racing frames its table (the rows its controller gave it) was up in,
        // the most rows it held and the racing frames a line of the movie showed a row in, of
        // the gap the racing frames it showed a position in and the positions, in the order
        // first shown.
        bool splits = false;
        bool progressBound = false, standingsBound = false, gapBound = false;
        int sectorsFilled = 0, markersMoved = 0;
        int progressShown = 0, standingsShown = 0, tableUp = 0, linesDrawn = 0, gapShown = 0, gapPositionFrames = 0;
        int mostRows = 0;
        std::vector<int32_t> gapPositions;
        // The strip race by race (each opening of the movie is a race of its own): the
        // stage acronym the race showed, its racing frames, and those the strip was on the
        // screen with a sector bar filled in and with a marker along it (the report gives the
        // racing frames without).
        struct SplitRace {
            int32_t movieKey = 0;
            std::string stage;
            int frames = 0, filled = 0, moved = 0;
        };
        std::vector<SplitRace> splitRaces;
    };
    // Where a HUD view's track map placed the car on its picture under one map description
    // (a stage's): the map's ground scale (world units per map unit) and the texture
    // coordinate of the window's centre, where the car is: across on the last racing frame
    // under it, up the picture the least and the most it came.
    struct Place {
        float mapScale = 0.0f;
        float carU = 0.0f, carLeastV = 0.0f, carMostV = 0.0f;
    };

    // What a HUD view's track map showed under the car on one map picture (a texture set's):
    // the racing frames the picture's texel at the window's centre was each colour
    // (0xRRGGBB) in. A picture without texels to read counts nothing.
    struct Picture {
        std::string name;
        std::map<uint32_t, uint32_t> underCar;
    };

    // What the navigator's texture (the "GPSWorld" world's) took over the racing frames:
    // its name and size, the class id of the engine camera the world sees it through, the
    // movies drawing into it, the racing frames the device drew into it in, its draws, and
    // of those the draws of the navigator's map picture (each map draw is two: its fading
    // frame and its centre).
    struct Target {
        std::string name;
        uint32_t width = 0, height = 0;
        uint32_t cameraClass = 0;
        std::vector<std::string> movies;
        int frames = 0;
        uint32_t draws = 0;
        uint32_t mapDraws = 0;
    };

    // One ended frame: counted only while the current race is in its racing state. The
    // device's log of the frame (null: none) tells what was drawn into the navigator's texture.
    void OnFrame(const ZUN::CRenderDevice* device = nullptr);
    // "Qel2 race HUD in Game: NAME open N drawn M, ...", "Qel2 race HUD: N racing frames, speed
    // shown matches the car's in S, gear in G", "Qel2 respawn notice: N plays",
    // "Qel2 race cameras: N made by the engine's object manager as class 0xCCCCCCCC by the
    // first racing frame" (nothing without a racing frame), then "Qel2 race track maps: NAME
    // picture yes|no drawn in F racing frames, N times, T in all, ..." when a view has one, "Qel2 race HUD
    // flags: NAME IMG_flag bound|not in the movie, FLAG [shown|not in its textures]|the
    // movie's own picture, ..." for the main HUD views (shown or not said of a bound picture
    // given a flag), "Qel2 race HUD player pictures: NAME IMG_player bound|not in the movie,
    // ICON shown|not in its textures, ...|the movie's own picture" for the hot-seat views,
    // "Qel2 race HUD split parts: NAME MOV_progress bound|not in the movie shown in N racing
    // frames, its sectors filled in F, its markers moved in M, race by race: STAGE unfilled in
    // U and its markers unmoved in V of N racing frames, ..., MOV_standings bound|... shown in N racing frames, its table up in T with at
    // most R rows, its lines on the screen in L, MOV_player_gap bound|... shown in N racing
    // frames, showing a position in G: P, Q, ...|none; ..." for the main HUD views,
    // "Qel2 race track map places: NAME S m per map unit, car across at U, up
    // from V0 to V1; ..." (an entry a view and map description, in the order of the views'
    // names, then of the descriptions' first racing frames), "Qel2 race track map pictures:
    // NAME PICTURE under the car #RRGGBB P%, ...; ..." (an entry a view and picture in the
    // same order, its three most frequent colours, each share rounded down), "Qel2 race
    // ghosts: N at most" (the most ghost cars raced against at once in a racing frame), "Qel2
    // race HUD damage tints: PART TINT[ then TINT ...], ..." (the damage picture's parts as
    // GetDamageTints gives them, once a racing frame had the base overprint), "Qel2 race HUD
    // ghost switch notices: TEXT in N racing frames, ..." (none: "none"), and,
    // once the navigator's texture exists, "Qel2 race navigator target: NAME WxH through
    // camera class 0xCCCCCCCC, drawn into by MOVIE ..., in N racing frames, D draws, M of the
    // map picture".
    void Print(std::FILE* out) const;
    // The plays of the respawn page's clip its pages queued, as read in racing frames.
    int GetRespawnPlays() const { return m_iRespawnPlaysBefore + m_iRespawnPlays; }

    int GetRacingFrames() const { return m_iFrames; }
    // Of the racing frames, those whose base overprint's gauge showed the player's car's speed
    // (whole units of the read-out's unit) and its gear ("R" or "N" in reverse, "N" in
    // neutral, the gear's number), read at the frame's end.
    int GetSpeedShownFrames() const { return m_iSpeedShown; }
    int GetGearShownFrames() const { return m_iGearShown; }
    size_t GetMostGhosts() const { return m_uiMostGhosts; }
    // The base overprint's damage picture ("MOV_repair"): for each damage of the damage
    // configuration, in its order, its part picture's tints in the racing frames, each named
    // by the damage level whose colour the movie's object was given ("untinted" before any,
    // "#RRGGBB" for a colour of no level, "not in the movie" for a picture its movie lacks),
    // a tint listed once each time it changes.
    const std::vector<std::pair<std::string, std::vector<std::string>>>& GetDamageTints() const { return m_damageTints; }
    // The base overprint's ghost switch notice ("MOV_ghost"): each time the movie showed it in
    // the racing frames, the text it showed and in how many racing frames in a row.
    struct GhostNotice {
        std::string text;
        int frames = 0;
    };
    const std::vector<GhostNotice>& GetGhostNotices() const { return m_ghostNotices; }
    uint32_t GetCamerasAtRacing() const { return m_uiCamerasAtRacing; }
    // By the movie's file name without its folder and extension.
    const std::map<std::string, Seen>& GetMovies() const { return m_movies; }
    // By the movie's name as above, then the map descriptions in the order first raced under.
    const std::map<std::string, std::vector<Place>>& GetPlaces() const { return m_places; }
    const std::map<std::string, std::vector<Picture>>& GetPictures() const { return m_pictures; }
    const Target& GetNavigatorTarget() const { return m_target; }

private:
    void ReadRespawnPlays();
    // What a main HUD view's career objective pop-up shows this racing frame.
    void ReadObjective(SingleStageView& view, CXR_ZPlayer* player);
    // What a main HUD view's split parts show this racing frame.
    // The movie's key tells one race's opening of it from the next; the stage is the
    // acronym the view shows.
    static void ReadSplitParts(SingleStageView& view, Seen& seen, int32_t movieKey, const std::string& stage);
    // What the base overprint's gauge shows against the player's car, this racing frame.
    void ReadGaugeReadOuts(CXR_ZView* view);
    // The tint of each damaged part's picture in the base overprint, this racing frame.
    void ReadDamageTints(CXR_ZView* view);
    // Whether the base overprint's movie shows its ghost switch notice, this racing frame.
    void ReadGhostNotice(CXR_ZView* view);
    // The map's draws since the last frame end that read it (any frame, racing or not).
    uint32_t TakeMapDraws(const CXR_ZOGOTrackMap& map);
    void ReadNavigatorTarget(const ZUN::CRenderDevice& device);
    // The texel at texture coordinate (u, v) of the texture's first level; false when the
    // texture keeps no texels to read.
    bool ReadTexel(const ZUN::ITexture& texture, float u, float v, uint32_t& colour);

    int m_iFrames = 0;
    int m_iSpeedShown = 0;
    int m_iGearShown = 0;
    // The respawn page read last, its count then, and the counts of the pages before it.
    const void* m_pRespawnPage = nullptr;
    int m_iRespawnPlays = 0;
    int m_iRespawnPlaysBefore = 0;
    size_t m_uiMostGhosts = 0;
    std::vector<std::pair<std::string, std::vector<std::string>>> m_damageTints;
    std::vector<GhostNotice> m_ghostNotices;
    bool m_bGhostNoticeShown = false;
    // The engine cameras the object manager had made by the first racing frame.
    uint32_t m_uiCamerasAtRacing = 0;
    std::map<std::string, Seen> m_movies;
    std::map<std::string, std::vector<Place>> m_places;
    std::map<std::string, std::vector<Picture>> m_pictures;
    Target m_target;
    // The map pictures' texels as last read, by texture, with the content version read.
    struct Texels {
        uint32_t version = 0;
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };
    std::map<const void*, Texels> m_texels;
    // The maps' draw counts at the last frame end, by map.
    std::map<const void*, uint32_t> m_mapDrawsRead;
    // The career's hidden objective pop-up: whether a HUD listened to the objectives, the
    // most it popped up in one race, its last text and the racing frames it was on screen in.
    struct Objective {
        bool heard = false;
        int popups = 0;
        int frames = 0;
        std::string text;
    };
    Objective m_objective;
};
