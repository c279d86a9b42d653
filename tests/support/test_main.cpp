// Entry point of every test program: quiet, soundless defaults that a caller's
// environment can still override (TAVRIN_LOG=debug build/test_x shows the log).
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setenv("TAVRIN_LOG", "off", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
