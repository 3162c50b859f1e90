// Reading and writing "Config.ini" as a Windows profile file.
#include "startdeck/core/IniFile.h"

#include "startdeck/core/FileStore.h"

#include "libs/genericlib/LittleEndian.h"
#include "platform/engine/String.h"

#include <climits>
#include <cstring>

namespace Startdeck {

namespace {

constexpr size_t kIniSizeLimit = 1 << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool IsValidUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        uint8_t c = uint8_t(s[i]);
        size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k)
            if ((uint8_t(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

// "[name]" gives the section's name.
std::optional<std::string_view> SectionName(std::string_view line)
{
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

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

void IniFile::Parse(const uint8_t* data, size_t size)
{
    m_lines.clear();
    m_encoding = IniEncoding::Utf8;
    m_crlf = false;
    std::string text;
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        m_encoding = IniEncoding::Utf16Le;
        std::u16string wide;
        for (size_t i = 2; i + 1 < size; i += 2) wide.push_back(ZUN::LoadLittleEndian<uint16_t>(data + i));
        text = ZUN::Utf16ToUtf8(wide);
    } else {
        std::string_view raw(reinterpret_cast<const char*>(data), size);
        if (raw.size() >= 3 && raw.substr(0, 3) == "\xEF\xBB\xBF") {
            m_encoding = IniEncoding::Utf8WithBom;
            raw.remove_prefix(3);
        }
        // A narrow file written by an older Windows launcher is in its code page: take the
        // bytes as Latin-1 when they are not UTF-8.
        text = IsValidUtf8(raw) ? std::string(raw) : ZUN::Utf16ToUtf8(ZUN::Latin1ToUtf16(raw));
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            m_crlf = true;
        }
        m_lines.push_back(std::move(line));
        start = end + 1;
    }
}

std::vector<uint8_t> IniFile::Serialize() const
{
    std::string text;
    for (const std::string& line : m_lines) {
        text += line;
        text += m_crlf ? "\r\n" : "\n";
    }
    std::vector<uint8_t> out;
    if (m_encoding == IniEncoding::Utf16Le) {
        out = {0xFF, 0xFE};
        ZUN::AppendUtf16LittleEndian(out, ZUN::Utf8ToUtf16(text));
        return out;
    }
    const size_t bom = m_encoding == IniEncoding::Utf8WithBom ? 3 : 0;
    out.resize(bom + text.size());
    if (bom) {
        out[0] = 0xEF;
        out[1] = 0xBB;
        out[2] = 0xBF;
    }
    if (!text.empty()) std::memcpy(out.data() + bom, text.data(), text.size());
    return out;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const
{
    bool inSection = false;
    bool seenSection = false;
    for (const std::string& line : m_lines) {
        if (auto name = SectionName(line)) {
            // Only the first section of a name counts.
            if (inSection) return std::nullopt;
            inSection = !seenSection && ZUN::EqualsNoCaseAscii(*name, section);
            seenSection = seenSection || inSection;
            continue;
        }
        std::string_view k, v;
        if (!inSection || !SplitKey(line, k, v) || !ZUN::EqualsNoCaseAscii(k, key)) continue;
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return std::string(v);
    }
    return std::nullopt;
}

int IniFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const
{
    const std::optional<std::string> value = Get(section, key);
    return value ? ProfileTextToInt(*value) : defaultValue;
}

std::string IniFile::GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    std::optional<std::string> value = Get(section, key);
    return value ? std::move(*value) : std::string(defaultValue);
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string entry = std::string(key) + "=" + std::string(value);
    size_t sectionLine = std::string::npos;
    size_t lastEntry = std::string::npos;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (auto name = SectionName(m_lines[i])) {
            if (sectionLine != std::string::npos) break;
            if (ZUN::EqualsNoCaseAscii(*name, section)) sectionLine = lastEntry = i;
            continue;
        }
        if (sectionLine == std::string::npos) continue;
        std::string_view k, v;
        if (SplitKey(m_lines[i], k, v) && ZUN::EqualsNoCaseAscii(k, key)) {
            // The key keeps the spelling the file already had.
            m_lines[i] = std::string(k) + "=" + std::string(value);
            return;
        }
        if (!Trim(m_lines[i]).empty()) lastEntry = i;
    }
    if (sectionLine != std::string::npos) {
        m_lines.insert(m_lines.begin() + std::ptrdiff_t(lastEntry + 1), entry);
        return;
    }
    while (!m_lines.empty() && Trim(m_lines.back()).empty()) m_lines.pop_back();
    if (!m_lines.empty()) m_lines.emplace_back();
    m_lines.push_back("[" + std::string(section) + "]");
    m_lines.push_back(entry);
}

int ProfileTextToInt(std::string_view text)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '-') return 0;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > INT_MAX) return INT_MAX;
    }
    return int(value);
}

namespace {

enum class IniLoad { Loaded, Missing, Failed };

IniLoad LoadIni(const std::string& path, IniFile& ini, std::string* error)
{
    std::vector<uint8_t> bytes;
    bool truncated = false;
    std::string reason;
    switch (ReadWholeFile(path, bytes, kIniSizeLimit, &truncated, &reason)) {
    case ReadResult::Missing:
        return IniLoad::Missing;
    case ReadResult::Failed:
        if (error) *error = "Config.ini " + reason;
        return IniLoad::Failed;
    case ReadResult::Read:
        break;
    }
    if (truncated) {
        if (error) *error = "Config.ini is larger than 1 MiB";
        return IniLoad::Failed;
    }
    ini.Parse(bytes.data(), bytes.size());
    return IniLoad::Loaded;
}

} // namespace

IniFile ReadProfileFile(const std::string& path)
{
    IniFile ini;
    LoadIni(path, ini, nullptr); // left empty when it was not loaded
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
    if (LoadIni(path, ini, error) == IniLoad::Failed) return false;
    for (const ProfileEntry& e : entries) ini.Set(section, e.key, e.value);
    return ReplaceFile(path, ini.Serialize(), 0600, error);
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
