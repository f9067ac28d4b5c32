#include "platform/random_source.h"

#include <QRandomGenerator>

namespace RandomSource {
namespace {
Generator &generator()
{
    static Generator g;
    return g;
}
} // namespace

double next()
{
    if (generator()) {
        const double r = generator()();
        // Keep a careless replacement inside the promised range.
        return r < 0 || r >= 1 ? 0.0 : r;
    }
    return QRandomGenerator::global()->generateDouble();
}

void setGenerator(Generator g)
{
    generator() = std::move(g);
}

} // namespace RandomSource
