#include "profile/des_code.h"

#include <memory>
#include <vector>

#include <openssl/evp.h>
#include <openssl/provider.h>

#include "platform/core/log.h"
#include "profile/save_settings.h"

namespace tavrin {

namespace {

// The first `n` characters (code points) of a UTF-8 text; false if it has fewer.
bool FirstChars(const std::string& s, size_t n, std::string& out) {
    size_t i = 0, count = 0;
    while (i < s.size() && count < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        i += len;
        ++count;
    }
    if (count < n) return false;
    out = s.substr(0, i < s.size() ? i : s.size());
    return true;
}

// Single DES lives in OpenSSL 3's legacy provider; load it once, next to the default one.
const EVP_CIPHER* DesCbc() {
    static EVP_CIPHER* cipher = [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
        EVP_CIPHER* c = EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
        if (!c) engine::Log::Error("DES-CBC is not available (OpenSSL legacy provider missing)");
        return c;
    }();
    return cipher;
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::optional<std::vector<unsigned char>> Crypt(const std::vector<unsigned char>& in, const std::string& password, bool encrypt) {
    std::string key;
    if (!FirstChars(password, 8, key) || key.size() != 8) return std::nullopt;
    const EVP_CIPHER* cipher = DesCbc();
    if (!cipher) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    const auto& iv = save_settings::kDesIV;
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()), iv.data(),
                          encrypt ? 1 : 0) != 1)
        return std::nullopt;
    std::vector<unsigned char> out(in.size() + 16);
    int n1 = 0, n2 = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n1, in.data(), static_cast<int>(in.size())) != 1) return std::nullopt;
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + n1, &n2) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(n1 + n2));
    return out;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::string DesCode::PassWord() {
    std::string all = ssidIdentifier + std::string(save_settings::kDesFallbackPassword), out;
    return FirstChars(all, 8, out) ? out : all;
}

std::optional<std::string> DesCode::EncryptDES(const std::string& encryptString, const std::string& password) {
    auto enc = Crypt(std::vector<unsigned char>(encryptString.begin(), encryptString.end()), password, true);
    if (!enc) return std::nullopt;
    std::string b64(4 * ((enc->size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), enc->data(), static_cast<int>(enc->size()));
    if (n < 0) return std::nullopt;
    b64.resize(static_cast<size_t>(n));
    return b64;
}

std::optional<std::string> DesCode::DecryptDES(const std::string& decryptString, const std::string& password) {
    // Strict standard Base64 with padding: whole quads, '=' only at the end.
    const std::string& s = decryptString;
    if (s.empty() || s.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '=') {
            if (i < s.size() - 2) return std::nullopt;
            ++pad;
        } else if (pad || !IsBase64Char(s[i])) {
            return std::nullopt;
        }
    }
    std::vector<unsigned char> raw(s.size() / 4 * 3 + 1);
    int n = EVP_DecodeBlock(raw.data(), reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
    if (n < 0) return std::nullopt;
    raw.resize(static_cast<size_t>(n) - pad);
    auto dec = Crypt(raw, password, false);
    if (!dec) return std::nullopt;
    return std::string(dec->begin(), dec->end());
}

} // namespace tavrin
