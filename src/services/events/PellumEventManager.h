#pragma once
// The partner event layer, as a recording stand-in until it is built: a plain single instance
// made on first use; the map sends the login-streak events and the level start sends the
// start-level event. Each call is logged and recorded (StandInCalls), with what it would send.
class PellumEventManager {
public:
    static PellumEventManager* Instance();

    // The login-streak events, from InitScript's continuous login days.
    void PellumContinuousLoginDay();
    void PellumStartLevel(int level);

private:
    PellumEventManager();
};
