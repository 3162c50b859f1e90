// The source of content kept in save packages: counts a package's instances into items,
// reads their header files as previews and their body files as full content, and deletes
// them, each through a flow of the save layer polled once per frame.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libs/contentbrowser/ContentSource.h"
#include "libs/genericlib/Publisher.h"
#include "libs/savesystem/CoreOperationEndEvent.h"
#include "libs/savesystem/OperationHandle.h"
#include "libs/savesystem/SelectableList.h"

class BrowserOperation;
class SaveCategory;

namespace SaveSystem {
class BaseTargetBinder;
class SaveSystemLayer;
}
namespace ZUN::Metadata {
class Class;
}

class SaveContentSource : public ContentSource, public SaveSystem::CoreOperationEndEvent {
public:
    static constexpr ZUN::TypeDescriptor kType{"SaveContentSource", nullptr};
    // A body file larger than this is not read: the configuration asked for an absurd buffer.
    static constexpr uint64_t kMaxLoadBuffer = 64ull * 1024 * 1024;

    SaveContentSource(IContentCreator* creator, ZUN::CEngine* engine);
    ~SaveContentSource() override;

    // The layer the flows run on (the game's one layer when not set).
    void SetLayer(SaveSystem::SaveSystemLayer* layer) { m_pLayer = layer; }

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void CountAndCreate(const ZUN::CObjectId& category, CountAndCreateOperation* operation) override;
    void Enumerate(const ZUN::CObjectId& category, const IndexedItems& items, EnumerationOperation* operation) override;
    void Load(const ZUN::CObjectId& category, ContentItem* item, LoadingOperation* operation) override;
    void Delete(const ZUN::CObjectId& category, ContentItem* item, DeleteOperation* operation) override;
    void Abort() override;
    void Reset() override;
    void Update(float seconds) override;
    bool IsBusy() const override;
    std::unique_ptr<ContentCategory> CreateCategory() override;

    // The save core's end of each request of the running flow (on the worker thread).
    void OnCoreOperationEnd(const SaveSystem::EResult* status) override;

    const SaveSystem::OperationHandle& GetHandle() const { return m_handle; }

private:
    enum class Running { kNone, kCount, kEnumerate, kLoad, kDelete };
    // A zeroed load buffer with the alignment the save core's readers like.
    struct AlignedBuffer {
        struct Free {
            void operator()(uint8_t* p) const;
        };
        std::unique_ptr<uint8_t, Free> data;
        uint64_t size = 0;
    };

    SaveSystem::SaveSystemLayer* Layer() const;
    bool Begin(const ZUN::CObjectId& category, BrowserOperation* operation, Running running);
    void StartFlow(const ZUN::CObjectId& flow, const char* instanceName);
    void HandleEntries();
    void HandleCountEntry(size_t position);
    void HandleEnumerationEntry(size_t position);
    AlignedBuffer* NewBuffer(std::vector<AlignedBuffer>& list, uint64_t bytes);
    ZUN::CObjectId EndResult() const;

    SaveSystem::SaveSystemLayer* m_pLayer = nullptr;
    SaveCategory* m_pCategory = nullptr;
    SaveSystem::OperationHandle m_handle;
    SubscriberHelper<SaveSystem::CoreOperationEndEvent> m_subscriber;
    SaveSystem::SelectableList m_results;
    std::vector<SaveSystem::BaseTargetBinder*> m_binders;
    BrowserOperation* m_pOperation = nullptr;
    Running m_eRunning = Running::kNone;
    size_t m_uiNextResult = 0;
    size_t m_uiNextReport = 0;
    std::vector<ZUN::CObjectId> m_headerIds;
    std::vector<std::string> m_names;
    IndexedItems m_enumItems;
    std::vector<bool> m_reported;
    ContentItem* m_pItem = nullptr;
    std::vector<ZUN::CObjectId> m_boundIds;
    std::vector<AlignedBuffer> m_narrowBuffers;
    std::vector<AlignedBuffer> m_wideBuffers;
    std::vector<AlignedBuffer> m_rawBuffers;
    std::vector<std::unique_ptr<uint64_t>> m_rawByteCounts;
    std::vector<std::pair<void*, const ZUN::Metadata::Class*>> m_metadataObjects;
    // The flow to start again when the layer was running another flow at the start.
    ZUN::CObjectId m_startFlow;
    std::string m_startInstance;
    bool m_bStartInstance = false;
    std::atomic<bool> m_bFlowRunning{false};
    std::atomic<bool> m_bInvalidated{false};
};
