// The wipe behind a call the optimiser must keep.
#include "platform/engine/SecureWipe.h"

#include <string.h>

namespace ZUN {

void SecureWipe(void* data, size_t size)
{
    if (data && size) ::explicit_bzero(data, size);
}

} // namespace ZUN
