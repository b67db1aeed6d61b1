/*
 * Convolves a stream by multiplying spectra. The constructor cuts the response into block-long
 * parts and keeps their spectra; Process() puts the spectrum of the newest two input blocks in a
 * ring and sums the parts against it and its predecessors. Calls must follow the stream in order,
 * since window and ring carry over.
 */
#include "platform/audio/partitionedconvolver.h"

#include <algorithm>

#include "platform/fft.h"

namespace Platform {

PartitionedConvolver::PartitionedConvolver(std::span<const double> response, std::size_t blockSize)
    : m_block(std::max<std::size_t>(blockSize, 1)),
      m_plan(std::make_unique<RealFftPlan>(2 * m_block)),
      m_window(2 * m_block, 0.0),
      m_acc(m_block + 1),
      m_time(2 * m_block) {
    // With blocks of 4, a response of 10 samples gives parts of 4, 4 and 2.
    for (std::size_t start = 0; start < response.size(); start += m_block) {
        const std::size_t n = std::min(m_block, response.size() - start);
        m_parts.emplace_back();
        m_plan->Forward(response.subspan(start, n), m_parts.back());  // zero-padded to 2 blocks
    }
    // One slot remains even for an empty response, so the modulo in Process() has no zero divisor.
    m_history.assign(std::max<std::size_t>(m_parts.size(), 1),
                     std::vector<std::complex<double>>(m_block + 1));
}

PartitionedConvolver::~PartitionedConvolver() = default;

void PartitionedConvolver::Process(std::span<const double> in, std::span<double> out) {
    std::copy(m_window.begin() + m_block, m_window.end(), m_window.begin());
    std::copy_n(in.begin(), m_block, m_window.begin() + m_block);
    m_newest = (m_newest + 1) % m_history.size();
    m_plan->Forward(m_window, m_history[m_newest]);

    std::fill(m_acc.begin(), m_acc.end(), std::complex<double>{});
    for (std::size_t j = 0; j < m_parts.size(); ++j) {
        // Part j meets the input from j blocks ago: with 3 slots and m_newest 0, j = 1 picks slot
        // 2.
        const auto& x = m_history[(m_newest + m_history.size() - j) % m_history.size()];
        const auto& h = m_parts[j];
        for (std::size_t k = 0; k <= m_block; ++k) m_acc[k] += x[k] * h[k];
    }
    m_plan->Inverse(m_acc, m_time);
    // Overlap-save: the first half carries the circular wrap-around; the second is exact.
    std::copy_n(m_time.begin() + m_block, m_block, out.begin());
}

}  // namespace Platform
