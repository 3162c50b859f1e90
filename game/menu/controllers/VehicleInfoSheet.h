// The sheet of figures of a car as the driver pages show it in the nav bar: the car's
// own text, then eight titled lines (power-to-weight ratio, traction, power, torque, weight,
// displacement, transmission, production year), one text of at most 2048 characters.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "libs/genericlib/StringRoutines.h"
#include "libs/text/TextEntry.h"

namespace DB {
class Vehicle;
}

class VehicleInfoSheet {
public:
    // The dictionary text each title line is drawn with; its parameter "text" is the title.
    static constexpr const char* kTitleText = "GENERIC_TITLE";

    VehicleInfoSheet();
    ~VehicleInfoSheet();
    VehicleInfoSheet(const VehicleInfoSheet&) = delete;
    VehicleInfoSheet& operator=(const VehicleInfoSheet&) = delete;

    // The title line of that title appended to the sheet.
    void AppendTitle(std::u16string_view title);
    // The sheet of the car, set as the target's literal text; false, and nothing changed,
    // without a car.
    bool Build(TextLib::TextEntry& target, const DB::Vehicle* vehicle);

    const ZUN::FixedWideString2048& GetText() const { return m_text; }

    // The power-to-weight parameter: horsepower per kilogram with two decimals, 1.00 for a
    // car without weight.
    static std::string PowerToWeight(int32_t powerCV, float weight);
    // The weight parameter: whole kilograms, the fraction dropped.
    static uint32_t WholeKilograms(float weight);

private:
    ZUN::FixedWideString2048 m_text;
    TextLib::TextEntry m_title;
};
