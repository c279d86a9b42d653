// Libraries opened when first needed: a missing library or function is an error to show,
// never a crash; a found function is the library's own.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/shared_library.h"

namespace {

using engine::SharedLibrary;

TEST(SharedLibrary, FindsFunctionsAndSaysWhatIsMissing) {
    SharedLibrary m("libm.so.6");
    ASSERT_TRUE(m.ok()) << m.error();
    auto* cosine = m.Get<double(double)>("cos");
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.5), std::cos(0.5));

    EXPECT_EQ(m.Get<double(double)>("no_such_function_here"), nullptr);
    EXPECT_FALSE(m.ok()) << "one missing function makes the library unusable";
    EXPECT_NE(m.error().find("no_such_function_here"), std::string::npos) << m.error();

    SharedLibrary none("libtavrin-not-installed.so.9");
    EXPECT_FALSE(none.ok());
    EXPECT_NE(none.error().find("libtavrin-not-installed.so.9"), std::string::npos) << none.error();
    EXPECT_EQ(none.Get<int()>("anything"), nullptr);
    EXPECT_FALSE(none.ok());
}

} // namespace
