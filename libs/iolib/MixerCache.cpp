// The read cache of an open archive.
#include "libs/iolib/MixerCache.h"

void CMixerCache::Attach(IFileWrapper* source)
{
    CAbsMixerCache::Attach(source);
    m_sourceSize = source ? source->Size() : 0;
}
