// "Config.ini": a Windows profile file of sections and keys, read and written here as the
// Windows profile functions would, in UTF-8 or, when the file starts with its byte-order
// mark, UTF-16LE.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Startdeck {

enum class IniEncoding { Utf8, Utf8WithBom, Utf16Le };

// One profile file in memory. Sections and keys match ignoring ASCII case; the first of
// several equal sections or keys is the one that counts. Lines it does not understand
// (comments, stray text) are kept as they are, and so is each line's own line end. A line
// that is not valid text in the file's encoding is kept byte for byte and never read as a
// key (a '[' at its start still ends the section before it).
class IniFile {
public:
    void Parse(const uint8_t* data, size_t size);
    // The file's bytes: what was parsed, byte for byte, with the keys that were set.
    std::vector<uint8_t> Serialize() const;

    IniEncoding Encoding() const { return m_encoding; }
    // Numbers (from 1) of the parsed lines that are not valid UTF-8, or UTF-16 in a UTF-16
    // file.
    const std::vector<size_t>& UnreadableLines() const { return m_unreadable; }

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    // The key read as the profile functions read it (see ReadProfileInt), or the default
    // when the key is absent.
    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;
    std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // Replaces the key's value in place, or adds the key at the end of its section, or adds
    // the section at the end of the file.
    void Set(std::string_view section, std::string_view key, std::string_view value);

private:
    enum class LineEnd : uint8_t { None, Lf, CrLf };
    struct Line {
        std::string text; // UTF-8 without the line end; of an unreadable line, a lossy view
        std::vector<uint8_t> raw; // an unreadable line's own bytes, in the file's encoding
        LineEnd end = LineEnd::Lf;
        bool readable = true;
    };
    template <typename Unit>
    void AddLines(std::basic_string_view<Unit> text);
    void InsertLine(size_t index, std::string text);

    std::vector<Line> m_lines;
    std::vector<size_t> m_unreadable;
    std::string m_tail; // the odd last byte of a UTF-16 file
    IniEncoding m_encoding = IniEncoding::Utf8;
    LineEnd m_newLineEnd = LineEnd::Lf; // the file's first line end, for lines that are added
};

// One key's new text for WriteProfileStrings; whole numbers are written in decimal.
struct ProfileEntry {
    ProfileEntry(std::string_view k, std::string v) : key(k), value(std::move(v)) {}
    ProfileEntry(std::string_view k, int v) : key(k), value(std::to_string(v)) {}
    std::string_view key;
    std::string value;
};

// The file as the profile functions see it, read once for several keys: empty (every key
// absent) when it is missing or cannot be read whole.
IniFile ReadProfileFile(const std::string& path);

enum class ProfileFileState { Missing, Loaded, Unreadable };
// The same, telling why the file is empty; *error says why an unreadable file could not be
// read.
ProfileFileState LoadProfileFile(const std::string& path, IniFile& ini, std::string* error);

// The profile functions on a file path, each reading the file afresh. A missing file or key
// gives the default. Integers read as the Windows profile function does: the leading
// decimal digits, 0 for a text without them, 0 for a negative value.
int ReadProfileInt(const std::string& path, std::string_view section, std::string_view key, int defaultValue);
std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view defaultValue);
// Present: the key's text even when empty; absent: no file or no key.
std::optional<std::string> ReadProfileValue(const std::string& path, std::string_view section, std::string_view key);
// Sets the keys of one section in one rewrite of the whole file through a new file and a
// rename; a file it cannot read whole is left alone and the write fails with a reason.
bool WriteProfileStrings(const std::string& path, std::string_view section, std::initializer_list<ProfileEntry> entries,
                         std::string* error);
// The same for one key.
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value, std::string* error);
bool WriteProfileInt(const std::string& path, std::string_view section, std::string_view key, int value,
                     std::string* error);

// The profile functions' integer reading of a text.
int ProfileTextToInt(std::string_view text);

} // namespace Startdeck
