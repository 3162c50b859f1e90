// One movie opened by the program for a purpose of its own (a dialog, an overprint): the
// player it plays on, the movie's key and, through them, the movie and its view while they
// live. The slot never owns the movie: the player closes it when its timeline ends.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "libs/genericlib/ObjectId.h"

class CXR_ZFlashFile;
class CXR_ZPlayer;
class CXR_ZView;
// As the player declares it.
using CXR_ZViewFactory = std::function<CXR_ZView*(CXR_ZFlashFile* movie, const char* name)>;

class PlixMovieSlot {
public:
    // Forgets the movie (it plays on).
    void Clear();
    void SetPlayer(CXR_ZPlayer* player) { m_pPlayer = player; }
    CXR_ZPlayer* GetPlayer() const { return m_pPlayer; }
    // Opens the movie on the slot's player at that layer and position, in that render
    // section, handing the flag to its view; false (the reason in GetLastError) when the
    // slot has no player or the movie does not open. The view is made by `factory` when one
    // is given, else by the player's own.
    bool Load(const char* name, int32_t layerType, int32_t layerPosition, int32_t playerFlag,
              const ZUN::CObjectId& renderSection = ZUN::CObjectId(), bool wantsFocus = true,
              const CXR_ZViewFactory& factory = {});
    // Closes the movie (and so its view) when it is still open; the slot forgets it.
    void Unload();
    // Null once the movie has closed.
    CXR_ZFlashFile* GetMovie() const;
    CXR_ZView* GetView() const;
    int32_t GetKey() const { return m_iKey; }
    const std::string& GetName() const { return m_sName; }
    const std::string& GetLastError() const { return m_sError; }

private:
    CXR_ZPlayer* m_pPlayer = nullptr;
    int32_t m_iKey = 0;
    std::string m_sName;
    std::string m_sError;
};
