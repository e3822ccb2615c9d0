// Whole-file reads and writes for tests that check the bytes a program leaves on disk.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// The temporary files a replacement left in folder (name.XXXXXXXX.new): none once it is done.
inline std::vector<std::string> LeftoverTemporaryFiles(const std::string& folder = ".") {
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".new")
            left.push_back(entry.path().filename().string());
    return left;
}
