// Shared fixture for the tests that build base files record by record, and what the
// screen showed while a message was up.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/base_record.h"
#include "common/cp866.h"
#include "database/base_file.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "shell/exam_state.h"
#include "tests/support/base_changes.h"

namespace base_fixture {

using base_changes::DeleteRecord;
using base_changes::RewriteInfo;

inline BaseRecord LiveRecord(int i) {
    BaseRecord record;
    record.date.Assign("94/03/11");
    record.surname.Assign(std::string("ИВАНОВ А Н"_cp) + std::to_string(i));
    record.sex = 0x8C;
    record.age = uint8_t(20 + i % 50);
    record.info.Assign("info " + std::to_string(i));
    for (std::size_t k = 0; k < record.counts.size(); ++k)
        record.counts[k] = int16_t((i + int(k)) % 7);
    return record;
}

inline BaseRecord FreeRecord(int i) {
    BaseRecord record = LiveRecord(i);
    record.date.Assign(FreeSlotMark);
    return record;
}

inline std::string Bytes(const BaseRecord& record) {
    BaseRecordBytes bytes = EncodeBaseRecord(record);
    return std::string(bytes.begin(), bytes.end());
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Live records 0..live-1, then free slots, then trailing bytes that make no record.
inline std::string BaseImage(int live, int free, std::size_t trailing = 0) {
    std::string image;
    for (int i = 0; i < live; ++i)
        image += Bytes(LiveRecord(i));
    for (int i = 0; i < free; ++i)
        image += Bytes(FreeRecord(100 + i));
    image += std::string(trailing, '\x5A');
    return image;
}

inline std::string RecordAt(const std::string& image, int n) {
    return image.substr(std::size_t(n) * BaseRecordSize, BaseRecordSize);
}

inline bool FreeAt(const std::string& image, int n) {
    return image.substr(std::size_t(n) * BaseRecordSize, 9) == "\x08"
                                                               "99999999";
}

// The examination that the store writes.
inline void PrepareExamination() {
    ExamState.Current = LiveRecord(77);
    ExamState.Current.surname.Assign("ПЕТРОВ И И"_cp);
    for (std::size_t k = 0; k < ExamState.Counts.size(); ++k)
        ExamState.Counts[k] = int16_t(k % 4);
    ExamState.SubjectEntered = ExamState.ResultsReady = ExamState.ResultsUnsaved = true;
}

inline BaseRecord StoredExamination() {
    BaseRecord record = ExamState.Current;
    record.counts = ExamState.Counts;
    return record;
}

inline std::vector<std::string>& TimedMessages() {
    static std::vector<std::string> shown;
    return shown;
}

// Records row 12 (the message box's text row) whenever a one-second message is up.
inline void WatchTimedMessages() {
    TimedMessages().clear();
    static void (*sleep)(int) = nullptr;
    sleep = Machine.sleep;
    Machine.sleep = [](int ms) {
        if (ms == 1000)
            TimedMessages().push_back(ScreenRowText(12));
        sleep(ms);
    };
}

// Row 12 of the last screen that waited for a key.
inline std::string LastWaitRow(int row = 12) {
    if (HeadlessScreensSeen() == 0)
        return {};
    HeadlessRecallScreen(HeadlessScreensSeen() - 1);
    return ScreenRowText(row);
}

// Whether any screen that waited for a key showed the text.
inline bool SeenOnAnyScreen(const std::string& text) {
    for (std::size_t i = 0; i < HeadlessScreensSeen(); ++i) {
        HeadlessRecallScreen(i);
        if (ScreenText().find(text) != std::string::npos)
            return true;
    }
    return false;
}

class BaseFileTest : public testing::Test {
  protected:
    void SetUp() override {
        [[maybe_unused]] IoResult closed = CloseBaseFile(ShellBase);
        ExamState = ExamStateRecord{};
        WatchTimedMessages();
    }
    void TearDown() override { EXPECT_EQ(IoOk, CloseBaseFile(ShellBase)); }
};

} // namespace base_fixture
