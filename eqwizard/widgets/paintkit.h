// eqwizard/widgets/paintkit.h — PaintKit: the palette of the self-painted controls and
// their 8-bit indexed paint surface. Each control paints palette indices into its own surface
// (bottom-up rows of W + 1 bytes, W = 4n - 1) and shows it as one indexed image.
#pragma once
#include <QImage>
#include <QVector>
#include <QtGlobal>
#include <vector>

namespace eqwizard::PaintKit {

// The kit's 256 colours; entries 6..9 and 24..255 are black.
const QVector<QRgb>& Palette();

class DibSurface {
public:
    DibSurface() = default;
    // A W × H surface, every byte index 0 (one spare column per row, never shown).
    DibSurface(int width, int height);

    int Width() const { return m_w; }
    int Height() const { return m_h; }
    // Stores c at column x, row y (row 0 at the bottom) when 0 <= x <= W and 0 <= y < H;
    // anything else is dropped.
    void SetPixel(int x, int y, quint8 c);
    quint8 Pixel(int x, int y) const;  // 0 outside
    // The W × H picture in the kit's palette, top row first.
    QImage Image() const;

private:
    int m_w = 0;
    int m_h = 0;
    std::vector<quint8> m_bits;
};

// Nearest integer with halves to the even one, and Int, as the painting formulas use them.
int N(double x);
int IntFloor(double x);

}  // namespace eqwizard::PaintKit
