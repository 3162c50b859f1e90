// Clearing memory that held a secret (an account's password or address) so that the
// compiler cannot drop the clearing as a store nobody reads.
#pragma once
#include <cstddef>

namespace ZUN {

void SecureWipe(void* data, size_t size);

} // namespace ZUN
