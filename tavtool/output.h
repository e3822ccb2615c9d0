// Buffered output to a file descriptor, with the first write error kept.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

#include "common/io_result.h"

// With no file descriptor (-1) everything stays in pending, for callers that want the text.
struct Output {
    int fd = 1;
    std::string pending;
    IoResult error = IoOk;

    explicit Output(int target = 1) : fd(target) { pending.reserve(BlockBytes * 2); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() { Flush(); }

    static constexpr std::size_t BlockBytes = 64 * 1024;

    void Put(std::string_view text) {
        pending.append(text);
        if (pending.size() >= BlockBytes && fd >= 0)
            Flush();
    }
    void Put(char c) {
        pending.push_back(c);
        if (pending.size() >= BlockBytes && fd >= 0)
            Flush();
    }
    void PutNumber(long long value) {
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        Put(std::string_view(digits, std::size_t(end - digits)));
    }
    // Writes what is pending; the first error, or 0.
    IoResult Flush();
};
