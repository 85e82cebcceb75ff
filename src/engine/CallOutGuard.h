#pragma once
// The last line against a call into the game's code that throws (a behaviour's Update, a due
// invoke, a routine, a result posted to the frame, an interface event): what ran is logged with
// the exception, and the frame goes on with the next call.
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <exception>
#include <string>

namespace engine {

// "Board.Update on \"Board\"": the component's registered type (when it has one), the call and
// its object.
inline std::string DescribeCall(const Component& c, const std::string& call) {
    return (c.TypeName().empty() ? call : c.TypeName() + "." + call) + " on \"" + c.name() + "\"";
}

// Runs `call`; on an exception logs "An exception left " + describe() and returns false.
template <class Call, class Describe> bool GuardCallOut(Call&& call, Describe&& describe) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        Log::Error("An exception left ", describe(), ": ", e.what(), "; the game goes on");
    } catch (...) {
        Log::Error("An exception of unknown type left ", describe(), "; the game goes on");
    }
    return false;
}

} // namespace engine
