// Ini files: meaningful lines kept, sections and keys found by walking them.
#include "libs/iolib/IniFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "libs/genericlib/PathUtils.h"
#include "libs/iolib/EnFile.h"
#include "platform/engine/String.h"

namespace {

// Lines are read up to this many characters; the rest of a longer line reads as the next.
constexpr int kLineBuffer = 1023;

// The size test leaves out "[]", which therefore does not end a section in FindKey; "[a]" is the
// shortest header.
bool IsSectionHeader(const std::string& line) { return line.size() > 2 && line.front() == '[' && line.back() == ']'; }

// Up to `count` numbers separated by blanks, in the scanf form `format` (which ends in "%n");
// reading stops at the first that is not one.
template <typename T>
void ScanNumbers(const std::string& value, const char* format, T* out, size_t count)
{
    const char* p = value.c_str();
    for (size_t i = 0; i < count; ++i) {
        T v = 0;
        int used = 0;
        // "%n" stores the characters consumed, leading blanks included, and does not count in
        // sscanf's result, so 1 means that a number was read. For "10 20" the first pass uses 2
        // characters and the second, starting at " 20", uses 3.
        if (std::sscanf(p, format, &v, &used) != 1) break;
        out[i] = v;
        p += used;
    }
}

} // namespace

// The cached index points into m_lines, so the two are reset together.
void CXR_IniFile::Clear()
{
    m_lines.clear();
    m_cachedSection = -1;
}

// Cuts and trims the caller's buffer in place and keeps a copy of what is left. The ';' is looked
// for only without a "//": "a ; b // c" is kept as "a ; b".
void CXR_IniFile::AddLine(char* line)
{
    char* comment = std::strstr(line, "//");
    if (!comment) comment = std::strchr(line, ';');
    if (comment) *comment = 0;
    if (TrimInPlace(line) > 0) m_lines.emplace_back(line);
}

void CXR_IniFile::ReadLines(CEnFile& file)
{
    char buffer[kLineBuffer + 1];
    while (file.GetString(buffer, kLineBuffer)) AddLine(buffer);
}

// The old content goes first, so after a failed load the object is empty and does not still answer
// from the previous file. Each way out after CreateEnFile releases the file.
bool CXR_IniFile::Load(const char* path)
{
    Clear();
    CEnFile* file = CreateEnFile();
    if (!file) return false;
    if (!file->Open(path, "rt")) {
        file->Release();
        return false;
    }
    if (file->GetSize() <= 0) {
        file->Release();
        return false;
    }
    ReadLines(*file);
    file->Release();
    return true;
}

// The kept lines are copies, so lookups do not depend on `text` after the call.
bool CXR_IniFile::LoadFromText(const char* text, size_t size)
{
    Clear();
    if (!text || size == 0) return false;
    CEnFile* file = CreateEnFile();
    if (!file) return false;
    bool ok = file->OpenFromBuffer(text, int64_t(size));
    if (ok) ReadLines(*file);
    file->Release();
    return ok;
}

// The whole line must equal "[section]", so blanks inside the brackets count. Of sections with the
// same name the first is found.
int CXR_IniFile::FindSection(const char* section)
{
    if (!section) return -1;
    const std::string header = std::string("[") + section + "]";
    // Repeated lookups in one section cost a single comparison. The text is compared again because
    // the cached index may belong to another section.
    if (m_cachedSection >= 0 && size_t(m_cachedSection) < m_lines.size() &&
        ZUN::EqualsNoCaseAscii(m_lines[m_cachedSection], header))
        return m_cachedSection;
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (ZUN::EqualsNoCaseAscii(m_lines[i], header)) return m_cachedSection = int(i);
    m_cachedSection = -1;
    return -1;
}

// The first matching line wins. A null `value` or a zero `size` only asks for the index.
int CXR_IniFile::FindKey(int firstLine, const char* key, char* value, size_t size) const
{
    if (!key || firstLine < 0) return -1;
    const size_t keyLength = std::strlen(key);
    for (size_t i = size_t(firstLine); i < m_lines.size(); ++i) {
        const std::string& line = m_lines[i];
        // The next header ends the search, so callers pass the line after their section's header;
        // starting on the header itself would find nothing.
        if (IsSectionHeader(line)) break;
        // This is only a prefix test; what follows the prefix decides. For the key "Size", the
        // line "SizeX = 3" passes here but has 'X' where '=' is needed and is skipped, while "Size
        // = 3" gives "3".
        if (line.size() < keyLength || !ZUN::EqualsNoCaseAscii(std::string_view(line).substr(0, keyLength), key)) continue;
        size_t at = keyLength;
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        if (at == line.size()) {
            if (value && size) value[0] = 0;
            return int(i);
        }
        if (line[at] != '=') continue;
        ++at;
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        if (value && size) {
            // One byte is kept for the terminator: with a `size` of 4, the value "12345" is
            // returned as "123". The test of `size` above keeps size - 1 from wrapping.
            size_t n = std::min(line.size() - at, size - 1);
            std::memcpy(value, line.data() + at, n);
            value[n] = 0;
        }
        return int(i);
    }
    return -1;
}

bool CXR_IniFile::Lookup(const char* section, const char* key, std::string* value)
{
    int header = FindSection(section);
    if (header < 0) return false;
    // As long as the longest line read plus its terminator, so FindKey does not shorten a value
    // here.
    std::vector<char> buffer(kLineBuffer + 1);
    if (FindKey(header + 1, key, buffer.data(), buffer.size()) < 0) return false;
    *value = buffer.data();
    return true;
}

// Long values are cut to fit `out`, unlike in the std::string form; `out` stays untouched when
// nothing is found.
bool CXR_IniFile::GetString(const char* section, const char* key, char* out, size_t size)
{
    int header = FindSection(section);
    return header >= 0 && FindKey(header + 1, key, out, size) >= 0;
}

bool CXR_IniFile::GetString(const char* section, const char* key, std::string* out)
{
    std::string value;
    if (!Lookup(section, key, &value)) return false;
    *out = value;
    return true;
}

// Only the exact texts count as false: "no" and "00" both give true.
bool CXR_IniFile::GetBool(const char* section, const char* key, bool* out)
{
    std::string value;
    if (!Lookup(section, key, &value) || value.empty()) return false;
    *out = !(ZUN::EqualsNoCaseAscii(value, "false") || value == "0");
    return true;
}

// Text that is not a number gives 0 and still returns true, since atof reports no error.
bool CXR_IniFile::GetFloat(const char* section, const char* key, float* out)
{
    std::string value;
    if (!Lookup(section, key, &value) || value.empty()) return false;
    *out = float(std::atof(value.c_str()));
    return true;
}

// True does not mean that `count` numbers were read, so callers fill `out` with defaults first.
// "640 480" with a count of 3 leaves out[2] alone, and "1.5 2" sets only out[0] to 1, as "%d"
// stops at the '.'.
bool CXR_IniFile::GetInts(const char* section, const char* key, int* out, size_t count)
{
    std::string value;
    if (!Lookup(section, key, &value) || value.empty()) return false;
    ScanNumbers(value, "%d%n", out, count);
    return true;
}

bool CXR_IniFile::GetFloats(const char* section, const char* key, float* out, size_t count)
{
    std::string value;
    if (!Lookup(section, key, &value) || value.empty()) return false;
    ScanNumbers(value, "%f%n", out, count);
    return true;
}
