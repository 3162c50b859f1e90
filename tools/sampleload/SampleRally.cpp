// Reflection of the sample rally records: member names are the keys of the XML file.
#include "tools/sampleload/SampleRally.h"

ZUN_METADATA_DEFINE(SampleStage, "SampleStage")
{
    c.Member("Name", &SampleStage::m_sName).Identifier();
    c.Member("Length", &SampleStage::m_fLength);
    c.Member("Surface", &SampleStage::m_aSurface);
    c.Member("Splits", &SampleStage::m_iSplits);
    c.Member("Title", &SampleStage::m_oTitle);
}

ZUN_METADATA_DEFINE(SampleRally, "SampleRally")
{
    c.Member("Name", &SampleRally::m_sName);
    c.Member("Country", &SampleRally::m_sCountry);
    c.Member("Caption", &SampleRally::m_oCaption);
    c.Member("Stages", &SampleRally::m_aStages);
    c.Member("Longest", &SampleRally::m_pLongest);
}
