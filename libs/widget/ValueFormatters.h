// The toolkit's built-in column kinds of dynamic lists ("Widget", "TextEntry", "Time",
// "ImageQuery", "State" ...) for both row sources, and the readers that find a row's value
// in a data-view model ("<row>/<path>"). RegisterDefaultValueFormatters runs once at
// start-up, before the game registers its own kinds.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

class MetadataQuery;

namespace TextLib {
class TextEntry;
}

namespace Widgets {

namespace DataView {
class IModel;
}

void RegisterDefaultValueFormatters();

// The property reached from the model by the row number, "/" and the path, or null when a
// component is missing.
DataView::IModel* FindRowProperty(DataView::IModel* model, const char* path, uint32_t row);
// False, `out` unchanged, when no property is found or it holds a value of another kind.
bool GetRowPropertyBool(DataView::IModel* model, const char* path, uint32_t row, bool* out);
bool GetRowPropertyInt(DataView::IModel* model, const char* path, uint32_t row, int32_t* out);
bool GetRowPropertyString(DataView::IModel* model, const char* path, uint32_t row, const char** out);
bool GetRowPropertyTextEntry(DataView::IModel* model, const char* path, uint32_t row,
                             const TextLib::TextEntry** out);
bool GetRowPropertyFloat(DataView::IModel* model, const char* path, uint32_t row, float* out);

// The text entry held at the path of a query row, or null.
const TextLib::TextEntry* GetItemTextEntry(const MetadataQuery& rows, const char* path, uint32_t row);
// Whether the path of a query row reaches a value at all.
bool HasItemValue(const MetadataQuery& rows, const char* path, uint32_t row);

// Query-source kinds the game's own kinds reuse.
bool NumberFormatter(const MetadataQuery& rows, const char* path, uint32_t row, TextLib::TextEntry& out);
bool TimeFormatter(const MetadataQuery& rows, const char* path, uint32_t row, TextLib::TextEntry& out);
bool TextEntryFormatter(const MetadataQuery& rows, const char* path, uint32_t row, TextLib::TextEntry& out);

} // namespace Widgets
