// eqwizard/measure/measurepage.h — MeasurePage, the wizard's measure page: the audio interface
// and channel choice (on both pages' combos), the control-panel button, the measurement and
// microphone-test buttons, and the impulse-response import, export and hand-over to the engine.
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "eqwizard/measure/audiochoice.h"
#include "eqwizard/measure/ffthelper.h"
#include "eqwizard/measure/irfiles.h"
#include "eqwizard/measure/measureenv.h"
#include "eqwizard/shell/toolcontext.h"

class QDialog;
class QLabel;
class QMenu;
class QWidget;
class FlatPushButton;
class VerifyPlot;
struct PlotViewState;
struct ListenState;

namespace Platform {
class AeqEngine;
class AudioDeviceList;
}  // namespace Platform

namespace eqwizard {

class ChoiceBox;
struct IrChoice;

// The IR file images, by their place in MeasurePageControls::IrFileImages.
namespace IrFileImage {
enum Item : int { Import = 0, Export = 1 };
}  // namespace IrFileImage

// The window's controls the page works with; null entries are skipped.
struct MeasurePageControls {
    std::array<ChoiceBox*, 6> ComboAsio{};
    std::array<FlatPushButton*, 4> BtnAsio{};
    std::array<FlatPushButton*, 2> BtnCtrlPnl{};
    std::array<QLabel*, 2> IrFileImages{};
    QLabel* LabelImportExportIR = nullptr;
    std::array<FlatPushButton*, 4> BtnSelPage{};
    std::array<VerifyPlot*, 3> VerifyPlots{};  // redrawn after a verification
};

struct MeasurePageServices {
    ToolLink* Link = nullptr;
    Platform::AudioDeviceList* AudioDevices = nullptr;
    Platform::SweepMeasurer* Sweep = nullptr;
    Platform::AeqEngine* gAeq = nullptr;
    PlotViewState* Views = nullptr;  // the window's shared plot state (the verify ranges)
    ListenState* Listen = nullptr;   // the stored correction loaded for listening
    DeviceState* Device = nullptr;   // the served device the sweep prepares
};

class MeasurePage : public QObject {
    Q_OBJECT
public:
    // Connects the controls' clicks; window is the dialogs' parent; audio (the window's, outlives
    // this) is the choice the combos show and change; ir (the window's, outlives this) takes the
    // name of every response stored as Ir.tmp and the file kind last used; context (outlives
    // this) gives the folders the responses are kept in.
    MeasurePage(const ToolContext& context, MeasurePageControls controls,
                MeasurePageServices services, AudioChoice& audio, IrChoice& ir, QWidget* window);

    // Lists the drivers and channels and shows the saved choice.
    void InitAsio();
    // The driver and channel names the combos offer.
    const AudioLists& Lists() const { return m_lists; }

    void ComboAsio_Click(int Index);
    void MenuAsioItem_Click(int Index);
    void BtnCtrlPnl_Click(int Index);
    void BtnAsio_Click(int Index);
    void IrFileImage_Click(int Index);

    // Import: true when a response was read, stored as Ir.tmp and given to the engine.
    bool ImportIr();
    // Export of Ir.tmp as an .air file under a new name: true when written.
    bool ExportIr();
    // Gives a response to the engine; false (engine unchanged) when the engine refuses it.
    bool SendToEngine(IrResponse r);
    void ShowPageButtons();
    // Converts measured samples (48000 Hz) and stores them as Ir.tmp under name (then the
    // current response's name): the response when stored, nullopt when the conversion or the
    // write failed.
    std::optional<IrResponse> SaveMyIr(const QString& name, const std::vector<double>& ir);
    // The same for a verification measurement (IrVerify.tmp).
    std::optional<IrResponse> SaveMyIrVerify(const QString& name, const std::vector<double>& ir);
    // The "after" curves of a verification's samples and the verify plots redrawn with them;
    // false (a message shown, plots unchanged) when the computation was refused.
    bool ComputeVerification(const std::vector<double>& samples);

    // The window's layout, run after the verify view changed; set by the window that owns the
    // page.
    std::function<void()> PlotResize;

    // Ends an open measurement or microphone-test dialog as its close does (the sweep stopped,
    // the amplifier's blocks sent back): the window calls it before it lets the audio go.
    void CloseDialog();

    // What the next measuring dialog gets: saveFileMode 0 measures a response for the design,
    // 1 a verification.
    MeasureEnv DialogEnv(qint16 saveFileMode);
    // True when the last measuring dialog ended well (a measurement stored, a microphone test
    // done); false at every other ending and before the first.
    bool LastRunSucceeded() const { return m_lastRunSucceeded; }
    QMenu* MenuAsio = nullptr;
    FftHelper FftHelperObj;
    std::vector<double> ImportFreq, ImportMagn, ImportPhase;
    qint32 LastRitaRate = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool StoreAndSend(IrResponse r, const QString& name);
    std::optional<IrResponse> StoreMeasured(const QString& name, const std::vector<double>& ir,
                                            const QString& file);
    void WrongFile();
    void ShowIrName(const QString& text);
    void Relayout();

    MeasurePageControls m_c;
    MeasurePageServices m_s;
    AudioChoice& m_audio;
    IrChoice& m_ir;
    AudioLists m_lists;
    qint16 m_asioMenuOwner = 0;  // the chooser whose driver or channel menu opened last
    // The text of key in the tool's language.
    QString T(const char* key) const;

    const ToolContext& m_context;
    QWidget* m_window = nullptr;
    QPointer<QDialog> m_dialog;  // the measuring dialog while it is open
    bool m_lastRunSucceeded = false;
};

// aeqFolder + "/Tmp/" + name; and the folder holding IR and TS (above aeqFolder).
QString IrTmpPath(const QString& aeqFolder, const QString& name);
QString UserFolder(const QString& aeqFolder);

}  // namespace eqwizard
