// What every whole-client test needs before the client starts: a folder of
// its own as the current folder with a login file in it, and the feed service
// in this process on the real ports, with a still clock and no automatic
// updates (the test sends each trade). A derived fixture makes the client
// (in this process, or the program itself as a child process) and closes it
// in EndClient, which runs before the service stops.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "feed_service.h"
#include "file_names.h"
#include "login_file_win.h"
#include "temp_folder.h"
#include "winharness.h"

namespace win_test {

class WholeClientFixture : public winharness::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        folder_ = std::make_unique<TempFolder>(FolderPrefix(), TempFolder::Enter::kYes);
        ASSERT_TRUE(folder_->entered());
        ASSERT_TRUE(FormatBounded(dir_, sizeof dir_, "%s", folder_->path().string().c_str()));
        ASSERT_TRUE(WriteLoginFile("trader", "pw 1"));

        ServiceConfig config;
        config.users["trader"] = "pw 1";
        config.streaming = false;
        ParseSimDateTime(StartTime(), &config.start);
        config.speed = 0;
        config.echoLog = std::getenv("PVLK_ECHO_SERVICE") != nullptr;  // for looking at a failure
        service_ = std::make_unique<FeedService>(config);
        std::string error;
        ASSERT_TRUE(service_->Start(&error)) << error;
    }

    void TearDown() override {
        EndClient();
        if (service_ != nullptr) service_->Stop();
        winharness::PumpPending();
        winharness::SetMessageFilter(nullptr);
        GuiTest::TearDown();
        folder_.reset();
    }

    virtual const char* StartTime() const { return "2026-12-14 10:31:45"; }
    // The test folder's name begins with this.
    virtual const char* FolderPrefix() const { return "pvlk_client"; }
    // Closes and drops the client, whatever state the test left it in.
    virtual void EndClient() {}

    // A path in the test's folder.
    std::string InFolder(const std::string& name) const { return std::string(dir_) + "\\" + name; }

    // A program built beside the test program.
    static std::string ProgramBesideTest(const char* exeName) {
        char exe[MAX_PATH];
        GetModuleFileNameA(nullptr, exe, MAX_PATH);
        std::string program(exe);
        return program.substr(0, program.find_last_of("\\/") + 1) + exeName;
    }

    // The top-level window of class className that belongs to process pid
    // (null while there is none).
    static HWND ProcessWindow(DWORD pid, const char* className) {
        for (HWND w = FindWindowA(className, nullptr); w != nullptr; w = FindWindowExA(nullptr, w, className, nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid) return w;
        }
        return nullptr;
    }

    // The test's folder, the current one while the test runs.
    std::unique_ptr<TempFolder> folder_;
    char dir_[MAX_PATH] = {};
    std::unique_ptr<FeedService> service_;
};

// A program started as a child process in the test's folder; ended by force
// when a test leaves it running.
class ChildProgram {
public:
    ChildProgram() = default;
    ~ChildProgram() { End(); }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool Start(const std::string& program, const char* commandLine, const char* folder) {
        std::string line = commandLine;
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        return CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &si, &pi_) !=
               0;
    }
    DWORD pid() const { return pi_.dwProcessId; }
    HANDLE process() const { return pi_.hProcess; }
    // True when it ended within ms; its exit code in *exitCode.
    bool WaitForExit(int ms, DWORD* exitCode) {
        if (pi_.hProcess == nullptr || WaitForSingleObject(pi_.hProcess, DWORD(ms)) != WAIT_OBJECT_0) return false;
        GetExitCodeProcess(pi_.hProcess, exitCode);
        return true;
    }
    void End() {
        if (pi_.hProcess == nullptr) return;
        DWORD code = 0;
        if (GetExitCodeProcess(pi_.hProcess, &code) && code == STILL_ACTIVE) {
            TerminateProcess(pi_.hProcess, 1);
            WaitForSingleObject(pi_.hProcess, 5000);
        }
        CloseHandle(pi_.hThread);
        CloseHandle(pi_.hProcess);
        pi_ = PROCESS_INFORMATION{};
    }

private:
    PROCESS_INFORMATION pi_ = {};
};

}  // namespace win_test
