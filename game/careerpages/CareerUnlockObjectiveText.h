// What a locked career car, colour or livery asks of the player: the hidden career
// objective whose reward grants one of the item's tokens, its description with its speed
// and length thresholds in the player's units (kilometres per hour and metres, or miles per
// hour and yards).
#pragma once
#include <cstdint>
#include <string>

#include "libs/text/TextEntry.h"
#include "libs/widget/Model.h"
#include "libs/widget/WrappedProperty.h"

namespace DB {
class CareerVehicle;
struct CareerColor;
struct CareerLivery;
class CareerHiddenObjective;
} // namespace DB

class CareerUnlockObjectiveText {
public:
    using TextProperty = Widgets::DataView::WrappedProperty<TextLib::TextEntry>;

    // True when an objective grants one of the item's tokens: the text (of the model) takes
    // its description and thresholds; false, and nothing changed, otherwise.
    static bool FillVehicle(const DB::CareerVehicle& car, Widgets::DataView::IModel& model, TextProperty& text,
                            bool imperial);
    static bool FillColor(const DB::CareerColor& color, Widgets::DataView::IModel& model, TextProperty& text,
                          bool imperial);
    static bool FillLivery(const DB::CareerLivery& livery, Widgets::DataView::IModel& model, TextProperty& text,
                           bool imperial);

    // The first hidden objective, in database order, whose rewards grant one of the tokens.
    static const DB::CareerHiddenObjective* FindGranting(const ZUN::CGrowableArray<ZUN::CObjectId>& tokens);
    // A value with the decimals it needs, at most two: 120 as "120", 12.5 as "12.5".
    static std::u16string FormatValue(float value);

private:
    static bool Fill(const ZUN::CGrowableArray<ZUN::CObjectId>& tokens, Widgets::DataView::IModel& model,
                     TextProperty& text, bool imperial);
};
