// platform/testsupport/jackserver.h — a JACK server of a test's own (the dummy backend: no sound
// card) under a unique name, with a client of the test's own for wiring ports. Header only: the
// tests that use it link JACK themselves.
#pragma once
#include <jack/jack.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QString>
#include <QTest>

namespace TestSupport {

class JackTestServer {
public:
    ~JackTestServer() { Stop(); }

    // Starts jackd at 48 kHz with the given period and opens the test's client; false with the
    // reason in why when jackd is not installed or did not come up within 10 s.
    bool Start(const char* prefix, int period, QString& why) {
        const QString jackd = QStandardPaths::findExecutable(QStringLiteral("jackd"));
        if (jackd.isEmpty()) {
            why = QStringLiteral("jackd is not installed");
            return false;
        }
        const QString name = QStringLiteral("%1-%2-%3")
                                 .arg(QLatin1String(prefix))
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QRandomGenerator::global()->generate());
        qputenv("JACK_DEFAULT_SERVER", name.toUtf8());
        qputenv("JACK_NO_AUDIO_RESERVATION", "1");
        m_server.setProgram(jackd);
        m_server.setArguments({"-n", name, "--no-realtime", "-d", "dummy", "-r", "48000", "-p",
                               QString::number(period)});
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start();
        const bool up = QTest::qWaitFor(
            [&] {
                if (m_server.state() == QProcess::NotRunning) return true;
                m_client = jack_client_open("rackline-test", JackNoStartServer, nullptr);
                return m_client != nullptr;
            },
            10000);
        if (up && m_client) return true;
        why = QStringLiteral("jackd did not start: ") + QString::fromLocal8Bit(m_server.readAll());
        return false;
    }

    // Closes the client and stops the server; safe to call more than once.
    void Stop() {
        if (m_client) jack_client_close(m_client);
        m_client = nullptr;
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000)) {
                m_server.kill();
                m_server.waitForFinished(5000);
            }
        }
        qunsetenv("JACK_DEFAULT_SERVER");
        qunsetenv("JACK_NO_AUDIO_RESERVATION");
    }

    // The first port matching pattern in the given direction that belongs to neither the
    // server nor the test's client.
    QByteArray FindPort(const char* pattern, unsigned long flags) const {
        const char** ports = jack_get_ports(m_client, pattern, nullptr, flags);
        QByteArray found;
        for (int i = 0; ports && ports[i]; ++i) {
            const QByteArray name(ports[i]);
            if (!name.startsWith("system:") && !name.startsWith("rackline-test:")) {
                found = name;
                break;
            }
        }
        if (ports) jack_free(ports);
        return found;
    }

    jack_client_t* Client() const { return m_client; }

private:
    QProcess m_server;
    jack_client_t* m_client = nullptr;
};

}  // namespace TestSupport
