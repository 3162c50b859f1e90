// The view of the online progression: the overall level with its rank title and icon, the
// super special stage level, the six car categories' levels with their bars, the hall of
// fame and super special stage positions, the player's name, nine lifetime counts (lengths
// in kilometres and metres, or miles and yards) and the single-player stars. The texts are
// made by the static helpers below, which the page's fill uses.
#pragma once
#include <cstdint>

#include "game/online/models/OL_ProgressionTableControllerHelper.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/View.h"

inline constexpr ZUN::TypeDescriptor kOL_ProgressionTableTypeDescriptor{"OL_ProgressionTable", &Widgets::View::kType};

class OL_ProgressionTable : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_ProgressionTableTypeDescriptor;
    static constexpr int32_t kStarImages = 3;
    // The bars and level labels of the six categories, in the record's order.
    static constexpr const char* kCategoryBars[] = {"MOV_QEL_bar", "MOV_P-QEL_bar", "MOV_S-QEL_bar",
                                                    "MOV_ACADEMY_bar", "MOV_GROUPB_bar", "MOV_SAFARI_bar"};
    static constexpr const char* kCategoryLevels[] = {"TXT_QEL_lvl",     "TXT_P-QEL_lvl",  "TXT_S-QEL_lvl",
                                                      "TXT_ACADEMY_lvl", "TXT_GROUPB_lvl", "TXT_SAFARI_lvl"};

    OL_ProgressionTable(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Fills every element from the record.
    void Show(const OL_ProgressionTableControllerHelper& data, bool kilometers);

    // A position: blank ("EMPTY_STRING" row 1) for 0 and -1, else the number.
    static TextLib::TextEntry PositionText(int32_t position);
    // "OL_LEVEL_VAL" with "level".
    static TextLib::TextEntry LevelText(int32_t level);
    // Metres as whole kilometres, or miles: "FORMAT_KILOMETERS_MILES" (row 1 metric, 0
    // imperial) with "distance", truncated.
    static TextLib::TextEntry KilometersText(int32_t metres, bool kilometers);
    // Centimetres as metres, or yards, with two decimals: "FORMAT_METERS_YARDS".
    static TextLib::TextEntry JumpText(int32_t centimetres, bool kilometers);
    static TextLib::TextEntry NumberText(int32_t value);
    // Star image i shows exactly when i is below the stars (three images at most).
    static bool IsStarShown(int32_t image, int32_t stars) { return image >= 0 && image < kStarImages && image < stars; }

private:
    void SetLabel(const char* name, const TextLib::TextEntry& text);
    void SetBar(const char* name, float fraction);
};
