// rackpilot/dspmath/previewpicture.h — a picture that keeps what is drawn on it until it is
// cleared (the IR import preview draws into it line by line).
#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>

class PreviewPicture : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPicture(QWidget* parent = nullptr);

    void Clear();  // back to the background colour
    void SetForeColor(const QColor& c) { m_fore = c; }
    QColor ForeColor() const { return m_fore; }
    // Width and height in twips: the picture's own coordinates (origin top left).
    double ScaleWidth() const;
    double ScaleHeight() const;
    // A line of width 1 between two points in twips.
    void DrawLine(double x1, double y1, double x2, double y2);
    const QImage& Canvas() const { return m_canvas; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QImage m_canvas;
    QColor m_fore{80, 80, 80};
};
