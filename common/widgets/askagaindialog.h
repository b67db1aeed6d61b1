// common/widgets/askagaindialog.h — AskAgainDialog: a modal Yes/No question with a "don't ask me
// again" switch. The caller owns the switch (1 on, 0 off), so a later question starts from the kept
// one; the dialog keeps the answer (6 Yes, 7 No), No until a button is clicked.
#pragma once
#include <QDialog>
#include <QSizeF>
#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;

class AskAgainDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr qint32 kYes = 6;
    static constexpr qint32 kNo = 7;

    struct Question {
        QString Title;
        std::vector<QString> Lines;  // the message, one label a line, above the switch
        QString NoShowText;          // the switch's text
        bool English = true;         // the button captions' language
        bool DarkLook = false;       // light texts on a dark background
        bool YesOnRight = false;     // NO at the left, YES at the right
        QSizeF SizeTwips;            // the window's size; empty: as its contents need
    };

    AskAgainDialog(const Question& question, qint16& noShow, QWidget* parent = nullptr);

    // kYes after YES was clicked; kNo otherwise, also for a dialog closed by its window.
    qint32 Answer() const { return m_answer; }

    void LabelBtn_Click(qint16 index);  // 0 Yes, any other No; closes
    void TextLine_Click(qint16 index);  // 2 (the switch's text) toggles the switch
    void NoShowCheck_Click();           // the switch takes the box's value

    QFrame* FrameBtn = nullptr;
    std::array<QLabel*, 2> LabelBtn{};     // the button areas, 0 Yes, 1 No
    std::array<QLabel*, 2> LabelBtnFix{};  // their captions
    // The message lines, with the switch's text at index 2.
    std::vector<QLabel*> TextLines;
    QCheckBox* NoShowCheck = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowNoShowState();

    qint16& m_noShow;
    qint32 m_answer = kNo;
};
