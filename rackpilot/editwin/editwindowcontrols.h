// rackpilot/editwin/editwindowcontrols.h — EditWindowControls: the device edit window's controls
// by their design names, and the few window services its parts and fill routines use (the window
// widget, the loaded state, the dialog choices and hooks, the channel plot, a page change). The
// window is made of it; every part is handed it, so no part needs the window itself.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

#include "rackpilot/blockcmd/editviews.h"
#include "rackpilot/link/dialogchoices.h"
#include "rackpilot/link/slotstate.h"

namespace AutoUpdates {
class LiveViews;
}
namespace DeviceSlots {
class DeviceViews;
}
class QScrollArea;
class QSplitter;
class FlatPushButton;
class ChoiceBox;
class UpDownStepper;
class EditPageBar;
class InputPeqEditor;
class OutputPeqEditor;
class GainFader;
class NoiseGatePanel;
class LoudnessFilterPanel;
class RmsCompressorPanel;
class PeakLimiterPanel;
class HardLimiterPanel;
class MakeupFader;
class ChannelMeter;
class BarMeter;
class InputStrip;
class OutputStrip;
class LinkSelector;
class RoutingCell;
class SignalGeneratorPanel;
class LatencyStrip;
class ChannelPlotWindow;
namespace PlotCurves {
class CurveStore;
}
namespace MainWindowState {
struct DialogHooks;
}
struct LanguageTexts;

struct EditWindowControls {
    EditWindowControls(QWidget* window, DeviceSlots::SlotState& slotState,
                       PlotCurves::CurveStore& curves,
                       const BlockCommands::ServiceHooks& blockServices,
                       BlockCommands::EditViews& blockViews,
                       const MainWindowState::DialogHooks& dialogs, const LanguageTexts& language)
        : Window(window),
          Slots(slotState),
          Curves(curves),
          BlockServices(blockServices),
          BlockViews(&blockViews),
          Dialogs(dialogs),
          Language(language) {}
    EditWindowControls(const EditWindowControls&) = delete;
    EditWindowControls& operator=(const EditWindowControls&) = delete;

    // Shared popup owners of the EQ mode, routing source, speaker drive and input source popups;
    // their choices reach the *SelectedItem members of the EQ, routing and link editors.
    static constexpr qint16 kOwnerRoutingSource = 2;
    static constexpr qint16 kOwnerEqMode = 3;
    static constexpr qint16 kOwnerSpeakerDrive = 6;
    static constexpr qint16 kOwnerInputSource = 21;

    // The window the controls stand on: parent of its dialogs, owner of its title and cursor.
    QWidget* const Window;
    // The main window's slot state: the slot the window shows.
    DeviceSlots::SlotState& Slots;
    // The main window's response curves: the window's edits recompute them, its plot draws them.
    PlotCurves::CurveStore& Curves;
    // The block routines' hooks into the plot editor and the group windows (the composition
    // root's).
    const BlockCommands::ServiceHooks& BlockServices;
    // What the block routines show on: the window itself.
    BlockCommands::EditViews* const BlockViews;
    // The main window's dialog hooks: the whole-device dialogs, the shared popup, its handlers.
    const MainWindowState::DialogHooks& Dialogs;
    // The texts of the language the window shows (its owner's).
    const LanguageTexts& Language;
    // The program's live views (the owner's, handed over once they are built around the window);
    // nullptr: views with every default.
    AutoUpdates::LiveViews* Live = nullptr;
    // The windows the slot operations drive: the tiles, this window's FIR captions and grouped
    // marks (the owner's, handed over with Live); nullptr: none.
    DeviceSlots::DeviceViews* SlotViews = nullptr;
    // Between Form_Load and the close of the window.
    bool FormLoaded = false;
    // The plot's handles ignore the mouse: the user-interface lock, the output's EQ lock. Set by
    // the lock routines, read by the plot window.
    bool PlotHandleUiLock = false;
    bool PlotHandleEqLock = false;
    // Choices made in the window's dialogs and its plot's IR import, kept until the program ends.
    DialogChoices Choices;
    // The channel plot window, none before first use; PlotDock creates and deletes it.
    QPointer<ChannelPlotWindow> ChannelPlot;
    // Opens page nPg (0..9) of device: PageNavigator::ChangePages, set by the window.
    std::function<void(qint16 device, qint16 nPg)> ChangePages;

    // Hosts the docked plot window under the pages, its share of the height set by the splitter
    // between them; shown while it holds the plot and the page has a channel to plot.
    QWidget* FrameParPlot = nullptr;
    QSplitter* PlotSplit = nullptr;  // the scrolled pages above, the plot frame below
    // The fixed strip at the window's top: toolbar, on-line state and page bar. It never scrolls
    // away; on a narrow screen it follows the pages' horizontal scroll bar.
    QWidget* HeaderView = nullptr;  // the strip's visible part
    QWidget* Header = nullptr;      // the strip at its design width
    // The pages at their design size, scrolled in PageArea where the window gives them less.
    QWidget* Body = nullptr;
    QScrollArea* PageArea = nullptr;

    std::array<QLineEdit*, 6> TextHpLp{};
    QLineEdit* TextTaps = nullptr;
    QLineEdit* TextAtt = nullptr;
    QLineEdit* TextLoFreq = nullptr;
    QLineEdit* TextHiFreq = nullptr;

    // Toolbar: captions and images by EditToolbar item, identify, status line.
    std::array<QLabel*, EditToolbar::kCount> ToolbarCaptions{};
    std::array<QLabel*, EditToolbar::kCount> ToolbarImages{};
    QLabel* LblButtonIdentify = nullptr;
    QLabel* ImageButtonIdentify = nullptr;
    QLabel* LabelStatusEdit = nullptr;
    QLabel* LabelInLink = nullptr;
    QLabel* LabelOutLink = nullptr;
    QLabel* LabelOutLatency = nullptr;
    QLabel* LabelTestWrite = nullptr;  // TEST: the engineering write window (test mode only)
    QLabel* LabelTestRead = nullptr;   // READ: the engineering read-back window (test mode only)
    QWidget* FrameBtnIcon = nullptr;
    std::array<QLineEdit*, 11> TextFocus{};
    EditPageBar* PageBar = nullptr;

    // Pages: FramePage 0 channel, 1 level, 2 routing, 3 standby; FrameInOut 0 input editors,
    // 1 output editors, 2 output page with the expanded EQ.
    std::array<QWidget*, 4> FramePage{};
    std::array<QWidget*, 3> FrameInOut{};
    std::array<QWidget*, 35> Frameparam{};  // 30..34 used
    std::array<QWidget*, 12> FramePar{};    // 4 EQ, 10 delay, 11 target EQ
    std::array<QWidget*, 3> FrameXoverMode{};
    QWidget* FrameXover = nullptr;
    QWidget* FramePolarity = nullptr;
    QWidget* FrameCoverEQ = nullptr;
    QWidget* FrameCoverXover = nullptr;
    QWidget* FrameCoverDelay = nullptr;
    std::array<QWidget*, 7> ImageLocked{};
    QLabel* ImageStandby = nullptr;
    int StandbyPictureShown = -1;

    // Channel page.
    NoiseGatePanel* InpGate = nullptr;
    LoudnessFilterPanel* InpDLF = nullptr;
    InputPeqEditor* InpPeq = nullptr;
    OutputPeqEditor* OutPeq = nullptr;
    RmsCompressorPanel* OutRmsCmp = nullptr;
    PeakLimiterPanel* OutPeakLimiter = nullptr;
    HardLimiterPanel* HardLimiter = nullptr;
    MakeupFader* OutMakeup = nullptr;
    ChannelMeter* MeterPanel = nullptr;
    FlatPushButton* ButtonAEQ = nullptr;
    FlatPushButton* BtnPolarity = nullptr;
    FlatPushButton* BtnOutPEQByp = nullptr;
    FlatPushButton* BtnOutTargetPEQByp = nullptr;
    FlatPushButton* BtnLatency = nullptr;
    FlatPushButton* BtnFirByp = nullptr;
    std::array<FlatPushButton*, 2> BtnEqOpen{};
    std::array<FlatPushButton*, 2> BtnDelayUnit{};
    std::array<ChoiceBox*, 2> ComboEqMode{};
    ChoiceBox* ComboXoverMode = nullptr;
    ChoiceBox* ComboWinType = nullptr;
    std::array<ChoiceBox*, 6> ComboXpLp{};
    UpDownStepper* UpDownDlyA = nullptr;
    UpDownStepper* UpDownDlyF = nullptr;
    UpDownStepper* UpDownAtt = nullptr;
    UpDownStepper* UpDownTaps = nullptr;
    QLineEdit* TextDly = nullptr;
    QLabel* LabelDelayGroup = nullptr;
    QLabel* LabelFirTaps = nullptr;
    QLabel* LabelNameFIR = nullptr;
    std::array<QLabel*, 3> LabelLatencyFIR{};
    std::array<QLabel*, 22> SectionTitles{};
    std::array<QLabel*, 4> RoutingTitles{};
    std::array<QLabel*, 30> PanelCaptions{};
    std::array<QLabel*, 40> XoverCaptions{};
    std::array<QLabel*, 9> AdjustCaptions{};
    std::array<QLabel*, 9> FineCaptions{};
    std::array<QLabel*, 2> KeepLinkedCaptions{};
    QLabel* StandbyCaption = nullptr;   // the standby cover's caption; a click wakes
    FlatPushButton* BtnWake = nullptr;  // on the standby cover: wakes the amplifier
    std::array<QLabel*, 4> ImgFirType{};
    std::array<QLabel*, 2> ImageLoadEQ{};
    std::array<QLabel*, 2> ImageSaveFirFix{};
    QLabel* ImageLoadFIR = nullptr;
    QLabel* ImageLoadChnPreset = nullptr;
    QLabel* ImageSaveChnPreset = nullptr;

    // Level page.
    std::array<GainFader*, 9> GainFaders{};     // 0..7 channels, 8 the channel page's fader
    std::array<FlatPushButton*, 11> BtnMute{};  // 0..7 channels, 8 channel page, 9 and 10 master
    std::array<BarMeter*, 8> LevelMeters{};
    std::array<QLabel*, 8> ChannelCaptions{};
    std::array<QWidget*, 8> FrameMute{};
    std::array<QWidget*, 8> FrameG{};  // 5 and 7 used
    std::array<QWidget*, 2> FrameTwoChannelCover{};
    std::array<QWidget*, 4> FrameGain{};  // 3 used: cover of the output faders
    std::array<FlatPushButton*, 2> BtnLinkGain{};
    std::array<FlatPushButton*, 2> BtnPowerSave{};
    std::array<QLabel*, 40> StatusCaptions{};
    std::array<QLabel*, 4> LabelTemp{};
    std::array<QWidget*, 4> ShapeTemperature{};
    std::array<QWidget*, 8> ShapeProtect{};
    std::array<QWidget*, 4> ShapeAutoSleep{};  // 0, 1 level page; 2, 3 routing page
    std::array<QWidget*, 4> ShapeAutoStandby{};
    std::array<QWidget*, 4> ShapeBridge{};
    std::array<QWidget*, 4> ShapeSpeakerDrive8Ohm{};
    std::array<QWidget*, 4> ShapeSpeakerDrive100{};
    std::array<QWidget*, 4> ShapeSpeakerDrive70{};
    std::array<QWidget*, 4> ShapeSpeakerDrive4Ohm{};
    std::array<QWidget*, 4> ShapeSpeakerDrive2Ohm{};

    // Routing page.
    std::array<InputStrip*, 4> BlockInp{};
    std::array<OutputStrip*, 4> BlockOut{};
    std::array<QLabel*, 12> RoutingNames{};  // 0..3 IN-A.., 8..11 OUT-1..
    std::array<QLabel*, 7> LabelSrc{};
    std::array<QLabel*, 8> LabelRout{};
    std::array<QWidget*, 4> LineChnOut{};
    std::array<QWidget*, 2> LineBridge{};
    std::array<QWidget*, 8> LineRout{};
    std::array<QWidget*, 12> LineSource{};
    std::array<QWidget*, 4> LineLinkSpeakerDrive{};
    std::array<QLabel*, 2> ImageLinkSpeakerDrive{};
    std::array<ChoiceBox*, 2> ComboInpSrc{};
    std::array<ChoiceBox*, 4> ComboSrc{};
    std::array<RoutingCell*, 8> MixerCells{};
    std::array<QWidget*, 3> FrameMixer{};
    std::array<QLabel*, 5> LegendMarks{};
    std::array<QWidget*, 5> LegendLines{};
    SignalGeneratorPanel* SignalGenerator = nullptr;
    LinkSelector* InpLink = nullptr;
    LinkSelector* OutLink = nullptr;
    LatencyStrip* LatencyInfo = nullptr;
};
