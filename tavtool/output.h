// Buffered output to a file descriptor, with the first write error kept.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "common/io_result.h"

// With no file descriptor (-1) everything is kept, for callers that want the text.
struct Output {
    static constexpr std::size_t BlockBytes = 64 * 1024;

    int fd = 1;
    std::unique_ptr<char[]> buffer;
    std::size_t used = 0;
    std::size_t capacity = 0;
    IoResult error = IoOk;

    explicit Output(int target = 1) : fd(target) { Grow(2 * BlockBytes); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    // What is left goes out; a failure then has no one to hear it.
    ~Output() { [[maybe_unused]] IoResult flushed = Flush(); }

    // Room for at least size more bytes at Cursor(); written bytes are kept with Advance.
    char* Room(std::size_t size) {
        if (used + size > capacity) {
            if (fd >= 0 && used > 0)
                Drain();
            if (used + size > capacity)
                Grow(std::max(2 * capacity, used + size));
        }
        return buffer.get() + used;
    }
    void Advance(const char* end) {
        used = std::size_t(end - buffer.get());
        if (used >= BlockBytes && fd >= 0)
            Drain();
    }
    // Writes what is kept; a failure stays in error, for Flush at the end to report.
    void Drain() { [[maybe_unused]] IoResult kept = Flush(); }

    void Put(std::string_view text) {
        if (text.empty())
            return;
        char* at = Room(text.size());
        std::memcpy(at, text.data(), text.size());
        Advance(at + text.size());
    }
    void Put(char c) {
        char* at = Room(1);
        *at = c;
        Advance(at + 1);
    }
    void PutNumber(long long value) {
        char* at = Room(24);
        Advance(std::to_chars(at, at + 24, value).ptr);
    }
    // What is kept and not yet written.
    std::string_view Text() const { return {buffer.get(), used}; }
    // Writes what is kept; the first error, or 0.
    IoResult Flush();

  private:
    void Grow(std::size_t size);
};

// std::cout and std::cerr, where the argument library prints help and errors, written the way
// Output writes (on a Windows console, as characters); called once at the start.
void RouteStandardStreams();
