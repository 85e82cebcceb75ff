// Developer tool for the player's save file, with the game's own save code and key.
//   savefile decode SAVE          prints the record's JSON
//   savefile encode JSON SAVE     writes JSON as a save file (the old file becomes the backup)
// "-" reads standard input or writes standard output.
#include "data/player/IOHelper.h"
#include "data/player/SaveFile.h"
#include "engine/AtomicFile.h"
#include "engine/BoundedRead.h"
#include "engine/Log.h"

#include <iostream>
#include <iterator>
#include <optional>
#include <string>

namespace {

int Usage() {
    std::cerr << "usage: savefile decode SAVE\n"
                 "       savefile encode JSON SAVE\n"
                 "  decode prints the record's JSON; encode writes JSON as a save file.\n"
                 "  \"-\" stands for standard input or output.\n";
    return 64;
}

// A file is read as the game reads the save file: a regular file of at most its cap.
std::optional<std::string> ReadInput(const std::string& path) {
    if (path == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
    engine::SmallFile file = engine::ReadSmallFile(path, SaveFile::kMaxFileBytes);
    if (!file.read()) std::cerr << "savefile: " << path << " " << file.problem << "\n";
    return file.read() ? std::optional<std::string>(std::move(file.text)) : std::nullopt;
}

int Decode(const std::string& path) {
    auto text = ReadInput(path);
    if (!text) {
        std::cerr << "savefile: cannot read " << path << "\n";
        return 1;
    }
    std::string json;
    try {
        json = IOHelper::DecryptSaveText(*text);
    } catch (const SaveFormatError& e) {
        std::cerr << "savefile: " << path << ": " << e.what() << "\n";
        return 1;
    }
    std::cout << json << "\n";
    // The text decrypts; say so when the game would still refuse the record.
    try {
        IOHelper::DeserializeObject(json);
    } catch (const SaveFormatError& e) {
        std::cerr << "savefile: the game would not load this record: " << e.what() << "\n";
        return 2;
    }
    return 0;
}

int Encode(const std::string& jsonPath, const std::string& savePath) {
    auto json = ReadInput(jsonPath);
    if (!json) {
        std::cerr << "savefile: cannot read " << jsonPath << "\n";
        return 1;
    }
    GameData record;
    try {
        record = IOHelper::DeserializeObject(*json);
    } catch (const SaveFormatError& e) {
        std::cerr << "savefile: " << jsonPath << ": " << e.what() << "\n";
        return 1;
    }
    std::string text = IOHelper::EncodeSaveText(record);
    if (savePath == "-") {
        std::cout << text;
        return 0;
    }
    engine::WriteOutcome written = SaveFile::Write(savePath, text);
    if (!written) std::cerr << "savefile: " << written.problem << "\n";
    return written ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetMinLevel(engine::LogLevel::Warning);
    if (argc == 3 && std::string(argv[1]) == "decode") return Decode(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "encode") return Encode(argv[2], argv[3]);
    return Usage();
}
