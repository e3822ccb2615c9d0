// The printer device "PRN" on POSIX: the system print spooler (lp), fed UTF-8 text on a pipe
// within a time limit, its answer and its complaint read from two others.
#include "platform/printer.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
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
// The code of a spooler that did not finish within the limit: the system's "timed out".
constexpr int SpoolerTimedOut = ETIMEDOUT;
// How long a cancel of a job given up on may take.
constexpr int CancelLimitMs = 5000;
// How long a spooler told to stop has before it is killed.
constexpr int StopGraceMs = 1000;

// Enough of lp's answer and complaint for their first lines.
constexpr std::size_t ReplyLimit = 4096;

struct PrintJob {
    pid_t child = -1;
    int input = -1;
    int output = -1;    // lp's standard output: "request id is ..."
    int complaint = -1; // lp's standard error
};

void CloseEnd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

long long NowMs() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// Starts a spooler program with the argument vector (no shell, found on PATH) in a process
// group of its own, so that what it starts can be stopped with it. It gets one pipe as its
// input and two for its answer and its complaints, which would otherwise land on the screen.
int StartProgram(char* const argv[], PrintJob& job) {
    int ends[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    for (auto& pair : ends)
        if (::pipe2(pair, O_CLOEXEC) < 0) {
            int error = errno;
            for (auto& open : ends) {
                CloseEnd(open[0]);
                CloseEnd(open[1]);
            }
            return error;
        }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0][0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1][1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[2][1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    int error = posix_spawnp(&job.child, argv[0], &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    CloseEnd(ends[0][0]);
    CloseEnd(ends[1][1]);
    CloseEnd(ends[2][1]);
    if (error != 0) {
        CloseEnd(ends[0][1]);
        CloseEnd(ends[1][0]);
        CloseEnd(ends[2][0]);
        job.child = -1;
        return error;
    }
    job.input = ends[0][1];
    job.output = ends[1][0];
    job.complaint = ends[2][0];
    ::fcntl(job.input, F_SETFL, ::fcntl(job.input, F_GETFL) | O_NONBLOCK);
    return 0;
}

void ReadSome(int& fd, std::string& text) {
    char buffer[512];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        CloseEnd(fd);
        return;
    }
    if (text.size() < ReplyLimit)
        text.append(buffer, std::size_t(n));
}

struct Exchange {
    int written = 0; // the error writing the input, or 0
    std::string answer, complaint;
    bool timedOut = false;
};

// Writes the bytes and reads both replies until the spooler has closed them all, or until
// the deadline passes.
Exchange Converse(PrintJob& job, std::string_view bytes, long long deadline) {
    Exchange exchange;
    if (bytes.empty())
        CloseEnd(job.input);
    for (;;) {
        pollfd fds[3];
        int count = 0;
        int* owners[3];
        auto watch = [&](int& fd, short events) {
            if (fd < 0)
                return;
            fds[count] = {fd, events, 0};
            owners[count++] = &fd;
        };
        watch(job.input, POLLOUT);
        watch(job.output, POLLIN);
        watch(job.complaint, POLLIN);
        if (count == 0)
            return exchange;
        const long long left = deadline - NowMs();
        if (left <= 0) {
            exchange.timedOut = true;
            return exchange;
        }
        int ready = ::poll(fds, nfds_t(count), int(std::min(left, 1000LL)));
        if (ready < 0 && errno != EINTR) {
            exchange.written = errno;
            return exchange;
        }
        for (int i = 0; i < count && ready > 0; ++i) {
            if (fds[i].revents == 0)
                continue;
            int& fd = *owners[i];
            if (&fd == &job.input) {
                ssize_t n = ::write(fd, bytes.data(), bytes.size());
                if (n < 0 && (errno == EINTR || errno == EAGAIN))
                    continue;
                if (n < 0) {
                    exchange.written = errno;
                    CloseEnd(fd);
                    continue;
                }
                bytes.remove_prefix(std::size_t(n));
                if (bytes.empty() && ::close(fd) < 0)
                    exchange.written = errno;
                if (bytes.empty())
                    fd = -1;
            } else {
                ReadSome(fd, &fd == &job.output ? exchange.answer : exchange.complaint);
            }
        }
    }
}

// The child's end within the deadline; -1 when it has not ended by then.
int WaitUntil(pid_t child, long long deadline, int& status) {
    for (;;) {
        pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            return 0;
        if (done < 0 && errno != EINTR)
            return errno;
        if (NowMs() >= deadline)
            return -1;
        timespec step = {0, 10 * 1000000};
        nanosleep(&step, nullptr);
    }
}

// A spooler past its limit: asked to stop with all it started, then killed.
void StopProgram(pid_t child) {
    int status = 0;
    ::kill(-child, SIGTERM);
    if (WaitUntil(child, NowMs() + StopGraceMs, status) == 0)
        return;
    ::kill(-child, SIGKILL);
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

std::string FirstLine(std::string text) {
    text.erase(std::min(text.find('\n'), text.size()));
    return text;
}

// The reply as the screen can show it: CP866, control characters dropped.
std::string ShownReply(const std::string& utf8) {
    std::string shown;
    for (char c : Utf8ToCp866(utf8))
        if (uint8_t(c) >= 0x20 && c != 0x7F)
            shown += c;
    while (!shown.empty() && shown.back() == ' ')
        shown.pop_back();
    return shown;
}

// The job lp names in "request id is audit-3 (1 file(s))"; empty when it names none, or a
// name that could pass for an option or hold anything but letters, digits, "-", "_", ".".
std::string JobOfAnswer(const std::string& answer) {
    constexpr std::string_view Lead = "request id is ";
    const std::size_t at = answer.find(Lead);
    if (at == std::string::npos)
        return {};
    std::string job = answer.substr(at + Lead.size());
    job.erase(std::min(job.find_first_of(" \r\n"), job.size()));
    const bool plain = std::all_of(job.begin(), job.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
    if (!plain || job.empty() || job.front() == '-')
        return {};
    return job;
}

// Cancels a job given up on, where lp already named it; nothing is told of how that went.
void CancelJob(const std::string& job) {
    char program[] = "cancel";
    std::string name = job;
    char* argv[] = {program, name.data(), nullptr};
    PrintJob cancel;
    if (StartProgram(argv, cancel) != 0)
        return;
    const long long deadline = NowMs() + CancelLimitMs;
    Exchange ignored = Converse(cancel, {}, deadline);
    CloseEnd(cancel.output);
    CloseEnd(cancel.complaint);
    int status = 0;
    if (ignored.timedOut || WaitUntil(cancel.child, deadline, status) != 0)
        StopProgram(cancel.child);
}

} // namespace

PrintOutcome PrintText(std::string_view cp866, int limitMs) {
    return PrintBytes(Cp866ToUtf8(cp866), limitMs);
}

PrintOutcome PrintBytes(std::string_view bytes, int limitMs) {
    // A spooler that stops reading must give EPIPE here, not end the shell.
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previous);

    PrintOutcome outcome;
    PrintJob job;
    char program[] = "lp";
    char* argv[] = {program, nullptr};
    outcome.code = StartProgram(argv, job);
    if (outcome.code == ENOENT) {
        outcome.fault = PrintFault::NoSpooler;
    } else if (outcome.code == 0) {
        const long long deadline = NowMs() + limitMs;
        Exchange exchange = Converse(job, bytes, deadline);
        CloseEnd(job.input);
        CloseEnd(job.output);
        CloseEnd(job.complaint);
        int status = 0;
        const int waited = exchange.timedOut ? -1 : WaitUntil(job.child, deadline, status);
        outcome.job = JobOfAnswer(exchange.answer);
        if (waited == -1) {
            StopProgram(job.child);
            if (!outcome.job.empty())
                CancelJob(outcome.job);
            outcome.code = SpoolerTimedOut;
            outcome.fault = PrintFault::NotResponding;
        } else {
            const int finished = waited != 0                                     ? waited
                                 : WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0
                                                                                 : SpoolerFailed;
            outcome.code = finished != 0 ? finished : exchange.written;
            if (finished == SpoolerFailed) {
                outcome.fault = PrintFault::SpoolerRefused;
                outcome.spoolerSays = ShownReply(FirstLine(exchange.complaint));
            }
        }
    }
    if (outcome.code != 0 && outcome.fault == PrintFault::None)
        outcome.fault = PrintFault::Other;
    if (outcome.code != 0)
        outcome.job.clear();
    ::sigaction(SIGPIPE, &previous, nullptr);
    return outcome;
}
