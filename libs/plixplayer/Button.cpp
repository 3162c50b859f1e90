// Button characters give their action templates back to the movie's pool.
#include "libs/plixplayer/Button.h"

#include "libs/plixplayer/Action.h"
#include "libs/plixplayer/FlashFile.h"

CXR_ZButton::~CXR_ZButton()
{
    CXR_ZFlashFile* movie = GetMovie();
    auto release = [movie](CXR_ZAction* a) {
        while (a) a = movie ? a->Release(movie) : nullptr;
    };
    release(m_pActions);
    for (CondAction& c : m_aCondActions) release(c.actions);
}
