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
#include <string>

#include "libs/db/IDataContentList.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Singleton.h"
#include "libs/genericlib/SortedIdMap.h"
#include "platform/engine/String.h"

namespace UI {
class TextureManager;
}

// Reflected, so that menus browse the sets by member name.
struct TextureLibraryList {
    ZUN::CGrowableArray<ZUN::TString> TextureList; // library names as written
    ZUN::CGrowableArray<ZUN::CObjectId> TextureSetList; // nested sets
    ZUN_METADATA_DECLARE(TextureLibraryList);
};

struct TextureLibrarySet {
    SortedIdMap<TextureLibraryList> Set; // by the set's id
    ZUN_METADATA_DECLARE(TextureLibrarySet);
};

class TextureLibrarySets : public ZUN::TSingleton<TextureLibrarySets>, public IDataContentList {
public:
    // Nesting deeper than this (also a set that contains itself) stops there.
    static constexpr int32_t kMaxNesting = 50;
    // Sets visited by one outside call at most: a set listing itself twice would otherwise
    // be visited 2^50 times within the nesting bound.
    static constexpr int32_t kMaxVisits = 4096;

    // The name under which the sets are published in the named-object registry.
    static constexpr const char* kRegistryName = "Ostra.TextureLibrarySets";

    // Publishes the sets under kRegistryName; the destructor withdraws them.
    TextureLibrarySets();
    ~TextureLibrarySets() override;
    TextureLibrarySets(const TextureLibrarySets&) = delete;
    TextureLibrarySets& operator=(const TextureLibrarySets&) = delete;

    // The file's sets become the package's when it holds at least one.
    void ReadPackage(const CXR_XmlElement* root, const ZUN::CObjectId& packageId) override;
    void UnloadPackage(const ZUN::CObjectId& packageId) override { LibrarySets.Erase(packageId); }

    // True when the set was found in at least one package.
    bool LoadSet(UI::TextureManager* manager, const ZUN::CObjectId& setId);
    bool UnloadSet(UI::TextureManager* manager, const ZUN::CObjectId& setId);

    SortedIdMap<TextureLibrarySet> LibrarySets; // by package id
    ZUN_METADATA_DECLARE(TextureLibrarySets);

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
