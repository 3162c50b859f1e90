// Base of objects that want to hear when a published object changes (the render library's
// parameter sets use it). The registry itself sends nothing; whoever subscribes a listener
// hands it a subscription, which the listener detaches itself from when it is destroyed.
#pragma once

namespace ZUN {

class CXR_MetadataRegistryListener;

// Where a listener is subscribed; Detach drops the listener from it.
class CXR_MetadataRegistrySubscription {
public:
    virtual void Detach(CXR_MetadataRegistryListener* listener) = 0;

protected:
    ~CXR_MetadataRegistrySubscription() = default;
};

class CXR_MetadataRegistryListener {
public:
    CXR_MetadataRegistryListener() = default;
    CXR_MetadataRegistryListener(const CXR_MetadataRegistryListener&) = delete;
    CXR_MetadataRegistryListener& operator=(const CXR_MetadataRegistryListener&) = delete;

    // The notifications; the base ignores them all.
    virtual void OnObjectChanged() {}
    virtual void OnObjectReloaded() {}
    virtual void OnBeginChanges() {}
    virtual void OnEndChanges() {}
    virtual void OnMemberChanged(const char* /*member*/) {}
    virtual void OnObjectReplaced(void* /*object*/) {}
    // Detaches from the subscription, when there is one.
    virtual ~CXR_MetadataRegistryListener();

    void SetSubscription(CXR_MetadataRegistrySubscription* subscription) { m_pSubscription = subscription; }
    CXR_MetadataRegistrySubscription* GetSubscription() const { return m_pSubscription; }

private:
    CXR_MetadataRegistrySubscription* m_pSubscription = nullptr;
};

} // namespace ZUN
