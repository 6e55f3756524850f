#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Shared by the stand-in programs: options of the form "--name value", and waiting for SIGINT or SIGTERM.
namespace standin {

inline std::string Option(int argc, char** argv, const char* name, const std::string& def);

// True (after printing the usage) when the command line asks for help.
inline bool WantsHelp(int argc, char** argv, const char* usage) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("%s", usage);
            return true;
        }
    return false;
}

// A port number option; -1 when the text is not a port.
inline int PortOption(int argc, char** argv, const char* name, int def) {
    std::string text = Option(argc, argv, name, std::to_string(def));
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 0 || v > 65535) return -1;
    return static_cast<int>(v);
}

inline std::string Option(int argc, char** argv, const char* name, const std::string& def) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    return def;
}

// Blocked before any server thread starts, so that only sigwait sees them.
inline void BlockStopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

inline void WaitForStopSignal() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    int sig = 0;
    sigwait(&set, &sig);
}

inline bool WritePortFile(const std::string& path, unsigned port) {
    if (path.empty()) return true;
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    std::fprintf(f, "%u\n", port);
    return std::fclose(f) == 0;
}

}  // namespace standin
