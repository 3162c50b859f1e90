// One track's graphics entry: the scene file the race construction reads, the folder its
// files sit in and the kind of terrain it is dressed as.
#pragma once
#include <string>

#include "libs/genericlib/ObjectId.h"

class CTrackGfxZun {
public:
    CTrackGfxZun() = default;
    CTrackGfxZun(const ZUN::CObjectId& id, std::string idText, std::string sceneFile)
        : m_id(id), m_idText(std::move(idText)), m_sceneFile(std::move(sceneFile))
    {
    }

    const ZUN::CObjectId& GetId() const { return m_id; }
    const std::string& GetIdText() const { return m_idText; }
    // The track's scene description (".scn"), a data path.
    const std::string& GetSceneFile() const { return m_sceneFile; }
    const std::string& GetBasePath() const { return m_basePath; }
    void SetBasePath(std::string path) { m_basePath = std::move(path); }

private:
    ZUN::CObjectId m_id;
    std::string m_idText;
    std::string m_sceneFile;
    std::string m_basePath;
};
