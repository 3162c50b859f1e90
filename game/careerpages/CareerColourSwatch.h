// The swatch a menu bar shows for a paint colour: its "Images" entry holds the colour's four
// channels from the record as the entry's colour (no picture to stream), and the swatch is
// drawn as "#AARRGGBB", that colour's text. The texts live as long as the program, as
// their readers keep the pointers.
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
    // The entry shows the colour: no picture, the record's channels as its colour; neither
    // for a missing record.
    static void Fill(Widgets::DataView::DynamicMenuBarImages& entry, const DB::CareerColor* colour);
    // The swatch the entry shows: its colour's text, null when it holds no colour.
    static const char* Of(const Widgets::DataView::DynamicMenuBarImages& entry);
};
