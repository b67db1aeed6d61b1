// rackpilot/editwin/deviceeditwindow.h — DeviceEditWindow: the device edit window. One window shows
// DeviceSlots::CurrentDevice on one of ten pages (0..3 inputs, 4..7 outputs, 8 level, 9 routing),
// hosts the block editors, strip controls and meters, and fills them from the device's images
// with device commands suppressed. Controls are public so the population and lock routines of
// BlockCommands and the tests reach them by their design names.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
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

class DeviceEditWindow : public QWidget, public BlockCommands::EditViews {
    Q_OBJECT
public:
    // Builds the window design; Form_Load sets it up for DeviceSlots::EditOpener.
    explicit DeviceEditWindow(QWidget* parent = nullptr);
    ~DeviceEditWindow() override;

    // Shared popup owners of the EQ mode, routing source, speaker drive and input source popups;
    // their choices reach the *SelectedItem members below.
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
    void ChangePages(qint16 idx, qint16 nPg);
    // Page frame 0..2 (channel, level, routing) shown on top; the other two are hidden, so
    // none of their controls lies under it.
    void ShowPageFrame(int page);
    // The standby cover put up or taken down. While it is up the page frames beneath it are
    // hidden, so no click, Tab, key or wheel reaches their controls; taking it down shows them
    // again as they were, with their values.
    void ShowStandbyCover(bool shown);
    void SetPageChannel(qint16 idx, qint16 ch);
    void PlotClickView();
    void ArrangeModelLayout(qint16 device);
    void RefreshLanguageGUI(qint16& device);

    // Edit handlers. Each acts on DeviceSlots::CurrentDevice (dev) and, unless a control-array
    // index names the channel, on its selected channel s: it stores the edit in dev's images,
    // sends the block and lets the linked channels follow. An exchange that fails during the
    // edit puts the images back as they were and shows them again.
    // Levels: mute, polarity, gain (channel 8 = s), gate, loudness filter, delay.
    void BlockInp_MuteClick(qint16 Index);
    void BlockOut_MuteClick(qint16 Index);
    void BtnMute_Click(qint16 Index);  // 0..7 channels, 8 s, 9 and 10 the whole device
    void BtnPolarity_Click();
    void GainFaders_Change(qint16 Index, quint8 tGainH, quint8 tGainL);
    void CalcNewGains(qint16 device, qint16 channel, qint16 index);
    void SetChannelGain(qint16 device, qint16 channel, qint16 index);
    void StoreChannelGain(qint16 device, qint16 channel, qint16 index);
    void InpGate_Change(qint16 tThr, qint16 tRel, qint16 tAtk);
    void InpDLF_Change(qint16 tLoBoost, qint16 tHiBoost, qint16 tRel);
    void BtnDelayUnit_Click(qint16 Index);
    void UpDownDlyA_Change(qint16 DecrIncr, qint16 value);
    void UpDownDlyF_Change(qint16 DecrIncr, qint16 value);
    void TextDly_Enter();  // the key filter reported Enter in TextDly
    // Input EQ and bands dragged on the plot (band 0..11 input, 12..33 output band - 12).
    void InpPeq_BandChanged(qint16 band, qint16 type, qint16 freqH, qint16 freqL, qint16 q,
                            qint16 gain);
    void InpPeq_EqBypass(qint16 flag);
    void InpPeq_Flat(const std::vector<quint8>& bands);
    void ReceivePEQFromPlot(qint16 band, qint16 freq, qint16 gain, qint16 unused);
    void ReceivePEQFromPlotQ(qint16 band, qint16 q, qint16 unused);
    // Output EQ and EQ mode (popup owner 3).
    void ComboEqMode_Click(qint16 Index);
    void EqModeSelectedItem(qint16 Index);
    void ResetDefaultPEQOut(qint16 device, qint16 channel);
    void OutPeq_BandChanged(qint16 band, qint16 type, qint16 freqH, qint16 freqL, qint16 q,
                            qint16 gain);
    void OutPeq_EqBypass(qint16 state);
    void OutPeq_TargetBypass(qint16 state);
    void OutPeq_Flat(const std::vector<quint8>& bands);
    void OutPeq_TargetFlat(const std::vector<quint8>& bands);
    void BtnOutPEQByp_Click();
    void BtnOutTargetPEQByp_Click();
    // One EQ side (input or output): where its band bytes live and how a band reaches the
    // amplifier, the linked channels and the editor.
    struct PeqSide {
        qint16 firstChannel;  // 0 inputs, 4 outputs
        qint16 bands;
        std::array<int, 5> fields;  // type, frequency high, frequency low, Q, gain
        void (*send)(qint16 device, qint16 channel, qint16 band);
        void (*applyToLinked)(qint16 device, qint16 channel, qint16 band);
        void (*show)(qint16 device, qint16 channel, qint16 band);
    };
    void EditPeqBand(const PeqSide& side, qint16 band, const std::array<quint8, 5>& bytes);
    void EditPeqBands(const PeqSide& side, qint16 first, qint16 count,
                      const std::vector<quint8>& bands);
    void EditPlotBand(qint16 plotBand, const std::function<void(const PeqSide&, int)>& store);
    // One bypass bit of an EQ (input PEQ, output PEQ, output target PEQ): set, sent, shown.
    struct PeqBypass {
        int field;
        qint16 firstChannel;  // 0 inputs, 4 outputs
        void (*send)(qint16 device, qint16 channel);
        void (*applyToLinked)(qint16 device, qint16 channel);
        FlatPushButton* button;                       // null where the editor alone shows the bit
        void (OutputPeqEditor::*upload)(qint16 bit);  // the editor's copy, for a button toggle
    };
    PeqBypass InputPeqBypass() const;
    PeqBypass OutputPeqBypass() const;
    PeqBypass TargetPeqBypass() const;
    void WritePeqBypass(const PeqBypass& b, qint16 device, qint16 channel, qint16 state);
    void SetPeqBypass(const PeqBypass& b, qint16 state);
    void ToggleOutputBypass(const PeqBypass& b);
    // Output dynamics.
    void OutRmsCmp_Change(qint16 tThr, qint16 tRto, qint16 tKnee, qint16 tRel, qint16 tAtk,
                          qint16 tMakeup, qint16 tAutoC);
    void OutPeakLimiter_Change(qint16 tThr, qint16 tRel, qint16 tAtk);
    void HardLimiter_Change(qint16 tThr, qint16 tAtk);
    void OutMakeup_Change(quint8 tLevelH, quint8 tLevelL);
    // Sources and routing (popup owners 21 and 2).
    void ComboInpSrc_Click(qint16 Index);
    void InpSrcSelectedItem(qint16 item);
    void ComboSrc_Click(qint16 Index);
    void SrcRoutSelectedItem(qint16 item);
    void MixerCell_StatusChanged(qint16 Index, qint16 status);
    void MixerCell_ValueChanged(qint16 Index, qint16 value);
    // Channel links and the keep-level-offset buttons.
    void InpLink_Change(qint16 linkByte);
    void OutLink_Change(qint16 linkByte);
    void BtnLinkGain_Click(qint16 Index);
    // Speaker drive (popup owner 6), by model family.
    void BlockOut_SpeakerDriveClick(qint16 Index, float X, float Y, float H);
    void SpeakerDriveSelectedItem(qint16 Index);
    void SpeakerDriveSelectedItem_4_40Tr(qint16 Index);
    void SpeakerDriveSelectedItem_2_12Tr(qint16 Index);
    void SpeakerDriveSelectedItem_06Tr(qint16 Index);
    void SpeakerDriveSelectedItem_12Tr(qint16 Index);
    void SpeakerDriveSelectedItem_24Tr(qint16 Index);
    void SpeakerDriveSelectedItem_40Tr(qint16 Index);
    // Noise generator.
    void SignalGenerator_LevelChanged(quint8 level);
    void SignalGenerator_TypeChanged(quint8 type);
    void SignalGenerator_EnableChanged(quint8 on);

    bool Loaded() const { return m_loaded; }
    ChannelPlotWindow* PlotWindow() const { return m_plot; }
    ChannelPlotWindow* PlotEditor();  // the plot window, created on first use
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

    // Crossover mode and FIR (xovermode.cpp): popup owners 4 and 5, the FIR upload of an
    // output, also used for a loaded FIR file and the tool's FIR taps. SendFIR is false when
    // the design was refused (the image and the device are then unchanged); with `before`
    // also when a write was not acknowledged: the image and tap record then hold what the
    // device took (OutputFir::CalcOutputFir), and nothing goes to the linked outputs.
    void XoverModeSelectedItem(qint16 item);
    void WinTypeSelectedItem(qint16 item);
    bool SendFIR(qint16 device, qint16 channel, const OutputFir::FirFieldsBefore* before = nullptr);
    // High-pass and low-pass (hplp.cpp): popup owners 8..13 and the recompute-and-load.
    void HpLpItemSelected(qint16 item);
    void LoadHPLP(qint16& device, qint16& channel, qint16& filter);
    std::array<QLineEdit*, 6> TextHpLp{};
    QLineEdit* TextTaps = nullptr;
    QLineEdit* TextAtt = nullptr;
    QLineEdit* TextLoFreq = nullptr;
    QLineEdit* TextHiFreq = nullptr;
    // The tool bridge's view of the AEQ button (chanfilehandlers.cpp), for the shown slot only:
    // the tool connected (pointers back to normal), and a new status and caption.
    void AeqToolStarted(qint16 slot);
    void AeqButtonStatus(qint16 slot, qint16 state, const QString& caption);
    // Toolbar and device commands (toolbar.cpp); index is an EditToolbar item.
    void ToolbarImage_Click(qint16 index);
    qint16 IdentifyHeld = 0;  // -1 while the identify button is held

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
    bool eventFilter(QObject* watched, QEvent* event) override;  // the docked plot's size

private:
    // The combo of one of the combo arrays, or nullptr for an element outside it.
    ChoiceBox* ComboAt(BlockCommands::EditCombo combo, int element) const;
    void BuildToolbar();
    void BuildChannelPage();
    void BuildLevelPage();
    void BuildRoutingPage();
    void ConnectHandlers();
    void InitHostedControls();
    void PlaceOutputDynamics();
    void LoadFocusBoxes();
    void ShowLockIndications(qint16 d);
    void ShowLockToolTips(qint16 d);
    void ShowModelFrames(qint16 model);
    void BuildTitle(qint16 d);
    void InitModelDynamics(qint16 d);
    void BlockTitleClick(int page);
    void PageBarClick(qint16 nPg);
    void EqOpenClick(int i);
    void EnsurePlotWindow();
    // Crossover, FIR, high/low-pass, latency, channel files, AEQ and toolbar handlers.
    void BuildXoverEntries();
    void ConnectXoverHandlers();
    void ConnectHpLpHandlers();
    void ConnectFileHandlers();
    void ConnectToolbarHandlers();
    void PopupBelow(QWidget* control, qint16 owner);
    void ShowXoverFailure(qint16 d, qint16 ch);
    bool CrossoverInUse(qint16 device, qint16 channel);
    void ShowFirTapCount(qint16 device, qint16 channel);
    void ShowFirAttenuation(qint16 device, qint16 channel);
    void SetWindowAttenuation(qint16 device, qint16 channel);
    void BtnFirByp_Click();
    void ImgFirType_Click(qint16 index);
    void UpDownAtt_Change(qint16 value);
    void UpDownTaps_Change(qint16 value);
    void TextTaps_Enter();
    void TextFreq_Enter(bool low);
    void ComboXpLp_Click(qint16 index);
    void TextHpLp_Enter(qint16 index);
    void BtnLatency_Click();
    void LatencyInfo_Click(qint16 index);
    void ImageLoadFIR_Click();
    void ImageSaveFirFix_Click();
    void ButtonAEQ_Click();
    bool LaunchAeqTool(qint16 idx);
    void ImageButtonIdentify_Press();
    void ImageButtonIdentify_Release();
    void ImageStandby_Click();
    void Wake_Click();  // the cover's WAKE UP and caption: out of standby, never into it
    void BtnPowerSave_Click();
    void LabelTestWrite_Click();
    void LabelTestRead_Click();
    void BuildFrames();
    void PlaceOnScreen();
    void UpdatePlotFrame();
    void FactoryRecall(qint16 d);
    void AdminLogin(qint16 d);
    void ProgramPasswordPrompt(qint16 d);
    // Edit handlers: their connections, the plot's enlarged handle, a speaker-drive family.
    void ConnectEditHandlers();
    void ResetPlotCursor();
    void SelectSpeakerDrive(qint16 Index, const std::vector<qint16>& codes);

    bool m_loaded = false;
    std::array<bool, 3> m_pagesUnderCover{};  // the page frames the standby cover hid
    bool m_closing = false;
    QPointer<ChannelPlotWindow> m_plot;
    int m_plotShare = 0;  // the plot frame's height while it was last shown
};
