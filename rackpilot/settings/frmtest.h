// rackpilot/settings/frmtest.h — FrmTest: the engineering window that writes one raw three-byte
// value to one address of one DSP of the edit window's device (command 0x40), from two identical
// groups. Controls and the group state are public for the tests.
#pragma once
#include <QWidget>
#include <QtGlobal>
#include <array>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;

class FrmTest : public QWidget {
    Q_OBJECT
public:
    explicit FrmTest(QWidget* parent = nullptr);

    void Combo1Test_Click(qint16 g);         // DSP chosen
    void Combo2Test_Click(qint16 g);         // address chosen
    void Slider3Test_Change(qint16 k);       // slider k moved by the user
    void Command1Test_Click(qint16 g);       // send group g

    // Group state, as the controls last set it.
    std::array<quint8, 2> DspIndex{}, AddressHigh{}, AddressLow{};
    std::array<quint8, 6> Value{};

    std::array<QComboBox*, 2> Combo1Test{}, Combo2Test{};
    std::array<QSlider*, 6> Slider3Test{};
    std::array<QLineEdit*, 6> Text1Test{};
    std::array<QPushButton*, 2> Command1Test{};

    std::function<void()> Closed;  // after the user or the program closed the window

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
};
