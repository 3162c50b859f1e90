// The text value that code and data hold wherever a text is shown: a dictionary text (id
// and row) or a literal text, plus named parameters filled into the placeholders of the
// dictionary text ("%%NAME%%" holds the parameter NAME). The entry tracks what changed so
// that the shown text is rebuilt only when needed.
//
//     TextLib::TextEntry title("RESULTS_TITLE", 0);
//     title.SetParamInt(u"POS", 3);
//     title.SetParamText(u"NAME", playerName);
//     title.Resolve(&set);                       // composes once the parameters changed
//     const char16_t* shown = title.GetRawText(&set);
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

class CXR_XmlElement;
class CXR_ZTextDictionary;
class TextDictionarySet;

namespace TextLib {

// The value of one parameter: a literal text, or another dictionary text.
struct TextEntryParam {
    enum Kind : int32_t {
        kLiteral = 1,
        kReference = 2,
    };
    Kind kind = kLiteral;
    int32_t row = -1;
    ZUN::TWString text;
    ZUN::CObjectId id;

    static TextEntryParam Literal(std::u16string_view text);
    static TextEntryParam Reference(const ZUN::CObjectId& id, uint32_t row);
    // Same kind and, for literals, the same text, else the same id and row.
    bool operator==(const TextEntryParam& o) const;
};

class TextEntry {
public:
    // Parameter names are at most this many characters; longer names are refused.
    static constexpr size_t kMaxParamName = 16;

    TextEntry();
    TextEntry(const char* name, uint16_t row);
    TextEntry(const ZUN::CObjectId& id, uint16_t row);
    // Copies everything but the looked-up template.
    TextEntry(const TextEntry& other);
    TextEntry& operator=(const TextEntry& other) { return Assign(other); }
    ~TextEntry();

    // Re-initialise an entry in place.
    void Construct() { *this = TextEntry(); }
    void ConstructFromName(const char* name, uint16_t row) { *this = TextEntry(name, row); }
    void ConstructFromId(const ZUN::CObjectId& id, uint16_t row) { *this = TextEntry(id, row); }
    void ConstructCopy(const TextEntry& other) { *this = TextEntry(other); }
    void Destroy();

    // Takes another entry's text, row, literal text and parameters; marks this one changed
    // when what it shows may differ.
    TextEntry& Assign(const TextEntry& other);

    // Points the entry at a dictionary text; the literal text goes, and the parameters go
    // when the entry changed (or was still marked changed).
    void SetId(const ZUN::CObjectId& id, uint16_t row);
    void SetFromName(const char* name, uint16_t row);
    // Back to the empty text, without literal text or parameters.
    void Clear();
    // A literal text shown instead of the dictionary text (null, or the same text, changes
    // nothing).
    void SetText(const char16_t* text);
    void SetText(std::u16string_view text);
    void SetNumber(int32_t value);
    void SetPaddedNumber(int32_t value, int width);
    void ReserveText(size_t length);
    // Reads <NAME entry="TEXT_NAME" row="n"/>; false when the element has another name
    // (compared without case for a-z).
    bool ReadFromXml(const CXR_XmlElement* element, const char16_t* name);

    // The literal text when there is one, else the set's text (the missing-text marker
    // when absent), else null without a set.
    const char16_t* GetRawText(TextDictionarySet* set) const;
    // The same with one dictionary (which may fall back to its set).
    const char16_t* GetText(const CXR_ZTextDictionary* dictionary) const;
    // Whether the entry's text in that dictionary (or its literal text, when the
    // dictionary lacks it) holds the placeholder of that parameter.
    bool HasPlaceholder(const CXR_ZTextDictionary* dictionary, std::u16string_view paramName) const;

    const ZUN::CObjectId& GetId() const { return m_id; }
    uint16_t GetRow() const { return m_row; }
    bool HasId(const ZUN::CObjectId& id) const { return m_id.IsEqual(id); }
    bool HasLiteralText() const { return !m_literal.empty(); }
    const ZUN::TWString& GetLiteralText() const { return m_literal; }
    // Two empty entries are equal; otherwise both literal with equal texts, or both
    // dictionary texts with equal ids.
    bool Equals(const TextEntry& other) const;
    bool operator==(const TextEntry& other) const { return Equals(other); }

    // The shown text may differ from what was last shown; the displaying side clears it.
    bool IsChanged() const { return m_changed; }
    void MarkChanged() { m_changed = true; }
    void ClearChanged() { m_changed = false; }
    bool AreParamsChanged() const { return m_paramsChanged; }

    // Parameters (each marks the parameters changed when the value is new or different).
    void SetParamValue(std::u16string_view name, const TextEntryParam& value);
    void SetParamText(std::u16string_view name, std::u16string_view text);
    void SetParamEntry(std::u16string_view name, const TextEntry& other);
    // A dictionary text as the value; always marks the parameters changed.
    void SetParamName(std::u16string_view name, const char* textName, uint16_t row);
    void SetParamUInt(std::u16string_view name, uint32_t value);
    void SetParamInt(std::u16string_view name, int32_t value);
    // Takes another entry's parameters when they differ (or were marked changed).
    void CopyParams(const TextEntry& other);
    size_t GetParamCount() const { return m_params.Count(); }
    const TextEntryParam* FindParam(std::u16string_view name) const;

    // Composes the shown text: the dictionary text (or, when the dictionary lacks it, the
    // literal text given by code) with every placeholder that has a parameter replaced by
    // the parameter's text. Runs only when the parameters changed.
    void Resolve(TextDictionarySet* set);
    void ResolveIn(const CXR_ZTextDictionary* dictionary);

    // Times and durations through a format text ("TIME_FORMAT_1" ...): flags 1 "mm", 2
    // "ss" (either fills "ms", cut to `decimals` digits), 4 "sign".
    static void SetTimeParams(TextEntry& entry, int minutes, int seconds, int milliseconds, int decimals,
                              bool negative, uint32_t flags, const char* formatName);
    static void SetRaceTime(TextEntry& entry, float seconds, int decimals, const char* formatName);
    static void SetDurationParams(TextEntry& entry, uint32_t days, uint32_t hours, uint32_t minutes,
                                  const char* formatName);
    // The name of a key: the dictionary text "BUTTON_NAME_<input>" when the input is known
    // and the set has it, else the keyboard's name of the virtual key ("[?]" when none).
    static void SetKeyName(TextEntry& entry, TextDictionarySet* set, int virtualKey, int inputId);

    ZUN_METADATA_DECLARE(TextEntry);

private:
    struct Param {
        ZUN::TFixedStringW<kMaxParamName + 1> name;
        TextEntryParam value;
    };
    // The slot of a parameter name (inserted in name order when new); null for a name too
    // long or empty. `added` tells a new slot.
    Param* Slot(std::u16string_view name, bool* added);
    template <typename Lookup>
    void Compose(Lookup lookup);
    void SetLiteral(std::u16string_view text);

    ZUN::CGrowableArray<Param> m_params;
    bool m_paramsChanged = false;
    ZUN::CObjectId m_id;
    uint16_t m_row = 0;
    ZUN::TWString m_literal;
    size_t m_reservedLength = 0;
    // The dictionary text last looked up for composition, and the dictionaries' state then.
    const char16_t* m_pTemplate = nullptr;
    uint32_t m_templateGeneration = 0;
    // A literal text used as template keeps its original form here, so that composing
    // again with new parameter values starts from the placeholders.
    ZUN::TWString m_literalTemplate;
    bool m_templateIsLiteral = false;
    bool m_changed = true;
    bool m_lookupNeeded = true;
};

// Two entries held side by side as one member.
struct TextEntryPair {
    TextEntry first;
    TextEntry second;
};

// Empties an array of entries.
void ClearTextEntryArray(ZUN::CGrowableArray<TextEntry>& entries);

// A race time in minutes, seconds and milliseconds (rounded to the millisecond; 99:59.999
// at most).
void SplitRaceTime(float seconds, int* minutes, int* wholeSeconds, int* milliseconds);
// A duration in days, hours and minutes.
void SplitDuration(float seconds, uint32_t* days, uint32_t* hours, uint32_t* minutes);
inline void SplitSeconds(float seconds, uint32_t* days, uint32_t* hours, uint32_t* minutes)
{
    SplitDuration(seconds, days, hours, minutes);
}

// How the input layer names an input by id ("PAD_A" ...), for key names; null when unknown.
using InputNameLookup = const char* (*)(int inputId);
void SetInputNameLookup(InputNameLookup lookup);
// The keyboard's name of a virtual key ("Space", "Left", "F1" ...), or null.
const char16_t* GetKeyDisplayName(int virtualKey);

} // namespace TextLib
