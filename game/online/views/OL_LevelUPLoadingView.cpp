/*
 * Plays back the experience won in a race. OnShow takes the race, sets both meters to the points
 * held before it and prepares the list; the frame label "FRM_NAV_EN" then starts the run. Update
 * reveals the gains one by one, counts the overall meter and finally the class meter. When a meter
 * reaches a new level, UpdateMeter pauses it and starts clips, and OnFrameLabel resumes it when
 * those clips report their end. The static s_shown records what was displayed.
 */
#include "game/online/views/OL_LevelUPLoadingView.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>

#include "game/gamedata/online/OLPlayerStats.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/online/session/OnlineSession.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/db/ExperienceGain.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/OnlineRanks.h"
#include "libs/db/StageRecords.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/onlinelib/OnlineManager.h"
#include "game/online/views/OL_ListKeys.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/SoundTemplate.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/ClippedImage.h"
#include "libs/widget/Label.h"

namespace {


// The page's clips rest stopped: each is played from its label.
void PlayFrom(Widgets::Widget* clip, const char* label)
{
    // The first call goes to the label and the second plays on from there; the second is made only
    // when the first succeeded.
    if (clip && clip->PlayLabel(label)) clip->PlayLabel(nullptr);
}

// Keeps ASCII and writes one '?' for each other UTF-16 unit, so a character stored as a surrogate
// pair becomes two. Used for texture names and for the texts kept in s_shown.
std::string Narrow(const std::u16string_view text)
{
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? char(c) : '?';
    return out;
}

} // namespace

// Shared by all instances. OnShow resets the figures of a run, while the page count goes on.
OL_LevelUPLoadingView::Shown OL_LevelUPLoadingView::s_shown;

// Takes the points held before the gain and the gain still to be counted. With 1000 and 250 the
// counter runs from 1000 to 1250. The range is set separately through SetRange.
void OL_LevelUPLoadingView::PointsCounter::Init(int32_t points, int32_t gain)
{
    m_iPoints = points;
    m_iRemaining = gain;
    m_iState = kIdle;
    m_fTimer = kStartDelay;
    m_bPaused = false;
}

// The interval depends on the current points as well as on the range, so Init has to come before
// this call.
void OL_LevelUPLoadingView::PointsCounter::SetRange(int32_t start, int32_t end)
{
    m_iStart = start;
    m_iEnd = end;
    ComputeInterval();
}

// Works out the seconds per point once for the range; the value then holds until the next
// SetRange. An empty or negative range gives 0, which Update takes as the sign to add the rest at
// once.
void OL_LevelUPLoadingView::PointsCounter::ComputeInterval()
{
    const int32_t range = m_iEnd - m_iStart;
    if (range <= 0) {
        m_fSecondsPerPoint = 0.0f;
        return;
    }
    // Inside the slow window the rate goes from the fast to the slow one.
    float rate = kFastRate;
    const int32_t distance = m_iEnd - m_iPoints;
    if (distance >= 0 && distance < kSlowWindow) {
        // The square keeps the rate near the slow one for longer. Halfway into the window t is
        // 0.5, so the rate is the slow one plus a quarter of the difference.
        const float t = float(distance) / float(kSlowWindow);
        rate = kSlowRate + (kFastRate - kSlowRate) * t * t;
    }
    // The second term limits how fast a short range can run: a whole range takes at least 1 /
    // kMinDurationFactor seconds, however few points it has.
    m_fSecondsPerPoint = std::max(1.0f / rate, 1.0f / (kMinDurationFactor * float(range)));
}

void OL_LevelUPLoadingView::PointsCounter::Start()
{
    // Has an effect only from idle, so a repeated call cannot restart the delay or a finished
    // count.
    if (m_iState == kIdle) m_iState = kDelay;
}

bool OL_LevelUPLoadingView::PointsCounter::IsNearEnd() const
{
    const int32_t range = m_iEnd - m_iStart;
    // An empty range, as at the top level, is never near its end.
    return range > 0 && float(m_iPoints - m_iStart) >= kNearEnd * float(range);
}

// Advances the delay or the count and returns whether the points changed, which tells the page to
// redraw its texts. While paused even the timer stands still.
bool OL_LevelUPLoadingView::PointsCounter::Update(float dt)
{
    if (m_bPaused) return false;
    if (m_iState == kDelay) {
        m_fTimer -= dt;
        if (m_fTimer > 0.0f) return false;
        m_iState = kCounting;
        // Counting begins with the next call; time left over from the delay is dropped.
        m_fTimer = 0.0f;
        return false;
    }
    if (m_iState != kCounting) return false;
    bool changed = false;
    m_fTimer -= dt;
    // The timer goes below zero by the frame's time and each point pays its interval back. From 0
    // with a frame of 0.05 s and 0.02 s per point it passes -0.05, -0.03 and -0.01 to 0.01, which
    // counts three points.
    while (m_fTimer < 0.0f) {
        // Also ends a count that had no gain at all, on its first frame.
        if (m_iRemaining == 0) {
            m_iState = kFinished;
            return changed;
        }
        // At the top level the range is empty: the rest comes in one frame.
        if (m_fSecondsPerPoint <= 0.0f) {
            m_iPoints += m_iRemaining;
            m_iRemaining = 0;
            m_iState = kFinished;
            return true;
        }
        // A negative remainder counts down, so the loop reaches 0 from either side.
        const int32_t step = m_iRemaining > 0 ? 1 : -1;
        m_iRemaining -= step;
        m_iPoints += step;
        changed = true;
        m_fTimer += m_fSecondsPerPoint;
        // The level's end: the page flashes the new level before counting on.
        if (IsAtLevelEnd()) return true;
    }
    if (m_iRemaining == 0) m_iState = kFinished;
    return changed;
}

// Sums the penalties in total and per category. Points are zero or negative here and are negated
// for display. With -30 and -20 in one category and -10 in none, the total reads 60 and the single
// category part reads 50.
OL_LevelUPLoadingView::PenaltyText OL_LevelUPLoadingView::BuildPenaltyText(const std::vector<Penalty>& penalties)
{
    PenaltyText text;
    int32_t total = 0;
    std::map<uint64_t, std::pair<int32_t, const TextLib::TextEntry*>> groups;
    for (const Penalty& penalty : penalties) {
        total += penalty.points;
        // A penalty without a category counts in the total but gets no part of its own.
        if (penalty.category.IsEmpty()) continue;
        auto& group = groups[penalty.category.Get64()];
        group.first += penalty.points;
        // Points into the caller's vector, which must stay unchanged until the parts are built
        // below.
        group.second = &penalty.categoryName;
    }
    // Penalties of zero points leave the text hidden.
    if (total == 0) return text;
    text.shown = true;
    text.total = TextLib::TextEntry("OL_LEVELUP_PENALTY", 0);
    text.total.SetParamInt(u"hof", -total);
    // The map is ordered by id, so the parts follow the category ids and not the order in which
    // the penalties came.
    for (const auto& [id, group] : groups) {
        TextLib::TextEntry part("OL_LEVELUP_PENALTY", 1);
        part.SetParamInt(u"points", -group.first);
        part.SetParamEntry(u"category", *group.second);
        text.categories.push_back(part);
    }
    return text;
}

// Joins the resolved texts as "total (part, part)". A text that cannot be resolved becomes an
// empty string, while the brackets and commas remain.
std::u16string OL_LevelUPLoadingView::Compose(PenaltyText& text)
{
    if (!text.shown) return std::u16string();
    PlixTextsManager* texts = GetPlixTextsManager();
    const auto shown = [texts](TextLib::TextEntry& entry) {
        const char16_t* resolved = texts ? texts->GetText(entry) : nullptr;
        return resolved ? std::u16string(resolved) : std::u16string();
    };
    std::u16string out = shown(text.total);
    if (text.categories.empty()) return out;
    out += u" (";
    for (size_t i = 0; i < text.categories.size(); ++i) {
        if (i) out += u", ";
        out += shown(text.categories[i]);
    }
    out += u")";
    return out;
}

OL_LevelUPLoadingView::OL_LevelUPLoadingView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : View(movie, name, parent)
{
}

OL_LevelUPLoadingView::~OL_LevelUPLoadingView()
{
    // The sounds come from the library's template, so they are stopped and released before the
    // library is destroyed.
    for (Meter& meter : m_meters) {
        if (!meter.sound) continue;
        meter.sound->Stop();
        meter.sound->Release();
        meter.sound = nullptr;
    }
    if (m_pSoundLib)
        if (CXR_AudioManager* audio = CXR_AudioManager::GetInstance()) audio->DestroySoundLib(m_pSoundLib);
    m_pSoundLib = nullptr;
}

// The super special points win over any category. A race without a category, or one whose category
// has no column, yields 0.
int32_t OL_LevelUPLoadingView::ClassPoints(const GameData::OLPlayerShortStats& row, const DB::Category* category,
                                           bool superSpecial)
{
    if (superSpecial) return int32_t(row.GetStatValue("SSS_POINTS"));
    if (!category) return 0;
    const char* column = GameData::ClassPointsColumn(category->GetId());
    if (column) return int32_t(row.GetStatValue(column));
    return 0;
}

// Turns the gain list into the page's own copy and empties the list. Mode and category are read
// before Clear. Without a stats row the points, the name and the position keep their defaults.
OL_LevelUPLoadingView::Race OL_LevelUPLoadingView::TakeRace(DB::ExperienceGainList& gains,
                                                            const GameData::OLPlayerShortStats* row)
{
    Race race;
    race.superSpecial = gains.m_iOnlineMode == kSuperSpecialMode;
    race.category = gains.m_pMatchCategory;
    for (uint32_t i = 0; i < gains.GetCount(); ++i) {
        const DB::ExperienceGain& gain = gains.GetGain(i);
        // Entries of zero points go with the penalties, so every row of the gain list adds at
        // least one point.
        if (gain.m_iPoints < 1) {
            Penalty penalty;
            penalty.points = gain.m_iPoints;
            if (gain.m_pCategory) {
                penalty.category = gain.m_pCategory->GetId();
                penalty.categoryName = gain.m_pCategory->m_Name;
            }
            race.penalties.push_back(penalty);
            continue;
        }
        // This row is a display entry and hides the stats parameter of the same name, which is in
        // reach again after the loop.
        Gain row;
        row.points = gain.m_iPoints;
        row.title = gain.m_oTitle;
        row.value = gain.m_oDetail;
        row.icon = Narrow(std::u16string_view(gain.m_sIcon.c_str()));
        race.gains.push_back(row);
    }
    gains.Clear();
    if (row) {
        race.overallPoints = int32_t(row->GetStatValue("OverallPoints"));
        race.classPoints = ClassPoints(*row, race.category, race.superSpecial);
        race.player = std::u16string(row->GetName());
        race.position = row->m_iPosition;
    }
    return race;
}

// A rank table set on the page takes precedence over the one in the online configuration.
const DB::OnlineRanks& OL_LevelUPLoadingView::Ranks() const
{
    return m_pRanks ? *m_pRanks : DB::GetOnlineConfig().m_Ranks;
}

int32_t OL_LevelUPLoadingView::OverallLevel(int32_t points) const { return Ranks().GetRank(points, nullptr, false); }

// Picks the super special table, the category's own ranks or, for a race without a class, the
// overall ranks. LevelBounds must choose in the same way, or level and range would not match.
int32_t OL_LevelUPLoadingView::ClassLevel(int32_t points) const
{
    if (m_race.superSpecial) return Ranks().GetRank(points, nullptr, true);
    if (!m_race.category) return Ranks().GetRank(points, nullptr, false);
    const ZUN::CObjectId id = m_race.category->GetId();
    return Ranks().GetRank(points, &id, false);
}

// Meter 0 is the overall one, meter 1 the class one; the same numbering indexes m_meters.
int32_t OL_LevelUPLoadingView::LevelOf(int32_t meter, int32_t points) const
{
    return meter == 0 ? OverallLevel(points) : ClassLevel(points);
}

// Gives the level's range as start and exclusive end. Bounds of 100 and 199 become 100 and 200, so
// the end is the first point of the next level.
void OL_LevelUPLoadingView::LevelBounds(int32_t meter, int32_t level, int32_t& start, int32_t& end) const
{
    // The -1 means no upper bound, so a lookup that writes nothing yields the empty range 0 to 0.
    int32_t lowest = 0, highest = -1;
    if (meter == 0 || (!m_race.superSpecial && !m_race.category)) {
        Ranks().GetRankBounds(nullptr, false, level, &lowest, &highest);
    } else if (m_race.superSpecial) {
        Ranks().GetRankBounds(nullptr, true, level, &lowest, &highest);
    } else {
        const ZUN::CObjectId id = m_race.category->GetId();
        Ranks().GetRankBounds(&id, false, level, &lowest, &highest);
    }
    start = lowest;
    // The top level is open: an empty range.
    end = highest < 0 ? lowest : highest + 1;
}

// A missing widget or one that is not a label is passed over, so callers need no test of their
// own.
void OL_LevelUPLoadingView::SetLabel(Widgets::Widget* label, const TextLib::TextEntry& text) const
{
    if (auto* shown = dynamic_cast<Widgets::Label*>(label)) shown->SetText(text);
}

void OL_LevelUPLoadingView::SetNumber(Widgets::Widget* label, int32_t number) const
{
    TextLib::TextEntry text;
    text.SetNumber(number);
    SetLabel(label, text);
}

// Collects the widgets, takes the race once and puts all counters and texts at the state before
// the gain. Nothing moves yet; Update waits for m_bStarted.
void OL_LevelUPLoadingView::OnShow()
{
    const char* const kMeterPaths[2] = {"MOV_table/MOV_global", "MOV_table/MOV_class"};
    // Both meters have the same structure under different paths; just the icon and the title are
    // named differently.
    for (int32_t m = 0; m < 2; ++m) {
        Meter& meter = m_meters[size_t(m)];
        const std::string base = kMeterPaths[m];
        const auto at = [&](const char* name) { return FindWidgetByPath(base + "/" + name); };
        meter.movie = FindWidgetByPath(base);
        meter.icon = at(m == 0 ? "IMG_icon_career" : "IMG_category");
        meter.title = at(m == 0 ? "TXT_title_level" : "TXT_class_title");
        meter.level = at("TXT_level_N");
        meter.levelUp = at("MOV_lvl_up");
        meter.levelChange = at("MOV_level_N");
        meter.barMovie = at("MOV_level_bar");
        meter.bar = FindWidgetByPath(base + "/MOV_level_bar/IMG_barra");
        meter.points = at("TXT_counter_points");
        if (auto* bar = dynamic_cast<Widgets::ClippedImage*>(meter.bar)) bar->SetClipFlag(true);
    }
    m_pBig = FindWidgetByPath("MOV_table/MOV_big");
    std::vector<Widgets::Widget*> pool;
    for (int32_t i = 0; i < kRowCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "MOV_row%02d", i);
        m_apRows[size_t(i)] = FindWidget(name);
        // A row clip missing in the movie is left out of the pool, so the scroller gets no null
        // widget.
        if (m_apRows[size_t(i)]) {
            m_apRows[size_t(i)]->SetVisible(false);
            pool.push_back(m_apRows[size_t(i)]);
        }
    }
    View::OnShow();

    if (!m_bRaceSet) {
        // Stays null without a manager, a session of the expected type or data for the local
        // player; TakeRace then leaves the points at their defaults.
        const GameData::OLPlayerShortStats* row = nullptr;
        ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
        if (auto* session = dynamic_cast<ONLINE::CXR_OnlineSession*>(manager ? manager->GetSession() : nullptr))
            if (const ONLINE::PlayerGameData* data = session->FindGameData(session->GetLocalPlayerId())) row = &data->m_ShortStats;
        m_race = TakeRace(DB::GetOnlineConfig().m_ExperienceGains, row);
        // Taken once: the list is cleared, and a page shown again counts the same race.
        m_bRaceSet = true;
    }
    int32_t gain = 0;
    // Adds the positive entries only. The penalties have their own text and do not enter the
    // meters' gain.
    for (const Gain& g : m_race.gains) gain += g.points;

    // The penalties' one text; its panel only with a penalty.
    PenaltyText penalty = BuildPenaltyText(m_race.penalties);
    if (Widgets::Widget* malus = FindWidget("MOV_malus")) malus->SetVisible(penalty.shown);
    if (auto* text = dynamic_cast<Widgets::Label*>(FindWidgetByPath("MOV_malus/TXT_stats_scroll"))) {
        TextLib::TextEntry literal;
        // The composed text is set as a literal, since it is already resolved and joined from
        // several entries.
        const std::u16string composed = Compose(penalty);
        literal.SetText(composed.c_str());
        text->SetText(literal);
    }

    // The class's title: the super special stage's table, the category's icon, or none.
    Meter& cls = m_meters[1];
    if (m_race.superSpecial) {
        SetLabel(cls.title, TextLib::TextEntry("SSS_HOF", 0));
        if (cls.icon) cls.icon->SetVisible(false);
    } else if (m_race.category) {
        SetLabel(cls.title, m_race.category->m_Name);
        // A category is shown by its icon, so its title is filled in but kept hidden.
        if (cls.title) cls.title->SetVisible(false);
        if (auto* icon = dynamic_cast<Widgets::Bitmap*>(cls.icon)) {
            icon->SetTextureByName(m_race.category->m_szTextureMiniLogo.c_str());
            icon->SetVisible(true);
        }
    } else {
        SetLabel(cls.title, TextLib::TextEntry("EMPTY_STRING", 1));
        if (cls.title) cls.title->SetVisible(false);
        if (cls.icon) cls.icon->SetVisible(false);
    }

    // The stats hold the points after the race, so the gain is taken off to get the start. With
    // 1250 points and a gain of 250 the meter counts from 1000 back up to 1250.
    m_meters[0].counter.Init(m_race.overallPoints - gain, gain);
    // A race of no class counts nothing on the class meter (it has no points of its own).
    const int32_t classGain = m_race.superSpecial || m_race.category ? gain : 0;
    m_meters[1].counter.Init(m_race.classPoints - classGain, classGain);
    m_iRevealed = m_iShownRows = m_iRunningTotal = 0;
    m_fRowTimer = 0.0f;
    m_bStarted = m_bBigAnimation = false;

    if (auto* player = dynamic_cast<Widgets::Label*>(FindWidget("TXT_player"))) {
        TextLib::TextEntry name;
        name.SetText(m_race.player.c_str());
        player->SetText(name);
    }
    Meter& global = m_meters[0];
    // The levels come from the points before the gain, so that reaching the next level is seen as
    // a change in UpdateMeter.
    const int32_t level = OverallLevel(global.counter.GetPoints());
    global.levelShown = level;
    cls.levelShown = ClassLevel(cls.counter.GetPoints());
    if (const DB::OnlineRanks::Rank* rank = Ranks().GetRankLevelEntry(level)) {
        if (auto* icon = dynamic_cast<Widgets::Bitmap*>(global.icon))
            icon->SetTextureByName(Narrow(std::u16string_view(rank->m_sIcon.c_str())).c_str());
        SetLabel(global.title, rank->m_oName);
    }
    SetNumber(global.level, level);
    SetNumber(cls.level, cls.levelShown);
    SetNumber(FindWidgetByPath("MOV_tot/TXT_total"), 0);
    SetNumber(FindWidgetByPath("MOV_tot/TXT_total_exp1"), 0);
    Widgets::Widget* fame = FindWidgetByPath("MOV_table/MOV_global/TXT_fame");
    // A position of 0 or less means none is known, and the label gets an empty text instead of a
    // number.
    if (m_race.position > 0) SetNumber(fame, m_race.position);
    else SetLabel(fame, TextLib::TextEntry("EMPTY_STRING", 9));

    Widgets::SmoothScroller::Configuration settings;
    settings.visibleCount = kRowsInView;
    settings.unused0 = 0;
    settings.unused1 = 1;
    settings.itemsBefore = 1;
    settings.itemsAfter = 2;
    settings.orientation = 1;
    settings.selectionMode = false;
    // The page passes itself as the scroller's listener. The pool holds the row widgets and the
    // count is the number of gains, which may be larger than the pool.
    m_scroller.Setup(pool, int32_t(m_race.gains.size()), settings, this);
    // Needs the counters and levelShown set above, as both the bar and the text are derived from
    // them.
    RefreshTexts();

    ++s_shown.pages;
    s_shown.rows = 0;
    s_shown.rowTexts.clear();
    s_shown.total = 0;
    s_shown.penaltyShown = penalty.shown;
    // Start and end are equal at first; UpdateMeter moves the end values while the meters count.
    s_shown.globalFrom = s_shown.globalTo = global.counter.GetPoints();
    s_shown.globalLevelFrom = s_shown.globalLevelTo = global.levelShown;
    s_shown.classFrom = s_shown.classTo = cls.counter.GetPoints();
    s_shown.classLevelFrom = s_shown.classLevelTo = cls.levelShown;
    s_shown.globalFinished = s_shown.classFinished = false;
}

void OL_LevelUPLoadingView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    View::ReceiveData(context);
    const MetadataQuery page(context);
    MetadataQuery controller;
    // Stays 0 when the controller sends no value, which hides all three stars. With 2 the first
    // two are shown.
    int32_t stars = 0;
    if (page.Select("Controller", controller) && controller.GetCount() > 0)
        if (const auto* value = static_cast<const int32_t*>(controller.GetItemValue("SinglePStars", 0))) stars = *value;
    s_shown.stars = stars;
    for (int32_t i = 0; i < 3; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "IMG_singleP_%d", i);
        if (Widgets::Widget* star = FindWidget(name)) star->SetVisible(i < stars);
    }
    // The bar sounds, once: without sound or its library the meters count silent.
    if (m_pSoundLib) return;
    CXR_AudioManager* audio = CXR_AudioManager::GetInstance();
    m_pSoundLib = audio ? audio->CreateSoundLib(kSoundLibrary, false, false, nullptr) : nullptr;
    CXR_SoundTemplate* bar = m_pSoundLib ? m_pSoundLib->GetTemplateByName(kBarSound) : nullptr;
    for (Meter& meter : m_meters) {
        // Each meter has its own sound made from the shared template, so one can be stopped
        // without touching the other.
        meter.sound = bar ? bar->CreateSound() : nullptr;
        if (meter.sound) meter.sound->SetLooping(true);
    }
}

// The movie's frame labels drive the sequence: they start the run, swap the level numbers and end
// the pauses that UpdateMeter began. The label is passed on to the base in all cases.
int32_t OL_LevelUPLoadingView::OnFrameLabel(const char* label)
{
    const std::string_view name(label ? label : "");
    // The flag makes the start happen once per show, even if the label is passed again.
    if (name == "FRM_NAV_EN" && !m_bStarted) {
        m_bStarted = true;
        m_scroller.Layout();
    } else if (name == "FRM_big_exit" && m_bBigAnimation) {
        m_bBigAnimation = false;
        Meter& global = m_meters[0];
        if (const DB::OnlineRanks::Rank* rank = Ranks().GetRankLevelEntry(global.levelShown)) {
            if (auto* icon = dynamic_cast<Widgets::Bitmap*>(global.icon))
                icon->SetTextureByName(Narrow(std::u16string_view(rank->m_sIcon.c_str())).c_str());
            SetLabel(global.title, rank->m_oName);
        }
        // Two clips can hold the overall meter, the level flash and the rank animation. Each
        // branch checks that the other has ended, so whichever ends last resumes the count.
        if (!global.waiting) Resume(0);
    } else if (name == "FRM_end") {
        // A level's flash is over: the meter that waited for it counts on (the overall one
        // also waits for the rank animation).
        if (m_meters[1].waiting) {
            m_meters[1].waiting = false;
            Resume(1);
        } else if (m_meters[0].waiting) {
            m_meters[0].waiting = false;
            if (!m_bBigAnimation) Resume(0);
        }
    } else if (name == "FRM_change_lvl") {
        // The numbers change at this frame of the flash. UpdateMeter stores levelShown but leaves
        // the label alone, so without this label the old number would stay.
        for (Meter& meter : m_meters) SetNumber(meter.level, meter.levelShown);
    }
    return View::OnFrameLabel(label);
}

// Ends the pause. The sound comes back only if points are left, because a meter stopped exactly on
// its last point has nothing more to count.
void OL_LevelUPLoadingView::Resume(int32_t m)
{
    Meter& meter = m_meters[size_t(m)];
    meter.counter.SetPaused(false);
    if (meter.counter.GetRemaining() != 0) PlaySound(meter);
}

void OL_LevelUPLoadingView::PlaySound(Meter& meter)
{
    if (!meter.sound) return;
    meter.sound->Play();
    ++s_shown.barSoundStarts;
}

void OL_LevelUPLoadingView::StopSound(Meter& meter)
{
    if (meter.sound) meter.sound->Stop();
}

// Runs the stages in order: the rows, then the overall meter, then the class meter.
void OL_LevelUPLoadingView::Update(float dt)
{
    View::Update(dt);
    if (m_bStarted) m_scroller.Update(dt);
    if (!m_bStarted) return;
    const int32_t gains = int32_t(m_race.gains.size());
    if (m_iRevealed < gains) {
        m_fRowTimer += dt;
        if (m_fRowTimer > kRowSeconds) {
            // Subtracting instead of zeroing carries the surplus over, so the rows keep their
            // rhythm at uneven frame times. At most one row is revealed per call.
            m_fRowTimer -= kRowSeconds;
            ++m_iRevealed;
            // The first rows fill the visible window; from then on the list scrolls one step for
            // each new row.
            if (m_iRevealed <= kRowsInView) ShowNextRow();
            else {
                m_scroller.RequestNext(false);
                ShowNextRow();
            }
        }
        // The meters stand still until a frame that begins with all rows revealed.
        return;
    }
    bool changed = UpdateMeter(0, dt);
    // The class meter may start in the frame in which the overall one finishes. UpdateMeter stands
    // before the "or", so it runs even when the overall meter has changed already.
    if (m_meters[0].counter.GetState() == PointsCounter::kFinished) changed = UpdateMeter(1, dt) || changed;
    if (changed) RefreshTexts();
}

// Advances one meter and handles what follows from its new points: the sound, a new level, the
// shaking near the level's end and the record in s_shown. Returns whether the points changed.
bool OL_LevelUPLoadingView::UpdateMeter(int32_t m, float dt)
{
    Meter& meter = m_meters[size_t(m)];
    PointsCounter& counter = meter.counter;
    // The first update sets the range from the starting points and begins the delay.
    if (!meter.ranged) {
        meter.ranged = true;
        int32_t start = 0, end = 0;
        LevelBounds(m, LevelOf(m, counter.GetPoints()), start, end);
        counter.SetRange(start, end);
        counter.Start();
    }
    const int32_t before = counter.GetState();
    const bool changed = counter.Update(dt);
    const int32_t state = counter.GetState();
    // Starts the sound when the delay has just ended, or again if it has stopped by itself during
    // the count. A paused meter stays silent.
    if (state == PointsCounter::kCounting && counter.GetRemaining() != 0 && !counter.IsPaused() &&
        (before == PointsCounter::kDelay || (meter.sound && !meter.sound->IsPlaying())))
        PlaySound(meter);

    const int32_t level = LevelOf(m, counter.GetPoints());
    // levelShown still holds the old level here, which the rank animation needs for its first
    // icon, so it is updated only after that block.
    if (level != meter.levelShown) {
        StopSound(meter);
        if (m == 0) {
            const DB::OnlineRanks::Rank* from = Ranks().GetRankLevelEntry(meter.levelShown);
            const DB::OnlineRanks::Rank* to = Ranks().GetRankLevelEntry(level);
            // Several levels can share one rank entry; the large animation plays only when the
            // entry itself changes. Without the clip the flag stays false, so the meter does not
            // wait for an animation that never runs.
            if (from && to && from != to && m_pBig) {
                SetLabel(m_pBig->FindChild("TXT_title_level"), to->m_oName);
                SetNumber(m_pBig->FindChild("TXT_level_num"), level);
                const auto texture = [this](const char* image, const DB::OnlineRanks::Rank* rank) {
                    if (auto* icon = dynamic_cast<Widgets::Bitmap*>(m_pBig->FindChild(image)))
                        icon->SetTextureByName(Narrow(std::u16string_view(rank->m_sIcon.c_str())).c_str());
                };
                texture("IMG_icon_career", from);
                texture("IMG_icon_career2", to);
                texture("IMG_icon_career3", to);
                PlayFrom(m_pBig, "FRM_start_big");
                m_bBigAnimation = true;
                ++s_shown.rankAnimations;
            }
        }
        meter.levelShown = level;
        // The achievements count the levels reached.
        static constexpr uint64_t kStatsContainer = ZUN::Hash64("StatsContainer");
        if (const dblib::GameStatsRegistry* stats = dblib::GetGameStatsRegistry())
            if (auto* container = static_cast<GameStats::StatsContainer*>(stats->Find(kStatsContainer))) {
                // The class meter records a level only for super special races; a category level
                // is not stored here.
                if (m == 0) container->m_oAchievementStats.m_iOnlineRankLevel = level;
                else if (m_race.superSpecial) container->m_oAchievementStats.m_iOnlineSSSRankLevel = level;
            }
        int32_t start = 0, end = 0;
        LevelBounds(m, level, start, end);
        // The counter gets the new level's range before it goes on, which also recomputes its
        // speed.
        counter.SetRange(start, end);
        if (meter.levelUp) PlayFrom(meter.levelUp, "FRM_blink");
        if (meter.levelChange) PlayFrom(meter.levelChange, "FRM_play");
        // Cleared so that the bar can shake again near the end of the new level.
        meter.shaking = false;
        // The meter waits for its flash; a page without one counts on at once.
        meter.waiting = meter.levelUp != nullptr;
        // A paused counter does not advance, so only OnFrameLabel can let it go on, through
        // Resume.
        counter.SetPaused(meter.waiting || (m == 0 && m_bBigAnimation));
        ++s_shown.levelFlashes;
    }
    if (state == PointsCounter::kFinished) {
        StopSound(meter);
        if (meter.shaking && meter.barMovie) PlayFrom(meter.barMovie, "FRM_noshake");
        meter.shaking = false;
    } else if (!meter.shaking && counter.IsNearEnd() && !counter.IsPaused()) {
        int32_t start = 0, end = 0;
        LevelBounds(m, meter.levelShown, start, end);
        // The bar shakes only if this gain will really reach the level's end. At 190 of 200 with 5
        // points left it stays still; with 10 left it shakes.
        if (counter.GetPoints() + counter.GetRemaining() >= end && end > start) {
            meter.shaking = true;
            if (meter.barMovie) PlayFrom(meter.barMovie, "FRM_shake");
            ++s_shown.shakes;
        }
    }
    if (m == 0) {
        s_shown.globalTo = counter.GetPoints();
        s_shown.globalLevelTo = meter.levelShown;
        s_shown.globalFinished = state == PointsCounter::kFinished;
    } else {
        s_shown.classTo = counter.GetPoints();
        s_shown.classLevelTo = meter.levelShown;
        s_shown.classFinished = state == PointsCounter::kFinished;
    }
    return changed;
}

// Shows the next revealed gain and adds it to the running total. The total also grows when the
// scroller has no widget for the row.
void OL_LevelUPLoadingView::ShowNextRow()
{
    if (m_iShownRows >= m_iRevealed || m_iShownRows >= int32_t(m_race.gains.size())) return;
    const Gain& gain = m_race.gains[size_t(m_iShownRows)];
    if (Widgets::Widget* row = m_scroller.GetItemWidget(m_iShownRows)) {
        // Update has already raised m_iRevealed, so OnRowShown makes this row visible before its
        // clip is played.
        OnRowShown(m_iShownRows, row);
        PlayFrom(row, "FRM_start");
    }
    ++m_iShownRows;
    m_iRunningTotal += gain.points;
    SetNumber(FindWidgetByPath("MOV_tot/TXT_total"), m_iRunningTotal);
    SetNumber(FindWidgetByPath("MOV_tot/TXT_total_exp1"), m_iRunningTotal);
    if (Widgets::Widget* total = FindWidget("MOV_tot")) PlayFrom(total, "FRM_total");
    s_shown.rows = m_iShownRows;
    s_shown.total = m_iRunningTotal;
    PlixTextsManager* texts = GetPlixTextsManager();
    TextLib::TextEntry title = gain.title;
    const char16_t* resolved = texts ? texts->GetText(title) : nullptr;
    // Records the row as title and points, for example "Title +50", with "?" for a title that
    // cannot be resolved.
    s_shown.rowTexts.push_back((resolved ? Narrow(resolved) : std::string("?")) + " +" + std::to_string(gain.points));
    UpdateArrows();
}

// Fills a row widget for an item. Because it writes the texts on each call, a widget can be given
// to another item of the list.
void OL_LevelUPLoadingView::OnRowShown(int32_t item, Widgets::Widget* row)
{
    UpdateArrows();
    if (!row) return;
    // A row laid out ahead of its turn stays hidden until Update has revealed it.
    row->SetVisible(item < m_iRevealed);
    if (item < 0 || item >= int32_t(m_race.gains.size())) return;
    const Gain& gain = m_race.gains[size_t(item)];
    SetLabel(row->FindChild("TXT_title_row"), gain.title);
    SetLabel(row->FindChild("TXT_value_row"), gain.value);
    TextLib::TextEntry points("OL_EXPERIENCE_POINTS", 0);
    points.SetParamInt(u"points", gain.points);
    SetLabel(row->FindChild("TXT_points_row"), points);
    if (auto* icon = dynamic_cast<Widgets::Bitmap*>(row->FindChild("IMG_icon_row")))
        if (!gain.icon.empty()) icon->SetTextureByName(gain.icon.c_str());
}

void OL_LevelUPLoadingView::OnScrolled() { UpdateArrows(); }

void OL_LevelUPLoadingView::UpdateArrows()
{
    const bool up = m_scroller.IsValidTarget(m_scroller.GetCurrent() - 1) && m_scroller.GetCurrent() > 0;
    // Down needs an item below the window. With one item more than kRowsInView the arrow shows at
    // position 0 and is gone at position 1.
    const bool down = m_scroller.CanMoveNext() && m_scroller.GetCurrent() + kRowsInView < m_scroller.GetItemCount();
    if (Widgets::Widget* arrow = FindWidget("BTN_up")) {
        arrow->SetVisible(up);
        arrow->CXR_ZCallbackInterface::SetEnabled(up);
    }
    if (Widgets::Widget* arrow = FindWidget("BTN_down")) {
        arrow->SetVisible(down);
        // The arrow may be visible while rows are still appearing, but it can be used only once
        // all are revealed, as with the keys in OnInputPress.
        arrow->CXR_ZCallbackInterface::SetEnabled(down && m_iRevealed >= int32_t(m_race.gains.size()));
    }
}

// Redraws the bar and the points of both meters from the counters and the shown levels.
void OL_LevelUPLoadingView::RefreshTexts()
{
    for (int32_t m = 0; m < 2; ++m) {
        Meter& meter = m_meters[size_t(m)];
        const int32_t points = meter.counter.GetPoints();
        int32_t start = 0, end = 0;
        LevelBounds(m, meter.levelShown, start, end);
        // The bar shows the progress inside the level: 1150 points in a level from 1000 to 1200
        // give 0.75. The empty range of the top level gives a full bar and avoids a division by
        // zero.
        const float progress = end > start ? float(points - start) / float(end - start) : 1.0f;
        if (auto* bar = dynamic_cast<Widgets::ClippedImage*>(meter.bar))
            bar->SetPercentage(std::clamp(progress, 0.0f, 1.0f), 1.0f);
        if (end > start) {
            TextLib::TextEntry counter("TXT_SLASH_TXT_TWODIGIT", 0);
            counter.SetParamInt(u"current", points);
            // The second number is the exclusive end, that is, the points at which the next level
            // starts. The top level has none and shows the points alone.
            counter.SetParamUInt(u"total", uint32_t(end));
            SetLabel(meter.points, counter);
        } else {
            SetNumber(meter.points, points);
        }
    }
}

bool OL_LevelUPLoadingView::OnInputPress(const SInputMessage& message)
{
    // Keys scroll the list only after all rows are out, so the player cannot disturb the automatic
    // scrolling. A key the list has used returns false and does not reach the base.
    if (m_iRevealed >= int32_t(m_race.gains.size()) && m_bStarted) {
        if (OL_ListKeys::Scroll(m_scroller, message.code, true)) return false;
    }
    return View::OnInputPress(message);
}

bool OL_LevelUPLoadingView::OnInputRelease(const SInputMessage& message)
{
    if (m_iRevealed >= int32_t(m_race.gains.size()) && m_bStarted) {
        // The false tells the list that the key was let go; the conditions are the same as for the
        // press.
        if (OL_ListKeys::Scroll(m_scroller, message.code, false)) return false;
    }
    return View::OnInputRelease(message);
}

int32_t OL_LevelUPLoadingView::OnTransition(CXR_ZTransitionSlot& slot)
{
    // The controller is told of the skip, and the base still gets the transition afterwards.
    if (PlixName::EqualNoCase(slot.name, "SKIP_KLICK")) SendEventToController("SKIP_KLICK", ZUN::GVariant());
    return View::OnTransition(slot);
}
