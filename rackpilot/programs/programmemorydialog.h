// rackpilot/programs/programmemorydialog.h — ProgramMemoryDialog: the program memory dialog of the
// current device. In store mode the live program is stored into one of the 50 memories under a
// typed name (an administrator also sets the memory's not-overwritable flag, the program password
// and the locks); in recall mode a memory is loaded into the live program and read back.
#pragma once
#include <QDialog>
#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

#include "rackpilot/link/lostreply.h"
#include "rackpilot/programs/lockpanel.h"

class QAction;
struct LanguageTexts;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;

namespace AutoUpdates {
class LiveViews;
}
namespace PlotCurves {
class CurveStore;
}

// The main window's program-number menu: five sub-menus of ten items each. A chosen item reaches
// ProgramMemoryDialog::PresetMenuItemSelected through whoever connected the items.
struct PresetMenuParts {
    QMenu* Menu = nullptr;
    std::array<std::vector<QAction*>, 5>* Items = nullptr;
};

class ProgramMemoryDialog : public QDialog {
    Q_OBJECT
public:
    // Builds the dialog for the device (the edit window's current one): store mode, or recall.
    // curves: the main window's, whose shown channel total a recall recomputes; texts: the
    // language shown (the main window's).
    ProgramMemoryDialog(qint16 device, bool store, const PresetMenuParts& presetMenu,
                        AutoUpdates::LiveViews& views, PlotCurves::CurveStore& curves,
                        const LanguageTexts& texts,
                        QWidget* parent = nullptr);

    void Form_Load();
    void ButtonAction(qint16 index);  // 0 store or recall, 1 cancel, 2 change password
    // Selects memory index (0..49) as the program-number menu's choice.
    void PresetMenuItemSelected(qint16 index);
    void ShowProgramLock(qint16 p);
    void ProgramList_Click();
    void ProgramList_DblClick();
    void LabelCombo_Click();
    void CheckLockProgram_Click();

    // Store path of memory p: the name write at 192 and the store command, each checked; the
    // list name and flag (the live program's byte 16), settings byte 38 and the title change only
    // after the device acknowledged both, or, when an answer was lost, once the amplifier reached
    // again shows it stored the program all the same. A store that did not happen says so, naming
    // the device.
    bool StoreToMemory(qint16 p, const QString& name);
    // Recall path of memory p: the recall command, the program block and the four outputs' taps
    // read back; byte 38 and the title change only when all of them succeeded, or, when an answer
    // was lost, once the amplifier reached again and read whole shows it runs memory p. A recall
    // that did not happen says so, naming the device.
    bool RecallFromMemory(qint16 p);

    QListWidget* ProgramList = nullptr;
    QLabel* MemoryCaption = nullptr;
    std::array<QLabel*, 3> HintLabels{};
    QFrame* FrameNumber = nullptr;
    QPushButton* LabelCombo = nullptr;
    QLabel* LabelComboFix = nullptr;
    QLineEdit* NameBox = nullptr;
    QLabel* LabelLock = nullptr;
    QCheckBox* CheckLockProgram = nullptr;
    std::array<QPushButton*, 3> LabelButton{};
    QProgressBar* ProgressBar = nullptr;
    Programs::LockPanel* Panel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StorePath();
    // After a failed step of a store: the amplifier reached again and what the step touched read
    // back and shown; false when it cannot be reached (it then stays off-line).
    bool SettleFailedStep(const DeviceSlots::HeldState& before);
    // The amplifier, reached again, holds the live program as memory p under the padded name and
    // has made p its current program.
    bool StoredAfterAll(qint16 p, const QString& padded, const DeviceSlots::HeldState& before);
    // Memory p is the amplifier's current program and holds what the live program holds (one
    // read of the memory).
    bool RunsMemory(qint16 p);
    // "The device did not store the program", or for a store the amplifier did not answer (the
    // amplifier settled since) that it could not be confirmed and what the read-back found.
    void ReportStoreFailed(bool unanswered);
    void RecallPath();
    bool CheckName();
    void Busy(qint16 index, bool on);
    void NameBox_Change();
    QString S(const char* key) const;

    PresetMenuParts m_menu;
    AutoUpdates::LiveViews& m_views;
    PlotCurves::CurveStore& m_curves;
    const LanguageTexts& m_texts;
    qint16 m_dev = 0;
    bool m_store = false;
    // -1 while the dialog changes its own list selection or lock box: the list's change
    // handlers then do nothing.
    qint16 m_storeBusy = 0;
};
