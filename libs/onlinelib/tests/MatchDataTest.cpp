// Match descriptions: the shipped template, the values-only wire form and how a description
// refuses what does not fit its shape.
#include "libs/onlinelib/MatchData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/onlinelib/tests/ShippedMatchDataFixture.h"
#include "libs/db/OnlineConfig.h"
#include "libs/onlinelib/OLMatchOptions.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/variantxml/VariantXmlReader.h"
#include "platform/engine/FilePaths.h"

namespace {

// The order matters as well as the names: the first test compares these with the children by
// index, and the wire form sends values in this order without any names. "maxplayers" sits at
// index 2, which that test later uses to reach its node directly.
const char* const kKeys[] = {"rally",    "track",  "maxplayers", "privacy",   "raceinfo",   "champstatus",
                             "category", "damage", "policy",     "numstages", "numrallies", "dlc"};

// The shipped installation's "Data\Online.xml" read as the game reads it.
class MatchDataTest : public ShippedMatchDataFixture {
protected:
    static std::vector<uint8_t> Bytes(const NET::BitStream& s)
    {
        return std::vector<uint8_t>(s.GetWriteData(), s.GetWriteData() + (s.GetBitLength() + 7) / 8);
    }

};

// Works on a fresh description throughout: its shape is compared with the template, then values
// are stored through SetUInt or put straight into the tree, and finally everything is reset and
// compared with a second fresh one.
TEST_F(MatchDataTest, ANewDescriptionHoldsEveryKeyOfTheShippedTemplateUnsigned)
{
    ZUN::TString error;
    const NamedParameterList& tmpl = ONLINE::MatchData::GetTemplate(&error);
    ASSERT_TRUE(error.empty()) << error;
    ONLINE::MatchData match;
    EXPECT_EQ(match.m_iKind, 2);
    EXPECT_EQ(match.m_iMatchType, 0);
    EXPECT_FALSE(match.IsInProgress());
    // An ASSERT rather than an EXPECT, because the loop below indexes the children by position and
    // would run past the end if there were fewer than twelve.
    ASSERT_EQ(match.GetRoot().GetChildren().size(), std::size(kKeys));
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        EXPECT_STREQ(match.GetRoot().GetChildren()[i].GetName(), kKeys[i]);
        EXPECT_EQ(match.GetVariant(kKeys[i]).GetType(), ZUN::GVariant::kUInt) << kKeys[i];
        const NamedParameterList::Attribute* custom = tmpl.FindChild(kKeys[i])->Find("custom");
        ASSERT_NE(custom, nullptr) << kKeys[i];
        EXPECT_TRUE(custom->m_Value.GetBool()) << "every parameter is reported";
    }
    EXPECT_TRUE(tmpl.FindChild("privacy")->Find("serverfilter")->m_Value.GetBool());
    EXPECT_FALSE(tmpl.FindChild("raceinfo")->Find("searchable")->m_Value.GetBool());

    // Unset and signed values are not set; a stored value is.
    EXPECT_FALSE(match.IsParameterSet("maxplayers"));
    EXPECT_TRUE(match.SetUInt("maxplayers", 6));
    EXPECT_TRUE(match.IsParameterSet("maxplayers"));
    EXPECT_FALSE(match.SetUInt("nosuchkey", 1)) << "only the template's keys are stored";
    EXPECT_EQ(match.GetRoot().GetChildren().size(), std::size(kKeys));
    // Goes round SetUInt and writes into the node itself, since SetUInt could not leave a signed
    // value there. The number is still 6, so the kind alone makes the parameter count as not set.
    match.GetRoot().GetChildren()[2].GetValue().SetInt(6);
    EXPECT_FALSE(match.IsParameterSet("maxplayers")) << "a signed value is no set parameter";

    // Reset restores every key, "dlc" and "numrallies" included.
    match.SetUInt("dlc", 5);
    match.SetUInt("numrallies", 3);
    match.m_iKind = 1;
    match.m_iMatchType = 103;
    match.SetInProgress(true);
    match.ResetToDefaults();
    ONLINE::MatchData fresh;
    // Compares with a new description instead of fixed numbers, so the check follows whatever
    // values the installed template holds.
    for (const char* key : kKeys) EXPECT_EQ(match.GetVariant(key), fresh.GetVariant(key)) << key;
    EXPECT_EQ(match.m_iKind, 2);
    EXPECT_EQ(match.m_iMatchType, 0);
    EXPECT_FALSE(match.IsInProgress());
}

// Checks the stream twice: first by hand, item by item, to pin the layout, then through Read, to
// show that the same bytes restore the description.
TEST_F(MatchDataTest, TheWireCarriesFieldsThenValuesInPreOrderAndReadsBack)
{
    ONLINE::MatchData sent;
    sent.m_iKind = 1;
    sent.m_iMatchType = 102;
    sent.SetInProgress(true);
    sent.SetUInt("track", 0xA1B2C3D4u);
    sent.SetUInt("numstages", 5);
    NET::BitStream stream;
    sent.Write(stream);
    // 4 + 4 bytes, one bit, then the root (kind byte + 16-byte image) and twelve children.
    EXPECT_EQ(stream.GetBitLength(), 64u + 1u + 13u * (8u + 128u));

    // Read field by field the way a peer's stream is laid out.
    NET::BitStream in = NET::BitStream::BitStreamOnBuffer(stream.GetWriteData(), (stream.GetBitLength() + 7) / 8);
    EXPECT_EQ(in.ReadInt32(), 1);
    EXPECT_EQ(in.ReadInt32(), 102);
    EXPECT_TRUE(in.ReadBool());
    EXPECT_EQ(in.ReadByte(), 0) << "the root groups and holds no value";
    uint8_t image[16];
    // The root's image is not checked, but it must be read to bring the cursor to the first child.
    in.ReadBytes(image, 16);
    EXPECT_EQ(in.ReadByte(), 4) << "rally";
    // The 16-byte image is taken apart here: four bytes of kind, repeating the byte before it,
    // four of padding and eight of value. "rally" was never set by this test, so its low half
    // shows the all-ones value a new description starts with.
    EXPECT_EQ(in.ReadInt32(), 4);
    EXPECT_EQ(in.ReadInt32(), 0);
    EXPECT_EQ(uint32_t(in.ReadInt64()), 0xFFFFFFFFu);
    EXPECT_EQ(in.ReadByte(), 4) << "track";
    in.ReadBytes(image, 16);
    EXPECT_EQ(std::vector<uint8_t>(image, image + 16),
              (std::vector<uint8_t>{4, 0, 0, 0, 0, 0, 0, 0, 0xD4, 0xC3, 0xB2, 0xA1, 0, 0, 0, 0}))
        << "kind, padding, value little-endian";

    // Reading starts on a second stream over the same bytes, because the first one's cursor has
    // already moved past the fields.
    ONLINE::MatchData received;
    NET::BitStream back = NET::BitStream::BitStreamOnBuffer(stream.GetWriteData(), (stream.GetBitLength() + 7) / 8);
    ASSERT_TRUE(received.Read(back));
    EXPECT_EQ(received.m_iKind, 1);
    EXPECT_EQ(received.m_iMatchType, 102);
    EXPECT_TRUE(received.IsInProgress());
    for (const char* key : kKeys) EXPECT_EQ(received.GetVariant(key), sent.GetVariant(key)) << key;

    // A default description reads back into one that was changed.
    ONLINE::MatchData plain;
    NET::BitStream again;
    plain.Write(again);
    NET::BitStream again2 = NET::BitStream::BitStreamOnBuffer(again.GetWriteData(), (again.GetBitLength() + 7) / 8);
    // The receiver still holds kind 1, a track and five stages from the first read. Values the
    // sender left untouched travel too, so they must replace these rather than be skipped.
    ASSERT_TRUE(received.Read(again2));
    for (const char* key : kKeys) EXPECT_EQ(received.GetVariant(key), plain.GetVariant(key)) << key;
    EXPECT_EQ(received.m_iKind, 2);
}

// Passes one reply from a host session to two clients: one with the same shape, which takes it,
// and one with an extra parameter, which refuses it.
TEST_F(MatchDataTest, TheSessionCarriesItsDescriptionToAJoinerAndRefusesOneOfAnotherShape)
{
    using SessionTest::ScriptedMatchMaker;
    // Matchmaker, manager and session each take a pointer to the one before, so they are declared
    // in this order and destroyed in the reverse one.
    ScriptedMatchMaker hostMM;
    hostMM.host = true;
    hostMM.state = ONLINE::OnlineSessionBase::kMMLobby;
    NET::CGS_NetPlayer* hostPlayer = hostMM.AddPlayer(0x10, true, true);
    NET::CGS_NetPlayer* joiner = hostMM.AddPlayer(0x30);
    ONLINE::OnlineManagerBase hostManager(&hostMM);
    ONLINE::OnlineSessionBase host(&hostManager);
    // The database reads the match creation values at boot.
    ASSERT_TRUE(VariantXmlReader::GetInstance().Load("Data\\Onlinespa.xml"));
    // Null does not empty the description: it selects the match creation values, so the file has
    // to be loaded before this call.
    host.SetMatchData(nullptr);
    EXPECT_EQ(host.GetMatchData().GetVariant("maxplayers").GetUInt(), 8u) << "the match creation values";
    EXPECT_EQ(host.GetMatchData().GetVariant("damage").GetUInt(), 1u);
    ASSERT_NE(host.FindPlayer(0x10), nullptr) << "the local player's record is made again";
    host.OnNetPlayerJoined(hostPlayer);
    host.GetMatchData().m_iMatchType = ONLINE::MatchData::kTypeChampionship;
    host.GetMatchData().SetUInt("numrallies", 4);
    NET::BitStream reply(1024);
    reply.WriteByte(0xEE);
    host.WriteJoinInfo(joiner, reply);

    // Mirrors the host's roster: the same two player ids, but with 0x30 as this machine's own
    // player. The members must stay in this order, as each initialiser takes the address of the
    // member above it.
    struct Client {
        Client()
        {
            mm.state = ONLINE::OnlineSessionBase::kMMJoining;
            mm.AddPlayer(0x30, true);
            mm.AddPlayer(0x10, false, true);
        }
        ScriptedMatchMaker mm;
        ONLINE::OnlineManagerBase manager{&mm};
        ONLINE::OnlineSessionBase session{&manager};
    };
    Client client;
    reply.SetCursor(0);
    ASSERT_TRUE(client.session.ReadJoinInfo(reply));
    // The literal pins the number that travels for kTypeChampionship, so renumbering the constant
    // fails here.
    EXPECT_EQ(client.session.GetMatchData().m_iMatchType, 103);
    EXPECT_EQ(client.session.GetMatchData().GetVariant("numrallies").GetUInt(), 4u);
    EXPECT_EQ(client.session.GetMatchData().GetVariant("maxplayers").GetUInt(), 8u);

    // A machine whose file starts with a text parameter reads nothing of it.
    Client other;
    // Placed at the front so that the shapes differ at the very first child: this client expects a
    // text where the host sent an unsigned value. Names do not travel, so the kind at each
    // position is what gives the mismatch away.
    other.session.GetMatchData().GetRoot().GetChildren().insert(
        other.session.GetMatchData().GetRoot().GetChildren().begin(), NamedParameterList("extra"));
    other.session.GetMatchData().GetRoot().GetChildren()[0].SetValue(ZUN::GVariant::FromText("x"));
    // The first client has moved the cursor, so the shared reply is rewound before it is read
    // again.
    reply.SetCursor(0);
    EXPECT_FALSE(other.session.ReadJoinInfo(reply));
    // The match type comes before the tree on the wire, so the 103 must not be stored before the
    // tree has been found to fit.
    EXPECT_EQ(other.session.GetMatchData().m_iMatchType, 0);
    EXPECT_FALSE(other.session.GetMatchData().IsParameterSet("numrallies"));
}

TEST(KVElementContainer, ATextTravelsWithItsZeroAndOnlyUpTo128Bytes)
{
    NamedParameterList root("root");
    root.AddChild("name").SetValue(ZUN::GVariant::FromText("Peter"));
    root.AddChild("count").SetValue(ZUN::GVariant::FromInt(-2));
    KVElementContainer sent(root);
    NET::BitStream stream;
    sent.Write(stream);
    const std::vector<uint8_t> bytes(stream.GetWriteData(), stream.GetWriteData() + stream.GetBitLength() / 8);
    // The root takes 1 + 16 bytes. "name" takes a kind byte, a four-byte length and six bytes of
    // text, and "count" takes 1 + 16 again: 45 in all. There is no single-bit field here, so
    // dividing the bit length by 8 is exact.
    ASSERT_EQ(bytes.size(), 17u + 1u + 4u + 6u + 17u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 17, bytes.begin() + 28),
              (std::vector<uint8_t>{9, 6, 0, 0, 0, 'P', 'e', 't', 'e', 'r', 0}))
        << "kind 9, length with the zero, the text and its zero";
    // The value -2 fills only the low four bytes of the value, as FE FF FF FF. The upper four stay
    // zero, so the sign is not extended to 64 bits.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 28, bytes.end()),
              (std::vector<uint8_t>{2, 2, 0, 0, 0, 0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));

    // A text of 127 characters travels with 128; the receiver takes it.
    KVElementContainer longer(root);
    longer.GetRoot().GetChildren()[0].SetValue(ZUN::GVariant::FromText(std::string(200, 'x')));
    NET::BitStream cut;
    longer.Write(cut);
    KVElementContainer received(root);
    NET::BitStream in = NET::BitStream::BitStreamOnBuffer(cut.GetWriteData(), cut.GetBitLength() / 8);
    ASSERT_TRUE(received.Read(in));
    EXPECT_EQ(received.GetRoot().GetVariant("name").GetString(), std::string(127, 'x'));
}

// Each damaged copy of one good stream must be refused without altering the target, even where the
// damage comes after values that were read correctly.
TEST(KVElementContainer, WhatDoesNotFitTheShapeChangesNothing)
{
    NamedParameterList root("root");
    root.AddChild("a").SetValue(ZUN::GVariant::FromUInt(1));
    root.AddChild("b").SetValue(ZUN::GVariant::FromText("keep"));
    root.AddChild("c").SetValue(ZUN::GVariant::FromUInt(3));

    NamedParameterList other = root;
    other.GetChildren()[0].SetValue(ZUN::GVariant::FromUInt(10));
    other.GetChildren()[2].SetValue(ZUN::GVariant::FromUInt(30));
    NET::BitStream good;
    KVElementContainer(other).Write(good);
    // The edits below rely on these offsets: root 0 to 16, "a" kind 17 and image 18 to 33, "b"
    // kind 34, length 35 to 38, text 39 to 42 and its zero at 43, "c" from 44 to 60. Changing the
    // shape or the length of "keep" moves them.
    const std::vector<uint8_t> bytes(good.GetWriteData(), good.GetWriteData() + good.GetBitLength() / 8);

    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    std::vector<Case> cases;
    cases.push_back({"cut short", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)});
    std::vector<uint8_t> kind = bytes;
    kind[17] = 2; // "a" sent as a signed value
    cases.push_back({"another kind", kind});
    std::vector<uint8_t> image = bytes;
    image[18] = 5; // the image names another kind than its byte
    cases.push_back({"image of another kind", image});
    std::vector<uint8_t> text = bytes;
    text[35] = 200; // "b" claims 200 bytes
    cases.push_back({"text over 128 bytes", text});
    std::vector<uint8_t> noZero = bytes;
    noZero[39 + 4] = 'x'; // "b" without its terminating zero
    cases.push_back({"text without its zero", noZero});

    for (const Case& c : cases) {
        KVElementContainer target(root);
        NET::BitStream in = NET::BitStream::BitStreamOnBuffer(c.data.data(), uint32_t(c.data.size()));
        EXPECT_FALSE(target.Read(in)) << c.what;
        // In the cut and text cases "a" arrives intact as 10 before the fault is met, so finding 1
        // here shows that no value is stored until the whole stream has been accepted.
        EXPECT_EQ(target.GetRoot().GetVariant("a").GetUInt(), 1u) << c.what << ": the earlier value is not taken";
        EXPECT_EQ(target.GetRoot().GetVariant("b").GetString(), "keep") << c.what;
    }
    // The unedited bytes are accepted by the same shape, which shows that the refusals above come
    // from the edits alone.
    KVElementContainer target(root);
    NET::BitStream in = NET::BitStream::BitStreamOnBuffer(bytes.data(), uint32_t(bytes.size()));
    ASSERT_TRUE(target.Read(in));
    EXPECT_EQ(target.GetRoot().GetVariant("c").GetUInt(), 30u);
}

TEST(KVElementContainer, AssigningATreeKeepsTheTargetsShape)
{
    NamedParameterList target("t");
    target.AddChild("a").SetValue(ZUN::GVariant::FromUInt(1));
    target.AddChild("only").SetValue(ZUN::GVariant::FromUInt(7));
    NamedParameterList source("s");
    source.AddChild("extra").SetValue(ZUN::GVariant::FromUInt(99));
    source.AddChild("a").SetValue(ZUN::GVariant::FromUInt(2));
    // "extra" comes first in the source, so copying by position would put 99 into "a". Matching by
    // name gives it 2, leaves "only" at 7 for want of a counterpart, and adds nothing new.
    KVElementContainer::AssignTree(target, source);
    ASSERT_EQ(target.GetChildren().size(), 2u);
    EXPECT_EQ(target.GetVariant("a").GetUInt(), 2u) << "found by name, not position";
    EXPECT_EQ(target.GetVariant("only").GetUInt(), 7u);
    EXPECT_EQ(target.FindChild("extra"), nullptr);
}

} // namespace

// Follows both option objects from the load to the reset. One starts from the plain template, the
// other from the match creation values, so the file must be read before InstallInto.
TEST_F(MatchDataTest, TheConfigurationsMatchOptionsAreMadeAtLoadAndGoBackToTheirDefaults)
{
    ASSERT_TRUE(VariantXmlReader::GetInstance().Load("Data\\Onlinespa.xml"));
    DB::OnlineConfig config;
    EXPECT_EQ(config.m_pMatchOptions, nullptr) << "none before the load";
    CXR_OLMatchOptions::InstallInto(config);
    ASSERT_NE(config.m_pMatchOptions, nullptr);
    ASSERT_NE(config.m_pCreateMatchDefaults, nullptr);
    const ONLINE::MatchData fresh;
    EXPECT_EQ(config.m_pMatchOptions->GetCurrent().GetVariant("maxplayers").GetUInt(),
              fresh.GetVariant("maxplayers").GetUInt())
        << "the options being set up start as a new description";
    // This reference is reached through the configuration's pointer, so it is for use only before
    // Reset clears that pointer below.
    CXR_OLMatchOptions& created = *config.m_pCreateMatchDefaults;
    EXPECT_EQ(created.GetDefaults().GetVariant("maxplayers").GetUInt(), 8u) << "the match creation values";
    EXPECT_EQ(created.GetCurrent().GetVariant("maxplayers").GetUInt(), 8u) << "in use from the start";

    // Changes both a stored parameter and a plain field, because ApplyDefaults has to bring back
    // the two kinds of state together.
    created.GetCurrent().SetUInt("maxplayers", 3);
    created.GetCurrent().m_iMatchType = ONLINE::MatchData::kTypeChampionship;
    created.ApplyDefaults();
    EXPECT_EQ(created.GetCurrent().GetVariant("maxplayers").GetUInt(), 8u);
    EXPECT_EQ(created.GetCurrent().m_iMatchType, created.GetDefaults().m_iMatchType);

    config.Reset();
    EXPECT_EQ(config.m_pMatchOptions, nullptr);
    EXPECT_EQ(config.m_pCreateMatchDefaults, nullptr);
}
