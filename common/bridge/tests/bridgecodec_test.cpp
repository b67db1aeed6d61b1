// BridgeFrame, the message framing on the socket, and the launch token.
#include <gtest/gtest.h>

#include "common/bridge/bridgeframe.h"
#include "common/bridge/bridgemessage.h"
#include "common/bridge/bridgetoken.h"
#include "common/bridge/tests/rawpeer.h"

using namespace Platform;
using BridgeTest::Hex;

// Checks the three encodings of the bridge in memory, with no socket: frames of six header bytes
// and a payload, messages that put twelve bytes of length and counter before a frame, and the
// token as hex text. Expected frames are written out as hex, so an encoder and a decoder that
// share the same mistake still fail. The reader tests show the order BridgeMessageReader works in:
// ask Wanted, Append no more than that, and Take once Append reports Complete. No state is shared
// between the tests.
TEST(BridgeFrameTest, EncodesHeaderMsbFirstAndDecodesBack) {
    BridgeFrame f;
    f.Slot = 3;
    f.Command = BridgeCommand::CmdLoadFirTaps;
    f.Value = 0x0600;
    f.Parameter = 7;
    f.Payload = {0x80, 0x00, 0x00};
    const std::vector<quint8> bytes = EncodeBridgeFrame(f);
    EXPECT_EQ(Hex(bytes), "03 46 22 06 00 07 80 00 00");

    const std::optional<BridgeFrame> d = DecodeBridgeFrame(bytes);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Slot, 3);
    EXPECT_EQ(d->Command, 34);
    EXPECT_EQ(d->Value, 0x0600);
    EXPECT_EQ(d->Parameter, 7);
    EXPECT_EQ(Hex(d->Payload), "80 00 00");
}

TEST(BridgeFrameTest, RefusesShortFramesAndAnotherIdByte) {
    const std::vector<quint8> good = {0x03, 0x46, 0x20, 0x00, 0x00, 0x00};
    ASSERT_TRUE(DecodeBridgeFrame(good));
    EXPECT_TRUE(DecodeBridgeFrame(good)->Payload.empty());
    // Every length from 0 to 5 fails; six bytes are a whole frame with an empty payload, as
    // checked above.
    for (std::size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(DecodeBridgeFrame(std::span(good).first(n)));
    }
    EXPECT_FALSE(DecodeBridgeFrame(std::vector<quint8>{0x03, 0x45, 0x20, 0x00, 0x00, 0x00}));
}

// The frames of both programs, byte for byte: what eqwizard sends and rackpilot answers.
TEST(BridgeFrameTest, RequestsAndAnswersOfEachKind) {
    const std::vector<quint8> device = {0xF0, 0x46, 0x00, 0x0D, 2, 0, 0, 0, 0, 0, 0, 0, 0xF7};
    const std::vector<quint8> reply = {0xF0, 0x46, 0x01, 0x0D, 0xF7};
    // Asks for a device reply of 5 bytes. The payload then starts with 00 0D, the full answer
    // length: 6 header bytes, 2 length bytes and the 5 of the reply.
    const BridgeFrame forward = ForwardRequest(5, device, 5);
    const BridgeFrame query{5, BridgeCommand::CmdQueryLockState, 0, 4, {}};
    const BridgeFrame notice{5, BridgeCommand::CmdDeviceChanged, 0, 3, {}};
    const BridgeFrame taps{5, BridgeCommand::CmdLoadFirTaps, 3, 0, {0x80, 0x00, 0x00}};
    struct Case {
        const char* name;
        BridgeFrame frame;
        const char* bytes;
    };
    // BridgeAnswer keeps the first five bytes, replaces the parameter and drops the payload: 05 46
    // 22 00 03 00 80 00 00 is answered by 05 46 22 00 03 01.
    const Case kCases[] = {
        {"forward", forward, "05 46 0D 00 0D 00 00 0D F0 46 00 0D 02 00 00 00 00 00 00 00 F7"},
        {"its answer", ForwardAnswer(forward, 13, 1, reply),
         "05 46 0D 00 0D 01 00 0D F0 46 01 0D F7"},
        {"lock query", query, "05 46 24 00 00 04"},
        {"its answer", BridgeAnswer(query, 3), "05 46 24 00 00 03"},
        {"notice", notice, "05 46 23 00 00 03"},
        {"taps", taps, "05 46 22 00 03 00 80 00 00"},
        {"their answer", BridgeAnswer(taps, 1), "05 46 22 00 03 01"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(EncodeBridgeFrame(c.frame)), c.bytes);
        const QByteArray bytes = BridgeFrameBytes(c.frame);
        const auto back = DecodeBridgeFrame(bytes);
        ASSERT_TRUE(back);
        // Encoding the decoded frame again must give the same bytes, which covers every field at
        // once.
        EXPECT_EQ(BridgeFrameBytes(*back), bytes);
        EXPECT_TRUE(AnswersRequest(*back, 5, c.frame.Command));
        // Only the slot differs from the line above, so a matching command alone is not enough.
        EXPECT_FALSE(AnswersRequest(*back, 6, c.frame.Command));
    }
    const auto f = DecodeForwardRequest(forward);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->AnswerBytes, 13u);
    EXPECT_EQ(f->DeviceFrame, device);
    const auto r = ForwardedReply(ForwardAnswer(forward, 13, 1, reply), 13);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, reply);
}

// A forward request is refused when its payload lacks the answer length or the L frame bytes;
// bytes past the frame are not part of it.
TEST(BridgeFrameTest, ForwardRequestsAndAnswersAreCheckedAgainstTheirLengths) {
    const std::vector<quint8> device(13, 0x11);
    // For 30 reply bytes the answer length is 30 + 8 = 38.
    BridgeFrame forward = ForwardRequest(3, device, 30);
    // The payload now holds 16 bytes: 2 of answer length, 13 of device frame and this extra one,
    // which must not show up in DeviceFrame.
    forward.Payload.push_back(0x99);
    const auto f = DecodeForwardRequest(forward);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->AnswerBytes, 38u);
    EXPECT_EQ(f->DeviceFrame, device);
    // A payload needs at least 2 + 13 = 15 bytes. Two bytes hold the answer length but no frame,
    // and 14 leave the frame one byte short.
    for (std::size_t n : {std::size_t(0), std::size_t(1), std::size_t(2), std::size_t(14)}) {
        SCOPED_TRACE(n);
        BridgeFrame shorter = forward;
        shorter.Payload.resize(n);
        EXPECT_FALSE(DecodeForwardRequest(shorter));
    }
    BridgeFrame other = forward;
    other.Command = BridgeCommand::CmdLoadPeqBands;
    EXPECT_FALSE(DecodeForwardRequest(other));

    // With 29 reply bytes the answer is 6 + 2 + 29 = 37 bytes long, so it passes for an expected
    // 37 and fails for 38.
    const BridgeFrame answer = ForwardAnswer(forward, 38, 1, std::vector<quint8>(29, 0x22));
    EXPECT_FALSE(ForwardedReply(answer, 38));  // one reply byte short
    EXPECT_FALSE(ForwardedReply(answer, 7));   // below the header
    ASSERT_TRUE(ForwardedReply(answer, 37));
    EXPECT_EQ(ForwardedReply(answer, 37)->size(), 29u);
}

TEST(BridgeMessageTest, LengthAndCounterAreBigEndian) {
    const std::vector<quint8> frame = {0x03, 0x46, 0x20, 0x00, 0x00, 0x00};
    // Four bytes of length come first, then eight of counter. The length 6 counts the frame alone,
    // not the twelve header bytes.
    EXPECT_EQ(Hex(EncodeBridgeMessage(0x0102030405060708ull, frame)),
              "00 00 00 06 01 02 03 04 05 06 07 08 03 46 20 00 00 00");
}

// Fed one byte at a time: every proper prefix asks for more and never yields a message.
TEST(BridgeMessageTest, ReaderCompletesOnlyOnTheLastByte) {
    const std::vector<quint8> frame = {0x03, 0x46, 0x20, 0x00, 0x00, 0x01};
    std::vector<quint8> wire = EncodeBridgeMessage(42, frame);
    // A message without a frame is valid and is complete with its header.
    const std::vector<quint8> empty = EncodeBridgeMessage(43, {});
    wire.insert(wire.end(), empty.begin(), empty.end());

    BridgeMessageReader r;
    std::vector<BridgeMessage> got;
    for (std::size_t i = 0; i < wire.size(); ++i) {
        SCOPED_TRACE(i);
        // Must hold right after a Take as well, since the same reader goes on to the second
        // message.
        ASSERT_GE(r.Wanted(), 1u);
        const auto res = r.Append(std::span(wire).subspan(i, 1));
        // The first message takes 12 + 6 = 18 bytes and ends at index 17; the second is 12 bytes
        // of header and ends at index 29.
        const bool last = (i == 17 || i == wire.size() - 1);
        ASSERT_EQ(res, last ? BridgeMessageReader::Result::Complete
                            : BridgeMessageReader::Result::NeedMore);
        if (last) got.push_back(r.Take());
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].Counter, 42u);
    EXPECT_EQ(Hex(got[0].Frame), "03 46 20 00 00 01");
    EXPECT_EQ(got[1].Counter, 43u);
    EXPECT_TRUE(got[1].Frame.empty());
}

// Wanted() never reaches into the next message, so a reader can take whole messages off a
// socket without buffering ahead.
TEST(BridgeMessageTest, ReaderNeverWantsMoreThanTheMessageNeeds) {
    const std::vector<quint8> frame(300, 0x55);
    const std::vector<quint8> wire = EncodeBridgeMessage(1, frame);
    BridgeMessageReader r;
    std::size_t pos = 0;
    // Until the length is known, the header is all the reader may ask for.
    EXPECT_EQ(r.Wanted(), kBridgeMessageHeaderBytes);
    while (true) {
        const std::size_t n = r.Wanted();
        // The wire holds exactly this one message of 312 bytes, so asking for a byte too many
        // would run past its end.
        ASSERT_LE(pos + n, wire.size());
        if (r.Append(std::span(wire).subspan(pos, n)) == BridgeMessageReader::Result::Complete)
            break;
        pos += n;
    }
    EXPECT_EQ(r.Take().Frame, frame);
}

TEST(BridgeMessageTest, LengthAboveTheLimitIsRefusedFromItsFourBytes) {
    struct Case { quint32 length; BridgeMessageReader::Result after4; };
    // The limit itself is still accepted; one byte more is the first length refused.
    const Case kCases[] = {
        {quint32(kBridgeMaxFrameBytes), BridgeMessageReader::Result::NeedMore},
        {quint32(kBridgeMaxFrameBytes + 1), BridgeMessageReader::Result::TooLong},
        {0xFFFFFFFFu, BridgeMessageReader::Result::TooLong},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.length);
        const std::vector<quint8> len = {quint8(c.length >> 24), quint8(c.length >> 16),
                                         quint8(c.length >> 8), quint8(c.length)};
        BridgeMessageReader r;
        // Only the length has been fed, neither counter nor frame, so an excessive length is
        // refused before its frame has to be stored.
        EXPECT_EQ(r.Append(len), c.after4);
    }
}

TEST(BridgeTokenTest, HexRoundTripAndFreshTokensDiffer) {
    const BridgeToken a = NewBridgeToken();
    const BridgeToken b = NewBridgeToken();
    // Two draws of 128 random bits are equal with a chance of 1 in 2^128, so a failure here points
    // to the generator.
    EXPECT_FALSE(SameBridgeToken(a, b));
    const QByteArray hex = BridgeTokenToHex(a);
    EXPECT_EQ(hex.size(), 32);
    EXPECT_EQ(hex, hex.toLower());
    ASSERT_TRUE(BridgeTokenFromHex(hex));
    EXPECT_TRUE(SameBridgeToken(*BridgeTokenFromHex(hex), a));
    EXPECT_TRUE(SameBridgeToken(*BridgeTokenFromHex(hex.toUpper()), a));
}

TEST(BridgeTokenTest, MalformedHexIsRefused) {
    const QByteArray good = "00112233445566778899aabbccddeeff";
    ASSERT_TRUE(BridgeTokenFromHex(good));
    // The last two strings have the full 32 characters and pass the length check, so they must
    // fail on a character: the g at the very start and the space at index 16.
    const QByteArray kBad[] = {"", good.left(31), good + "0", "g0112233445566778899aabbccddeeff",
                               "0011223344556677 899aabbccddeeff"};
    for (const QByteArray& bad : kBad) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(BridgeTokenFromHex(bad));
    }
}
