// The launcher's string tables, read from their XML document with libxml2.
#include "startdeck/core/Localizator.h"

#include "startdeck/core/DecimalText.h"
#include "startdeck/core/MessageBox.h"

#include "platform/engine/LocalFiles.h"
#include "platform/engine/String.h"

#include <cstdlib>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Startdeck {

namespace {

// Keeps the launcher's texts by language id and text id, filled from an XML document whose root
// holds language elements with a LangID, which in turn hold items with an ID and a Value. Load
// picks the source, the file named through SetStringTableFile or else the embedded table; Parse
// fills the map, and SetLanguage then selects the language that lookups use. A new file name
// therefore counts for the next Load, not for tables already read. A failed load leaves its reason
// in m_lastError, while a lookup that finds nothing returns the id itself.
constexpr size_t kStringTableSizeLimit = 4 << 20;

// Guards g_tableFile, which the whole process shares; StringTableFile hands out a copy, so no
// caller uses the string outside the lock.
std::mutex g_tableFileLock;
std::string g_tableFile;

// A missing attribute gives nullopt and an empty one an empty string, so an item with an empty
// Value still counts as a text. libxml2 allocates the value it returns, hence the copy and the
// xmlFree.
std::optional<std::string> XmlAttribute(xmlNodePtr node, const char* name)
{
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value) return std::nullopt;
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

std::optional<uint32_t> ParseLanguageId(const std::string& text)
{
    const std::optional<uint64_t> value = ParseDecimalDigits(text, 10);
    // Without this test the cast would wrap: 4294967296 would turn into language 0.
    if (!value || *value > 0xFFFFFFFFu) return std::nullopt;
    return uint32_t(*value);
}

struct XmlDocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct XmlParserFree {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

} // namespace

void SetStringTableFile(std::string path)
{
    std::lock_guard<std::mutex> lock(g_tableFileLock);
    g_tableFile = std::move(path);
}

std::string StringTableFile()
{
    std::lock_guard<std::mutex> lock(g_tableFileLock);
    return g_tableFile;
}

uint32_t SystemLanguageId()
{
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // The first variable that is set and not empty decides alone; if its language is not in
        // the list, the later ones are not tried.
        if (v && *v) {
            locale = v;
            break;
        }
    }
    // Cuts off territory, encoding and modifier: "de_AT.UTF-8" gives "de" and "C.UTF-8" gives "C".
    // With no variable set the code is empty, matches no entry, and the result is 0.
    std::string code = locale.substr(0, locale.find_first_of("_.@"));
    static const struct {
        const char* code;
        uint32_t id;
    } kLanguages[] = {{"en", 9}, {"fr", 12}, {"it", 16}, {"de", 7},  {"es", 10}, {"ru", 25},
                      {"pl", 21}, {"cs", 5}, {"ja", 17}, {"pt", 22}, {"C", 9},   {"POSIX", 9}};
    for (const auto& l : kLanguages)
        if (code == l.code) return l.id;
    return 0;
}

size_t CXR_Localizator::StringCount(uint32_t languageId) const
{
    auto it = m_table.find(languageId);
    return it == m_table.end() ? 0 : it->second.size();
}

bool CXR_Localizator::Load()
{
    m_table.clear();
    bool ok;
    std::string file = StringTableFile();
    if (!file.empty()) {
        ok = LoadFile(file);
    } else {
        size_t size = 0;
        const uint8_t* data = EmbeddedStringTable(&size);
        ok = Parse(data, size);
    }
    if (!ok) return false;
    // The system's language may be unknown or absent from the table, so 9 is the fallback. If that
    // is absent too, Load still succeeds and lookups go on with the language id set before.
    if (!SetLanguage(SystemLanguageId())) SetLanguage(9);
    return true;
}

bool CXR_Localizator::LoadFile(const std::string& path)
{
    // Parse adds to the map without clearing it, so whoever calls it has to empty the table first
    // or old texts would win over new ones.
    m_table.clear();
    std::vector<uint8_t> bytes;
    bool truncated = false;
    std::string error;
    switch (ZUN::ReadLocalFile(path, bytes, kStringTableSizeLimit, &truncated, &error)) {
    case ZUN::LocalReadStatus::Missing:
        m_lastError = "\"" + path + "\" not found";
        return false;
    case ZUN::LocalReadStatus::Failed:
        m_lastError = "\"" + path + "\" " + error;
        return false;
    case ZUN::LocalReadStatus::Read:
        break;
    }
    // A cut document is refused rather than parsed. The message spells out the limit, so it must
    // change together with kStringTableSizeLimit.
    if (truncated) {
        m_lastError = "\"" + path + "\" is larger than 4 MiB";
        return false;
    }
    return Parse(bytes.data(), bytes.size());
}

bool CXR_Localizator::Parse(const uint8_t* data, size_t size)
{
    m_lastError.clear();
    if (!data || size == 0) {
        m_lastError = "the string table is empty";
        return false;
    }
    // Skips a UTF-8 byte order mark.
    if (size > 2 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        data += 3;
        size -= 3;
    }
    // libxml2 takes the length as an int, so a larger size would not survive the cast below.
    if (size > size_t(INT32_MAX)) {
        m_lastError = "the string table is too large";
        return false;
    }
    xmlInitParser();
    std::unique_ptr<xmlParserCtxt, XmlParserFree> ctxt(xmlNewParserCtxt());
    if (!ctxt) {
        m_lastError = "out of memory";
        return false;
    }
    // No network, no entity substitution, no external document type.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    std::unique_ptr<xmlDoc, XmlDocFree> doc(xmlCtxtReadMemory(ctxt.get(), reinterpret_cast<const char*>(data),
                                                              int(size), "StringTable.xml", "UTF-8", options));
    if (!doc) {
        // The error belongs to the parser context, so its text is copied while the context is
        // still alive.
        const xmlError* e = xmlCtxtGetLastError(ctxt.get());
        m_lastError = "malformed XML";
        if (e && e->message) {
            std::string message = e->message;
            while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
            m_lastError += " at line " + std::to_string(e->line) + ": " + message;
        }
        return false;
    }
    // A table is plain elements and attributes: a document type could only bring entities.
    if (doc->intSubset || doc->extSubset) {
        m_lastError = "the string table must not declare a document type";
        return false;
    }
    xmlNodePtr root = xmlDocGetRootElement(doc.get());
    if (!root) {
        m_lastError = "the string table has no root element";
        return false;
    }
    for (xmlNodePtr lang = root->children; lang; lang = lang->next) {
        if (lang->type != XML_ELEMENT_NODE) continue;
        std::optional<std::string> langText = XmlAttribute(lang, "LangID");
        // Elements without a LangID are passed over silently; one that is present but not a usable
        // number gets a warning. Either way the remaining languages are still read.
        if (!langText) continue;
        std::optional<uint32_t> langId = ParseLanguageId(*langText);
        if (!langId) {
            ShowMessageBox("Warning: language with LangID \"" + *langText + "\" skipped (not a number)",
                           MessageKind::Warning);
            continue;
        }
        // Creates the language even if it turns out to hold no texts. Two elements with the same
        // LangID share one map, so their items are merged.
        auto& texts = m_table[*langId];
        for (xmlNodePtr item = lang->children; item; item = item->next) {
            if (item->type != XML_ELEMENT_NODE) continue;
            std::optional<std::string> id = XmlAttribute(item, "ID");
            std::optional<std::string> value = XmlAttribute(item, "Value");
            if (!id || !value) continue;
            std::u16string key = ZUN::Utf8ToUtf16(*id);
            // The first text for an id wins; a later one is reported and dropped. The same id
            // under another language is no duplicate.
            if (texts.count(key)) {
                ShowMessageBox("Warning: StringID " + *id + "duplicated");
                continue;
            }
            texts.emplace(std::move(key), ZUN::Utf8ToUtf16(*value));
        }
    }
    return true;
}

bool CXR_Localizator::SetLanguage(uint32_t languageId)
{
    if (!HasLanguage(languageId)) return false;
    m_uiLanguage = languageId;
    return true;
}

std::u16string CXR_Localizator::GetString(std::u16string_view stringId) const
{
    auto lang = m_table.find(m_uiLanguage);
    // Returning the id keeps a missing text visible on screen instead of leaving a blank.
    if (lang == m_table.end()) return std::u16string(stringId);
    auto it = lang->second.find(std::u16string(stringId));
    return it == lang->second.end() ? std::u16string(stringId) : it->second;
}

std::string CXR_Localizator::GetText(std::string_view stringId) const
{
    return ZUN::Utf16ToUtf8(GetString(ZUN::Utf8ToUtf16(stringId)));
}

} // namespace Startdeck
