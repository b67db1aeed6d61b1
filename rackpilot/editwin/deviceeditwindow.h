// rackpilot/editwin/deviceeditwindow.h — DeviceEditWindow: the device edit window. One window shows
// the slot of its Slots.CurrentDevice on one of ten pages (0..3 inputs, 4..7 outputs, 8 level,
// 9 routing), hosts the block editors, strip controls and meters, and fills them from the
// device's images with device commands suppressed. It is made of its controls
// (EditWindowControls) and owns one part per job (design, pages, plot dock, editors, toolbar and
// file actions); each part is handed the controls and the other parts it works with, never the
// window. Controls are public so the
// population and lock routines of BlockCommands and the tests reach them by their design names.
#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "rackpilot/blockcmd/editviews.h"
#include "rackpilot/chanfiles/chanfilehooks.h"
#include "rackpilot/dspmath/outputfir.h"
#include "rackpilot/editwin/editwindowcontrols.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/localefacts.h"
#include "rackpilot/link/sharedwindowstate.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/plots/channelplotwindow.h"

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
struct ToolSession;

class DeviceEditWindow : public QWidget,
                         public EditWindowControls,
                         public BlockCommands::EditViews {
    Q_OBJECT
public:
    // Builds the window design; Form_Load sets it up for the device it is opened for. shared
    // (the main window's flags), slotState (its slot state), tool (the main window's tool
    // session) and curves (the main window's response curves) outlive the window. folders: the
    // program's (its owner's), read by the file buttons and the plot. locale: the program's, read
    // by the typed number boxes. channelFiles and plotServices: the composition root's channel
    // file commands and channel plot hooks; blockServices: the block routines' hooks (the
    // composition root's); mainServices and dialogs: the main window's hooks. texts: the language
    // shown (the main window's).
    DeviceEditWindow(SharedWindowState& shared, DeviceSlots::SlotState& slotState,
                     const InstallPaths::Folders& folders, const LocaleFacts::Facts& locale,
                     ToolSession& tool, PlotCurves::CurveStore& curves,
                     const BlockCommands::ChannelFileHooks& channelFiles,
                     const PlotDocking::ServiceHooks& plotServices,
                     const BlockCommands::ServiceHooks& blockServices,
                     const MainWindowState::ServiceHooks& mainServices,
                     const MainWindowState::DialogHooks& dialogs, const LanguageTexts& texts,
                     QWidget* parent = nullptr);
    ~DeviceEditWindow() override;

    // Load for device opener: hosted controls, focus boxes, InitGUI(opener), placement. Once
    // per window.
    void Form_Load(qint16 opener);
    // Points the window at device and fills it from its images without sending.
    void InitGUI(qint16& device);
    // Close request: resets the closed device's entry and tile, unloads the plot window; never
    // cancels. closing is the slot when the program itself closes the window, none when the
    // user does (the entry of CurrentDevice is reset then). Safe to call twice: the second call
    // finds the window already closed.
    void Form_QueryUnload(std::optional<qint16> closing = std::nullopt);

    bool Loaded() const { return FormLoaded; }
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
    // Called once the window has closed (after Form_QueryUnload), so its owner can drop it.
    std::function<void()> Closed;
    // The window it opens over (the main window): centred across it at load; none = the screen.
    QPointer<QWidget> Owner;

    // BlockCommands::EditViews.
    const LanguageTexts& Texts() const override { return Language; }
    qint16 ShownChannel(qint16 device) const override {
        return DeviceTables::IsValidSlot(device) ? Slots.EditChannel[device] : 9;
    }
    qint16 SelectedChannel(qint16 device) const override {
        return DeviceTables::IsValidSlot(device) ? Slots.SelChannel[device] : 0;
    }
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

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The combo of one of the combo arrays, or nullptr for an element outside it.
    ChoiceBox* ComboAt(BlockCommands::EditCombo combo, int element) const;
    void ConnectHandlers();
    void ShowLockIndications(qint16 d);
    void ShowModelFrames(qint16 model);
    void BuildTitle(qint16 d);
    void InitModelDynamics(qint16 d);
    void PlaceOnScreen();

    SharedWindowState& m_shared;
    const MainWindowState::ServiceHooks& m_mainServices;
    const LocaleFacts::Facts& m_locale;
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
