#include <gtest/gtest.h>
TEST(Ephemeris, Placeholder) {}
