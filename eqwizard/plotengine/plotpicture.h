// eqwizard/plotengine/plotpicture.h — Pic, the drawing surface of a plot (paints the plot's
// cached scene and hands its mouse events to the plot), and the two inner scales drawn over it.
#pragma once
#include <QColor>
#include <QWidget>
#include <array>

class QPainter;

// The plot a picture belongs to: draws its scene and takes the picture's mouse events
// (VB button and shift codes, picture pixels).
class PlotPictureHost {
public:
    virtual ~PlotPictureHost() = default;
    virtual void RenderPicture(QPainter& p) const = 0;
    virtual void PictureMouseDown(qint16 Button, qint16 Shift, float X, float Y) = 0;
    virtual void PictureMouseMove(qint16 Button, qint16 Shift, float X, float Y) = 0;
    virtual void PictureMouseUp(qint16 Button, qint16 Shift, float X, float Y) = 0;
};

class PlotPictureBox : public QWidget {
    Q_OBJECT
public:
    PlotPictureBox(PlotPictureHost& plot, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    PlotPictureHost& m_plot;
};

// An inner scale: three level labels, a vertical line and four ticks on a black body inside a
// grey frame 26 pixels wide. Positions in twips, laid out by the plot.
class InnerScale : public QWidget {
    Q_OBJECT
public:
    InnerScale(std::array<QString, 3> labels, quint32 colour, QWidget* parent);
    // Fits the scale to a frame height (pixels) with the measured pixels-per-twip factor.
    void Layout(double frameHeightPx, double pixelsPerTwipY);
    void SetColour(quint32 vb);  // labels, line and ticks
    quint32 Colour() const { return m_colour; }
    std::array<double, 3> LabelTopsTwips() const { return m_labelTops; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::array<QString, 3> m_labels;
    quint32 m_colour;
    double m_ppt = 1.0 / 15;
    double m_bodyHeight = 0;  // twips
    std::array<double, 3> m_labelTops{};
    std::array<double, 4> m_ticks{};
    double m_lineY1 = 0, m_lineY2 = 0;
};
