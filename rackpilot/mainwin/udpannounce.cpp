/*
 * Turns LAN announcements into changes of the device table, its tiles and the two lists of unique
 * ids already dealt with. A reachable sender is first asked for its model by a probe kept in
 * m_probes, and the work goes on in ProbeFinished once the reply is in; an unreachable one goes
 * straight to Reconcile with model 0. Reconcile tries a LAN slot with the same unique id, then a
 * slot at the same address, then a free slot. m_handling is set around Reconcile because its
 * questions run a modal loop, in which further announcements and probe results can arrive; those
 * are dropped.
 */
#include "rackpilot/mainwin/udpannounce.h"

#include <QDebug>
#include <algorithm>
#include <array>
#include <chrono>
#include <span>

#include "common/device/deviceframe.h"
#include "platform/linkio.h"
#include "platform/msgbox.h"
#include "platform/tcplink.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/link/tilegrid.h"
#include "rackpilot/mainwin/announcepacket.h"
#include "rackpilot/mainwin/mainstate.h"

namespace {

constexpr qint16 kLanLink = 2;
// Marks the tile cell, the aux cell and the tile window as unassigned; see SetUpLanEntry.
constexpr qint16 kNone = 255;
// Slots count from 1, which leaves 0 free as the "no slot" result of FirstFreeSlot.
constexpr int kFirstSlot = 1;
const QString kLan = QStringLiteral("LAN");
const QString kCrLf = QStringLiteral("\r\n");

// The table's flags hold -1 for true and 0 for false. A 1 written here would count neither as
// listed nor, in FirstFreeSlot, as free.
bool Listed(qint16 s) { return DeviceTables::DeviceTable[s].Listed == -1; }

bool ConnectedAt(const QString& host) {
    // The link type is not looked at, and the addresses are compared as text, so host has to be
    // spelled as the table spells it.
    for (qint16 s = kFirstSlot; s < DeviceTables::kSlotCount; ++s)
        if (Listed(s) && DeviceTables::DeviceTable[s].Connected == -1 &&
            DeviceTables::DeviceTable[s].Address == host)
            return true;
    return false;
}

qint64 SteadyNowMs() {
    // A steady clock does not jump when the system time is set, so the waiting times computed from
    // it hold.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint16 FirstFreeSlot() {
    // Takes the lowest unlisted slot; 0 means the table is full, which callers test as false.
    for (qint16 s = kFirstSlot; s < DeviceTables::kSlotCount; ++s)
        if (DeviceTables::DeviceTable[s].Listed == 0) return s;
    return 0;
}

QString ModelName(qint16 slot) {
    const qint16 code = DeviceTables::DeviceTable[slot].ModelCode;
    // A code outside the name table gives an empty name instead of a read past its end.
    if (code < 0 || code >= qint16(DeviceTables::ModelNames.size())) return QString();
    const std::string_view n = DeviceTables::ModelNames[std::size_t(code)];
    return QString::fromLatin1(n.data(), qsizetype(n.size()));
}

bool Ask(const QString& text, const LanguageTable::Table& table) {
    const QString title = kLan + QLatin1Char(' ') + table.Text("StrDeviceDiscovery");
    // Blocks in a modal loop until answered; an answer other than Yes counts as no.
    return Platform::MsgBox(text, Platform::MsgButtons::YesNo, Platform::MsgIcon::None, title) ==
           Platform::MsgResult::Yes;
}

}  // namespace

// One announcement as plain values, so that the callback of a probe can keep its own copy until
// the reply comes. Model and Variant stay 0 unless a probe has filled them in.
struct UdpAnnounce::Announced {
    QString Host;
    QString UniqueId;
    QString Name;
    qint16 Model = 0;
    qint16 Variant = 0;
    bool Reachable = false;

    // "Found <name>@<host> (UDID:<id>" followed by end, in table's language.
    QString IdentityLine(const char* end, const LanguageTable::Table& table) const {
        // The opening bracket is written here and the closing one comes with end, so end has to
        // start with ")", as in ")." or "),".
        return table.Text("StrFoundlc") + QLatin1Char(' ') + Name + QLatin1Char('@') + Host +
               QStringLiteral(" (UDID:") + UniqueId + QLatin1String(end);
    }
};

UdpAnnounce::UdpAnnounce(DiscoveryLists& lists, const DeviceSlots::CurveStoreHooks& curves,
                         const LanguageTable::Table& table, AnnounceServices services)
    : m_lists(lists), m_curves(curves), m_table(table), m_services(std::move(services)) {}

// The probes' callbacks hold a bare this, so the probes have to end before the members they would
// use are gone.
UdpAnnounce::~UdpAnnounce() { StopProbes(); }

void UdpAnnounce::StopProbes() { m_probes.clear(); }

bool UdpAnnounce::ProbeRunning() const {
    // A finished probe stays in the map until the next GetDeviceModel, so a map that is not empty
    // does not mean that a probe runs.
    return std::any_of(m_probes.begin(), m_probes.end(),
                       [](const auto& p) { return p.second.Run->Running(); });
}

std::size_t UdpAnnounce::WaitingProbes() const {
    return std::size_t(std::count_if(m_probes.begin(), m_probes.end(),
                                     [](const auto& p) { return p.second.Run->Waiting(); }));
}

// The order of the checks matters: the start budget is drawn on only once there is room, and a
// running probe is given up only once the budget has granted the start. Otherwise a refused start
// would cost budget or another sender's probe for nothing.
bool UdpAnnounce::GetDeviceModel(const Announced& a) {
    // Finished probes go here, never from inside their own result.
    std::erase_if(m_probes, [](const auto& p) { return !p.second.Run->Running(); });
    const qint64 now = NowMs();
    // Finished probes were just erased, so an entry found here is a probe still running for this
    // sender.
    if (m_probes.contains(a.Host) || m_admission.OnHold(a.Host, now)) return false;
    const ProbeAdmission::Rank rank = m_admission.RankOf(a.Host);
    auto givesWay = m_probes.end();
    if (m_probes.size() >= kMaxProbes) {
        givesWay = ProbeToGiveUp(rank, now);
        if (givesWay == m_probes.end()) return false;
    }
    if (!m_admission.TakeStart(rank, now)) return false;
    if (givesWay != m_probes.end()) {
        // The log line and the failure entry read the host through the iterator, so both come
        // before the erase that invalidates it.
        qWarning().noquote() << "Model probe of" << givesWay->first << "given up for" << a.Host
                             << "after" << now - givesWay->second.StartedMs << "ms";
        m_admission.Failed(givesWay->first, now);
        m_probes.erase(givesWay);
    }
    const auto request = DeviceFrame::Build(0x00, DeviceLink::CmdModelQuery, {});
    auto probe = std::make_unique<ModelProbe>();
    // The callback takes a copy of the announcement, since the caller's is gone by the time the
    // reply arrives.
    const bool started = probe->Start(
        a.Host, Platform::DevicePort(), m_connectMs, m_replyMs,
        std::vector<quint8>(request.begin(), request.end()),
        [this, a](const ModelProbe::Result& r) { ProbeFinished(a, r); });
    // The probe dies with its unique_ptr and leaves no map entry that would block the sender's
    // next announcement.
    if (!started) return false;
    m_probes[a.Host] = Probe{std::move(probe), now, rank};
    return true;
}

// Of the probes still waiting for their senders: the worst rank first, then the one waiting
// longest; one of rank r itself only once it has waited kGiveUpMs, a better one never.
UdpAnnounce::Probes::iterator UdpAnnounce::ProbeToGiveUp(ProbeAdmission::Rank r, qint64 now) {
    auto chosen = m_probes.end();
    for (auto it = m_probes.begin(); it != m_probes.end(); ++it) {
        const Probe& p = it->second;
        // A greater rank is a worse one. Within the same rank, a probe that has waited 999 ms is
        // kept and one that has waited 1000 ms may go.
        if (!p.Run->Waiting() || p.Rank < r || (p.Rank == r && now - p.StartedMs < kGiveUpMs))
            continue;
        // Of two probes of equal rank started at 100 and 300, the one started at 100 is chosen,
        // whatever their order in the map.
        if (chosen == m_probes.end() || p.Rank > chosen->second.Rank ||
            (p.Rank == chosen->second.Rank && p.StartedMs < chosen->second.StartedMs))
            chosen = it;
    }
    return chosen;
}

void UdpAnnounce::ProbeFinished(const Announced& announced, const ModelProbe::Result& r) {
    // A status other than kLinkOk counts against the sender and lengthens its hold when it
    // repeats.
    if (r.Status != Platform::kLinkOk) {
        m_admission.Failed(announced.Host, NowMs());
        return;
    }
    // Noted before the checks below, so a sender that replied counts as answering even if its
    // reply is then dropped.
    m_admission.Answered(announced.Host, NowMs());
    // Things may have changed while the probe ran: the announcement's checks again.
    if (m_handling || DeviceLink::Busy == -1) return;
    if (m_services.AeqConnected && m_services.AeqConnected()) return;
    if (ConnectedAt(announced.Host)) return;
    const auto m = DeviceFrame::DecodeModelReply(r.Reply);
    if (!m || m->Foreign) return;
    Announced a = announced;
    a.Model = m->Model;
    a.Variant = m->Variant;
    // Stops a code past the model tables from reaching an entry's ModelCode.
    if (a.Model >= DeviceTables::kModelCount) return;
    m_handling = true;
    Reconcile(a);
    m_handling = false;
}

void UdpAnnounce::UDP_DeviceAnnounce(const QString& HostAddress, const QByteArray& msg,
                                     bool IsReachable) {
    // A question of an earlier announcement is still open further up the call stack.
    if (m_handling) return;
    if (DeviceLink::Busy == -1) return;
    // An unset hook counts as not connected.
    if (m_services.AeqConnected && m_services.AeqConnected()) return;
    const auto packet = DecodeAnnouncePacket(
        std::span(reinterpret_cast<const quint8*>(msg.constData()), std::size_t(msg.size())));
    if (!packet) return;
    // A connected device at the address settles the announcement: nothing to ask or probe.
    if (ConnectedAt(HostAddress)) return;
    const Announced a{HostAddress, packet->UniqueId, packet->Name, 0, 0, IsReachable};
    // A refused probe needs no handling here: the announcement is dropped and the sender's next
    // one tries again.
    if (IsReachable) {
        GetDeviceModel(a);  // the announcement goes on in ProbeFinished
        return;
    }
    m_handling = true;
    Reconcile(a);
    m_handling = false;
}

qint64 UdpAnnounce::NowMs() const { return m_nowMs ? m_nowMs() : SteadyNowMs(); }

void UdpAnnounce::Reconcile(const Announced& a) {
    const auto& table = DeviceTables::DeviceTable;
    // The message appears once per unique id, because the id joins LanUdidList right after it.
    // HandleKnownSlot then finds the id known and updates the slot without a question.
    if (!a.Reachable && !DeviceLink::HasStringPair(m_lists.LanUdidList, a.UniqueId, kLan)) {
        bool connectedOnLan = false;
        for (qint16 s = kFirstSlot; s < DeviceTables::kSlotCount; ++s)
            connectedOnLan |= Listed(s) && table[s].UniqueId == a.UniqueId &&
                              table[s].Link == kLanLink && table[s].Connected == -1;
        if (!connectedOnLan) {
            Platform::MsgBox(
                a.IdentityLine(").", m_table) + kCrLf + m_table.Text("StrThedeviceisUNREACHABLE") +
                    kCrLf + m_table.Text("StrPleasecheckyournetworksettings") + QLatin1Char('.'),
                Platform::MsgButtons::Ok, Platform::MsgIcon::Information,
                kLan + QLatin1Char(' ') + m_table.Text("StrDeviceDiscovery"));
            DeviceLink::AddStringPair(m_lists.LanUdidList, a.UniqueId, kLan);
        }
    }

    // Matches by id on the LAN link only. This comes before the test of RemovedUdidList, so a
    // listed device is updated even if its id is on that list.
    for (qint16 i = kFirstSlot; i < DeviceTables::kSlotCount; ++i) {
        if (Listed(i) && table[i].UniqueId == a.UniqueId && table[i].Link == kLanLink) {
            HandleKnownSlot(i, a);
            return;
        }
    }
    if (DeviceLink::HasStringPair(m_lists.RemovedUdidList, a.UniqueId, kLan)) return;
    if (HandleSameAddress(a)) return;
    // With a full table the announcement ends here without a question.
    if (const qint16 f = FirstFreeSlot())
        AddDevice(f, a,
                  a.IdentityLine(").", m_table) + kCrLf + m_table.Text("StrDoyouwanttoconnect"));
}

// A listed LAN slot with the announced unique id.
void UdpAnnounce::HandleKnownSlot(qint16 i, const Announced& a) {
    DeviceEntry& e = DeviceTables::DeviceTable[i];
    // The entry of a connected device is left as it is, address included.
    if (e.Connected == -1) return;
    const bool known = DeviceLink::HasStringPair(m_lists.LanUdidList, a.UniqueId, kLan);
    // Asked before the entry changes, but either answer updates the entry; the answer only decides
    // between the connect dialog and the list.
    const bool yes = !known && Ask(a.IdentityLine("),", m_table) + kCrLf +
                                       m_table.Text("Strdoyouwanttocontinue"),
                                   m_table);
    e.UniqueId = a.UniqueId;
    e.Address = a.Host;
    e.Name = a.Name;
    DeviceSlots::DeviceTile* tile = DeviceSlots::TileOf(i);
    if (tile) {
        tile->SetAddress(a.Host);
        tile->SetNameLabel(a.Name);
    }
    if (known) {
        // A probed sender's model replaces the one the entry holds: an entry listed while its
        // sender could not be reached holds model 0, which the connect would refuse as a
        // mismatch for every other model.
        if (a.Reachable) {
            e.ModelCode = a.Model;
            e.Variant = a.Variant;
            if (tile) tile->ShowModel(e.ModelCode);
        }
        return;
    }
    e.AuxByte = 0;
    e.ModelCode = a.Model;
    e.Variant = a.Variant;
    e.Link = kLanLink;
    if (tile) tile->ShowModel(e.ModelCode);
    if (yes) {
        Call(m_services.ShowConnectDialog, i);
        return;
    }
    DeviceSlots::RefreshTileName(i);
    DeviceSlots::SetDeviceName(i, e.Name);
    DeviceSlots::RefreshDeviceTile(i);
    // From now on the id is known, so later announcements refresh the entry silently.
    DeviceLink::AddStringPair(m_lists.LanUdidList, a.UniqueId, kLan);
}

// Listed slots at the announced address. True when one of them settled the announcement.
bool UdpAnnounce::HandleSameAddress(const Announced& a) {
    const auto& table = DeviceTables::DeviceTable;
    // A slot without a unique id but with the right address and model is preferred, so it is
    // looked for over the whole table before slots that carry another id.
    for (qint16 k = kFirstSlot; k < DeviceTables::kSlotCount; ++k) {
        if (Listed(k) && table[k].Address == a.Host && table[k].UniqueId.isEmpty() &&
            table[k].ModelCode == a.Model) {
            TakeOver(k, a);
            return true;
        }
    }
    for (qint16 k = kFirstSlot; k < DeviceTables::kSlotCount; ++k) {
        // A slot with the announced id can still turn up here when its link is not LAN; it is
        // passed over.
        if (!Listed(k) || table[k].UniqueId == a.UniqueId || table[k].Address != a.Host) continue;
        if (table[k].ModelCode == a.Model) {
            TakeOver(k, a);
            return true;
        }
        const QString oldModel = ModelName(k);
        const bool yes =
            Ask(a.IdentityLine(").", m_table) + kCrLf +
                    m_table.Text("StrthesameIPisalreadyusedby") + QLatin1Char(' ') + oldModel +
                    kCrLf + m_table.Text("StrDoyouwanttoremovethe") + QLatin1Char(' ') + oldModel +
                    QLatin1Char(' ') + m_table.Text("Strandinsertthe") + QLatin1Char(' ') + a.Name,
                m_table);
        // After a no the id goes on both lists: RemovedUdidList ends later announcements in
        // Reconcile, and LanUdidList keeps the unreachable message away.
        if (!yes) {
            DeviceLink::AddStringPair(m_lists.LanUdidList, a.UniqueId, kLan);
            DeviceLink::AddStringPair(m_lists.RemovedUdidList, a.UniqueId, kLan);
            return true;
        }
        // Removed before the search below, so that the slot this frees can be found even when the
        // table was full.
        DeviceSlots::RemoveDevice(k);
        if (const qint16 f = FirstFreeSlot()) {
            AddDevice(f, a,
                      a.Name + QLatin1Char('@') + a.Host + QStringLiteral(" (UDID:") + a.UniqueId +
                          QStringLiteral(").") + kCrLf + m_table.Text("StrDoyouwanttoconnect"));
            return true;
        }
    }
    return false;
}

// A listed slot at the same address and of the same model becomes this device; it keeps its
// program image, tile window and tile cell.
void UdpAnnounce::TakeOver(qint16 k, const Announced& a) {
    const bool yes =
        Ask(a.IdentityLine(").", m_table) + kCrLf + m_table.Text("StrDoyouwanttoconnect"), m_table);
    // The slot is changed after a no as well; the question is only about connecting.
    SetUpLanEntry(k, a, true);
    DeviceSlots::SetDeviceName(k, DeviceTables::DeviceTable[k].Name);
    DeviceSlots::RefreshDeviceTile(k);
    if (yes)
        Call(m_services.ShowConnectDialog, k);
    else
        DeviceLink::AddStringPair(m_lists.LanUdidList, a.UniqueId, kLan);
}

void UdpAnnounce::AddDevice(qint16 f, const Announced& a, const QString& question) {
    const bool yes = Ask(question, m_table);
    // The device is listed whatever the answer. The entry is filled in first because the calls
    // after it get only the slot number and work on that entry.
    SetUpLanEntry(f, a, false);
    Call(m_services.InitNewDevice, f);
    DeviceSlots::SetDeviceName(f, DeviceTables::DeviceTable[f].Name);
    // SetUpLanEntry left the cell at kNone, so the tile gets one before it is shown.
    TileGrid::AssignFreeCell(f);
    DeviceSlots::ShowDeviceTile(f);
    if (yes)
        Call(m_services.ShowConnectDialog, f);
    else
        DeviceLink::AddStringPair(m_lists.LanUdidList, a.UniqueId, kLan);
}

void UdpAnnounce::SetUpLanEntry(qint16 s, const Announced& a, bool keepTile) {
    DeviceEntry& e = DeviceTables::DeviceTable[s];
    e.SlotIndex = s;
    e.Address = a.Host;
    e.ModelCode = a.Model;
    e.Variant = a.Variant;
    // From here on Listed finds the slot and FirstFreeSlot passes it over.
    e.Listed = -1;
    e.Connected = 0;
    e.EditOpen = 0;
    e.Link = kLanLink;
    e.ComPort = 0;
    if (!keepTile) e.TileCell = e.AuxCell = e.TileWindow = kNone;
    e.UniqueId = a.UniqueId;
    e.Name = a.Name;
    e.AuxByte = 0;
    // Curves left from the slot's earlier device must not show as the new one's.
    DeviceSlots::ResetDeviceCurves(m_curves, s);
}
