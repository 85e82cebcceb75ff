#pragma once
// A scene script for checking the level syntax by hand: before its first frame it reads level 1
// and writes the parsed cells of its [screen] [map] to the log.
#include "engine/Behaviour.h"

#include <string>
#include <vector>

class ConfigReaderTest : public engine::Behaviour {
public:
    // What the last Start read, as logged.
    std::vector<std::string> symbol;

    void Start() override;
};
