// The swatch a menu bar shows for a paint colour: its "Images" entry names the colour
// itself, "#AARRGGBB" (the record's channels as one colour), a name the bar never streams
// as a picture. The texts live as long as the program, as the bar keeps their pointers.
#pragma once
#include <cstdint>

namespace DB {
struct CareerColor;
} // namespace DB

namespace Widgets::DataView {
class DynamicMenuBarImages;
} // namespace Widgets::DataView

class CareerColourSwatch {
public:
    // "#AARRGGBB" of the colour, upper-case hexadecimal.
    static const char* Text(uint32_t argb);
    // The entry shows the colour: one name, the colour's text; none for a missing record.
    static void Fill(Widgets::DataView::DynamicMenuBarImages& entry, const DB::CareerColor* colour);
};
