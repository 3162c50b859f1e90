// The one XML document manager of the game: opens documents by file name, loads them from
// their binary images (or, with the parse option, from their XML text), creates documents
// in memory, saves and closes them. Every reader follows the same steps:
//     CXR_XmlDoc* doc = GetXmlManager()->Open(name, true);
//     if (GetXmlManager()->LoadDocument(doc, false)) { ... doc->GetRootElement() ... }
//     GetXmlManager()->Close(doc);      // also after a failed load
// or holds a ScopedXmlDocument, which does the same.
#pragma once
#include <cstdint>
#include <string>

#include "libs/genericlib/CriticalSection.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlElement.h"

class CXR_AbsXmlMng {
public:
    // Option bit 0: parse the XML text when loading (the image is the fallback). The game
    // leaves it off and always reads images; the tools turn it on.
    static constexpr uint32_t kOptionParseXml = 1;

    CXR_AbsXmlMng();
    virtual ~CXR_AbsXmlMng();
    CXR_AbsXmlMng(const CXR_AbsXmlMng&) = delete;
    CXR_AbsXmlMng& operator=(const CXR_AbsXmlMng&) = delete;

    // A document in memory with one root element (named `rootName`, Latin-1, or after the
    // file's title when null), to be filled and saved.
    virtual CXR_XmlDoc* CreateDocument(const char* fileName, const char* rootName, bool wide) = 0;
    // A document opened by name, not loaded yet; null when the name is longer than a
    // document keeps or memory runs out. Nothing about the file is checked here.
    virtual CXR_XmlDoc* Open(const char* fileName, bool wide) = 0;
    // Destroys the document and every element of it.
    virtual void Close(CXR_AbsXmlDoc* document);
    // Writes a document's libxml2 tree to its file, indented.
    virtual bool Save(CXR_AbsXmlDoc* document, bool report) = 0;
    // Parses the document's XML file and builds its tree.
    virtual bool Reparse(CXR_AbsXmlDoc* document, bool report) = 0;

    // Loads an opened document: a document created in memory is saved instead; with the
    // parse option the text is parsed; otherwise (or when parsing fails) the image is read.
    bool LoadDocument(CXR_AbsXmlDoc* document, bool report);
    // Parses an XML file and writes its binary image (the form the game reads) to
    // `imagePath`. False when either step fails, with the reason in `o_error` when given.
    bool WriteImage(const char* sourcePath, const char* imagePath, bool report, std::string* o_error = nullptr);

    uint32_t GetOptions() const { return m_options; }
    void SetOptions(uint32_t options) { m_options = options; }

protected:
    CriticalSection m_lock;
    uint32_t m_options = 0;
};

class CXR_XmlMng final : public CXR_AbsXmlMng {
public:
    CXR_XmlMng();
    ~CXR_XmlMng() override;

    CXR_XmlDoc* CreateDocument(const char* fileName, const char* rootName, bool wide) override;
    // The same with a UTF-16 root name.
    CXR_XmlDoc* CreateDocument(const char* fileName, const char16_t* rootName);
    CXR_XmlDoc* Open(const char* fileName, bool wide) override;
    bool Save(CXR_AbsXmlDoc* document, bool report) override;
    // Parsing never touches the network and never substitutes entities; external entities
    // and DTDs are not loaded, and a document that still holds an entity reference (one
    // not predefined, declared in its own DTD) is refused rather than read without its text.
    // The reason for a failure is kept in the document.
    bool Reparse(CXR_AbsXmlDoc* document, bool report) override;
    // The same over XML text held in memory (the document's name only names it in errors).
    bool ParseText(CXR_AbsXmlDoc* document, const char* text, size_t size);
};

CXR_XmlMng* GetXmlManager();

// Opens and loads a document for the lifetime of the object and closes it afterwards.
class ScopedXmlDocument {
public:
    explicit ScopedXmlDocument(const char* fileName);
    ~ScopedXmlDocument();
    ScopedXmlDocument(const ScopedXmlDocument&) = delete;
    ScopedXmlDocument& operator=(const ScopedXmlDocument&) = delete;

    bool IsLoaded() const { return m_loaded; }
    CXR_XmlElement* GetRoot() const { return m_loaded ? m_pDoc->GetRootElement() : nullptr; }
    CXR_XmlDoc* GetDocument() const { return m_pDoc; }

private:
    CXR_XmlDoc* m_pDoc = nullptr;
    bool m_loaded = false;
};
