/*
 * Keeps one process-wide recording of the calls made to the kit, with copies of their arguments.
 * Each call takes the shared lock, updates its own part of the recording and then adds its name to
 * the call list. No call order is enforced: the list shows whatever order the caller used.
 */
#include "platform/motionkit/MotionKit.h"

#include <mutex>

namespace MotionKit {

namespace {
std::mutex s_lock;
Recording s_recording;

// Makes room before an append, so a list stays within the limit: at 4096 entries the oldest 2048
// go, and the append leaves 2049. Dropping half at a time spares a shift of the whole list on
// every post.
template <typename T>
void KeepLatest(std::vector<T>& list)
{
    if (list.size() >= kRecordLimit) list.erase(list.begin(), list.begin() + ptrdiff_t(kRecordLimit / 2));
}

// The caller must already hold s_lock; it is not recursive, so locking again here would hang.
void AddCall(const char* name)
{
    KeepLatest(s_recording.calls);
    s_recording.calls.push_back(name);
}
} // namespace

void Open(const char* applicationKey, uint32_t build)
{
    std::lock_guard<std::mutex> hold(s_lock);
    s_recording.open = true;
    // A std::string cannot be built from a null pointer, so null is stored as empty text.
    s_recording.applicationKey = applicationKey ? applicationKey : "";
    s_recording.build = build;
    AddCall("open");
}

void RegisterEvent(uint32_t event, uint32_t kind, const Field* fields, size_t count)
{
    std::lock_guard<std::mutex> hold(s_lock);
    Registration r;
    r.event = event;
    r.kind = kind;
    if (fields) r.fields.assign(fields, fields + count);
    s_recording.registrations.push_back(std::move(r));
    AddCall("register");
}

void Initialise(int mode)
{
    std::lock_guard<std::mutex> hold(s_lock);
    s_recording.initialised = mode;
    AddCall("initialise");
}

void Start()
{
    std::lock_guard<std::mutex> hold(s_lock);
    AddCall("start");
}

void Stop()
{
    std::lock_guard<std::mutex> hold(s_lock);
    AddCall("stop");
}

void Reset()
{
    std::lock_guard<std::mutex> hold(s_lock);
    AddCall("reset");
}

void PostEvent(uint32_t event, const void* record, size_t size)
{
    std::lock_guard<std::mutex> hold(s_lock);
    Posted p;
    p.event = event;
    if (record) {
        const uint8_t* bytes = static_cast<const uint8_t*>(record);
        p.bytes.assign(bytes, bytes + size);
    }
    KeepLatest(s_recording.posted);
    s_recording.posted.push_back(std::move(p));
    // Counts on when old records are dropped, so it can exceed posted.size().
    ++s_recording.postCount;
    AddCall("post");
}

void Terminate()
{
    std::lock_guard<std::mutex> hold(s_lock);
    AddCall("terminate");
}

void Close()
{
    std::lock_guard<std::mutex> hold(s_lock);
    s_recording.open = false;
    AddCall("close");
}

const Recording& GetRecording() { return s_recording; }

void ClearRecording()
{
    std::lock_guard<std::mutex> hold(s_lock);
    s_recording = Recording{};
}

} // namespace MotionKit
