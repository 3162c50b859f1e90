// One request of a browsing session (count, load previews, load, delete, a page's own task):
// queued, started when the source is free, and ended exactly once with a result code.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/TypeDescriptor.h"

class ContentSource;
class IBrowserUser;
class IBrowserOperationCommunication;

class BrowserOperation {
public:
    static constexpr ZUN::TypeDescriptor kType{"BrowserOperation", nullptr};

    BrowserOperation(ContentSource* source, IBrowserUser* user, IBrowserOperationCommunication* session, uint64_t id)
        : m_pSource(source), m_pUser(user), m_pSession(session), m_uiId(id)
    {
    }
    BrowserOperation(const BrowserOperation&) = delete;
    BrowserOperation& operator=(const BrowserOperation&) = delete;

    virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const { return &kType; }
    virtual ~BrowserOperation() = default;
    // Stores the result and tells the session, which may destroy the operation during the
    // call. A second finish is ignored.
    virtual void Finish(const ZUN::CObjectId& result);
    virtual void Update(float /*seconds*/) {}
    virtual void Start() = 0;

    // Both stop the source's work on it; a cancelled operation reports nothing to the page,
    // a stale one still reports what arrives.
    void Cancel();
    void MarkStale();

    bool IsFinished() const { return m_bFinished; }
    bool IsCancelled() const { return m_bCancelled; }
    bool IsStale() const { return m_bStale; }
    uint64_t GetId() const { return m_uiId; }
    const ZUN::CObjectId& GetResult() const { return m_result; }
    ContentSource* GetSource() const { return m_pSource; }
    IBrowserUser* GetUser() const { return m_pUser; }
    IBrowserOperationCommunication* GetSession() const { return m_pSession; }
    bool IsOfType(const ZUN::TypeDescriptor& type) const { return GetTypeDescriptor()->GetId() == type.GetId(); }

protected:
    // The finish common to every kind: the last thing a Finish override does.
    void FinishBase(const ZUN::CObjectId& result);

private:
    ContentSource* m_pSource;
    IBrowserUser* m_pUser;
    IBrowserOperationCommunication* m_pSession;
    bool m_bFinished = false;
    bool m_bCancelled = false;
    bool m_bStale = false;
    uint64_t m_uiId;
    ZUN::CObjectId m_result;
};
