/*
 * Turns a property text into a text entry by cutting it into pieces, reading the second as the row
 * number and handing both to SetFromName.
 */
#include "libs/text/TextEntryProperty.h"

#include <string>

#include "libs/genericlib/PropertyValueText.h"
#include "platform/engine/Variant.h"

namespace TextLib {

bool ReadPropertyValue(const char* text, TextEntry* out)
{
    struct Pieces {
        std::string name, row;
        size_t count = 0;
    } pieces;
    // Cut as list values are: trimmed, empty pieces skipped.
    PropertyValueListDetail::SplitPieces(text, [](void* context, std::string_view p) {
        auto* self = static_cast<Pieces*>(context);
        if (self->count == 0) self->name.assign(p);
        else if (self->count == 1) self->row.assign(p);
        // Later pieces are counted too, though only the first two are stored.
        ++self->count;
        return true;
    }, &pieces);
    const std::string& name = pieces.name;
    const std::string& row = pieces.row;
    const size_t piece = pieces.count;
    bool clean = true;
    uint16_t index = 0;
    if (piece > 1) {
        ZUN::GVariant value;
        clean = value.FromString(row.c_str(), ZUN::GVariant::kUInt);
        index = static_cast<uint16_t>(value.GetUInt() & 0xFFFFu);
    }
    // Runs even when the row did not read as a number, so the entry changes although false is
    // returned.
    out->SetFromName(name.c_str(), index);
    return clean;
}

} // namespace TextLib
