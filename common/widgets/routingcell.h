// common/widgets/routingcell.h — RoutingCell: one cell of a mixing matrix: an on/off picture
// and a mix gain box (value 0..30 shown as value - 30 dB). A click on the picture raises event 1; a
// vertical drag on the box (one step per mouse move) or a typed level raises event 2. The
// host's members only show.
#pragma once
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;

class RoutingCell : public QWidget {
    Q_OBJECT
public:
    static constexpr qint16 kMaxValue = 30;  // 0 dB

    // text: the language table's text of a key, for the wrong-value message.
    explicit RoutingCell(std::function<QString(const QString&)> text, QWidget* parent = nullptr);
    void Initialize(qint16 value, qint16 status);  // also the back colour &H141414
    void SetValues(qint16 value, qint16 status);   // value 0..30, status 1 on, 0 off
    qint16 Value() const { return m_value; }
    qint16 Status() const { return m_status; }
    QString Text() const;  // the level shown, value - 30
    QLabel* SwitchImage() const { return m_image; }
    QLineEdit* ValueBox() const { return m_text; }
    bool Dragging() const { return m_dragging; }

signals:
    void StatusChanged(qint16 status);  // event 1
    void ValueChanged(qint16 value);    // event 2

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show();
    void TypedLevel();
    static qint16 FindLevelIndex(double level);

    qint16 m_value = 30;
    qint16 m_status = 0;
    bool m_dragging = false;
    float m_lastY = 0;
    std::function<QString(const QString&)> m_textOf;
    QLabel* m_image = nullptr;
    QLineEdit* m_text = nullptr;
};
