#include "services/events/PellumEventManager.h"

#include "data/player/InitScript.h"
#include "services/standin/StandInCalls.h"

#include <string>

namespace {
const char* kService = "PellumEventManager";
}

PellumEventManager::PellumEventManager() { StandInCalls::Record(kService, "Instance", "created"); }

PellumEventManager* PellumEventManager::Instance() {
    static PellumEventManager instance;
    return &instance;
}

void PellumEventManager::PellumContinuousLoginDay() {
    StandInCalls::Record(kService, "PellumContinuousLoginDay", std::to_string(InitScript::GetContinuousLoginDays()));
}

void PellumEventManager::PellumStartLevel(int level) { StandInCalls::Record(kService, "PellumStartLevel", std::to_string(level)); }
