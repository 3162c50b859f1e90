// One open XML document: its file name, its element tree, and the binary image (".bml")
// it was read from or that was produced from its parsed text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "libs/xmllib/XmlElemPrealloc.h"
#include "platform/engine/String.h"

struct _xmlDoc;
struct _xmlNode;
class CXR_XmlElement;

class CXR_AbsXmlDoc {
public:
    // Longest file name a document keeps (characters, terminator not counted).
    static constexpr size_t kMaxFileName = 259;

    enum State : int32_t {
        kClosed = 0,
        kOpened = 1,  // opened by name, not loaded yet
        kCreated = 2, // built in memory, saved instead of loaded
    };

    CXR_AbsXmlDoc(const char* fileName, bool wide);
    virtual ~CXR_AbsXmlDoc();
    CXR_AbsXmlDoc(const CXR_AbsXmlDoc&) = delete;
    CXR_AbsXmlDoc& operator=(const CXR_AbsXmlDoc&) = delete;

    virtual CXR_XmlElement* NewElement(const char16_t* name) = 0;
    virtual CXR_XmlElement* NewText(const char16_t* text, bool quoted) = 0;
    virtual CXR_XmlElement* NewComment(const char16_t* text) = 0;
    virtual void SetState(State state) { m_state = state; }
    virtual bool SetDocument(_xmlDoc* document);
    virtual bool PrecomputeBinaryData() = 0;
    virtual bool WriteBinaryData(const char* fileName = nullptr) = 0;
    virtual bool LoadBinaryData(const char* fileName = nullptr) = 0;
    virtual CXR_XmlElement* NewElementFromNode(_xmlNode* node) = 0;
    virtual CXR_XmlElemPrealloc* GetElementPool() = 0;
    virtual void ReleaseBinaryImage() = 0;

    const char* GetFileName() const { return m_fileName.c_str(); }
    State GetState() const { return m_state; }
    // Every caller of the game works with UTF-16 texts; the flag is kept for the interface.
    bool IsWide() const { return m_wide; }
    _xmlDoc* GetXmlDocument() const { return m_pXmlDoc; }
    CXR_XmlElement* GetRootElement() const { return m_pRoot; }

protected:
    std::string m_fileName;
    State m_state = kClosed;
    bool m_wide = true;
    _xmlDoc* m_pXmlDoc = nullptr;
    CXR_XmlElement* m_pRoot = nullptr;
};

class CXR_XmlDoc final : public CXR_AbsXmlDoc {
public:
    CXR_XmlDoc(const char* fileName, bool wide);
    ~CXR_XmlDoc() override;

    // Elements of a document built in memory, linked with CXR_XmlElement::AddChild.
    CXR_XmlElement* NewElement(const char16_t* name) override;
    CXR_XmlElement* NewText(const char16_t* text, bool quoted) override;
    CXR_XmlElement* NewComment(const char16_t* text) override;
    // A processing instruction (<?name content?>), for tools that write documents back.
    CXR_XmlElement* NewProcessingInstruction(const char16_t* name, const char16_t* content);
    // Stores a parsed or created libxml2 document (once) and builds the element tree over
    // it: elements, texts and processing instructions; comments and entity references
    // stay out.
    bool SetDocument(_xmlDoc* document) override;

    // Serialises the element tree into a new image held by the document and binds the
    // elements to their records. False when a name or value is too long for the format.
    bool PrecomputeBinaryData() override;
    // Writes the image to a file (with no name: the document's name with the extension
    // "bml"); false when there is no image or the file cannot be written.
    bool WriteBinaryData(const char* fileName = nullptr) override;
    // Reads an image file (with no name: the document's name with the extension "bml") and
    // builds the tree over it. False when the file cannot be opened or read whole, or the
    // image is damaged; the document then has no tree.
    bool LoadBinaryData(const char* fileName = nullptr) override;
    // The same from bytes in memory (copied into the document).
    bool LoadBinaryImage(const void* data, size_t size);
    CXR_XmlElement* NewElementFromNode(_xmlNode* node) override;
    CXR_XmlElemPrealloc* GetElementPool() override { return &m_pool; }
    void ReleaseBinaryImage() override;

    const uint8_t* GetImage() const { return m_pImage; }
    size_t GetImageSize() const { return m_imageSize; }
    // Why the last image load or write failed.
    const std::string& GetLastError() const { return m_lastError; }
    void SetLastError(std::string text) { m_lastError = std::move(text); }
    // The last parse found the document's XML text but could not use it (malformed, an
    // entity reference, no root): a damaged file rather than a missing one.
    bool IsTextRefused() const { return m_textRefused; }
    void SetTextRefused(bool refused) { m_textRefused = refused; }

    // The document's name with its extension replaced by "bml".
    std::string GetImageFileName() const;

private:
    bool TakeImage(std::vector<uint8_t>&& bytes);
    bool AdoptImage(uint8_t* block, size_t size);
    void FreeImage();
    bool BindTree(CXR_XmlElement* element, const uint8_t* record, uint32_t depth);
    CXR_XmlElement* BuildFromNode(_xmlNode* node, uint32_t depth);
    CXR_XmlElement* CreateNodeElement(_xmlNode* node);
    // An element over a node just made in memory, which the element frees unless it is
    // linked into the tree; null (the node freed) when no element is left.
    CXR_XmlElement* AdoptNewNode(_xmlNode* node);

    uint8_t* m_pImage = nullptr;
    size_t m_imageSize = 0;
    CXR_XmlElemPrealloc m_pool;
    std::string m_lastError;
    bool m_textRefused = false;
};
