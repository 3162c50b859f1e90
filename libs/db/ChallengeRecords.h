// The academy: its challenges ("DB_Challenges.xml") and the categories that group them.
#pragma once
#include <cstdint>

#include "libs/db/TDataContentList.h"
#include "libs/text/TextEntry.h"

namespace DB {

// Where a challenge starts or ends along the stage, with the offsets of its markers.
struct RoutePoint {
    void LoadFromXml(const CXR_XmlElement* element);
    float m_fPosition = 0.0f;
    float m_fLeftObjOffset = 0.0f;
    float m_fRightObjOffset = 0.0f;
};

class Challenge {
public:
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }

    ZUN::CObjectId m_oId;
    TextLib::TextEntry m_Name;
    TextLib::TextEntry m_Description;
    ZUN::CObjectId m_oRoster;
    ZUN::CObjectId m_oTrack;
    ZUN::CObjectId m_oDriver;
    ZUN::TString m_szGhostFile;
    ZUN::CObjectId m_oGhostDriver;
    RoutePoint m_StartPoint;
    RoutePoint m_EndPoint;
    ZUN::TString m_szMapFile;
    ZUN::TString m_szMapTextureLib;
    ZUN::TString m_szImagePreview;
    ZUN::TString m_szImagePreviewMenu;
    ZUN::TString m_szImagePreviewMenuIcon;
    ZUN::TString m_szInitialStatus;
    float m_fRecord = 0.0f;
    float m_fTimeToBeat = 0.0f;
    ZUN::CObjectId m_oDamageMultiplier;
    int32_t m_iAvailableRewindEffects = 0;
};

struct ChallengeCategory {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    TextLib::TextEntry m_Name;
    ZUN::TString m_szIcon;
    TextLib::TextEntry m_Description;
    // Shown while the category is locked.
    TextLib::TextEntry m_LockedDescription;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aChallenge;
    // Challenge i of the category; the shared empty id past the end.
    const ZUN::CObjectId& GetChallengeAt(size_t i) const
    {
        return i < m_aChallenge.Count() ? m_aChallenge[i] : GetSharedEmptyId();
    }
};

class ChallengeList : public TDataContentList<Challenge> {
public:
    ChallengeList() : TDataContentList(u"Challenge") {}
};
class ChallengeCategoryList : public TDataContentList<ChallengeCategory> {
public:
    ChallengeCategoryList() : TDataContentList(u"ChallengeCategory") {}
};

} // namespace DB
