// Named groups of UI texture libraries, possibly nested, so that a page, a preload context
// or a view loads or releases a whole group by one name ("Data\UI\TextureLibrarySets.xml",
// one package per data pack):
//
//   <TextureLibrarySets>
//     <TextureLibrarySet key="DriverLogos">
//       <TextureLib key="Menu\Logos.lib"/>
//       <TextureLibrarySet key="Flags"/>
//     </TextureLibrarySet>
//   </TextureLibrarySets>
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "libs/db/IDataContentList.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Singleton.h"

namespace UI {
class TextureManager;
}

struct TextureLibraryList {
    std::vector<std::string> TextureList; // library names as written
    std::vector<ZUN::CObjectId> TextureSetList; // nested sets
};

struct TextureLibrarySet {
    std::map<uint64_t, TextureLibraryList> Set; // by the set's id
};

class TextureLibrarySets : public ZUN::TSingleton<TextureLibrarySets>, public IDataContentList {
public:
    // Nesting deeper than this (also a set that contains itself) stops there.
    static constexpr int32_t kMaxNesting = 50;
    // Sets visited by one outside call at most: a set listing itself twice would otherwise
    // be visited 2^50 times within the nesting bound.
    static constexpr int32_t kMaxVisits = 4096;

    TextureLibrarySets() = default;

    // The file's sets become the package's when it holds at least one.
    void ReadPackage(const CXR_XmlElement* root, const ZUN::CObjectId& packageId) override;
    void UnloadPackage(const ZUN::CObjectId& packageId) override { LibrarySets.erase(packageId.Get64()); }

    // True when the set was found in at least one package.
    bool LoadSet(UI::TextureManager* manager, const ZUN::CObjectId& setId);
    bool UnloadSet(UI::TextureManager* manager, const ZUN::CObjectId& setId);

    std::map<uint64_t, TextureLibrarySet> LibrarySets; // by package id

protected:
    // One library into or out of the manager.
    virtual void LoadLibrary(UI::TextureManager* manager, const std::string& name);
    virtual void UnloadLibrary(UI::TextureManager* manager, const std::string& name);

private:
    int32_t m_iLoadNesting = 0;
    int32_t m_iUnloadNesting = 0;
    int32_t m_iLoadVisits = 0;
    int32_t m_iUnloadVisits = 0;
};
