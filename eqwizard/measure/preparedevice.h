// eqwizard/measure/preparedevice.h — DevicePreparation: switches the amplifier's level-dependent
// processing and correction filters of the measured channel off before a sweep and sends the
// stored settings back afterwards, through rackpilot's bridge.
#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>
#include <vector>

namespace eqwizard {

class ToolLink;
struct LanguageTable;
struct DeviceState;

// One device command of the preparation and the block it belongs to.
struct PrepFrame {
    quint8 Command = 0;
    std::array<quint8, 8> P{};
    QString Block;  // shown when the block could not be restored
};

// The frames of one call: options 0 dynamics (16 frames over all inputs and outputs), 1 the
// channel's PEQ, 2 the output's FIR (crossover mode 0 only); restore false gives the switch-off
// frames, true the stored values; saveFileMode 0 bypasses PEQ and FIR, any other value makes
// them active. imageByte reads the tool's copy of the program block.
std::vector<PrepFrame> PreparationFrames(const std::array<bool, 3>& options, qint16 channel,
                                         qint16 saveFileMode, bool restore,
                                         const std::function<quint8(int)>& imageByte);

class DevicePreparation {
public:
    // Sends through link for device, whose stored bytes it reads and whose connected flag follows
    // every answer; without either nothing is sent. The warning's texts come from language.
    DevicePreparation(ToolLink* link, DeviceState* device, const LanguageTable* language)
        : m_link(link), m_device(device), m_language(language) {}

    // restore false: takes a snapshot of the options, channel, saveFileMode and stored bytes and
    // sends the switch-off frames. restore true: sends the snapshot's restore frames once (a
    // further call sends nothing) and warns naming every block that stayed unrestored. Each frame
    // is checked and retried once; after a frame the bridge left unanswered until its time-out, the
    // rest of the call is not sent.
    void PrepareDeviceForMeasure(const std::array<bool, 3>& options, qint16 channel,
                                 qint16 saveFileMode, bool restore);

    // True between a switch-off and its restore.
    bool Pending() const { return m_pending; }
    // Blocks the last restore left as they were.
    const QStringList& Unrestored() const { return m_unrestored; }

private:
    bool Send(const PrepFrame& f);

    ToolLink* m_link = nullptr;
    DeviceState* m_device = nullptr;
    const LanguageTable* m_language = nullptr;
    bool m_pending = false;
    bool m_silent = false;  // the bridge did not answer a frame of this call
    std::vector<PrepFrame> m_restore;
    QStringList m_unrestored;
};

}  // namespace eqwizard
