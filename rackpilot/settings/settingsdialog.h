// rackpilot/settings/settingsdialog.h — SettingsDialog: the modal settings dialog of one amplifier.
// A menu of pages on the left (LAN, labels, amplifier gain, recall mode, power save, user,
// administrator, group reset, exit), one page shown beside it. Pages edit working copies; a
// 500 ms tick marks a page changed (its Apply frame blinks) while it differs from the device
// copies, Apply checks and sends, Cancel refills. Controls are public for the tests.
#pragma once
#include <QDialog>
#include <QString>
#include <QtGlobal>
#include <array>

#include "common/widgets/repeattimer.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/settings/settingsrules.h"
#include "rackpilot/settings/settingswrites.h"

class ClickLabel;
class QLabel;
struct LanguageTexts;
namespace MainWindowState {
struct DialogHooks;
}
class QLineEdit;

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPages = 9;        // 0..8, page 6 unused
    static constexpr int kExitEntry = 22;   // menu index of the exit entry
    static constexpr int kApplyCount = 21;  // Apply / Cancel indexes 0..20

    // The dialog for device slot device (1..32), opening on the power-save page when asked,
    // else on the labels page. Loads at once (reads the device's IP settings); the caller runs
    // exec(). groups (the main window's) tell which inputs are group members; dialogs (the main
    // window's hooks) give the edit window its title after a new name; curves (the main window's
    // store hooks) take the FIR curves of a read-back; views (the caller's) show what the writes
    // change; texts: the language shown (the main window's).
    SettingsDialog(qint16 device, bool powerSavePage, Grouping::GroupState& groups,
                   const MainWindowState::DialogHooks& dialogs,
                   const DeviceSlots::CurveStoreHooks& curves, AutoUpdates::LiveViews& views,
                   const LanguageTexts& texts, QWidget* parent = nullptr);

    // Frame.
    void RefreshFormSettings(qint16 device);  // refills every page; page and menu kept
    void LblSetup_Click(qint16 index);
    void ChangeTimer_Timer();
    void LabelApply_Click(qint16 index);
    void LabelCancel_Click(qint16 index);

    // Page fill procedures and handlers.
    void InitLANPar();
    void LabelLANMode_Click(qint16 index);
    void TimerLanDHCP_Timer();
    void InitLabels();
    void InitAmpGain();
    void LabelAmpGain_Click(qint16 index);
    void InitPowerSave();
    void LabelSleepModeEn_Click();
    void LabelSleepModeTime_Click(qint16 index);
    void LabelStandByModeEn_Click();
    void LabelStandByModeTime_Click(qint16 index);
    void InitRecallMode();
    void LabelRecallMode_Click(qint16 index);
    void InitUser();
    void InitUserPwd();
    void InitAdminPwd();
    void LabelLockMode_Click(qint16 index);
    void InitGroupReset();
    void LabelReset_Click(qint16 ch);

    // Form fields.
    qint16 Device = 0;
    qint16 CurrentPage = 255;
    qint16 CmdResult = 0;
    qint16 InputCount = 4, OutputCount = 4;
    std::array<qint16, kApplyCount> PageChanged{};
    qint16 LanChanged = 0;
    qint16 BlinkPhase = 0;
    quint8 LanMode = 0;
    std::array<quint8, 4> LanIp{}, LanMask{}, LanGateway{};
    std::array<quint8, 4> CurrentIp{}, CurrentMask{}, CurrentGateway{};
    bool CurrentKnown = false;  // false: the last 0x16 read gave nothing, the row shows blanks
    QString LoadedDeviceName;
    std::array<QString, 16> LoadedChannelNames{};
    quint8 AmpGainByte = 0;
    SettingsRules::AmpGainSel AmpGain;
    quint8 SleepEnable = 0, SleepTime = 0, StandbyEnable = 0, StandbyTime = 0;
    quint8 RecallOptions = 0;
    std::array<quint8, 2> LockBits{};  // settings bytes 46, 47
    QString UserPwdText, NewUserPwdText, AdminPwdText, NewAdminPwdText;
    SettingsRules::RetryDelay UserRetry, AdminRetry;

    // Controls.
    std::array<QWidget*, kExitEntry + 1> ShapeSetup{};
    std::array<QLabel*, kExitEntry + 1> LblSetupFix{};
    std::array<ClickLabel*, kExitEntry + 1> LblSetup{};
    std::array<QWidget*, kPages> FramePage{};
    std::array<QWidget*, kApplyCount> ShapeApply{}, ShapeCancel{};
    std::array<ClickLabel*, kApplyCount> LabelApply{}, LabelCancel{};
    RepeatTimer ChangeTimer, TimerLanDHCP;
    // LAN page: entry boxes 0..3, display boxes 4..7.
    std::array<QLineEdit*, 8> TextLANIP{}, TextLANNet{}, TextLANGateway{};
    std::array<QWidget*, 4> FrameSubSetup{};  // 0 current settings, 3 new settings
    std::array<ClickLabel*, 2> LabelLANMode{};
    std::array<QWidget*, 2> ShapeLANMode{};
    QLabel* LanNotice = nullptr;  // "Available in USB or RS-485 mode"
    // Labels page.
    QLineEdit* TextNameDev = nullptr;
    std::array<QLineEdit*, 8> TextInpName{};
    std::array<QLabel*, 8> ChannelMarks{};
    // Amplifier-gain page.
    std::array<ClickLabel*, 5> LabelAmpGain{};
    std::array<QWidget*, 5> ShapeAmpGain{};
    // Power-save page.
    ClickLabel* LabelSleepModeEn = nullptr;
    ClickLabel* LabelStandByModeEn = nullptr;
    QWidget* ShapeSleepModeEn = nullptr;
    QWidget* ShapeStandByModeEn = nullptr;
    std::array<ClickLabel*, 3> LabelSleepModeTime{}, LabelStandByModeTime{};
    std::array<QWidget*, 3> ShapeSleepModeTime{}, ShapeStandByModeTime{};
    // Recall-mode page.
    std::array<ClickLabel*, 8> LabelRecallMode{};
    std::array<QWidget*, 8> ShapeLabelRecallMode{};
    // User and administrator pages.
    std::array<ClickLabel*, 16> LabelLockMode{};
    std::array<QWidget*, 16> ShapeLockMode{};
    std::array<QLabel*, 16> LabelLockPar{};
    QLineEdit* TextUser = nullptr;
    QLineEdit* TextUserNew = nullptr;
    QLineEdit* textAdmin = nullptr;
    QLineEdit* textAdminNew = nullptr;
    // Group-reset page.
    std::array<QWidget*, 4> FrameReset{};
    std::array<ClickLabel*, 4> LabelReset{};

protected:
    // Input rule of the name boxes: a typed character outside 0..127 empties the box.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Grouping::GroupState& m_groups;
    const MainWindowState::DialogHooks& m_dialogs;
    SettingsWrites::Writer m_writes;
    const LanguageTexts& m_texts;

    void Form_Load(bool powerSavePage);
    void BuildFrame();
    void BuildLanPage();
    void BuildLabelsPage();
    void BuildAmpGainPage();
    void BuildPowerSavePage();
    void BuildRecallPage();
    void BuildUserPages();
    void BuildGroupResetPage();
    void AddApplyCancel(int k, QWidget* page, double top, double left = 1500);
    QWidget* Page(int index) const { return FramePage[std::size_t(index)]; }

    void ArrangeSetupMenu();
    void ShowPage(qint16 index);
    void DetectChanges(qint16 page);
    void ShowLanPage();
    void ShowCurrentLan(bool reported);
    bool ValidateLanEntries();
    void SendLanSettings();
    void WriteLabels();
    void ShowAmpGainPage();
    void ShowSleepMode();
    void ShowStandbyMode();
    void ShowRecallOption(qint16 n);
    void ShowLockState(qint16 n);
    void ApplyPassword(bool admin);
};
