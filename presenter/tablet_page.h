// The pages the tablet mode serves: the test itself and the refusals, in UTF-8.
#pragma once

#include <string>
#include <string_view>

// The test's page: the series grid, the labels, the ДАЛЕЕ button, the instruction and the
// reminder, with the script that talks to mab over the paths below the page's own.
std::string TabletTestPage();
// A page that only says the given CP866 text.
std::string TabletMessagePage(std::string_view cp866);
