#pragma once
// Optional encryption of the save text: DES-CBC, PKCS#7 padding, Base64 text.
#include <optional>
#include <string>

namespace tavrin {

class DesCode {
public:
    // The device's identifier; set once at start-up (the password derives from it).
    static inline std::string ssidIdentifier;
    // The identifier followed by the build's fallback text, cut to 8 characters.
    static std::string PassWord();

    // Base64 of the encrypted UTF-8 bytes; nothing on any failure.
    static std::optional<std::string> EncryptDES(const std::string& encryptString, const std::string& password);
    // The decrypted text; nothing on any failure (bad Base64, wrong key, bad padding).
    static std::optional<std::string> DecryptDES(const std::string& decryptString, const std::string& password);
};

} // namespace tavrin
