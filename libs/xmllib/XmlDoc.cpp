// Documents: the element tree over a binary image or a parsed libxml2 document, and the
// writer that turns a parsed document into its image.
#include "libs/xmllib/XmlDoc.h"

#include <libxml/tree.h>

#include <cstring>
#include <utility>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/PathUtils.h"
#include "libs/xmllib/XmlChunkHeader.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlFileIo.h"
#include "platform/engine/Log.h"

namespace {
const ZUN::LogContext s_logDoc("/LIBS/XMLLIB");

// Parsed trees never run deeper than libxml2 allows; this guards the recursive builders.
constexpr uint32_t kMaxTreeDepth = XmlImage::kMaxDepth;

// Shared by the counting and the building pass, so that the number of elements preallocated
// matches the number created.
bool KeepsNode(const xmlNode* node)
{
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_PI_NODE:
        return true;
    default:
        // Comments, entity references (never expanded) and the rest stay out of the tree.
        return false;
    }
}
} // namespace

CXR_AbsXmlDoc::CXR_AbsXmlDoc(const char* fileName, bool wide) : m_fileName(fileName ? fileName : ""), m_wide(wide)
{
    ZUN_CHECK(!m_fileName.empty(), "CXR_AbsXmlDoc::CXR_AbsXmlDoc", "invalid document file name!");
}

CXR_AbsXmlDoc::~CXR_AbsXmlDoc() = default;

// Accepts one document per object. The pointer is stored even when it is null, and a refused
// second document stays with the caller.
bool CXR_AbsXmlDoc::SetDocument(_xmlDoc* document)
{
    ZUN_CHECK(!m_pXmlDoc, "CXR_XmlDoc::SetDocument", "wrapped document already set!");
    if (m_pXmlDoc) return false;
    m_pXmlDoc = document;
    return true;
}

CXR_XmlDoc::CXR_XmlDoc(const char* fileName, bool wide) : CXR_AbsXmlDoc(fileName, wide) {}

CXR_XmlDoc::~CXR_XmlDoc()
{
    // Elements first: an element frees the node it made in memory but never linked.
    m_pRoot = nullptr;
    // Must come before xmlFreeDoc: freeing an unlinked node still consults the dictionary of the
    // document it was created for.
    m_pool.Clear();
    if (m_pXmlDoc) xmlFreeDoc(m_pXmlDoc);
    m_pXmlDoc = nullptr;
    FreeImage();
}

// Elements bound to the block are not told, so a caller must rebind or drop them before they are
// read again.
void CXR_XmlDoc::FreeImage()
{
    MemFreeAligned(m_pImage);
    m_pImage = nullptr;
    m_imageSize = 0;
}

std::string CXR_XmlDoc::GetImageFileName() const
{
    std::string name;
    ChangeExtension(name, m_fileName.c_str(), "bml");
    return name;
}

CXR_XmlElement* CXR_XmlDoc::CreateNodeElement(_xmlNode* node)
{
    CXR_XmlElement* e = m_pool.GetNewXmlElement();
    if (e) e->Init(node, this);
    return e;
}

CXR_XmlElement* CXR_XmlDoc::NewElementFromNode(_xmlNode* node) { return CreateNodeElement(node); }

// Takes over a node that is not linked into the tree yet. If no element can be made the node is
// freed here, so callers need no cleanup; a null node from a failed libxml2 call passes through as
// null.
CXR_XmlElement* CXR_XmlDoc::AdoptNewNode(_xmlNode* node)
{
    if (!node) return nullptr;
    CXR_XmlElement* e = CreateNodeElement(node);
    if (!e) {
        xmlFreeNode(node);
        return nullptr;
    }
    e->SetOwnsNode(true);
    return e;
}

// Counts the node itself plus its kept descendants, stopping at the same depth as BuildFromNode.
// An element holding a text, a child element and a comment gives 3.
static size_t CountKeptNodes(const xmlNode* node, uint32_t depth)
{
    size_t n = 1;
    if (depth < kMaxTreeDepth)
        for (const xmlNode* c = node->children; c; c = c->next)
            if (KeepsNode(c)) n += CountKeptNodes(c, depth + 1);
    return n;
}

// A failed allocation returns null through all levels. The elements made so far stay in the pool,
// which frees them with the document.
CXR_XmlElement* CXR_XmlDoc::BuildFromNode(_xmlNode* node, uint32_t depth)
{
    CXR_XmlElement* e = CreateNodeElement(node);
    if (!e) return nullptr;
    if (depth >= kMaxTreeDepth) return e;
    for (xmlNode* c = node->children; c; c = c->next) {
        if (!KeepsNode(c)) continue;
        CXR_XmlElement* child = BuildFromNode(c, depth + 1);
        if (!child) return nullptr;
        child->m_pParent = e;
        e->m_children.Append(child);
    }
    return e;
}

// False has two meanings for ownership. If a document was already set, the new one remains the
// caller's; if the root is missing or the tree cannot be built, the document has been stored and
// the destructor will free it.
bool CXR_XmlDoc::SetDocument(_xmlDoc* document)
{
    if (!CXR_AbsXmlDoc::SetDocument(document)) return false;
    xmlNode* root = document ? xmlDocGetRootElement(document) : nullptr;
    if (!root) return false;
    m_pool.PreallocXmlElement(CountKeptNodes(root, 0));
    m_pRoot = BuildFromNode(root, 0);
    return m_pRoot != nullptr;
}

// Needs a parsed document: one loaded from an image has no libxml2 document, so this and the other
// New functions taking text return null. libxml2 copies the strings, so the UTF-8 temporaries may
// end with the call.
CXR_XmlElement* CXR_XmlDoc::NewElement(const char16_t* name)
{
    if (!m_pXmlDoc || !name) return nullptr;
    std::string utf8 = ZUN::Utf16ToUtf8(name);
    return AdoptNewNode(xmlNewDocNode(m_pXmlDoc, nullptr, reinterpret_cast<const xmlChar*>(utf8.c_str()), nullptr));
}

CXR_XmlElement* CXR_XmlDoc::NewText(const char16_t* text, bool quoted)
{
    if (!m_pXmlDoc || !text) return nullptr;
    std::string utf8 = ZUN::Utf16ToUtf8(text);
    // The quotation marks become part of the text itself.
    if (quoted) utf8 = "\"" + utf8 + "\"";
    return AdoptNewNode(xmlNewDocText(m_pXmlDoc, reinterpret_cast<const xmlChar*>(utf8.c_str())));
}

CXR_XmlElement* CXR_XmlDoc::NewComment(const char16_t* text)
{
    if (!m_pXmlDoc || !text) return nullptr;
    std::string utf8 = ZUN::Utf16ToUtf8(text);
    return AdoptNewNode(xmlNewDocComment(m_pXmlDoc, reinterpret_cast<const xmlChar*>(utf8.c_str())));
}

CXR_XmlElement* CXR_XmlDoc::NewProcessingInstruction(const char16_t* name, const char16_t* content)
{
    if (!m_pXmlDoc || !name) return nullptr;
    std::string n = ZUN::Utf16ToUtf8(name), c = content ? ZUN::Utf16ToUtf8(content) : std::string();
    return AdoptNewNode(xmlNewDocPI(m_pXmlDoc, reinterpret_cast<const xmlChar*>(n.c_str()),
                                    content ? reinterpret_cast<const xmlChar*>(c.c_str()) : nullptr));
}

// Owns `block` from the call on, whatever the result: an invalid image is freed at once, a valid
// one is kept until FreeImage, even if the elements cannot be allocated. An empty image arrives as
// a null block and is refused by the validation.
bool CXR_XmlDoc::AdoptImage(uint8_t* block, size_t size)
{
    uint32_t nodes = 0;
    if (!XmlImage::ValidateImage(block, size, &nodes, &m_lastError)) {
        MemFreeAligned(block);
        return false;
    }
    FreeImage();
    m_pImage = block;
    m_imageSize = size;
    // The validated node count equals the number of records, so the pool is sized for the whole
    // tree before binding.
    m_pool.PreallocXmlElement(nodes);
    m_pRoot = m_pool.GetNewXmlElement();
    if (m_pRoot) m_pRoot->Init(nullptr, this);
    if (!m_pRoot || !BindTree(m_pRoot, m_pImage + XmlImage::kHeaderSize, 0)) {
        m_pRoot = nullptr;
        m_lastError = "out of memory";
        return false;
    }
    return true;
}

// Relies on ValidateImage having passed, since it follows offsets without checking them. Siblings
// lie back to back, so a record's address plus its total size gives the next one; the address
// computed after the last child is never read.
bool CXR_XmlDoc::BindTree(CXR_XmlElement* element, const uint8_t* record, uint32_t depth)
{
    element->BindRecord(record, this);
    CXR_XmlChunkHeader h(record);
    const uint8_t* c = h.GetFirstChild();
    for (uint32_t i = 0, n = h.GetChildCount(); i < n; ++i, c = CXR_XmlChunkHeader(c).GetNextSibling()) {
        CXR_XmlElement* child = m_pool.GetNewXmlElement();
        if (!child) return false;
        child->Init(nullptr, this);
        child->m_pParent = element;
        element->m_children.Append(child);
        if (depth < XmlImage::kMaxDepth && !BindTree(child, c, depth + 1)) return false;
    }
    return true;
}

bool CXR_XmlDoc::LoadBinaryImage(const void* data, size_t size)
{
    if (m_pRoot) {
        m_lastError = "document already loaded";
        return false;
    }
    // The document keeps its own aligned copy, as its texts are read in place as 16-bit
    // characters; the caller's data may go away afterwards.
    uint8_t* block = size ? static_cast<uint8_t*>(MemAllocAligned(size, 32)) : nullptr;
    if (size && !block) {
        m_lastError = "out of memory";
        return false;
    }
    if (size) std::memcpy(block, data, size);
    return AdoptImage(block, size);
}

bool CXR_XmlDoc::LoadBinaryData(const char* fileName)
{
    if (m_pRoot) {
        m_lastError = "document already loaded";
        return false;
    }
    std::string name = fileName ? std::string(fileName) : GetImageFileName();
    uint8_t* block = nullptr;
    size_t size = 0;
    if (!XmlFileIo::ReadWholeFile(name.c_str(), &block, &size, &m_lastError)) return false;
    // The block just read passes to AdoptImage, which also frees it on a refusal, so there is
    // nothing to release here.
    if (!AdoptImage(block, size)) {
        m_lastError = name + ": " + m_lastError;
        return false;
    }
    return true;
}

bool CXR_XmlDoc::PrecomputeBinaryData()
{
    if (!m_pRoot) {
        m_lastError = "no element tree";
        return false;
    }
    std::vector<uint8_t> image;
    XmlImage::Append32(image, 0);
    XmlImage::Append32(image, uint32_t(XmlImage::kHeaderSize));
    // Holds the place of the node count at byte 8, which is known only once the tree has been
    // written and is filled in below.
    XmlImage::Append32(image, 0);
    uint32_t rootSize = 0;
    int nodes = m_pRoot->PrecomputeBinaryData(image, &rootSize);
    if (nodes < 0) {
        m_lastError = "attribute name or value too long for an image";
        return false;
    }
    XmlImage::Put32(image, 8, uint32_t(nodes));
    return TakeImage(std::move(image));
}

bool CXR_XmlDoc::TakeImage(std::vector<uint8_t>&& bytes)
{
    uint32_t nodes = 0;
    // Both the check and the allocation come before FreeImage, so a failure leaves the old image
    // and the elements bound to it intact.
    if (!XmlImage::ValidateImage(bytes.data(), bytes.size(), &nodes, &m_lastError)) return false;
    uint8_t* block = static_cast<uint8_t*>(MemAllocAligned(bytes.size(), 32));
    if (!block) {
        m_lastError = "out of memory";
        return false;
    }
    std::memcpy(block, bytes.data(), bytes.size());
    FreeImage();
    m_pImage = block;
    m_imageSize = bytes.size();
    // The elements now read from their new records, in the order they were written.
    struct Binder {
        CXR_XmlDoc* doc;
        void Bind(CXR_XmlElement* e, const uint8_t* record)
        {
            e->BindRecord(record, doc);
            const uint8_t* c = CXR_XmlChunkHeader(record).GetFirstChild();
            for (CXR_XmlElement* child = e->GetFirstChild(); child; child = child->GetNextSibling()) {
                // Comments have no record in the image, so `c` must not advance for them. With
                // children A, comment, B there are two records; advancing on the comment would
                // move past B's.
                if (child->IsComment()) continue;
                Bind(child, c);
                c = CXR_XmlChunkHeader(c).GetNextSibling();
            }
        }
    } binder{this};
    binder.Bind(m_pRoot, m_pImage + XmlImage::kHeaderSize);
    return true;
}

bool CXR_XmlDoc::WriteBinaryData(const char* fileName)
{
    // An image of 12 bytes or less holds no node after its header and is not written.
    if (!m_pImage || m_imageSize <= XmlImage::kHeaderSize) {
        m_lastError = "no image to write";
        return false;
    }
    std::string name = fileName ? std::string(fileName) : GetImageFileName();
    if (!XmlFileIo::WriteWholeFile(name.c_str(), m_pImage, m_imageSize, &m_lastError)) return false;
    s_logDoc.Log(1, "XML-BIN: generated %s", name.c_str());
    return true;
}

// Detaches every element from its record but keeps the block itself, so WriteBinaryData can still
// write the image afterwards.
void CXR_XmlDoc::ReleaseBinaryImage()
{
    struct Releaser {
        static void Run(CXR_XmlElement* e)
        {
            e->ReleaseRecord();
            for (CXR_XmlElement* c = e->GetFirstChild(); c; c = c->GetNextSibling()) Run(c);
        }
    };
    if (m_pRoot) Releaser::Run(m_pRoot);
}
