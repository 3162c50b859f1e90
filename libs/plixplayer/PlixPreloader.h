// Loads ahead of time what a named menu context needs ("Data\PreloadFiles.xml"): files
// copied into the RAM drive, UI pages kept in memory or shared, UI textures, texture
// libraries and library sets, so that the pages open without waiting for the disk:
//
//   <PreloadFiles>
//     <PreloadContext key="MainMenu">
//       <File Value="Menu\Common.bin"/>
//       <Page Value="Menu\Main" Type="PAGE_IN_MEMORY" Instances="1"/>
//       <Texture Value="Menu\Icons" OnlyInPlatforms="PC"/>
//       <TextureSet Value="DriverLogos"/>
//     </PreloadContext>
//   </PreloadFiles>
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "libs/db/IDataContentList.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Singleton.h"
#include "libs/plixplayer/PreloadedResourceInfoArray.h"

class CXR_RamDrive;
class CXR_ZPlayer;

class CXR_ZPlixPreloader : public ZUN::TSingleton<CXR_ZPlixPreloader>, public IDataContentList {
public:
    static constexpr const char* kPlatform = "PC";
    static constexpr size_t kNameCapacity = 64; // names are fixed strings of 64 characters

    struct FileRecord {
        std::string name;
    };
    enum PageType : int32_t { kFilesNoRes = 0, kFilesAndRes = 1, kPageInMemory = 2, kLibrary = 3 };
    struct PageRecord {
        std::string name; // without extension
        int32_t inMemoryKey = 0;
        int32_t type = kFilesNoRes;
        bool loaded = false;
    };
    enum TextureKind : int32_t { kTextureLibrary = 0, kDirectTexture = 1, kTextureSet = 2 };
    struct TextureRecord {
        ZUN::CObjectId id;
        int32_t kind = kTextureLibrary;
        std::string name;
        bool loaded = false;
    };
    struct Context {
        CXR_PreloadedResourceInfoArray<FileRecord> files{&PreloadFile, &UnloadFile};
        CXR_PreloadedResourceInfoArray<PageRecord> pages{&PreloadPage, &UnloadPage};
        CXR_PreloadedResourceInfoArray<TextureRecord> textures{&PreloadTexture, &UnloadTexture};
    };

    CXR_ZPlixPreloader() = default;
    ~CXR_ZPlixPreloader() override;

    static void Bind(CXR_ZPlayer* player, CXR_RamDrive* drive);

    void ReadPackage(const CXR_XmlElement* root, const ZUN::CObjectId& packageId) override;
    // Unloads every list of the package's contexts and forgets the package.
    void UnloadPackage(const ZUN::CObjectId& packageId) override;

    void PreloadFiles(const ZUN::CObjectId& context);
    void PreloadPages(const ZUN::CObjectId& context);
    void PreloadTextures(const ZUN::CObjectId& context);
    void UnloadFiles(const ZUN::CObjectId& context);
    void UnloadPages(const ZUN::CObjectId& context);
    void UnloadTextures(const ZUN::CObjectId& context);

    static void PreloadFile(FileRecord& r);
    static void UnloadFile(FileRecord& r);
    static void PreloadPage(PageRecord& r);
    static void UnloadPage(PageRecord& r);
    static void PreloadTexture(TextureRecord& r);
    static void UnloadTexture(TextureRecord& r);

    // The context in a package, or null.
    const Context* FindContext(const ZUN::CObjectId& package, const ZUN::CObjectId& context) const;
    // Entries refused because their names lead out of the data, one line each.
    static const std::vector<std::string>& GetReports();
    static void ClearReports();

private:
    template <typename F>
    void ForContext(const ZUN::CObjectId& context, F&& f);

    std::map<uint64_t, std::map<uint64_t, Context>> m_aPackages;
};
