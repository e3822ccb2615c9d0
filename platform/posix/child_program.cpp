// Child programs on POSIX: posix_spawn with default signals, their console on pipes, waited for.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/machine.h"
#include "platform/program.h"

// Runs one program to its end and keeps the tail of what it writes to standard output and standard
// error. RunChildProgram opens two pipes, gives up the terminal, spawns the child, drains the
// pipes, reaps the child and takes the terminal back. Draining comes before reaping, because a
// child blocked on a full pipe would never end.
extern char** environ;

namespace {

constexpr std::size_t ConsoleKept = 4096;

struct ConsolePipes {
    int output[2] = {-1, -1};
    int errors[2] = {-1, -1};
};

void CloseEnd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    // The -1 lets ClosePipes run over ends already closed without closing a reused descriptor
    // number.
    fd = -1;
}

void ClosePipes(ConsolePipes& pipes) {
    for (int* end : {&pipes.output[0], &pipes.output[1], &pipes.errors[0], &pipes.errors[1]})
        CloseEnd(*end);
}

int OpenPipes(ConsolePipes& pipes) {
    // Close-on-exec keeps the original ends out of the child; the copies dup2 makes on 1 and 2
    // stay open there.
    if (::pipe2(pipes.output, O_CLOEXEC) < 0 || ::pipe2(pipes.errors, O_CLOEXEC) < 0) {
        int error = errno;
        ClosePipes(pipes);
        return error;
    }
    return 0;
}

// The child starts with every signal at its default and none blocked; the actions are
// used and destroyed.
int SpawnWithDefaultSignals(const std::string& path, posix_spawn_file_actions_t& actions,
                            char* const argv[], pid_t& child) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    int error = posix_spawn(&child, path.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

// The child's console on the pipes.
int SpawnChild(const std::string& path, ConsolePipes& pipes, pid_t& child) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipes.output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipes.errors[1], STDERR_FILENO);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    int error = SpawnWithDefaultSignals(path, actions, argv, child);
    CloseEnd(pipes.output[1]);
    CloseEnd(pipes.errors[1]);
    return error;
}

void Keep(std::string& kept, const char* bytes, std::size_t size) {
    kept.append(bytes, size);
    // With 4000 bytes kept and 1024 added, the oldest 928 go.
    if (kept.size() > ConsoleKept)
        kept.erase(0, kept.size() - ConsoleKept);
}

// Takes what a pipe holds; false at its end or on an error.
bool ReadPipe(int fd, std::string& kept) {
    char buffer[1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // The read end is non-blocking, so this means empty for now, with a writer still there.
        if (n < 0 && errno == EAGAIN)
            return true;
        if (n <= 0)
            return false;
        Keep(kept, buffer, std::size_t(n));
    }
}

// Reads both pipes until the child ends. Anything it started may keep them open: once
// the child itself has ended, only what is already there is taken.
void CollectConsole(ConsolePipes& pipes, pid_t child, ChildOutcome& outcome) {
    // The descriptor turns readable when the child ends. If the call fails it is -1, which poll
    // ignores, and the loop then runs until both pipes close.
    int ended = int(::syscall(SYS_pidfd_open, child, 0));
    // These are copies: a -1 here only stops the polling, and ClosePipes still closes the
    // descriptor.
    pollfd ends[3] = {
        {pipes.output[0], POLLIN, 0}, {pipes.errors[0], POLLIN, 0}, {ended, POLLIN, 0}};
    std::string* kept[2] = {&outcome.output, &outcome.errors};
    for (int i = 0; i < 2; ++i)
        ::fcntl(ends[i].fd, F_SETFL, O_NONBLOCK);
    bool childEnded = false;
    while (!childEnded && (ends[0].fd >= 0 || ends[1].fd >= 0)) {
        if (::poll(ends, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Noted before the reads, so the last round drains both pipes, even one without an event.
        childEnded = ends[2].fd >= 0 && ends[2].revents != 0;
        for (int i = 0; i < 2; ++i)
            if (ends[i].fd >= 0 && (ends[i].revents != 0 || childEnded) &&
                !ReadPipe(ends[i].fd, *kept[i]))
                ends[i].fd = -1;
    }
    CloseEnd(ended);
}

void WaitForChild(pid_t child, ChildOutcome& outcome) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return;
    }
    // An exit with 3 gives true, 3, 0; a death by signal 9 gives false, 0, 9.
    outcome.exited = WIFEXITED(status);
    outcome.exitCode = outcome.exited ? WEXITSTATUS(status) : 0;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

} // namespace

int RunChildProgram(const std::string& path, ChildOutcome& outcome) {
    outcome = {};
    ConsolePipes pipes;
    if (int error = OpenPipes(pipes); error != 0)
        return error;
    if (Machine.suspend)
        Machine.suspend();
    pid_t child = 0;
    int error = SpawnChild(path, pipes, child);
    if (error == 0) {
        CollectConsole(pipes, child, outcome);
        WaitForChild(child, outcome);
    }
    // From here on the steps also run after a failed spawn, since the terminal was already given
    // up.
    ClosePipes(pipes);
    if (Machine.resume)
        Machine.resume();
    return error;
}

namespace {

// The console pipes and one for the standard input, the child's ends dup'ed into place.
int SpawnBeside(const std::string& path, const std::vector<std::string>& arguments,
                ConsolePipes& pipes, int input[2], pid_t& child) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipes.output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipes.errors[1], STDERR_FILENO);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return SpawnWithDefaultSignals(path, actions, argv.data(), child);
}

void CloseChildEnds(RunningChild& child) {
    for (int* end : {&child.input, &child.output, &child.errors})
        CloseEnd(*end);
}

} // namespace

int StartChildProgram(const std::string& path, const std::vector<std::string>& arguments,
                      RunningChild& child) {
    child = {};
    ConsolePipes pipes;
    int input[2] = {-1, -1};
    if (int error = OpenPipes(pipes); error != 0)
        return error;
    if (::pipe2(input, O_CLOEXEC) < 0) {
        int error = errno;
        ClosePipes(pipes);
        return error;
    }
    pid_t process = 0;
    int error = SpawnBeside(path, arguments, pipes, input, process);
    CloseEnd(input[0]);
    CloseEnd(pipes.output[1]);
    CloseEnd(pipes.errors[1]);
    if (error != 0) {
        CloseEnd(input[1]);
        ClosePipes(pipes);
        return error;
    }
    child.process = int(process);
    child.input = input[1];
    child.output = pipes.output[0];
    child.errors = pipes.errors[0];
    ::fcntl(child.output, F_SETFL, O_NONBLOCK);
    ::fcntl(child.errors, F_SETFL, O_NONBLOCK);
    return 0;
}

bool ChildEnded(RunningChild& child, int waitMs) {
    if (child.process < 0)
        return true;
    pollfd ends[2] = {{child.output, POLLIN, 0}, {child.errors, POLLIN, 0}};
    if (::poll(ends, 2, waitMs) > 0) {
        if (child.output >= 0 && ends[0].revents != 0 &&
            !ReadPipe(child.output, child.outcome.output))
            CloseEnd(child.output);
        if (child.errors >= 0 && ends[1].revents != 0 &&
            !ReadPipe(child.errors, child.outcome.errors))
            CloseEnd(child.errors);
    }
    int status = 0;
    pid_t ended = ::waitpid(pid_t(child.process), &status, WNOHANG);
    if (ended == 0 || (ended < 0 && errno == EINTR))
        return false;
    // What is left in the pipes once the child is gone.
    if (child.output >= 0)
        ReadPipe(child.output, child.outcome.output);
    if (child.errors >= 0)
        ReadPipe(child.errors, child.outcome.errors);
    child.outcome.exited = ended > 0 && WIFEXITED(status);
    child.outcome.exitCode = child.outcome.exited ? WEXITSTATUS(status) : 0;
    child.outcome.signal = ended > 0 && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    child.process = -1;
    CloseChildEnds(child);
    return true;
}

bool SendToChild(RunningChild& child, const std::string& text) {
    if (child.input < 0)
        return false;
    // A child that has closed its input must not end the caller with SIGPIPE.
    sighandler_t before = std::signal(SIGPIPE, SIG_IGN);
    ssize_t written = ::write(child.input, text.data(), text.size());
    (void)std::signal(SIGPIPE, before);
    return written == ssize_t(text.size());
}
