// One entry of a dressing list: the id the game finds it by and the id text its file gave.
#pragma once
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

class CBasicGfxZunObj {
public:
    virtual ~CBasicGfxZunObj() = default;

    ZUN::CObjectId m_id; // the empty-name id while the file gave no key
    ZUN::TString m_szId;
};
