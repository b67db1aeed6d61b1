// rackpilot/groups/groupmembersdialog.h — GroupMembersDialog: the modal dialog that creates a
// channel group or edits the members and name of the group it is opened for. One row per listed
// device with a box per input; ADD or OK writes the record, pushes the group to its members and
// opens or rebuilds the group window.
#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QScrollBar>
#include <array>

class GroupWindowSet;
class QMenu;
class FlatPushButton;
class ChoiceBox;
class UpDownStepper;

// One input's box: pictures 0 empty, 1 ticked, 2 grey, 3 red, 4 red ticked, 5 grey.
class ChannelCheck : public QWidget {
    Q_OBJECT
public:
    explicit ChannelCheck(QWidget* parent = nullptr);
    void SetPicture(qint16 picture);
    qint16 Picture() const { return m_picture; }
signals:
    void Click();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    qint16 m_picture = 0;
};

class GroupMembersDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSlots = 33;
    static constexpr int kVisibleRows = 15;
    static constexpr int kMaxNameLength = 64;

    static constexpr qint16 kNewGroup = -1;

    // editGroup: the group whose settings the dialog edits, or kNewGroup to create one.
    GroupMembersDialog(GroupWindowSet& set, qint16 editGroup, QWidget* parent = nullptr);

    // Writes the record of group from the dialog's ticks and name.
    bool AddNewGroup(qint16 group);
    // Pushes a new group's settings to all its members.
    bool SyncGroup(qint16 group);
    // Releases the channels unticked in settings mode.
    void RemovedChnfromGroup(qint16 group);
    // Pushes an edited group's settings to its members.
    void SyncGroupEdit(qint16 group);
    // The channel 4 x device + input a new group starts from (0: flat); the selector shows it.
    void DevGroupMenuItemSelected(qint16 index);
    // The starting-channel selector: a popup of "Flat" and every ticked channel.
    void ComboSync_Click();

    void ActionButtons_Click(int index);
    void ImageCheckChn_Click(qint16 k);

    qint16 ChannelState(qint16 k) const { return m_state[k]; }
    ChannelCheck* ImageCheckChn(qint16 k) const { return m_check[k]; }
    QWidget* FrameDevice(qint16 d) const { return m_frame[d]; }
    QLineEdit* TextNameGroup() const { return m_name; }
    QLabel* LabelTitleBar() const { return m_title; }
    FlatPushButton* Button(int index) const { return m_btn[index]; }
    QScrollBar* ScrollBar() const { return m_scroll; }
    QWidget* MovableFrame() const { return m_movable; }
    qint16 SyncSource() const { return m_syncSource; }
    ChoiceBox* ComboSync() const { return m_comboSync; }
    QMenu* SyncMenu() const { return m_syncMenu; }
    UpDownStepper* UpDownMaxFilter() const { return m_upDownMaxFilter; }
    QLabel* LabelMaxFilter() const { return m_labelMaxFilter; }
    qint16 GroupFilterCount() const { return m_groupFilterCount; }
    // The band-count choice: GroupFilterCount := 7 x the up-down's value.
    void UpDownMaxFilter_Change(qint16 value);
    // Escape, CLOSE and the close box: in settings mode only after the close question.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void Form_Load();
    void ShowChannelCheck(qint16 k);
    bool AnyTicked() const;
    // False when the group would replace a ticked member's own input EQ bands 0..n-1 (or its EQ
    // on/off) with the group's and the user does not agree; nothing is asked when none differs.
    bool AgreedToReplaceBands(qint16 group, qint16 n);
    void CloseByProgram();

    GroupWindowSet& m_set;
    qint16 m_editGroup = kNewGroup;
    bool m_settingsMode = false;
    qint16 m_syncSource = 0;
    qint16 m_groupFilterCount = 0;
    bool m_dragging = false;
    QPoint m_grab;  // twips: where the title bar was grabbed
    std::array<qint16, 4 * kSlots> m_state{};
    std::array<ChannelCheck*, 4 * kSlots> m_check{};
    std::array<QWidget*, kSlots> m_frame{};
    std::array<QLabel*, kSlots> m_labelName{};
    std::array<QLabel*, kSlots> m_labelIp{};
    QWidget* m_titleBar = nullptr;
    QLabel* m_title = nullptr;
    QWidget* m_moveWindow = nullptr;
    QLabel* m_closeImage = nullptr;
    QLineEdit* m_name = nullptr;
    QWidget* m_fix = nullptr;
    QWidget* m_movable = nullptr;
    QWidget* m_frameTab = nullptr;
    QScrollBar* m_scroll = nullptr;
    std::array<FlatPushButton*, 2> m_btn{};
    QWidget* m_frameSync = nullptr;
    ChoiceBox* m_comboSync = nullptr;
    QMenu* m_syncMenu = nullptr;
    QWidget* m_frameMaxFilter = nullptr;
    UpDownStepper* m_upDownMaxFilter = nullptr;
    QLabel* m_labelMaxFilter = nullptr;
};
