/*
 * Copies one progression record onto the page's widgets, looking each one up by name as it is
 * written. Show does the whole fill in one pass and keeps no copy of the record, so a change of
 * data or of units needs another call. The static helpers turn raw integers into text entries
 * without touching the view, so they can be used with no page at hand. Labels and bars go through
 * SetLabel and SetBar, which skip a widget that is missing or of another type.
 */
#include "game/online/views/OL_ProgressionTable.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "libs/widget/Bitmap.h"
#include "libs/widget/ClippedImage.h"
#include "libs/widget/Label.h"

namespace {

constexpr double kMilesPerKilometre = 0.6213712;
constexpr double kMetresPerYard = 0.9144;

// Widens the text one char at a time, which is right for ASCII such as the digits of
// std::to_string. The temporary wide string lives until the statement ends, so the view of it is
// valid during SetText.
TextLib::TextEntry Literal(const std::string& text)
{
    TextLib::TextEntry entry;
    entry.SetText(std::u16string_view(std::u16string(text.begin(), text.end())));
    return entry;
}

std::u16string Wide(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

} // namespace

OL_ProgressionTable::OL_ProgressionTable(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : Widgets::View(movie, name, parent)
{
}

TextLib::TextEntry OL_ProgressionTable::PositionText(int32_t position)
{
    // Only these two values are blank; any other is printed as it stands, so 12 gives "12" and -2
    // gives "-2".
    if (position == 0 || position == -1) return TextLib::TextEntry("EMPTY_STRING", 1);
    return NumberText(position);
}

TextLib::TextEntry OL_ProgressionTable::NumberText(int32_t value) { return Literal(std::to_string(value)); }

TextLib::TextEntry OL_ProgressionTable::LevelText(int32_t level)
{
    TextLib::TextEntry text("OL_LEVEL_VAL", 0);
    // The parameter is unsigned, so a negative level would wrap: -1 becomes 4294967295.
    text.SetParamUInt(u"level", uint32_t(level));
    return text;
}

TextLib::TextEntry OL_ProgressionTable::KilometersText(int32_t metres, bool kilometers)
{
    double shown = double(metres) / 1000.0;
    if (!kilometers) shown *= kMilesPerKilometre;
    char value[32];
    // The cast drops the fraction instead of rounding: 12999 metres are 12.999 km and show "12",
    // or 8.077 miles and show "8".
    std::snprintf(value, sizeof value, "%d", int32_t(shown));
    TextLib::TextEntry text("FORMAT_KILOMETERS_MILES", kilometers ? 1 : 0);
    text.SetParamText(u"distance", Wide(value));
    return text;
}

TextLib::TextEntry OL_ProgressionTable::JumpText(int32_t centimetres, bool kilometers)
{
    double shown = double(centimetres) / 100.0;
    if (!kilometers) shown /= kMetresPerYard;
    char value[32];
    // Here printf rounds: 1234 centimetres show "12.34" in metres, and 13.495 yards show "13.50".
    std::snprintf(value, sizeof value, "%.2f", shown);
    TextLib::TextEntry text("FORMAT_METERS_YARDS", kilometers ? 1 : 0);
    text.SetParamText(u"distance", Wide(value));
    return text;
}

void OL_ProgressionTable::SetLabel(const char* name, const TextLib::TextEntry& text)
{
    if (auto* label = dynamic_cast<Widgets::Label*>(FindWidgetByPath(name))) label->SetText(text);
}

void OL_ProgressionTable::SetBar(const char* name, float fraction)
{
    if (auto* bar = dynamic_cast<Widgets::ClippedImage*>(FindWidgetByPath(name))) bar->SetPercentage(fraction, 1.0f);
}

void OL_ProgressionTable::Show(const OL_ProgressionTableControllerHelper& data, bool kilometers)
{
    const OL_ProgressionTableControllerHelper::MiscStats& misc = data.Misc;
    SetLabel("TXT_level_title", misc.RankName);
    // An empty icon name leaves the bitmap's present texture in place.
    if (auto* icon = dynamic_cast<Widgets::Bitmap*>(FindWidget("IMG_icon_career")); icon && !misc.RankIcon.empty())
        icon->SetTextureByName(misc.RankIcon.c_str());
    SetLabel("TXT_fame", PositionText(misc.Rank));
    SetLabel("TXT_SSS", PositionText(misc.SSSRank));
    TextLib::TextEntry nick;
    nick.SetText(std::u16string_view(misc.Nick, std::char_traits<char16_t>::length(misc.Nick) < std::size(misc.Nick)
                                                     ? std::char_traits<char16_t>::length(misc.Nick)
                                                     : std::size(misc.Nick)));
    SetLabel("TXT_player", nick);
    SetLabel("TXT_row00", NumberText(misc.RacedSS));
    SetLabel("TXT_row01", NumberText(misc.WonSS));
    SetLabel("TXT_row02", KilometersText(misc.Distance, kilometers));
    SetLabel("TXT_row03", NumberText(misc.RacedSSS));
    SetLabel("TXT_row04", NumberText(misc.WonSSS));
    TextLib::TextEntry time;
    TextLib::TextEntry::SetRaceTime(time, float(misc.TimeRaced), 2, "TIME_FORMAT_3");
    SetLabel("TXT_row05", time);
    SetLabel("TXT_row06", JumpText(misc.HighestJump, kilometers));
    SetLabel("TXT_row07", JumpText(misc.LongestJump, kilometers));
    SetLabel("TXT_row08", NumberText(misc.GreenSectors));
    for (int32_t i = 0; i < kStarImages; ++i) {
        const std::string name = "IMG_singleP_" + std::to_string(i);
        // Stars are hidden as well as shown, so a second fill with fewer stars is right: with 2
        // stars, images 0 and 1 show and 2 is hidden.
        if (Widgets::Widget* star = FindWidget(name.c_str())) star->SetVisible(IsStarShown(i, misc.SinglePStars));
    }
    SetBar("MOV_level_bar/IMG_barra", data.Overall.Percentage);
    SetBar("MOV_SSS_bar/IMG_barra", data.SSSOverall.Percentage);
    SetLabel("TXT_level_N", LevelText(data.Overall.LevelNum));
    SetLabel("TXT_level_SSS", LevelText(data.SSSOverall.LevelNum));
    for (size_t i = 0; i < std::size(kCategoryBars); ++i) {
        // One index picks the bar, the level label and the record's category, so the three orders
        // must agree: 3 is "MOV_class/MOV_ACADEMY_bar/IMG_barra" with "MOV_class/TXT_ACADEMY_lvl".
        SetBar((std::string("MOV_class/") + kCategoryBars[i] + "/IMG_barra").c_str(), data.Categories[i].Percentage);
        SetLabel((std::string("MOV_class/") + kCategoryLevels[i]).c_str(), LevelText(data.Categories[i].LevelNum));
    }
}
