/*
 * Samples, on each OnFrame call, what the HUD's movies really show during a race, and sums it up
 * as text in Print. OnFrame first decides whether the frame is a racing one, then walks the
 * player's open movies, picks the readers that fit each movie's view class and lets them update
 * shared member records, mostly keyed by the movie's short file name. Some records are running
 * counts, some are lists of distinct values, and some hold just the latest state. OnFrame also has
 * to be called outside the race, because those calls move the baseline from which a racing frame's
 * map draws are counted. Print changes nothing and writes nothing until one racing frame has been
 * counted.
 */
#include "game/flow/reports/RaceHudWatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/flow/reports/RaceEntries.h"
#include "game/flow/reports/InRacePagesWatch.h"
#include "game/overprints/ChallengeView.h"
#include "game/overprints/DamageStatus.h"
#include "game/overprints/GaugeControllers.h"
#include "game/overprints/GenericOverprintView.h"
#include "game/overprints/HotSeatView.h"
#include "game/overprints/NavigatorMapView.h"
#include "game/overprints/OverprintManager.h"
#include "game/overprints/OverprintView.h"
#include "game/overprints/RespawnView.h"
#include "game/overprints/SingleStageView.h"
#include "game/overprints/CareerHiddenObjectivesController.h"
#include "game/overprints/UIGPSWorldInterface.h"
#include "game/overprints/ZVGOGaugeDynamicRPM.h"
#include "game/phantom/PhantomsRegister.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleDamageConfig.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceFlow.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/render/Camera.h"
#include "platform/render/Objects3dManager.h"
#include "libs/genericlib/PathUtils.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/View.h"
#include "platform/engine/Hash.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureDecode.h"
#include "ui/render/TextureEntry.h"

#include <algorithm>

namespace {

// Asks SplitPath for the name part alone and passes null for the others. The result is the key of
// m_movies, m_places and m_pictures, so open movies whose files share a name also share one
// record.
std::string ShortName(const char* file)
{
    std::string name;
    GenericLib::SplitPath(file, nullptr, nullptr, &name, nullptr);
    return name;
}

// The track map a HUD view shows (null: none).
const CXR_ZOGOTrackMap* FindTrackMap(CXR_ZView* view)
{
    // A null view fails both casts and gives null, so callers can hand over a movie's view
    // unchecked. The pointer refers to a map inside the view and must not be kept beyond it.
    if (auto* base = dynamic_cast<GenericOverprintView*>(view)) return &base->GetTrackMap();
    if (auto* navigator = dynamic_cast<NavigatorMapView*>(view)) return &navigator->GetTrackMap();
    return nullptr;
}

// Three things must hold: the loading check passes, the current race is a CRace with a flow, and
// that flow is in the "Game" state. A missing race or a race of another class just gives false, as
// the cast then yields null.
bool IsRacingFrame()
{
    if (!RaceEntriesBase::IsBetweenLoadingWorks()) return false;
    const auto* race = dynamic_cast<const CRace*>(static_cast<CAbsRace*>(CurrentRace));
    const RaceFlow* flow = race ? race->GetRaceFlow() : nullptr;
    // Static, so the name is turned into an id on the first call that gets here and later frames
    // compare two integers.
    static const uint64_t s_racing = ZUN::CObjectId("Game").Get64();
    return flow && flow->GetCurrentStateId() == s_racing;
}

} // namespace

// Returns the draws made since the last call for this map and moves the baseline, so a second call
// in the same frame would return 0. Reading 8 after 5 gives 3; reading 2 after 8 gives 2, by the
// rule for a lower count. A map met for the first time starts from 0 and returns its whole count.
uint32_t RaceHudWatch::TakeMapDraws(const CXR_ZOGOTrackMap& map)
{
    uint32_t& read = m_mapDrawsRead[&map];
    const uint32_t now = map.GetDraw().GetDrawCount();
    // A lower count is a new map made where an old one was: all its draws are new.
    const uint32_t drawn = now >= read ? now - read : now;
    read = now;
    return drawn;
}

// Runs the readers for one frame. Outside a racing frame it just drains the maps' draw counts and
// returns; in a racing frame, the respawn and ghost figures come first, then the navigator's
// target, then one pass over the open movies.
void RaceHudWatch::OnFrame(const ZUN::CRenderDevice* device)
{
    CXR_ZPlayer* player = CXR_ZPlayer::GetInstance();
    if (!IsRacingFrame()) {
        // The maps' draws in other frames are theirs: taken now, so that a racing frame
        // counts only its own.
        for (size_t i = 0; player && i < player->GetMovieCount(); ++i)
            if (CXR_ZFlashFile* movie = player->GetMovieAt(i))
                if (const CXR_ZOGOTrackMap* map = FindTrackMap(movie->GetView())) TakeMapDraws(*map);
        return;
    }
    // The race's world, its scenes, sections and mirror have made their cameras by now.
    if (m_iFrames == 0) m_uiCamerasAtRacing = ZUN::CObjects3dManager::GetCreatedCount(ZUN::CCamera::kClassCamera);
    // Respawn plays and ghosts come from their own managers, not from the movies, so they are read
    // ahead of the player check and also count in frames without a player.
    ReadRespawnPlays();
    if (const PhantomsRegister* ghosts = PhantomsRegister::GetCurrent())
        m_uiMostGhosts = std::max(m_uiMostGhosts, ghosts->GetActiveCount());
    if (!player) return;
    // The frame total that Print sets the other counts against. It stays 0 while there is no
    // player, so the camera count above is taken again on each racing call until the first frame
    // that gets this far.
    ++m_iFrames;
    if (device) ReadNavigatorTarget(*device);
    for (size_t i = 0; i < player->GetMovieCount(); ++i) {
        CXR_ZFlashFile* movie = player->GetMovieAt(i);
        if (!movie) continue;
        // The first sight of a name creates its record; later frames, and later movies of the same
        // name, add to it.
        Seen& seen = m_movies[ShortName(movie->GetFileName())];
        ++seen.open;
        // The HUD's views answer the player's before-frame question by reading the show
        // count and the options only: asked again here. Other movies count as drawn.
        CXR_ZView* view = movie->GetView();
        // This check is what permits the three readers' static_cast to GenericOverprintView;
        // calling them with another view class would be undefined behaviour.
        if (dynamic_cast<GenericOverprintView*>(view)) {
            ReadGaugeReadOuts(view);
            ReadDamageTints(view);
            ReadGhostNotice(view);
        }
        const bool hud = dynamic_cast<OverprintView*>(view) || dynamic_cast<CXR_ZVGOGaugeDynamicRPM*>(view);
        // The test short-circuits: a movie without a HUD view, or without any view, is counted
        // without OnBeforeFrame being called, so the call is made on a non-null view. The 0.0f
        // passes no elapsed time.
        if (!hud || view->OnBeforeFrame(0.0f)) ++seen.drawn;
        FlagImage* flag = nullptr;
        if (auto* main = dynamic_cast<SingleStageView*>(view)) flag = &main->GetFlag();
        else if (auto* challenge = dynamic_cast<ChallengeView*>(view)) flag = &challenge->GetFlag();
        // Overwritten in each frame, so Print reports the flag as it was last seen and not its
        // history.
        if (flag) {
            seen.flag = true;
            seen.flagBound = flag->IsBound();
            seen.flagName = flag->GetFlagName();
            seen.flagShown = flag->GetTextureRef().GetEntry() != nullptr;
        }
        if (auto* main = dynamic_cast<SingleStageView*>(view)) ReadObjective(*main, player);
        if (auto* main = dynamic_cast<SingleStageView*>(view)) {
            const CXR_ZPlacedObj* label = main->GetStageLabel().GetObject();
            // The label counts as inside the panel only when the panel is its direct parent; a
            // label nested one object deeper would be reported as outside.
            const CXR_ZPlacedObj* panel = main->GetRallyInfo().GetObject();
            seen.stage = true;
            seen.stageBound = label != nullptr;
            seen.stageInPanel = label && panel && label->GetParent() == panel;
            // Worked out even without a label, because ReadSplitParts also needs it to name the
            // race. The list of stages takes a text once, in order of first appearance, and only
            // while the label is in the movie.
            const std::string shown = InRacePagesWatch::Shown(main->GetStageLabel().GetText(), player);
            if (label && std::find(seen.stages.begin(), seen.stages.end(), shown) == seen.stages.end())
                seen.stages.push_back(shown);
            ReadSplitParts(*main, seen, movie->GetKey(), shown);
        }
        if (auto* hotSeat = dynamic_cast<HotSeatView*>(view)) {
            FlagImage& picture = hotSeat->GetPlayerPicture();
            seen.playerPicture = true;
            seen.playerPictureBound = picture.IsBound();
            const std::string& icon = picture.GetFlagName();
            const bool shown = picture.GetTextureRef().GetEntry() != nullptr;
            // One entry per icon name, holding whether its picture was found when that name was
            // last in use. An icon whose texture arrives some frames late therefore ends as shown.
            // An empty name adds no entry.
            auto known = std::find_if(seen.playerIcons.begin(), seen.playerIcons.end(),
                                      [&](const auto& named) { return named.first == icon; });
            if (!icon.empty() && known == seen.playerIcons.end()) seen.playerIcons.emplace_back(icon, shown);
            else if (known != seen.playerIcons.end()) known->second = shown;
        }
        if (const CXR_ZOGOTrackMap* map = FindTrackMap(view)) {
            seen.map = true;
            seen.mapPicture = map->GetDraw().GetMapSprite() != nullptr;
            const uint32_t drawn = TakeMapDraws(*map);
            // Adds 1 for a frame with draws, whatever their number, while the next line adds the
            // draws themselves: 3 draws in one frame give 1 and 3.
            seen.mapFrames += drawn != 0;
            seen.mapRacingDraws += drawn;
            // The map's own running count, draws outside racing frames included, so it can be
            // higher than mapRacingDraws.
            seen.mapDraws = map->GetDraw().GetDrawCount();
            // The centre strip's four corners lie about the window's centre, where the car is.
            float u = 0.0f, v = 0.0f;
            // The mean of the four corners: u values of 0.4, 0.6, 0.4 and 0.6 add 0.1, 0.15, 0.1
            // and 0.15, which gives 0.5.
            for (int k = 9; k <= 12; ++k) {
                u += map->GetStripTexCoord(k).x / 4.0f;
                v += map->GetStripTexCoord(k).y / 4.0f;
            }
            // Each stage's description has its own entry: known by its ground scale.
            std::vector<Place>& places = m_places[ShortName(movie->GetFileName())];
            // Exact float comparison works as a key here because the value is stored and compared
            // as read, with no arithmetic in between. A scale that differs in the slightest opens
            // a new place.
            const float scale = map->GetInverseScale();
            auto place = std::find_if(places.begin(), places.end(), [&](const Place& p) { return p.mapScale == scale; });
            if (place == places.end()) {
                // The least and the most v both start at this frame's v, so the range is valid
                // from the first sample.
                places.push_back({scale, u, v, v});
                // push_back may move the vector's storage and leave the old iterator dangling, so
                // it is taken afresh; the picture lookup below does the same.
                place = places.end() - 1;
            }
            // Across, the latest value is kept; up the map, the whole range is, since later frames
            // can widen it. Samples of 0.70, 0.65 and 0.72 end as 0.65 to 0.72.
            place->carU = u;
            place->carLeastV = std::min(place->carLeastV, v);
            place->carMostV = std::max(place->carMostV, v);
            // The picture's texel under the car, from the texels the texture keeps.
            std::vector<Picture>& pictures = m_pictures[ShortName(movie->GetFileName())];
            const std::string pictureName = ShortName(map->GetDraw().GetTextureName());
            auto picture = std::find_if(pictures.begin(), pictures.end(),
                                        [&](const Picture& p) { return p.name == pictureName; });
            if (picture == pictures.end()) {
                // The entry is made before any texel is read, so a picture that could not be read
                // still appears in Print, as "nothing read".
                pictures.push_back({pictureName, {}});
                picture = pictures.end() - 1;
            }
            const UI::TextureEntry* sprite = map->GetDraw().GetMapSprite();
            const ZUN::ITexture* texture = sprite ? sprite->GetTexture() : nullptr;
            uint32_t colour = 0;
            // A histogram: each successful read adds one to its exact colour, and failed reads
            // leave no trace, so Print's percentages are shares of the successful reads.
            if (texture && ReadTexel(*texture, u, v, colour)) ++picture->underCar[colour];
        }
    }
}

// Reads the progress strip, the standings and the gap of one stage view, adding at most one to
// each counter per call. The bound fields hold the latest state, while the counters run over all
// races; the per-race figures are kept apart in splitRaces.
void RaceHudWatch::ReadSplitParts(SingleStageView& view, Seen& seen, int32_t movieKey, const std::string& stage)
{
    // A clip counts as on the screen while its object is in the movie and shown.
    const auto onScreen = [](const CXR_ZCallbackInterface& widget) {
        const CXR_ZPlacedObj* object = widget.GetObject();
        return object && object->IsVisible();
    };
    seen.splits = true;
    Widgets::Racing::SplitTimeBar& progress = view.GetProgress();
    seen.progressBound = progress.IsBound();
    // Kept in a local because the fill and marker counters below depend on it: a bar filled inside
    // a hidden strip must not count as seen.
    const bool progressOn = onScreen(progress);
    seen.progressShown += progressOn ? 1 : 0;
    // The strip's sector bars filled and its cars' markers moved off the bar's start.
    bool filled = false, moved = false;
    for (int i = 0; i < Widgets::Racing::SplitTimeBar::kSectorSlots; ++i)
        if (const Widgets::ClippedImage* bar = progress.GetSectorBar(i))
            filled = filled || (onScreen(*bar) && bar->GetFractionY() > 0.0f);
    for (int i = 0; i < Widgets::Racing::SplitTimeBar::kMarkers; ++i)
        if (Widgets::Racing::SplitTimeBar::Marker* marker = progress.GetMarker(i))
            moved = moved || (onScreen(marker->image) && marker->image.IsTransformOverridden() &&
                              marker->image.GetTransform()(3, 1) != 0.0f);
    seen.sectorsFilled += progressOn && filled ? 1 : 0;
    seen.markersMoved += progressOn && moved ? 1 : 0;
    // A change of movie key starts a new race entry, named by the stage text of that first frame.
    // Only the last entry is compared, so a key that returns after another one opens a further
    // entry.
    if (seen.splitRaces.empty() || seen.splitRaces.back().movieKey != movieKey)
        seen.splitRaces.push_back({movieKey, stage});
    Seen::SplitRace& race = seen.splitRaces.back();
    // Counts each call, the strip hidden or not. Print subtracts from it, so 100 frames with 90
    // filled read as "unfilled in 10", and frames with the strip hidden are among those 10.
    ++race.frames;
    race.filled += progressOn && filled ? 1 : 0;
    race.moved += progressOn && moved ? 1 : 0;
    Widgets::Racing::Standings& standings = view.GetStandings();
    seen.standingsBound = standings.IsBound();
    const bool standingsOn = onScreen(standings);
    seen.standingsShown += standingsOn ? 1 : 0;
    // The rows the controller gave the table, and the movie's lines that show them.
    seen.tableUp += standings.IsTableShown() ? 1 : 0;
    int rows = 0;
    for (int r = 0; r < standings.GetRowCount(); ++r) rows += standings.IsRowShown(r) ? 1 : 0;
    seen.mostRows = std::max(seen.mostRows, rows);
    bool lines = false;
    // Either form of a line will do, the plain one or the own one. The result counts only together
    // with standingsOn.
    for (int i = 0; i < standings.GetLineCount(); ++i)
        lines = lines || onScreen(standings.GetLine(i)) || onScreen(standings.GetOwnLine(i));
    seen.linesDrawn += standingsOn && lines ? 1 : 0;
    GapWidget& gap = view.GetGap();
    seen.gapBound = gap.IsBound();
    const bool gapOn = onScreen(gap);
    seen.gapShown += gapOn ? 1 : 0;
    // Its clip's frames from 2 on hold the position and the time; frame 0 is empty.
    if (gapOn && gap.GetShownFrame() > 0) {
        ++seen.gapPositionFrames;
        const int32_t position = gap.GetShownPosition();
        // Keeps distinct positions in the order they first appeared: 5, 5, 4, 5 is stored as 5, 4.
        if (std::find(seen.gapPositions.begin(), seen.gapPositions.end(), position) == seen.gapPositions.end())
            seen.gapPositions.push_back(position);
    }
}

// Gives the colour at (u, v) of the texture's top level as 0xRRGGBB. The picture is decoded whole
// and cached per texture, because decoding it again in each frame for a single texel would be
// wasteful. Returns false, with colour untouched, when there are no texels or the format cannot be
// decoded.
bool RaceHudWatch::ReadTexel(const ZUN::ITexture& texture, float u, float v, uint32_t& colour)
{
    Texels& texels = m_texels[&texture];
    // The content version makes a texture that was refilled at the same address decode again.
    // After a failure rgba is still empty, so the next call tries once more.
    if (texels.rgba.empty() || texels.version != texture.GetContentVersion()) {
        const uint8_t* data = texture.GetLevelData(0);
        const uint32_t width = texture.GetLevelWidth(0), height = texture.GetLevelHeight(0);
        // Cleared before the checks, so that a failure cannot leave the previous content in the
        // cache to be taken for the current one.
        texels = Texels{};
        if (!data || !width || !height) return false;
        std::vector<uint8_t> rgba(size_t(width) * height * 4);
        if (!ZUN::TextureDecode(texture.GetFormat(), width, height, data, size_t(texture.GetLevelBytes(0)), rgba.data()))
            return false;
        texels = Texels{texture.GetContentVersion(), width, height, std::move(rgba)};
    }
    // Texture coordinates past the picture read its edge, as the map's sampler clamps.
    const auto at = [](float t, uint32_t edge) {
        // With an edge of 256, 0.5 gives texel 128, while 1.0 gives 256 and is clamped to 255. The
        // clamp comes before the cast because converting a negative float to an unsigned integer
        // is undefined.
        const float texel = std::floor(t * float(edge));
        return uint32_t(std::clamp(texel, 0.0f, float(edge - 1)));
    };
    // Rows lie one after another, four bytes to a texel: in a picture 256 wide, column 3 of row 2
    // starts at byte (2 * 256 + 3) * 4 = 2060.
    const uint8_t* texel = &texels.rgba[(size_t(at(v, texels.height)) * texels.width + at(u, texels.width)) * 4];
    // Alpha is dropped, so texels that differ in nothing else count as one colour: bytes 255, 128,
    // 0 give 0xFF8000.
    colour = uint32_t(texel[0]) << 16 | uint32_t(texel[1]) << 8 | texel[2];
    return true;
}

// Works in two passes: the movies first, to learn which of them target the texture and which
// picture is the map's, then the device's events, to count the draws into it. The order matters,
// since the second pass needs the serial found in the first.
void RaceHudWatch::ReadNavigatorTarget(const ZUN::CRenderDevice& device)
{
    CXR_ZPlayer* player = CXR_ZPlayer::GetInstance();
    static const ZUN::CObjectId s_world("GPSWorld");
    const auto* world = dynamic_cast<const UIGPSWorldInterface*>(player ? player->FindNamedObject(s_world) : nullptr);
    const ZUN::ITexture* texture = world ? world->GetTexture() : nullptr;
    // A texture implies a world, and a world implies a player, so player needs no check of its own
    // below. Leaving here keeps the target's name unset, and Print skips the target by that.
    if (!texture) return;
    // Name, size and camera class are written again in each frame and hold the latest values;
    // movies, draws and frames add up.
    m_target.name = UIGPSWorldInterface::kTargetName;
    m_target.width = texture->GetWidth();
    m_target.height = texture->GetHeight();
    m_target.cameraClass = world->GetCamera() ? world->GetCamera()->GetClassId() : 0;
    // The movies whose stage names the texture as their target, and the navigator's map
    // picture, whose draws into the texture are counted apart.
    uint32_t mapSerial = 0;
    for (size_t i = 0; i < player->GetMovieCount(); ++i) {
        CXR_ZFlashFile* movie = player->GetMovieAt(i);
        const CXR_ZDisplayList* stage = movie ? movie->GetDisplayList() : nullptr;
        if (!stage || stage->GetRenderTarget(0) != texture) continue;
        const std::string name = ShortName(movie->GetFileName());
        if (std::find(m_target.movies.begin(), m_target.movies.end(), name) == m_target.movies.end())
            m_target.movies.push_back(name);
        if (const auto* navigator = dynamic_cast<const NavigatorMapView*>(movie->GetView()))
            if (const UI::TextureEntry* sprite = navigator->GetTrackMap().GetDraw().GetMapSprite())
                if (const ZUN::ITexture* picture = sprite->GetTexture()) mapSerial = picture->GetSerial();
    }
    bool drawn = false;
    for (const ZUN::RenderEvent& e : device.GetEvents()) {
        // Compares serials because the events record their targets and source that way. Draws
        // whose first target is another surface are passed over.
        if (e.kind != ZUN::RenderEventKind::kDraw || e.targets[0] != texture->GetSerial()) continue;
        drawn = true;
        ++m_target.draws;
        // A serial of 0 stands for no map picture found; without that test, events with a source
        // of 0 would count as map draws.
        if (mapSerial && e.source == mapSerial) ++m_target.mapDraws;
    }
    // The bool adds one per frame, however many draws there were.
    m_target.frames += drawn;
}

// Follows the tint of each damage part as a list of changes, so a part that goes from untinted to
// one colour and stays there holds two entries, not one per frame. Does nothing without a damage
// configuration. The view must be a GenericOverprintView.
void RaceHudWatch::ReadDamageTints(CXR_ZView* view)
{
    const DB::VehicleDamageConfig* config = DB::GetDamageConfig();
    if (!config) return;
    const DamageStatus& picture = static_cast<GenericOverprintView*>(view)->GetDamageStatus();
    const std::vector<DamageStatus::Level>& levels = picture.GetLevels();
    // The part list is built once, from the first configuration that has named parts, and the same
    // names are looked up from then on.
    if (m_damageTints.empty())
        for (size_t i = 0; i < config->m_aDamages.Count(); ++i)
            if (const DB::VehicleDamage* damage = config->m_aDamages[i].value) m_damageTints.push_back({damage->m_szName, {}});
    for (auto& [part, seen] : m_damageTints) {
        // What the movie draws the picture with: its object's colour override.
        const Widgets::Image* image = picture.FindPart(ZUN::Hash64(part.c_str()));
        const CXR_ZPlacedObj* object = image ? image->GetObject() : nullptr;
        const CXR_ZColorTransform* colour = object ? object->GetColorTransformOverride() : nullptr;
        // Left empty only when there is a colour override, which the block below then turns into a
        // name.
        std::string tint = !object ? "not in the movie" : !colour ? "untinted" : "";
        if (colour) {
            // The override's added red, green and blue, packed to compare with the low 24 bits of
            // a level's colour: 255, 128, 0 becomes 0xFF8000.
            const uint32_t rgb = uint32_t(colour->add[0] & 0xFF) << 16 | uint32_t(colour->add[1] & 0xFF) << 8 |
                                 uint32_t(colour->add[2] & 0xFF);
            // The picture's levels and the configuration's are paired by index, so the loop stops
            // at the shorter list. The first match wins, as a tint once set ends the loop.
            for (size_t l = 0; l < levels.size() && l < config->m_aDamageLevels.Count() && tint.empty(); ++l)
                if ((levels[l].colour & 0xFFFFFF) == rgb) tint = config->m_aDamageLevels[l].ColorName;
            // A colour that matches no level is reported by its hex value, so it still shows up in
            // the output.
            if (tint.empty()) {
                char text[16];
                std::snprintf(text, sizeof(text), "#%06X", unsigned(rgb));
                tint = text;
            }
        }
        if (seen.empty() || seen.back() != tint) seen.push_back(tint);
    }
}

// Splits the frames in which the notice is visible into appearances. Shown for 30 frames, hidden,
// then shown for 20 with the same text, it gives two entries, 30 and 20.
void RaceHudWatch::ReadGhostNotice(CXR_ZView* view)
{
    PhantomVisibilityWidget& notice = static_cast<GenericOverprintView*>(view)->GetGhostSwitch();
    const CXR_ZPlacedObj* object = notice.GetObject();
    const bool shown = object && object->IsVisible();
    if (shown) {
        const std::string text = InRacePagesWatch::Shown(notice.GetLabel().GetText(), CXR_ZPlayer::GetInstance());
        // A new switch while shown restarts the notice: a new entry when its text changes.
        if (!m_bGhostNoticeShown || m_ghostNotices.empty() || m_ghostNotices.back().text != text)
            m_ghostNotices.push_back({text, 0});
        ++m_ghostNotices.back().frames;
    }
    // Remembered for the next call, hidden or not; without it, a notice that came back with the
    // same text would be added to the old entry.
    m_bGhostNoticeShown = shown;
}

// Compares the gauge's speed and gear with the car's physics and counts the matches. When the
// gauge, the first human's car or its physics is missing, nothing is counted, so a total below the
// frame count can also mean frames that were not compared.
void RaceHudWatch::ReadGaugeReadOuts(CXR_ZView* view)
{
    const CXR_ZVGOGaugeDynamicRPM* gauge = static_cast<GenericOverprintView*>(view)->GetGauge();
    const auto* race = dynamic_cast<const CRace*>(static_cast<CAbsRace*>(CurrentRace));
    const VData* human = race ? race->GetHumanVData(0) : nullptr;
    const CXR_PhysicsComponent* physics = human && human->vehicle ? human->vehicle->GetPhysicsComponent() : nullptr;
    if (!gauge || !physics) return;
    // The const is cast away to reach the gauge's widgets; they are just read here.
    auto* shown = const_cast<CXR_ZVGOGaugeDynamicRPM*>(gauge);
    Widgets::Racing::Speed& speed = shown->GetSpeed();
    const float factor = speed.GetUnit() == Widgets::Racing::Speed::kMph ? SpeedController::kMphPerMs
                                                                         : SpeedController::kKmhPerMs;
    // The cast cuts off the fraction: 27.9 m/s at a factor of 3.6 is 100.44, and the gauge must
    // show 100. Rounding here instead would report mismatches for fractions of a half and more.
    if (speed.GetSpeed() == int32_t(physics->GetSpeed() * factor)) ++m_iSpeedShown;
    const int gear = physics->GetEngine().GetGear();
    const std::string text = shown->GetGear().GetGearText();
    // Gear 3 must read "3" and gear 0 "N"; a negative gear is accepted as either "R" or "N".
    const bool gearShown = gear < 0 ? (text == "R" || text == "N") : gear == 0 ? text == "N" : text == std::to_string(gear);
    if (gearShown) ++m_iGearShown;
}

// Keeps a running play count across respawn pages. If one page ends at 3 and its successor has
// reached 2, 3 is held in m_iRespawnPlaysBefore and 2 in m_iRespawnPlays. While there is no page,
// both stay as they are.
void RaceHudWatch::ReadRespawnPlays()
{
    const OverprintManager* manager = OverprintManager::GetInstance();
    const auto* page = manager ? dynamic_cast<const RespawnView*>(manager->GetRespawnView()) : nullptr;
    if (!page) return;
    // A race set up again makes a new page, counting from 0.
    if (page != m_pRespawnPage) {
        // Must run before m_iRespawnPlays is overwritten below, or the old page's plays would be
        // lost. The page pointer serves as an identity to compare with.
        m_iRespawnPlaysBefore += m_iRespawnPlays;
        m_pRespawnPage = page;
    }
    m_iRespawnPlays = page->GetPlayCount();
}

// Records whether the objectives' controller was subscribed, how often it popped up, the last text
// and the frames on the screen. The steps build on one another: without a subscription nothing is
// recorded, and without a pop-up there is no text to read.
void RaceHudWatch::ReadObjective(SingleStageView& view, CXR_ZPlayer* player)
{
    CareerHiddenObjectivesController& objectives = view.GetObjectivesController();
    if (!objectives.IsSubscribed()) return;
    m_objective.heard = true;
    // The highest count read from a controller, not a sum: controllers that reach 2 and then 1
    // leave 2.
    m_objective.popups = std::max(m_objective.popups, objectives.GetShownCount());
    if (objectives.GetShownCount() == 0) return;
    const std::string text = InRacePagesWatch::Shown(view.GetObjectiveText().GetText(), player);
    // A text of "-" does not replace one read earlier, so the last real text survives.
    if (text != "-") m_objective.text = text;
    // On the screen: the pop-up shown with its text placed in it.
    const CXR_ZPlacedObj* placed = view.GetObjectiveText().GetObject();
    if (view.GetObjective().IsVisible() && placed && placed->IsVisible()) ++m_objective.frames;
}

// Writes one line per subject and leaves out those that never came up. Most lines are first joined
// in a string, whose emptiness serves both to place the separators and to decide whether the line
// is printed.
void RaceHudWatch::Print(std::FILE* out) const
{
    if (!m_iFrames) return;
    std::string line;
    for (const auto& [name, seen] : m_movies)
        line += (line.empty() ? "" : ", ") + name + " open " + std::to_string(seen.open) + " drawn " +
                std::to_string(seen.drawn);
    std::fprintf(out, "Qel2 race HUD in Game (%d frames): %s\n", m_iFrames, line.c_str());
    std::fprintf(out, "Qel2 race HUD: %d racing frames, speed shown matches the car's in %d, gear in %d\n", m_iFrames,
                 m_iSpeedShown, m_iGearShown);
    std::fprintf(out, "Qel2 respawn notice: %d plays\n", GetRespawnPlays());
    if (m_objective.heard)
        std::fprintf(out, "Qel2 race HUD objective: the career's hidden objectives heard, popped up %d time(s), '%s', "
                          "shown in %d racing frames\n",
                     m_objective.popups, m_objective.text.c_str(), m_objective.frames);
    std::fprintf(out,
                 "Qel2 race cameras: %u made by the engine's object manager as class 0x%08X by the first racing "
                 "frame\n",
                 unsigned(m_uiCamerasAtRacing), unsigned(ZUN::CCamera::kClassCamera));
    std::string maps;
    for (const auto& [name, seen] : m_movies)
        if (seen.map)
            maps += (maps.empty() ? "" : ", ") + name + " picture " + (seen.mapPicture ? "yes" : "no") + " drawn in " +
                    std::to_string(seen.mapFrames) + " racing frames, " + std::to_string(seen.mapRacingDraws) +
                    " times, " + std::to_string(seen.mapDraws) + " in all";
    if (!maps.empty()) std::fprintf(out, "Qel2 race track maps: %s\n", maps.c_str());
    std::string flags;
    for (const auto& [name, seen] : m_movies)
        if (seen.flag)
            flags += (flags.empty() ? "" : ", ") + name + " " + FlagImage::kObjectName +
                     (seen.flagBound ? " bound, " : " not in the movie, ") +
                     (seen.flagName.empty() ? "the movie's own picture" : seen.flagName) +
                     (!seen.flagBound || seen.flagName.empty() ? "" : seen.flagShown ? " shown" : " not in its textures");
    if (!flags.empty()) std::fprintf(out, "Qel2 race HUD flags: %s\n", flags.c_str());
    std::string stages;
    for (const auto& [name, seen] : m_movies) {
        if (!seen.stage) continue;
        stages += (stages.empty() ? "" : ", ") + name + " TXT_stage" +
                  (!seen.stageBound ? " not in the movie" : seen.stageInPanel ? " in MOV_SS" : " outside MOV_SS");
        for (const std::string& shown : seen.stages) stages += ", " + shown;
    }
    if (!stages.empty()) std::fprintf(out, "Qel2 race HUD stages: %s\n", stages.c_str());
    std::string splits;
    for (const auto& [name, seen] : m_movies) {
        if (!seen.splits) continue;
        // Gives the strip, the standings and the gap the same wording, so their figures can be
        // compared directly.
        const auto part = [](const char* object, bool bound, int shown) {
            return std::string(object) + (bound ? " bound" : " not in the movie") + " shown in " +
                   std::to_string(shown) + " racing frames";
        };
        std::string races;
        for (const Seen::SplitRace& race : seen.splitRaces)
            races += (races.empty() ? "" : ", ") + race.stage + " unfilled in " +
                     std::to_string(race.frames - race.filled) + " and its markers unmoved in " +
                     std::to_string(race.frames - race.moved) + " of " + std::to_string(race.frames) + " racing frames";
        std::string positions;
        for (const int32_t p : seen.gapPositions) positions += (positions.empty() ? "" : ", ") + std::to_string(p);
        splits += (splits.empty() ? "" : "; ") + name + " " + part("MOV_progress", seen.progressBound, seen.progressShown) +
                  ", its sectors filled in " + std::to_string(seen.sectorsFilled) + ", its markers moved in " +
                  std::to_string(seen.markersMoved) + ", race by race: " + (races.empty() ? "none" : races) + ", " +
                  part("MOV_standings", seen.standingsBound, seen.standingsShown) + ", its table up in " +
                  std::to_string(seen.tableUp) + " with at most " + std::to_string(seen.mostRows) +
                  (seen.mostRows == 1 ? " row" : " rows") + ", its lines on the screen in " +
                  std::to_string(seen.linesDrawn) + ", " + part("MOV_player_gap", seen.gapBound, seen.gapShown) +
                  ", showing a position in " + std::to_string(seen.gapPositionFrames) + ": " +
                  (positions.empty() ? "none" : positions);
    }
    if (!splits.empty()) std::fprintf(out, "Qel2 race HUD split parts: %s\n", splits.c_str());
    std::string players;
    for (const auto& [name, seen] : m_movies) {
        if (!seen.playerPicture) continue;
        players += (players.empty() ? "" : ", ") + name + " IMG_player" +
                    (seen.playerPictureBound ? " bound" : " not in the movie");
        if (seen.playerIcons.empty()) players += ", the movie's own picture";
        for (const auto& [icon, shown] : seen.playerIcons)
            players += ", " + icon + (shown ? " shown" : " not in its textures");
    }
    if (!players.empty()) std::fprintf(out, "Qel2 race HUD player pictures: %s\n", players.c_str());
    std::string places;
    for (const auto& [name, list] : m_places)
        for (const Place& place : list) {
            char text[160];
            // snprintf cuts an overlong name at the buffer's end and does not write past it.
            std::snprintf(text, sizeof(text), "%s %.3f m per map unit, car across at %.3f, up from %.3f to %.3f",
                          name.c_str(), double(place.mapScale), double(place.carU), double(place.carLeastV),
                          double(place.carMostV));
            places += (places.empty() ? "" : "; ") + std::string(text);
        }
    if (!places.empty()) std::fprintf(out, "Qel2 race track map places: %s\n", places.c_str());
    std::string pictures;
    for (const auto& [name, list] : m_pictures)
        for (const Picture& picture : list) {
            uint32_t frames = 0;
            std::vector<std::pair<uint32_t, uint32_t>> colours;
            for (const auto& [colour, count] : picture.underCar) {
                frames += count;
                colours.emplace_back(colour, count);
            }
            // Most frequent first, for the three that are printed; stable, so colours with equal
            // counts keep the order they were stored in.
            std::stable_sort(colours.begin(), colours.end(),
                             [](const auto& a, const auto& b) { return a.second > b.second; });
            std::string entry = name + " " + picture.name + " under the car";
            if (colours.empty()) entry += " nothing read";
            for (size_t i = 0; i < colours.size() && i < 3; ++i) {
                char text[32];
                // frames cannot be 0 here, as a colour is stored with a count of at least 1. The
                // division truncates, so 2 of 3 reads give 66%, and the 64-bit product keeps large
                // counts from overflowing when multiplied by 100.
                std::snprintf(text, sizeof(text), "%s #%06X %u%%", i ? "," : "", colours[i].first,
                              unsigned(uint64_t(colours[i].second) * 100 / frames));
                entry += text;
            }
            pictures += (pictures.empty() ? "" : "; ") + entry;
        }
    if (!pictures.empty()) std::fprintf(out, "Qel2 race track map pictures: %s\n", pictures.c_str());
    std::fprintf(out, "Qel2 race ghosts: %zu at most\n", m_uiMostGhosts);
    std::string tints;
    for (const auto& [part, seen] : m_damageTints) {
        tints += (tints.empty() ? "" : ", ") + part;
        // Joins a part's changes in the order they happened, as in "untinted then #FF8000".
        for (size_t i = 0; i < seen.size(); ++i) tints += (i ? " then " : " ") + seen[i];
    }
    if (!tints.empty()) std::fprintf(out, "Qel2 race HUD damage tints: %s\n", tints.c_str());
    // Tied to the tints: they are filled once a HUD view has been read with a damage
    // configuration. From then on the line appears even without a notice, as "none".
    if (!tints.empty()) {
        std::string notices;
        for (const GhostNotice& notice : m_ghostNotices)
            notices += (notices.empty() ? "" : ", ") + notice.text + " in " + std::to_string(notice.frames) + " racing frames";
        std::fprintf(out, "Qel2 race HUD ghost switch notices: %s\n", notices.empty() ? "none" : notices.c_str());
    }
    // Returns from the whole method, so a line added after the target's would be missing whenever
    // no target was found; new output belongs above this check.
    if (m_target.name.empty()) return;
    std::string movies;
    for (const std::string& m : m_target.movies) movies += (movies.empty() ? "" : ", ") + m;
    std::fprintf(out,
                 "Qel2 race navigator target: %s %ux%u through camera class 0x%08X, drawn into by %s, in %d racing "
                 "frames, %u draws, %u of the map picture\n",
                 m_target.name.c_str(), m_target.width, m_target.height, unsigned(m_target.cameraClass),
                 movies.empty() ? "none" : movies.c_str(),
                 m_target.frames, m_target.draws, m_target.mapDraws);
}
