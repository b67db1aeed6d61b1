// eqwizard/app/frmwizard.h — FrmWizard, the tool's one main window: its load (texts, menus,
// controls, start of the wizard), title, housekeeping tick, wheel hook and exit.
#pragma once
#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>

#include "eqwizard/store/modaeqsession.h"
#include "eqwizard/widgets/modaeqwheelmouse.h"
#include "eqwizard/widgets/tracecolorfile.h"

class QLabel;
class QMenu;
class UCButton;
class UCUpDown;

namespace Platform {
class AeqEngine;
class AsioDeviceList;
class SweepMeasurer;
}  // namespace Platform

namespace eqwizard {

class ProcessingImage;
class ToolLink;
class UCCombo;
class UCComboLabel;

// What the window works with; the composition root creates all of it before the window loads.
struct WizardServices {
    ToolLink* Client = nullptr;                    // the bridge client
    Platform::AsioDeviceList* AsioDevices = nullptr;
    Platform::SweepMeasurer* Sweep = nullptr;
    Platform::AeqEngine* gAeq = nullptr;           // the engine of the audio object
    ModAEQWheelMouse* WheelHook = nullptr;
    std::function<void()> CloseAudio;              // the audio object's close
    std::function<void(int code)> EndProcess;      // ends the tool once the window has closed
};

class FrmWizard : public QMainWindow, public WheelTarget {
    Q_OBJECT
public:
    explicit FrmWizard(WizardServices services, QWidget* parent = nullptr);
    ~FrmWizard() override;

    // The load: texts, menus, trace colours, controls, page frames, then StartAEQ.
    void Form_Load();
    // Second half of the start: sessions, first page, the 150 ms tick (first after 1500 ms),
    // the title.
    void StartAEQ();
    // "AEQ: <name> - <link> - CH-<channel label>" from the device state.
    void setTitleCaption();
    void InitWizAeqOcx();
    // The initial parameter sets from the state files: the engine set goes to the engine once,
    // the form set is kept (ModAEQProject::AeqTypeParams).
    void InitDesignPage();
    // The impulse response of the last run (AEQ/Tmp/Ir.tmp, version 2) to the engine; without
    // the file the default response instead. False for another version (the default is given)
    // or a file that does not read whole (nothing is given).
    bool LoadLastIr();
    // The flat default response (6001 points, 0..24000 Hz) stored as Ir.tmp and given to the
    // engine; false when either failed.
    bool LoadDefaultIR();

    // The engine's busy picture: started by StartProcessing, a frame every 150 ms, idle again
    // at EndProcessing.
    void gAeq_StartProcessing();
    void gAeq_EndProcessing();
    void TimerProcessing_Timer();

    void TimerMouseDisplay_Timer();
    void TimerCheckScroll_Timer();
    // Brings the device-dependent parts up to date after a device change: the title, and on
    // pages 2 and 3 the bypass buttons (RefreshDeviceInfo).
    void OnDeviceChanged();
    // On pages 2 and 3: a message unless only a bypass changed, then the bypass buttons.
    void RefreshDeviceInfo(bool bypassChanged, bool modeChanged);
    // The bypass buttons and the link image for the tool's channel, from the program image.
    void ShowBypassButtons();
    // Switches the PEQ (0) or FIR (1) bypass of the tool's channel through rackpilot; a block
    // changes here only when rackpilot confirmed the command.
    void UCBtnByp_Click(int Index);
    void ImageBypBtnLink_Click();
    // Toolbar button Index; 2 uploads the current correction (the listen page's stored one on
    // page 3) to the tool's channel, unless the engine is computing.
    void ImageBtn_Click(int Index);
    // The current design as a stored correction, and its store to path + ".aeq" (refused with a
    // message before the engine delivered a correction of the chosen type).
    ModAEQSession::StoreInputs CurrentStoreInputs() const;
    bool StoreCurrentAeq(const QString& path);
    // Shows the name-entry dialog in mode; true when it carried out its task.
    bool ShowNameEntry(qint16 mode);
    // Re-lists the session folders into SessionMenu and the toolbar's session box.
    void ListSessionsMenu();
    // The toolbar's session box: the session popup (nothing without a session).
    void UCComboLabelSession_Click();
    // Session Index becomes the current session.
    void SessionMenuItemSelect(int Index);
    QMenu* SessionMenu = nullptr;

    void MouseWheel(qint32& MouseKeys, qint32& Rotation, qint32& Xpos, qint32& Ypos) override;

    // A fixed label or toolbar image by its control name, as "Label6(6)" or "ImageBtn(2)";
    // nullptr for an unknown name.
    QLabel* Label(const QString& name) const { return m_labels.value(name, nullptr); }
    QLabel* Image(const QString& name) const { return m_images.value(name, nullptr); }

    // Controls set up by InitWizAeqOcx.
    std::array<UCButton*, 4> UCBtnSelPage{};
    std::array<UCButton*, 4> UCBtnAsio{};
    std::array<UCButton*, 2> UCBtnCtrlPnl{};
    UCButton* UCLabelAutotIrCutWin = nullptr;
    UCButton* UCLabelSaveTarget = nullptr;
    UCButton* UCLabelSavePost = nullptr;
    std::array<UCButton*, 2> UCLabelShow{};
    std::array<UCButton*, 2> UCLabelAutoFreq{};
    std::array<UCButton*, 6> UCBtnSession{};
    std::array<UCButton*, 2> UCBtnByp{};
    QLabel* ImageBypBtnLink = nullptr;
    ProcessingImage* ImageProcessing = nullptr;
    int ProcessingFrame = 0;
    UCComboLabel* UCComboLabelSession = nullptr;
    UCCombo* UCComboAEQMode = nullptr;
    std::array<UCCombo*, 6> UCComboAsio{};
    UCCombo* UCLabelFileListPPeq = nullptr;
    UCCombo* UCLabelFileList = nullptr;
    UCComboLabel* UCComboLabelChannel = nullptr;
    UCComboLabel* UCComboLabelIIRMax = nullptr;
    UCComboLabel* UCComboLabelFIRMax = nullptr;
    UCCombo* UCComboSession = nullptr;
    UCUpDown* UCUpDownBoost = nullptr;
    UCUpDown* UCUpDownTargetLevel = nullptr;
    UCUpDown* UCUpDownnFilterIIR = nullptr;
    UCUpDown* UCUpDownTaper = nullptr;

    QMenu* MenuPopUp = nullptr;
    QMenu* SmothingOctMenu = nullptr;
    QMenu* BWCorrMenu = nullptr;
    QMenu* GenericMenu = nullptr;

    QTimer TimerMouseDisplay;
    QTimer TimerCheckScroll;
    QTimer TimerProcessing;
    qint16 ListenPageTicks = 0;
    bool PanelScrollBusy = false;
    TraceColorSet TraceColorTable{};
    QString ListedSessionName;
    bool LastIrLoaded = false;  // the last run's impulse response was restored

signals:
    // The device-changed notice was carried out at a tick, with its two change bits.
    void DeviceChanged(bool bit0, bool bit1);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLanguageTexts();
    void ApplyCaptions();
    void BuildMenus();
    void BuildFixedLabels();
    void Form_QueryUnload();
    bool SendBypass(int command, int bitOffset, int bit, qint16 state, int button);
    void ConnectStoreButtons();
    bool StoreButtonEvent(QObject* watched, QEvent* event);

    WizardServices m_services;
    QWidget* FrameToolBar = nullptr;
    std::array<QWidget*, 4> FramePages{};
    QMap<QString, QLabel*> m_labels;
    QMap<QString, QLabel*> m_images;
    bool m_unloaded = false;
};

// The window title for a device record and channel; the channel label is "A".."D" for 0..3 and
// "1", "2", ... from 4 on.
QString WizardTitle(const QString& name, qint16 link, const QString& address, qint16 channel);

}  // namespace eqwizard
