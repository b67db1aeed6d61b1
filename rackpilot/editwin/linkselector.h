// rackpilot/editwin/linkselector.h — LinkSelector: the link selector of one side of a device: four
// channel buttons that make a channel a member of the side's link group and two pair buttons that
// join channels 1-2 or 3-4 as a stereo pair. Its state is the side's link byte (two bits per
// channel: 0 none, 1 group, 2 pair). Upload only shows; a click raises event 1 with the new byte.
#pragma once
#include <QString>
#include <QWidget>
#include <array>

class QLabel;

class LinkSelector : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtons = 6;  // 0..3 channels, 4 pair 1-2, 5 pair 3-4

    explicit LinkSelector(QWidget* parent = nullptr);
    // Captions of the buttons in order ("&&" shows as one "&"); link byte and states to 0.
    void Initialize(const QString& tStrLinkA, const QString& tStrLinkB, const QString& tStrLinkC,
                    const QString& tStrLinkD, const QString& tStrLinkAB, const QString& tStrLinkCD);
    // Shows a link byte laid out for the model (codes 0, 1, 2, 8 four outputs; 3..7 two):
    // bit 0 of tBridgeMode bridges channels 1-2, bit 1 channels 3-4 (four-output models).
    // A pair with a field value 3 keeps the states it showed.
    void Upload(quint8 tLinkByte, quint8 tBridgeMode, qint16 tdevlistmodel);

    qint16 State(int i) const { return m_states[i]; }
    quint8 LinkByte() const { return m_linkByte; }
    bool ButtonShown(int i) const { return m_shown[i]; }
    QLabel* LinkButton(int i) const { return m_labels[i]; }  // the click area of button i
    QWidget* LinkButtonFace(int i) const { return m_shapes[i]; }

signals:
    void LinkChanged(qint16 tLinkByte);  // event 1

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LinkButton_Click(int i);
    void SetButtonState(int i, qint16 state);
    void DecodePair(int first, int pairButton, qint16 a, qint16 b);

    std::array<QLabel*, kButtons> m_labels{};
    std::array<QWidget*, kButtons> m_shapes{};  // the button faces behind the labels
    std::array<qint16, kButtons> m_states{};
    std::array<bool, kButtons> m_shown{};
    quint8 m_linkByte = 0;
    qint16 m_bridge1 = 0, m_bridge2 = 0;
    qint16 m_model = 0;
};
