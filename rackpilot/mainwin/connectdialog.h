// rackpilot/mainwin/connectdialog.h — ConnectDialog: the modal dialog through which every listed
// amplifier is connected, either reading its whole state or loading the program's copy into it.
#pragma once
#include <QDialog>
#include <QtGlobal>
#include <array>
#include <optional>

#include "rackpilot/link/connectsequence.h"  // OwnGroupClaims
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/sharedwindowstate.h"

struct DiscoveryLists;
namespace MainWindowState {
struct DialogHooks;
}
namespace PlotCurves {
class CurveStore;
}

class QLabel;
class QPushButton;
class QRadioButton;

// ConnectDialog::ErrorCode: why the last connect failed, for the OK handler's message.
inline constexpr qint16 kErrorNone = 0;
inline constexpr qint16 kErrorUsbInUse = 1;       // another USB device is connected
inline constexpr qint16 kErrorUsbNotFound = 2;    // no COM port answered
inline constexpr qint16 kErrorLanNotFound = 3;    // the TCP connect failed
inline constexpr qint16 kErrorModelMismatch = 4;  // another model answered
inline constexpr qint16 kErrorReported = 5;       // refused or failed; the user was told already

class ConnectDialog : public QDialog {
    Q_OBJECT
public:
    // Builds the widgets and runs Form_Load. device: the one slot OK connects; none: every listed
    // amplifier that is not connected. A device whose read fails is added to lists' released.
    // groups (the main window's) are what a connected device joins, through groupServices (the
    // main window's); dialogs (the main window's) show the edit window anew and ask for a
    // program password; curves (the main window's) keep the FIR curves of what a load writes;
    // table (the main window's): the language shown.
    ConnectDialog(DiscoveryLists& lists, Grouping::GroupState& groups,
                  const Grouping::GroupServiceHooks& groupServices,
                  const MainWindowState::DialogHooks& dialogs, PlotCurves::CurveStore& curves,
                  std::optional<qint16> device, const LanguageTable::Table& table,
                  QWidget* parent = nullptr);

    // Handlers.
    void Form_Load();
    void OptionModeConnect_Click(qint16 index);  // 0 load to the device, 1 read from it
    // 0: connects as the opener asked, then closes the dialog; 1: closes it.
    void LabelButton_Click(qint16 index);

    // Logic. result -1 when the device is connected and filled, 0 when not; a device that is
    // not connected afterwards has its link closed.
    void SendConnectDevice(qint16 slot, qint16& result);
    // Loads the slot's settings (merged with the device's own) and program into the device, its
    // FIRs, then the commit and the group step. result -1 only when every step succeeded with
    // the device still connected.
    void writeAllParameter(qint16 slot, qint16& result);
    // The group step after a load: each member input claims its group bit (the claims in
    // ownClaims are this program's own) and gets the group's gain.
    void StoreParameterOfTheGroup(qint16 slot, const DeviceSlots::OwnGroupClaims& ownClaims);

    qint16 ErrorCode = kErrorNone;  // kError..., set by SendConnectDevice for the OK handler

    std::array<QRadioButton*, 2> OptionModeConnect{};
    std::array<QPushButton*, 2> LabelButton{};  // captions: the LabelBtnFix texts

private:
    // The steps of SendConnectDevice. Each false return has closed what it opened and set
    // ErrorCode or told the user.
    bool OpenLink(qint16 slot);
    bool Identify(qint16 slot);       // identify reply, model, unique id; fills the entry
    bool CheckFirmware(qint16 slot);  // refuses a newer major version, warns on a newer minor
    void ReadDevice(qint16 slot, qint16& result);  // the device's whole state into the images
    void LoadDevice(qint16 slot, qint16& result);  // the images into the device

    bool ReadMode() const;
    // True when the slot holds a program file loaded off line and the user, asked before a read
    // would replace it, has it written instead.
    bool WritePendingLoad(qint16 slot);
    void CloseDeviceLink(qint16 slot, bool resetComPort);  // CmdRelease, link closed
    void AbandonLink(qint16 slot);  // the link closed without a release, not connected
    void ProgramPasswordCheck(qint16 slot);
    bool LoadLocked(qint16 slot, bool& readFailed);
    bool m_failureReported = false;  // a device's failed connect was reported in this OK
    void ShowConnected(qint16 slot);
    std::optional<qint16> m_device;  // the one slot to connect; none: every listed one
    DiscoveryLists& m_lists;
    Grouping::GroupState& m_groups;
    const Grouping::GroupServiceHooks& m_groupServices;
    const MainWindowState::DialogHooks& m_dialogs;
    PlotCurves::CurveStore& m_curves;
    const LanguageTable::Table& m_table;
    const LanguageTable::TextOf m_text{m_table};
};

// The opener for device (none: every listed amplifier): sets shared.ConnectDialogOpen and
// DeviceLink::Busy, runs the dialog modally and clears the flags.
void OpenConnectDialog(SharedWindowState& shared, DiscoveryLists& lists,
                       Grouping::GroupState& groups,
                       const Grouping::GroupServiceHooks& groupServices,
                       const MainWindowState::DialogHooks& dialogs, PlotCurves::CurveStore& curves,
                       std::optional<qint16> device, const LanguageTable::Table& table);
