// Items filed in groups by key (tracked resources by resource type), each group kept in
// id order, with observers per group and of the whole organizer told of every addition,
// removal and failed creation.
#pragma once
#include <algorithm>
#include <vector>

#include "game3d/resources/ResourceId.h"
#include "game3d/resources/ResourceParams.h"

namespace ResourceManagement {

template <typename TItem>
class GroupOrganizer {
public:
    // Told in registration order; for an addition or a removal the group's observers come
    // first, for a failed creation the organizer's.
    class GroupObserver {
    public:
        virtual ~GroupObserver() = default;
        virtual void OnItemAdded(const ZUN::CObjectId& group, const ResourceId& id) { (void)group, (void)id; }
        virtual void OnItemRemoved(const ZUN::CObjectId& group, const ResourceId& id) { (void)group, (void)id; }
        virtual void OnCreationFailed(const ZUN::CObjectId& group, const ResourceParams& request)
        {
            (void)group, (void)request;
        }
    };

    struct Group {
        ZUN::CObjectId key;
        std::vector<TItem> items; // by resource id
        std::vector<GroupObserver*> observers;
    };

    // The group is made when missing; the same observer twice for one group is refused.
    bool AddGroupObserver(const ZUN::CObjectId& key, GroupObserver* observer)
    {
        if (!observer) return false;
        Group& g = GetOrCreate(key);
        if (std::find(g.observers.begin(), g.observers.end(), observer) != g.observers.end()) return false;
        g.observers.push_back(observer);
        return true;
    }
    bool RemoveGroupObserver(const ZUN::CObjectId& key, GroupObserver* observer)
    {
        Group* g = FindGroup(key);
        if (!g) return false;
        auto it = std::find(g->observers.begin(), g->observers.end(), observer);
        if (it == g->observers.end()) return false;
        g->observers.erase(it);
        return true;
    }
    bool AddObserver(GroupObserver* observer)
    {
        if (!observer || std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            return false;
        m_observers.push_back(observer);
        return true;
    }
    bool RemoveObserver(GroupObserver* observer)
    {
        auto it = std::find(m_observers.begin(), m_observers.end(), observer);
        if (it == m_observers.end()) return false;
        m_observers.erase(it);
        return true;
    }

    Group* FindGroup(const ZUN::CObjectId& key)
    {
        for (Group& g : m_groups)
            if (g.key == key) return &g;
        return nullptr;
    }
    Group& GetOrCreate(const ZUN::CObjectId& key)
    {
        if (Group* g = FindGroup(key)) return *g;
        m_groups.push_back(Group{key, {}, {}});
        return m_groups.back();
    }
    TItem* FindItem(const ZUN::CObjectId& key, const ZUN::CObjectId& id)
    {
        Group* g = FindGroup(key);
        if (!g) return nullptr;
        auto it = LowerBound(*g, id);
        return it != g->items.end() && it->id.id == id ? &*it : nullptr;
    }
    // Files the item (one per id in a group; a second is refused) and tells the observers.
    bool AddItem(const ZUN::CObjectId& key, TItem item)
    {
        Group& g = GetOrCreate(key);
        auto it = LowerBound(g, item.id.id);
        if (it != g.items.end() && it->id.id == item.id.id) return false;
        const ResourceId id = item.id;
        g.items.insert(it, std::move(item));
        Tell(key, [&](GroupObserver* o) { o->OnItemAdded(key, id); }, true);
        return true;
    }
    bool RemoveItem(const ZUN::CObjectId& key, const ZUN::CObjectId& id)
    {
        Group* g = FindGroup(key);
        if (!g) return false;
        auto it = LowerBound(*g, id);
        if (it == g->items.end() || it->id.id != id) return false;
        const ResourceId removed = it->id;
        g->items.erase(it);
        Tell(key, [&](GroupObserver* o) { o->OnItemRemoved(key, removed); }, true);
        return true;
    }
    void NotifyFailed(const ZUN::CObjectId& key, const ResourceParams& request)
    {
        Tell(key, [&](GroupObserver* o) { o->OnCreationFailed(key, request); }, false);
    }
    std::vector<Group>& GetGroups() { return m_groups; }

private:
    static typename std::vector<TItem>::iterator LowerBound(Group& g, const ZUN::CObjectId& id)
    {
        return std::lower_bound(g.items.begin(), g.items.end(), id,
                                [](const TItem& item, const ZUN::CObjectId& key) { return item.id.id < key; });
    }
    template <typename F>
    void Tell(const ZUN::CObjectId& key, F tell, bool groupFirst)
    {
        // Copies: an observer may register or leave while being told.
        std::vector<GroupObserver*> group;
        if (Group* g = FindGroup(key)) group = g->observers;
        const std::vector<GroupObserver*> all = m_observers;
        const auto& first = groupFirst ? group : all;
        const auto& second = groupFirst ? all : group;
        for (GroupObserver* o : first) tell(o);
        for (GroupObserver* o : second) tell(o);
    }

    std::vector<Group> m_groups;
    std::vector<GroupObserver*> m_observers;
};

} // namespace ResourceManagement
