// The document manager over libxml2 and the binary images.
#include "libs/xmllib/XmlMng.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/PathUtils.h"
#include "libs/xmllib/XmlFileIo.h"
#include "platform/engine/Log.h"

namespace {

const ZUN::LogContext s_logManager("/LIBS/XMLLIB");

// libxml2 messages are formatted and dropped: the game keeps no log, and the reason of a
// failed parse is kept in the document instead.
void DropXmlError(void*, const char* format, ...)
{
    char text[260];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    s_logManager.Log(2, "Xml Error!");
}

// No document may pull in other files (external DTDs and entities) or reach the network.
xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr)
{
    return nullptr;
}

int HookRead(void* context, char* buffer, int len)
{
    return XmlFileIo::Read(static_cast<XmlFileIo::Handle*>(context), buffer, len > 0 ? size_t(len) : 0);
}

int HookWrite(void* context, const char* buffer, int len)
{
    return XmlFileIo::Write(static_cast<XmlFileIo::Handle*>(context), buffer, len > 0 ? size_t(len) : 0);
}

int HookClose(void* context)
{
    XmlFileIo::Close(static_cast<XmlFileIo::Handle*>(context));
    return 0;
}

// The first entity reference left in the tree (element content or attribute values), or null.
// The parser never substitutes entities and the five predefined ones and character references
// arrive as text, so any reference left would silently drop its text from the data.
const xmlNode* FindEntityReference(const xmlNode* root)
{
    const xmlNode* node = root;
    while (node) {
        if (node->type == XML_ENTITY_REF_NODE) return node;
        if (node->type == XML_ELEMENT_NODE)
            for (const xmlAttr* a = node->properties; a; a = a->next)
                for (const xmlNode* c = a->children; c; c = c->next)
                    if (c->type == XML_ENTITY_REF_NODE) return c;
        // Depth first without recursion; entity references have no children worth visiting.
        if (node->children && node->type != XML_ENTITY_REF_NODE && node->type != XML_ENTITY_DECL &&
            node->type != XML_DTD_NODE) {
            node = node->children;
            continue;
        }
        while (node && node != root && !node->next) node = node->parent;
        if (!node || node == root) break;
        node = node->next;
    }
    return nullptr;
}

// The line of a node, or of the nearest ancestor that knows it.
long LineOf(const xmlNode* node)
{
    for (; node; node = node->parent) {
        long line = xmlGetLineNo(node);
        if (line > 0) return line;
    }
    return 0;
}

// The file name without folder and extension.
std::string FileTitle(const char* path)
{
    std::string title;
    GenericLib::SplitPath(path, nullptr, nullptr, &title, nullptr);
    return title;
}

constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOCDATA | XML_PARSE_NOERROR |
                              XML_PARSE_NOWARNING;

} // namespace

CXR_AbsXmlMng::CXR_AbsXmlMng() { m_lock.Init(); }

CXR_AbsXmlMng::~CXR_AbsXmlMng() = default;

void CXR_AbsXmlMng::Close(CXR_AbsXmlDoc* document)
{
    if (!document) return;
    ScopedCriticalSection guard(m_lock);
    document->SetState(CXR_AbsXmlDoc::kClosed);
    MemDeleteObject(document);
}

bool CXR_AbsXmlMng::LoadDocument(CXR_AbsXmlDoc* document, bool report)
{
    if (!document) return false;
    ScopedCriticalSection guard(m_lock);
    ZUN_CHECK(document->GetState() != CXR_AbsXmlDoc::kClosed, "CXR_AbsXmlMng::LoadDocument",
              "document not yet opened!");
    if (document->GetState() == CXR_AbsXmlDoc::kCreated) {
        bool saved = Save(document, report);
        if (!saved && report) s_logManager.Log(2, "cannot write on file %s", document->GetFileName());
        return saved;
    }
    // A text that is there but damaged is the fault to report when the image fallback
    // fails too, not the image that was never made of it.
    std::string textError;
    if (m_options & kOptionParseXml) {
        if (Reparse(document, report)) return true;
        auto* doc = static_cast<CXR_XmlDoc*>(document);
        if (doc->IsTextRefused()) textError = doc->GetLastError();
    }
    bool loaded = document->LoadBinaryData(nullptr);
    if (!loaded && !textError.empty()) static_cast<CXR_XmlDoc*>(document)->SetLastError(textError);
    if (!loaded && report) s_logManager.Log(2, "cannot read from file %s", document->GetFileName());
    return loaded;
}

bool CXR_AbsXmlMng::WriteImage(const char* sourcePath, const char* imagePath, bool report, std::string* o_error)
{
    CXR_XmlDoc* source = Open(sourcePath, true);
    if (!source) {
        if (o_error) *o_error = std::string("file name too long: ") + (sourcePath ? sourcePath : "");
        return false;
    }
    std::string error;
    bool written = false;
    if (!Reparse(source, report)) error = source->GetLastError();
    else if (!source->PrecomputeBinaryData()) error = std::string(sourcePath) + ": " + source->GetLastError();
    else if (!source->WriteBinaryData(imagePath)) error = source->GetLastError();
    else written = true;
    Close(source);
    if (!written && o_error) *o_error = error;
    return written;
}

CXR_XmlMng::CXR_XmlMng()
{
    xmlInitParser();
    xmlSetGenericErrorFunc(nullptr, DropXmlError);
    xmlSetExternalEntityLoader(RefuseExternalEntity);
}

CXR_XmlMng::~CXR_XmlMng() { xmlCleanupParser(); }

CXR_XmlDoc* CXR_XmlMng::Open(const char* fileName, bool wide)
{
    if (fileName && std::char_traits<char>::length(fileName) > CXR_AbsXmlDoc::kMaxFileName) return nullptr;
    ScopedCriticalSection guard(m_lock);
    CXR_XmlDoc* doc = MemNew<CXR_XmlDoc>(fileName, wide);
    if (doc) doc->SetState(CXR_AbsXmlDoc::kOpened);
    return doc;
}

CXR_XmlDoc* CXR_XmlMng::CreateDocument(const char* fileName, const char* rootName, bool wide)
{
    ZUN::TWString root = rootName ? ZUN::Latin1ToUtf16(rootName) : ZUN::Utf8ToUtf16(FileTitle(fileName));
    CXR_XmlDoc* doc = CreateDocument(fileName, root.c_str());
    return doc;
}

CXR_XmlDoc* CXR_XmlMng::CreateDocument(const char* fileName, const char16_t* rootName)
{
    if (fileName && std::char_traits<char>::length(fileName) > CXR_AbsXmlDoc::kMaxFileName) return nullptr;
    ScopedCriticalSection guard(m_lock);
    std::string name = rootName ? ZUN::Utf16ToUtf8(rootName) : FileTitle(fileName);
    // A root name is held to 259 bytes, cut where no character is split.
    name.resize(ZUN::Utf8CutPoint(name, CXR_AbsXmlDoc::kMaxFileName));
    xmlDoc* xml = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (!xml) return nullptr;
    xmlNode* root = xmlNewDocNode(xml, nullptr, reinterpret_cast<const xmlChar*>(name.c_str()), nullptr);
    if (!root) {
        xmlFreeDoc(xml);
        return nullptr;
    }
    xmlDocSetRootElement(xml, root);
    CXR_XmlDoc* doc = MemNew<CXR_XmlDoc>(fileName, true);
    if (!doc) {
        xmlFreeDoc(xml);
        return nullptr;
    }
    doc->SetState(CXR_AbsXmlDoc::kCreated);
    if (!doc->SetDocument(xml)) {
        MemDeleteObject(doc);
        return nullptr;
    }
    return doc;
}

bool CXR_XmlMng::Save(CXR_AbsXmlDoc* document, bool report)
{
    auto* doc = static_cast<CXR_XmlDoc*>(document);
    if (!doc || !doc->GetXmlDocument()) return false;
    ScopedCriticalSection guard(m_lock);
    XmlFileIo::Handle* file = XmlFileIo::Open(doc->GetFileName(), "wb");
    if (!file) {
        doc->SetLastError(std::string("cannot create ") + doc->GetFileName());
        return false;
    }
    xmlOutputBufferPtr out = xmlOutputBufferCreateIO(HookWrite, HookClose, file, nullptr);
    if (!out) {
        XmlFileIo::Close(file);
        return false;
    }
    // Closes the output (and so the file) in every case.
    int written = xmlSaveFormatFileTo(out, doc->GetXmlDocument(), "UTF-8", 1);
    if (written == -1) doc->SetLastError(std::string("cannot write ") + doc->GetFileName());
    return written != -1;
}


// What a parse gave, for files and texts alike: the document taken over, or the reason it
// was refused (the parser's message with its line, or an entity reference). Frees the
// parser context.
static bool AdoptParsed(CXR_XmlDoc* doc, xmlParserCtxtPtr ctxt, xmlDocPtr xml)
{
    if (!xml) {
        const xmlError* e = &ctxt->lastError;
        std::string why = e->message ? e->message : "parse error";
        while (!why.empty() && (why.back() == '\n' || why.back() == '\r')) why.pop_back();
        doc->SetLastError(std::string(doc->GetFileName()) + ":" + std::to_string(e->line) + ": " + why);
        xmlFreeParserCtxt(ctxt);
        return false;
    }
    xmlFreeParserCtxt(ctxt);
    if (const xmlNode* ref = FindEntityReference(xmlDocGetRootElement(xml))) {
        doc->SetLastError(std::string(doc->GetFileName()) + ":" + std::to_string(LineOf(ref->parent)) +
                          ": entity reference &" + (ref->name ? reinterpret_cast<const char*>(ref->name) : "") +
                          "; is not supported (only &amp; &lt; &gt; &quot; &apos; and character references)");
        xmlFreeDoc(xml);
        return false;
    }
    if (!doc->SetDocument(xml)) {
        doc->SetLastError("document has no root element");
        return false;
    }
    doc->SetTextRefused(false);
    return true;
}

bool CXR_XmlMng::Reparse(CXR_AbsXmlDoc* document, bool report)
{
    auto* doc = static_cast<CXR_XmlDoc*>(document);
    if (!doc) return false;
    ScopedCriticalSection guard(m_lock);
    if (doc->GetXmlDocument() || doc->GetRootElement()) {
        doc->SetLastError("document already loaded");
        return false;
    }
    doc->SetTextRefused(false);
    XmlFileIo::Handle* file = XmlFileIo::Open(doc->GetFileName(), "rb");
    if (!file) {
        doc->SetLastError(std::string("cannot open ") + doc->GetFileName());
        return false;
    }
    // From here on a failure is the text's own.
    doc->SetTextRefused(true);
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        XmlFileIo::Close(file);
        return false;
    }
    // The context owns the file from here and closes it.
    xmlDocPtr xml = xmlCtxtReadIO(ctxt, HookRead, HookClose, file, doc->GetFileName(), nullptr, kParseOptions);
    return AdoptParsed(doc, ctxt, xml);
}

bool CXR_XmlMng::ParseText(CXR_AbsXmlDoc* document, const char* text, size_t size)
{
    auto* doc = static_cast<CXR_XmlDoc*>(document);
    if (!doc) return false;
    ScopedCriticalSection guard(m_lock);
    if (doc->GetXmlDocument() || doc->GetRootElement()) {
        doc->SetLastError("document already loaded");
        return false;
    }
    doc->SetTextRefused(true);
    if (!text || size == 0 || size > size_t(INT32_MAX)) {
        doc->SetLastError(std::string(doc->GetFileName()) + ": no text");
        return false;
    }
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) return false;
    xmlDocPtr xml = xmlCtxtReadMemory(ctxt, text, int(size), doc->GetFileName(), nullptr, kParseOptions);
    return AdoptParsed(doc, ctxt, xml);
}

CXR_XmlMng* GetXmlManager()
{
    static CXR_XmlMng s_manager;
    return &s_manager;
}

ScopedXmlDocument::ScopedXmlDocument(const char* fileName)
{
    m_pDoc = GetXmlManager()->Open(fileName, true);
    m_loaded = m_pDoc && GetXmlManager()->LoadDocument(m_pDoc, false);
}

ScopedXmlDocument::~ScopedXmlDocument() { GetXmlManager()->Close(m_pDoc); }
