// rackpilot/editwin/inputstrip.h — InputStrip: one input strip of the block diagram (mute
// block, five block titles, channel name, signal line). It shows what the host pushes and
// reports clicks.
#pragma once
#include <QString>
#include <QWidget>
#include <array>

class QLabel;
struct LanguageTexts;

class InputStrip : public QWidget {
    Q_OBJECT
public:
    explicit InputStrip(QWidget* parent = nullptr);

    // tStatus 1: red mute block; ntipodev is not used.
    void Initialize(const QString& tCaption, qint16 tStatus, quint32 tLineColor,
                    const QString& tNameCaption, qint16 ntipodev);
    void cCaption(qint16 tStatus, const QString& tCaption);
    void cCaptionInp(const QString& tCaption, quint32 tColor);
    void ShowHideEq(bool tvisible);
    void RefreshCaptions(const LanguageTexts& texts);  // titles from texts.InputBlockNames

    QLabel* LabelBlockTitle(int i) const { return m_titles[i]; }
    QLabel* NameLabel() const { return m_name; }
    QLabel* LabelBlockMuteFix() const { return m_muteCaption; }
    QWidget* ShapeBlockMute() const { return m_muteShape; }

signals:
    void MuteClick();                    // event 1
    void BlockTitleClick(qint16 Index);  // event 2

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QLabel*, 5> m_titles{};
    std::array<QWidget*, 5> m_titleShapes{};
    std::array<QWidget*, 2> m_markers{};
    QLabel* m_name = nullptr;
    QLabel* m_muteCaption = nullptr;
    QLabel* m_muteClick = nullptr;
    QWidget* m_muteShape = nullptr;
    QWidget* m_line = nullptr;
};
