// The reader of the online layer's variant XML documents: match descriptions and the table
// mapping game values to platform values, each kept as a tree under its top-level key for
// the whole process.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "libs/genericlib/NamedParameterList.h"
#include "platform/engine/String.h"

class CXR_XmlElement;

class VariantXmlReader {
public:
    // Texts (keys, types, values) longer than this drop the XML element that holds them.
    static constexpr size_t kMaxTextLength = NamedParameterList::kMaxNameLength;
    // Elements nested deeper than this are dropped (outside data must not exhaust the stack).
    static constexpr size_t kMaxDepth = 64;
    // Messages kept from the reads; later ones are only counted.
    static constexpr size_t kMaxMessages = 32;

    // The process's reader, made on first use and kept until the process ends.
    static VariantXmlReader& GetInstance();

    // Reads one XML file through the program's XML manager and adds its trees; a tree of
    // a key already held is replaced. False with the reason when the file cannot be read.
    bool Load(const char* path, ZUN::TString* error = nullptr);
    // The trees of a parsed document's root: each child named "element".
    void Read(const CXR_XmlElement* root);

    bool Contains(std::string_view key) const;
    // The tree of the key; a key never read gets a new empty tree stored under it.
    NamedParameterList& GetContainer(std::string_view key);
    // The same look-up under the name the database uses.
    NamedParameterList& FindDocument(std::string_view key) { return GetContainer(key); }
    size_t GetCount() const { return m_Documents.size(); }

    // What was dropped while reading, oldest first.
    const std::vector<ZUN::TString>& GetMessages() const { return m_aMessages; }
    size_t GetDroppedCount() const { return m_uDropped; }

    // Forgets every tree and message.
    void Clear();

private:
    struct Template;
    void Fill(NamedParameterList& node, const CXR_XmlElement* element, size_t depth);
    void Drop(const CXR_XmlElement* element, const char* reason);

    std::map<std::string, NamedParameterList, std::less<>> m_Documents;
    std::vector<ZUN::TString> m_aMessages;
    size_t m_uDropped = 0;
};
