/*
 * Encodes and decodes a small request and reply exchange over TCP on the loopback address, and
 * runs the client side of it. A request is three fixed bytes and a channel; a reply is a four-byte
 * count followed by that many 32-bit floats. FetchAmpResponse sends the encoded request, reads the
 * count, then the samples, and hands the whole reply to DecodeAmpTapReply. Failures come back as
 * nullopt.
 */
#include "platform/audio/amptap.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QString>
#include <algorithm>
#include <bit>
#include <chrono>

#include "platform/linkio.h"
#include "platform/uniquefd.h"

namespace Platform {
namespace {

constexpr std::array<quint8, 3> kMagic = {'A', 'I', 'R'};
constexpr std::size_t kCountSize = 4;

// Most significant byte first: 0, 0, 1, 0 gives 256. The caller must supply at least four bytes.
quint32 CountOf(std::span<const quint8> b) {
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3];
}

}  // namespace

std::array<quint8, kAmpTapRequestSize> EncodeAmpTapRequest(int channel) {
    return {kMagic[0], kMagic[1], kMagic[2], quint8(channel)};
}

std::optional<int> DecodeAmpTapRequest(std::span<const quint8> bytes) {
    // The size is tested first, so the later tests can index all four bytes.
    if (bytes.size() != kAmpTapRequestSize ||
        !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()) || bytes[3] > 7)
        return std::nullopt;
    return bytes[3];
}

std::vector<quint8> EncodeAmpTapReply(std::span<const double> samples) {
    // An empty result means too many samples; a reply with no samples still has its four count
    // bytes.
    if (samples.size() > kAmpTapMaxSamples) return {};
    std::vector<quint8> out;
    out.reserve(kCountSize + 4 * samples.size());
    const auto n = quint32(samples.size());
    for (int shift : {24, 16, 8, 0}) out.push_back(quint8(n >> shift));
    for (double v : samples) {
        // Samples go out least significant byte first, unlike the count: 1.0 is 0x3F800000 and is
        // sent as 00 00 80 3F.
        const auto bits = std::bit_cast<quint32>(float(v));
        for (int shift : {0, 8, 16, 24}) out.push_back(quint8(bits >> shift));
    }
    return out;
}

std::optional<std::vector<double>> DecodeAmpTapReply(std::span<const quint8> bytes) {
    if (bytes.size() < kCountSize) return std::nullopt;
    const quint32 n = CountOf(bytes);
    if (n > kAmpTapMaxSamples || bytes.size() != kCountSize + 4 * std::size_t(n))
        return std::nullopt;
    std::vector<double> samples(n);
    for (std::size_t i = 0; i < n; ++i) {
        const quint8* b = bytes.data() + kCountSize + 4 * i;
        const quint32 bits =
            b[0] | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
        samples[i] = double(std::bit_cast<float>(bits));
    }
    return samples;
}

quint16 AmpTapPortFromEnvironment() {
    bool ok = false;
    const uint port = qEnvironmentVariable(kAmpTapPortEnv).toUInt(&ok);
    // 0 stands for no usable port, and FetchAmpResponse turns it down.
    return ok && port > 0 && port <= 65535 ? quint16(port) : 0;
}

std::optional<std::vector<double>> FetchAmpResponse(quint16 port, int channel, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The write and both reads share one deadline: if 200 of 500 ms are gone, the next step gets
    // 300, and never less than 0.
    const auto left = [&] {
        return int(std::max<qint64>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                   .count()));
    };
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (!fd.Valid() || port == 0 ||
        ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0)
        return std::nullopt;
    const auto request = EncodeAmpTapRequest(channel);
    if (WriteAll(fd.Get(), request, true, left()) != kLinkOk) return std::nullopt;
    std::vector<quint8> reply(kCountSize);
    if (ReadExact(fd.Get(), reply, true, left()) != kLinkOk) return std::nullopt;
    const quint32 n = CountOf(reply);
    // The count comes from the peer, so it is limited before it sizes the buffer.
    if (n > kAmpTapMaxSamples) return std::nullopt;
    // Growing the buffer keeps the count in front, as the decoder needs it: 3 samples make 16
    // bytes, of which 12 are still to be read.
    reply.resize(kCountSize + 4 * std::size_t(n));
    if (ReadExact(fd.Get(), std::span(reply).subspan(kCountSize), true, left()) != kLinkOk)
        return std::nullopt;
    return DecodeAmpTapReply(reply);
}

}  // namespace Platform
