/*
 * Encrypts and decrypts short texts with DES-CBC through OpenSSL's EVP interface. Both directions
 * share Crypt, which works on raw bytes; the text functions wrap it in Base64, encoding after
 * encryption and checking the form strictly before decryption. Any failing step ends in an empty
 * optional.
 */
#include "platform/crypto/des_cipher.h"

#include <memory>

#include <openssl/evp.h>
#include <openssl/provider.h>

#include "platform/core/log.h"

namespace engine {

namespace {

// Single DES lives in OpenSSL 3's legacy provider; load it once, next to the default one.
const EVP_CIPHER* DesCbc() {
    // The static runs its initializer once, so a failed fetch is remembered as null and logged a
    // single time.
    static EVP_CIPHER* cipher = [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        // Once a provider is loaded explicitly, OpenSSL no longer loads the default one by itself,
        // and other algorithms would go missing.
        OSSL_PROVIDER_load(nullptr, "default");
        EVP_CIPHER* c = EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
        if (!c) Log::Error("DES-CBC is not available (OpenSSL legacy provider missing)");
        return c;
    }();
    return cipher;
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::optional<std::vector<unsigned char>> DesCipher::Crypt(const std::vector<unsigned char>& in, const Key& key,
                                                           const Iv& iv, bool encrypt) {
    const EVP_CIPHER* cipher = DesCbc();
    if (!cipher) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Padding adds 1 to 8 bytes, so the output can outgrow the input: 5 bytes become 8, and 8
    // become 16.
    std::vector<unsigned char> out(in.size() + 16);
    int n1 = 0, n2 = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n1, in.data(), static_cast<int>(in.size())) != 1) return std::nullopt;
    // Writes the last block after the n1 bytes already there; when decrypting, this is where bad
    // padding fails.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + n1, &n2) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(n1 + n2));
    return out;
}

std::optional<std::string> DesCipher::EncryptToBase64(const std::string& text, const Key& key, const Iv& iv) {
    auto enc = Crypt(std::vector<unsigned char>(text.begin(), text.end()), key, iv, true);
    if (!enc) return std::nullopt;
    // Four characters per started group of three bytes, plus one for the NUL that EVP_EncodeBlock
    // writes: 8 bytes need 12 + 1. The resize below drops the NUL.
    std::string b64(4 * ((enc->size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), enc->data(), static_cast<int>(enc->size()));
    if (n < 0) return std::nullopt;
    b64.resize(static_cast<size_t>(n));
    return b64;
}

std::optional<std::string> DesCipher::DecryptFromBase64(const std::string& s, const Key& key, const Iv& iv) {
    if (s.empty() || s.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '=') {
            // Padding may only take the last two places. The size is at least 4 here, so the
            // subtraction cannot wrap.
            if (i < s.size() - 2) return std::nullopt;
            ++pad;
        } else if (pad || !IsBase64Char(s[i])) {
            return std::nullopt;
        }
    }
    std::vector<unsigned char> raw(s.size() / 4 * 3 + 1);
    int n = EVP_DecodeBlock(raw.data(), reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes: "QQ==" yields 3, and taking off the 2 pads
    // leaves the 1 real byte.
    raw.resize(static_cast<size_t>(n) - pad);
    auto dec = Crypt(raw, key, iv, false);
    if (!dec) return std::nullopt;
    return std::string(dec->begin(), dec->end());
}

} // namespace engine
