// eqwizard/widgets/verticalfader.h — VerticalFader: a vertical fader with a value field on top, a
// painted track with eleven ticks, a draggable thumb and a small LED. A hidden toolkit slider
// holds the position and takes the keyboard; position p and value v are tied by p = Max - v.
#pragma once
#include <QWidget>

#include "eqwizard/widgets/kitenv.h"
#include "eqwizard/widgets/paintkit.h"

class QSlider;

namespace eqwizard {

class FramedText;

class VerticalFader : public QWidget {
    Q_OBJECT
public:
    explicit VerticalFader(const KitEnv* env, QWidget* parent = nullptr);
    // Sizes in twips.
    void Initialize(qint16 tSlMax, qint16 tSlMin, qint16 tSlVal, bool tEnabled, float tHeight,
                    float tWidth, qint16 tFontSize, const QString& tText, bool tDecimal,
                    bool ftDoubleClick, qint16 tValDoubleClick);
    void LedVisible(bool tvisible);
    void LedColor(qint16 nled);
    void Enabled(bool tEnable);
    void Text(const QString& tText);
    void Value(qint16 fValue, const QString& tText);  // no event

    QString valueText;
    bool eEnabled = false;
    qint16 SlVal = 0;

    int TopMin() const { return m_topMin; }
    int TopMax() const { return m_topMax; }
    int ThumbTop() const;
    QWidget* Thumb() const { return m_thumb; }
    QWidget* Led() const { return m_led; }
    QSlider* Slider() const { return m_slider; }
    FramedText* Field() const { return m_field; }
    int ThumbPicture() const { return m_thumbPicture; }  // 0 normal, 4 focused, 5 disabled
    const PaintKit::DibSurface& Track() const { return m_surface; }

signals:
    void TextKeyPress(const QString& Value);      // event 1
    void SliderValueChanged(qint16 sliderValue);  // event 2

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Max() const;
    void SetPosition(int p);
    void PlaceThumb();
    void RequestLayout();
    void LayoutSlider();
    void DrawTrack();
    void ShowThumbPicture(int k);

    const KitEnv* m_env;
    QSlider* m_slider = nullptr;
    FramedText* m_field = nullptr;
    QWidget* m_thumb = nullptr;
    QWidget* m_led = nullptr;
    int m_thumbPicture = 0;
    qint16 m_ledColor = 0;
    bool m_layoutNeeded = false;
    bool m_initialising = false;
    bool m_dragging = false;
    double m_grabY = 0;
    bool m_doubleClick = false;
    qint16 m_doubleClickValue = 0;
    double m_trackLeft = 0;
    double m_trackTop = 0;
    int m_topMin = 0;
    int m_topMax = 0;
    PaintKit::DibSurface m_surface;
};

}  // namespace eqwizard
