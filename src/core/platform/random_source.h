#pragma once

#include <functional>

// The program's source of random numbers, replaceable by tests.
namespace RandomSource {

// A number uniform in [0, 1).
double next();

// Test seam: when set, next() returns what it gives; an empty function
// restores the generator.
using Generator = std::function<double()>;
void setGenerator(Generator generator);

} // namespace RandomSource
