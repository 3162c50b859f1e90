// Shared by the database tests: XML documents written from text and loaded as the game
// loads them.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "libs/db/Database.h"
#include "libs/db/IDataContentList.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "cmake/TestTempFolder.h"

namespace dbtest {

// Takes the stages' reference times of a database loaded from the sample's sources from the
// built file at `path` instead (the build makes the road stages' from the computer drivers'
// runs; the sources hold only the super special stages'). A test program reading it names
// QEL_SAMPLE_REFERENCE_TIMES and depends on sample_installation.
inline ::testing::AssertionResult UseBuiltReferenceTimes(DB::Database& db, const char* path)
{
    db.m_IdealTimesList.UnloadPackage(DB::DefaultContentId);
    ZUN::TString why;
    if (db.m_IdealTimesList.LoadPackage(path, DB::DefaultContentId, &why)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << ": " << why.c_str();
}

// Takes the stages of a database loaded from the sample's sources from the built stages file
// at `path` instead: the build gives each stage of a centre line its length and surface
// shares, measured on the line (the sources hold none). A test program reading it names
// QEL_SAMPLE_BUILT_STAGES and depends on sample_installation.
// The file is read as text, from wherever the test has put the installation's root.
inline ::testing::AssertionResult UseBuiltStages(DB::Database& db, const char* path)
{
    const std::string root = ZUN::GetInstallRoot();
    const uint32_t options = GetXmlManager()->GetOptions();
    ZUN::SetInstallRoot("/");
    GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
    db.m_TrackList.UnloadPackage(DB::DefaultContentId);
    ZUN::TString why;
    const bool loaded = db.m_TrackList.LoadPackage(path, DB::DefaultContentId, &why);
    GetXmlManager()->SetOptions(options);
    ZUN::SetInstallRoot(root.c_str());
    if (loaded) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << ": " << why.c_str();
}

inline std::string WriteText(const std::string& name, const std::string& text)
{
    std::string path = QelTest::TempFolder() + name;
    std::ofstream(path, std::ios::binary) << text;
    // A stale image beside it would be read instead of the new text.
    std::remove((path.substr(0, path.size() - 4) + ".bml").c_str());
    return path;
}

// A document parsed from text, closed when the object goes.
class XmlText {
public:
    XmlText(const std::string& name, const std::string& text)
    {
        std::string path = WriteText(name, text);
        m_doc = GetXmlManager()->Open(path.c_str(), true);
        if (m_doc && GetXmlManager()->Reparse(m_doc, false)) m_root = m_doc->GetRootElement();
    }
    ~XmlText() { GetXmlManager()->Close(m_doc); }
    XmlText(const XmlText&) = delete;
    XmlText& operator=(const XmlText&) = delete;

    CXR_XmlElement* Root() const { return m_root; }
    // The root's first element child named `name` exactly.
    CXR_XmlElement* Child(const char* name) const { return m_root ? m_root->FindChild(std::string_view(name)) : nullptr; }

private:
    CXR_XmlDoc* m_doc = nullptr;
    CXR_XmlElement* m_root = nullptr;
};

// Sets the parse option for the lifetime of the object (lists read through the manager).
struct ParseXmlText {
    ParseXmlText() : saved(GetXmlManager()->GetOptions()) { GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml); }
    ~ParseXmlText() { GetXmlManager()->SetOptions(saved); }
    uint32_t saved;
};

// Two package ids, named by the order their ids sort in.
inline const ZUN::CObjectId kPackA("PACK_A");
inline const ZUN::CObjectId kPackB("PACK_B");
inline const ZUN::CObjectId& FirstPack() { return kPackA.IsLess(kPackB) ? kPackA : kPackB; }
inline const ZUN::CObjectId& SecondPack() { return kPackA.IsLess(kPackB) ? kPackB : kPackA; }

} // namespace dbtest
