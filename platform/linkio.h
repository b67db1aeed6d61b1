// platform/linkio.h — descriptor I/O shared by the TCP and serial links: writes everything,
// reads an exact count within a time-out (poll()), drops stale input.
#pragma once
#include <QtGlobal>
#include <span>

namespace Platform {

// Result codes of the link objects: 0 = done; any other value is a failure.
inline constexpr qint32 kLinkOk = 0;
inline constexpr qint32 kLinkError = -1;   // descriptor error, not open, bad argument
inline constexpr qint32 kLinkTimeout = 1;  // fewer bytes than asked arrived in time
inline constexpr qint32 kLinkClosed = 2;   // the peer closed the connection

// Writes all bytes, waiting up to timeoutMs for room; MSG_NOSIGNAL for sockets.
qint32 WriteAll(int fd, std::span<const quint8> bytes, bool socket, int timeoutMs);
// Fills out completely, or fails after timeoutMs counted from the call (kLinkTimeout).
qint32 ReadExact(int fd, std::span<quint8> out, bool socket, int timeoutMs);
// Discards whatever input is already waiting, so a reply never starts with leftovers of an
// earlier, timed-out one.
void DrainInput(int fd, bool socket);

}  // namespace Platform
