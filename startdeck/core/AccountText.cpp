// Account texts in clear, wiped when they are done with.
#include "startdeck/core/AccountText.h"

#include "platform/engine/SecureWipe.h"
#include "platform/engine/String.h"

#include <cstring>

namespace Startdeck {

AccountText& AccountText::operator=(const AccountText& other)
{
    if (this != &other) Assign(other.View());
    return *this;
}

void AccountText::Assign(std::string_view text)
{
    // The source may be this text's own bytes: move them first, then wipe what is left.
    const size_t n = ZUN::Utf8CutPoint(text, kMaxLength);
    if (n) std::memmove(m_bytes, text.data(), n);
    ZUN::SecureWipe(m_bytes + n, sizeof m_bytes - n);
    m_length = n;
}

void AccountText::Clear()
{
    ZUN::SecureWipe(m_bytes, sizeof m_bytes);
    m_length = 0;
}

} // namespace Startdeck
