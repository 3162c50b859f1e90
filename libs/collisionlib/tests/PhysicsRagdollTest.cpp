// Ragdolls imported from a serialised Bullet world, and the check that stands between
// the file and Bullet's parser.
#include <gtest/gtest.h>

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "PhysicsTestSupport.h"
#include "libs/collisionlib/BulletFileCheck.h"
#include "libs/collisionlib/Ragdoll.h"

TEST(PhysicsRagdoll, SerialisedRagdollPassesTheCheck)
{
    std::vector<uint8_t> file = PhysicsTest::MakeRagdollFile();
    ZUN::TString error;
    // The error text is streamed into the message, so a refused file says why.
    EXPECT_TRUE(Physics::BulletFileCheck::Check(file.data(), file.size(), &error)) << error;
    // The seed of the loader's fuzz corpus is made here when asked.
    if (const char* out = std::getenv("QEL_WRITE_RAGDOLL_SEED")) {
        std::ofstream f(out, std::ios::binary);
        // The stream is opened in binary mode because text mode could change newline bytes on some
        // platforms and spoil the file.
        f.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
}

namespace {

// Stands in for the game's file access: it checks the path the loader asks for, then serves the
// test copy. The check is an EXPECT because a fatal ASSERT cannot be used in a function that
// returns a value.
bool ReadTestData(const char* path, std::vector<uint8_t>& o_bytes)
{
    EXPECT_STREQ(path, "Data/Physics/ragdollData.bullet");
    std::ifstream f(QEL_TEST_DATA "/ragdollData.bullet", std::ios::binary);
    if (!f) return false;
    o_bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

bool ReadNothing(const char*, std::vector<uint8_t>&) { return false; }

struct RagdollWorld : PhysicsTest::TestWorld {
    // The reader is global and is used when CreateRagdoll runs, so installing it after the base
    // world is built is early enough. The destructor clears it so that the next test does not
    // inherit it.
    RagdollWorld() { Physics::SetRagdollFileReader(ReadTestData); }
    ~RagdollWorld() { Physics::SetRagdollFileReader(nullptr); }
};

} // namespace

TEST(PhysicsRagdoll, RagdollImportsFromTheInstallationFile)
{
    RagdollWorld t;
    int ragdoll = t.world->CreateRagdoll(&t);
    // Ragdolls are addressed by index, and the first one in a new world gets 0.
    ASSERT_EQ(ragdoll, 0);
    Physics::Ragdoll* r = t.world->GetRagdoll(ragdoll);
    EXPECT_EQ(r->GetBodyCount(), 3u);
    EXPECT_EQ(r->GetConstraintCount(), 2u);
    EXPECT_EQ(r->GetOwner(), &t);
    // Bones are found by their name without its two-character prefix; joints have no body.
    int pelvis = t.world->FindRagdollBody(ragdoll, "b_Pelvis");
    ASSERT_GE(pelvis, 0);
    // Both names come down to "Head" once two characters are dropped, so they must find the same
    // body.
    EXPECT_EQ(t.world->FindRagdollBody(ragdoll, "xxHead"), t.world->FindRagdollBody(ragdoll, "b_Head"));
    // Without its prefix this would be "Pelvis", which does have a body; -1 shows that the j_
    // prefix still counts.
    EXPECT_EQ(t.world->FindRagdollBody(ragdoll, "j_Pelvis"), -1);
    EXPECT_EQ(t.world->FindRagdollBody(ragdoll, "b_Tail"), -1);
    btRigidBody* body = r->GetBody(pelvis);
    EXPECT_EQ(body->getUserPointer(), nullptr);
    EXPECT_FLOAT_EQ(body->getLinearDamping(), 0.5f);
    // Nothing is in the world until it is added; then it is damped for play.
    int before = t.world->GetDynamicsWorld()->getNumCollisionObjects();
    t.world->AddRagdollBody(ragdoll, pelvis);
    EXPECT_EQ(t.world->GetDynamicsWorld()->getNumCollisionObjects(), before + 1);
    // Adding the body replaces the imported linear damping of 0.5 with 0.3, so values set before
    // the call do not last.
    EXPECT_FLOAT_EQ(body->getLinearDamping(), 0.3f);
    EXPECT_FLOAT_EQ(body->getAngularDamping(), 0.99f);
    // Constraints wait for their bodies: the other two are not in the world yet.
    t.world->AddRagdollConstraints(ragdoll);
    EXPECT_EQ(t.world->GetDynamicsWorld()->getNumConstraints(), 0);
    t.Step(1);
    // No constraint was added above, so this also checks that removing ones that are not in the
    // world does no harm. The second AddRagdollConstraints then finds all three bodies present.
    t.world->RemoveRagdollConstraints(ragdoll);
    for (int i = 0; i < 3; ++i)
        if (i != pelvis) t.world->AddRagdollBody(ragdoll, i);
    t.world->AddRagdollConstraints(ragdoll);
    EXPECT_EQ(t.world->GetDynamicsWorld()->getNumConstraints(), 2);
    t.Step(3);
    // The world takes the ragdoll's bodies and constraints out when it goes.
}

TEST(PhysicsRagdoll, BindingsAndBodyMatrices)
{
    RagdollWorld t;
    int ragdoll = t.world->CreateRagdoll(nullptr);
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    t.world->AddRagdollBinding(ragdoll, "Spine", m, {0, 1, 0});
    EXPECT_EQ(t.world->FindRagdollBinding(ragdoll, "Spine"), 0);
    // Binding names are matched with their case, and the whole name counts: no prefix is dropped
    // as for bodies.
    EXPECT_EQ(t.world->FindRagdollBinding(ragdoll, "spine"), -1);
    EXPECT_EQ(t.world->FindRagdollBinding(ragdoll, "Neck"), -1);
    int spine = t.world->FindRagdollBody(ragdoll, "b_Spine");
    ASSERT_GE(spine, 0);
    ZUN::GMatrix pose;
    D3DXMatrixRotationY(&pose, 0.5f);
    // Row 3 holds the translation in Direct3D's row-vector layout. Together with the turn about y,
    // this makes a transposed or half-copied matrix show up in the comparison below.
    pose.m[3][0] = 2.0f;
    pose.m[3][1] = 3.0f;
    t.world->SetRagdollBodyMatrix(ragdoll, spine, pose);
    ZUN::GMatrix back;
    t.world->GetRagdollBodyMatrix(ragdoll, spine, back);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(back.m[r][c], pose.m[r][c], 1e-5f) << r << c;
    // Indices that no find operation returned do nothing.
    t.world->AddRagdollBody(ragdoll, 99);
    t.world->AddRagdollBody(7, 0);
    EXPECT_EQ(t.world->FindRagdollBody(7, "b_Spine"), -1);
}

TEST(PhysicsRagdoll, MissingFileGivesARagdollWithoutBodies)
{
    PhysicsTest::TestWorld t;
    // Reading happens inside CreateRagdoll, so the reader is needed only around that call. The
    // ragdoll still gets a valid index, and callers see the missing file as an empty ragdoll whose
    // lookups give -1.
    Physics::SetRagdollFileReader(ReadNothing);
    int ragdoll = t.world->CreateRagdoll(nullptr);
    Physics::SetRagdollFileReader(nullptr);
    ASSERT_EQ(ragdoll, 0);
    EXPECT_EQ(t.world->GetRagdoll(ragdoll)->GetBodyCount(), 0u);
    EXPECT_EQ(t.world->FindRagdollBody(ragdoll, "b_Pelvis"), -1);
}

TEST(PhysicsRagdoll, DamagedFilesAreRefusedBeforeBulletSeesThem)
{
    PhysicsTest::EnsureBulletMemory();
    const std::vector<uint8_t> file = PhysicsTest::MakeRagdollFile();
    // Each case spoils one thing in a good file. Bullet's file header takes 12 bytes, with the
    // precision mark at byte 6 and the byte order mark at byte 8. The first chunk starts at 12
    // with a four-byte code, so bytes 16 and 17 are the low bytes of its length, and 0xFF in both
    // makes that at least 65535. Cutting at 12 + 10 leaves ten bytes of the chunk's header.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"not Bullet", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
        {"double precision", [](std::vector<uint8_t>& b) { b[6] = 'd'; }},
        {"big-endian", [](std::vector<uint8_t>& b) { b[8] = 'V'; }},
        {"cut inside a chunk", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }},
        {"cut inside the header of a chunk", [](std::vector<uint8_t>& b) { b.resize(12 + 10); }},
        {"chunk longer than the file", [](std::vector<uint8_t>& b) { b[16] = 0xFF; b[17] = 0xFF; }},
        {"stray marker", [](std::vector<uint8_t>& b) { std::memcpy(b.data() + 40, "DNA1", 4); }},
        {"stray start marker", [](std::vector<uint8_t>& b) { std::memcpy(b.data() + 40, "REND", 4); }},
        {"record of an unknown kind", [](std::vector<uint8_t>& b) { b[12 + 16] = 0x7F; }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = file;
        c.damage(bytes);
        ZUN::TString error;
        EXPECT_FALSE(Physics::BulletFileCheck::Check(bytes.data(), bytes.size(), &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // The same bytes go through LoadFromMemory as well, to show that the loader itself refuses
        // them and keeps no half-imported bodies.
        Physics::Ragdoll ragdoll(nullptr, nullptr, nullptr);
        EXPECT_FALSE(ragdoll.LoadFromMemory(bytes.data(), bytes.size())) << c.what;
        EXPECT_EQ(ragdoll.GetBodyCount(), 0u) << c.what;
    }
}

TEST(PhysicsRagdoll, EveryCutOrFlippedByteIsRefusedOrImportsSafely)
{
    PhysicsTest::EnsureBulletMemory();
    const std::vector<uint8_t> file = PhysicsTest::MakeRagdollFile();
    size_t accepted = 0;
    // A step of 11 keeps the test short and still reaches every position within a four-byte word:
    // 0, 11, 22 and 33 leave remainders 0, 3, 2 and 1.
    for (size_t at = 0; at < file.size(); at += 11) {
        std::vector<uint8_t> flipped = file;
        // XOR with a value that is not zero changes the byte whatever it held, so no round tests
        // the intact file.
        flipped[at] ^= 0xA5;
        Physics::Ragdoll a(nullptr, nullptr, nullptr);
        // Either answer is allowed for a flipped byte; what matters is that the import returns.
        // Accepted files are counted to show that some flips do get as far as Bullet's parser.
        if (a.LoadFromMemory(flipped.data(), flipped.size())) ++accepted;
        Physics::Ragdoll b(nullptr, nullptr, nullptr);
        // Here the position is used as a length: the first so many bytes, from none up to just
        // short of the whole file. No such prefix may load.
        EXPECT_FALSE(b.LoadFromMemory(file.data(), at)) << at;
    }
    // Values inside records (positions, masses) may change without harm.
    EXPECT_GT(accepted, 0u);
}
