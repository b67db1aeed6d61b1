// eqwizard/engine/aeqvecmath.h — Elementary functions over whole arrays, two values at a time where
// the C library has vector forms of them (within a few units in the last place of the scalar
// functions); the engine's per-bin loops spend most of their time in these. The output may be
// the input.
#pragma once
#include <span>

namespace Platform::Aeq::Vec {

void Log(std::span<const double> x, std::span<double> y);
void Log10(std::span<const double> x, std::span<double> y);
void Exp(std::span<const double> x, std::span<double> y);
void SinCos(std::span<const double> x, std::span<double> sine, std::span<double> cosine);
void Atan2(std::span<const double> y, std::span<const double> x, std::span<double> out);

}  // namespace Platform::Aeq::Vec
