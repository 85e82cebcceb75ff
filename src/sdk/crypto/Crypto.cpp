/*
 * Wraps OpenSSL for AES-256-ECB with PKCS7 padding and for strict Base64. Both cipher directions
 * share Run, which checks the key and sizes before OpenSSL sees a pointer; bad input and OpenSSL
 * failures are thrown as CryptoError.
 */
#include "sdk/crypto/Crypto.h"

#include <openssl/evp.h>

#include <memory>

namespace sdk::crypto {
namespace {

// Frees the context on each way out of Run, the throws included.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// OpenSSL takes the key as a bare pointer and reads 32 bytes, so a shorter one would be read past
// its end.
void CheckKey(std::string_view key) {
    if (key.size() != kAes256KeySize)
        throw CryptoError("AES-256 key must be 32 bytes, got " + std::to_string(key.size()));
}

std::string Run(std::string_view input, std::string_view key, bool encrypt) {
    CheckKey(key);
    // OpenSSL takes lengths as int; the 32 bytes of slack leave room for the added block.
    if (input.size() > static_cast<size_t>(INT32_MAX) - 32) throw CryptoError("input too large");
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw CryptoError("cannot create cipher context");
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, Bytes(key), nullptr, encrypt ? 1 : 0) != 1)
        throw CryptoError("cannot set up AES-256-ECB");
    // PKCS7 padding is OpenSSL's default; set it anyway so the format never depends on that.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
    // Padding adds 1 to 16 bytes: 20 plain bytes give 32, and 16 also give 32.
    std::string out(input.size() + 16, '\0');
    int len = 0;
    int total = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), dst, &len, Bytes(input), static_cast<int>(input.size())) != 1)
        throw CryptoError(encrypt ? "encryption failed" : "decryption failed");
    total = len;
    // Final writes the last block after what Update produced; when decrypting it also checks and
    // strips the padding, so the true length is known only here.
    if (EVP_CipherFinal_ex(ctx.get(), dst + total, &len) != 1)
        throw CryptoError(encrypt ? "encryption failed" : "decryption failed: wrong key or bad padding");
    total += len;
    out.resize(static_cast<size_t>(total));
    return out;
}

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

std::string Aes256EcbEncrypt(std::string_view plain, std::string_view key) { return Run(plain, key, true); }

std::string Aes256EcbDecrypt(std::string_view cipher, std::string_view key) {
    // Padding makes even an empty plain text one block long, so an empty cipher text cannot be
    // valid.
    if (cipher.empty() || cipher.size() % 16 != 0)
        throw CryptoError("cipher text length " + std::to_string(cipher.size()) + " is not a whole number of blocks");
    return Run(cipher, key, false);
}

std::string Base64Encode(std::string_view bytes) {
    if (bytes.size() > static_cast<size_t>(INT32_MAX) / 4 * 3 - 3) throw CryptoError("input too large");
    // The extra byte is for the terminating NUL that EVP_EncodeBlock writes. Five bytes need 4 *
    // (7 / 3) = 8 characters plus 1, and the resize drops the NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), Bytes(bytes), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) throw CryptoError("Base64 text length is not a multiple of 4");
    if (text.size() > static_cast<size_t>(INT32_MAX)) throw CryptoError("input too large");
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    // '=' has no value here, so it is accepted only as the one or two closing characters.
    // Whitespace is refused too, though EVP_DecodeBlock would trim it at the ends.
    for (size_t i = 0; i < text.size() - padding; ++i)
        if (Base64Value(text[i]) < 0) throw CryptoError("Base64 text has a bad character at " + std::to_string(i));
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), Bytes(text), static_cast<int>(text.size()));
    if (n < 0) throw CryptoError("Base64 text does not decode");
    // EVP_DecodeBlock counts padding as zero bytes: "TWE=" returns 3, and taking off 1 leaves the
    // two real bytes.
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

} // namespace sdk::crypto
