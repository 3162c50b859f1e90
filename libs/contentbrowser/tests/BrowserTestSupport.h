// Shared by the content browser tests: a page that writes down what it hears, an item whose
// preview the test loads by hand, a source the test answers by hand, and configurations
// parsed from text.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "libs/contentbrowser/BrowserOperation.h"
#include "libs/contentbrowser/BrowserSession.h"
#include "libs/contentbrowser/IContentItemDecorator.h"
#include "libs/contentbrowser/ContentBrowser.h"
#include "libs/contentbrowser/ContentItem.h"
#include "libs/contentbrowser/ContentSource.h"
#include "libs/contentbrowser/IBrowserUser.h"
#include "libs/xmllib/XmlMng.h"

namespace BrowserTest {

// Writes each call as one line: "finished STOP", "created 3", "removed 1", ...
struct RecordingUser : IBrowserUser {
    std::vector<std::string> calls;
    std::vector<uint64_t> started;
    std::vector<uint64_t> dataBytes;
    void OnSessionClosed() override { calls.push_back("closed"); }
    void OnContentReset() override { calls.push_back("reset"); }
    void OnOperationFinished(uint64_t, const ZUN::CObjectId& result) override;
    void OnOperationStarted(uint64_t id) override
    {
        started.push_back(id);
        calls.push_back("started");
    }
    void OnItemCreated(int32_t index, ContentItem*) override { calls.push_back("created " + std::to_string(index)); }
    void OnItemReleased(int32_t index) override { calls.push_back("released " + std::to_string(index)); }
    void OnItemReady(int32_t index) override { calls.push_back("ready " + std::to_string(index)); }
    void OnItemData(int32_t index, const void*, uint64_t bytes) override
    {
        dataBytes.push_back(bytes);
        calls.push_back("data " + std::to_string(index));
    }
    void OnItemRemoved(int32_t index) override { calls.push_back("removed " + std::to_string(index)); }
};

// Its preview is a flag; every live one is counted so tests see none leak or linger.
struct TestItem : ContentItem {
    static inline int s_alive = 0;
    bool loaded = false;
    int unloads = 0;
    explicit TestItem(std::string_view name) : ContentItem(name) { ++s_alive; }
    ~TestItem() override { --s_alive; }
    bool IsLoaded() const override { return loaded || IsCorrupted(); }
    bool HasPreview() const override { return loaded; }
    int32_t GetKind() const override { return 99; }
    void Unload() override
    {
        loaded = false;
        ++unloads;
    }
};

// Keeps the operation it is given; the test finishes it.
struct ManualSource : ContentSource {
    static constexpr ZUN::TypeDescriptor kType{"ManualSource", nullptr};
    BrowserOperation* running = nullptr;
    IndexedItems enumerated;
    int aborts = 0;
    int sessionsClosed = 0;
    using ContentSource::ContentSource;
    void Start(BrowserOperation* operation)
    {
        SetBusy(true);
        running = operation;
    }
    void CountAndCreate(const ZUN::CObjectId&, CountAndCreateOperation* op) override;
    void Enumerate(const ZUN::CObjectId&, const IndexedItems& items, EnumerationOperation* op) override;
    void Load(const ZUN::CObjectId&, ContentItem*, LoadingOperation* op) override;
    void Delete(const ZUN::CObjectId&, ContentItem*, DeleteOperation* op) override;
    void Abort() override
    {
        ++aborts;
        ContentSource::Abort();
    }
    void OnSessionClosed() override { ++sessionsClosed; }
    std::unique_ptr<ContentCategory> CreateCategory() override { return std::make_unique<ContentCategory>(); }
    // Ends the running operation and frees the source.
    void End(const ZUN::CObjectId& result);
};

// A browser over one manual source with the category "Photos" (window 5, step 5, no
// buffers) and the test item kind; `extra` goes inside the source's element.
std::unique_ptr<ContentBrowser> MakeBrowser(const char* pool = "<WindowSize>5</WindowSize><StepSize>5</StepSize>");
ManualSource* SourceOf(ContentBrowser& browser);

// Parses XML text into a document the caller closes.
CXR_XmlDoc* ParseDocument(const std::string& text);

} // namespace BrowserTest
