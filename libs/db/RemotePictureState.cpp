#include "libs/db/RemotePictureState.h"

namespace DB {

void RemotePictureState::Reset()
{
    m_bPhotosLoaded = false;
    m_iRecordLimit = -1;
    m_wszHomePage.clear();
}

} // namespace DB
