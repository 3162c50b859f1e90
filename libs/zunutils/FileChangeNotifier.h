// Where objects that depend on files (the texture reloader) would hear that a file
// changed. The game watches no file, so nothing is ever delivered; handlers can still be
// made and destroyed, and unregister themselves as they go.
#pragma once
#include "libs/genericlib/Functor.h"
#include "libs/genericlib/Singleton.h"

class FileChangeNotifier : public ZUN::TSingleton<FileChangeNotifier> {
public:
    struct NotificationParams {
        const char* path = nullptr;
    };

    template <typename Owner>
    class NotificationHandler : public ZUN::GFunctor1<const NotificationParams> {
    public:
        ~NotificationHandler() override
        {
            if (FileChangeNotifier* notifier = FileChangeNotifier::GetInstance()) notifier->RemoveHandler(this);
        }
        void Call() override {}
        void operator()(const NotificationParams) override {}
        void SetArguments(const NotificationParams) override {}
    };

    // Nothing is registered, so there is nothing to take away.
    void RemoveHandler(ZUN::GFunctor1<const NotificationParams>* handler) { ++m_removals; }
    size_t GetRemovalCount() const { return m_removals; }

private:
    bool m_bWatching = false;
    size_t m_removals = 0;
};
