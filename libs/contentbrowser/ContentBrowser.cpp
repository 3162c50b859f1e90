// Configuration, sessions and the frame update of the content browser.
#include "libs/contentbrowser/ContentBrowser.h"

#include "libs/contentbrowser/BrowserSession.h"
#include "libs/contentbrowser/ContentConfigText.h"
#include "libs/contentbrowser/ContentItem.h"
#include "libs/contentbrowser/ContentSource.h"
#include "libs/contentbrowser/DiscContentSource.h"
#include "libs/contentbrowser/IContentItemDecorator.h"
#include "libs/contentbrowser/PictureContent.h"
#include "libs/contentbrowser/SaveContentSource.h"
#include "libs/xmllib/XmlMng.h"

ContentBrowser::ContentBrowser()
{
    m_sessions.reserve(4);
    m_closing.reserve(4);
}

ContentBrowser::~ContentBrowser()
{
    // Sessions first: they reach their sources as they go.
    m_closing.clear();
    m_sessions.clear();
    m_sources.clear();
}

void ContentBrowser::RegisterSourceCreator(const ZUN::CObjectId& type, SourceCreator creator)
{
    m_sourceCreators[type] = std::move(creator);
}

void ContentBrowser::RegisterContentCreator(const ZUN::CObjectId& type, ContentCreator creator)
{
    m_contentCreators[type] = std::move(creator);
}

bool ContentBrowser::LoadConfiguration(ZUN::CEngine* engine, const char* fileName)
{
    m_pEngine = engine;
    RegisterContentCreator(PictureContent::kType.GetId(),
                           [](std::string_view name) { return std::make_unique<PictureContent>(name); });
    RegisterSourceCreator(DiscContentSource::kType.GetId(), [](IContentCreator* creator, ZUN::CEngine* e) {
        return std::make_unique<DiscContentSource>(creator, e);
    });
    RegisterSourceCreator(SaveContentSource::kType.GetId(), [](IContentCreator* creator, ZUN::CEngine* e) {
        return std::make_unique<SaveContentSource>(creator, e);
    });
    for (const auto& [type, create] : m_sourceCreators)
        if (!m_sources.count(type))
            if (std::unique_ptr<ContentSource> source = create(this, engine)) m_sources[type] = std::move(source);

    ScopedXmlDocument document(fileName);
    if (!document.IsLoaded() || !document.GetRoot()) return false;
    ReadConfiguration(*document.GetRoot());
    return true;
}

void ContentBrowser::ReadConfiguration(const CXR_XmlElement& root)
{
    for (const CXR_XmlElement* e = root.GetFirstChild(); e; e = e->GetNextSibling()) {
        if (!e->IsElement() || !ContentConfigText::IsNamed(*e, "ContentSource")) continue;
        const char16_t* key = e->FindAttribute(std::string_view("key"));
        if (!key) continue;
        auto it = m_sources.find(ContentConfigText::IdOf(key));
        if (it != m_sources.end()) it->second->LoadConfig(*e);
    }
}

void ContentBrowser::Update(float seconds)
{
    for (size_t i = 0; i < m_sessions.size(); ++i) m_sessions[i]->Update(seconds);
    for (auto& [type, source] : m_sources) source->Update(seconds);
    for (size_t i = 0; i < m_closing.size();) {
        auto& [session, idleCount] = m_closing[i];
        ContentSource* source = session->GetSource();
        if (!source || !source->IsBusy()) {
            if (++idleCount > 1) {
                m_closing.erase(m_closing.begin() + ptrdiff_t(i));
                continue;
            }
        }
        ++i;
    }
}

BrowserSession* ContentBrowser::FindSession(const IBrowserUser* user) const
{
    for (const auto& session : m_sessions)
        if (session->IsUser(user)) return session.get();
    return nullptr;
}

ContentSource* ContentBrowser::GetSource(const ZUN::CObjectId& type) const
{
    auto it = m_sources.find(type);
    return it == m_sources.end() ? nullptr : it->second.get();
}

void ContentBrowser::OpenSession(IBrowserUser* user, const ZUN::CObjectId& category,
                                 std::unique_ptr<IContentItemDecorator> decorator)
{
    if (!user || FindSession(user)) return;
    ContentSource* found = nullptr;
    for (const auto& [type, source] : m_sources) {
        if (source->HasCategory(category)) {
            found = source.get();
            break;
        }
    }
    if (!found) return;
    auto session = std::make_unique<BrowserSession>(user, category, found, std::move(decorator));
    session->Attach(m_pEngine);
    m_sessions.push_back(std::move(session));
}

void ContentBrowser::CloseSession(IBrowserUser* user, bool notify)
{
    for (size_t i = 0; i < m_sessions.size(); ++i) {
        if (!m_sessions[i]->IsUser(user)) continue;
        std::unique_ptr<BrowserSession> session = std::move(m_sessions[i]);
        m_sessions.erase(m_sessions.begin() + ptrdiff_t(i));
        session->Close(notify);
        m_closing.emplace_back(std::move(session), 0);
        return;
    }
}

void ContentBrowser::ForgetUser(const IBrowserUser* user)
{
    if (!user) return;
    CloseSession(const_cast<IBrowserUser*>(user), false);
    for (auto& [session, idleCount] : m_closing)
        if (session->IsUser(user)) session->DetachUser();
}

SlidingWindow* ContentBrowser::GetWindow(const IBrowserUser* user) const
{
    BrowserSession* session = FindSession(user);
    return session ? session->GetWindow() : nullptr;
}

uint64_t ContentBrowser::LoadItem(ContentItem* item, const IBrowserUser* user)
{
    BrowserSession* session = FindSession(user);
    return session ? session->LoadItem(item) : 0;
}

uint64_t ContentBrowser::DeleteItem(ContentItem* item, const IBrowserUser* user)
{
    BrowserSession* session = FindSession(user);
    return session ? session->DeleteItem(item) : 0;
}

CustomOperation* ContentBrowser::RunCustomOperation(const IBrowserUser* user, IBrowserCustomTask* task)
{
    BrowserSession* session = FindSession(user);
    return session ? session->RunCustomOperation(task) : nullptr;
}

std::unique_ptr<ContentItem> ContentBrowser::CreateContent(const ZUN::CObjectId& contentType, std::string_view name)
{
    auto it = m_contentCreators.find(contentType);
    return it == m_contentCreators.end() || !it->second ? nullptr : it->second(name);
}
