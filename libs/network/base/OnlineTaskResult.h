// What an online task reports: {0, 0} success, {0, code} an outcome of its own, {1, code} a
// result passed on from another party. The default is {0, 1}.
#pragma once
#include <cstdint>

class OnlineTaskResult {
public:
    OnlineTaskResult() = default;
    explicit OnlineTaskResult(int32_t code) : m_iCode(code) {}
    OnlineTaskResult(int32_t source, int32_t code) : m_iSource(source), m_iCode(code) {}
    int32_t GetSource() const { return m_iSource; }
    int32_t GetCode() const { return m_iCode; }
    bool IsSourceZero() const { return m_iSource == 0; }
    bool operator==(const OnlineTaskResult&) const = default;

private:
    int32_t m_iSource = 0;
    int32_t m_iCode = 1;
};
