// Reading a team of "DB_Teams.xml" with its liveries.
#include "libs/db/Team.h"

#include "libs/db/XmlRecordReaders.h"

namespace DB {

// Builds a team from its XML element: the team reads its own fields and appends one owned livery
// record per "Livery" child, which then reads its driver, icon and graphic livery itself.
void TeamLivery::LoadFromXml(const CXR_XmlElement* element)
{
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadIdIfNamed(&m_oPilot, c, u"Pilot") || XmlReadStringIfNamed(&m_szIcon, c, u"Icon") ||
            XmlReadIdIfNamed(&m_oGFXLivery, c, u"GFXLivery");
    });
}

Team::~Team()
{
    // The team owns its liveries, so pointers handed out by GetLivery end with it.
    for (TeamLivery* l : m_aLiveries) MemDeleteObject(l);
}

void Team::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        if (XmlReadIntIfNamed(&m_iTeamId, c, u"TeamId") || XmlReadIdIfNamed(&m_oQELVehicle, c, u"QELVehicle")) return;
        // A livery is a nested record; the return keeps it from the plain field readers below.
        if (XmlIsNamed(c, u"Livery")) {
            AppendNewRecord(m_aLiveries, c);
            return;
        }
        XmlReadTextEntryIfNamed(&m_Text, c, u"Text") || XmlReadStringIfNamed(&m_szTextureSet, c, u"TextureSet");
    });
}

} // namespace DB
