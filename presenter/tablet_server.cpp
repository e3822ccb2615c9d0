// The tablet mode's HTTP server: one code, one device, the page, its portraits and the
// marks of each screen, judged by the tablet procedure; the main thread writes the counts
// and watches for the examiner's stop and for a tablet that is gone.
#include "presenter/tablet_server.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

#include <httplib.h>

#include "formats/choice_count_file.h"
#include "platform/file.h"
#include "platform/pcx.h"
#include "presenter/portrait_image.h"
#include "presenter/tablet_page.h"
#include "presenter/tablet_procedure.h"
#include "presenter/texts.h"

namespace {

using Clock = std::chrono::steady_clock;

inline constexpr int ServerThreads = 12; // more than a browser's connections to one host
inline constexpr int KeepAliveSeconds = 3;
inline constexpr std::size_t LargestRequest = 4096;
inline constexpr int WatchMs = 100;
inline constexpr const char* DeviceCookie = "tav_device";

// What the server's threads and the main thread share, under its lock.
struct TabletShared {
    std::mutex lock;
    std::string code;
    std::string device; // the tablet's cookie, empty until a device opens the code
    Clock::time_point lastContact = Clock::now();
    TabletProcedure procedure;
    bool portraitFailed = false;
};

std::string RandomHex(int bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::random_device source;
    std::string text;
    for (int i = 0; i < bytes; ++i) {
        const unsigned value = source() & 0xFFu;
        text += Digits[value >> 4];
        text += Digits[value & 0x0Fu];
    }
    return text;
}

// Equal in a time that does not tell where they differ.
bool SameSecret(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    unsigned difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= unsigned(uint8_t(a[i]) ^ uint8_t(b[i]));
    return difference == 0;
}

std::string CookieOf(const httplib::Request& request) {
    const std::string cookies = request.get_header_value("Cookie");
    const std::string name = std::string(DeviceCookie) + "=";
    for (std::size_t at = 0; at < cookies.size();) {
        std::size_t end = cookies.find(';', at);
        if (end == std::string::npos)
            end = cookies.size();
        std::string_view part(cookies.data() + at, end - at);
        while (!part.empty() && part.front() == ' ')
            part.remove_prefix(1);
        if (part.starts_with(name))
            return std::string(part.substr(name.size()));
        at = end + 1;
    }
    return {};
}

void Reply(httplib::Response& response, int status, const std::string& body, const char* type) {
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Referrer-Policy", "no-referrer");
    response.set_header("Content-Security-Policy",
                        "default-src 'none'; img-src 'self'; connect-src 'self'; "
                        "style-src 'unsafe-inline'; script-src 'unsafe-inline'");
    response.set_content(body, type);
}

void Refuse(httplib::Response& response, int status, std::string_view cp866) {
    Reply(response, status, TabletMessagePage(cp866), "text/html; charset=utf-8");
}

const char* RoundName(Round round) {
    return round == Round::Main ? "main" : "comparative";
}

// The current screen as the page draws it: the portraits ("SP", series and position
// digits) in the order shown and the marks mab keeps for them.
std::string ViewJson(const TabletProcedure& procedure) {
    if (TabletProcedureFinished(procedure))
        return R"({"state":"done"})";
    const int series = procedure.series;
    const RoundMarks& marks =
        procedure.round == Round::Main ? procedure.mainMarks : procedure.comparativeMarks;
    std::string portraits, kept;
    for (int position : ShownPositions(procedure)) {
        if (!portraits.empty())
            portraits += ',';
        portraits += '"' + std::to_string(series) + std::to_string(position + 1) + '"';
        kept += char('0' + int(marks[series - 1][position]));
    }
    return std::string(R"({"state":"series","round":")") + RoundName(procedure.round) +
           R"(","series":)" + std::to_string(series) + R"(,"portraits":[)" + portraits +
           R"(],"marks":")" + kept + R"("})";
}

const char* AnswerName(SeriesAnswer answer) {
    switch (answer) {
    case SeriesAnswer::Passed:
        return "passed";
    case SeriesAnswer::Rejected:
        return "rejected";
    case SeriesAnswer::NotShown:
        break;
    }
    return "stale";
}

bool ParseMarks(std::string_view text, std::vector<PortraitMark>& marks) {
    if (text.size() > SeriesPortraits)
        return false;
    for (char c : text) {
        if (c < '0' || c > '2')
            return false;
        marks.push_back(PortraitMark(c - '0'));
    }
    return true;
}

bool ParseNumber(std::string_view text, int& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The marks of one screen sent by the page, judged by the procedure.
void TakeSeries(TabletShared& shared, const httplib::Request& request,
                httplib::Response& response) {
    const std::string round = request.get_param_value("round");
    int series = 0;
    std::vector<PortraitMark> marks;
    std::lock_guard<std::mutex> held(shared.lock);
    SeriesAnswer answer = SeriesAnswer::NotShown;
    if ((round == "main" || round == "comparative") &&
        ParseNumber(request.get_param_value("series"), series) &&
        ParseMarks(request.get_param_value("marks"), marks))
        answer = SubmitTabletSeries(
            shared.procedure, round == "main" ? Round::Main : Round::Comparative, series, marks);
    Reply(response, 200,
          std::string(R"({"answer":")") + AnswerName(answer) + R"(","view":)" +
              ViewJson(shared.procedure) + "}",
          "application/json");
}

// "portrait/SP.png": one of the 48 portraits, read anew and converted.
void SendPortrait(TabletShared& shared, std::string_view name, httplib::Response& response) {
    if (name.size() != 6 || name.substr(2) != ".png" || name[0] < '1' ||
        name[0] > char('0' + SeriesCount) || name[1] < '1' ||
        name[1] > char('0' + SeriesPortraits)) {
        Refuse(response, 404, TabletWrongCode);
        return;
    }
    const int series = name[0] - '0', position = name[1] - '0';
    std::vector<uint8_t> png;
    // Under the shared lock, as every use of the file layer here (the main thread
    // writes the counts under it).
    std::lock_guard<std::mutex> held(shared.lock);
    if (int result = PortraitPng(series, position, png); result != PcxResult::Ok) {
        NotePortraitFailure(PortraitFileName(series, position), result);
        shared.portraitFailed = true;
        Refuse(response, 500, TabletReconnecting);
        return;
    }
    Reply(response, 200, std::string(png.begin(), png.end()), "image/png");
}

// Every request: the code first, then the device; the page claims the code for the first
// device that opens it.
void Answer(TabletShared& shared, const httplib::Request& request, httplib::Response& response) {
    const std::string& path = request.path;
    const std::string prefix = "/" + shared.code + "/";
    if (path.size() < prefix.size() || !SameSecret(path.substr(0, prefix.size()), prefix)) {
        Refuse(response, 403, TabletWrongCode);
        return;
    }
    const std::string_view rest = std::string_view(path).substr(prefix.size());
    const std::string cookie = CookieOf(request);
    {
        std::lock_guard<std::mutex> held(shared.lock);
        const bool page = rest.empty() && request.method == "GET";
        if (shared.device.empty() && page) {
            // Kept across a restart of the browser, so the tablet can come back to the test.
            shared.device = RandomHex(16);
            response.set_header("Set-Cookie",
                                std::string(DeviceCookie) + "=" + shared.device +
                                    "; Path=/; Max-Age=43200; HttpOnly; SameSite=Strict");
        } else if (shared.device.empty() || !SameSecret(cookie, shared.device)) {
            Refuse(response, 409, TabletOtherDevice);
            return;
        }
        shared.lastContact = Clock::now();
    }
    if (rest.empty() && request.method == "GET")
        Reply(response, 200, TabletTestPage(), "text/html; charset=utf-8");
    else if (rest == "state" && request.method == "GET") {
        std::lock_guard<std::mutex> held(shared.lock);
        Reply(response, 200, ViewJson(shared.procedure), "application/json");
    } else if (rest == "series" && request.method == "POST")
        TakeSeries(shared, request, response);
    else if (rest.starts_with("portrait/") && request.method == "GET")
        SendPortrait(shared, rest.substr(9), response);
    else
        Refuse(response, 404, TabletWrongCode);
}

// Every portrait read and decoded before the first series, as the screen would show it.
bool AllPortraitsReadable() {
    std::vector<uint8_t> png;
    for (int series = 1; series <= SeriesCount; ++series)
        for (int position = 1; position <= SeriesPortraits; ++position)
            if (int result = PortraitPng(series, position, png); result != PcxResult::Ok) {
                NotePortraitFailure(PortraitFileName(series, position), result);
                return false;
            }
    return true;
}

// A line on the standard input is the examiner's stop, and so is the end of a pipe there
// (the program that started mab is gone); the end of any other input only ends the watch.
struct StopWatch {
    bool watching = true;
};

// Waits up to waitMs for it: the main thread's only pause.
bool StopLineCame(StopWatch& watch, int waitMs) {
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, watch.watching ? 1 : 0, waitMs) <= 0 || !watch.watching)
        return false;
    char buffer[256];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
        watch.watching = false;
        struct stat kind = {};
        return got == 0 && ::fstat(STDIN_FILENO, &kind) == 0 && S_ISFIFO(kind.st_mode);
    }
    return std::string_view(buffer, std::size_t(got)).find('\n') != std::string_view::npos;
}

PresenterOutcome Outcome(PresenterEnd end, IoResult error = IoOk) {
    PresenterOutcome outcome;
    outcome.end = end;
    outcome.fileError = error;
    return outcome;
}

// The test from its first series on: the counts written as the rounds end.
PresenterOutcome ServeUntilEnd(TabletShared& shared, ChoiceCountFile& file) {
    StopWatch watch;
    ChoiceCounts counts = {};
    bool mainWritten = false;
    std::unique_lock<std::mutex> held(shared.lock);
    for (;;) {
        if (shared.portraitFailed)
            return PortraitFailureOutcome();
        if (!mainWritten && TabletMainRoundDone(shared.procedure)) {
            CountTabletMainRound(shared.procedure, counts);
            if (IoResult written = WriteMainRoundCounts(file, counts); written != IoOk)
                return Outcome(PresenterEnd::FileError, written);
            mainWritten = true;
        }
        if (TabletProcedureFinished(shared.procedure)) {
            CountTabletComparativeRound(shared.procedure, counts);
            if (IoResult written = WriteComparativeCounts(file, counts); written != IoOk)
                return Outcome(PresenterEnd::FileError, written);
            return Outcome(PresenterEnd::Finished);
        }
        if (!shared.device.empty() && Clock::now() - shared.lastContact > TabletGiveUpAfter)
            return Outcome(PresenterEnd::TabletLost);
        held.unlock();
        const bool stop = StopLineCame(watch, WatchMs);
        held.lock();
        if (stop)
            return Outcome(PresenterEnd::ExaminerStop);
    }
}

} // namespace

bool ParseTabletListen(std::string_view text, TabletListen& listen) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos)
        return false;
    const std::string address(text.substr(0, colon));
    in_addr parsed = {};
    int port = -1;
    if (::inet_pton(AF_INET, address.c_str(), &parsed) != 1 ||
        !ParseNumber(text.substr(colon + 1), port) || port < 0 || port > 65535)
        return false;
    listen.address = address;
    listen.port = port;
    return true;
}

std::string FirstNetworkAddress() {
    ifaddrs* all = nullptr;
    if (::getifaddrs(&all) != 0)
        return {};
    std::string found;
    for (ifaddrs* one = all; one != nullptr && found.empty(); one = one->ifa_next) {
        if (one->ifa_addr == nullptr || one->ifa_addr->sa_family != AF_INET ||
            (one->ifa_flags & IFF_LOOPBACK) != 0 || (one->ifa_flags & IFF_UP) == 0)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(one->ifa_addr);
        if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr)
            found = text;
    }
    ::freeifaddrs(all);
    return found;
}

PresenterOutcome RunTabletTest(const TabletListen& listen) {
    ForgetPortraitFailure();
    if (!AllPortraitsReadable())
        return PortraitFailureOutcome();
    // A tablet that goes away mid-answer must not end the program.
    (void)std::signal(SIGPIPE, SIG_IGN);

    TabletShared shared;
    shared.code = RandomHex(8);
    StartTabletProcedure(shared.procedure);
    httplib::Server server;
    server.new_task_queue = [] { return new httplib::ThreadPool(ServerThreads); };
    server.set_keep_alive_timeout(KeepAliveSeconds);
    server.set_payload_max_length(LargestRequest);
    auto answer = [&shared](const httplib::Request& request, httplib::Response& response) {
        Answer(shared, request, response);
    };
    server.Get(".*", answer);
    server.Post(".*", answer);
    int port = listen.port;
    if (port == 0)
        port = server.bind_to_any_port(listen.address);
    else if (!server.bind_to_port(listen.address, port))
        port = -1;
    if (port <= 0)
        return Outcome(PresenterEnd::NoListen);

    ChoiceCountFile file;
    if (IoResult created = CreateChoiceCountFile(file); created != IoOk)
        return Outcome(PresenterEnd::FileError, created);
    const std::string address =
        "http://" + listen.address + ":" + std::to_string(port) + "/" + shared.code + "/";
    (void)std::fputs((address + "\n").c_str(), stdout);
    (void)std::fflush(stdout);

    std::atomic<bool> served = false;
    std::thread serving([&server, &served] {
        server.listen_after_bind();
        served = true;
    });
    // Stopping works only on a server that has begun to listen.
    while (!server.is_running() && !served)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    PresenterOutcome outcome = ServeUntilEnd(shared, file);
    server.stop();
    serving.join();
    if (outcome.end != PresenterEnd::Finished && outcome.end != PresenterEnd::FileError)
        [[maybe_unused]]
        IoResult closed = CloseFile(file.file);
    // A tablet given up leaves no counts at all.
    if (outcome.end == PresenterEnd::TabletLost) [[maybe_unused]]
        IoResult removed = RemoveFile(ChoiceCountFileName);
    return outcome;
}
