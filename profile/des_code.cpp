/*
 * Turns text into DES-encrypted Base64 and back, with a key taken from the start of a password.
 * Both directions go through KeyOf and use the same IV, so a text decrypts with the password that
 * encrypted it.
 */
#include "profile/des_code.h"

#include <algorithm>

#include "platform/crypto/des_cipher.h"
#include "profile/save_settings.h"

namespace tavrin {

namespace {

// The first `n` characters (code points) of a UTF-8 text; false if it has fewer.
bool FirstChars(const std::string& s, size_t n, std::string& out) {
    size_t i = 0, count = 0;
    while (i < s.size() && count < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length; a stray byte counts as one character.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        i += len;
        ++count;
    }
    if (count < n) return false;
    // A sequence cut off at the end can push i past the text, hence the clamp.
    out = s.substr(0, i < s.size() ? i : s.size());
    return true;
}

// The key is the password's first 8 characters, which must be 8 bytes.
std::optional<engine::DesCipher::Key> KeyOf(const std::string& password) {
    std::string key;
    // Seven ASCII letters and one "é" are 8 characters but 9 bytes, so they give no key.
    if (!FirstChars(password, 8, key) || key.size() != 8) return std::nullopt;
    engine::DesCipher::Key k{};
    std::copy(key.begin(), key.end(), k.begin());
    return k;
}

} // namespace

std::string DesCode::PassWord() {
    // A text under 8 characters is returned whole, and KeyOf then refuses it.
    std::string all = ssidIdentifier + std::string(save_settings::kDesFallbackPassword), out;
    return FirstChars(all, 8, out) ? out : all;
}

std::optional<std::string> DesCode::EncryptDES(const std::string& encryptString, const std::string& password) {
    auto key = KeyOf(password);
    if (!key) return std::nullopt;
    return engine::DesCipher::EncryptToBase64(encryptString, *key, save_settings::kDesIV);
}

std::optional<std::string> DesCode::DecryptDES(const std::string& decryptString, const std::string& password) {
    auto key = KeyOf(password);
    if (!key) return std::nullopt;
    return engine::DesCipher::DecryptFromBase64(decryptString, *key, save_settings::kDesIV);
}

} // namespace tavrin
