// The online manager's hold on the online overprint: the movie opened in the front render
// section of the UI player, the movie file and its `OLOverprint` view. The online game mode
// opens it when it starts and closes it when it ends; sessions, the lobby and the results
// pages reach the view through the manager.
#pragma once
#include <cstdint>
#include <string>

class CXR_ZFlashFile;
class CXR_ZPlayer;
class OLOverprint;

class OLOverprintHolder {
public:
    static constexpr const char* kMovieName = "Menu\\onlineoverprint.mwf";
    static constexpr const char* kRenderSection = "FRONT_RENDER_SECTION";
    // The layer and position the online game mode opens it at.
    static constexpr int32_t kLayer = 2;
    static constexpr int32_t kPosition = 0;

    // `player`: the UI player the movie opens in (none: the application's at each call).
    explicit OLOverprintHolder(CXR_ZPlayer* player = nullptr) : m_pPlayer(player) {}
    // An open movie is closed.
    ~OLOverprintHolder();
    OLOverprintHolder(const OLOverprintHolder&) = delete;
    OLOverprintHolder& operator=(const OLOverprintHolder&) = delete;

    // Opens the movie without focus at the layer and position, in the front render section,
    // binds a new `OLOverprint` view to it (the movie owns the view) and turns its stage
    // background off. A movie held
    // already is closed first. False, with the player's reason, when there is no player or
    // the movie cannot be opened: nothing is then held.
    bool Open(const char* name, int32_t layer, int32_t position, std::string* error = nullptr);
    // Closes the held movie (its view goes with it); nothing when none is held or the player
    // closed it already.
    void Close();

    bool IsOpen() const { return m_iKey != 0; }
    int32_t GetKey() const { return m_iKey; }
    CXR_ZFlashFile* GetMovie() const { return m_pMovie; }
    OLOverprint* GetView() const { return m_pView; }

private:
    CXR_ZPlayer* Player() const;

    CXR_ZPlayer* m_pPlayer;
    // The player the held movie is open in.
    CXR_ZPlayer* m_pOpenIn = nullptr;
    int32_t m_iKey = 0;
    CXR_ZFlashFile* m_pMovie = nullptr;
    OLOverprint* m_pView = nullptr;
};
