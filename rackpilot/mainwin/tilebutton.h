// rackpilot/mainwin/tilebutton.h — TileButton: the flat two-state push button of the device
// tiles. The host sets the look (eStatus); the button only reports clicks while enabled.
#pragma once
#include <QColor>
#include <QString>
#include <QWidget>

class TileButton : public QWidget {
    Q_OBJECT
public:
    explicit TileButton(QWidget* parent = nullptr);

    // Sizes in twips, colours as Windows colour values (red in the low byte).
    void Initialize(const QString& tCaption, qint16 tFontSize, const QString& ttoolTip,
                    qint16 tStatus, quint32 tBackColor, quint32 tForeColor, bool tEnable,
                    float tHeight, float tWidth);
    void eEnabled(bool tEnable);
    // Status 1 is the active look, any other value the normal one; replaces the caption.
    void eStatus(qint16 tStatus, const QString& tCaption);

    qint16 Status() const { return m_status; }
    QString Caption() const { return m_caption; }

signals:
    void Click();  // event 1

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool m_enabled = false;
    QString m_caption;
    qint16 m_status = 0;
    QColor m_back{128, 128, 128};
    QColor m_fore{0, 0, 0};
};
