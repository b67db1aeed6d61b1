// rackpilot/editwin/deviceeditwindow.h — DeviceEditWindow: the device edit window. One window shows
// DeviceSlots::CurrentDevice on one of ten pages (0..3 inputs, 4..7 outputs, 8 level, 9 routing),
// hosts the block editors, strip controls and meters, and fills them from the device's images
// with device commands suppressed. It owns one part per job (design, pages, plot dock, editors,
// toolbar and file actions) and the controls they share. Controls are public so the parts, the
// population and lock routines of BlockCommands and the tests reach them by their design names.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "rackpilot/blockcmd/editviews.h"
#include "rackpilot/dspmath/outputfir.h"
#include "rackpilot/plots/channelplotwindow.h"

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
class LevelEditor;
class EqEditor;
class DynamicsEditor;
class RoutingEditor;
class LinkEditor;
class ToolbarActions;
class ChannelFileActions;
class CrossoverEditor;
class HighLowPassEditor;
class PageNavigator;
class PlotDock;

class DeviceEditWindow : public QWidget, public BlockCommands::EditViews {
    Q_OBJECT
public:
    // Builds the window design; Form_Load sets it up for DeviceSlots::EditOpener.
    explicit DeviceEditWindow(QWidget* parent = nullptr);
    ~DeviceEditWindow() override;

    // Shared popup owners of the EQ mode, routing source, speaker drive and input source popups;
    // their choices reach the *SelectedItem members of the EQ, routing and link editors.
    static constexpr qint16 kOwnerRoutingSource = 2;
    static constexpr qint16 kOwnerEqMode = 3;
    static constexpr qint16 kOwnerSpeakerDrive = 6;
    static constexpr qint16 kOwnerInputSource = 21;

    // Load: hosted controls, focus boxes, InitGUI(EditOpener), placement. Once per window.
    void Form_Load();
    // Points the window at device and fills it from its images without sending.
    void InitGUI(qint16& device);
    // Close request: resets the closed device's entry and tile, unloads the plot window; never
    // cancels. Safe to call twice: the second call finds the window already closed.
    void Form_QueryUnload();
    void ArrangeModelLayout(qint16 device);
    void RefreshLanguageGUI(qint16& device);

    bool Loaded() const { return m_loaded; }
    // The window's parts, each with one job.
    PageNavigator& Pages() { return *m_pages; }
    PlotDock& Dock() { return *m_dock; }
    CrossoverEditor& Crossover() { return *m_crossover; }
    HighLowPassEditor& HighLowPass() { return *m_highLowPass; }
    ToolbarActions& Toolbar() { return *m_toolbar; }
    ChannelFileActions& ChannelFiles() { return *m_channelFiles; }
    LevelEditor& Levels() { return *m_levels; }
    EqEditor& Eq() { return *m_eq; }
    DynamicsEditor& Dynamics() { return *m_dynamics; }
    RoutingEditor& Routing() { return *m_routing; }
    LinkEditor& Links() { return *m_links; }
    ChannelPlotWindow* PlotWindow() const;  // none before first use
    ChannelPlotWindow* PlotEditor();        // the plot window, created on first use
    // Hosts the docked plot window under the pages, its share of the height set by the splitter
    // between them; shown while it holds the plot and the page has a channel to plot.
    QWidget* FrameParPlot = nullptr;
    QSplitter* PlotSplit = nullptr;  // the scrolled pages above, the plot frame below
    // Called once the window has closed (after Form_QueryUnload), so its owner can drop it.
    std::function<void()> Closed;
    // The window it opens over (the main window): centred across it at load; none = the screen.
    QPointer<QWidget> Owner;
    // The fixed strip at the window's top: toolbar, on-line state and page bar. It never scrolls
    // away; on a narrow screen it follows the pages' horizontal scroll bar.
    QWidget* HeaderView = nullptr;  // the strip's visible part
    QWidget* Header = nullptr;      // the strip at its design width
    // The pages at their design size, scrolled in PageArea where the window gives them less.
    QWidget* Body = nullptr;
    QScrollArea* PageArea = nullptr;

    // BlockCommands::EditViews.
    void ButtonStatus(BlockCommands::EditButton button, int element, qint16 state,
                      const QString& caption) override;
    void ComboCaption(BlockCommands::EditCombo combo, int element, const QString& text) override;
    void ComboEnabled(BlockCommands::EditCombo combo, int element, bool enabled) override;
    void UpDownValue(BlockCommands::EditUpDown upDown, qint16 value) override;
    void SetVisible(BlockCommands::EditElement element, int index, bool visible) override;
    void BringToFront(BlockCommands::EditElement element, int index) override;
    void SourceLabelCaption(int output, const QString& text) override;
    void DelayText(const QString& text) override;
    void ShapeColor(BlockCommands::SpeakerShape shape, int output, const QColor& color) override;
    void StandbyPicture(int element) override;
    void BlockInputCaption(int input, qint16 state, const QString& caption) override;
    void BlockOutputCaption(int output, qint16 state, const QString& caption) override;
    void BlockOutputSpeakerDrive(int output, const QString& text) override;
    void NoiseGeneratorUpload(quint8 enable, quint8 level, quint8 type) override;
    void LatencyShow(int output, const QString& text, qint16 linked) override;
    void GainUpload(int element, quint8 high, quint8 low) override;
    void GainGroupText(int element, quint8 value) override;
    void GateUpload(quint8 threshold, quint8 release, quint8 attack, quint8 ampGain) override;
    void DlfUpload(quint8 low, quint8 high, quint8 speed) override;
    void RmsCmpUpload(qint16 device, qint16 channel, quint8 threshold, quint8 ratio, quint8 knee,
                      quint8 release, quint8 attack, quint8 makeup, quint8 autoFlags) override;
    void PeakLimiterUpload(qint16 device, qint16 channel, quint8 threshold, quint8 release,
                           quint8 attack) override;
    void InpPeqUploadEQByp(qint16 bit) override;
    void InpPeqUploadSingleFilter(int band, const BlockCommands::PeqBandBytes& bytes) override;
    void InpPeqMarkOut(qint16 band, bool mark) override;
    void OutPeqUpload(qint16 mode, qint16 bypass, qint16 targetBypass,
                      const BlockCommands::OutputPeqBytes& bands) override;
    void OutPeqUploadEQByp(qint16 bit) override;
    void OutPeqUploadEQTargetByp(qint16 bit) override;
    void OutPeqUploadSingleFilter(int band, const BlockCommands::PeqBandBytes& bytes) override;
    void OutPeqMarkOut(qint16 handle, bool mark) override;
    void EntryText(BlockCommands::EditEntry entry, int element, const QString& text) override;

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

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The combo of one of the combo arrays, or nullptr for an element outside it.
    ChoiceBox* ComboAt(BlockCommands::EditCombo combo, int element) const;
    void ConnectHandlers();
    void ShowLockIndications(qint16 d);
    void ShowLockToolTips(qint16 d);
    void ShowModelFrames(qint16 model);
    void BuildTitle(qint16 d);
    void InitModelDynamics(qint16 d);
    // Crossover, FIR, high/low-pass, latency, channel files, AEQ and toolbar handlers.
    void PlaceOnScreen();

    bool m_loaded = false;
    bool m_closing = false;
    std::unique_ptr<PlotDock> m_dock;
    std::unique_ptr<PageNavigator> m_pages;
    std::unique_ptr<CrossoverEditor> m_crossover;
    std::unique_ptr<HighLowPassEditor> m_highLowPass;
    std::unique_ptr<ToolbarActions> m_toolbar;
    std::unique_ptr<ChannelFileActions> m_channelFiles;
    std::unique_ptr<LevelEditor> m_levels;
    std::unique_ptr<EqEditor> m_eq;
    std::unique_ptr<DynamicsEditor> m_dynamics;
    std::unique_ptr<RoutingEditor> m_routing;
    std::unique_ptr<LinkEditor> m_links;
};
