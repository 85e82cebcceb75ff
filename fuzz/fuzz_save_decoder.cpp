// The save reader on any bytes. The first byte picks what the rest is: 0 a save text as it lies
// on disk (white space, Base64, AES, JSON, record), 1 the record's JSON alone, 2 that JSON put
// through the whole format. Either the reader refuses it with a SaveFormatError, or the record
// it gives is one the game can write and read back unchanged.
#include "FuzzSupport.h"

#include "data/player/IOHelper.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {
constexpr std::string_view kKey = "fuzzkeyfuzzkeyfuzzkeyfuzzkeyfuzz";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::QuietOnce();
    if (size == 0) return 0;
    std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::optional<GameData> record;
    try {
        switch (data[0] % 3) {
        case 0: record = IOHelper::DecodeSaveText(input, kKey); break;
        case 1: record = IOHelper::DeserializeObject(input); break;
        default: record = IOHelper::DecodeSaveText(IOHelper::RijndaelEncrypt(input, kKey), kKey); break;
        }
    } catch (const SaveFormatError&) {
        return 0;
    }
    if (!IOHelper::IsReadableRecord(*record)) std::abort();
    GameData again = IOHelper::DecodeSaveText(IOHelper::EncodeSaveText(*record, kKey), kKey);
    if (!again.SameSavedFields(*record)) std::abort();
    return 0;
}
