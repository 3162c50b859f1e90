// Readers of the academy's challenge records.
#include "libs/db/ChallengeRecords.h"

#include "libs/db/XmlRecordReaders.h"

namespace DB {

void RoutePoint::LoadFromXml(const CXR_XmlElement* element)
{
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // The || chain stops at the first reader that answers true, so one child element fills at
        // most one field. A field whose element is absent keeps its value, 0 in a fresh point.
        XmlReadFloatIfNamed(&m_fPosition, c, u"Position") ||
            XmlReadFloatIfNamed(&m_fLeftObjOffset, c, u"LeftObjOffset") ||
            XmlReadFloatIfNamed(&m_fRightObjOffset, c, u"RightObjOffset");
    });
}

void Challenge::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // The return leaves only this child's call, not LoadFromXml, so the walk goes on with the
        // next child. The two points are nested records that read their own children.
        if (XmlIsNamed(c, u"StartPoint")) return m_StartPoint.LoadFromXml(c);
        if (XmlIsNamed(c, u"EndPoint")) return m_EndPoint.LoadFromXml(c);
        // Nothing is reset first: without a Record or TimeToBeat element those stay at 0 in a new
        // challenge.
        XmlReadTextEntryIfNamed(&m_Name, c, u"Name") || XmlReadTextEntryIfNamed(&m_Description, c, u"Description") ||
            XmlReadIdIfNamed(&m_oRoster, c, u"Roster") || XmlReadIdIfNamed(&m_oTrack, c, u"Track") ||
            XmlReadIdIfNamed(&m_oDriver, c, u"Driver") || XmlReadStringIfNamed(&m_szGhostFile, c, u"GhostFile") ||
            XmlReadIdIfNamed(&m_oGhostDriver, c, u"GhostDriver") || XmlReadStringIfNamed(&m_szMapFile, c, u"MapFile") ||
            XmlReadStringIfNamed(&m_szMapTextureLib, c, u"MapTextureLib") ||
            XmlReadStringIfNamed(&m_szImagePreview, c, u"ImagePreview") ||
            XmlReadStringIfNamed(&m_szImagePreviewMenu, c, u"ImagePreviewMenu") ||
            XmlReadStringIfNamed(&m_szImagePreviewMenuIcon, c, u"ImagePreviewMenuIcon") ||
            XmlReadStringIfNamed(&m_szInitialStatus, c, u"InitialStatus") ||
            XmlReadFloatIfNamed(&m_fRecord, c, u"Record") || XmlReadFloatIfNamed(&m_fTimeToBeat, c, u"TimeToBeat") ||
            XmlReadIdIfNamed(&m_oDamageMultiplier, c, u"DamageMultiplier") ||
            XmlReadIntIfNamed(&m_iAvailableRewindEffects, c, u"AvailableRewindEffects");
    });
}

void ChallengeCategory::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // Challenge is the one element here that adds to an array, so it may be repeated: with
        // three of them GetChallengeAt answers for 0 to 2, and index 3 gives the shared empty id.
        // The array is not cleared first, so a second load into the same category adds to it.
        XmlReadTextEntryIfNamed(&m_Name, c, u"Name") || XmlReadStringIfNamed(&m_szIcon, c, u"Icon") ||
            XmlReadTextEntryIfNamed(&m_Description, c, u"Description") ||
            XmlReadTextEntryIfNamed(&m_LockedDescription, c, u"LockedDescription") ||
            XmlAppendIdIfNamed(&m_aChallenge, c, u"Challenge");
    });
}

} // namespace DB
