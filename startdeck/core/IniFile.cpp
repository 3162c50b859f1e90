// Reading and writing "Config.ini" as a Windows profile file.
#include "startdeck/core/IniFile.h"

#include "libs/genericlib/LittleEndian.h"
#include "platform/engine/LocalFiles.h"
#include "platform/engine/String.h"

#include <climits>
#include <cstring>

namespace Startdeck {

namespace {

// Holds a profile file as a list of lines, so that changing one key leaves comments, order and
// undecodable bytes in place. Parse detects the encoding and AddLines splits the text, marking
// lines that do not decode; Get and Set walk the lines, and Serialize turns them back into bytes.
// The free functions at the end load the file anew at each call, and the writing ones then change
// the lines and replace the whole file.
constexpr size_t kIniSizeLimit = 1 << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the caller's text and lives no longer than that text does.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        const uint8_t c = uint8_t(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len = 0;
        // The lead byte alone cannot rule out every bad form, so four lead bytes narrow the range
        // of the second byte.
        uint8_t low = 0x80, high = 0xBF; // bounds of the second byte
        // 0xC0 and 0xC1 could only start overlong forms; they end in the last branch with stray
        // continuation bytes and anything above 0xF4.
        if (c >= 0xC2 && c <= 0xDF) len = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            // Below 0xA0 the value would be under U+0800, which fits in two bytes.
            if (c == 0xE0) low = 0xA0;
            // From 0xA0 on the value would be a surrogate, U+D800 to U+DFFF.
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // Checked before the following bytes are read, so a sequence cut off at the end is refused
        // and not read past.
        if (i + len > s.size()) return false;
        if (uint8_t(s[i + 1]) < low || uint8_t(s[i + 1]) > high) return false;
        for (size_t k = 2; k < len; ++k)
            if ((uint8_t(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

bool IsValidUtf16(std::u16string_view s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] < 0xD800 || s[i] > 0xDFFF) continue;
        // Refuses a low surrogate that comes first and a high one without a low one behind it; a
        // good pair is then skipped as a whole.
        if (s[i] > 0xDBFF || i + 1 == s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) return false;
        ++i;
    }
    return true;
}

// "[name]" gives the section's name.
std::optional<std::string_view> SectionName(std::string_view line)
{
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    // Whatever follows the first bracket is ignored: "[ Video ] x" gives "Video". Without a
    // closing bracket the line is no section.
    size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

// Cuts at the first '=', so "a=b=c" gives key "a" and value "b=c". Both results are views into the
// line, and they are left untouched when it holds no entry.
bool SplitKey(std::string_view line, std::string_view& key, std::string_view& value)
{
    std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return false;
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) return false;
    key = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    return true;
}

} // namespace

// Splits text of either unit size into lines. "a\r\nb" becomes "a" with CrLf and "b" with no end;
// text that ends in a line feed gets no extra empty line after it, and a '\r' elsewhere stays part
// of the text.
template <typename Unit>
void IniFile::AddLines(std::basic_string_view<Unit> text)
{
    bool endSeen = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t lf = text.find(Unit('\n'), start);
        const bool hasEnd = lf != std::basic_string_view<Unit>::npos;
        if (!hasEnd) lf = text.size();
        std::basic_string_view<Unit> content = text.substr(start, lf - start);
        Line line;
        line.end = LineEnd::None;
        if (hasEnd) {
            line.end = LineEnd::Lf;
            if (!content.empty() && content.back() == Unit('\r')) {
                content.remove_suffix(1);
                line.end = LineEnd::CrLf;
            }
            // The file's first line end decides what inserted lines get; with none in the file,
            // the default set by Parse stays.
            if (!endSeen) m_newLineEnd = line.end;
            endSeen = true;
        }
        if constexpr (sizeof(Unit) == 1) {
            line.readable = IsValidUtf8(content);
            line.text = std::string(content);
            // Serialize writes these original bytes back. The text is kept as well, because Get
            // and Set still look there for a section header.
            if (!line.readable) line.raw.assign(content.begin(), content.end());
        } else {
            line.readable = IsValidUtf16(content);
            line.text = ZUN::Utf16ToUtf8(content);
            if (!line.readable) ZUN::AppendUtf16LittleEndian(line.raw, content);
        }
        // Counted from 1, as an editor numbers lines.
        if (!line.readable) m_unreadable.push_back(m_lines.size() + 1);
        m_lines.push_back(std::move(line));
        start = lf + 1;
    }
}

void IniFile::Parse(const uint8_t* data, size_t size)
{
    // Everything from an earlier parse is dropped first, so one object can be used again.
    m_lines.clear();
    m_unreadable.clear();
    m_tail.clear();
    m_encoding = IniEncoding::Utf8;
    m_newLineEnd = LineEnd::Lf;
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        m_encoding = IniEncoding::Utf16Le;
        std::u16string wide;
        size_t i = 2;
        for (; i + 1 < size; i += 2) wide.push_back(ZUN::LoadLittleEndian<uint16_t>(data + i));
        // An odd last byte is half a UTF-16 unit; it is set aside here and Serialize puts it back
        // at the very end.
        if (i < size) m_tail.push_back(char(data[i]));
        AddLines(std::u16string_view(wide));
        return;
    }
    std::string_view raw(reinterpret_cast<const char*>(data), size);
    if (raw.size() >= 3 && raw.substr(0, 3) == "\xEF\xBB\xBF") {
        m_encoding = IniEncoding::Utf8WithBom;
        raw.remove_prefix(3);
    }
    // Bytes that are not UTF-8 (a legacy code page, damage) stay as they are, line by line:
    // converting them would rewrite the rest of the file too.
    AddLines(raw);
}

std::vector<uint8_t> IniFile::Serialize() const
{
    const bool wide = m_encoding == IniEncoding::Utf16Le;
    std::vector<uint8_t> out;
    auto append = [&out](std::string_view bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); };
    if (wide) append("\xFF\xFE");
    else if (m_encoding == IniEncoding::Utf8WithBom) append("\xEF\xBB\xBF");
    for (const Line& line : m_lines) {
        // The raw bytes are already in the file's own encoding and must skip the conversion.
        if (!line.readable) out.insert(out.end(), line.raw.begin(), line.raw.end());
        else if (wide) ZUN::AppendUtf16LittleEndian(out, ZUN::Utf8ToUtf16(line.text));
        else append(line.text);
        const std::string_view end = line.end == LineEnd::CrLf ? "\r\n" : line.end == LineEnd::Lf ? "\n" : "";
        if (wide) ZUN::AppendUtf16LittleEndian(out, ZUN::Utf8ToUtf16(end));
        else append(end);
    }
    append(m_tail);
    return out;
}

void IniFile::InsertLine(size_t index, std::string text)
{
    // A last line without its end gets one before anything follows it.
    if (index > 0 && m_lines[index - 1].end == LineEnd::None) m_lines[index - 1].end = m_newLineEnd;
    Line line;
    line.text = std::move(text);
    line.end = m_newLineEnd;
    m_lines.insert(m_lines.begin() + std::ptrdiff_t(index), std::move(line));
}

// The first matching entry wins. "key=" gives an empty string, while a missing key or section
// gives nothing, which is how GetInt and GetString know when to use the default.
std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const
{
    bool inSection = false;
    bool seenSection = false;
    for (const Line& line : m_lines) {
        if (auto name = SectionName(line.text)) {
            // Only the first section of a name counts.
            if (inSection) return std::nullopt;
            // An unreadable header matches no name, yet it still ends the section before it, so
            // its keys are not taken for that section's.
            inSection = !seenSection && line.readable && ZUN::EqualsNoCaseAscii(*name, section);
            seenSection = seenSection || inSection;
            continue;
        }
        std::string_view k, v;
        if (!inSection || !line.readable || !SplitKey(line.text, k, v) || !ZUN::EqualsNoCaseAscii(k, key)) continue;
        // Removes one pair of equal quotes; the size check keeps a lone quote from counting as
        // both ends.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return std::string(v);
    }
    return std::nullopt;
}

int IniFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const
{
    const std::optional<std::string> value = Get(section, key);
    // The default stands in only for a missing key: a value such as "abc" gives 0.
    return value ? ProfileTextToInt(*value) : defaultValue;
}

std::string IniFile::GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    std::optional<std::string> value = Get(section, key);
    return value ? std::move(*value) : std::string(defaultValue);
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value)
{
    std::string entry = std::string(key) + "=" + std::string(value);
    size_t sectionLine = std::string::npos;
    size_t lastEntry = std::string::npos;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (auto name = SectionName(line.text)) {
            if (sectionLine != std::string::npos) break;
            // Starting lastEntry at the header puts the first key of an empty section directly
            // below it.
            if (line.readable && ZUN::EqualsNoCaseAscii(*name, section)) sectionLine = lastEntry = i;
            continue;
        }
        if (sectionLine == std::string::npos) continue;
        std::string_view k, v;
        // Unreadable lines are passed over, so a key on one is left as it is and the new entry is
        // added separately.
        if (line.readable && SplitKey(line.text, k, v) && ZUN::EqualsNoCaseAscii(k, key)) {
            // The key keeps the spelling the file already had.
            m_lines[i].text = std::string(k) + "=" + std::string(value);
            return;
        }
        // Blank lines do not count, so a new key goes above the gap before the next section. With
        // "[A]", "x=1", a blank line and "[B]" at 0 to 3, lastEntry is 1 and the key goes in at 2.
        if (!Trim(line.text).empty()) lastEntry = i;
    }
    if (sectionLine != std::string::npos) {
        InsertLine(lastEntry + 1, std::move(entry));
        return;
    }
    // A new section goes at the end, after one blank line.
    size_t end = m_lines.size();
    while (end > 0 && m_lines[end - 1].readable && Trim(m_lines[end - 1].text).empty()) --end;
    // Dropping the trailing blank lines first leaves exactly one before the new header; a file
    // with nothing left starts straight with the header.
    m_lines.resize(end);
    if (!m_lines.empty()) InsertLine(m_lines.size(), std::string());
    InsertLine(m_lines.size(), "[" + std::string(section) + "]");
    InsertLine(m_lines.size(), std::move(entry));
}

// Reads leading digits and ignores the rest: "12px" gives 12, "+7" gives 7, and "-5", "abc" and
// empty text give 0.
int ProfileTextToInt(std::string_view text)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '-') return 0;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        // Tested after each digit, so the wider value never overflows however long the text is:
        // "3000000000" gives INT_MAX.
        if (value > INT_MAX) return INT_MAX;
    }
    return int(value);
}

ProfileFileState LoadProfileFile(const std::string& path, IniFile& ini, std::string* error)
{
    // Reset before reading, so every outcome but Loaded leaves the caller with an empty object.
    ini = IniFile();
    std::vector<uint8_t> bytes;
    bool truncated = false;
    std::string reason;
    switch (ZUN::ReadLocalFile(path, bytes, kIniSizeLimit, &truncated, &reason)) {
    case ZUN::LocalReadStatus::Missing:
        return ProfileFileState::Missing;
    case ZUN::LocalReadStatus::Failed:
        if (error) *error = "Config.ini " + reason;
        return ProfileFileState::Unreadable;
    case ZUN::LocalReadStatus::Read:
        break;
    }
    // A cut-off file is refused, not parsed: WriteProfileStrings would otherwise save the
    // shortened copy over the full one.
    if (truncated) {
        if (error) *error = "Config.ini is larger than 1 MiB";
        return ProfileFileState::Unreadable;
    }
    ini.Parse(bytes.data(), bytes.size());
    return ProfileFileState::Loaded;
}

// Each call reads the file again, as do the helpers below that use it; for several values, keep
// the returned object and query that.
IniFile ReadProfileFile(const std::string& path)
{
    IniFile ini;
    LoadProfileFile(path, ini, nullptr); // left empty when it was not loaded
    return ini;
}

std::optional<std::string> ReadProfileValue(const std::string& path, std::string_view section, std::string_view key)
{
    return ReadProfileFile(path).Get(section, key);
}

int ReadProfileInt(const std::string& path, std::string_view section, std::string_view key, int defaultValue)
{
    return ReadProfileFile(path).GetInt(section, key, defaultValue);
}

std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view defaultValue)
{
    return ReadProfileFile(path).GetString(section, key, defaultValue);
}

bool WriteProfileStrings(const std::string& path, std::string_view section, std::initializer_list<ProfileEntry> entries,
                         std::string* error)
{
    IniFile ini;
    // A missing file goes on as an empty one, so the first write creates it. An unreadable one has
    // to stop here, or the replacement would discard its contents.
    if (LoadProfileFile(path, ini, error) == ProfileFileState::Unreadable) return false;
    // All entries share one load and one replacement; when a key appears twice, the later value
    // stands.
    for (const ProfileEntry& e : entries) ini.Set(section, e.key, e.value);
    const std::vector<uint8_t> bytes = ini.Serialize();
    // Mode 0600 lets only the file's owner read and write it.
    return ZUN::ReplaceLocalFile(path, bytes.data(), bytes.size(), 0600, error);
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value, std::string* error)
{
    return WriteProfileStrings(path, section, {{key, std::string(value)}}, error);
}

bool WriteProfileInt(const std::string& path, std::string_view section, std::string_view key, int value,
                     std::string* error)
{
    return WriteProfileStrings(path, section, {{key, value}}, error);
}

} // namespace Startdeck
