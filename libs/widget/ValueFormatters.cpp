/*
 * Turns values found by path and row into what widgets show: a flag, a text, an image id or a
 * state number. One family of functions reads a MetadataQuery; the other walks an IModel tree
 * through FindRowProperty and the typed readers. RegisterDefaultValueFormatters enters both with
 * DynamicMetadataModel, pairing them by name. Text and image functions answer false without a
 * value and then leave the output as it was; flag and state functions cannot report that and
 * return a plain result instead.
 */
#include "libs/widget/ValueFormatters.h"

#include <charconv>
#include <string_view>

#include "libs/genericlib/MetadataProperty.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/DynamicMetadataModel.h"
#include "libs/widget/Model.h"
#include "libs/widget/TryGetValue.h"

namespace Widgets {

namespace {

using DataView::IModel;

// Query source.
bool WidgetFormatter(const MetadataQuery& rows, const char* path, uint32_t row) { return rows.GetItemBool(path, row); }
bool WidgetNegatedFormatter(const MetadataQuery& rows, const char* path, uint32_t row)
{
    return !WidgetFormatter(rows, path, row);
}
// The path is itself the name of the text here; neither the query nor the row is used.
bool StaticTextFormatter(const MetadataQuery&, const char* path, uint32_t, TextLib::TextEntry& out)
{
    out.SetFromName(path, 0);
    return true;
}
// Rows count from 0, so row 0 shows 1. The path is not read, so this works for a row without any
// value.
bool IndexPlusOneFormatter(const MetadataQuery&, const char*, uint32_t row, TextLib::TextEntry& out)
{
    out.SetNumber(int32_t(row + 1));
    return true;
}
bool ImageQueryFormatter(const MetadataQuery& rows, const char* path, uint32_t row, ZUN::CObjectId& out)
{
    const char* name = rows.GetItemString(path, row);
    if (!name) return false;
    out.SetFromName(name);
    return true;
}
int32_t DefaultFormatter(const MetadataQuery&, const char*, uint32_t) { return 0; }
// 1 needs a value that is present and false; true or no value gives 0. The presence test is there
// because the bool alone could not tell a missing value from a false one.
int32_t DisableableFormatter(const MetadataQuery& rows, const char* path, uint32_t row)
{
    return HasItemValue(rows, path, row) && !rows.GetItemBool(path, row) ? 1 : 0;
}
int32_t StateFormatter(const MetadataQuery& rows, const char* path, uint32_t row) { return rows.GetItemInt(path, row); }

// Model source.
bool ModelWidget(IModel* source, const char* path, uint32_t row)
{
    bool value = false;
    return GetRowPropertyBool(source, path, row, &value) && value;
}
bool ModelWidgetNegated(IModel* source, const char* path, uint32_t row)
{
    // An unreadable property counts as false, so the negated form answers true. It thus stays the
    // exact opposite of ModelWidget in every case.
    bool value = false;
    return !GetRowPropertyBool(source, path, row, &value) || !value;
}
bool ModelTextEntry(IModel* source, const char* path, uint32_t row, TextLib::TextEntry& out)
{
    const TextLib::TextEntry* entry = nullptr;
    if (!GetRowPropertyTextEntry(source, path, row, &entry)) return false;
    // The pointer leads into the model's storage; assigning gives the caller's entry its own
    // content.
    out.Assign(*entry);
    return true;
}
bool ModelStaticText(IModel*, const char* path, uint32_t, TextLib::TextEntry& out)
{
    out.SetFromName(path, 0);
    return true;
}
bool ModelTime(IModel* source, const char* path, uint32_t row, TextLib::TextEntry& out)
{
    float seconds = 0.0f;
    if (!GetRowPropertyFloat(source, path, row, &seconds)) return false;
    TextLib::TextEntry::SetRaceTime(out, seconds, 2, "TIME_FORMAT_2");
    return true;
}
bool ModelImageQuery(IModel* source, const char* path, uint32_t row, ZUN::CObjectId& out)
{
    const char* name = nullptr;
    // Two ways to have no image: the property cannot be read as a string pointer, or it holds a
    // null one.
    if (!GetRowPropertyString(source, path, row, &name) || !name) return false;
    out.SetFromName(name);
    return true;
}
int32_t ModelDefault(IModel*, const char*, uint32_t) { return 0; }
int32_t ModelDisableable(IModel* source, const char* path, uint32_t row)
{
    // The && stops at a failed read, so a missing property gives 0, the same as a true one.
    bool value = true;
    return GetRowPropertyBool(source, path, row, &value) && !value ? 1 : 0;
}
int32_t ModelState(IModel* source, const char* path, uint32_t row)
{
    int32_t value = 0;
    // The reader does not convert: a property that is not four bytes wide fails the size check and
    // gives 0.
    return GetRowPropertyInt(source, path, row, &value) ? value : 0;
}

} // namespace

bool NumberFormatter(const MetadataQuery& rows, const char* path, uint32_t row, TextLib::TextEntry& out)
{
    // A path without a value supplies nothing rather than a zero.
    if (!HasItemValue(rows, path, row)) return false;
    out.SetNumber(rows.GetItemInt(path, row));
    return true;
}

bool TimeFormatter(const MetadataQuery& rows, const char* path, uint32_t row, TextLib::TextEntry& out)
{
    // Tested first so that a missing time leaves the text alone instead of showing a made-up one.
    if (!HasItemValue(rows, path, row)) return false;
    TextLib::TextEntry::SetRaceTime(out, rows.GetItemFloat(path, row), 2, "TIME_FORMAT_2");
    return true;
}

bool TextEntryFormatter(const MetadataQuery& rows, const char* path, uint32_t row, TextLib::TextEntry& out)
{
    const TextLib::TextEntry* entry = GetItemTextEntry(rows, path, row);
    if (!entry) return false;
    out.Assign(*entry);
    return true;
}

const TextLib::TextEntry* GetItemTextEntry(const MetadataQuery& rows, const char* path, uint32_t row)
{
    const ZUN::Metadata::Property* member = nullptr;
    void* at = rows.GetItemValue(path, row, &member);
    // The address comes without a type, so the cast is allowed only when the member's class is
    // exactly that of a text entry. A path to any other kind of value gives null, and
    // TextEntryFormatter then answers false.
    if (!at || !member || member->GetValueClass() != TextLib::TextEntry::GetMetaClass()) return nullptr;
    return static_cast<const TextLib::TextEntry*>(at);
}

bool HasItemValue(const MetadataQuery& rows, const char* path, uint32_t row)
{
    return rows.GetItemValue(path, row) != nullptr;
}

// Walks down one property per path component. Row 3 with the path "driver/name" asks for "3", then
// "driver", then "name"; a step that finds nothing ends the walk with null.
IModel* FindRowProperty(IModel* model, const char* path, uint32_t row)
{
    if (!model || !path) return nullptr;
    // A 32-bit row has at most ten digits, so the conversion cannot run out of room and its error
    // can be ignored.
    char number[16];
    auto [end, error] = std::to_chars(number, number + sizeof number, row);
    (void)error;
    // The row number is the first component, then each component of the path.
    IModel* node = model->GetPropertyIndex(std::string_view(number, size_t(end - number)));
    std::string_view rest(path);
    for (;;) {
        if (!node) return nullptr;
        const size_t slash = rest.find('/');
        // Without a slash the count is npos, which takes the whole rest. An empty component, as in
        // "a//b" or after a trailing slash, is looked up as an empty name and not skipped.
        node = node->GetPropertyIndex(rest.substr(0, slash));
        if (slash == std::string_view::npos) return node;
        rest.remove_prefix(slash + 1);
    }
}

bool GetRowPropertyBool(IModel* model, const char* path, uint32_t row, bool* out)
{
    // No null check is needed: a property that was not found reaches the reader as a null model,
    // which it answers with false. The other typed getters rely on the same.
    return DataView::TryGetValue(FindRowProperty(model, path, row), out);
}

bool GetRowPropertyInt(IModel* model, const char* path, uint32_t row, int32_t* out)
{
    return DataView::TryGetValue(FindRowProperty(model, path, row), out);
}

bool GetRowPropertyString(IModel* model, const char* path, uint32_t row, const char** out)
{
    // The string still belongs to the model, so it should be used or copied before the model
    // changes.
    return DataView::TryGetValue(FindRowProperty(model, path, row), out);
}

bool GetRowPropertyTextEntry(IModel* model, const char* path, uint32_t row, const TextLib::TextEntry** out)
{
    // Accepted by the size of a text entry, and returned as a pointer into the model.
    return DataView::TryGetClassValue(FindRowProperty(model, path, row), out);
}

bool GetRowPropertyFloat(IModel* model, const char* path, uint32_t row, float* out)
{
    return DataView::TryGetValue(FindRowProperty(model, path, row), out);
}

void RegisterDefaultValueFormatters()
{
    using M = DynamicMetadataModel;
    using Id = ZUN::CObjectId;
    // The names are what bindings refer to. The query functions come first; the model functions
    // follow through separate Source calls, which is why a name such as "Widget" can appear twice
    // with different functions.
    M::RegisterWidgetConverter(Id("Widget"), &WidgetFormatter);
    M::RegisterWidgetConverter(Id("WidgetNegated"), &WidgetNegatedFormatter);
    M::RegisterValueFormatter(Id("TextEntry"), &TextEntryFormatter);
    M::RegisterValueFormatter(Id("StaticText"), &StaticTextFormatter);
    M::RegisterValueFormatter(Id("Number"), &NumberFormatter);
    M::RegisterValueFormatter(Id("Time"), &TimeFormatter);
    M::RegisterValueFormatter(Id("IndexPlusOne"), &IndexPlusOneFormatter);
    M::RegisterImageConverter(Id("ImageQuery"), &ImageQueryFormatter);
    M::RegisterStateConverter(Id("Default"), &DefaultFormatter);
    M::RegisterStateConverter(Id("Disableable"), &DisableableFormatter);
    M::RegisterStateConverter(Id("State"), &StateFormatter);

    // For a name used in both halves the two functions should follow the same rule, so that a
    // binding behaves alike whichever source it reads.
    M::RegisterSourceWidgetConverter(Id("Widget"), &ModelWidget);
    M::RegisterSourceWidgetConverter(Id("WidgetNegated"), &ModelWidgetNegated);
    M::RegisterSourceTextConverter(Id("TextEntry"), &ModelTextEntry);
    M::RegisterSourceTextConverter(Id("StaticText"), &ModelStaticText);
    // A model's number is held as a text entry already.
    M::RegisterSourceTextConverter(Id("Number"), &ModelTextEntry);
    M::RegisterSourceTextConverter(Id("Time"), &ModelTime);
    M::RegisterSourceImageConverter(Id("ImageQuery"), &ModelImageQuery);
    M::RegisterSourceStateConverter(Id("Default"), &ModelDefault);
    M::RegisterSourceStateConverter(Id("Disableable"), &ModelDisableable);
    M::RegisterSourceStateConverter(Id("State"), &ModelState);
}

} // namespace Widgets
