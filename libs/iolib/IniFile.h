// Small configuration files of the ini kind ("[Section]", then "Key = value" lines), read
// through the file layer so that they may come from archives like any other data file
// (a track's map settings in the section "TrackMap", for instance). Read only.
//
// A comment starts at the first "//" of a line, or at the first ';' when the line has no
// "//". Lines are trimmed, empty lines dropped. Section and key names ignore letter case.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

class CEnFile;

class CXR_IniFile {
public:
    CXR_IniFile() = default;
    virtual ~CXR_IniFile() = default;

    // Reads the file; false when it cannot be opened or is empty.
    bool Load(const char* path);
    // The same from text in memory.
    bool LoadFromText(const char* text, size_t size);
    void Clear();

    // The index of the section's header line, or -1.
    int FindSection(const char* section);
    // The index of the key's line at or after `firstLine` within its section, or -1; the
    // value goes to `value` (at most size - 1 characters): empty for a key without '='.
    int FindKey(int firstLine, const char* key, char* value, size_t size) const;

    // The value into the caller's buffer; false when the section or key is missing.
    bool GetString(const char* section, const char* key, char* out, size_t size);
    bool GetString(const char* section, const char* key, std::string* out);
    // False for "false" and "0" (any case), true for any other value; false (flag
    // untouched) when missing or empty.
    bool GetBool(const char* section, const char* key, bool* out);
    bool GetFloat(const char* section, const char* key, float* out);
    // Up to `count` numbers separated by blanks; converting stops at the first text that is
    // not a number, leaving the rest of the array as it was. False when missing or empty.
    bool GetInts(const char* section, const char* key, int* out, size_t count);
    bool GetFloats(const char* section, const char* key, float* out, size_t count);

    size_t GetLineCount() const { return m_lines.size(); }
    const std::string& GetLine(size_t index) const { return m_lines[index]; }

private:
    void AddLine(char* line);
    // Keeps the meaningful lines of an open file.
    void ReadLines(CEnFile& file);
    // The value of a key of a section: true when both exist.
    bool Lookup(const char* section, const char* key, std::string* value);

    std::vector<std::string> m_lines; // the meaningful lines, comments dropped
    int m_cachedSection = -1;
};
