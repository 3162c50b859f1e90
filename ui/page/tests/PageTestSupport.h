// What the page tests share: fonts of chosen glyph sizes registered in the resource cache
// for the length of a test, and a reflected roster published under a name.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/plixplayer/tests/TextTestSupport.h"
#include "ui/page/ResourceCache.h"

namespace PageTest {

// A font whose glyphs are (code, width, height); registered in the cache under `name`
// while the object lives, and the cache emptied after.
struct CachedFont {
    CachedFont(const char* name, const std::vector<std::pair<char16_t, std::pair<int, int>>>& glyphs)
    {
        font = new CXR_ZFont(name, nullptr);
        auto* page = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
        page->Create(256, 256, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0);
        font->SetPage(page);
        ZUN::ObjectRef::Release(page);
        std::string met;
        int x = 0;
        for (const auto& [code, size] : glyphs) {
            met += std::to_string(int(code)) + " " + std::to_string(x) + " 0 " + std::to_string(x + size.first) + " " +
                   std::to_string(size.second) + " #\r\n";
            x += size.first;
        }
        font->ReadMetrics(reinterpret_cast<const uint8_t*>(met.data()), met.size());
        font->IncreaseReference();
        UI::ResourceCache::Instance().AddFont(name, font);
    }
    ~CachedFont()
    {
        UI::ResourceCache::Instance().Clear();
        font->Release();
    }
    CXR_ZFont* font;
};

struct Roster {
    ZUN::CGrowableArray<ZUN::TString> Names;
    float Speed = 0.0f;
    ZUN_METADATA_DECLARE(Roster);
};

// Publishes a roster under a name while it lives.
struct PublishedRoster {
    explicit PublishedRoster(const char* name, std::vector<const char*> names = {}) : name(name)
    {
        for (const char* n : names) roster.Names.PushBack(ZUN::TString(n));
        GetGlobalMetadataRegistry()->InsertObject(name, &roster);
    }
    ~PublishedRoster() { GetGlobalMetadataRegistry()->Unregister(name); }
    const char* name;
    Roster roster;
};

} // namespace PageTest
