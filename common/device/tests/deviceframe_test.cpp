// The device frame codec: frames built and decoded byte for byte, the reply lengths, the replies.
#include "common/device/deviceframe.h"

#include <gtest/gtest.h>

#include "common/device/tests/hexbytes.h"

using namespace DeviceCommand;

// A frame without payload has 13 bytes: F0 46, bus id, command, eight parameters and F7.
// Parameters left out of the call come out as zeros, so the model query with none still carries
// eight.
TEST(DeviceFrameTest, FramesAreByteExact) {
    EXPECT_EQ(ToHex(DeviceFrame::Build(0x01, CmdReadBlock, {0x00, 0x00, 0xC0, 0x00, 0x10})),
              "F0 46 01 14 00 00 C0 00 10 00 00 00 F7");
    EXPECT_EQ(ToHex(DeviceFrame::Build(0x00, CmdModelQuery, {})),
              "F0 46 00 EF 00 00 00 00 00 00 00 00 F7");
    EXPECT_EQ(ToHex(DeviceFrame::Build(0x7F, 0x0D, {1, 2, 3, 4, 5, 6, 7, 8})),
              "F0 46 7F 0D 01 02 03 04 05 06 07 08 F7");
    // With a payload there is no zero padding: the data follows the fifth parameter directly, and
    // the fourth and fifth hold its length, here 00 03 for three bytes.
    const std::vector<quint8> payload{0xAA, 0xBB, 0xCC};
    EXPECT_EQ(ToHex(DeviceFrame::BuildWithPayload(0x09, CmdWriteBlock,
                                                  {0x00, 0x40, 0x00, 0x00, 0x03}, payload)),
              "F0 46 09 15 00 40 00 00 03 AA BB CC F7");
}

// The second row is also 13 bytes long, so frame size alone cannot tell a payload frame from a
// plain one. A payload must match its length bytes exactly; a length of zero is valid and makes a
// frame of 10 bytes.
TEST(DeviceFrameTest, DecodeGivesBackWhatBuildWroteAndRefusesAnythingElse) {
    struct Case {
        const char* frame;
        bool ok;
        quint8 bus = 0, cmd = 0;
        const char* p = "";
        const char* payload = "";
    };
    const Case kCases[] = {
        {"F0 46 7F 0D 01 02 03 04 05 06 07 08 F7", true, 0x7F, 0x0D, "01 02 03 04 05 06 07 08", ""},
        {"F0 46 09 15 00 40 00 00 03 AA BB CC F7", true, 0x09, 0x15, "00 40 00 00 03 00 00 00",
         "AA BB CC"},
        {"F0 46 09 15 00 40 00 00 00 F7", true, 0x09, 0x15, "00 40 00 00 00 00 00 00", ""},
        {"F0 46 09 15 00 40 00 00 03 AA BB F7", false},        // payload shorter than nH nL
        {"F0 46 09 15 00 40 00 00 01 AA BB F7", false},        // longer
        {"F0 46 7F 0D 01 02 03 04 05 06 07 08 09 F7", false},  // 14 bytes
        {"F0 46 7F 0D 01 02 03 04 05 06 07 F7", false},        // 12 bytes
        {"F1 46 7F 0D 01 02 03 04 05 06 07 08 F7", false},
        {"F0 45 7F 0D 01 02 03 04 05 06 07 08 F7", false},
        {"F0 46 7F 0D 01 02 03 04 05 06 07 08 F6", false},
        {"", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.frame);
        const auto d = DeviceFrame::Decode(FromHex(c.frame));
        ASSERT_EQ(bool(d), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(d->BusId, c.bus);
        EXPECT_EQ(d->Command, c.cmd);
        EXPECT_EQ(ToHex(d->P), c.p);
        EXPECT_EQ(ToHex(d->Payload), c.payload);
    }
}

// A block read is answered by 5 bytes plus the requested count, p4 x 256 + p5: 1 and 0 give 5 +
// 256 = 261, 0 and 0xC0 give 5 + 192 = 197. A block write with p4 = 1 still gets 5, as does the
// unnamed code 0x77.
TEST(DeviceFrameTest, ReplyLengthOfEachCommand) {
    struct Case {
        quint8 cmd, p4, p5;
        std::size_t length;
    };
    const Case kCases[] = {
        {CmdIdentify, 0, 0, 30},      {CmdModelQuery, 0, 0, 13}, {CmdRelease, 0, 0, 13},
        {CmdTestWrite, 0, 0, 13},     {CmdTestRead, 0, 0, 13},   {CmdReadIpSettings, 0, 0, 17},
        {CmdReadMeters, 0, 0, 55},    {CmdReadBlock, 0, 0, 5},   {CmdReadBlock, 1, 0, 261},
        {CmdReadBlock, 0, 0xC0, 197}, {CmdWriteBlock, 1, 0, 5},  {CmdGate, 0, 0, 5},
        {CmdFirLoad, 0, 0, 5},        {0x77, 0, 0, 5},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(int(c.cmd));
        EXPECT_EQ(DeviceFrame::ReplyLength(c.cmd, c.p4, c.p5), c.length);
    }
}

TEST(DeviceFrameTest, IdentifyReplyFields) {
    // bus id 05, unique id 0A1B2C3D4E5F, model byte 0x3B (model 3, foreign bit, variant 3),
    // name "Amp é" padded with spaces, then the last byte.
    const auto reply = FromHex(
        "F0 46 05 00 46 00 0A 1B 2C 3D 4E 5F 3B 41 6D 70 20 E9 20 20 20 20 20 20 20 20 20 20 20 "
        "F7");
    ASSERT_EQ(reply.size(), DeviceFrame::kIdentifyReplySize);
    const auto id = DeviceFrame::DecodeIdentifyReply(reply);
    ASSERT_TRUE(id);
    EXPECT_TRUE(id->MakerOk);
    EXPECT_EQ(id->BusId, 0x05);
    EXPECT_EQ(id->UniqueId, "0A1B2C3D4E5F");
    EXPECT_EQ(id->ModelByteRaw, 0x3B);
    EXPECT_EQ(id->Model.Model, 3);
    EXPECT_EQ(id->Model.Variant, 3);
    EXPECT_TRUE(id->Model.Foreign);
    EXPECT_EQ(id->Name, QString::fromUtf8("Amp \u00e9           "));  // untrimmed, 16 chars

    // Byte 4 holds the maker code. A different one still decodes, so a caller has to look at
    // MakerOk as well as at the result.
    auto wrongMaker = reply;
    wrongMaker[4] = 0x47;
    const auto bad = DeviceFrame::DecodeIdentifyReply(wrongMaker);
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->MakerOk);

    // Up to 28 bytes the name or an earlier field is cut short. At 29 only the closing F7 is
    // absent, a length this loop leaves out.
    for (std::size_t n = 0; n < 29; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(DeviceFrame::DecodeIdentifyReply(std::span(reply).first(n)));
    }
}

// The high nibble is the model, bit 3 the foreign flag and the low three bits the variant: 0x18 is
// model 1, foreign, variant 0.
TEST(DeviceFrameTest, ModelByteAndModelReply) {
    struct Case {
        quint8 b;
        qint16 model, variant;
        bool foreign;
    };
    const Case kCases[] = {
        {0x00, 0, 0, false}, {0x27, 2, 7, false}, {0x18, 1, 0, true}, {0xFF, 15, 7, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(int(c.b));
        const auto m = DeviceFrame::DecodeModelByte(c.b);
        EXPECT_EQ(m.Model, c.model);
        EXPECT_EQ(m.Variant, c.variant);
        EXPECT_EQ(m.Foreign, c.foreign);
    }
    const auto reply = FromHex("F0 46 00 EF 27 00 00 00 00 00 00 00 F7");
    const auto m = DeviceFrame::DecodeModelReply(reply);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Model, 2);
    EXPECT_EQ(m->Variant, 7);
    // The model byte sits at index 4, so a reply of four bytes ends just before it.
    EXPECT_FALSE(DeviceFrame::DecodeModelReply(std::span(reply).first(4)));
}
