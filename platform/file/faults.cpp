// The fault seam of the file layer; it takes effect only in a build with TAV_FILE_FAULTS.
#include "platform/file_faults.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <thread>
#include <utility>

namespace {

struct {
    int countdown = 0;
    int failing = 0;
    IoResult code = IoOk;
    bool onlyOne = false;
    FileOperation only = FileOperation::Open;
    int counted = 0;
    bool taken = false;
    int killCountdown = 0;
} seam = {};

struct ArmedAim {
    FileFaultAim aim;
    IoResult code = IoOk;
    int countdown = 0; // matching operations still to pass; 0 once taken
};
// Never destroyed, like the names below: static objects may close files after this file's
// statics end.
std::vector<ArmedAim>& Aims() {
    static auto* aims = new std::vector<ArmedAim>;
    return *aims;
}

// The names of open handles.
std::map<intptr_t, std::string>& HandleNames() {
    static auto* names = new std::map<intptr_t, std::string>;
    return *names;
}

[[maybe_unused]] bool Matches(const FileFaultAim& aim, FileOperation operation,
                              const std::string& name, std::optional<FileAccess> access) {
    if (aim.operation != operation || !name.ends_with(aim.nameEnd))
        return false;
    return !aim.access || aim.access == access;
}

} // namespace

#ifdef TAV_FILE_FAULTS
namespace {

// TAV_FILE_SLOW_MS=n slows every operation of the test build by up to n milliseconds at
// random, so that programs working on one file at once meet in every order.
void SlowDownAtRandom() {
    static const int slowest = [] {
        const char* value = std::getenv("TAV_FILE_SLOW_MS");
        return value != nullptr ? int(std::strtol(value, nullptr, 10)) : 0;
    }();
    if (slowest <= 0)
        return;
    static std::minstd_rand random{std::random_device{}()};
    std::this_thread::sleep_for(
        std::chrono::microseconds(random() % (unsigned(slowest) * 1000u + 1u)));
}

// TAV_FILE_PAUSE_AT=flush:END[,END...] with TAV_FILE_PAUSE_FILE=PATH: before its first flush of
// a file whose name ends in one of the ENDs the program makes PATH and waits while it exists,
// so that a test can act at that exact step and then let it go on by removing PATH.
void PauseWhereAsked([[maybe_unused]] FileOperation operation,
                     [[maybe_unused]] const std::string& name) {
    static const std::vector<std::string> nameEnds = [] {
        const char* value = std::getenv("TAV_FILE_PAUSE_AT");
        std::string asked = value != nullptr ? value : "";
        std::vector<std::string> ends;
        if (!asked.starts_with("flush:") || std::getenv("TAV_FILE_PAUSE_FILE") == nullptr)
            return ends;
        asked.erase(0, 6);
        for (std::size_t from = 0; from <= asked.size();) {
            const std::size_t comma = std::min(asked.find(',', from), asked.size());
            if (comma > from)
                ends.push_back(asked.substr(from, comma - from));
            from = comma + 1;
        }
        return ends;
    }();
    static bool paused = false;
    if (paused || operation != FileOperation::Flush ||
        std::none_of(nameEnds.begin(), nameEnds.end(),
                     [&name](const std::string& end) { return name.ends_with(end); }))
        return;
    paused = true;
    const std::filesystem::path marker = std::getenv("TAV_FILE_PAUSE_FILE");
    if (std::FILE* made = std::fopen(marker.c_str(), "w"); made != nullptr)
        (void)std::fclose(made);
    std::error_code error;
    while (std::filesystem::exists(marker, error))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

} // namespace
#endif

IoResult TakeFileFault(FileOperation operation) {
    return TakeFileFault(operation, std::string());
}

IoResult TakeFileFault([[maybe_unused]] FileOperation operation,
                       [[maybe_unused]] const std::string& name,
                       [[maybe_unused]] std::optional<FileAccess> access) {
#ifdef TAV_FILE_FAULTS
    SlowDownAtRandom();
    PauseWhereAsked(operation, name);
    // Every aim that matches counts the operation; the first one due fails it.
    IoResult aimed = IoOk;
    for (ArmedAim& armed : Aims())
        if (armed.countdown > 0 && Matches(armed.aim, operation, name, access) &&
            --armed.countdown == 0 && aimed == IoOk)
            aimed = armed.code;
    if (aimed != IoOk) {
        ++seam.counted;
        return aimed;
    }
    ++seam.counted;
    if (seam.killCountdown > 0 && --seam.killCountdown == 0)
        return FileKillDue;
    if (seam.onlyOne && operation != seam.only)
        return IoOk;
    if (seam.countdown > 0 && --seam.countdown == 0) {
        seam.taken = true;
        if (--seam.failing > 0)
            seam.countdown = 1;
        return seam.code;
    }
#endif
    return IoOk;
}

void NoteFileHandleName([[maybe_unused]] intptr_t handle,
                        [[maybe_unused]] const std::string& name) {
#ifdef TAV_FILE_FAULTS
    HandleNames()[handle] = name;
#endif
}

std::string FileHandleName(intptr_t handle) {
    const auto& names = HandleNames();
    auto found = names.find(handle);
    return found != names.end() ? found->second : std::string();
}

void ForgetFileHandleName(intptr_t handle) {
    HandleNames().erase(handle);
}

FileFaultAim AtLock() {
    return {FileOperation::Lock, {}, std::nullopt};
}

FileFaultAim AtNameCheck(const std::string& name) {
    return {FileOperation::Open, name, FileAccess::Read};
}

FileFaultAim AtNewFile() {
    return {FileOperation::Open, {}, FileAccess::MakeNew};
}

FileFaultAim AtRename() {
    return {FileOperation::Rename, {}, std::nullopt};
}

FileFaultAim AtReopen(const std::string& name) {
    return {FileOperation::Open, name, FileAccess::Update};
}

void InjectFileFaultAt(FileFaultAim aim, IoResult code) {
    const int nth = std::max(aim.nth, 1);
    Aims().push_back({std::move(aim), code, nth});
    seam.counted = 0;
    seam.taken = false;
}

void InjectFileFault(int n, IoResult code, int count) {
    Aims().clear();
    seam.countdown = n > 0 ? n : 0;
    seam.failing = count;
    seam.code = code;
    seam.counted = 0;
    seam.taken = false;
    seam.onlyOne = false;
}

void InjectFileFaultOn(FileOperation operation, int n, IoResult code) {
    InjectFileFault(n, code);
    seam.onlyOne = true;
    seam.only = operation;
}

void KillAtFileOperation(int n) {
    seam.killCountdown = n > 0 ? n : 0;
}

void DieAtFileOperation() {
    // raise() fails only for a number that is no signal (Windows has no SIGKILL); abort()
    // makes sure of the end.
#ifdef SIGKILL
    (void)std::raise(SIGKILL);
#endif
    std::abort();
}

std::size_t BytesBeforeWriteFault(IoResult fault, int64_t offset, std::size_t size) {
    if (fault != FileKillDue)
        return size / 2;
    constexpr int64_t Page = 4096;
    const int64_t edge = (offset / Page + 1) * Page;
    return edge < offset + int64_t(size) ? std::size_t(edge - offset) : 0;
}

namespace {

std::vector<std::string> forcedSuffixes;

} // namespace

void ForceTemporarySuffixes(std::vector<std::string> suffixes) {
    forcedSuffixes = std::move(suffixes);
}

std::string TakeForcedTemporarySuffix() {
#ifndef TAV_FILE_FAULTS
    forcedSuffixes.clear();
#endif
    if (forcedSuffixes.empty())
        return {};
    std::string suffix = forcedSuffixes.front();
    forcedSuffixes.erase(forcedSuffixes.begin());
    return suffix;
}

int FileOperationsCounted() {
    return seam.counted;
}

bool FileFaultTaken() {
    if (!Aims().empty())
        return std::ranges::all_of(Aims(), [](const ArmedAim& a) { return a.countdown == 0; });
    return seam.taken;
}

bool FileFaultSeamBuilt() {
#ifdef TAV_FILE_FAULTS
    return true;
#else
    return false;
#endif
}
