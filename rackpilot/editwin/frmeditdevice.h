// rackpilot/editwin/frmeditdevice.h — FrmEditDevice: the device edit window. One window shows
// ModDevice::CurrentDevice on one of ten pages (0..3 inputs, 4..7 outputs, 8 level, 9 routing),
// hosts the block editors, strip controls and meters, and fills them from the device's images
// with device commands suppressed. Controls are public so the population and lock routines of
// ModEditDevice and the tests reach them by their design names.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "rackpilot/blockcmd/editviews.h"
#include "rackpilot/dspmath/modmirfir.h"
#include "rackpilot/plots/frmplotedit.h"

class UCButton;
class UCCombo;
class UCUpDown;
class UCBtnPage;
class UCPeqInp;
class UCPeqOut;
class UCGain;
class UCGate;
class UCDLF;
class UCRmsCmp;
class UCPeakLimiter;
class UCHLimiter;
class UCMakeup;
class UCMeterChn;
class UCMeterLabel;
class UCBlockInput;
class UCBlockOutput;
class UCLink;
class UCRout;
class UCNoiseGen;
class UCLatencyLink;

class FrmEditDevice : public QWidget, public ModEditDevice::EditViews {
    Q_OBJECT
public:
    // Builds the window design; Form_Load sets it up for ModDevice::EditOpener.
    explicit FrmEditDevice(QWidget* parent = nullptr);
    ~FrmEditDevice() override;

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

    // Edit handlers. Each acts on ModDevice::CurrentDevice (dev) and, unless a control-array
    // index names the channel, on its selected channel s: it stores the edit in dev's images,
    // sends the block and lets the linked channels follow. An exchange that fails during the
    // edit puts the images back as they were and shows them again.
    // Levels: mute, polarity, gain (channel 8 = s), gate, loudness filter, delay.
    void UCBlockInp_MuteClick(qint16 Index);
    void UCBlockOut_MuteClick(qint16 Index);
    void UCBtnMute_Click(qint16 Index);  // 0..7 channels, 8 s, 9 and 10 the whole device
    void UCBtnPolarity_Click();
    void UCGains_Change(qint16 Index, quint8 tGainH, quint8 tGainL);
    void CalcNewGains(qint16 device, qint16 channel, qint16 index);
    void SetChannelGain(qint16 device, qint16 channel, qint16 index);
    void StoreChannelGain(qint16 device, qint16 channel, qint16 index);
    void UCInpGate_Change(qint16 tThr, qint16 tRel, qint16 tAtk);
    void UCInpDLF_Change(qint16 tLoBoost, qint16 tHiBoost, qint16 tRel);
    void UCBtnDelayUnit_Click(qint16 Index);
    void UCUpDownDlyA_Change(qint16 DecrIncr, qint16 value);
    void UCUpDownDlyF_Change(qint16 DecrIncr, qint16 value);
    void TextDly_Enter();  // the key filter reported Enter in TextDly
    // Input EQ and bands dragged on the plot (band 0..11 input, 12..33 output band - 12).
    void UCInpPeq_BandChanged(qint16 band, qint16 type, qint16 freqH, qint16 freqL, qint16 q,
                              qint16 gain);
    void UCInpPeq_EqBypass(qint16 flag);
    void UCInpPeq_Flat(const std::vector<quint8>& bands);
    void ReceivePEQFromPlot(qint16 band, qint16 freq, qint16 gain, qint16 unused);
    void ReceivePEQFromPlotQ(qint16 band, qint16 q, qint16 unused);
    // Output EQ and EQ mode (popup owner 3).
    void UCComboEqMode_Click(qint16 Index);
    void EqModeSelectedItem(qint16 Index);
    void ResetDefaultPEQOut(qint16 device, qint16 channel);
    void UCOutPeq_BandChanged(qint16 band, qint16 type, qint16 freqH, qint16 freqL, qint16 q,
                              qint16 gain);
    void UCOutPeq_EqBypass(qint16 state);
    void UCOutPeq_TargetBypass(qint16 state);
    void UCOutPeq_Flat(const std::vector<quint8>& bands);
    void UCOutPeq_TargetFlat(const std::vector<quint8>& bands);
    void UCBtnOutPEQByp_Click();
    void UCBtnOutTargetPEQByp_Click();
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
        UCButton* button;                      // null where the editor alone shows the bit
        void (UCPeqOut::*upload)(qint16 bit);  // the editor's copy, for a button toggle
    };
    PeqBypass InputPeqBypass() const;
    PeqBypass OutputPeqBypass() const;
    PeqBypass TargetPeqBypass() const;
    void WritePeqBypass(const PeqBypass& b, qint16 device, qint16 channel, qint16 state);
    void SetPeqBypass(const PeqBypass& b, qint16 state);
    void ToggleOutputBypass(const PeqBypass& b);
    // Output dynamics.
    void UCOutRmsCmp_Change(qint16 tThr, qint16 tRto, qint16 tKnee, qint16 tRel, qint16 tAtk,
                            qint16 tMakeup, qint16 tAutoC);
    void UCOutPeakLimiter_Change(qint16 tThr, qint16 tRel, qint16 tAtk);
    void UCHardLimiter_Change(qint16 tThr, qint16 tAtk);
    void UCOutMakeup_Change(quint8 tLevelH, quint8 tLevelL);
    // Sources and routing (popup owners 21 and 2).
    void UCComboInpSrc_Click(qint16 Index);
    void InpSrcSelectedItem(qint16 item);
    void UCComboSrc_Click(qint16 Index);
    void SrcRoutSelectedItem(qint16 item);
    void UCRout1_StatusChanged(qint16 Index, qint16 status);
    void UCRout1_ValueChanged(qint16 Index, qint16 value);
    // Channel links and the keep-level-offset buttons.
    void UCInpLink_Change(qint16 linkByte);
    void UCOutLink_Change(qint16 linkByte);
    void UCBtnLinkGain_Click(qint16 Index);
    // Speaker drive (popup owner 6), by model family.
    void UCBlockOut_SpeakerDriveClick(qint16 Index, float X, float Y, float H);
    void SpeakerDriveSelectedItem(qint16 Index);
    void SpeakerDriveSelectedItem_4_40Tr(qint16 Index);
    void SpeakerDriveSelectedItem_2_12Tr(qint16 Index);
    void SpeakerDriveSelectedItem_06Tr(qint16 Index);
    void SpeakerDriveSelectedItem_12Tr(qint16 Index);
    void SpeakerDriveSelectedItem_24Tr(qint16 Index);
    void SpeakerDriveSelectedItem_40Tr(qint16 Index);
    // Noise generator.
    void UCNoiseGenerator_LevelChanged(quint8 level);
    void UCNoiseGenerator_TypeChanged(quint8 type);
    void UCNoiseGenerator_EnableChanged(quint8 on);

    bool Loaded() const { return m_loaded; }
    FrmPlotEdit* PlotWindow() const { return m_plot; }
    FrmPlotEdit* PlotEditor();        // the plot window, created on first use
    QWidget* FrameParPlot = nullptr;  // hosts the docked plot window
    // True when the screen is too low for the whole window: the plot frame then sits under the
    // scrolled pages, whole at the window's foot.
    bool PlotFramePinned() const { return FrameParPlot && FrameParPlot->parentWidget() == this; }
    // Called once the window has closed (after Form_QueryUnload), so its owner can drop it.
    std::function<void()> Closed;
    // The window it opens over (the main window): centred across it at load; none = the screen.
    QPointer<QWidget> Owner;
    // Holds every control at the design size; the window scrolls it where the screen is smaller.
    QWidget* Body = nullptr;

    // ModEditDevice::EditViews.
    void ButtonStatus(ModEditDevice::EditButton button, int element, qint16 state,
                      const QString& caption) override;
    void ComboCaption(ModEditDevice::EditCombo combo, int element, const QString& text) override;
    void ComboEnabled(ModEditDevice::EditCombo combo, int element, bool enabled) override;
    void UpDownValue(ModEditDevice::EditUpDown upDown, qint16 value) override;
    void SetVisible(ModEditDevice::EditElement element, int index, bool visible) override;
    void BringToFront(ModEditDevice::EditElement element, int index) override;
    void SourceLabelCaption(int output, const QString& text) override;
    void DelayText(const QString& text) override;
    void ShapeColor(ModEditDevice::SpeakerShape shape, int output, const QColor& color) override;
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
    void InpPeqUploadSingleFilter(int band, const ModEditDevice::PeqBandBytes& bytes) override;
    void InpPeqMarkOut(qint16 band, bool mark) override;
    void OutPeqUpload(qint16 mode, qint16 bypass, qint16 targetBypass,
                      const ModEditDevice::OutputPeqBytes& bands) override;
    void OutPeqUploadEQByp(qint16 bit) override;
    void OutPeqUploadEQTargetByp(qint16 bit) override;
    void OutPeqUploadSingleFilter(int band, const ModEditDevice::PeqBandBytes& bytes) override;
    void OutPeqMarkOut(qint16 handle, bool mark) override;
    void EntryText(ModEditDevice::EditEntry entry, int element, const QString& text) override;

    // Crossover mode and FIR (xovermode.cpp): popup owners 4 and 5, the FIR upload of an
    // output, also used for a loaded FIR file and the tool's FIR taps. SendFIR is false when
    // the design was refused (the image and the device are then unchanged); with `before`
    // also when a write was not acknowledged: the image and tap record then hold what the
    // device took (ModMirFir::CalcOutputFir), and nothing goes to the linked outputs.
    void XoverModeSelectedItem(qint16 item);
    void WinTypeSelectedItem(qint16 item);
    bool SendFIR(qint16 device, qint16 channel, const ModMirFir::FirFieldsBefore* before = nullptr);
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
    // Toolbar and device commands (toolbar.cpp); items 7..11 do nothing.
    void ImageBtn_Click(qint16 index);
    qint16 IdentifyHeld = 0;  // -1 while the identify button is held

    // Toolbar: LblBtn / ImageBtn 0..18 (not all used), identify, status line.
    std::array<QLabel*, 19> LblBtn{};
    std::array<QLabel*, 19> ImageBtn{};
    QLabel* LblButtonIdentify = nullptr;
    QLabel* ImageButtonIdentify = nullptr;
    QLabel* LabelStatusEdit = nullptr;
    QLabel* LabelInLink = nullptr;
    QLabel* LabelOutLink = nullptr;
    QLabel* LabelOutLatency = nullptr;
    QLabel* Label12 = nullptr;        // TEST: the engineering write window (test mode only)
    QLabel* LabelTestRead = nullptr;  // READ: the engineering read-back window (test mode only)
    QWidget* FrameBtnIcon = nullptr;
    std::array<QLineEdit*, 11> TextFocus{};
    UCBtnPage* UCButtonPage = nullptr;

    // Pages: FramePage 0 channel, 1 level, 2 routing, 3 standby; FrameInOut 0 input editors,
    // 1 output editors, 2 output page with the expanded EQ.
    std::array<QWidget*, 4> FramePage{};
    std::array<QWidget*, 3> FrameInOut{};
    std::array<QWidget*, 35> Frameparam{};  // 30..34 used
    std::array<QWidget*, 12> FramePar{};    // 4 EQ, 10 delay, 11 target EQ
    std::array<QWidget*, 3> FrameXoverMode{};
    QWidget* Frame1 = nullptr;
    QWidget* Frame3 = nullptr;
    QWidget* FrameCoverEQ = nullptr;
    QWidget* FrameCoverXover = nullptr;
    QWidget* FrameCoverDelay = nullptr;
    std::array<QWidget*, 7> ImageLocked{};
    QLabel* ImageStandby = nullptr;
    int StandbyPictureShown = -1;

    // Channel page.
    UCGate* UCInpGate = nullptr;
    UCDLF* UCInpDLF = nullptr;
    UCPeqInp* UCInpPeq = nullptr;
    UCPeqOut* UCOutPeq = nullptr;
    UCRmsCmp* UCOutRmsCmp = nullptr;
    UCPeakLimiter* UCOutPeakLimiter = nullptr;
    UCHLimiter* UCHardLimiter = nullptr;
    UCMakeup* UCOutMakeup = nullptr;
    UCMeterChn* UCMeterChannel = nullptr;
    UCButton* UCButtonAEQ = nullptr;
    UCButton* UCBtnPolarity = nullptr;
    UCButton* UCBtnOutPEQByp = nullptr;
    UCButton* UCBtnOutTargetPEQByp = nullptr;
    UCButton* UCBtnLatency = nullptr;
    UCButton* UCBtnFirByp = nullptr;
    std::array<UCButton*, 2> UCBtnEqOpen{};
    std::array<UCButton*, 2> UCBtnDelayUnit{};
    std::array<UCCombo*, 2> UCComboEqMode{};
    UCCombo* UCComboXoverMode = nullptr;
    UCCombo* UCComboWinType = nullptr;
    std::array<UCCombo*, 6> UCComboXpLp{};
    UCUpDown* UCUpDownDlyA = nullptr;
    UCUpDown* UCUpDownDlyF = nullptr;
    UCUpDown* UCUpDownAtt = nullptr;
    UCUpDown* UCUpDownTaps = nullptr;
    QLineEdit* TextDly = nullptr;
    QLabel* LabelDelayGroup = nullptr;
    QLabel* LabelFirTaps = nullptr;
    QLabel* LabelNameFIR = nullptr;
    std::array<QLabel*, 3> LabelLatencyFIR{};
    std::array<QLabel*, 22> Label10{};
    std::array<QLabel*, 4> Label11{};
    std::array<QLabel*, 30> Label13{};
    std::array<QLabel*, 40> Label1{};
    std::array<QLabel*, 9> Label2{};
    std::array<QLabel*, 9> Label3{};
    std::array<QLabel*, 2> Label6{};
    QLabel* Label4 = nullptr;       // the standby cover's caption; a click wakes
    UCButton* UCBtnWake = nullptr;  // on the standby cover: wakes the amplifier
    std::array<QLabel*, 4> ImgFirType{};
    std::array<QLabel*, 2> ImageLoadEQ{};
    std::array<QLabel*, 2> ImageSaveFirFix{};
    QLabel* ImageLoadFIR = nullptr;
    QLabel* ImageLoadChnPreset = nullptr;
    QLabel* ImageSaveChnPreset = nullptr;

    // Level page.
    std::array<UCGain*, 9> UCGains{};       // 0..7 channels, 8 the channel page's fader
    std::array<UCButton*, 11> UCBtnMute{};  // 0..7 channels, 8 channel page, 9 and 10 master
    std::array<UCMeterLabel*, 8> UCMeterLevel{};
    std::array<QLabel*, 8> Label15{};
    std::array<QWidget*, 8> Frame4{};
    std::array<QWidget*, 8> FrameG{};  // 5 and 7 used
    std::array<QWidget*, 2> FrameGainCover23{};
    std::array<QWidget*, 4> FrameGain{};  // 3 used: cover of the output faders
    std::array<UCButton*, 2> UCBtnLinkGain{};
    std::array<UCButton*, 2> UCBtnPowerSave{};
    std::array<QLabel*, 40> Label8{};
    std::array<QLabel*, 4> LabelTemp{};
    std::array<QWidget*, 4> Shape7{};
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
    std::array<UCBlockInput*, 4> UCBlockInp{};
    std::array<UCBlockOutput*, 4> UCBlockOut{};
    std::array<QLabel*, 12> Label300{};  // 0..3 IN-A.., 8..11 OUT-1..
    std::array<QLabel*, 7> LabelSrc{};
    std::array<QLabel*, 8> LabelRout{};
    std::array<QWidget*, 4> LineChnOut{};
    std::array<QWidget*, 2> LineBridge{};
    std::array<QWidget*, 8> LineRout{};
    std::array<QWidget*, 12> LineSource{};
    std::array<QWidget*, 4> LineLinkSpeakerDrive{};
    std::array<QLabel*, 2> ImageLinkSpeakerDrive{};
    std::array<UCCombo*, 2> UCComboInpSrc{};
    std::array<UCCombo*, 4> UCComboSrc{};
    std::array<UCRout*, 8> UCRout1{};
    std::array<QWidget*, 3> Frame9{};
    std::array<QLabel*, 5> Label17{};
    std::array<QWidget*, 5> Line1{};
    UCNoiseGen* UCNoiseGenerator = nullptr;
    UCLink* UCInpLink = nullptr;
    UCLink* UCOutLink = nullptr;
    UCLatencyLink* UCLatencyShow = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;  // the docked plot's size

private:
    // The combo of one of the combo arrays, or nullptr for an element outside it.
    UCCombo* ComboAt(ModEditDevice::EditCombo combo, int element) const;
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
    void UCBtnFirByp_Click();
    void ImgFirType_Click(qint16 index);
    void UCUpDownAtt_Change(qint16 value);
    void UCUpDownTaps_Change(qint16 value);
    void TextTaps_Enter();
    void TextFreq_Enter(bool low);
    void UCComboXpLp_Click(qint16 index);
    void TextHpLp_Enter(qint16 index);
    void UCBtnLatency_Click();
    void UCLatencyShow_Click(qint16 index);
    void ImageLoadFIR_Click();
    void ImageSaveFirFix_Click();
    void UCButtonAEQ_Click();
    bool LaunchAeqTool(qint16 idx);
    void ImageButtonIdentify_Press();
    void ImageButtonIdentify_Release();
    void ImageStandby_Click();
    void Wake_Click();  // the cover's WAKE UP and caption: out of standby, never into it
    void UCBtnPowerSave_Click();
    void Label12_Click();
    void LabelTestRead_Click();
    void PlaceOnScreen();
    void PinPlotFrame(bool pinned);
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
    QPointer<FrmPlotEdit> m_plot;
};
