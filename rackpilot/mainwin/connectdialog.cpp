/*
 * Runs the modal connect dialog, which either reads an amplifier's settings into its slot or loads
 * the slot's settings into the amplifier, for one device or every listed, unconnected one. OK
 * leads to SendConnectDevice, which opens the link, identifies the device, checks its firmware and
 * then hands over to ReadDevice or LoadDevice. The steps share the device table entry, whose
 * Connected flag is tested again after exchanges because a link can drop part-way. ErrorCode and
 * m_failureReported carry the cause back to LabelButton_Click, so that a failure already shown to
 * the user is not shown twice.
 */
#include "rackpilot/mainwin/connectdialog.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/device/deviceframe.h"
#include "platform/color.h"
#include "platform/cp1252.h"
#include "platform/msgbox.h"
#include "platform/tcplink.h"
#include "rackpilot/dspmath/curvestore.h"
#include "rackpilot/dspmath/outputfir.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/exchangeoutcome.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/lockrules.h"
#include "rackpilot/mainwin/dialogparts.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/discoverylists.h"
#include "rackpilot/mainwin/linkfailure.h"
#include "rackpilot/mainwin/mainstate.h"

namespace {
// Flags as the device table keeps them, and the connect result.
constexpr qint16 kFlagOn = -1;
constexpr qint16 kFlagOff = 0;
// The connect result uses the same -1 and 0 as the table flags, and writeAllParameter assigns
// these numbers directly, so the values must stay equal.
constexpr qint16 kConnected = -1;
constexpr qint16 kNotConnected = 0;

constexpr quint32 kSelectedColour = 0x1CA0FA;
constexpr quint32 kOtherColour = 0x808080;
// The loop over all devices connects them one after another, so each network device that does not
// answer can hold up the dialog for this long; ten absent ones cost about 2 seconds.
constexpr int kConnectTimeoutMs = 200;
// Outputs follow the inputs in the channel numbering, so output index 0 is passed to the FIR
// routines as channel 4.
constexpr qint16 kFirstOutput = 4;
// Functions whose lock refuses a load: program and device lock words alike.
constexpr std::array<int, 10> kLoadLockFunctions = {0, 1, 2, 3, 4, 5, 6, 7, 10, 15};

void Exclamation(const QString& text, const QString& title) {
    Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation, title);
}

// Both text roles are set because a widget style may paint a radio button's caption with either
// one.
void SetCaptionColour(QRadioButton* b, quint32 vb) {
    QPalette p = b->palette();
    p.setColor(QPalette::WindowText, Platform::ColorFromVb(vb));
    p.setColor(QPalette::ButtonText, Platform::ColorFromVb(vb));
    b->setPalette(p);
}

// Returns a reference into the live settings image without a range check, so the slot must have
// been validated by the caller.
quint8& SettingsByte(qint16 slot, int offset) { return DeviceTables::DeviceSettings[slot][offset]; }

// Device settings the program's copy overrides in a load; every other byte stays the device's.
// The device group bits stay the device's too: the group claim that follows the load tells this
// program's members from inputs another controller holds by the bits the device itself carries,
// so a member ticked while its amplifier was off line is claimed, not taken for a conflict, and
// another controller's claim is not overwritten.
struct ByteRange {
    // Both ends are included: {3, 18} covers 16 bytes, and a single byte would be written with
    // First equal to Last.
    int First, Last;
};
constexpr std::array<ByteRange, 6> kMergedSettings = {{
    {3, 18},   // device name
    {46, 47},  // locked functions
    {54, 59},  // interface and front-panel locks, recall options, noise generator
    {66, 69},  // group gains
    {70, 81},  // reserved per input
    {82, 89},  // group band masks
}};
// Kept apart from kMergedSettings because writeAllParameter copies it only for some link kinds.
constexpr ByteRange kNetworkSettings = {25, 37};  // LAN mode, address, mask, gateway
constexpr ByteRange kFirmwarePair = {91, 92};

// Offsets are the same in source and target, and bytes outside the range are left alone, so
// several ranges can be laid over one block in turn.
void CopyRange(const DeviceTables::SettingsBlock& from, DeviceTables::SettingsBlock& to,
               ByteRange r) {
    for (int i = r.First; i <= r.Last; ++i) to[i] = from[i];
}
}  // namespace

// The references are stored, not copied, so the lists, group state, hooks, curves and language
// table must outlive the dialog. An empty device means all listed devices. Form_Load has to come
// last because it sets texts on the radio buttons and on the buttons created here.
ConnectDialog::ConnectDialog(DiscoveryLists& lists, Grouping::GroupState& groups,
                             const Grouping::GroupServiceHooks& groupServices,
                             const MainWindowState::DialogHooks& dialogs,
                             PlotCurves::CurveStore& curves, std::optional<qint16> device,
                             const LanguageTable::Table& table, QWidget* parent)
    : QDialog(parent),
      m_device(device),
      m_lists(lists),
      m_groups(groups),
      m_groupServices(groupServices),
      m_dialogs(dialogs),
      m_curves(curves),
      m_table(table) {
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 2; ++i) {
        OptionModeConnect[i] = new QRadioButton(this);
        connect(OptionModeConnect[i], &QRadioButton::clicked, this,
                [this, i] { OptionModeConnect_Click(qint16(i)); });
    }
    // Index 1 is the read option and index 0 the load option; read is placed on top although its
    // index is higher.
    layout->addWidget(OptionModeConnect[1]);
    layout->addWidget(OptionModeConnect[0]);
    layout->addLayout(
        CreateButtonRow(this, LabelButton, [this](qint16 i) { LabelButton_Click(i); }));
    Form_Load();
}

// Reading is preselected, so pressing OK at once does not overwrite the amplifier unless a pending
// program file is confirmed later. The captions are coloured by hand because setChecked does not
// emit clicked, and OptionModeConnect_Click therefore does not run here.
void ConnectDialog::Form_Load() {
    if (!m_device) {
        setWindowTitle(m_text("StrConnectAllDeviceintheList"));
    } else {
        const qint16 d = *m_device;
        const DeviceEntry* e =
            DeviceTables::IsValidSlot(d) ? &DeviceTables::DeviceTable[d] : nullptr;
        if (e && e->Link != 0)
            setWindowTitle(m_text("StrTCPIPConnectDevice") + QLatin1Char(' ') + e->Address);
        else
            setWindowTitle(m_text("StrUSBConnectDevice"));
    }
    OptionModeConnect[1]->setChecked(true);
    SetCaptionColour(OptionModeConnect[1], kSelectedColour);
    SetCaptionColour(OptionModeConnect[0], kOtherColour);
    LabelButton[0]->setText(m_text("StrOK"));
    LabelButton[1]->setText(m_text("StrCANCEL"));
    OptionModeConnect[0]->setText(m_text("StrLoadcurrentsettingstoDevice"));
    OptionModeConnect[1]->setText(m_text("StrReadcurrentsettingsfromDevice"));
}

void ConnectDialog::OptionModeConnect_Click(qint16 index) {
    if (index < 0 || index > 1) return;
    SetCaptionColour(OptionModeConnect[index], kSelectedColour);
    // With two options the other index is 1 - index, so choosing 0 greys 1 and the reverse; the
    // range check above keeps this within the array.
    SetCaptionColour(OptionModeConnect[1 - index], kOtherColour);
}

bool ConnectDialog::ReadMode() const { return OptionModeConnect[1]->isChecked(); }

// Called only after a successful connect. The password question and the refresh of the edit window
// are needed only when that window is open for this slot, and the question comes before the
// refresh.
void ConnectDialog::ShowConnected(qint16 d) {
    DeviceSlots::RefreshConnectState(d);
    DeviceSlots::RefreshTileName(d);
    DeviceSlots::RefreshTileStatus(d);
    if (DeviceTables::DeviceTable[d].EditOpen == -1) {
        ProgramPasswordCheck(d);
        Hooks::Call(m_dialogs.InitEditGui, "MainWindowState::Dialogs.InitEditGui", d);
    }
}

// Index 0 is OK and any other button cancels. The dialog closes through accept() even when no
// device could be connected; results are visible in the device table, the tiles and the messages
// shown, not in the dialog's return code.
void ConnectDialog::LabelButton_Click(qint16 index) {
    ErrorCode = kErrorNone;
    if (index != 0) {
        reject();
        return;
    }
    m_failureReported = false;
    if (!m_device) {
        bool found = false;
        for (qint16 d = 1; d < DeviceTables::kSlotCount; ++d) {
            const DeviceEntry& e = DeviceTables::DeviceTable[d];
            // Devices already connected are skipped, so pressing OK again later only tries the
            // ones still missing.
            if (e.Listed != kFlagOn || e.Connected != kFlagOff) continue;
            qint16 r = kNotConnected;
            SendConnectDevice(d, r);
            // Latched across the loop, because one device that has already been reported is enough
            // to suppress the general "not found" message at the end, even if later devices fail
            // silently.
            if (ErrorCode == kErrorReported) m_failureReported = true;
            if (r == kNotConnected) {
                DeviceTables::DeviceTable[d].Connected = kFlagOff;
                continue;
            }
            found = true;
            ShowConnected(d);
        }
        // Devices whose connect failed part-way have been named already.
        if (!found && !m_failureReported)
            Exclamation(m_text("StrDevicenotfound"), m_text("StrCantConnect"));
    } else {
        const qint16 d = *m_device;
        qint16 r = kNotConnected;
        SendConnectDevice(d, r);
        if (r != kNotConnected) {
            // The slot test protects the table access below, since SendConnectDevice also returns
            // kNotConnected for an invalid slot.
            ShowConnected(d);
        } else if (DeviceTables::IsValidSlot(d)) {
            DeviceTables::DeviceTable[d].Connected = kFlagOff;
            DeviceSlots::RefreshConnectState(d);
            const char* key = nullptr;
            // Only causes that no earlier step has shown get a message here. kErrorReported, and
            // an identify failure that went through ReportLinkFailure, fall to default and stay
            // quiet.
            switch (ErrorCode) {
                case kErrorUsbInUse:
                    key = "StrUSBalreadyused";
                    break;
                case kErrorUsbNotFound:
                case kErrorLanNotFound:
                    key = "StrDevicenotfound";
                    break;
                case kErrorModelMismatch:
                    key = "StrDevicemismatch";
                    break;
                default:
                    break;
            }
            if (key) Exclamation(m_text(key), m_text("StrCantConnect"));
        }
    }
    accept();
}

// Asks only when all three hold: AdminState is 1, admin editing is not already allowed, and at
// least one of the two program lock bytes is nonzero. Answering No leaves the connection up and
// the program locked.
void ConnectDialog::ProgramPasswordCheck(qint16 d) {
    const auto& image = DeviceTables::ProgramImages[d];
    const int lock = DeviceTables::ProgramField::kProgramLockBits;
    if (DeviceTables::ProgramLists[d].AdminState != 1 || LockRules::IsAdminEditAllowed(d) != 0 ||
        (image[lock] == 0 && image[lock + 1] == 0))
        return;
    const auto answer = Platform::MsgBox(
        m_text("StrPleaseinserttheprogrampassword") + QStringLiteral("\r\n") +
            m_text("Strdoyouwanttocontinue"),
        Platform::MsgButtons::YesNo, Platform::MsgIcon::Question, m_text("StrProgramLockedLc"));
    if (answer == Platform::MsgResult::Yes)
        Hooks::Call(m_dialogs.ShowProgramPasswordDialog,
                    "MainWindowState::Dialogs.ShowProgramPasswordDialog");
}

// The release command goes out first because it needs the link that is closed right after it. The
// serial link is closed only for a Link 0 entry, so dropping a network device does not cut off a
// USB one.
void ConnectDialog::CloseDeviceLink(qint16 d, bool resetComPort) {
    DeviceLink::SendCommand(d, DeviceLink::CmdRelease, 0, 0, 0, 0, 0, 0, 0, 0);
    DeviceEntry& e = DeviceTables::DeviceTable[d];
    if (DeviceLink::TcpLink.IsConnected(d)) DeviceLink::TcpLink.Close(d);
    if (e.Link == 0) {
        if (DeviceLink::SerialLink.IsOpen()) DeviceLink::SerialLink.Close();
        if (resetComPort) e.ComPort = 0;
    }
    e.Connected = 0;
}

// Ends a link after a failure. While Connected is still on, the device gets the normal release;
// once it is off, no command is sent and only this side's connection is closed. Callers that clear
// Connected first, as Identify does, choose the second way.
void ConnectDialog::AbandonLink(qint16 d) {
    DeviceEntry& e = DeviceTables::DeviceTable[d];
    if (e.Connected == kFlagOn) {
        CloseDeviceLink(d, true);
        return;
    }
    if (DeviceLink::TcpLink.IsConnected(d)) DeviceLink::TcpLink.Close(d);
    if (e.Link == 0 && DeviceLink::SerialLink.IsOpen()) {
        DeviceLink::SerialLink.Close();
        e.ComPort = 0;
    }
}

// The steps run strictly in order and the first that returns false ends the attempt with
// kNotConnected. ReadDevice and LoadDevice set the result to kConnected only after their last
// check.
void ConnectDialog::SendConnectDevice(qint16 d, qint16& result) {
    result = kNotConnected;
    if (!DeviceTables::IsValidSlot(d)) return;
    const DeviceEntry& e = DeviceTables::DeviceTable[d];
    if (e.Listed != kFlagOn || e.Connected != kFlagOff) {
        result = kConnected;
        return;
    }
    DeviceLink::CommDisabled = kFlagOff;
    // A failed exchange is reported once, by the step it broke, not also by the link layer.
    const ExchangeOutcome::Quiet quiet;
    if (OpenLink(d) && Identify(d) && CheckFirmware(d)) {
        // A pending program file can turn a read into a load: the question is asked only in read
        // mode, and Yes sends control to LoadDevice. In load mode the load happens without asking.
        if (ReadMode() && !WritePendingLoad(d))
            ReadDevice(d, result);
        else
            LoadDevice(d, result);
        // Cleared after a read as well as a load, so declining to write the pending file drops it
        // once the read succeeds. After a failure it is kept and the question returns at the next
        // attempt.
        if (result == kConnected) DeviceTables::DeviceTable[d].PendingProgramFile.clear();
    }
}

bool ConnectDialog::WritePendingLoad(qint16 d) {
    const QString& file = DeviceTables::DeviceTable[d].PendingProgramFile;
    if (file.isEmpty()) return false;
    return Platform::MsgBox(DeviceSlots::DeviceLine(d, m_table) +
                                m_text("StrProgramFilePending").arg(file) +
                                QStringLiteral("\r\n\r\n") + m_text("StrProgramFileWritePending"),
                            Platform::MsgButtons::YesNo, Platform::MsgIcon::Question,
                            m_text("StrConnect")) == Platform::MsgResult::Yes;
}

bool ConnectDialog::OpenLink(qint16 d) {
    DeviceEntry& e = DeviceTables::DeviceTable[d];
    if (e.Link != 0) {
        e.Connected = kFlagOn;
        // An open TCP connection for this slot is reused; only a missing one is set up.
        if (!DeviceLink::TcpLink.IsConnected(d) &&
            DeviceLink::TcpLink.Connect(d, e.Address, Platform::DevicePort(), kConnectTimeoutMs) !=
                0) {
            ErrorCode = kErrorLanNotFound;
            e.Connected = kFlagOff;
            return false;
        }
        return true;
    }
    // Only one USB device can be connected at a time. This scan must come before Connected is set
    // for d, otherwise the entry would find itself and report kErrorUsbInUse.
    for (qint16 s = 1; s < DeviceTables::kSlotCount; ++s) {
        const DeviceEntry& o = DeviceTables::DeviceTable[s];
        if (o.Listed == kFlagOn && o.Link == 0 && o.Connected == kFlagOn) {
            ErrorCode = kErrorUsbInUse;
            return false;
        }
    }
    e.Connected = kFlagOn;
    const qint16 port = DeviceLink::FindUsbDevice(d);
    if (port == 0) {
        ErrorCode = kErrorUsbNotFound;
        e.Connected = kFlagOff;
        return false;
    }
    e.ComPort = port;
    return true;
}

bool ConnectDialog::Identify(qint16 d) {
    DeviceEntry& e = DeviceTables::DeviceTable[d];
    e.Connected = kFlagOn;
    // A refused identify closes the link opened before.
    const DeviceLink::DeviceReply answer = DeviceLink::Exchange(d, DeviceLink::CmdIdentify, {});
    if (answer.Status != 0) {
        e.Connected = kFlagOff;
        AbandonLink(d);
        ReportLinkFailure(d, m_text("StrDevicenotfound"), m_table);
        m_failureReported = true;
        return false;
    }
    // A reply that cannot be decoded is replaced by a default-constructed one and goes through the
    // same model check as a real reply.
    const auto id =
        DeviceFrame::DecodeIdentifyReply(answer.Bytes).value_or(DeviceFrame::IdentifyReply{});
    const qint16 variant = id.Model.Variant;
    if (id.Model.Model != e.ModelCode || id.Model.Foreign) {
        ErrorCode = kErrorModelMismatch;
        CloseDeviceLink(d, true);
        return false;
    }
    const QString& uid = id.UniqueId;
    // An entry without a stored ID accepts whichever device answers and takes over its ID below. A
    // differing ID needs the user's consent, since the slot would then belong to another
    // amplifier.
    if (!e.UniqueId.isEmpty() && e.UniqueId != uid) {
        if (e.Link == 0 && DeviceLink::SerialLink.IsOpen()) DeviceLink::SerialLink.Close();
        const auto answer = Platform::MsgBox(
            m_text("StrFounddevicewithdifferentUniqueID") + QStringLiteral(",\r\n") +
                m_text("Strdoyouwanttocontinue"),
            Platform::MsgButtons::YesNo, Platform::MsgIcon::Question, m_text("StrConnect"));
        if (answer != Platform::MsgResult::Yes) {
            ErrorCode = kErrorReported;
            CloseDeviceLink(d, true);
            return false;
        }
    }
    // The entry takes over the device's identity only after the model and ID checks, so a refused
    // device leaves the stored name, variant and ID untouched.
    e.Variant = variant;
    e.Listed = kFlagOn;
    e.Connected = kFlagOn;
    e.UniqueId = uid;
    e.Name = id.Name.trimmed();
    return true;
}

// The two version parts weigh differently: a higher fw[1] than supported ends the connection,
// while a higher fw[0] alone only brings a warning and the connect continues.
bool ConnectDialog::CheckFirmware(qint16 d) {
    const auto fw = DeviceSlots::ReadFirmwareVersion(d);
    if (fw[1] > DeviceTables::kSupportedFw[1]) {
        Exclamation(QStringLiteral("This software doesn't support the current firmware.\r\n"
                                   "Please install a newer software version."),
                    QStringLiteral("Can't Connect"));
        ErrorCode = kErrorReported;
        CloseDeviceLink(d, false);
        return false;
    }
    if (fw[0] > DeviceTables::kSupportedFw[0])
        Exclamation(QStringLiteral("This software doesn't support all the functions available in "
                                   "current firmware.\r\nIt is suggested to update the software "
                                   "with a newer version to fully exploit the firmware features."),
                    QStringLiteral("Connect"));
    return true;
}

// The entry is held by reference, so testing Connected after the read sees a drop that happened
// during it; a read that returned true does not count if the link is gone.
void ConnectDialog::ReadDevice(qint16 d, qint16& result) {
    const DeviceEntry& e = DeviceTables::DeviceTable[d];
    const bool ok =
        DeviceSlots::ReadAllFromDevice(d, m_groups, m_groupServices, m_curves.DeviceHooks);
    if (ok && e.Connected == kFlagOn) {
        result = kConnected;
        return;
    }
    if (e.Link == 2)
        DeviceLink::AddStringPair(m_lists.LanUdidList, e.UniqueId, QStringLiteral("LAN"));
    ErrorCode = kErrorReported;
    AbandonLink(d);
    ReportLinkFailure(d, m_text("StrReadcurrentsettingsfromDevice"), m_table);
    m_failureReported = true;
}

void ConnectDialog::LoadDevice(qint16 d, qint16& result) {
    const DeviceEntry& e = DeviceTables::DeviceTable[d];
    bool readFailed = false;
    // Three outcomes are told apart: locked, not locked, and not known because the settings read
    // failed. In the last case nothing is written and the general failure message below is shown.
    if (LoadLocked(d, readFailed)) {
        Exclamation(m_text("StrDeviceLC") + QStringLiteral(": ") + e.Name + QStringLiteral(" - ") +
                        e.Address +
                        QStringLiteral("\r\nThe current settings can't be loaded. The device have "
                                       "some lock\r\nPlease use the option 'Read current settings "
                                       "from Device' to connect"),
                    QStringLiteral("Load current settings to Device"));
        ErrorCode = kErrorReported;
        CloseDeviceLink(d, true);
        return;
    }
    qint16 r = kNotConnected;
    if (!readFailed) writeAllParameter(d, r);
    if (r != kNotConnected && e.Connected == kFlagOn) {
        result = kConnected;
        return;
    }
    Exclamation(m_text("StrDeviceLC") + QStringLiteral(": ") + e.Name + QStringLiteral(" - ") +
                    e.Address + QStringLiteral("\r\nThe current settings could not be loaded."),
                m_text("StrCantConnect"));
    ErrorCode = kErrorReported;
    AbandonLink(d);
}

// True when the program about to be loaded or the device locks one of the load functions. The
// device's lock word is taken only from a settings read that succeeded now.
bool ConnectDialog::LoadLocked(qint16 d, bool& readFailed) {
    readFailed = false;
    // The program's own locks are tested first, so a locked program is refused without any
    // exchange with the device.
    for (int n : kLoadLockFunctions)
        if (LockRules::IsProgramFunctionLocked(d, n) == 1) return true;
    const auto copy = DeviceSlots::ReadSettingsCopy(d);
    if (!copy || DeviceTables::DeviceTable[d].Connected != -1) {
        readFailed = true;
        return false;
    }
    const int lock = DeviceTables::SettingsField::kLockedFunctions;
    for (int n : kLoadLockFunctions)
        if (BitBytes::GetBit32(n, 0, 0, (*copy)[lock], (*copy)[lock + 1]) == 1) return true;
    return false;
}

// Writes settings, then program, then FIR filters, commits, and finally claims the groups. The
// result becomes -1 only at the very end, so every early return counts as not connected. Steps
// already done are not rolled back, neither in the device nor in the slot's images.
void ConnectDialog::writeAllParameter(qint16 d, qint16& result) {
    result = 0;
    if (!DeviceTables::IsValidSlot(d)) return;
    const DeviceEntry& e = DeviceTables::DeviceTable[d];
    auto connected = [&e] { return e.Connected == kFlagOn; };
    // Constructed before the settings image is replaced below, and used after the commit when the
    // groups are claimed.
    const DeviceSlots::OwnGroupClaims ownClaims(d, m_groups);

    const auto settings = DeviceSlots::ReadSettingsCopy(d);
    if (!settings || !connected()) return;
    // Starts from the device's block and lays the program's ranges over it: byte 46 comes from the
    // program, while byte 20 lies in no range and stays the device's.
    DeviceTables::SettingsBlock merged = *settings;
    const DeviceTables::SettingsBlock& own = DeviceTables::DeviceSettings[d];
    for (const ByteRange& r : kMergedSettings) CopyRange(own, merged, r);
    // With Link 2 the amplifier keeps its own LAN mode, address, mask and gateway; with other link
    // kinds it receives the ones stored in the slot.
    if (e.Link != 2) CopyRange(own, merged, kNetworkSettings);
    CopyRange(own, merged, kFirmwarePair);
    // WriteSettingsBlock is given only the slot number, so the merged block has to be in the image
    // before the call.
    DeviceTables::DeviceSettings[d] = merged;
    if (!DeviceSlots::WriteSettingsBlock(d) || !connected()) return;

    const auto received = DeviceSlots::ReadProgramCopy(d);
    if (!received || !connected()) return;
    using namespace DeviceTables::ProgramField;
    auto& image = DeviceTables::ProgramImages[d];
    const auto& device = *received;
    // Read after the merge, so it is the recall byte just written to the device. Each set bit
    // makes the load keep the device's present value for some program bytes: 0x21 has bits 0 and 5
    // set, so input mutes and amplifier gain stay as they are in the device.
    const quint8 recall = SettingsByte(d, DeviceTables::SettingsField::kRecallOptions);
    auto keep = [&](int bit, std::initializer_list<int> bytes) {
        if (BitBytes::GetBit(bit, recall) != 1) return;
        for (int b : bytes) image[b] = device[b];
    };
    keep(0, {kInputMute});
    keep(1, {kInputSource});
    // Bit 3 wins over bit 2: with 0x0C both are set, and the outputs are muted instead of keeping
    // the device's mute state.
    if (BitBytes::GetBit(3, recall) == 1)
        image[kOutputMute] = 255;  // every output muted
    else
        keep(2, {kOutputMute});
    keep(4, {kInputLink, kOutputLink, kLinkFlag1, kLinkFlag2});
    keep(5, {kAmpGain});
    keep(6, {kOutputModes, kOutputModes + 1});
    // The kept bytes were put into the slot's image itself, so after this write the program in
    // memory shows the device's values for them too.
    if (!DeviceSlots::WriteProgramBlock(d) || !connected()) return;

    for (int o = 0; o < DeviceTables::kChannelCount; ++o) {
        const qint16 ch = qint16(kFirstOutput + o);
        // Modes 0 and 1 need the whole output FIR, mode 2 only the crossover FIR, and other modes
        // none. The link is tested after each output, so a drop at the second one ends the load
        // before the third and before the commit.
        switch (image[kXoverMode + o]) {
            case 0:
            case 1:
                OutputFir::CalcOutputFir(m_curves, DeviceSlots::Views, d, ch);
                break;
            case 2:
                OutputFir::CalcCrossoverFir(m_curves, d, ch);
                break;
            default:
                break;
        }
        if (!connected()) return;
    }
    if (DeviceLink::SendCommand(d, DeviceLink::CmdCommitProgram, 0, 0, 0, 0, 0, 0, 0, 0) != 0 ||
        !connected())
        return;
    StoreParameterOfTheGroup(d, ownClaims);
    result = -1;
}

// Goes through every group in use and handles the channels of device d that belong to it. The list
// is refreshed once per group with a member here, after its channels are done, not once per
// channel.
void ConnectDialog::StoreParameterOfTheGroup(qint16 d,
                                             const DeviceSlots::OwnGroupClaims& ownClaims) {
    for (qint16 g = 0; g < Grouping::kGroupCount; ++g) {
        const GroupRecord& rec = m_groups.GroupTable[g];
        if (rec.InUse != -1) continue;
        bool member = false;
        for (qint16 ch = 0; ch < DeviceTables::kChannelCount; ++ch) {
            // Members of all devices lie in one flat array, one run of channels per device; with
            // four channels, channel 3 of device 2 is entry 11.
            const int m = d * DeviceTables::kChannelCount + ch;
            if (rec.Members[m] != -1) continue;
            member = true;
            if (DeviceTables::DeviceTable[d].Connected == kFlagOn)
                DeviceSlots::ClaimGroupChannel(d, ch, ownClaims, m_groups);
            // Looked at after the claim. A channel marked as in conflict gets no group gain and
            // keeps its out-of-step mark.
            if (m_groups.ChannelConflict[m] == 0) {
                m_groups.ChannelPeqOutOfStep[m] = 0;
                Hooks::Call(m_groupServices.SendChannelGain,
                            "Grouping::GroupServices.SendChannelGain", g, d, ch);
            }
        }
        if (member)
            Hooks::Call(m_groupServices.RefreshGroupList,
                        "Grouping::GroupServices.RefreshGroupList", g, d);
    }
}

// Both flags stay raised while exec() blocks, since its nested event loop still lets timers and
// other events run. The inner braces destroy the dialog before the flags are lowered.
void OpenConnectDialog(SharedWindowState& shared, DiscoveryLists& lists,
                       Grouping::GroupState& groups,
                       const Grouping::GroupServiceHooks& groupServices,
                       const MainWindowState::DialogHooks& dialogs, PlotCurves::CurveStore& curves,
                       std::optional<qint16> device, const LanguageTable::Table& table) {
    shared.ConnectDialogOpen = -1;
    DeviceLink::Busy = -1;
    {
        ConnectDialog dialog(lists, groups, groupServices, dialogs, curves, device, table);
        dialog.exec();
    }
    DeviceLink::Busy = 0;
    shared.ConnectDialogOpen = 0;
}
