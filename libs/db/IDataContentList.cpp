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

} // namespace DB

bool IDataContentList::LoadPackage(const char* path, const ZUN::CObjectId& packageId, ZUN::TString* error)
{
    CXR_XmlElement* root = nullptr;
    CXR_XmlDoc* doc = XmlOpenDocument(path, &root, error);
    if (!doc) return false;
    ReadPackage(root, packageId);
    XmlCloseDocument(doc);
    return true;
}
