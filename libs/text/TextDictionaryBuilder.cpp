// Text dictionary sources and the ".ztd" writer.
#include "libs/text/TextDictionaryBuilder.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "libs/genericlib/LittleEndian.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/text/ZTextDictionary.h"

namespace {

// Lines are cut at '\n' alone, so dropping '\r' here is what lets sources with "\r\n" line ends
// parse.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

void Put16(std::vector<uint8_t>& out, size_t at, uint16_t v) { ZUN::StoreLittleEndian(out.data() + at, v); }
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) { ZUN::StoreLittleEndian(out.data() + at, v); }

// "[xxxxxxxx]", eight hexadecimal digits of either case, into its key.
bool BracketedKey(std::string_view name, uint32_t* key)
{
    // Two brackets and eight digits make 10 characters, so substr(1, 8) below covers exactly the
    // digits.
    if (name.size() != 10 || name.front() != '[' || name.back() != ']') return false;
    uint32_t k = 0;
    for (char c : name.substr(1, 8)) {
        uint32_t digit;
        if (c >= '0' && c <= '9') digit = uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f') digit = uint32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = uint32_t(c - 'A' + 10);
        else return false;
        // Each digit moves the earlier ones up by four bits: "[0000001f]" gives 1, then 1 * 16 +
        // 15 = 31.
        k = k << 4 | digit;
    }
    if (key) *key = k;
    return true;
}

} // namespace

void TextDictionaryBuilder::Add(std::string_view name, std::u16string_view text)
{
    // A plain search keeps the entries in the order their names first appear. The rows of one name
    // need not stand next to each other in the source.
    for (Entry& e : m_entries)
        if (e.name == name) {
            e.rows.emplace_back(text);
            return;
        }
    m_entries.push_back(Entry{std::string(name), {ZUN::TWString(text)}});
}

bool TextDictionaryBuilder::ParseSource(std::string_view source, std::string* error)
{
    // Some editors put a UTF-8 byte order mark in front; left in, it would become part of the
    // first line.
    if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
    size_t lineNo = 0;
    while (!source.empty()) {
        ++lineNo;
        size_t end = source.find('\n');
        std::string_view line = Trim(source.substr(0, end));
        // The line is taken off before it is looked at, so each pass shortens the source, and a
        // last line without '\n' ends the loop.
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;

        // Blank and comment lines are counted too, so the number matches the one an editor shows.
        // Texts added from earlier lines stay in the builder after a failure.
        auto fail = [&](const std::string& why) {
            if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        // The first '=' splits the line, so the text itself may hold more of them.
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) return fail("expected NAME = text");
        std::string_view name = Trim(line.substr(0, eq));
        if (name.empty()) return fail("a text without name");
        if (name.find_first_of(" \t") != std::string_view::npos) return fail("blanks inside the name");
        // Refused here because KeyOf would otherwise hash a mistyped key as if it were an ordinary
        // name.
        if (name.front() == '[' && !BracketedKey(name, nullptr))
            return fail("a bracketed name is a key of eight hexadecimal digits, as in [6cf7036d]");
        // Blanks are dropped before the escapes are decoded, so a "\s" or "\t" at either end
        // survives.
        std::string_view raw = Trim(line.substr(eq + 1));

        std::string text;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\') {
                text.push_back(raw[i]);
                continue;
            }
            // Steps on to the escaped character; the test keeps a backslash at the very end from
            // reading past the text.
            if (++i == raw.size()) return fail("a text ending in a lone backslash");
            switch (raw[i]) {
            case 'n': text.push_back('\n'); break;
            case 'r': text.push_back('\r'); break;
            case 't': text.push_back('\t'); break;
            case 's': text.push_back(' '); break;
            case '\\': text.push_back('\\'); break;
            default: return fail(std::string("unknown escape \\") + raw[i]);
            }
        }
        // Decoding the escapes byte by byte before this conversion works because no byte of a
        // multi-byte UTF-8 character equals a backslash.
        Add(name, ZUN::Utf8ToUtf16(text));
    }
    return true;
}

bool TextDictionaryBuilder::Build(std::vector<uint8_t>* image, std::string* error) const
{
    if (m_entries.size() > CXR_ZTextDictionary::kMaxEntries) {
        if (error) *error = "more than 32768 texts in one dictionary";
        return false;
    }
    // Entries in ascending order of their keys; a key must name one text only.
    std::map<uint32_t, const Entry*> byKey;
    for (const Entry& e : m_entries) {
        uint32_t key = KeyOf(e.name);
        auto [it, added] = byKey.emplace(key, &e);
        // The same key can also come from a plain name and its own bracketed form; that is refused
        // as well, not merged into rows.
        if (!added) {
            if (error) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "%08x", key);
                *error = it->second->name + " and " + e.name + " share the key " + hex + "; rename one of them";
            }
            return false;
        }
    }

    std::vector<uint8_t>& out = *image;
    // The header and all entry records are laid out first, filled with zeros, so each record's
    // place is fixed before the row tables and texts are appended behind them.
    out.assign(CXR_ZTextDictionary::kHeaderSize + byKey.size() * CXR_ZTextDictionary::kEntrySize, 0);
    Put16(out, 12, uint16_t(byKey.size()));
    Put16(out, 14, CXR_ZTextDictionary::kFlagImage);

    size_t index = 0;
    for (const auto& [key, entry] : byKey) {
        const size_t at = CXR_ZTextDictionary::kHeaderSize + index++ * CXR_ZTextDictionary::kEntrySize;
        // Row tables start on a multiple of four: a size of 45 becomes 48, and 48 stays 48.
        out.resize((out.size() + 3) & ~size_t(3), 0);
        const size_t table = out.size();
        Put32(out, at, uint32_t(entry->rows.size()));
        Put32(out, at + 4, key);
        // Offsets count from the entry's own record, not from the start of the image: a record at
        // 32 with its table at 80 stores 48.
        Put32(out, at + 8, uint32_t(table - at));
        // The whole row table is made before the first text is appended, so out.size() below is
        // where the next text starts.
        out.resize(table + entry->rows.size() * 4, 0);
        for (size_t r = 0; r < entry->rows.size(); ++r) {
            Put32(out, table + r * 4, uint32_t(out.size() - at));
            const ZUN::TWString& text = entry->rows[r];
            if (!text.empty() && text[0] == u'@') ZUN::AppendUtf16LittleEndian(out, u"@");
            ZUN::AppendUtf16LittleEndian(out, text);
            ZUN::AppendLittleEndian<uint16_t>(out, 0);
        }
        // On this failure the image already holds what was written so far; the two failures above
        // leave it untouched.
        if (out.size() > UINT32_MAX) {
            if (error) *error = "dictionary larger than 4 GB";
            return false;
        }
    }
    return true;
}

std::string TextDictionaryBuilder::Escape(std::u16string_view text)
{
    std::string utf8 = ZUN::Utf16ToUtf8(text), out;
    // A blank needs "\s" only as the first or last character, because ParseSource trims just the
    // ends: two leading blanks become "\s" and a plain blank, and trimming stops at the backslash.
    for (size_t i = 0; i < utf8.size(); ++i) {
        char c = utf8[i];
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else if (c == '\\') out += "\\\\";
        else if (c == ' ' && (i == 0 || i + 1 == utf8.size())) out += "\\s";
        else out.push_back(c);
    }
    return out;
}

uint32_t TextDictionaryBuilder::KeyOf(std::string_view name)
{
    uint32_t key;
    // A name that only looks bracketed but is no valid key falls through and is hashed like any
    // other.
    if (BracketedKey(name, &key)) return key;
    return ZUN::CObjectId(name).Hash32();
}

std::string TextDictionaryBuilder::KeyName(uint32_t key)
{
    char text[16];
    // Eight digits with leading zeros, the form BracketedKey accepts, so KeyOf turns the result
    // back into the same key.
    std::snprintf(text, sizeof text, "[%08x]", key);
    return text;
}
