// The printer device "PRN" on POSIX: the system print spooler (lp), fed UTF-8 text on a pipe,
// its complaint read from another.
#include "platform/printer.h"

#include <algorithm>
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

// Enough of lp's complaint for its first line.
constexpr std::size_t ComplaintLimit = 4096;

struct PrintJob {
    pid_t child = -1;
    int input = -1;
    int complaint = -1; // lp's standard error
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

// The spooler gets one pipe as its input and another for its complaints, which would
// otherwise land on the screen.
int StartSpooler(PrintJob& job) {
    int pipeEnds[2] = {-1, -1};
    int errorEnds[2] = {-1, -1};
    if (::pipe2(pipeEnds, O_CLOEXEC) < 0)
        return errno;
    if (::pipe2(errorEnds, O_CLOEXEC) < 0) {
        int error = errno;
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return error;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errorEnds[1], STDERR_FILENO);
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
    ::close(errorEnds[1]);
    if (error != 0) {
        ::close(pipeEnds[1]);
        ::close(errorEnds[0]);
        job.child = -1;
        return error;
    }
    job.input = pipeEnds[1];
    job.complaint = errorEnds[0];
    return 0;
}

// lp's first line of complaint, read to its end once lp has its whole input.
std::string ReadComplaint(int fd) {
    std::string text;
    char buffer[512];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (text.size() < ComplaintLimit)
            text.append(buffer, std::size_t(n));
    }
    text.erase(std::min(text.find('\n'), text.size()));
    return text;
}

// The complaint as the screen can show it: CP866, control characters dropped.
std::string ShownComplaint(const std::string& utf8) {
    std::string shown;
    for (char c : Utf8ToCp866(utf8))
        if (uint8_t(c) >= 0x20 && c != 0x7F)
            shown += c;
    while (!shown.empty() && shown.back() == ' ')
        shown.pop_back();
    return shown;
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

PrintOutcome PrintText(std::string_view cp866) { return PrintBytes(Cp866ToUtf8(cp866)); }

PrintOutcome PrintBytes(std::string_view bytes) {
    // A spooler that stops reading must give EPIPE here, not end the shell.
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previous);

    PrintOutcome outcome;
    PrintJob job;
    outcome.code = StartSpooler(job);
    if (outcome.code == ENOENT) {
        outcome.fault = PrintFault::NoSpooler;
    } else if (outcome.code == 0) {
        // lp's complaints are a line or two, far less than a pipe holds, so they are read
        // only after the whole text has been written.
        int written = WriteAllToPipe(job.input, bytes);
        int closed = ::close(job.input) < 0 ? errno : 0;
        outcome.spoolerSays = ShownComplaint(ReadComplaint(job.complaint));
        ::close(job.complaint);
        int finished = WaitForSpooler(job.child);
        outcome.code = finished != 0 ? finished : written != 0 ? written : closed;
        if (finished == SpoolerFailed)
            outcome.fault = PrintFault::SpoolerRefused;
    }
    if (outcome.code != 0 && outcome.fault == PrintFault::None)
        outcome.fault = PrintFault::Other;
    if (outcome.fault != PrintFault::SpoolerRefused)
        outcome.spoolerSays.clear();
    ::sigaction(SIGPIPE, &previous, nullptr);
    return outcome;
}
