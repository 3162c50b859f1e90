#include "libs/db/RemotePictureState.h"

namespace DB {

void RemotePictureState::Reset()
{
    m_wszHomePage.clear();
}

} // namespace DB
