// eqwizard/design/designcontrols.h — the small controls of the design page: a clickable label
// that also serves as check picture and coloured box.
#pragma once
#include <QLabel>
#include <QObject>

class QLineEdit;

namespace eqwizard {

// Colours of the design page (&HBBGGRR).
inline constexpr quint32 kColorChosen = 0x1CA0FA;
inline constexpr quint32 kColorOff = 0xA0A0A0;
inline constexpr quint32 kColorUnavailable = 0x808080;
inline constexpr quint32 kColorBoxFill = 0x646464;
inline constexpr quint32 kColorBoxBorder = 0x836352;

// A label that reports a left click. Picture 0/1 is the empty or ticked check box (-1 none);
// fill and border colours make it a box.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString& text, QWidget* parent = nullptr);
    void SetForeColor(quint32 vb);
    void SetPicture(int index);
    void SetBox(quint32 fill, quint32 border);
    quint32 ForeColor() const { return m_fore; }
    int Picture() const { return m_picture; }
    quint32 FillColor() const { return m_fill; }
    quint32 BorderColor() const { return m_border; }

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    void Restyle();
    quint32 m_fore = 0xC0C0C0;
    int m_picture = -1;
    quint32 m_fill = 0, m_border = 0;
    bool m_box = false;
    QString m_text;
};

// A named box or clickable label on page; HostOr takes the window's label where it has one.
QLineEdit* NewBox(QWidget* page, const QString& name);
ClickLabel* NewClickLabel(QWidget* page, const QString& text, const QString& name);
ClickLabel* HostOr(ClickLabel* host, QWidget* page, const QString& text, const QString& name);

}  // namespace eqwizard
