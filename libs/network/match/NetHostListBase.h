// The matches one search found, in the order the search produced them.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace NET {

class CGS_NetHost;

class CNetHostListBase {
public:
    using Hosts = std::vector<CGS_NetHost*>;
    CNetHostListBase() = default;
    // The hosts are not deleted here: the owner applies its deletion through ForEach.
    virtual ~CNetHostListBase() = default;

    uint32_t GetCount() const { return uint32_t(m_aHosts.size()); }
    // Null outside the list.
    CGS_NetHost* GetHost(uint32_t index) const { return index < m_aHosts.size() ? m_aHosts[index] : nullptr; }
    Hosts::const_iterator begin() const { return m_aHosts.begin(); }
    Hosts::const_iterator end() const { return m_aHosts.end(); }
    void Append(CGS_NetHost* host) { m_aHosts.push_back(host); }
    void ForEach(const std::function<void(CGS_NetHost*)>& fn) const;

private:
    Hosts m_aHosts;
};

} // namespace NET
