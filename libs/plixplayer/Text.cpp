// Static text characters.
#include "libs/plixplayer/Text.h"

#include "libs/plixplayer/Font.h"

CXR_ZText::~CXR_ZText()
{
    for (Record& r : m_aRecords)
        if (r.font) r.font->Release();
}
