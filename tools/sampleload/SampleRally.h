// The records of the sample installation's rally file ("Data\Sample\Rally.xml"): a small
// reflected structure that the metadata loader fills from the file's binary image.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/text/TextEntry.h"
#include "platform/engine/String.h"

struct SampleStage {
    ZUN::TString m_sName;
    float m_fLength = 0.0f;                          // km
    ZUN::CGrowableArray<ZUN::TString> m_aSurface;    // one or more surfaces
    int32_t m_iSplits = 0;
    TextLib::TextEntry m_oTitle;
    ZUN_METADATA_DECLARE(SampleStage);
};

struct SampleRally {
    ZUN::TString m_sName;
    ZUN::TString m_sCountry;
    TextLib::TextEntry m_oCaption;
    ZUN::CGrowableArray<SampleStage> m_aStages;
    SampleStage* m_pLongest = nullptr; // a stage of the same file, named by its "Name"
    ZUN_METADATA_DECLARE(SampleRally);
};
