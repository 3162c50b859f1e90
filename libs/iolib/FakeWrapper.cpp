// The shared placeholder wrapper of closed buffered files.
#include "libs/iolib/FakeWrapper.h"

CXR_FakeWrapper* CXR_FakeWrapper::GetInstance()
{
    static CXR_FakeWrapper s_fake;
    return &s_fake;
}
