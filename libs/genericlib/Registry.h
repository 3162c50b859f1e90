// Class registries: one per base class, mapping a class id to the function that creates
// an object of that class. Source files that define creatable classes register them
// during static start-up; data then names classes by id.
#pragma once
#include <cstdint>
#include <map>

#include "libs/genericlib/Singleton.h"

namespace ZUN {

template <typename Base, typename Key = uint32_t>
class TRegistry : public TSingleton<TRegistry<Base, Key>> {
public:
    using Creator = Base* (*)();

    // Registers the creator; a key registered again replaces its creator.
    bool RegisterCreator(Key key, Creator creator)
    {
        m_creators[key] = creator;
        return true;
    }
    // The creator registered under the key, or null.
    Creator Find(Key key) const
    {
        auto it = m_creators.find(key);
        return it == m_creators.end() ? nullptr : it->second;
    }
    // A new object of the class registered under the key; null when none is or the
    // creator gave none.
    Base* Create(Key key) const
    {
        Creator c = Find(key);
        return c ? c() : nullptr;
    }
    size_t Count() const { return m_creators.size(); }

private:
    std::map<Key, Creator> m_creators;
};

// Registers `Derived` under `key` in the registry of `Base` from a static initialiser:
//   static ZUN::TRegistrar<Section, MySection> s_reg(0x1234);
template <typename Base, typename Derived, typename Key = uint32_t>
struct TRegistrar {
    explicit TRegistrar(Key key)
    {
        if (auto* r = TRegistry<Base, Key>::GetInstance())
            r->RegisterCreator(key, []() -> Base* { return MemNew<Derived>(); });
    }
};

} // namespace ZUN
