// The launcher's string tables: every text it shows is looked up by string id in the
// current language; a missing text shows as its id.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Startdeck {

// The table carried inside the library (the build embeds startdeck/resources/StringTable.xml).
const uint8_t* EmbeddedStringTable(size_t* size);

// Reads the table from this file instead of the embedded one (translators, tests); an
// empty path returns to the embedded table.
void SetStringTableFile(std::string path);
std::string StringTableFile();

// The Windows primary language id of the user's locale (LC_ALL, LC_MESSAGES, LANG); 0 when
// it names a language without one here.
uint32_t SystemLanguageId();

class CXR_Localizator {
public:
    CXR_Localizator() = default;
    virtual ~CXR_Localizator() = default;

    // Empties the table, reads the library's table, then picks the user's language, or
    // English (9) when the table lacks it.
    bool Load();
    bool LoadFile(const std::string& path);
    // Fills the table from the document's bytes (UTF-8, a byte-order mark allowed). A string
    // id given twice in one language warns once and keeps the first text.
    bool Parse(const uint8_t* data, size_t size);

    bool SetLanguage(uint32_t languageId);
    uint32_t Language() const { return m_uiLanguage; }
    bool HasLanguage(uint32_t languageId) const { return m_table.count(languageId) != 0; }
    size_t StringCount(uint32_t languageId) const;

    std::u16string GetString(std::u16string_view stringId) const;
    std::string GetText(std::string_view stringId) const; // the same, as UTF-8

    // Why the last Load, LoadFile or Parse failed.
    const std::string& LastError() const { return m_lastError; }

private:
    uint32_t m_uiLanguage = 0;
    std::map<uint32_t, std::map<std::u16string, std::u16string>> m_table;
    std::string m_lastError;
};

} // namespace Startdeck
