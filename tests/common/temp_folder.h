// A folder of its own under the temp folder for one test: made empty at the
// start, made the current folder when asked (the previous one comes back at
// the end), and removed with everything in it at the end. The name carries
// the test's name and a random number, so parallel test programs and two
// checkouts never share a folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

class TempFolder {
public:
    enum class Enter { kNo, kYes };

    explicit TempFolder(const std::string& name, Enter enter = Enter::kNo) {
        path_ = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(std::random_device{}()));
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::create_directories(path_, ec);
        if (enter == Enter::kYes) {
            previous_ = std::filesystem::current_path(ec);
            std::filesystem::current_path(path_, ec);
            entered_ = !ec;
        }
    }
    ~TempFolder() {
        std::error_code ec;
        if (entered_) std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder with its separator at the end, as the programs' base folders.
    std::string base() const { return (path_ / "").string(); }
    bool entered() const { return entered_; }

    // Writes a file below the folder (its folders made as needed).
    std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path p = path_ / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
    bool entered_ = false;
};
