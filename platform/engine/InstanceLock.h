// A claim that only one process of the user holds at a time: an exclusive advisory lock on a
// file, kept while the object lives and given up by the system when the process ends.
#pragma once
#include <string>

namespace ZUN {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result { Claimed, HeldElsewhere, Failed };

    // Opens (creating it owner-only when missing) and locks the file without waiting.
    // HeldElsewhere when another holder has it; Failed, with the reason, when the file cannot
    // be opened or locked. A lock already held by this object on that file is claimed again at
    // once; held on another file, that claim is given up once the new one is taken (and kept
    // when it cannot be): the answer is always about the file asked for.
    Result Claim(const std::string& path, std::string* error);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    std::string m_path;
};

} // namespace ZUN
