// Announcing a start-up object: the listeners hear it in order while it is reachable by its
// name, the name is free (or back with its owner) afterwards, a null object is only heard.
#include "game/flow/program/ObjectAnnouncer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/genericlib/MetadataRegistryContext.h"

namespace object_announcer_test {

// Records what a listener can see while an object is being announced. Each Heard appends its tag,
// the name and the result of a registry lookup to a log the test owns, so one vector of strings
// shows both the order of the listeners and what the name led to during the call. The registry is
// shared by the whole process, so a test that registers a name itself unregisters it at its end.
struct Heard : ObjectAnnouncer::Listener {
    Heard(std::vector<std::string>& log, const char* tag) : m_log(log), m_tag(tag) {}
    void OnObjectAnnounced(const char* name, ZUN::Metadata::Class*, void* object) override
    {
        // The lookup has to run inside the callback: once AnnounceObject returns, the name is free
        // or back with its owner. Comparing pObject with the announced pointer also tells this
        // object from an earlier owner's under the same name.
        const ZUN::RegistryBinding* bound = GetGlobalMetadataRegistry()->Find(name);
        m_log.push_back(m_tag + ":" + name + (bound && bound->pObject == object ? ":found" : ":not found"));
    }
    std::vector<std::string>& m_log;
    std::string m_tag;
};

TEST(ObjectAnnouncer, ListenersHearTheObjectInOrderWhileItsNameFindsIt)
{
    std::vector<std::string> log;
    Heard first(log, "first"), second(log, "second");
    ObjectAnnouncer announcer;
    EXPECT_TRUE(announcer.AddListener(&first));
    EXPECT_TRUE(announcer.AddListener(&second));
    EXPECT_FALSE(announcer.AddListener(&first)) << "heard once";
    EXPECT_FALSE(announcer.AddListener(nullptr));

    int object = 5;
    announcer.AnnounceObject("Announced.Test", nullptr, &object);
    EXPECT_EQ(log, (std::vector<std::string>{"first:Announced.Test:found", "second:Announced.Test:found"}));
    EXPECT_EQ(GetGlobalMetadataRegistry()->Find("Announced.Test"), nullptr) << "the name is free again";

    // A null object is heard and never bound.
    log.clear();
    announcer.RemoveListener(&first);
    announcer.AnnounceObject("Announced.Null", nullptr, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"second:Announced.Null:not found"}));
}

TEST(ObjectAnnouncer, ANameAlreadyPublishedGoesBackToItsOwner)
{
    std::vector<std::string> log;
    Heard listener(log, "l");
    ObjectAnnouncer announcer;
    announcer.AddListener(&listener);
    int owners = 1, announced = 2;
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    // Published under flags 0 before the announcement, so Find must give &announced during the
    // call and &owners after it.
    registry->Register("Announced.Owned", ZUN::MetadataObjectRef{&owners, nullptr}, 0);
    announcer.AnnounceObject("Announced.Owned", nullptr, &announced);
    EXPECT_EQ(log, (std::vector<std::string>{"l:Announced.Owned:found"}));
    const ZUN::RegistryBinding* bound = registry->Find("Announced.Owned");
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->pObject, &owners);
    registry->Unregister("Announced.Owned");
}

} // namespace object_announcer_test
