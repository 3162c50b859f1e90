// The server-search job's steps.
#include "libs/network/service/GS_BrowserHelper.h"

#include "platform/onlinekit/OnlineKit.h"

namespace GameSpy {

namespace {

// A listed host's value of the named key; false when missing or empty.
bool ServerValue(const OnlineKit::ListedServer& server, const std::map<std::string, int32_t>& keyNames,
                 const char* name, std::string& value)
{
    const auto id = keyNames.find(name);
    if (id == keyNames.end()) return false;
    for (const auto& [key, text] : server.keys)
        if (key == uint32_t(id->second) && !text.empty()) {
            value = text;
            return true;
        }
    return false;
}

// Text order ignoring letter case (ASCII letters): <0, 0, >0.
int CompareIgnoringCase(const std::string& a, const std::string& b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
        if (x >= 'A' && x <= 'Z') x = x - 'A' + 'a';
        if (y >= 'A' && y <= 'Z') y = y - 'A' + 'a';
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

int32_t CGS_BrowserHelper::Start(const std::string& filter)
{
    const auto setFilter = [&] {
        std::lock_guard<std::mutex> hold(m_resultsLock);
        m_filter = filter.substr(0, 1024);
    };
    int32_t state = m_state.load();
    // A search that ended after its cancel: its results are not wanted, and the service
    // thread no longer touches it.
    if ((state == Complete || state == Failed) && m_cancel.load()) {
        setFilter();
        if (m_state.compare_exchange_strong(state, UpdateRequested)) {
            m_cancel = false;
            m_restart = false;
            return 1;
        }
    }
    // A cancelled search the service thread has not wound down yet: it begins the new one
    // once the old one is halted.
    if ((state == UpdateRequested || state == Updating) && m_cancel.load()) {
        setFilter();
        m_restart = true;
        m_cancel = false;
        return 1;
    }
    if (state != Idle) {
        m_data.RecordError(2, 1);
        return 2;
    }
    setFilter();
    m_cancel = false;
    m_restart = false;
    m_state = UpdateRequested;
    return 1;
}

int32_t CGS_BrowserHelper::GetDoneState() const
{
    const int32_t s = m_state.load();
    if (s == Idle || s == Complete) return 0;
    return s == UpdateRequested || s == Updating ? 1 : 2;
}

int32_t CGS_BrowserHelper::TakeResults(SGS_ServerList& consumer)
{
    if (GetDoneState() == 1) {
        m_data.RecordError(2, 1);
        return 2;
    }
    std::lock_guard<std::mutex> hold(m_resultsLock);
    m_results.swap(consumer);
    return 0;
}

void CGS_BrowserHelper::DestroyBrowser()
{
    m_kit.BrowserHalt();
    m_state = Idle;
}

bool CGS_BrowserHelper::AcceptAddedServer(SGS_ServerList& list, const OnlineKit::ListedServer& server,
                                          const std::map<std::string, int32_t>& keyNames)
{
    std::string name, time;
    if (!ServerValue(server, keyNames, "hostname", name)) return false;
    if (!ServerValue(server, keyNames, "roomtime", time)) return true;
    for (auto it = list.begin(); it != list.end(); ++it) {
        std::string listedName, listedTime;
        if (!ServerValue(*it, keyNames, "hostname", listedName) || CompareIgnoringCase(listedName, name) != 0)
            continue;
        ServerValue(*it, keyNames, "roomtime", listedTime);
        if (CompareIgnoringCase(time, listedTime) < 0) return false;
        list.erase(it);
        return true;
    }
    return true;
}

int32_t CGS_BrowserHelper::BeginUpdate()
{
    {
        std::lock_guard<std::mutex> hold(m_resultsLock);
        m_results.clear();
    }
    std::vector<uint32_t> fields;
    for (const auto& entry : m_data.keyNames) fields.push_back(uint32_t(entry.second));
    std::string filter;
    {
        std::lock_guard<std::mutex> hold(m_resultsLock);
        filter = m_filter;
    }
    m_kit.BrowserHalt();
    const int started = m_kit.ListUpdate(
        fields, filter,
        [this](const OnlineKit::ListedServer& server) {
            std::lock_guard<std::mutex> hold(m_resultsLock);
            if (m_state.load() != Updating) return;
            if (AcceptAddedServer(m_results, server, m_data.keyNames)) m_results.push_back(server);
        },
        [this](bool completed, const std::string&) {
            if (completed)
                Leave(Complete);
            else if (Leave(Failed))
                m_data.RecordError(2, 1);
        });
    if (started != 0) {
        // The kit could not reach the master server.
        m_data.RecordError(2, 0);
        return Failed;
    }
    return Updating;
}

bool CGS_BrowserHelper::Leave(int32_t next)
{
    int32_t expected = Updating;
    return m_state.compare_exchange_strong(expected, next);
}

void CGS_BrowserHelper::Think()
{
    switch (m_state.load()) {
    case UpdateRequested: {
        // The main thread may finish the search meanwhile (state 0): that choice stands.
        int32_t expected = UpdateRequested;
        m_restart = false;
        m_state.compare_exchange_strong(expected, BeginUpdate());
        break;
    }
    case Updating:
        // A new search asked after a cancel: the running update is halted and the new one
        // begins; the halted one's late replies are not its own.
        if (m_restart.exchange(false)) {
            m_cancel = false;
            int32_t expected = Updating;
            m_state.compare_exchange_strong(expected, BeginUpdate());
            break;
        }
        if (m_cancel.exchange(false)) {
            m_kit.BrowserHalt();
            if (m_restart.exchange(false)) {
                int32_t expected = Updating;
                m_state.compare_exchange_strong(expected, BeginUpdate());
            } else {
                Leave(Idle);
            }
            break;
        }
        if (!m_kit.Connected()) {
            if (Leave(Failed)) m_data.RecordError(2, 0);
            break;
        }
        m_kit.BrowserThink();
        break;
    default:
        break;
    }
}

} // namespace GameSpy
