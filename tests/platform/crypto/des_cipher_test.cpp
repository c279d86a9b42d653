/*
 * Encrypts text with a fixed key and IV, expects it back unchanged through base64, then changes
 * one input at a time and expects a refusal or a different result.
 */
#include <gtest/gtest.h>

#include "platform/crypto/des_cipher.h"

using engine::DesCipher;

namespace {

const DesCipher::Key kKey = {'A', '1', 'b', '2', 'C', '3', 'd', '4'};
const DesCipher::Iv kIv = {1, 2, 3, 4, 5, 6, 7, 8};

TEST(DesCipher, RoundTripsAndPadsToWholeBlocks) {
    for (std::string text : {std::string(), std::string("x"), std::string("12345678"), std::string(1000, 'q')}) {
        SCOPED_TRACE(text.size());
        // Text lengths 0, 1, 8 and 1000 give 8, 8, 16 and 1008 bytes.
        auto raw = DesCipher::Crypt({text.begin(), text.end()}, kKey, kIv, true);
        ASSERT_TRUE(raw.has_value());
        // PKCS#7 always adds a byte at least, up to a whole block
        EXPECT_EQ(raw->size(), (text.size() / 8 + 1) * 8);
        auto b64 = DesCipher::EncryptToBase64(text, kKey, kIv);
        ASSERT_TRUE(b64.has_value());
        EXPECT_EQ(b64->size() % 4, 0u);
        EXPECT_EQ(DesCipher::DecryptFromBase64(*b64, kKey, kIv), text);
    }
}

TEST(DesCipher, WrongKeyIvOrTextIsRefusedOrDiffers) {
    auto b64 = DesCipher::EncryptToBase64("the save text", kKey, kIv);
    ASSERT_TRUE(b64.has_value());
    DesCipher::Key other = kKey;
    // DES ignores the lowest bit of each key byte, so the new byte must differ in a higher one:
    // 'A' is 0x41 and 'Z' is 0x5A.
    other[0] = 'Z';
    auto wrong = DesCipher::DecryptFromBase64(*b64, other, kIv);
    EXPECT_NE(wrong, std::optional<std::string>("the save text"));
    DesCipher::Iv iv2 = kIv;
    iv2[7] = 9;
    EXPECT_NE(DesCipher::DecryptFromBase64(*b64, kKey, iv2), std::optional<std::string>("the save text"));
    // Well-formed base64 can still fail: "QUJD" decodes to 3 bytes, which is no whole 8-byte
    // block.
    for (const char* bad : {"", "abc", "not base64!!", "QUJD", "QQ==QQ=="}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DesCipher::DecryptFromBase64(bad, kKey, kIv).has_value());
    }
}

} // namespace
