// Reading a list file: one pass over the root's children.
#include "libs/db/IDataContentList.h"

#include "libs/db/XmlRecordReaders.h"
#include "libs/xmllib/XmlMng.h"

namespace DB {

const ZUN::CObjectId& GetSharedEmptyId()
{
    static const ZUN::CObjectId s_empty;
    return s_empty;
}

bool ReadListFile(const char* path, const char16_t* tag, void (*onRecord)(void* context, const CXR_XmlElement* element),
                  void* context, ZUN::TString* error)
{
    CXR_XmlElement* root = nullptr;
    CXR_XmlDoc* doc = XmlOpenDocument(path, &root, error);
    if (!doc) return false;
    std::u16string_view wanted(tag);
    for (const CXR_XmlElement* child = root->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (!child->IsElement()) continue;
        if (std::u16string_view(child->GetName()) != wanted) continue;
        onRecord(context, child);
    }
    XmlCloseDocument(doc);
    return true;
}

} // namespace DB
