// The one content browser of the game: the configured sources of stored content, the item
// kinds, and every page's browsing session, updated once per frame after the save layer.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "libs/contentbrowser/IContentCreator.h"
#include "libs/contentbrowser/IContentItemDecorator.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Singleton.h"

class BrowserSession;
class CXR_XmlElement;
class ContentSource;
class CustomOperation;
class IBrowserCustomTask;
class IBrowserUser;
class IContentItemDecorator;
class SlidingWindow;

namespace ZUN {
class CEngine;
}

class ContentBrowser : public ZUN::TSingleton<ContentBrowser>, public IContentCreator {
public:
    using SourceCreator = std::function<std::unique_ptr<ContentSource>(IContentCreator*, ZUN::CEngine*)>;
    using ContentCreator = std::function<std::unique_ptr<ContentItem>(std::string_view name)>;

    // The game uses the one instance; tests make their own.
    ContentBrowser();
    ~ContentBrowser() override;
    ContentBrowser(const ContentBrowser&) = delete;
    ContentBrowser& operator=(const ContentBrowser&) = delete;

    // Registers the game's item and source kinds, makes one source of every registered kind,
    // then reads the file ("Data/ContentBrowser.xml"). False when the file cannot be read as
    // XML; the sources then have no categories.
    bool LoadConfiguration(ZUN::CEngine* engine, const char* fileName);
    // The reading step on its own: "ContentSource" children of the root, by "key".
    void ReadConfiguration(const CXR_XmlElement& root);
    void Update(float seconds);

    // Nothing for a user that has a session already or a category no source has.
    void OpenSession(IBrowserUser* user, const ZUN::CObjectId& category, std::unique_ptr<IContentItemDecorator> decorator);
    void CloseSession(IBrowserUser* user, bool notify);
    // A page that is going: its session closes without telling it, and a session it closed
    // earlier that is still ending forgets it too, so that none calls the page afterwards.
    void ForgetUser(const IBrowserUser* user);
    SlidingWindow* GetWindow(const IBrowserUser* user) const;
    uint64_t LoadItem(ContentItem* item, const IBrowserUser* user);
    uint64_t DeleteItem(ContentItem* item, const IBrowserUser* user);
    CustomOperation* RunCustomOperation(const IBrowserUser* user, IBrowserCustomTask* task);

    std::unique_ptr<ContentItem> CreateContent(const ZUN::CObjectId& contentType, std::string_view name) override;

    // Kinds beyond the game's own (tests, tools) are registered before the configuration.
    void RegisterSourceCreator(const ZUN::CObjectId& type, SourceCreator creator);
    void RegisterContentCreator(const ZUN::CObjectId& type, ContentCreator creator);

    ContentSource* GetSource(const ZUN::CObjectId& type) const;
    BrowserSession* FindSession(const IBrowserUser* user) const;
    size_t GetSessionCount() const { return m_sessions.size(); }
    size_t GetClosingCount() const { return m_closing.size(); }

private:
    std::map<ZUN::CObjectId, std::unique_ptr<ContentSource>> m_sources;
    std::map<ZUN::CObjectId, SourceCreator> m_sourceCreators;
    std::map<ZUN::CObjectId, ContentCreator> m_contentCreators;
    std::vector<std::unique_ptr<BrowserSession>> m_sessions;
    ZUN::CEngine* m_pEngine = nullptr;
    std::vector<std::pair<std::unique_ptr<BrowserSession>, int32_t>> m_closing;
};
