// A movie's pending transitions: requests to leave the screen raised by clicked buttons
// (kind 40), by views and controllers for named actions (60) and by views and the movie's
// end (100). The movie's view, then the program-wide handler, say what each request is:
// nothing (0), something the view takes back when chosen (1), or an exit that plays the
// movie's exit animation first (2). Once a frame the request of the greatest kind is chosen.
#pragma once
#include <cstddef>
#include <cstdint>

class CXR_ZFlashFile;
class CXR_ZPlacedObj;
class CXR_ZCallbackInterface;
class CXR_ZDefaultTransitionBehaviour;

// At most this many requests wait at once.
constexpr int32_t XR_MAX_TRANSITION_PENDING = 20;

struct CXR_ZTransitionSlot {
    // Names are kept to 32 characters, and always terminated after them.
    static constexpr size_t kNameLength = 32;

    char name[kNameLength + 1] = {};
    int32_t kind = 0;
    CXR_ZPlacedObj* object = nullptr;
    bool used = false;
    int32_t result = -1;

    void Set(const char* name, int32_t kind, CXR_ZPlacedObj* object);
    // By object when the slot holds one, else by instance name; false for a null object.
    bool MatchesObject(const CXR_ZPlacedObj* object) const;
    bool MatchesInterface(const CXR_ZCallbackInterface* binding) const;
};

// True when `name` begins with `prefix` (ignoring case); the 1-based number after it, less
// one, goes to `index` when given ("BTN_3" with "BTN_": 2).
bool ParseIndexedName(const char* name, const char* prefix, size_t prefixLength, int32_t* index);

class CXR_ZTransitionMng {
public:
    // Kinds of requests; the greater wins.
    static constexpr int32_t kButtonKind = 40, kActionKind = 60, kViewKind = 100;
    static constexpr int32_t kMovieEnd = kViewKind;
    // Answers of views and handlers.
    static constexpr int32_t kNotHandled = -1, kNothing = 0, kTarget = 1, kExit = 2;

    explicit CXR_ZTransitionMng(CXR_ZFlashFile* movie);

    void Clear();
    void AddTransition(const char* name, int32_t kind, CXR_ZPlacedObj* object);
    void Frame(float dt);
    bool IsExitLabel(const char* label) const;
    bool HasCurrentExit() const { return m_iCurrentExit >= 0; }
    CXR_ZTransitionSlot* GetCurrentExit() { return HasCurrentExit() ? &m_aSlots[m_iCurrentExit] : nullptr; }
    void SetExitsAllowed(bool on) { m_bExitsAllowed = on; }
    int32_t GetPendingCount() const { return m_uiPending; }
    const CXR_ZTransitionSlot& GetSlot(int32_t index) const { return m_aSlots[index]; }
    CXR_ZDefaultTransitionBehaviour* GetBehaviour() const { return m_pBehaviour; }
    // The layer the page showing this movie gave its transitions (0 until set).
    void SetLayer(int32_t layer) { m_iLayer = layer; }
    int32_t GetLayer() const { return m_iLayer; }

private:
    CXR_ZTransitionSlot m_aSlots[XR_MAX_TRANSITION_PENDING];
    uint8_t m_uiPending = 0;
    bool m_bExitsAllowed = true;
    CXR_ZFlashFile* m_pMovie;
    int32_t m_iCurrentExit = -1;
    CXR_ZDefaultTransitionBehaviour* m_pBehaviour;
    int32_t m_iLayer = 0;
};
