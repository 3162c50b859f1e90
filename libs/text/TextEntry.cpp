// Text entries: pointing at texts, parameters and composition.
#include "libs/text/TextEntry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "libs/text/MissingTextKeys.h"
#include "libs/text/SubstituteTextParameter.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/text/ZTextDictionary.h"
#include "libs/xmllib/XmlElement.h"

namespace TextLib {

namespace {

// While this is null, SetKeyName goes straight to the keyboard names.
InputNameLookup s_inputNames = nullptr;

// The placeholder of a parameter in a text: "%%name%%".
ZUN::TWString PlaceholderMark(std::u16string_view name)
{
    ZUN::TWString mark = u"%%";
    mark.append(name);
    mark += u"%%";
    return mark;
}

} // namespace

TextEntryParam TextEntryParam::Literal(std::u16string_view text)
{
    TextEntryParam p;
    p.kind = kLiteral;
    p.text = ZUN::TWString(text);
    return p;
}

TextEntryParam TextEntryParam::Reference(const ZUN::CObjectId& id, uint32_t row)
{
    TextEntryParam p;
    p.kind = kReference;
    p.id = id;
    p.row = int32_t(row);
    return p;
}

bool TextEntryParam::operator==(const TextEntryParam& o) const
{
    if (kind != o.kind) return false;
    // Fields of the other kind do not count: two literals are equal by their text alone, whatever
    // id or row they carry.
    if (kind == kLiteral) return text == o.text;
    return id == o.id && row == o.row;
}

TextEntry::TextEntry() = default;

// The id alone cannot be turned back into a name, so the name is noted here for a later report.
TextEntry::TextEntry(const char* name, uint16_t row) : m_id(name), m_row(row) { MissingTextKeys::NoteName(name); }

TextEntry::TextEntry(const ZUN::CObjectId& id, uint16_t row) : m_id(id), m_row(row) {}

// The looked-up template, m_pTemplate, and its generation are left out of the copy; the literal
// template and the pending flags go along.
TextEntry::TextEntry(const TextEntry& other)
    : m_params(other.m_params),
      m_paramsChanged(other.m_paramsChanged),
      m_id(other.m_id),
      m_row(other.m_row),
      m_literal(other.m_literal),
      m_reservedLength(other.m_reservedLength),
      m_literalTemplate(other.m_literalTemplate),
      m_templateIsLiteral(other.m_templateIsLiteral),
      m_changed(other.m_changed),
      m_lookupNeeded(other.m_lookupNeeded)
{
}

TextEntry::~TextEntry() = default;

void TextEntry::Destroy()
{
    m_literal = ZUN::TWString();
    m_literalTemplate = ZUN::TWString();
    m_params.Destroy();
}

TextEntry& TextEntry::Assign(const TextEntry& other)
{
    if (this == &other) return *this;
    // Compared before the members are overwritten. Parameters are not part of it, since a text
    // already composed from them arrives in m_literal.
    const bool differs = HasLiteralText() != other.HasLiteralText() || m_id != other.m_id || m_row != other.m_row ||
                         m_literal != other.m_literal;
    // The flags are joined, not copied, so work still pending on either side is not lost.
    m_lookupNeeded = m_lookupNeeded || other.m_lookupNeeded;
    // A template looked up for another text must not be used for this one.
    if (m_id != other.m_id || m_row != other.m_row) m_lookupNeeded = true;
    m_paramsChanged = m_paramsChanged || other.m_paramsChanged;
    m_id = other.m_id;
    m_row = other.m_row;
    m_reservedLength = other.m_reservedLength;
    m_params = other.m_params;
    if (m_literal != other.m_literal) m_literal = other.m_literal;
    m_literalTemplate = other.m_literalTemplate;
    m_templateIsLiteral = other.m_templateIsLiteral;
    if (differs) m_changed = true;
    return *this;
}

void TextEntry::SetId(const ZUN::CObjectId& id, uint16_t row)
{
    // An entry showing a literal text changes even when the id and row are the same, because the
    // literal goes away below.
    if (HasLiteralText() || m_id != id || m_row != row) m_changed = true;
    m_id = id;
    m_row = row;
    m_lookupNeeded = m_changed;
    // The parameters belonged to the old text. m_changed may also still be set from an earlier
    // change, and then they are dropped even for the same id; SetTimeParams and SetDurationParams
    // therefore compare the id before calling.
    if (m_changed) {
        m_params.Clear();
        m_paramsChanged = false;
    }
    m_literal.clear();
    m_templateIsLiteral = false;
}

void TextEntry::SetFromName(const char* name, uint16_t row)
{
    // Noted before the name is reduced to its id, as in the constructor from a name.
    MissingTextKeys::NoteName(name);
    SetId(ZUN::CObjectId(name), row);
}

void TextEntry::Clear()
{
    m_id = ZUN::CObjectId();
    m_row = 0;
    m_lookupNeeded = true;
    m_paramsChanged = false;
    m_literal.clear();
    m_templateIsLiteral = false;
    m_params.Clear();
    m_changed = true;
}

void TextEntry::SetLiteral(std::u16string_view text)
{
    // Leaves m_templateIsLiteral alone, which Compose needs when it stores its result through
    // here.
    if (m_literal == text) return;
    m_literal.assign(text);
    m_changed = true;
}

void TextEntry::SetText(const char16_t* text)
{
    if (!text) return;
    SetText(std::u16string_view(text));
}

void TextEntry::SetText(std::u16string_view text)
{
    if (m_literal == text) return;
    // A text given from outside is a new template, so the next Compose must take m_literal afresh
    // and not the template kept before.
    m_templateIsLiteral = false;
    SetLiteral(text);
}

void TextEntry::SetNumber(int32_t value)
{
    // The HUD writes numbers every frame: the digits are written here, without the
    // formatted-print machinery.
    char16_t buffer[12];
    // The digits are filled in from the end. The longest value, -2147483648, takes 11 of the 12
    // places, and no ending zero is needed because the length is passed on.
    size_t at = sizeof buffer / sizeof buffer[0];
    // Subtracting as unsigned gives the right magnitude even for -2147483648, whose negation does
    // not fit an int32_t.
    uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    // The test comes last so that 0 still writes one digit.
    do {
        buffer[--at] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) buffer[--at] = u'-';
    SetText(std::u16string_view(buffer + at, sizeof buffer / sizeof buffer[0] - at));
    // Set even when the digits are the same as before, unlike SetText alone.
    m_changed = true;
}

void TextEntry::SetPaddedNumber(int32_t value, int width)
{
    char buffer[64];
    // The width is held to 0 to 32, so the result fits the buffer. A sign counts towards it: width
    // 3 turns 7 into "007" and -7 into "-07".
    std::snprintf(buffer, sizeof buffer, "%0*d", width < 0 ? 0 : width > 32 ? 32 : width, value);
    SetText(ZUN::Latin1ToUtf16(buffer));
    m_changed = true;
}

void TextEntry::ReserveText(size_t length)
{
    m_literal.reserve(length);
    // Only ever grows here: reserving 20 after 50 leaves the noted length at 50.
    if (length > m_reservedLength) m_reservedLength = length;
}

bool TextEntry::ReadFromXml(const CXR_XmlElement* element, const char16_t* name)
{
    // The tag name is compared without regard to ASCII case; on a mismatch the entry is left as it
    // was.
    if (!element || !name || !ZUN::EqualsNoCaseAscii(element->GetName(), name)) return false;
    std::string text = ZUN::Utf16ToUtf8(element->GetAttribute(u"entry"));
    std::string row = XmlNames::NarrowAscii(element->GetAttribute(u"row"), 31);
    // A row text without leading digits gives row 0.
    SetFromName(text.c_str(), uint16_t(std::strtoul(row.c_str(), nullptr, 10)));
    return true;
}

const char16_t* TextEntry::GetRawText(TextDictionarySet* set) const
{
    // A composed text is kept in m_literal too, so it wins over the unfilled dictionary text.
    if (HasLiteralText()) return m_literal.c_str();
    return set ? set->GetString(m_id, m_row) : nullptr;
}

const char16_t* TextEntry::GetText(const CXR_ZTextDictionary* dictionary) const
{
    if (HasLiteralText()) return m_literal.c_str();
    return dictionary ? dictionary->GetString(m_id, m_row) : nullptr;
}

bool TextEntry::HasPlaceholder(const CXR_ZTextDictionary* dictionary, std::u16string_view paramName) const
{
    std::u16string_view text;
    // The dictionary is asked first because m_literal, once composed, has its placeholders already
    // filled. For a text given by code the kept template serves for the same reason.
    const char16_t* found = dictionary ? dictionary->GetString(m_id, m_row) : nullptr;
    if (found && !CXR_ZTextDictionary::IsMissing(found)) text = found;
    else text = m_templateIsLiteral ? m_literalTemplate : m_literal;
    return text.find(PlaceholderMark(paramName)) != std::u16string_view::npos;
}

bool TextEntry::Equals(const TextEntry& other) const
{
    // An entry is empty with neither id nor literal text. Two empty ones are equal; a literal
    // never equals an id, even if both would show the same words.
    const bool emptyA = m_id.IsEmpty() && !HasLiteralText();
    const bool emptyB = other.m_id.IsEmpty() && !other.HasLiteralText();
    if (emptyA || emptyB) return emptyA && emptyB;
    if (HasLiteralText() != other.HasLiteralText()) return false;
    return HasLiteralText() ? m_literal == other.m_literal : m_id.IsEqual(other.m_id);
}

// Finds or makes the place of a parameter; null when the name is refused or the list cannot grow,
// and the setters then do nothing. Use the pointer before the next insertion, which can move the
// entries.
TextEntry::Param* TextEntry::Slot(std::u16string_view name, bool* added)
{
    *added = false;
    if (name.empty() || name.size() > kMaxParamName) return nullptr;
    // A text's parameters are set again far more often than added: an equal name first.
    for (Param& p : m_params)
        if (p.name.view() == name) return &p;
    // Kept in name order, so "mm" goes between "dd" and "ss". CopyParams compares the lists
    // position by position and relies on this.
    size_t at = 0;
    while (at < m_params.Count() && m_params[at].name.view() < name) ++at;
    // Room is made once, with the first parameter, so that adding the others need not grow the
    // list.
    if (m_params.Empty()) m_params.Reserve(CXR_ZTextDictionary::GetMaxPlaceholderCount());
    // The name is written into its place once there, not carried there in a new element.
    Param* slot = m_params.InsertAt(at, Param());
    if (slot) slot->name = name;
    *added = slot != nullptr;
    return slot;
}

const TextEntryParam* TextEntry::FindParam(std::u16string_view name) const
{
    for (const Param& p : m_params)
        if (p.name.view() == name) return &p.value;
    return nullptr;
}

void TextEntry::SetParamValue(std::u16string_view name, const TextEntryParam& value)
{
    bool added = false;
    Param* slot = Slot(name, &added);
    if (!slot) return;
    // A new slot counts as changed even if the value equals the default one, since its placeholder
    // has not been filled yet.
    if (added || !(slot->value == value)) {
        slot->value = value;
        m_paramsChanged = true;
    }
}

void TextEntry::SetParamText(std::u16string_view name, std::u16string_view text)
{
    // As SetParamValue with a literal, written into the slot's own text: the HUD sets its
    // time parameters every frame.
    bool added = false;
    Param* slot = Slot(name, &added);
    if (!slot) return;
    TextEntryParam& value = slot->value;
    // Setting the same text again leaves m_paramsChanged alone, so Compose has nothing to do.
    if (!added && value.kind == TextEntryParam::kLiteral && std::u16string_view(value.text) == text) return;
    value.kind = TextEntryParam::kLiteral;
    // The id and row are reset so that nothing of an earlier reference remains in the slot.
    value.row = -1;
    value.text.assign(text);
    value.id = ZUN::CObjectId();
    m_paramsChanged = true;
}

void TextEntry::SetParamEntry(std::u16string_view name, const TextEntry& other)
{
    // A literal is copied as it reads now, and later changes of the other entry do not follow. A
    // reference is looked up only when this entry is composed.
    if (other.HasLiteralText()) SetParamValue(name, TextEntryParam::Literal(other.m_literal));
    else SetParamValue(name, TextEntryParam::Reference(other.m_id, other.m_row));
}

void TextEntry::SetParamName(std::u16string_view name, const char* textName, uint16_t row)
{
    bool added = false;
    Param* slot = Slot(name, &added);
    if (!slot) return;
    slot->value = TextEntryParam::Reference(ZUN::CObjectId(textName), row);
    // No comparison with the old value: each call makes the next Compose run.
    m_paramsChanged = true;
}

void TextEntry::SetParamUInt(std::u16string_view name, uint32_t value)
{
    char buffer[16];
    // The longest value has 10 digits, which fits with the ending zero.
    std::snprintf(buffer, sizeof buffer, "%u", value);
    SetParamText(name, ZUN::Latin1ToUtf16(buffer));
}

void TextEntry::SetParamInt(std::u16string_view name, int32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    SetParamText(name, ZUN::Latin1ToUtf16(buffer));
}

void TextEntry::CopyParams(const TextEntry& other)
{
    if (this == &other) return;
    bool differ = m_params.Count() != other.m_params.Count();
    for (size_t i = 0; !differ && i < m_params.Count(); ++i)
        differ = !(m_params[i].name == other.m_params[i].name) || !(m_params[i].value == other.m_params[i].value);
    // A change already pending is kept even when the lists are equal.
    if (differ) m_paramsChanged = true;
    if (m_paramsChanged) m_params = other.m_params;
}

template <typename Lookup>
void TextEntry::Compose(Lookup lookup)
{
    // Without parameters the text is shown as it stands, placeholders included; without a changed
    // one the last result in m_literal still holds.
    if (m_params.Empty() || !m_paramsChanged) return;
    const uint32_t generation = TextDictionarySet::GetGeneration();
    // The template pointer belongs to a loaded dictionary. A new generation means that dictionary
    // may be gone, so the pointer must be looked up again before it is read.
    if (m_lookupNeeded || !m_pTemplate || m_templateGeneration != generation) {
        m_pTemplate = lookup(m_id, m_row);
        m_templateGeneration = generation;
        m_lookupNeeded = false;
    }
    // One working buffer per thread: composing again reuses its room.
    static thread_local ZUN::TWString work;
    work.clear();
    if (CXR_ZTextDictionary::IsMissing(m_pTemplate) && (HasLiteralText() || m_templateIsLiteral)) {
        // The dictionary lacks the text: the literal text given by code is the template.
        if (!m_templateIsLiteral) {
            // Set aside because the result overwrites m_literal. With "Lap %%n%%" and n = 3 the
            // literal becomes "Lap 3"; setting n to 4 can then still give "Lap 4" from the kept
            // template.
            m_literalTemplate = m_literal;
            m_templateIsLiteral = true;
        }
        work = m_literalTemplate;
    } else {
        work = m_pTemplate;
    }
    for (const Param& p : m_params) {
        std::u16string_view value;
        if (p.value.kind == TextEntryParam::kLiteral) value = p.value.text;
        else value = lookup(p.value.id, uint32_t(p.value.row < 0 ? 0 : p.value.row));
        // A parameter whose placeholder is not in the text simply replaces nothing.
        SubstituteTextParameter(work, p.name.view(), value);
    }
    // Must be SetLiteral and not SetText, which would reset m_templateIsLiteral and make the next
    // call take the filled text for the template.
    SetLiteral(work);
    m_paramsChanged = false;
}

void TextEntry::Resolve(TextDictionarySet* set)
{
    Compose([set](const ZUN::CObjectId& id, uint32_t row) -> const char16_t* {
        // Compose builds string views from the result, so it must never be null; without a set the
        // marker stands in.
        return set ? set->GetString(id, row) : CXR_ZTextDictionary::GetMissingText();
    });
}

void TextEntry::ResolveIn(const CXR_ZTextDictionary* dictionary)
{
    Compose([dictionary](const ZUN::CObjectId& id, uint32_t row) -> const char16_t* {
        // Looks in this one dictionary only, bypassing the set's cache and its reports of missing
        // keys.
        const char16_t* text = dictionary ? dictionary->GetString(id, row) : nullptr;
        return text ? text : CXR_ZTextDictionary::GetMissingText();
    });
}

void TextEntry::SetTimeParams(TextEntry& entry, int minutes, int seconds, int milliseconds, int decimals,
                              bool negative, uint32_t flags, const char* formatName)
{
    // Only a different format sets the name again. Doing it on each call would drop the parameters
    // and the composed text that the comparisons in SetParamText depend on.
    if (!entry.m_id.IsEqual(ZUN::CObjectId(formatName))) entry.SetFromName(formatName, 0);
    char buffer[16];
    if (flags & 1) {
        std::snprintf(buffer, sizeof buffer, "%02d", minutes);
        entry.SetParamText(u"mm", ZUN::Latin1ToUtf16(buffer));
    }
    if (flags & 2) {
        std::snprintf(buffer, sizeof buffer, "%02d", seconds);
        entry.SetParamText(u"ss", ZUN::Latin1ToUtf16(buffer));
    }
    // The fraction goes along with either the minutes bit or the seconds bit.
    if (flags & 3) {
        std::snprintf(buffer, sizeof buffer, "%03d", milliseconds % 1000 < 0 ? 0 : milliseconds % 1000);
        int keep = decimals < 0 ? 0 : decimals > 3 ? 3 : decimals;
        // Cuts the three digits without rounding: 45 ms is "045", and two decimals leave "04".
        // With 0 decimals the parameter is an empty text.
        buffer[keep] = 0;
        entry.SetParamText(u"ms", ZUN::Latin1ToUtf16(buffer));
    }
    if (flags & 4) entry.SetParamText(u"sign", negative ? u"-" : u"+");
}

void TextEntry::SetRaceTime(TextEntry& entry, float seconds, int decimals, const char* formatName)
{
    int m = 0, s = 0, ms = 0;
    // The split drops the sign, so it is passed on separately; 7 asks for all the parts.
    SplitRaceTime(seconds, &m, &s, &ms);
    SetTimeParams(entry, m, s, ms, decimals, seconds < 0.0f, 7, formatName);
}

void TextEntry::SetDurationParams(TextEntry& entry, uint32_t days, uint32_t hours, uint32_t minutes,
                                  const char* formatName)
{
    if (!entry.m_id.IsEqual(ZUN::CObjectId(formatName))) entry.SetFromName(formatName, 0);
    // Written without leading zeros, unlike the parts of a race time: 5 hours give "5".
    entry.SetParamUInt(u"dd", days);
    entry.SetParamUInt(u"hh", hours);
    entry.SetParamUInt(u"mm", minutes);
}

void TextEntry::SetKeyName(TextEntry& entry, TextDictionarySet* set, int virtualKey, int inputId)
{
    if (s_inputNames && set) {
        if (const char* input = s_inputNames(inputId)) {
            std::string name = std::string("BUTTON_NAME_") + input;
            // Asked with HasString first, so an input without a name in the dictionaries is not
            // reported as missing.
            if (set->HasString(ZUN::CObjectId(name), 0)) {
                entry.SetFromName(name.c_str(), 0);
                return;
            }
        }
    }
    const char16_t* key = GetKeyDisplayName(virtualKey);
    // Last resort for a key that has no name in the table either.
    entry.SetText(key ? key : u"[?]");
}

void ClearTextEntryArray(ZUN::CGrowableArray<TextEntry>& entries) { entries.Clear(); }

void SplitRaceTime(float seconds, int* minutes, int* wholeSeconds, int* milliseconds)
{
    // Half a millisecond rounds to the nearest one; the sums are single precision, as the
    // times shown elsewhere are.
    const float x = std::fabs(seconds) + 0.0005f;
    // 6000 seconds are 100 minutes, one more than two digits can show.
    const float limit = 6000.0f;
    // Written as a negation so that NaN also ends here, before the conversion to int, and shows as
    // 99:59.999.
    if (!(x < limit)) {
        *minutes = 99;
        *wholeSeconds = 59;
        *milliseconds = 999;
        return;
    }
    // For example 61.5 becomes 61.5005 with the rounding: 1 minute, 1 second and, from 0.5005 *
    // 1000, 500 milliseconds.
    const int whole = int(x);
    *minutes = whole / 60;
    *wholeSeconds = whole % 60;
    *milliseconds = int((x - float(whole)) * 1000.0f);
}

void SplitDuration(float seconds, uint32_t* days, uint32_t* hours, uint32_t* minutes)
{
    // Negative values and NaN give 0, and huge ones stop at the largest uint32_t, since converting
    // a float out of range is undefined. 90061 seconds split into 1 day, 1 hour and 1 minute; the
    // last second is dropped.
    const uint32_t s = seconds > 0.0f ? (seconds < 4294967295.0f ? uint32_t(seconds) : 4294967295u) : 0u;
    *minutes = (s / 60) % 60;
    *hours = (s / 3600) % 24;
    *days = s / 86400;
}

void SetInputNameLookup(InputNameLookup lookup) { s_inputNames = lookup; }

} // namespace TextLib

ZUN_METADATA_DEFINE(TextLib::TextEntry, "TextEntry")
{
    // Just the id and the row are registered here; the literal text and the parameters are not.
    c.Member("ID", &TextLib::TextEntry::m_id);
    c.Member("Row", &TextLib::TextEntry::m_row);
}
