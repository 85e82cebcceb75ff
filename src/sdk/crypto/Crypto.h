#pragma once
// Thin wrappers of OpenSSL for the save file: AES-256 in ECB mode with PKCS7 padding, and
// standard Base64 with padding. Failures throw CryptoError; its message never holds key bytes.
#include <stdexcept>
#include <string>
#include <string_view>

namespace sdk::crypto {

class CryptoError : public std::runtime_error {
public:
    explicit CryptoError(const std::string& msg) : std::runtime_error(msg) {}
};

inline constexpr size_t kAes256KeySize = 32;

// `key` must be exactly 32 bytes.
std::string Aes256EcbEncrypt(std::string_view plain, std::string_view key);
// Throws on a wrong length or bad padding (which is also what a wrong key usually gives).
std::string Aes256EcbDecrypt(std::string_view cipher, std::string_view key);

std::string Base64Encode(std::string_view bytes);
// Strict: only the standard alphabet, length a multiple of 4, '=' only as the final padding.
std::string Base64Decode(std::string_view text);

} // namespace sdk::crypto
