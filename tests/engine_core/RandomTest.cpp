#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "engine/core/Random.h"

using namespace engine;

// A seed's run must replay on every standard library, so the first values of each sequence are
// pinned here; a change to the generator or to a distribution changes every seeded run.
TEST(Random, SeedFortyTwoGivesThePublishedPcg32Outputs) {
  RandomGenerator g(42);
  // pcg32-demo's first six outputs for initstate 42, initseq 54.
  const std::array<uint32_t, 6> expected{0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
  for (uint32_t e : expected) EXPECT_EQ(g.NextU32(), e);
}

TEST(Random, DistributionsArePinnedForASeed) {
  RandomGenerator g(1);
  std::array<int, 8> ints{};
  for (int& i : ints) i = g.Range(0, 360);
  EXPECT_EQ(ints, (std::array<int, 8>{337, 40, 199, 284, 322, 67, 16, 97}));

  RandomGenerator f(1);
  const std::array<float, 3> floats{f.value(), f.Range(-1.0f, 1.0f), f.Range(0.0f, 10.0f)};
  EXPECT_EQ(floats, (std::array<float, 3>{0x1.36d7bap-1f, -0x1.cf381p-1f, 0x1.023df6p+3f}));
}

TEST(Random, RangesStayInsideTheirBounds) {
  RandomGenerator g(7);
  for (int i = 0; i < 10000; ++i) {
    const float v = g.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    const int n = g.Range(-3, 4);
    ASSERT_GE(n, -3);
    ASSERT_LT(n, 4);
    const float r = g.Range(2.0f, 2.5f);
    ASSERT_GE(r, 2.0f);
    ASSERT_LT(r, 2.5f);
  }
  EXPECT_EQ(g.Range(5, 5), 5);
  EXPECT_EQ(g.Range(5, 1), 5);
  EXPECT_EQ(g.Range(3.0f, 3.0f), 3.0f);
  EXPECT_LT(g.Range(INT32_MIN, INT32_MAX), INT32_MAX);
}

TEST(Random, ReseedingReplaysTheSequence) {
  RandomGenerator g(99);
  const uint32_t a = g.NextU32(), b = g.NextU32();
  g.Seed(99);
  EXPECT_EQ(g.NextU32(), a);
  EXPECT_EQ(g.NextU32(), b);
}
