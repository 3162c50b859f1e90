#include "platform/motionkit/MotionKit.h"

#include <mutex>

namespace MotionKit {

namespace {
std::mutex s_lock;
Recording s_recording;
} // namespace

void Open(const char* applicationKey, uint32_t build)
{
    std::lock_guard<std::mutex> hold(s_lock);
    s_recording.open = true;
    s_recording.applicationKey = applicationKey ? applicationKey : "";
    s_recording.build = build;
    s_recording.calls.push_back("open");
}

void RegisterEvent(uint32_t event, uint32_t kind, const Field* fields, size_t count)
{
    std::lock_guard<std::mutex> hold(s_lock);
    Registration r;
    r.event = event;
    r.kind = kind;
    if (fields) r.fields.assign(fields, fields + count);
    s_recording.registrations.push_back(std::move(r));
    s_recording.calls.push_back("register");
}

void Initialise(int mode)
{
    std::lock_guard<std::mutex> hold(s_lock);
    s_recording.initialised = mode;
    s_recording.calls.push_back("initialise");
}

void Start()
{
    std::lock_guard<std::mutex> hold(s_lock);
    s_recording.calls.push_back("start");
}

void Stop()
{
    std::lock_guard<std::mutex> hold(s_lock);
    s_recording.calls.push_back("stop");
}

void Reset()
{
    std::lock_guard<std::mutex> hold(s_lock);
    s_recording.calls.push_back("reset");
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
    s_recording.posted.push_back(std::move(p));
    s_recording.calls.push_back("post");
}

void Terminate()
{
    std::lock_guard<std::mutex> hold(s_lock);
    s_recording.calls.push_back("terminate");
}

void Close()
{
    std::lock_guard<std::mutex> hold(s_lock);
    s_recording.open = false;
    s_recording.calls.push_back("close");
}

const Recording& GetRecording() { return s_recording; }

void ClearRecording()
{
    std::lock_guard<std::mutex> hold(s_lock);
    s_recording = Recording{};
}

} // namespace MotionKit
