// What the browser tests share: keys, a database written record by record, the run of the
// browser over typed batches, and the list as the screen shows it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "browser/browse_base.h"
#include "platform/keyboard.h"
#include "shell/current_examination.h"
#include "tests/support/base_fixture.h"
#include "tests/support/system_calls.h"
#include "textui/window_stack.h"

namespace browser_test {

using namespace base_fixture;

const std::string Up = ExtendedKey(ScanCode::Up);
const std::string Down = ExtendedKey(ScanCode::Down);
const std::string PgUp = ExtendedKey(ScanCode::PgUp);
const std::string PgDn = ExtendedKey(ScanCode::PgDn);
const std::string Home = ExtendedKey(ScanCode::Home);
const std::string End = ExtendedKey(ScanCode::End);
const std::string Ins = ExtendedKey(ScanCode::Ins);
const std::string Del = ExtendedKey(ScanCode::Del);
const std::string F1 = ExtendedKey(ScanCode::F1);
const std::string Esc = "\x1b";
const std::string Enter = "\r";

inline std::string Image(const std::vector<BaseRecord>& records) {
    std::string image;
    for (const BaseRecord& record : records)
        image += Bytes(record);
    return image;
}

inline std::vector<BaseRecord> LiveRecords(int count) {
    std::vector<BaseRecord> records;
    for (int i = 0; i < count; ++i)
        records.push_back(LiveRecord(i));
    return records;
}

// A record of the given subject (UTF-8) with main-round pairs for h..m.
inline BaseRecord SubjectRecord(std::string_view surname,
                                const std::vector<std::pair<int, int>>& pairs = {}) {
    BaseRecord record = LiveRecord(0);
    record.surname.Assign(Utf8ToCp866(surname));
    for (std::size_t f = 0; f < pairs.size(); ++f) {
        record.counts[2 * f] = int16_t(pairs[f].first);
        record.counts[2 * f + 1] = int16_t(pairs[f].second);
    }
    return record;
}

// Each batch is typed when the program next waits for a key.
inline void Browse(const std::vector<std::string>& batches, SheetPrinter printSheet = nullptr) {
    for (const std::string& keys : batches)
        HeadlessType(keys);
    // The shell's own item 7, or the browser with a print action of the test's.
    if (printSheet == nullptr)
        BrowseStoredExaminations();
    else
        BrowseBase(ShellBase, {.printSheet = printSheet});
    EXPECT_TRUE(WindowStack == nullptr);
    EXPECT_TRUE(HeadlessScriptExhausted());
}

// The list's row r (1..18): screen row 3 + r, the row text from screen column 2.
inline std::string ListRow(int r) {
    return ScreenSlice(2, 78, 3 + r);
}

inline constexpr uint8_t CursorAttr = 0x1E;
inline constexpr uint8_t RowAttr = 0x3F;

// The highlighted row of the list, 0 when none.
inline int CursorRow() {
    for (int r = 1; r <= 18; ++r)
        if (AttrAt(2, 3 + r) == CursorAttr)
            return r;
    return 0;
}

// The number shown on the list's first row; 0 for a blank row.
inline int FirstRowNumber() {
    return int(std::strtol(ScreenSlice(2, 5, 4).c_str(), nullptr, 10));
}

// A capturing lp first on PATH; PATH comes back when the test ends.
class BrowserTest : public BaseFileTest {
  protected:
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    void TearDown() override {
        SetEnvironment("PATH", savedPath);
        BaseFileTest::TearDown();
    }
    void CapturingLp() {
        namespace fs = std::filesystem;
        fs::create_directory("bin");
        WriteFile("bin/lp", "#!/bin/sh\ncat >> lp-received\n");
        fs::permissions("bin/lp", fs::perms::owner_all);
        SetEnvironment("PATH", (fs::current_path() / "bin").string() + ":" + savedPath);
    }
};

} // namespace browser_test
