// The sample game's database, opponents and car set-ups for benchmarks that run events
// (QEL_SAMPLE_FILES names the sample's files). Null when any of them cannot be read.
#pragma once

#include <string>

#include "game/components/SettingsPropertiesCatalog.h"
#include "game/gamedata/results/Opponents.h"
#include "libs/db/Database.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

inline DB::Database* LoadSampleGameData()
{
    ZUN::SetInstallRoot("/");
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    const std::string files = std::string(QEL_SAMPLE_FILES).substr(1);
    DB::Database* db = DB::LoadGameDatabase((files + "Data/DB/").c_str(), files.c_str());
    ZUN::TString error;
    if (!db || !GameData::Opponents::GetInstance()->LoadFile((files + "Data/OpponentsConfig.xml").c_str(), &error) ||
        !SettingsPropertiesCatalog::GetInstance()->Load((files + "Data/Physics/BoxSettings.xml").c_str()))
        return nullptr;
    return db;
}
