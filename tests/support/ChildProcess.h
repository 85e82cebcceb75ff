#pragma once
// A program started as a child process of the test, its standard output read line by line
// through a pipe: the game's own program, or the test program itself playing a part of a
// play-through. The waits are on what the child does, never on a clock: the child bounds its own
// steps (in game time) and ends when one fails, and the test's time limit stands behind both.
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

class ChildProcess {
public:
    // Starts `program` with `args` and the test's environment plus `env`; false from ok() when it
    // could not start.
    ChildProcess(const std::string& program, const std::vector<std::string>& args, const std::map<std::string, std::string>& env);
    // A child still running is killed.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool ok() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Reads output until a line equal to `line` comes; false when the child's output ended first.
    // Every line read is kept in output().
    bool WaitForLine(const std::string& line);
    // SIGKILL, as the system ends an app it has no time for; the child is reaped.
    void Kill();
    // Waits for the child's end; its exit code, or -signal.
    int Wait();
    const std::vector<std::string>& output() const { return lines_; }
    // The output's last lines, for failure messages.
    std::string Tail(size_t count = 20) const;

    // The running test program itself.
    static std::string SelfProgram();

private:
    // Reads what the child wrote within `seconds` (-1: until it writes or closes its output).
    bool ReadSome(double seconds);
    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
    std::vector<std::string> lines_;
    int status_ = 0;
    bool reaped_ = false;
};

} // namespace testsupport
