/*
 * Formats packed colours as lasting text and moves colours into and out of a menu bar entry.
 */
#include "game/careerpages/CareerColourSwatch.h"

#include <cstdio>
#include <string>
#include <unordered_map>

#include "libs/db/career/CareerShopRecords.h"
#include "libs/widget/DynamicMenuBarImages.h"

const char* CareerColourSwatch::Text(uint32_t argb)
{
    // One text per colour ever shown; the map's elements keep their place as it grows.
    static std::unordered_map<uint32_t, std::string> s_texts;
    auto [at, added] = s_texts.try_emplace(argb);
    // Only a colour seen for the first time is formatted.
    if (added) {
        // Ten chars hold the hash sign, eight digits and the terminating null: 0xFF00080F gives
        // "#FF00080F".
        char text[10];
        std::snprintf(text, sizeof text, "#%08X", unsigned(argb));
        at->second = text;
    }
    return at->second.c_str();
}

void CareerColourSwatch::Fill(Widgets::DataView::DynamicMenuBarImages& entry, const DB::CareerColor* colour)
{
    entry.Images.Resize(0);
    // HasColor tells a real colour of 0 from a missing record, as both store 0 in Color.
    entry.HasColor.Set(colour != nullptr);
    entry.Color.Set(colour ? colour->GetArgb() : 0u);
}

const char* CareerColourSwatch::Of(const Widgets::DataView::DynamicMenuBarImages& entry)
{
    return entry.HasColor.Get() ? Text(entry.Color.Get()) : nullptr;
}
