// rackpilot/dspmath/askagaindialog.h — AskAgainDialog: the Yes/No question before an output's
// crossover mode changes, with a switch that stops it being asked again until the program restarts.
#pragma once
#include <QDialog>
#include <QtGlobal>
#include <array>

#include "rackpilot/link/commonhelpers.h"  // WarningNoShow, WarningAnswer

class QCheckBox;
class QFrame;
class QLabel;

class AskAgainDialog : public QDialog {
    Q_OBJECT
public:
    explicit AskAgainDialog(QWidget* parent = nullptr);  // builds and loads the captions

    void LabelBtn_Click(qint16 index);  // 0 Yes (answer 6), any other No (7); closes
    void TextLine_Click(qint16 index);  // 2 toggles WarningNoShow, 0 and 1 nothing
    void NoShowCheck_Click();           // WarningNoShow = the box's value

    QFrame* FrameBtn = nullptr;
    std::array<QLabel*, 2> LabelBtn{};
    std::array<QLabel*, 2> LabelBtnFix{};
    std::array<QLabel*, 3> TextLines{};
    QCheckBox* NoShowCheck = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowNoShowColour();
};
