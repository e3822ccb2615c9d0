// The database file of one command, opened through the database's own reader.
#pragma once

#include <cstdint>
#include <string>

#include "common/base_record.h"
#include "common/io_result.h"
#include "database/base_file.h"

struct OpenedBase {
    BaseFile file;
    IoResult result = IoOk;
    // The last live record (-1 when none); a damaged file may hold free slots before it.
    int16_t last = -1;
    long long length = 0;
    // Whole records an index can name.
    int records = 0;

    explicit OpenedBase(const std::string& path);
    OpenedBase(const OpenedBase&) = delete;
    OpenedBase& operator=(const OpenedBase&) = delete;
    ~OpenedBase();
};
