// The printer device "PRN" on POSIX: the system print spooler (lp), fed UTF-8 text on a pipe.
#include "platform/printer.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "common/cp866.h"

extern char** environ;

namespace {

// What the user is shown when the spooler takes the job but reports a failure: the
// device write fault of the PC's run-time.
constexpr int SpoolerFailed = 160;

struct PrintJob {
    pid_t child = -1;
    int input = -1;
};

int WriteAllToPipe(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        bytes.remove_prefix(std::size_t(n));
    }
    return 0;
}

// The spooler gets the pipe as its input; its own messages would land on the screen.
int StartSpooler(PrintJob& job) {
    int pipeEnds[2] = {-1, -1};
    if (::pipe2(pipeEnds, O_CLOEXEC) < 0)
        return errno;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    char program[] = "lp";
    char silent[] = "-s";
    char* argv[] = {program, silent, nullptr};
    int error = posix_spawnp(&job.child, program, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    if (error != 0) {
        ::close(pipeEnds[1]);
        job.child = -1;
        return error;
    }
    job.input = pipeEnds[1];
    return 0;
}

int WaitForSpooler(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return errno;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : SpoolerFailed;
}

} // namespace

int PrintText(std::string_view cp866) { return PrintBytes(Cp866ToUtf8(cp866)); }

int PrintBytes(std::string_view bytes) {
    // A spooler that stops reading must give EPIPE here, not end the shell.
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previous);

    PrintJob job;
    int result = StartSpooler(job);
    if (result == 0) {
        int written = WriteAllToPipe(job.input, bytes);
        int closed = ::close(job.input) < 0 ? errno : 0;
        int finished = WaitForSpooler(job.child);
        result = finished != 0 ? finished : written != 0 ? written : closed;
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
    return result;
}
