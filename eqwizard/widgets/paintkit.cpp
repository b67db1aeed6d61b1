/*
 * Holds the colour table and the byte buffer that controls draw palette indices into, plus two
 * rounding helpers. Pixels are stored as bare indices and gain a colour when Image attaches the
 * table. Image also reverses the row order, because the buffer starts at the bottom row and a
 * QImage at the top.
 */
#include "eqwizard/widgets/paintkit.h"

#include <cmath>

#include "platform/vbnum.h"

namespace eqwizard::PaintKit {

const QVector<QRgb>& Palette() {
    static const QVector<QRgb> kPalette = [] {
        QVector<QRgb> p(256, qRgb(0, 0, 0));
        const struct {
            int i, r, g, b;
        } kEntries[] = {
            {0, 20, 20, 20},   {1, 64, 64, 64},     {2, 192, 192, 192}, {3, 57, 87, 128},
            {4, 78, 119, 175}, {5, 32, 32, 32},     {10, 57, 87, 128},  {11, 255, 0, 255},
            {12, 0, 255, 0},   {13, 255, 0, 0},     {14, 255, 255, 0},  {15, 255, 128, 0},
            {16, 0, 0, 0},     {17, 130, 129, 132}, {18, 250, 160, 28}, {19, 250, 160, 28},
            {20, 82, 99, 131}, {21, 100, 100, 100}, {22, 36, 39, 49},   {23, 70, 70, 70}};
        for (const auto& e : kEntries) p[e.i] = qRgb(e.r, e.g, e.b);
        return p;
    }();
    return kPalette;
}

// Negative sizes become 0, and the extra byte keeps the buffer non-empty even then. Width 3 and
// height 2 give 4 * 2 + 1 = 9 bytes.
DibSurface::DibSurface(int width, int height)
    : m_w(std::max(width, 0)),
      m_h(std::max(height, 0)),
      m_bits(std::size_t(m_w + 1) * std::size_t(m_h) + 1, 0) {}

void DibSurface::SetPixel(int x, int y, quint8 c) {
    if (x < 0 || x > m_w || y < 0 || y >= m_h) return;
    m_bits[std::size_t(y) * std::size_t(m_w + 1) + std::size_t(x)] = c;
}

quint8 DibSurface::Pixel(int x, int y) const {
    if (x < 0 || x > m_w || y < 0 || y >= m_h) return 0;
    return m_bits[std::size_t(y) * std::size_t(m_w + 1) + std::size_t(x)];
}

QImage DibSurface::Image() const {
    if (m_w <= 0 || m_h <= 0) return QImage();
    QImage img(m_w, m_h, QImage::Format_Indexed8);
    img.setColorTable(Palette());
    for (int r = 0; r < m_h; ++r) {
        uchar* line = img.scanLine(r);
        // With height 3, image row 0 reads stored row 2.
        const quint8* src = &m_bits[std::size_t(m_h - 1 - r) * std::size_t(m_w + 1)];
        std::copy(src, src + m_w, line);
    }
    return img;
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int N(double x) { return int(Platform::RoundHalfEven(x)); }
int IntFloor(double x) { return int(std::floor(x)); }

}  // namespace eqwizard::PaintKit
