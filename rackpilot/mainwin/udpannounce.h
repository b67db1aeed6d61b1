// rackpilot/mainwin/udpannounce.h — the main window's handling of device announcements:
// the model probe of the sender and the reconciliation with the device table, the two
// lists of devices dealt with, and the questions to the user.
#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <map>
#include <memory>

#include "rackpilot/link/languagetable.h"
#include "rackpilot/mainwin/discoverylists.h"
#include "rackpilot/mainwin/modelprobe.h"
#include "rackpilot/mainwin/probeadmission.h"

namespace DeviceSlots {
struct CurveStoreHooks;
}

// Operations of other parts of the program the handler calls; an unset one is skipped.
struct AnnounceServices {
    std::function<void(qint16)> ShowConnectDialog;  // the connect dialog, modal, for a slot
    std::function<void(qint16)> InitNewDevice;      // factory preset and flat FIR taps
    std::function<bool()> AeqConnected;             // true while eqwizard is connected
};

class UdpAnnounce {
public:
    // lists: the devices released and removed, which the handler reads and adds to.
    // curves: the store hooks of the curves a listed device's are laid out in (the main
    // window's). table: the language of the questions and messages (the main window's).
    UdpAnnounce(DiscoveryLists& lists, const DeviceSlots::CurveStoreHooks& curves,
                const LanguageTable::Table& table, AnnounceServices services = {});
    ~UdpAnnounce();

    // Handler of UdpDiscovery::DeviceAnnounce. Strictly one announcement at a time: one that
    // arrives while a question of an earlier one is open (its modal loop) is dropped. A sender
    // that already is a connected device is not probed. A reachable sender's model is probed
    // on a connection and thread of their own (the window never waits for it, and a silent
    // sender delays no other sender's probe); the announcement is dealt with when the reply
    // arrives, after the same checks again. While a sender's probe runs its further
    // announcements are dropped (it announces again). A sender whose probe failed once is probed
    // again at its next announcement; repeated failures hold it longer and longer
    // (ProbeAdmission). At most kMaxProbes run side by side: when all run, a probe of a worse
    // rank, or of the same rank that has waited kGiveUpMs (a device answers well within it),
    // gives way and counts as a failure of its sender; with none such the announcement is
    // dropped. So no number of senders that never answer keeps a device that answers from its
    // probe, and the connections they cost stay bounded.
    void UDP_DeviceAnnounce(const QString& HostAddress, const QByteArray& msg, bool IsReachable);

    // True while a model probe of any sender runs.
    bool ProbeRunning() const;
    // Ends every running probe at once and drops its result; the destructor does it too.
    void StopProbes();

    static constexpr std::size_t kMaxProbes = 16;
    static constexpr qint64 kGiveUpMs = 1000;

    // How many probes wait for their senders now.
    std::size_t WaitingProbes() const;

    // Test hook: the monotonic clock in milliseconds (default: the system's steady clock).
    void SetClock(std::function<qint64()> nowMs) { m_nowMs = std::move(nowMs); }

    // Test hook: the probe's connect and reply time-outs (2000 and 4000 ms).
    void SetProbeTimeouts(int connectMs, int replyMs) {
        m_connectMs = connectMs;
        m_replyMs = replyMs;
    }

private:
    struct Announced;
    // Starts the model probe of the sender (its 13-byte reply goes to ProbeFinished when it
    // arrives). False when no probe started: the sender's runs, the sender is on hold,
    // or no room or budget is left for its rank.
    bool GetDeviceModel(const Announced& a);
    void ProbeFinished(const Announced& a, const ModelProbe::Result& r);
    void Reconcile(const Announced& a);
    void HandleKnownSlot(qint16 i, const Announced& a);
    bool HandleSameAddress(const Announced& a);
    void TakeOver(qint16 k, const Announced& a);
    void AddDevice(qint16 f, const Announced& a, const QString& question);
    void SetUpLanEntry(qint16 s, const Announced& a, bool keepTile);
    void Call(const std::function<void(qint16)>& op, qint16 slot) const {
        if (op) op(slot);
    }

    struct Probe {
        std::unique_ptr<ModelProbe> Run;
        qint64 StartedMs = 0;
        ProbeAdmission::Rank Rank = ProbeAdmission::Rank::New;
    };
    using Probes = std::map<QString, Probe>;
    // The waiting probe that gives way to a new one of rank r; m_probes.end() when none may.
    Probes::iterator ProbeToGiveUp(ProbeAdmission::Rank r, qint64 now);
    qint64 NowMs() const;

    DiscoveryLists& m_lists;
    const DeviceSlots::CurveStoreHooks& m_curves;
    const LanguageTable::Table& m_table;
    AnnounceServices m_services;
    std::function<qint64()> m_nowMs;
    ProbeAdmission m_admission;
    Probes m_probes;  // sender -> its latest probe
    bool m_handling = false;
    int m_connectMs = 2000;
    int m_replyMs = 4000;
};
