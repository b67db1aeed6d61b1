/*
 * Lets the parameter objects that hold bands take new ones and be copied in depth. A plain copy
 * shares its bands with the source through the shared pointers, so Detached copies the object
 * first and then swaps in fresh bands; later edits to the source's bands no longer reach it.
 */
#include "eqwizard/engine/aeqparams.h"

namespace Platform {
namespace {
template <class T>
std::vector<std::shared_ptr<T>> CopyBands(const std::vector<std::shared_ptr<T>>& bands) {
    std::vector<std::shared_ptr<T>> out;
    out.reserve(bands.size());
    // A null entry becomes a default band, so indices keep their meaning.
    for (const auto& b : bands)
        out.push_back(std::make_shared<T>(b ? *b : T{}));
    return out;
}

template <class T>
qint32 Append(std::vector<std::shared_ptr<T>>& bands, std::shared_ptr<T> band) {
    if (!band) return -1;
    bands.push_back(std::move(band));
    return 0;
}
}  // namespace

qint32 TargetParam::AddBand(std::shared_ptr<PeqBandParam> band) { return Append(m_bands, std::move(band)); }

TargetParam TargetParam::Detached() const {
    TargetParam t = *this;
    t.m_bands = CopyBands(m_bands);
    return t;
}

qint32 PostEqParam::AddBand(std::shared_ptr<PeqBandParam> band) { return Append(m_bands, std::move(band)); }

PostEqParam PostEqParam::Detached() const {
    PostEqParam p = *this;
    p.m_bands = CopyBands(m_bands);
    return p;
}

qint32 CorrParam::AddBand(std::shared_ptr<CorrBandParam> band) { return Append(m_bands, std::move(band)); }

std::shared_ptr<CorrBandParam> CorrParam::Band(qint32 i) const {
    // Without bands BandUpper() is -1, so every index gives nullptr.
    if (i < 0 || i > BandUpper()) return nullptr;
    return m_bands[std::size_t(i)];
}

CorrParam CorrParam::Detached() const {
    CorrParam c = *this;
    c.m_bands = CopyBands(m_bands);
    return c;
}

}  // namespace Platform
