/*
 * Turns an item's token list into the text of the objective that unlocks it. The three public
 * fills differ only in the record they take the tokens from; Fill looks the objective up through
 * FindGranting, copies its description and sets the named parameters of the conditions the
 * objective has. The model and the text are written only after a match.
 */
#include "game/careerpages/CareerUnlockObjectiveText.h"

#include <cmath>
#include <cstdio>

#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/career/CareerHiddenObjective.h"
#include "libs/db/career/CareerShopRecords.h"

namespace {

using Objective = DB::CareerHiddenObjective;

// A factor to multiply by: 100 km/h becomes 62.15 mph.
constexpr double kKmhToMph = 0.6215040683746338;
// A divisor, unlike the speed factor: 100 m becomes 109.36 yards.
constexpr double kYardInMetres = 0.9143999814987183;

} // namespace

std::u16string CareerUnlockObjectiveText::FormatValue(float value)
{
    int decimals = 0;
    double scaled = double(value);
    double whole = 0.0;
    // Each turn moves one decimal in front of the point until no fraction is left: 12.5 becomes
    // 125 after one turn, so one decimal is printed. The limit of two ends the loop for fractions
    // that never come out even.
    while (std::modf(scaled, &whole) > 0.000001 && decimals < 2) {
        scaled *= 10.0;
        ++decimals;
    }
    // Large enough for any finite float: at most 39 digits, a sign, the point and two decimals.
    char text[64];
    // Prints the unscaled value, so further decimals are rounded, not cut off.
    std::snprintf(text, sizeof(text), "%.*f", decimals, double(value));
    std::u16string out;
    for (const char* c = text; *c; ++c) out += char16_t(*c);
    return out;
}

// The order of the objectives decides, not that of the item's tokens: one shared token is enough,
// and the first objective with one wins. An empty token list matches nothing and gives null.
const DB::CareerHiddenObjective*
CareerUnlockObjectiveText::FindGranting(const ZUN::CGrowableArray<ZUN::CObjectId>& tokens)
{
    for (size_t i = 0; i < DB::GetCareerObjectiveCount(); ++i) {
        const Objective* objective = DB::GetCareerObjective(i);
        if (!objective) continue;
        for (size_t r = 0; r < objective->m_aRewards.Count(); ++r) {
            const DB::CareerReward* reward = objective->GetRewardAt(r);
            if (!reward) continue;
            for (const ZUN::CObjectId& granted : reward->m_aTokens)
                for (const ZUN::CObjectId& token : tokens)
                    if (granted.IsEqual(token)) return objective;
        }
    }
    return nullptr;
}

bool CareerUnlockObjectiveText::Fill(const ZUN::CGrowableArray<ZUN::CObjectId>& tokens,
                                     Widgets::DataView::IModel& model, TextProperty& text, bool imperial)
{
    const Objective* objective = FindGranting(tokens);
    if (!objective) return false;
    TextLib::TextEntry entry;
    entry.Assign(objective->m_Description);

    const bool hasSpeed = objective->Has(Objective::kMinimumSpeed) || objective->Has(Objective::kMaximumSpeed);
    if (hasSpeed) {
        // Both speed conditions share the one "Speed" parameter; with both set, the minimum is the
        // one shown.
        float speed = objective->Has(Objective::kMinimumSpeed) ? objective->m_fMinimumSpeed : objective->m_fMaximumSpeed;
        if (imperial) speed = float(double(speed) * kKmhToMph);
        entry.SetParamEntry(u"SpeedUnit", TextLib::TextEntry(imperial ? "MPH" : "KMH", 0));
        entry.SetParamText(u"Speed", FormatValue(speed));
    }
    const TextLib::TextEntry lengthUnit(imperial ? "YARDS" : "METERS", 0);
    const struct {
        Objective::Condition flag;
        float value;
        const char16_t* unitName;
        const char16_t* valueName;
    } lengths[] = {
        {Objective::kDriftLength, objective->m_fDriftLength, u"DriftLengthUnit", u"DriftLength"},
        {Objective::kJumpLength, objective->m_fJumpLength, u"JumpLengthUnit", u"JumpLength"},
        {Objective::kHandBrakeLength, objective->m_fHandBrakeLength, u"HandBrakeLengthUnit", u"HandBrakeLength"},
        {Objective::kJumpHeight, objective->m_fJumpHeight, u"JumpHeightUnit", u"JumpHeight"},
    };
    // Each length has its own pair of parameters, so several conditions can be filled in one
    // description.
    for (const auto& length : lengths) {
        if (!objective->Has(length.flag)) continue;
        const float shown = imperial ? float(double(length.value) / kYardInMetres) : length.value;
        entry.SetParamEntry(length.unitName, lengthUnit);
        entry.SetParamText(length.valueName, FormatValue(shown));
    }
    // Flagged only here, past the early return, so a failed lookup leaves the model unchanged.
    model.SetChanged(true);
    text.Set(entry);
    return true;
}

bool CareerUnlockObjectiveText::FillVehicle(const DB::CareerVehicle& car, Widgets::DataView::IModel& model,
                                            TextProperty& text, bool imperial)
{
    return Fill(car.m_aTokenDependency, model, text, imperial);
}

bool CareerUnlockObjectiveText::FillColor(const DB::CareerColor& color, Widgets::DataView::IModel& model,
                                          TextProperty& text, bool imperial)
{
    return Fill(color.m_aTokenDependency, model, text, imperial);
}

bool CareerUnlockObjectiveText::FillLivery(const DB::CareerLivery& livery, Widgets::DataView::IModel& model,
                                           TextProperty& text, bool imperial)
{
    return Fill(livery.m_aTokenDependency, model, text, imperial);
}
