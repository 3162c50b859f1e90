// An online account's text (nick, e-mail address or password) while it is in clear: held in
// place, never on the heap, and wiped whenever it is replaced or goes away.
#pragma once
#include <cstddef>
#include <string_view>

namespace Startdeck {

class AccountText {
public:
    static constexpr size_t kMaxLength = 50; // bytes of UTF-8

    AccountText() = default;
    // The text cut to 50 bytes at a character boundary.
    explicit AccountText(std::string_view text) { Assign(text); }
    AccountText(const AccountText& other) { Assign(other.View()); }
    AccountText& operator=(const AccountText& other);
    ~AccountText() { Clear(); }

    void Assign(std::string_view text);
    void Clear();

    std::string_view View() const { return std::string_view(m_bytes, m_length); }
    size_t size() const { return m_length; }
    bool empty() const { return m_length == 0; }

private:
    char m_bytes[kMaxLength + 1] = {};
    size_t m_length = 0;
};

} // namespace Startdeck
