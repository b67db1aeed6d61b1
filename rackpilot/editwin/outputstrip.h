// rackpilot/editwin/outputstrip.h — OutputStrip: one output strip of the block diagram (nine
// block titles, speaker-drive block, mute block, channel name, signal line) with its bridge
// layout. It shows what the host pushes and reports clicks.
#pragma once
#include <QString>
#include <QWidget>
#include <array>

class QLabel;
struct LanguageTexts;

class OutputStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBlocks = 9;

    explicit OutputStrip(QWidget* parent = nullptr);

    void Initialize(const QString& tCaption, qint16 tStatus, quint32 tLineColor,
                    const QString& tNameCaption);
    void cCaption(qint16 tStatus, const QString& tCaption);
    void cCaptionOut(const QString& tCaption, quint32 tColor);
    // While bridged only re-applies the bridged layout; index 9 and above: every title.
    void ShowBlock(qint16 index, bool tvisible);
    void RefreshCaptions(const LanguageTexts& texts);  // titles from texts.OutputBlockNames
    void SpeakerDrive(const QString& tCaption);
    void SpeakerDriveLock(bool tlock);
    void BridgeGUI(qint16 tBridge);

    qint16 BridgeState() const { return m_bridge; }
    QLabel* LabelBlockTitle(int i) const { return m_titles[i]; }
    QLabel* NameLabel() const { return m_name; }
    QLabel* LabelSpeakerDriveFix() const { return m_driveCaption; }
    QLabel* LabelSpeakerDrive() const { return m_driveClick; }
    QLabel* LabelBlockMuteFix() const { return m_muteCaption; }
    QWidget* ShapeBlockMute() const { return m_muteShape; }
    QWidget* OutputLine() const { return m_line; }
    int ArrowPicture() const {
        return m_arrowPicture;
    }  // ArrowPictures element shown by ImageArrow

signals:
    void MuteClick();                                             // event 1
    void BlockTitleClick(qint16 Index);                           // event 2
    void SpeakerDriveClick(float Left, float Top, float Height);  // event 3, twips

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetArrow(int picture);

    qint16 m_bridge = 0;
    int m_arrowPicture = 0;
    std::array<QLabel*, kBlocks> m_titles{};
    std::array<QWidget*, kBlocks> m_titleShapes{};
    QWidget* m_marker = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_muteCaption = nullptr;
    QLabel* m_muteClick = nullptr;
    QWidget* m_muteShape = nullptr;
    QWidget* m_driveShape = nullptr;
    QLabel* m_driveClick = nullptr;
    QLabel* m_driveCaption = nullptr;
    QLabel* m_arrow = nullptr;
    QWidget* m_line = nullptr;
};
