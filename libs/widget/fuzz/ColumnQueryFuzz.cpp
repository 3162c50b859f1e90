// Fuzz entry point of a dynamic view's column texts: any bytes are read as a "TextQuery",
// "ImageQuery", "WidgetQuery" and "StateQuery" value; a text taken must leave a column
// whose path is a piece of the text, and applying the description to a model must hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "libs/widget/DynamicMetadataModel.h"
#include "libs/widget/DynamicModelDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Widgets::DynamicModelDescription description;
    const bool taken = description.Load(text);
    if (taken != (description.GetTextColumns().size() == 1)) std::abort();
    if (taken && text.find(description.GetTextColumns()[0].path.view()) == std::string_view::npos) std::abort();
    description.LoadImageColumns(text);
    description.LoadWidgetColumns(text);
    if (description.LoadStateQuery(text) && text.find(description.GetStatePath()) == std::string_view::npos)
        std::abort();
    Widgets::DynamicMetadataModel model;
    description.ApplyTo(model);
    if (model.GetTextColumns().size() != description.GetTextColumns().size()) std::abort();
    TextLib::TextEntry* none = nullptr;
    if (model.GetText(0, 0, none)) std::abort(); // no rows
    return 0;
}
