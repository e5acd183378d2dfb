// pvlk_feedservice: our local market-data service for the two clients.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#ifndef _WIN32
#include <pthread.h>
#endif

#include "feed_service.h"

namespace {

// Printed with exit status 2 whenever an argument is not one of the known flags.
void Usage() {
    std::fprintf(stderr,
                 "usage: pvlk_feedservice [--config FILE] [--scenario FILE] [--start \"YYYY-MM-DD HH:MM:SS\"]\n"
                 "                        [--speed X] [--bar-data-port N] [--streaming-port N]\n"
                 "                        [--control-port N] [--user NAME:PASSWORD] [--no-streaming]\n"
                 "                        [--update-rate X] [--no-update-log] [--burst-folder DIR]\n"
                 "                        [--burst-symbol SYMBOL] [--quiet]\n");
}

#ifdef _WIN32
std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop = true; }
#endif

}  // namespace

int main(int argc, char** argv) {
#ifndef _WIN32
    // The service's threads inherit this mask: only the main thread takes the
    // stop signals, and it sleeps in sigwait until one comes.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
#endif
    ServiceConfig config;
    // The default simulated start; a later --start or a config file's start line replaces it.
    ParseSimDateTime("2026-12-14 10:30:00", &config.start);
    // The service echoes its log to stdout unless --quiet turns it off.
    config.echoLog = true;
    std::string scenario, error;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the flag's value by advancing i past it, so the loop resumes after the pair; a
        // flag at the end of argv exits with status 2.
        auto next = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", what);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--config") {
            // The arguments apply strictly in order, so settings in a config file override flags
            // before --config and are overridden by flags after it.
            if (!ReadServiceConfig(next("--config"), &config, &error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 2;
            }
        } else if (a == "--scenario") {
            scenario = next("--scenario");
        } else if (a == "--start") {
            if (!ParseSimDateTime(next("--start"), &config.start)) {
                std::fprintf(stderr, "bad --start\n");
                return 2;
            }
        } else if (a == "--speed") {
            config.speed = std::atof(next("--speed"));
        } else if (a == "--bar-data-port") {
            config.barDataPort = std::atoi(next("--bar-data-port"));
        } else if (a == "--streaming-port") {
            config.streamingPort = std::atoi(next("--streaming-port"));
        } else if (a == "--control-port") {
            config.controlPort = std::atoi(next("--control-port"));
        } else if (a == "--user") {
            std::string u = next("--user");
            // Splits at the first colon, so "ann:a:b" gives user "ann" with password "a:b"; a
            // leading colon is rejected as an empty name.
            size_t colon = u.find(':');
            if (colon == std::string::npos || colon == 0) {
                std::fprintf(stderr, "--user takes NAME:PASSWORD\n");
                return 2;
            }
            config.users[u.substr(0, colon)] = u.substr(colon + 1);
        } else if (a == "--no-streaming") {
            config.streaming = false;
        } else if (a == "--update-rate") {
            config.updateRate = std::atof(next("--update-rate"));
            // Written as a negated range test so that a NaN from atof is also rejected, along with
            // values such as -1 or 20000.
            if (!(config.updateRate >= 0 && config.updateRate <= 10000)) {
                std::fprintf(stderr, "--update-rate takes 0 to 10000 updates a second\n");
                return 2;
            }
        } else if (a == "--no-update-log") {
            config.logUpdates = false;
        } else if (a == "--burst-folder") {
            config.burstFolder = next("--burst-folder");
        } else if (a == "--burst-symbol") {
            config.burstSymbol = next("--burst-symbol");
        } else if (a == "--quiet") {
            config.echoLog = false;
        } else {
            Usage();
            return 2;
        }
    }
    FeedService service(config);
    if (!service.Start(&error)) {
        std::fprintf(stderr, "pvlk_feedservice: %s\n", error.c_str());
        return 1;
    }
    // The scenario starts only once the service is listening; if it cannot run, the started
    // service is stopped before exiting.
    if (!scenario.empty() && !service.RunScenarioFile(scenario, &error)) {
        std::fprintf(stderr, "pvlk_feedservice: %s\n", error.c_str());
        service.Stop();
        return 2;
    }
    // Reported after Start, so a port configured as 0 shows the free port that was actually
    // picked; the temporary string behind c_str lives until the end of this statement.
    std::fprintf(
        stderr, "pvlk_feedservice: bar data on 127.0.0.1:%d, streaming on 127.0.0.1:%d%s\n", service.BarDataPort(),
        service.StreamingPort(),
        service.ControlPort() >= 0 ? (", control on 127.0.0.1:" + std::to_string(service.ControlPort())).c_str() : "");
#ifdef _WIN32
    // Windows has no sigwait, so the handlers only set a flag, and the loop below checks it every
    // 200 ms.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(200));
#else
    int received = 0;
    // Blocks until SIGINT or SIGTERM arrives; the mask set at the top keeps the service's threads
    // from taking them.
    sigwait(&stopSignals, &received);
#endif
    // Reached on either platform only after a stop signal.
    service.Stop();
    return 0;
}
