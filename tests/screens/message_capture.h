// Records the texts of the "ВНИМАНИЕ!" boxes the code under test shows on the headless screen.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/machine.h"

struct MessageCapture {
    std::vector<std::string> messages;

    MessageCapture() {
        Active() = this;
        Machine.present = [] {
            if (Active())
                Active()->Look();
        };
    }
    ~MessageCapture() { Active() = nullptr; }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    // A box that waits no key stays one second: one "sleep 1000" per box.
    int BoxesShown() const {
        const auto& log = HeadlessSoundLog();
        return int(std::count(log.begin(), log.end(), "sleep 1000"));
    }

  private:
    static MessageCapture*& Active() {
        static MessageCapture* active = nullptr;
        return active;
    }

    // The box's title is on row 10 and its text on row 12, between the frame's sides.
    void Look() {
        if (ScreenRowText(10).find("ВНИМАНИЕ!") == std::string::npos)
            return;
        std::string text = Inside(ScreenRowText(12));
        if (messages.empty() || messages.back() != text)
            messages.push_back(text);
    }

    static std::string Inside(std::string row) {
        auto notSpace = [](char c) { return c != ' '; };
        row.erase(row.begin(), std::find_if(row.begin(), row.end(), notSpace));
        row.erase(std::find_if(row.rbegin(), row.rend(), notSpace).base(), row.end());
        // Strip one frame character (a multibyte UTF-8 sequence) and the blank beside it.
        auto dropFrame = [](std::string& s, bool front) {
            if (s.empty() || static_cast<unsigned char>(front ? s.front() : s.back()) < 0x80)
                return;
            if (front) {
                std::size_t n = 1;
                while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
                    ++n;
                s.erase(0, n);
            } else {
                std::size_t n = s.size() - 1;
                while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
                    --n;
                s.erase(n);
            }
        };
        dropFrame(row, true);
        dropFrame(row, false);
        row.erase(row.begin(), std::find_if(row.begin(), row.end(), notSpace));
        row.erase(std::find_if(row.rbegin(), row.rend(), notSpace).base(), row.end());
        return row;
    }
};
