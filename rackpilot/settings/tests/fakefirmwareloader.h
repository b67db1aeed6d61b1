// rackpilot/settings/tests/fakefirmwareloader.h — a firmware loader the tests script: the events it
// raises during LoadSerial and the result it returns, and a record of the calls it got.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "rackpilot/settings/firmwareloader.h"

namespace TestSupport {

class FakeFirmwareLoader : public Platform::FirmwareLoader {
public:
    struct Event {
        qint32 Code, Percent;
        QString Text;
    };
    // "progress:10,10,20,result:0": a progress event per percent (texts "step 1", "step 2", ...)
    // and the result; a failure code 1..8 as result raises its event first.
    explicit FakeFirmwareLoader(const QString& script) {
        for (const QString& part : script.split(QLatin1Char(','))) {
            const QString p = part.trimmed();
            if (p.startsWith(QLatin1String("result:"))) {
                m_result = p.mid(7).toInt();
            } else {
                const int percent = (p.startsWith(QLatin1String("progress:")) ? p.mid(9) : p).toInt();
                m_events.push_back({0, percent, QStringLiteral("step %1").arg(m_events.size() + 1)});
            }
        }
    }
    void Configure(quint8 value) override { Configured.push_back(value); }
    qint32 LoadSerial(const QString& path, const QString& port, qint32 baud) override {
        Loads << path + QLatin1Char('|') + port + QLatin1Char('|') + QString::number(baud);
        for (const Event& e : m_events) {
            Progress(e.Code, e.Text, e.Percent);
            if (AfterEvent) AfterEvent();
        }
        if (m_result >= 1 && m_result <= 8) Progress(m_result, QString(), 0);
        return m_result;
    }

    std::function<void()> AfterEvent;  // after each progress event, for a test to look
    std::vector<quint8> Configured;
    QStringList Loads;  // "path|port|baud" per call

private:
    std::vector<Event> m_events;
    qint32 m_result = 0;
};

}  // namespace TestSupport
