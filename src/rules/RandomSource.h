#pragma once

namespace Velkaro::OstrelTable
{

// Where the rules take their random choices from. The caller owns the source: a live table passes
// its runtime's generator, a test a seeded one.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // Uniform over 0..bound-1; 0 when bound <= 1.
    virtual int Next(int bound) = 0;
};

} // namespace Velkaro::OstrelTable
