/*
 * Connects one listed device, or every listed one that is not connected, then either reads its
 * settings into the program or loads the program's settings into it. For each device
 * SendConnectDevice runs OpenLink, Identify and CheckFirmware in that order, then ReadDevice or
 * LoadDevice; a step that fails closes what was opened and ends the attempt. ErrorCode and
 * m_failureReported tell LabelButton_Click whether the user has already had a message. The entry's
 * Connected flag goes up before the device is confirmed and is tested again during a read or load,
 * since the link can drop on the way.
 */
#include "rackpilot/mainwin/frmconnect.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/color.h"
#include "platform/cp1252.h"
#include "platform/msgbox.h"
#include "platform/tcplink.h"
#include "rackpilot/dspmath/modmirfir.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/deviceframe.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/mainwin/dialogparts.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/linkfailure.h"
#include "rackpilot/mainwin/mainstate.h"

namespace {
// Flags as the device table keeps them, and the connect result.
constexpr qint16 kFlagOn = -1;
constexpr qint16 kFlagOff = 0;
constexpr qint16 kConnected = -1;
constexpr qint16 kNotConnected = 0;

// Colours in VB order, red in the low byte: 0x1CA0FA is red 250, green 160, blue 28, an orange;
// 0x808080 is grey.
constexpr quint32 kSelectedColour = 0x1CA0FA;
constexpr quint32 kOtherColour = 0x808080;
constexpr int kConnectTimeoutMs = 200;
constexpr qint16 kFirstOutput = 4;
// Functions whose lock refuses a load: program and device lock words alike.
constexpr std::array<int, 10> kLoadLockFunctions = {0, 1, 2, 3, 4, 5, 6, 7, 10, 15};

QString Text(const char* key) { return ModLanguage::GetString(QLatin1String(key)); }

void Exclamation(const QString& text, const QString& title) {
    Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation, title);
}

void SetCaptionColour(QRadioButton* b, quint32 vb) {
    QPalette p = b->palette();
    p.setColor(QPalette::WindowText, Platform::ColorFromVb(vb));
    p.setColor(QPalette::ButtonText, Platform::ColorFromVb(vb));
    b->setPalette(p);
}

quint8& SettingsByte(qint16 slot, int offset) { return ModVar::DeviceSettings[slot][offset]; }

// Device settings the program's copy overrides in a load; every other byte stays the device's.
// The device group bits stay the device's too: the group claim that follows the load tells this
// program's members from inputs another controller holds by the bits the device itself carries,
// so a member ticked while its amplifier was off line is claimed, not taken for a conflict, and
// another controller's claim is not overwritten.
struct ByteRange {
    // Both ends are included: {46, 47} copies two bytes.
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
// Taken from the program's copy only when the load does not run over TCP/IP, so a network load
// leaves the address in use alone.
constexpr ByteRange kNetworkSettings = {25, 37};  // LAN mode, address, mask, gateway
constexpr ByteRange kFirmwarePair = {91, 92};

void CopyRange(const ModVar::SettingsBlock& from, ModVar::SettingsBlock& to, ByteRange r) {
    for (int i = r.First; i <= r.Last; ++i) to[i] = from[i];
}
}  // namespace

FrmConnect::FrmConnect(QWidget* parent) : QDialog(parent) {
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 2; ++i) {
        OptionModeConnect[i] = new QRadioButton(this);
        // The clicked signal is not emitted by setChecked, which is why Form_Load sets the caption
        // colours itself.
        connect(OptionModeConnect[i], &QRadioButton::clicked, this,
                [this, i] { OptionModeConnect_Click(qint16(i)); });
    }
    layout->addWidget(OptionModeConnect[1]);
    layout->addWidget(OptionModeConnect[0]);
    layout->addLayout(CreateButtonRow(this, LabelButton, [this](qint16 i) { LabelButton_Click(i); }));
    Form_Load();
}

void FrmConnect::Form_Load() {
    // ConnectAll at -1 selects the single device in ConnectDevice; any other value selects the
    // whole list.
    if (ModCommon::ConnectAll != -1) {
        setWindowTitle(Text("StrConnectAllDeviceintheList"));
    } else {
        const qint16 d = ModCommon::ConnectDevice;
        const DeviceEntry* e = ModVar::IsValidSlot(d) ? &ModVar::DeviceTable[d] : nullptr;
        if (e && e->Link != 0)
            setWindowTitle(Text("StrTCPIPConnectDevice") + QLatin1Char(' ') + e->Address);
        else
            setWindowTitle(Text("StrUSBConnectDevice"));
    }
    OptionModeConnect[1]->setChecked(true);
    SetCaptionColour(OptionModeConnect[1], kSelectedColour);
    SetCaptionColour(OptionModeConnect[0], kOtherColour);
    LabelButton[0]->setText(Text("StrOK"));
    LabelButton[1]->setText(Text("StrCANCEL"));
    OptionModeConnect[0]->setText(Text("StrLoadcurrentsettingstoDevice"));
    OptionModeConnect[1]->setText(Text("StrReadcurrentsettingsfromDevice"));
}

void FrmConnect::OptionModeConnect_Click(qint16 index) {
    if (index < 0 || index > 1) return;
    SetCaptionColour(OptionModeConnect[index], kSelectedColour);
    SetCaptionColour(OptionModeConnect[1 - index], kOtherColour);
}

bool FrmConnect::ReadMode() const { return OptionModeConnect[1]->isChecked(); }

// Runs after a connect has succeeded. The tile is refreshed for each device, the edit window only
// if it is open, and the password question comes before InitEditGui is called.
void FrmConnect::ShowConnected(qint16 d) {
    ModDevice::RefreshConnectState(d);
    ModDevice::RefreshTileName(d);
    ModDevice::RefreshTileStatus(d);
    if (ModVar::DeviceTable[d].EditOpen == -1) {
        ProgramPasswordCheck(d);
        Hooks::Call(ModMainWin::Dialogs.InitEditGui, "ModMainWin::Dialogs.InitEditGui", d);
    }
}

void FrmConnect::LabelButton_Click(qint16 index) {
    ErrorCode = kErrorNone;
    if (index != 0) {
        reject();
        return;
    }
    m_failureReported = false;
    if (ModCommon::ConnectAll != kFlagOn) {
        bool found = false;
        // A failure does not stop the walk: the remaining slots are still tried. With two USB
        // devices listed, once the first is connected the second ends in kErrorUsbInUse without a
        // message of its own.
        for (qint16 d = 1; d < ModVar::kSlotCount; ++d) {
            const DeviceEntry& e = ModVar::DeviceTable[d];
            if (e.Listed != kFlagOn || e.Connected != kFlagOff) continue;
            qint16 r = kNotConnected;
            SendConnectDevice(d, r);
            // ErrorCode is not cleared between devices, so a reported failure is latched here
            // before a later device can overwrite it.
            if (ErrorCode == kErrorReported) m_failureReported = true;
            if (r == kNotConnected) {
                ModVar::DeviceTable[d].Connected = kFlagOff;
                continue;
            }
            found = true;
            ShowConnected(d);
            if (ModVar::DeviceTable[d].EditOpen == kFlagOn) ModCommon::ConnectDevice = d;
        }
        // Devices whose connect failed part-way have been named already.
        if (!found && !m_failureReported)
            Exclamation(Text("StrDevicenotfound"), Text("StrCantConnect"));
    } else {
        const qint16 d = ModCommon::ConnectDevice;
        qint16 r = kNotConnected;
        SendConnectDevice(d, r);
        if (r != kNotConnected) {
            ShowConnected(d);
        } else if (ModVar::IsValidSlot(d)) {
            ModVar::DeviceTable[d].Connected = kFlagOff;
            ModDevice::RefreshConnectState(d);
            const char* key = nullptr;
            // Only failures without a message so far get a box here. kErrorReported and a failed
            // identify, which leaves ErrorCode at kErrorNone, have had theirs.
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
            if (key) Exclamation(Text(key), Text("StrCantConnect"));
        }
    }
    // OK closes the dialog whether or not anything connected; the outcome is in the table's
    // Connected flags.
    accept();
}

void FrmConnect::ProgramPasswordCheck(qint16 d) {
    const auto& image = ModVar::ProgramImages[d];
    const int lock = ModVar::ProgramField::kProgramLockBits;
    // Asks only when AdminState is 1, admin editing is not allowed and at least one of the two
    // lock bytes is non-zero. Answering No leaves the device connected.
    if (ModVar::ProgramLists[d].AdminState != 1 || ModCommon::IsAdminEditAllowed(d) != 0 ||
        (image[lock] == 0 && image[lock + 1] == 0))
        return;
    const auto answer = Platform::MsgBox(
        Text("StrPleaseinserttheprogrampassword") + QStringLiteral("\r\n") +
            Text("Strdoyouwanttocontinue"),
        Platform::MsgButtons::YesNo, Platform::MsgIcon::Question, Text("StrProgramLockedLc"));
    if (answer == Platform::MsgResult::Yes)
        Hooks::Call(ModMainWin::Dialogs.ShowProgramPasswordDialog,
                    "ModMainWin::Dialogs.ShowProgramPasswordDialog");
}

// The orderly close. The release command has to go out first, while the link is still open. With
// resetComPort false the entry keeps its port number.
void FrmConnect::CloseDeviceLink(qint16 d, bool resetComPort) {
    ModCommon::LastResult =
        ModRxTx::SendCommand(d, ModRxTx::CmdRelease, 0, 0, 0, 0, 0, 0, 0, 0);
    DeviceEntry& e = ModVar::DeviceTable[d];
    if (ModRxTx::TcpLink.IsConnected(d)) ModRxTx::TcpLink.Close(d);
    if (e.Link == 0) {
        if (ModRxTx::SerialLink.IsOpen()) ModRxTx::SerialLink.Close();
        if (resetComPort) e.ComPort = 0;
    }
    e.Connected = 0;
}

// Closes a link whose state is uncertain: if still flagged connected, the device gets the release
// as well; if already flagged off, only a transport that is still open is closed and nothing is
// sent.
void FrmConnect::AbandonLink(qint16 d) {
    DeviceEntry& e = ModVar::DeviceTable[d];
    if (e.Connected == kFlagOn) {
        CloseDeviceLink(d, true);
        return;
    }
    if (ModRxTx::TcpLink.IsConnected(d)) ModRxTx::TcpLink.Close(d);
    if (e.Link == 0 && ModRxTx::SerialLink.IsOpen()) {
        ModRxTx::SerialLink.Close();
        e.ComPort = 0;
    }
}

// result starts as not connected. A valid slot that is not listed or is already connected is
// answered as connected without any exchange; otherwise only the read or load step raises it.
void FrmConnect::SendConnectDevice(qint16 d, qint16& result) {
    result = kNotConnected;
    if (!ModVar::IsValidSlot(d)) return;
    const DeviceEntry& e = ModVar::DeviceTable[d];
    if (e.Listed != kFlagOn || e.Connected != kFlagOff) {
        result = kConnected;
        return;
    }
    ModRxTx::CommDisabled = kFlagOff;
    // A failed exchange is reported once, by the step it broke, not also by the link layer.
    const qint16 errorBox = ModCommon::NoCommErrorBox;
    ModCommon::NoCommErrorBox = kFlagOn;
    if (OpenLink(d) && Identify(d) && CheckFirmware(d)) {
        if (ReadMode())
            ReadDevice(d, result);
        else
            LoadDevice(d, result);
    }
    ModCommon::NoCommErrorBox = errorBox;
}

// Opens the transport only. Over TCP/IP an existing connection is reused, else a connect gets 200
// ms. Over USB one device can be connected at a time, and the scan for another runs before this
// entry is flagged, so it can't find itself.
bool FrmConnect::OpenLink(qint16 d) {
    DeviceEntry& e = ModVar::DeviceTable[d];
    if (e.Link != 0) {
        e.Connected = kFlagOn;
        if (!ModRxTx::TcpLink.IsConnected(d) &&
            ModRxTx::TcpLink.Connect(d, e.Address, Platform::DevicePort(), kConnectTimeoutMs) != 0) {
            ErrorCode = kErrorLanNotFound;
            e.Connected = kFlagOff;
            return false;
        }
        return true;
    }
    for (qint16 s = 1; s < ModVar::kSlotCount; ++s) {
        const DeviceEntry& o = ModVar::DeviceTable[s];
        if (o.Listed == kFlagOn && o.Link == 0 && o.Connected == kFlagOn) {
            ErrorCode = kErrorUsbInUse;
            return false;
        }
    }
    e.Connected = kFlagOn;
    const qint16 port = ModRxTx::FindUsbDevice(d);
    if (port == 0) {
        ErrorCode = kErrorUsbNotFound;
        e.Connected = kFlagOff;
        return false;
    }
    e.ComPort = port;
    return true;
}

// Asks the device who it is and accepts it on two tests: the model must match the entry, and a
// stored unique id must match or the user must agree to go on. Only then are variant, id and name
// taken from the reply.
bool FrmConnect::Identify(qint16 d) {
    DeviceEntry& e = ModVar::DeviceTable[d];
    e.Connected = kFlagOn;
    // A refused identify closes the link opened before.
    if (ModRxTx::SendCommand(d, ModRxTx::CmdIdentify, 0, 0, 0, 0, 0, 0, 0, 0) != 0) {
        // Cleared before AbandonLink so that it closes the transport without sending a release to
        // a device that did not answer.
        e.Connected = kFlagOff;
        AbandonLink(d);
        ReportLinkFailure(d, Text("StrDevicenotfound"));
        m_failureReported = true;
        return false;
    }
    const auto id = DeviceFrame::DecodeIdentifyReply(ModRxTx::RxBuffer).value_or(
        DeviceFrame::IdentifyReply{});
    const qint16 variant = id.Model.Variant;
    if (id.Model.Model != e.ModelCode || id.Model.Foreign) {
        ErrorCode = kErrorModelMismatch;
        CloseDeviceLink(d, true);
        return false;
    }
    const QString& uid = id.UniqueId;
    // An empty stored id, as a newly added device has, skips the question.
    if (!e.UniqueId.isEmpty() && e.UniqueId != uid) {
        if (e.Link == 0 && ModRxTx::SerialLink.IsOpen()) ModRxTx::SerialLink.Close();
        const auto answer = Platform::MsgBox(
            Text("StrFounddevicewithdifferentUniqueID") + QStringLiteral(",\r\n") +
                Text("Strdoyouwanttocontinue"),
            Platform::MsgButtons::YesNo, Platform::MsgIcon::Question, Text("StrConnect"));
        if (answer != Platform::MsgResult::Yes) {
            ErrorCode = kErrorReported;
            CloseDeviceLink(d, true);
            return false;
        }
    }
    e.Variant = variant;
    e.Listed = kFlagOn;
    e.Connected = kFlagOn;
    e.UniqueId = uid;
    e.Name = id.Name.trimmed();
    return true;
}

// fw[1] decides refusal and is tested first; fw[0] only brings a notice. If 2 is supported in
// fw[1] and 5 in fw[0], a device with 3 and 0 is refused, while one with 2 and 6 connects after
// the notice.
bool FrmConnect::CheckFirmware(qint16 d) {
    const auto fw = ModDevice::ReadFirmwareVersion(d);
    if (fw[1] > ModVar::SupportedFw[1]) {
        Exclamation(QStringLiteral("This software doesn't support the current firmware.\r\n"
                                   "Please install a newer software version."),
                    QStringLiteral("Can't Connect"));
        ErrorCode = kErrorReported;
        CloseDeviceLink(d, false);
        return false;
    }
    if (fw[0] > ModVar::SupportedFw[0])
        Exclamation(QStringLiteral("This software doesn't support all the functions available in "
                                   "current firmware.\r\nIt is suggested to update the software "
                                   "with a newer version to fully exploit the firmware features."),
                    QStringLiteral("Connect"));
    return true;
}

void FrmConnect::ReadDevice(qint16 d, qint16& result) {
    const DeviceEntry& e = ModVar::DeviceTable[d];
    const bool ok = ModDevice::ReadAllFromDevice(d);
    ModCommon::LastResult = ok ? kFlagOn : kFlagOff;
    if (ok && e.Connected == kFlagOn) {
        result = kConnected;
        return;
    }
    if (e.Link == 2)
        ModRxTx::AddStringPair(ModRxTx::LanUdidList, e.UniqueId, QStringLiteral("LAN"));
    ErrorCode = kErrorReported;
    AbandonLink(d);
    ReportLinkFailure(d, Text("StrReadcurrentsettingsfromDevice"));
    m_failureReported = true;
}

// A lock on either side refuses the load and releases the device, a failed settings read skips the
// write, and otherwise writeAllParameter decides. Each failure shows its own message and sets
// ErrorCode, so that LabelButton_Click adds no second one.
void FrmConnect::LoadDevice(qint16 d, qint16& result) {
    const DeviceEntry& e = ModVar::DeviceTable[d];
    bool readFailed = false;
    if (LoadLocked(d, readFailed)) {
        Exclamation(Text("StrDeviceLC") + QStringLiteral(": ") + e.Name + QStringLiteral(" - ") +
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
    ModCommon::LastResult = r;
    if (r != kNotConnected && e.Connected == kFlagOn) {
        result = kConnected;
        return;
    }
    Exclamation(Text("StrDeviceLC") + QStringLiteral(": ") + e.Name + QStringLiteral(" - ") +
                    e.Address + QStringLiteral("\r\nThe current settings could not be loaded."),
                Text("StrCantConnect"));
    ErrorCode = kErrorReported;
    // The write may have ended because the link dropped, so the close has to cope with both
    // states.
    AbandonLink(d);
}

// True when the program about to be loaded or the device locks one of the load functions. The
// device's lock word is taken only from a settings read that succeeded now.
bool FrmConnect::LoadLocked(qint16 d, bool& readFailed) {
    // A false return with readFailed set means the device's locks are unknown, so the caller has
    // to test both.
    readFailed = false;
    for (int n : kLoadLockFunctions)
        if (ModCommon::IsProgramFunctionLocked(d, n) == 1) return true;
    if (!ModDevice::ReadSettingsBlock(d, 1) || ModVar::DeviceTable[d].Connected != -1) {
        readFailed = true;
        return false;
    }
    const auto& copy = ModVar::SettingsCopy;
    const int lock = ModVar::SettingsField::kLockedFunctions;
    for (int n : kLoadLockFunctions)
        if (ModCommon::GetBit32(n, 0, 0, copy[lock], copy[lock + 1]) == 1) return true;
    return false;
}

// Loads in a fixed order: merged settings, merged program, output filters, commit, group claims.
// result becomes -1 only at the end, so every earlier return counts as a failure, though
// DeviceSettings and ProgramImages may by then already hold merged data.
void FrmConnect::writeAllParameter(qint16 d, qint16& result) {
    result = 0;
    if (!ModVar::IsValidSlot(d)) return;
    const DeviceEntry& e = ModVar::DeviceTable[d];
    auto connected = [&e] { return e.Connected == kFlagOn; };
    // Built before the merge replaces this slot's settings, and alive until the method returns.
    const ModDevice::OwnGroupClaims ownClaims(d);

    if (!ModDevice::ReadSettingsBlock(d, 1) || !connected()) return;
    // A copy of the device's block, so bytes outside the ranges below keep the device's value:
    // byte 18 comes from the program, byte 19, which no range covers, from the device.
    ModVar::SettingsBlock merged = ModVar::SettingsCopy;
    const ModVar::SettingsBlock& own = ModVar::DeviceSettings[d];
    for (const ByteRange& r : kMergedSettings) CopyRange(own, merged, r);
    if (e.Link != 2) CopyRange(own, merged, kNetworkSettings);
    CopyRange(own, merged, kFirmwarePair);
    ModVar::DeviceSettings[d] = merged;
    if (!ModDevice::WriteSettingsBlock(d, 0) || !connected()) return;

    if (!ModDevice::ReadProgramBlock(d, 1) || !connected()) return;
    using namespace ModVar::ProgramField;
    auto& image = ModVar::ProgramImages[d];
    const auto& device = ModVar::ProgramCopy;
    // Read after the merge, which took the recall options from the program's copy.
    const quint8 recall = SettingsByte(d, ModVar::SettingsField::kRecallOptions);
    // A set recall bit means the device keeps its own value for those bytes. image refers to the
    // slot's program itself, so the kept values end up in the program too. With bits 0 and 5 set,
    // input mute and amplifier gain stay the device's.
    auto keep = [&](int bit, std::initializer_list<int> bytes) {
        if (ModCommon::GetBit(bit, recall) != 1) return;
        for (int b : bytes) image[b] = device[b];
    };
    keep(0, {kInputMute});
    keep(1, {kInputSource});
    // Bit 3 outranks bit 2: with both set the outputs are muted and the device's own mute is
    // ignored.
    if (ModCommon::GetBit(3, recall) == 1)
        image[kOutputMute] = 255;  // every output muted
    else
        keep(2, {kOutputMute});
    keep(4, {kInputLink, kOutputLink, kLinkFlag1, kLinkFlag2});
    keep(5, {kAmpGain});
    keep(6, {kOutputModes, kOutputModes + 1});
    if (!ModDevice::WriteProgramBlock(d, 0) || !connected()) return;

    for (int o = 0; o < ModVar::kChannelCount; ++o) {
        // Outputs are numbered from channel 4 on: o = 2 is passed as channel 6.
        const qint16 ch = qint16(kFirstOutput + o);
        switch (image[kXoverMode + o]) {
        case 0:
        case 1:
            ModMirFir::CalcOutputFir(d, ch);
            break;
        case 2:
            ModMirFir::CalcCrossoverFir(d, ch);
            break;
        default: break;
        }
        if (!connected()) return;
    }
    // Sent once the program and every output filter have gone through; a drop before this point
    // leaves it unsent.
    if (ModRxTx::SendCommand(d, ModRxTx::CmdCommitProgram, 0, 0, 0, 0, 0, 0, 0, 0) != 0 ||
        !connected())
        return;
    StoreParameterOfTheGroup(d);
    result = -1;
}

// Brings the groups in step after a load. For each group in use that has channels of this device,
// every such channel is claimed, those without a conflict are sent the group's gain, and the list
// is refreshed once, however many channels belong.
void FrmConnect::StoreParameterOfTheGroup(qint16 d) {
    for (qint16 g = 0; g < ModGroup::kGroupCount; ++g) {
        const GroupRecord& rec = ModGroup::GroupTable[g];
        if (rec.InUse != -1) continue;
        bool member = false;
        for (qint16 ch = 0; ch < ModVar::kChannelCount; ++ch) {
            const int m = d * ModVar::kChannelCount + ch;
            if (rec.Members[m] != -1) continue;
            member = true;
            if (ModVar::DeviceTable[d].Connected == kFlagOn) ModDevice::ClaimGroupChannel(d, ch);
            if (ModGroup::ChannelConflict[m] == 0) {
                ModGroup::ChannelPeqOutOfStep[m] = 0;
                Hooks::Call(ModGroup::GroupServices.SendChannelGain,
                            "ModGroup::GroupServices.SendChannelGain", g, d, ch);
            }
        }
        if (member)
            Hooks::Call(ModGroup::GroupServices.RefreshListFrmGroup,
                        "ModGroup::GroupServices.RefreshListFrmGroup", g, d);
    }
}

// With connectAll at -1, ConnectDevice must be set beforehand, as the constructor already reads it
// for the title. Both flags stay up until the dialog is destroyed and end at 0, whatever they were
// before.
void OpenConnectDialog(qint16 connectAll) {
    ModCommon::ConnectAll = connectAll;
    ModCommon::ConnectDialogOpen = -1;
    ModRxTx::Busy = -1;
    {
        FrmConnect dialog;
        dialog.exec();
    }
    ModRxTx::Busy = 0;
    ModCommon::ConnectDialogOpen = 0;
}
