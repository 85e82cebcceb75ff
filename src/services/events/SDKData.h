#pragma once
// A message of the partner SDK's platform bridge. Nothing on this platform is behind the bridge:
// the rank panel fills these and hands them to nobody.
#include <string>

struct SDKData {
    int ID = 0;
    int intValue = 0;
    std::string stringValue;
    std::string stringValue2;
};
