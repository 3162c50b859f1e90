// The online service's session record, shared by its owner, its jobs and the service
// thread: game identity, account, login results, the last error. What both threads read
// and write without a lock is atomic.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace GameSpy {

// The last recorded failure: category 1 login, 2 server search, 3 running session;
// (0, 0) none.
struct SGS_Error {
    int32_t category = 0;
    int32_t code = 0;
};

// One reported key's value: type 1 integer (the low 32 bits), 2 text, 3 64-bit integer.
struct SGS_ReportValue {
    int32_t type = 1;
    int64_t value = 0;
    std::string text; // at most 64 characters
};

struct SGS_ServiceData {
    char gameName[257] = {};
    char secretKey[8] = {};
    int32_t gameId = 0;
    int32_t productId = 0;
    uint32_t versionWord = 0;
    int32_t distributionId = 0;
    // Copied by the login; the password is wiped once the login job has sent it.
    char nick[31] = {};
    char email[51] = {};
    char password[31] = {};
    char loginTicket[25] = {};
    std::atomic<bool> hasTicket{false};
    uint64_t localUniqueId = 0;
    std::atomic<uint64_t> profileId{0};
    // 1 presence login only, 3 full login (with the authentication certificate).
    std::atomic<int32_t> loginKind{3};
    std::atomic<bool> serviceAvailable{false};
    bool presenceConnected = false;
    uint8_t loginCertificate[896] = {};
    uint8_t loginPrivateData[536] = {};
    std::atomic<bool> hasCertificate{false};

    // The error pair: the code is written before the category, and readers look at the
    // category first, so a category seen non-zero comes with its code.
    std::atomic<int32_t> errorCategory{0};
    std::atomic<int32_t> errorCode{0};

    // Reported keys: names in ascending order to ids, ids to values; the data lock guards
    // the values and the change flag.
    std::map<std::string, int32_t> keyNames;
    std::map<int32_t, SGS_ReportValue> keyValues;
    std::mutex dataLock;
    int32_t nextKeyId = 50;
    bool keysChanged = false;
    uint16_t port = 0;
    // The last NAT cookie sent.
    std::atomic<int32_t> natCookie{0};

    void RecordError(int32_t category, int32_t code)
    {
        errorCode.store(code);
        errorCategory.store(category);
    }
    SGS_Error LastError() const { return {errorCategory.load(), errorCode.load()}; }
};

} // namespace GameSpy
