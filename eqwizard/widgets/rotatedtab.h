// eqwizard/widgets/rotatedtab.h — RotatedTab: one narrow side-panel tab whose caption reads
// from bottom to top over a background that shows whether the tab is selected. A click reports
// the inverted state; the host answers with SelectPic.
#pragma once
#include <QImage>
#include <QWidget>

#include "platform/paintedtext.h"

namespace eqwizard {

class RotatedTab : public QWidget, public Platform::PaintedTexts {
    Q_OBJECT
public:
    explicit RotatedTab(QWidget* parent = nullptr);
    void InitPic(const QString& strName, bool valStatus);
    // Background of the state, then the caption over it (black selected, grey 160 not).
    void SelectPic(bool valStatus);

    bool Selected() const { return m_selected; }
    QString Caption() const { return m_caption; }
    QColor CaptionColor() const { return m_selected ? QColor(0, 0, 0) : QColor(160, 160, 160); }
    // The surface as drawn: the background alone after a resize, with the caption after
    // SelectPic.
    const QImage& Picture() const { return m_picture; }
    // Pixel height of the caption font: 200 twips at the screen's twips per pixel.
    static int FontPixelHeight(double twipsPerPixel);
    // The caption, in the turned frame it reads in: along the tab from its bottom end, across
    // it from its left edge; its space is the tab's length.
    std::vector<Platform::PaintedText> Texts() const override;

signals:
    void SelectedPic(bool myStatus);  // event 1

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void PaintBackground();
    void DrawCaption();

    QString m_caption;
    bool m_selected = false;
    QImage m_picture;
};

}  // namespace eqwizard
