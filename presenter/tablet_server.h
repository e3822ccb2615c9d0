// mab --tablet: the test served to the browser of one tablet on the practice's network.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "presenter/presenter.h"

// Without a word from the tablet for this long, the test is given up.
inline constexpr std::chrono::minutes TabletGiveUpAfter{10};

struct TabletListen {
    std::string address; // dotted IPv4
    int port = 0;        // 0: any free one
};

// "ADDRESS:PORT" with a dotted IPv4 address and a port of 0 to 65535; false otherwise.
bool ParseTabletListen(std::string_view text, TabletListen& listen);
// The machine's first IPv4 address that is not a loopback one; empty when there is none.
std::string FirstNetworkAddress();

// Serves the test on the address: the address with its one-time code goes out as the
// first line of the standard output ("http://ADDRESS:PORT/CODE/"); a line on the standard
// input is the examiner's stop. Returns when the test ends; nothing is served after it.
PresenterOutcome RunTabletTest(const TabletListen& listen);
