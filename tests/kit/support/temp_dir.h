// A temporary directory for one test, removed with everything in it afterwards.
#pragma once

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include <utime.h>

namespace kvx::test {

class TempDir {
  public:
    TempDir() {
        static int serial = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("kvx_kit_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // A file of the given size, last changed on the given day (local time, noon).
    void File(const std::string& name, std::size_t bytes = 10, int year = 2020, int month = 1,
              int day = 1) const {
        std::ofstream(path_ / name, std::ios::binary) << std::string(bytes, 'x');
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = 12;
        t.tm_isdst = -1;
        std::time_t when = std::mktime(&t);
        utimbuf times{when, when};
        ::utime((path_ / name).c_str(), &times);
    }

  private:
    std::filesystem::path path_;
};

} // namespace kvx::test
