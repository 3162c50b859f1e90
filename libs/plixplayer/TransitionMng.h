// A movie's pending transitions (button actions, the movie's end, view requests). Their
// queue and behaviour come with the transitions' own logic; here a movie has none pending.
#pragma once
#include <cstdint>
#include <vector>

class CXR_ZPlacedObj;

// What a transition names: its kind (40 button action, 60 button action queued by a view,
// 100 movie end or view request) and the object it came from.
struct CXR_ZTransitionRecord {
    const char* name = nullptr;
    int32_t kind = 0;
    CXR_ZPlacedObj* object = nullptr;
};

class CXR_ZTransitionMng {
public:
    static constexpr int32_t kMovieEnd = 100;
    static constexpr int32_t kButtonAction = 40;

    bool HasCurrent() const { return false; }
    const CXR_ZTransitionRecord* GetCurrent() const { return nullptr; }
    void Frame(float dt) {}
    void Clear() { m_aAdded.clear(); }
    // A transition asked for (a released button's, kind 40, named after the button); kept
    // for the transitions' own logic.
    void AddTransition(const char* name, int32_t kind, CXR_ZPlacedObj* object) { m_aAdded.push_back({name, kind, object}); }
    const std::vector<CXR_ZTransitionRecord>& GetAdded() const { return m_aAdded; }

private:
    std::vector<CXR_ZTransitionRecord> m_aAdded;
};
