// The reflection runtime: every structure that is loaded from XML, saved, bound to a menu
// page or published as a named object describes itself here, once, by its C++ members.
//
// Registering a structure (header, then one source file):
//
//   struct StageRecord : EventRecord {
//       int32_t m_iStageIndex = 0;                 // "GInt"
//       float m_fLength = 0.0f;                    // "GReal"
//       bool m_bNight = false;                     // "GBool"
//       uint64_t m_hWeather = 0;                   // "GUInt64"
//       ZUN::CObjectId m_oTrack;                   // "CObjectId"
//       char m_szName[64] = {};                    // text held in place, 64 with terminator
//       Surface m_eSurface = Surface::Gravel;      // enumeration (table via GetXmlEnum)
//       float m_fBestTime = 0.0f;                  // a float shown as a "Time"
//       ZUN::CGrowableArray<SplitRecord> m_aSplits; // growable array of reflected records
//       ZUN_METADATA_DECLARE(StageRecord);
//   };
//
//   ZUN_METADATA_DEFINE(StageRecord, "GameData::StageRecord")
//   {
//       c.Parent<EventRecord>().StructId(ZUN::Hash64("StageRecord"));
//       c.Member("StageIndex", &StageRecord::m_iStageIndex).Identifier();
//       c.Member("Length", &StageRecord::m_fLength);
//       c.Member("Night", &StageRecord::m_bNight).NotSaved();
//       c.Member("Weather", &StageRecord::m_hWeather);
//       c.Member("Track", &StageRecord::m_oTrack);
//       c.Member("Name", &StageRecord::m_szName);
//       c.Member("Surface", &StageRecord::m_eSurface);
//       c.Member("BestTime", &StageRecord::m_fBestTime).Kind(ZUN::Metadata::kTypeTime);
//       c.Member("Splits", &StageRecord::m_aSplits);
//       c.Action("OnPostLoad", &StageRecord::OnPostLoad);
//   }
//
// The class is built at start-up and found by name (ZUN::Metadata::FindClass); members
// are found by exact name (Class::FindProperty) and read and written as text through
// their value class (Property::SetFromText, Property::GetText). A family root names its
// struct-id member (StructIdProperty("ClassID") with a Getter of the object's class id),
// so that an object described by the root resolves to its registered subclass.
#pragma once

#include "libs/genericlib/MetadataAccessors.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataClassRegistry.h"
#include "libs/genericlib/MetadataEnum.h"
#include "libs/genericlib/MetadataProperty.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/MetadataType.h"
#include "libs/genericlib/MetadataTypeHandler.h"
