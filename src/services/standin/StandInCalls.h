#pragma once
// What the service stand-ins were asked to do. Until the ads, partner-event, games-services and
// server layers are built, their classes only log each call and record it here, so that tests
// (and a person reading the log) see that the screens called them, with what.
#include <string>
#include <vector>

struct StandInCall {
    std::string service;    // "AdmobManager"
    std::string operation;  // "ShowBanner"
    std::string detail;     // the arguments as text ("false"), or ""
};

class StandInCalls {
public:
    // Logs "[stand-in] SERVICE.OPERATION(DETAIL)" and records the call.
    static void Record(const std::string& service, const std::string& operation, const std::string& detail = "");
    static const std::vector<StandInCall>& All();
    // How many calls of that operation were recorded (any detail).
    static int Count(const std::string& service, const std::string& operation);
    // The details of the recorded calls of that operation, oldest first.
    static std::vector<std::string> Details(const std::string& service, const std::string& operation);
    static void Clear();
};
