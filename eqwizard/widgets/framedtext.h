// eqwizard/widgets/framedtext.h — bordered numeric text fields: FramedText (twips, a rounded
// frame) and PaintedFramedText (pixels, a frame painted in the kit's palette). Both filter keys and
// report Enter and refused keys by KeyPress.
#pragma once
#include <QWidget>

#include "eqwizard/widgets/kitenv.h"
#include "eqwizard/widgets/paintkit.h"

class QLineEdit;

namespace eqwizard {

class FieldKeyFilter;

class ShapeTextBase : public QWidget {
    Q_OBJECT
public:
    // Sizes in twips.
    void Initialize(qint16 tFontSize, const QString& tText, bool tDecimal, float tHeight,
                    float tWidth);
    // Shows tText and stores it as valText; no event.
    void Text(const QString& tText);
    virtual void Enabled(bool tEnable) = 0;

    QString valText;  // the host's last text: a refused key puts it back
    QLineEdit* ValueBox() const { return m_text; }

signals:
    void KeyPress(const QString& Value);  // event 1

protected:
    ShapeTextBase(const KitEnv* env, QWidget* parent);
    virtual void Layout() = 0;

    const KitEnv* m_env;
    qint16 m_fontSize = 8;
    bool m_decimal = false;
    QLineEdit* m_text = nullptr;
    FieldKeyFilter* m_filter = nullptr;
};

class FramedText : public ShapeTextBase {
    Q_OBJECT
public:
    explicit FramedText(const KitEnv* env, QWidget* parent = nullptr);
    // Caption grey 192 or 128 and the whole field on or off.
    void Enabled(bool tEnable) override;

protected:
    void Layout() override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
};

class PaintedFramedText : public ShapeTextBase {
    Q_OBJECT
public:
    explicit PaintedFramedText(const KitEnv* env, QWidget* parent = nullptr);
    // Only the text box on or off; no change of colour.
    void Enabled(bool tEnable) override;
    const PaintKit::DibSurface& Surface() const { return m_surface; }

protected:
    void Layout() override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    bool m_redraw = false;
    PaintKit::DibSurface m_surface;
};

}  // namespace eqwizard
