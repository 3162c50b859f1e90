// The element objects of one document, taken from blocks: the first block is sized to the
// document's node count, so loading an image costs one allocation for all its elements.
#pragma once
#include <cstddef>
#include <vector>

class CXR_XmlElement;

class CXR_XmlElemPrealloc {
public:
    // Blocks appended when the first one runs dry.
    static constexpr size_t kGrowBlock = 20;

    CXR_XmlElemPrealloc() = default;
    ~CXR_XmlElemPrealloc();
    CXR_XmlElemPrealloc(const CXR_XmlElemPrealloc&) = delete;
    CXR_XmlElemPrealloc& operator=(const CXR_XmlElemPrealloc&) = delete;

    // Sizes the first block; allowed once per document (false otherwise, or when the block
    // cannot be allocated).
    bool PreallocXmlElement(size_t count);
    // A fresh element, or null when no block can be allocated.
    CXR_XmlElement* GetNewXmlElement();
    // Destroys every element and frees every block.
    void Clear();

private:
    struct Block {
        CXR_XmlElement* elements;
        size_t capacity;
        size_t used;
    };
    bool AddBlock(size_t count);

    std::vector<Block> m_blocks;
    bool m_preallocated = false;
};
