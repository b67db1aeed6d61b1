// rackpilot/dspmath/curve.h — PlotCurves::Curve: one response curve of single-precision points,
// and CurvePair, a response's magnitude and phase. A curve of zeros holds no storage until it is
// first written, so a listed device costs nothing for the curves no plot has asked for yet.
#pragma once
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace PlotCurves {

// Index of the last plot point: every curve runs over points 0..PointCount.
inline constexpr qint16 PointCount = 8192;
inline constexpr int kPoints = PointCount + 1;

class Curve {
public:
    using value_type = float;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = float&;
    using const_reference = const float&;
    using pointer = float*;
    using const_pointer = const float*;
    using iterator = float*;
    using const_iterator = const float*;

    // Zero curves up to this many points are kept without storage.
    static constexpr size_type kLazyLimit = 8193;

    Curve() = default;
    explicit Curve(size_type n, float value = 0.0f) { assign(n, value); }
    Curve(std::initializer_list<float> values) : m_data(values), m_size(values.size()) {}
    template <std::input_iterator It>
    Curve(It first, It last) : m_data(first, last), m_size(m_data.size()) {}
    Curve(const std::vector<float>& values) : m_data(values), m_size(values.size()) {}
    Curve(std::vector<float>&& values) : m_size(values.size()) { m_data = std::move(values); }
    Curve(const Curve& other) : m_data(other.m_data), m_size(other.m_size) {}
    Curve(Curve&& other) noexcept : m_data(std::move(other.m_data)), m_size(other.m_size) {
        other.m_size = 0;
    }
    Curve& operator=(const Curve& other) {
        if (this != &other) {
            m_data = other.m_data;
            m_size = other.m_size;
        }
        ++m_stamp;
        return *this;
    }
    Curve& operator=(Curve&& other) noexcept {
        if (this != &other) {
            m_data = std::move(other.m_data);
            m_size = other.m_size;
            other.m_size = 0;
            ++other.m_stamp;
        }
        ++m_stamp;
        return *this;
    }
    Curve& operator=(std::initializer_list<float> values) { return *this = Curve(values); }

    operator std::vector<float>() const { return std::vector<float>(begin(), end()); }

    size_type size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // True while the curve is all zeros and holds no storage.
    bool IsLazyZero() const { return m_data.empty() && m_size != 0; }
    // Changes with every access that may write (any non-const member): a copy of the curve's
    // content taken at one stamp is still valid while the stamp is the same.
    quint64 Stamp() const { return m_stamp; }

    void assign(size_type n, float value) {
        ++m_stamp;
        if (value == 0.0f && !std::signbit(value) && n <= kLazyLimit) {
            m_data.clear();
            m_data.shrink_to_fit();
        } else {
            m_data.assign(n, value);
        }
        m_size = n;
    }
    template <std::input_iterator It>
    void assign(It first, It last) {
        ++m_stamp;
        m_data.assign(first, last);
        m_size = m_data.size();
    }
    void resize(size_type n) {
        ++m_stamp;
        if (IsLazyZero() && n <= kLazyLimit) {
            m_size = n;
            return;
        }
        m_data.resize(n, 0.0f);
        m_size = n;
    }
    void clear() { assign(0, 0.0f); }

    const float& operator[](size_type i) const { return cdata()[i]; }
    float& operator[](size_type i) { return data()[i]; }

    const float* data() const { return cdata(); }
    float* data() {
        ++m_stamp;
        if (IsLazyZero()) m_data.assign(m_size, 0.0f);
        return m_data.data();
    }
    const float* cdata() const { return m_data.empty() ? Zeros() : m_data.data(); }

    const_iterator begin() const { return cdata(); }
    const_iterator end() const { return cdata() + m_size; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    iterator begin() { return data(); }
    iterator end() { return data() + m_size; }

    friend bool operator==(const Curve& a, const Curve& b) {
        return a.m_size == b.m_size && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    static const float* Zeros();

    std::vector<float> m_data;  // empty with m_size > 0: every point is 0
    size_type m_size = 0;
    quint64 m_stamp = 0;
};

// The magnitude and phase of one response. Each curve holds PointCount + 1 single-precision
// points, or the single point 0 while its device slot is not listed. A curve of zeros takes no
// memory until it is written.
struct CurvePair {
    Curve Magnitude;  // dB
    Curve Phase;      // radians in the components, wrapped degrees in the totals
};

}  // namespace PlotCurves
