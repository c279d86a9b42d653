#pragma once
// Single DES in CBC mode with PKCS#7 padding, as Base64 text: the engine's cipher
// service, so code above the engine never includes OpenSSL.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class DesCipher {
public:
    using Key = std::array<unsigned char, 8>;
    using Iv = std::array<unsigned char, 8>;

    // Raw bytes in, raw bytes out; nothing on any failure (no cipher, bad padding).
    static std::optional<std::vector<unsigned char>> Crypt(const std::vector<unsigned char>& in, const Key& key,
                                                           const Iv& iv, bool encrypt);
    // Base64 of the encrypted bytes of a text.
    static std::optional<std::string> EncryptToBase64(const std::string& text, const Key& key, const Iv& iv);
    // The text from strict standard Base64 (whole quads, '=' only at the end); nothing on
    // bad Base64, a wrong key or bad padding.
    static std::optional<std::string> DecryptFromBase64(const std::string& base64, const Key& key, const Iv& iv);
};

} // namespace engine
