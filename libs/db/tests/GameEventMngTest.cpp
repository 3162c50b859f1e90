// Game events: heard in attachment order with their data, which is reachable by the
// event's name for the length of the announcement only.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "libs/db/GameEventMng.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace GameEventTest {

// GameEventMng announces an event by name to its listeners and, when data comes with it, binds
// that data in the global metadata registry under the same name until the call ends. The tests
// attach Recorders through SubscriberHelper links and compare what each was handed with what the
// registry held at that moment. The registry belongs to the whole process, so a test that inserts
// a name also unregisters it, and checks for an unbound name rely on that.
struct PhotoRecord {
    int32_t m_iShots = 0;
    ZUN_METADATA_DECLARE(PhotoRecord);
};
// Gives PhotoRecord its metadata class. NotifyEvent called with only a PhotoRecord pointer hands
// this class to the listeners and to the binding.
ZUN_METADATA_DEFINE(PhotoRecord, "GameEventTest::PhotoRecord")
{
    c.Member("Shots", &PhotoRecord::m_iShots);
}

// Notes what it heard and what the registry held under the event's name at that moment.
class Recorder : public dblib::GameEventMng::Listener {
public:
    Recorder(const char* tag, std::vector<std::string>* log) : m_tag(tag), m_log(log) {}
    void OnGameEvent(const dblib::GameEventMng::Event& event) override
    {
        // Looked up inside the callback because the binding may be gone once NotifyEvent returns.
        // The fields keep copies of its two pointers, not the address of the binding.
        const ZUN::RegistryBinding* bound = GetGlobalMetadataRegistry()->Find(event.szName);
        heardData = event.pData;
        heardClass = event.pClass;
        boundObject = bound ? bound->pObject : nullptr;
        boundClass = bound ? bound->pClass : nullptr;
        m_log->push_back(m_tag + ":" + event.szName);
        // Thrown last, so the notes are complete even for an announcement that fails.
        if (throwOnEvent) throw std::runtime_error("listener failed");
    }
    void* heardData = nullptr;
    ZUN::Metadata::Class* heardClass = nullptr;
    void* boundObject = nullptr;
    ZUN::Metadata::Class* boundClass = nullptr;
    bool throwOnEvent = false;

private:
    std::string m_tag;
    // Not owned. Recorders of one test share the log, which is how the order between them shows.
    std::vector<std::string>* m_log;
};

} // namespace GameEventTest

using dblib::GameEventMng;
using GameEventTest::PhotoRecord;
using GameEventTest::Recorder;

TEST(GameEventMng, ListenersHearTheDataInAttachmentOrderWhileItIsBoundUnderTheEventName)
{
    GameEventMng events;
    std::vector<std::string> log;
    Recorder second("second", &log);
    Recorder first("first", &log);
    SubscriberHelper<GameEventMng::Listener> secondLink(&second);
    SubscriberHelper<GameEventMng::Listener> firstLink(&first);
    // The first listener is attached first although recorders and links were created the other way
    // round, so the order in the log can come only from the attachment.
    ASSERT_TRUE(firstLink.SetPublisher(&events.GetPublisher()));
    ASSERT_TRUE(secondLink.SetPublisher(&events.GetPublisher()));

    PhotoRecord photo;
    ZUN::Metadata::Class* photoClass = ZUN::Metadata::ClassOf<PhotoRecord>::Get();
    // Without this, a binding left by another test could pass for the one the event makes.
    ASSERT_EQ(GetGlobalMetadataRegistry()->Find("PHOTO_SAVED"), nullptr);
    events.NotifyEvent("PHOTO_SAVED", &photo);

    EXPECT_EQ(log, (std::vector<std::string>{"first:PHOTO_SAVED", "second:PHOTO_SAVED"}));
    for (const Recorder* r : {&first, &second}) {
        EXPECT_EQ(r->heardData, &photo);
        EXPECT_EQ(r->heardClass, photoClass);
        EXPECT_EQ(r->boundObject, &photo) << "bound by the event's name during the call";
        EXPECT_EQ(r->boundClass, photoClass);
    }
    EXPECT_EQ(GetGlobalMetadataRegistry()->Find("PHOTO_SAVED"), nullptr) << "and only then";

    // Without data nothing is bound, and nothing already bound is touched.
    PhotoRecord published;
    // Publishes an object under the name beforehand. An event without data must leave it there, so
    // the listeners hear null data yet still find &published in the registry.
    GetGlobalMetadataRegistry()->InsertObject("GameEventTest.Published", &published);
    log.clear();
    events.NotifyEvent("GameEventTest.Published", nullptr, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first:GameEventTest.Published", "second:GameEventTest.Published"}));
    EXPECT_EQ(first.heardData, nullptr);
    EXPECT_EQ(first.boundObject, &published);
    EXPECT_EQ(GetGlobalMetadataRegistry()->Find("GameEventTest.Published")->pObject, &published);
    // The entry points at a local object and has to go before that object does.
    EXPECT_TRUE(UnregisterGlobalRegistryEntry("GameEventTest.Published"));
}

TEST(GameEventMng, ANameAlreadyPublishedGetsItsObjectBackAfterTheEvent)
{
    GameEventMng events;
    std::vector<std::string> log;
    Recorder listener("l", &log);
    SubscriberHelper<GameEventMng::Listener> link(&listener);
    ASSERT_TRUE(link.SetPublisher(&events.GetPublisher()));

    PhotoRecord owned;
    PhotoRecord eventData;
    GetGlobalMetadataRegistry()->InsertObject("GameEventTest.Shared", &owned);
    events.NotifyEvent("GameEventTest.Shared", &eventData);
    // For the length of the event the name leads to the event's data, not to the owner's object.
    EXPECT_EQ(listener.boundObject, &eventData);
    const ZUN::RegistryBinding* after = GetGlobalMetadataRegistry()->Find("GameEventTest.Shared");
    ASSERT_NE(after, nullptr) << "the owner's object must not be lost to the event";
    EXPECT_EQ(after->pObject, &owned);

    // A listener that throws still leaves the registry as it was.
    listener.throwOnEvent = true;
    // Two cases of unwinding: a name that had an owner gets its object back, and a name that had
    // none ends up unbound. The exception itself still reaches the caller.
    EXPECT_THROW(events.NotifyEvent("GameEventTest.Shared", &eventData), std::runtime_error);
    EXPECT_EQ(GetGlobalMetadataRegistry()->Find("GameEventTest.Shared")->pObject, &owned);
    EXPECT_THROW(events.NotifyEvent("GameEventTest.Thrown", &eventData), std::runtime_error);
    EXPECT_EQ(GetGlobalMetadataRegistry()->Find("GameEventTest.Thrown"), nullptr);
    EXPECT_TRUE(UnregisterGlobalRegistryEntry("GameEventTest.Shared"));
}

TEST(GameEventMng, TheOneManagerStartsWithoutListenersAndRoomForEight)
{
    // This manager is shared by the process, so the count of zero below holds only while no other
    // test leaves a listener attached to it.
    GameEventMng* manager = GameEventMng::GetInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(GameEventMng::GetInstance(), manager);
    EXPECT_EQ(manager->GetPublisher().Count(), 0u);
    EXPECT_GE(manager->GetPublisher().Capacity(), GameEventMng::kListenerReserve);

    // Events with no listener go nowhere and leave no binding behind.
    PhotoRecord photo;
    manager->NotifyEvent("PHOTO_SAVED", &photo);
    EXPECT_EQ(GetGlobalMetadataRegistry()->Find("PHOTO_SAVED"), nullptr);
}
