// platform/audio/partitionedconvolver.h — streaming convolution with a long impulse response,
// block by block (uniformly partitioned overlap-save), for real-time use.
#pragma once
#include <complex>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace Platform {

class RealFftPlan;

class PartitionedConvolver {
public:
    // blockSize >= 1 frames per Process call; the response may be empty (output is silence).
    PartitionedConvolver(std::span<const double> response, std::size_t blockSize);
    ~PartitionedConvolver();
    PartitionedConvolver(const PartitionedConvolver&) = delete;
    PartitionedConvolver& operator=(const PartitionedConvolver&) = delete;

    std::size_t BlockSize() const { return m_block; }
    // in and out hold BlockSize() samples each; out is the next block of in * response.
    // Allocates nothing, so it may run on an audio thread.
    void Process(std::span<const double> in, std::span<double> out);

private:
    std::size_t m_block;
    std::unique_ptr<RealFftPlan> m_plan;                       // size 2 * block
    std::vector<std::vector<std::complex<double>>> m_parts;    // response partitions, spectra
    std::vector<std::vector<std::complex<double>>> m_history;  // input spectra, ring
    std::size_t m_newest = 0;
    std::vector<double> m_window;  // previous and current input block
    std::vector<std::complex<double>> m_acc;
    std::vector<double> m_time;
};

}  // namespace Platform
