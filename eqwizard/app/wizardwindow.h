// eqwizard/app/wizardwindow.h — WizardWindow, the tool's one main window: its load (texts, menus,
// controls, start of the wizard), title, housekeeping tick, wheel hook and exit.
#pragma once
#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

#include "eqwizard/app/bypassbuttons.h"
#include "eqwizard/app/designformstate.h"
#include "eqwizard/app/designpanellayout.h"
#include "eqwizard/app/designstart.h"
#include "eqwizard/app/designstore.h"
#include "eqwizard/app/fixedlabels.h"
#include "eqwizard/app/listenautosave.h"
#include "eqwizard/app/pagelayout.h"
#include "eqwizard/app/pageswitcher.h"
#include "eqwizard/app/plottracesettings.h"
#include "eqwizard/app/plotviewbuttons.h"
#include "eqwizard/app/pointertracker.h"
#include "eqwizard/app/presetsavebuttons.h"
#include "eqwizard/app/projectmenu.h"
#include "eqwizard/app/resultintake.h"
#include "eqwizard/app/sessionchooser.h"
#include "eqwizard/app/sessionpanel.h"
#include "eqwizard/app/sidepanelstacks.h"
#include "eqwizard/app/sidepaneltabs.h"
#include "eqwizard/app/storedcorrectionedit.h"
#include "eqwizard/app/toolbarcommands.h"
#include "eqwizard/app/toolbarupload.h"
#include "eqwizard/app/wizardcontrols.h"
#include "eqwizard/app/wizardplots.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/listen/gridtabfile.h"
#include "eqwizard/measure/audiochoice.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/askagainchoice.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/irchoice.h"
#include "eqwizard/shell/toolcontext.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/store/aequpload.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/widgets/kitenv.h"
#include "eqwizard/widgets/tracecolorfile.h"
#include "eqwizard/widgets/wheelforwarder.h"

class QLabel;
class QLineEdit;
class QMenu;
class FlatPushButton;
class UpDownStepper;
class DesignPlot;
class ListenPlot;
class VerifyPlot;

namespace StateFileStore {
struct TracePlots;
}  // namespace StateFileStore

namespace Platform {
class AeqEngine;
class AudioDeviceList;
class SweepMeasurer;
}  // namespace Platform

namespace eqwizard {

struct DeviceChangeNotice;
class ListenFileInfo;
class MeasurePage;
class RotatedTab;
class ProcessingImage;
class ResultPlot;
class ToolLink;
class ChoiceBox;
class CaptionLabel;

// What the window works with; the composition root creates all of it before the window loads.
struct WizardServices {
    ToolLink* Client = nullptr;  // the bridge client
    Platform::AudioDeviceList* AudioDevices = nullptr;
    Platform::SweepMeasurer* Sweep = nullptr;
    Platform::AeqEngine* gAeq = nullptr;  // the engine of the audio object
    WheelForwarder* WheelHook = nullptr;
    std::function<void()> CloseAudio;          // the audio object's close
    std::function<void(int code)> EndProcess;  // ends the tool once the window has closed
};

class WizardWindow : public QMainWindow {
    Q_OBJECT

public:
    // context: the start-up facts (folders, decimal separator); it outlives the window.
    WizardWindow(const ToolContext& context, WizardServices services, QWidget* parent = nullptr);
    ~WizardWindow() override;

    // The load: start size and place, texts, menus, trace colours, controls, page frames, then
    // StartAEQ.
    void Form_Load();
    // The window's start size (the least size at which every page fits), fitted to the screen's
    // available area and centred on it.
    void PlaceAtStart();
    // Second half of the start: sessions, first page, the 150 ms tick (first after 1500 ms),
    // the title.
    void StartAEQ();
    // "AEQ: <name> - <link> - CH-<channel label>" from the device state.
    void setTitleCaption();
    // The initial parameter sets from the state files: the engine set goes to the engine once,
    // the form set is kept (DesignForm).
    void InitDesignPage();
    // The design page's panels on the form set and the engine, with the rows the state kept.
    void CreateDesignPanels();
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
    // Brings the device-dependent parts up to date after a device change: the title, and on
    // pages 2 and 3 the bypass buttons (RefreshDeviceInfo).
    void OnDeviceChanged(const DeviceChangeNotice& change);
    // On pages 2 and 3: a message unless only a bypass changed, then the design page's device
    // limits (LoadInfoDevice) and the bypass buttons.
    void RefreshDeviceInfo(bool bypassChanged, bool modeChanged);
    // Brings the design page in line with the channel: a correction type the channel cannot
    // take is switched to one it can, then the tap and IIR filter limits are applied again.
    void LoadInfoDevice();
    // The start-up facts (the tool's folders, the user's decimal separator), owned by the
    // composition root; the parts that read them get it by reference.
    const ToolContext& Context;
    // The served device as the hand-over file gave it (the channel, record, settings and program
    // images, program list); the parts, pages and upload get it by reference.
    DeviceState Device;
    // The design form set and what the state files keep of the design page: built by
    // InitDesignPage, edited by the design panels, written to the state files at exit; the parts
    // that read or change it get it by reference.
    DesignFormState DesignForm;
    // The page and the side-panel tabs shown; the parts that switch or read them get it by
    // reference.
    WizardNavigation Navigation;
    // The run's "Don't ask me again" switch of the crossover question.
    AskAgainChoice AskAgain;
    // What the plots, pages and parts share of the plot views (ranges, cut window, extremes,
    // result curves, trace colours, the plot view chosen); each gets it by reference.
    PlotViewState PlotState;
    // The stored correction loaded for listening, its curves, the verification's and the view the
    // listen page shows; the loader, the session panel, the upload, the verification, the file
    // information, the measure page, the listen and verify plots and the layout get it by
    // reference.
    ListenState Listen;
    // The design the toolbar uploaded is the one in the device (cleared by a new design, set
    // or cleared by a store from the listen page).
    bool DesignInDevice = false;
    // The session folders listed and the current session; the session box, the session panel,
    // the auto-save, the store, the file information and the state files get it by reference.
    SessionList SessionFolders;
    // The chosen audio interface and channels (read from Asio.tmp before the load).
    AudioChoice Audio;
    // The impulse response the engine was given last and the file kind the IR dialogs offer
    // first; the measure page and the stored-correction edit get it by reference.
    IrChoice Ir;
    // The window's parts, each with one job: page switching, the listen page's auto-save, its
    // session panel, the bypass buttons, the side-panel tabs, pointer tracking and the fixed
    // labels; below, the preset save buttons, the plot-view buttons and the session box, and
    // after the controls and plots they work on, the plot settings, the result intake, the
    // stored-correction edit with the project popup, and the design panels' layout.
    std::unique_ptr<PageSwitcher> Pages;
    std::unique_ptr<ListenAutoSave> AutoSave;
    std::unique_ptr<SessionPanel> Sessions;
    std::unique_ptr<BypassButtons> Bypass;
    std::unique_ptr<SidePanelTabs> Tabs;
    std::unique_ptr<PointerTracker> Pointer;
    FixedLabels Labels;
    // The design page's preset save buttons.
    PresetSaveButtons PresetSave{Context, *this};
    // The toolbar's plot-view buttons and the view they choose.
    PlotViewButtons PlotViews{Labels, DesignPlots, ListenPlots, PlotState, Navigation, DesignForm};
    // The toolbar's session box and the session popup.
    SessionChooser SessionBox{Context, Controls, Labels, SessionFolders};
    QWidget* FrameFileInfo = nullptr;  // the loaded file's information frame

    // The listen page's loaded-file information and its fit to the channel (the session panel
    // calls ShowListenFileInfo after every load or unload; the tick checks every fifth time).
    void ShowListenFileInfo(bool Show);
    void CheckAeqDeviceMatch();
    ListenFileInfo* ListenInfo = nullptr;

    // A fixed label or toolbar image by its control name, as "CaptionMaxBoost" or "ToolbarUpload";
    // nullptr for an unknown name.
    QLabel* Label(const QString& name) const { return Labels.Label(name); }
    QLabel* Image(const QString& name) const { return Labels.Image(name); }
    // Page frame 0..3 (FramePages).
    QWidget* PageFrame(int i) const { return FramePages[std::size_t(i)]; }

    // The wizard's own buttons, choosers and steppers.
    WizardControls Controls;
    ProcessingImage* ImageProcessing = nullptr;
    int ProcessingFrame = 0;

    // Plots: MeasurePlots are the measure page's MeasurePlot; MeasurePlotResults point at them for
    // the result refresh.
    std::array<QWidget*, 3> MeasurePlots{};
    std::array<ResultPlot*, 3> MeasurePlotResults{};
    std::array<DesignPlot*, 3> DesignPlots{};
    std::array<ResultPlot*, 3> DesignPlotResults{};  // the design plots as the refresh sees them
    std::array<ListenPlot*, 3> ListenPlots{};
    std::array<VerifyPlot*, 3> VerifyPlots{};
    // The plots above built, set up and released.
    WizardPlots Plots{Context,
                      {MeasurePlots, MeasurePlotResults, DesignPlots, DesignPlotResults,
                       ListenPlots, VerifyPlots},
                      PlotState,
                      Listen};
    QWidget* FrameSession = nullptr;
    // The side panel stacks of pages 1..3, and the pages laid out for the window's size.
    SidePanelStacks Stacks{FramePages, PanelLayout, Pages};
    PageLayout Layout{{*this, Labels, FrameToolBar, FramePages, ImageProcessing, FrameSession,
                       MeasurePlots, DesignPlots, ListenPlots, VerifyPlots, Stacks, PlotState,
                       Listen, Navigation, DesignForm}};

    // The other grids the wheel can scroll (set by the pages that build them; a grid that is
    // not a GridTab is never a wheel target).
    QWidget* GridEQpostTarget = nullptr;
    QWidget* GridEQTarget = nullptr;
    QWidget* GridTargetSeg = nullptr;
    QWidget* GridSmoothMagn = nullptr;
    QWidget* GridSmoothPhase = nullptr;
    GridTabFile* GridTabSession = nullptr;
    // Text boxes the result intake writes.
    QLineEdit* TextLatency = nullptr;
    std::array<QLineEdit*, 4> TextFreqMinMax{};
    QLineEdit* TextTaper = nullptr;
    std::array<QLineEdit*, 2> TextIrCutWin{};
    QLabel* LabelIrCutWin = nullptr;

    // The design page's start state (grid rows, box values, panel tables) as InitDesignPage
    // worked it out; the design page's grids and boxes start from it.
    DesignPageStart DesignStart;

    MeasurePage* PageMeasure = nullptr;  // the measure page's handlers
    QMenu* MenuPopUp = nullptr;
    QMenu* SmothingOctMenu = nullptr;
    QMenu* BWCorrMenu = nullptr;
    QMenu* GenericMenu = nullptr;

    QTimer TimerMouseDisplay;
    QTimer TimerProcessing;
    qint16 ListenPageTicks = 0;
    bool LastIrLoaded = false;  // the last run's impulse response was restored
    // The design page's panels on the form set; created by InitDesignPage when an engine exists.
    KitEnv DesignEnv;
    std::unique_ptr<DesignPage> PageDesign;  // the design page's panels and handlers
    // The toolbar's plot settings: trace colours and the trace reset of the plots above.
    PlotTraceSettings TraceSettings{Context,   DesignPlots, ListenPlots, VerifyPlots,
                                    PlotState, DesignEnv,   *this};
    // The engine's results into the design page, its boxes and the plots.
    ResultIntake Intake;
    // The stored correction last read edited on the design page, and the project popup.
    StoredCorrectionEdit CorrectionEdit;
    ProjectMenu Projects{Context, *this, Labels, CorrectionEdit, TraceSettings, PlotState, Device};
    // The design page's side panels laid out (the correction panel's frames among them).
    DesignPanelLayout PanelLayout{{Labels, Controls, Stacks.FrameParam, Stacks.DesignPanels,
                                   PageDesign, Intake.IirNoHelpShown, Device, DesignForm}};
    // The current design stored under a name, the toolbar's upload and the toolbar's command
    // buttons that reach them.
    DesignStore Store;
    ToolbarUpload Upload;
    ToolbarCommands Commands{{Labels, Controls, SessionBox, Sessions, Store, Upload, TraceSettings,
                              Projects, TimerProcessing, Listen, SessionFolders, Navigation}};

signals:
    // The device-changed notice was carried out at a tick, with its two change bits.
    void DeviceChanged(bool bit0, bool bit1);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void Form_QueryUnload();
    void ApplyDesignStart();
    // The text boxes the result intake writes until the design page provides its own.
    void BuildResultBoxes();
    // The design and listen plots, whose trace state is kept in Tmp.
    StateFileStore::TracePlots TracePlotSet() const;

    WizardServices m_services;
    QWidget* m_canvas =
        nullptr;  // holds the toolbar, pages and plots; scrolls below its least size
    QWidget* FrameToolBar = nullptr;
    std::array<QWidget*, 4> FramePages{};
    bool m_unloaded = false;
};

// The window title for a device record and channel; the channel label is "A".."D" for 0..3 and
// "1", "2", ... from 4 on.
QString WizardTitle(const QString& name, qint16 link, const QString& address, qint16 channel);

}  // namespace eqwizard
