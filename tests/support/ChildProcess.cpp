/*
 * Launches a program with posix_spawn and collects its standard output as lines. The constructor
 * leaves pid_ and out_ at -1 when the pipe or the spawn fails, and the other methods test for
 * that. ReadSome is the one reader: it moves bytes from the pipe into pending_ and cuts finished
 * lines into lines_, which WaitForLine searches and Tail prints. Kill and Wait share status_ and
 * reaped_, so a child is reaped only once.
 */
#include "support/ChildProcess.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the child, and the copy that dup2 makes on
    // standard output stays open there. The end of output is seen only once no write end is left,
    // which is why the parent also closes its own after the spawn.
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string key = entry.substr(0, entry.find('='));
        // An inherited entry whose key is in env is dropped: with A=1 inherited and A=2 given, the
        // child sees only A=2.
        if (!env.count(key)) envText.push_back(entry);
    }
    for (const auto& [key, value] : env) envText.push_back(key + "=" + value);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // The pointers are taken once envText is complete, as a later push_back could move the
    // strings.
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return;
    }
    pid_ = pid;
    out_ = fds[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !reaped_) Kill();
    if (out_ >= 0) ::close(out_);
}

std::string ChildProcess::SelfProgram() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

bool ChildProcess::ReadSome(double seconds) {
    if (out_ < 0) return false;
    pollfd p{out_, POLLIN, 0};
    // A timeout of 0.25 becomes 250 ms. Running out of time returns false with out_ still open,
    // while the end of output also sets out_ to -1.
    if (::poll(&p, 1, seconds < 0 ? -1 : static_cast<int>(seconds * 1000)) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n <= 0) {
        ::close(out_);
        out_ = -1;
        return false;
    }
    pending_.append(buffer, static_cast<size_t>(n));
    // One read may hold several lines or part of one: "ab\ncd" yields "ab" and leaves "cd" pending
    // until its newline comes.
    for (size_t end; (end = pending_.find('\n')) != std::string::npos;) {
        lines_.push_back(pending_.substr(0, end));
        pending_.erase(0, end + 1);
    }
    return true;
}

bool ChildProcess::WaitForLine(const std::string& line) {
    // Each call searches from the first line, so a line that came before the call matches at once.
    size_t seen = 0;
    for (;;) {
        for (; seen < lines_.size(); ++seen)
            if (lines_[seen] == line) return true;
        if (out_ < 0) return false;
        ReadSome(-1);
    }
}

void ChildProcess::Kill() {
    if (pid_ <= 0 || reaped_) return;
    ::kill(pid_, SIGKILL);
    if (::waitpid(pid_, &status_, 0) == pid_) reaped_ = true;
}

int ChildProcess::Wait() {
    // The pipe is drained to its end first, so that the child never blocks on a full one.
    while (ReadSome(-1)) {
    }
    if (pid_ > 0 && !reaped_ && ::waitpid(pid_, &status_, 0) == pid_) reaped_ = true;
    if (!reaped_) return -1;
    // An exit code of 3 gives 3, and a child ended by SIGKILL gives -9, also when Kill had reaped
    // it earlier.
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : WIFSIGNALED(status_) ? -WTERMSIG(status_) : -1;
}

std::string ChildProcess::Tail(size_t count) const {
    std::string out;
    // The comparison keeps the unsigned subtraction from wrapping: 50 lines with a count of 20
    // start at 30, 5 lines start at 0.
    for (size_t i = lines_.size() > count ? lines_.size() - count : 0; i < lines_.size(); ++i) out += lines_[i] + "\n";
    return out;
}

} // namespace testsupport
