// rackpilot/mainwin/tests/probetestutil.h — what tests of the model probe need: senders on
// loopback whose device port never answers (one that accepts the connection and stays silent, or
// one whose connection attempt goes unanswered), and a watch over the event loop.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QElapsedTimer>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/uniquefd.h"

// A listener on host:port that the test never serves. Listen: the system completes every
// connection into the backlog and nobody reads or answers. Block: the backlog is kept full, so a
// further connection attempt is left unanswered until it times out.
class SilentListener {
public:
    bool Listen(const std::string& host, quint16 port) { return Open(host, port, 1024); }
    bool Block(const std::string& host, quint16 port) {
        if (!Open(host, port, 0)) return false;
        for (int i = 0; i < 3; ++i) {
            Platform::UniqueFd c(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
            if (!c.Valid()) return false;
            ::connect(c.Get(), reinterpret_cast<const sockaddr*>(&m_address), sizeof m_address);
            m_fillers.push_back(std::move(c));
        }
        return true;
    }
    void Close() {
        m_fillers.clear();
        m_fd.Reset();
    }
    // Connections made to a listening (not blocking) one so far; those waiting are accepted and
    // closed at once (the prober sees its connection dropped).
    int Connections() {
        for (;;) {
            Platform::UniqueFd c(::accept4(m_fd.Get(), nullptr, nullptr, SOCK_NONBLOCK));
            if (!c.Valid()) return m_accepted;
            ++m_accepted;
        }
    }

private:
    bool Open(const std::string& host, quint16 port, int backlog) {
        m_address = {};
        m_address.sin_family = AF_INET;
        m_address.sin_port = htons(port);
        if (::inet_pton(AF_INET, host.c_str(), &m_address.sin_addr) != 1) return false;
        m_fd.Reset(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        const int one = 1;
        ::setsockopt(m_fd.Get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        return m_fd.Valid() &&
               ::bind(m_fd.Get(), reinterpret_cast<const sockaddr*>(&m_address),
                      sizeof m_address) == 0 &&
               ::listen(m_fd.Get(), backlog) == 0;
    }

    Platform::UniqueFd m_fd;
    std::vector<Platform::UniqueFd> m_fillers;
    sockaddr_in m_address{};
    int m_accepted = 0;
};

// Longest gap between two ticks of a 5 ms timer while it runs: how long the event loop was held.
// A probe waited for in the loop holds it for at least its reply time-out (300 ms or more in the
// tests); kHeldMs lies below that and well above what a loaded machine costs between two ticks.
class LoopWatch {
public:
    static constexpr qint64 kHeldMs = 250;
    LoopWatch() {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_clock.restart()); });
        m_timer.start(5);
    }
    qint64 LongestMs() const { return std::max(m_longest, m_clock.elapsed()); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};
