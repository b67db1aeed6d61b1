// platform/audio/amptap.h — the audio tap of a simulated amplifier: on a loopback TCP port it
// answers one request per connection with the impulse response (48000 Hz) of one channel's
// processing as the amplifier holds it at that moment. The simulated audio interface plays
// through it, so that what the amplifier holds shows in a measurement.
//   request: 'A' 'I' 'R' channel (0..7)
//   reply:   sample count n (4 bytes, big-endian), then n samples, IEEE float32 little-endian
#pragma once
#include <QtGlobal>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace Platform {

// The environment variable that names the tap's port; the run command and the tests set it.
inline constexpr char kAmpTapPortEnv[] = "RACKPILOT_SIMULATED_AMP_PORT";
inline constexpr std::size_t kAmpTapRequestSize = 4;
inline constexpr std::size_t kAmpTapMaxSamples = std::size_t(1) << 18;

std::array<quint8, kAmpTapRequestSize> EncodeAmpTapRequest(int channel);
// The channel asked for; empty unless bytes is one whole request for channel 0..7.
std::optional<int> DecodeAmpTapRequest(std::span<const quint8> bytes);
// Empty when there are more than kAmpTapMaxSamples samples.
std::vector<quint8> EncodeAmpTapReply(std::span<const double> samples);
// The samples; empty when bytes is not exactly one reply of at most kAmpTapMaxSamples.
std::optional<std::vector<double>> DecodeAmpTapReply(std::span<const quint8> bytes);

// The port RACKPILOT_SIMULATED_AMP_PORT names; 0 when it is unset or not a port number.
quint16 AmpTapPortFromEnvironment();
// Asks the tap on 127.0.0.1:port for channel's response; empty when it does not answer in full
// within timeoutMs.
std::optional<std::vector<double>> FetchAmpResponse(quint16 port, int channel, int timeoutMs);

}  // namespace Platform
