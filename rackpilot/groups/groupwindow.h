// rackpilot/groups/groupwindow.h — GroupWindow: the window of one channel group. It lists the
// member input channels (device, address, channel, level, PEQ sync state) and holds the group's
// gain fader, mute button, PEQ editor and EQ plot. Every edit goes into the group's record and
// out through the Grouping fan-out; the window itself sends nothing.
#pragma once
#include <QLabel>
#include <QPoint>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "common/widgets/paintedscrollbar.h"
#include "rackpilot/blockcmd/editviews.h"
#include "rackpilot/groups/groupeqplot.h"
#include "rackpilot/groups/groupgainfader.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/widgets/inputpeqeditor.h"

class QScrollArea;
struct LanguageTexts;
namespace AutoUpdates {
class LiveViews;
}

// A rectangle painted in a fill and a border colour, optionally hatched (a member in conflict).
class ColorShape : public QWidget {
public:
    explicit ColorShape(QWidget* parent = nullptr);
    void SetColors(qint32 fill, qint32 border);  // &HBBGGRR values
    void SetHatched(bool hatched);
    qint32 Fill() const { return m_fill; }
    qint32 Border() const { return m_border; }
    bool Hatched() const { return m_hatched; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    qint32 m_fill = 0x646464;
    qint32 m_border = 0x808080;
    bool m_hatched = false;
    bool m_filled = true;
};

// What a group window asks of the set that made it.
struct GroupWindowActions {
    std::function<void(qint16 g)> EditSettings;                      // the group's settings dialog
    std::function<void(qint16 device, qint16 channel)> ShowMember;   // a member's channel
    std::function<void(qint16 device, bool shown)> HighlightDevice;  // the member's device tile
};

class GroupWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 285;  // twips
    static constexpr int kVisibleRows = 15;

    // Builds the controls; handle is the value the window writes into its group's record. state
    // and groups are the group window set's, which outlive the window; a moved window writes its
    // place into groups. curves: the main window's, which outlive the window. blockServices: the
    // block routines' hooks (the composition root's). views: the group windows the group
    // operations show on (the set's). dialogs: the main window's hooks (the plot's popup). live:
    // the program's live views, where a member that failed an edit is shown again. texts: the
    // language shown (the main window's).
    GroupWindow(Grouping::GroupWindowState& state, Grouping::GroupState& groups,
                PlotCurves::CurveStore& curves, const BlockCommands::ServiceHooks& blockServices,
                Grouping::GroupViews& views, const MainWindowState::DialogHooks& dialogs,
                AutoUpdates::LiveViews& live, const LanguageTexts& texts,
                GroupWindowActions actions, qint32 handle, QWidget* parent = nullptr);
    ~GroupWindow() override;
    // Loads the window for group g (once the set can find it).
    void Form_Load(qint16 g);

    qint16 Group() const { return m_group; }
    qint32 Handle() const { return m_handle; }

    void InitGroupWindow(qint16 group);
    void RefreshGroupList(qint16 device);
    void refreshSyncToGroup();
    // Shows the member's clip lamp (picture 0 or 3) and its level bar (width in twips; hidden
    // below 0).
    void ShowMeter(qint16 member, qint16 lamp, qint32 width);
    void SetMemberAddress(qint16 member, const QString& address);
    void SetMemberName(qint16 device, const QString& name);
    // Closes the window without a question (the state's ClosingByProgram set by the caller).
    void UnloadByProgram();

    // What Grouping shows here.
    void ShowGain(quint8 code);
    void ShowMute(qint32 fill, qint32 border, qint16 picture);
    void ShowPeqBand(qint16 b, const std::array<quint8, 5>& band);
    void ShowPeqEnable(quint8 bypass);
    void MarkPeqBand(qint16 b, bool flag);
    void RefreshPlot();

    // Handlers. Each starts with IdentifyGroup, which hides the plot's big cursor.
    void IdentifyGroup();
    void ToggleWindowMode();
    void ImageSettings_Click();
    void Mute_Click();
    void LabelSync_Click(qint16 index);
    void LabelDev_MouseDown(qint16 index);  // the device's tile highlighted until the release
    void LabelDev_MouseUp(qint16 index);
    void LabelDev_DblClick(qint16 index);
    void VScroll_ValueChanged(qint32 value);
    void VScroll_ValueScrollChanged();
    void GroupGainSlider_Change(quint8 gain);
    void GroupPeq_Band(qint16 band, qint16 type, qint16 freqHigh, qint16 freqLow, qint16 q,
                       qint16 gain);
    void GroupPeq_Bypass(qint16 bypass);
    void GroupPeq_Flat(const std::vector<quint8>& bands);
    void BandCursorMoved(qint16 band, qint32 frequency, qint16 gainIndex, qint16 flag);
    void QCursorMoved(qint16 band, qint16 qIndex, qint16 flag);

    // Controls a host or test may look at.
    bool RowLoaded(qint16 index) const { return m_rows[index] != nullptr; }
    QLabel* LabelSync(qint16 index) const;
    QLabel* LabelName(qint16 index) const;
    QLabel* LabelIP(qint16 index) const;
    QLabel* LabelCh(qint16 index) const;
    QWidget* LabelDev(qint16 index) const;
    QWidget* FrameDev(qint16 index) const;
    ColorShape* ShapeDev(qint16 index) const;
    QWidget* ImageVuMeter(qint16 index) const;
    ColorShape* ImageLed(qint16 index) const;
    ColorShape* ShapeMute() const { return m_shapeMute; }
    QWidget* LabelMute() const { return m_labelMute; }
    QLabel* ImgWinMute() const { return m_imgWinMute; }
    qint16 MutePicture() const { return m_mutePicture; }
    QLabel* LabelSyncWarning() const { return m_syncWarning; }
    QLabel* LabelTitleBar() const { return m_title; }
    QWidget* LabelMoveWindow() const { return m_moveWindow; }
    QLabel* ImgWinBtn(int index) const { return m_winBtn[index]; }
    QLabel* ImageSettings() const { return m_settings; }
    PaintedScrollBar* MemberScroll() const { return m_scroll; }
    GroupGainFader* GroupGainSlider() const { return m_gain; }
    InputPeqEditor* GroupPeq() const { return m_peq; }
    GroupEqPlot* PlotEqGroup() const { return m_plot; }
    QWidget* MovableFrame() const { return m_movable; }
    QWidget* FrameFix() const { return m_fix; }

signals:
    void Unloaded(qint16 group);  // after the window closed (removed or closed by the program)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    // A rebuilt window that grew is moved the least to lie whole on its screen again.
    void KeepOnScreen();
    struct Row;
    void CreateMemberRow(qint16 index);
    void DeleteMemberRow(qint16 index);
    void LayoutRows(qint16 group);
    void LayoutExpanded(qint16 group);
    void PlaceTitleBar(double width);
    // Shows the body at its design size: the window takes that size, cut to the screen's free
    // width (the body then scrolls sideways, with room for the scroll bar); the title bar
    // spans the window as shown.
    void ShowBodyAt(double width, double height);
    void RefreshMuteIndicator(qint16 group);
    void ScrollList();
    void OpenMemberChannel(qint16 device, qint16 channel);
    void AfterBandEdit(qint16 band);

    Grouping::GroupWindowState& m_state;
    Grouping::GroupState& m_groups;
    PlotCurves::CurveStore& m_curves;
    const BlockCommands::ServiceHooks& m_blockServices;
    Grouping::GroupViews& m_views;
    const MainWindowState::DialogHooks& m_dialogs;
    AutoUpdates::LiveViews& m_live;
    const LanguageTexts& m_texts;
    GroupWindowActions m_actions;
    qint32 m_handle;
    qint16 m_group = 0;
    bool m_dragging = false;
    QPoint m_grab;  // twips: where the title was grabbed
    bool m_unloaded = false;
    QString m_syncText;
    std::array<QString, 5> m_groupMessages;
    std::array<std::unique_ptr<Row>, 256> m_rows;
    qint16 m_mutePicture = 0;

    QWidget* m_titleBar = nullptr;
    // Everything under the title bar, scrolled where the screen is narrower than the window.
    QScrollArea* m_area = nullptr;
    QWidget* m_body = nullptr;
    QLabel* m_title = nullptr;
    QWidget* m_moveWindow = nullptr;
    std::array<QLabel*, 2> m_winBtn{};
    QLabel* m_settings = nullptr;
    QLabel* m_imgWinMute = nullptr;
    QLabel* m_syncWarning = nullptr;
    QWidget* m_frameTitle = nullptr;
    std::array<QLabel*, 4> m_columnTitles{};
    QWidget* m_fix = nullptr;
    QWidget* m_movable = nullptr;
    PaintedScrollBar* m_scroll = nullptr;
    GroupGainFader* m_gain = nullptr;
    QWidget* m_frameParMute = nullptr;
    ColorShape* m_shapeMute = nullptr;
    QLabel* m_labelMuteFix = nullptr;
    QWidget* m_labelMute = nullptr;
    InputPeqEditor* m_peq = nullptr;
    GroupEqPlot* m_plot = nullptr;
};
