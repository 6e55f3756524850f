#pragma once

#include <string>
#include <vector>

#include "app/bridge/NSocialBase.h"

namespace testsupport {

// The social log-in and the games service as the application delegate sees them, recorded.
class RecordingFacebook : public NFacebook {
public:
    std::vector<std::string> calls;
    bool takesUrls = false;
    bool OpenURL(const char* url, const char* source, const char* annotation) override {
        calls.push_back(std::string("OpenURL ") + url);
        return takesUrls;
    }
    void applicationWillTerminate() override { calls.push_back("applicationWillTerminate"); }
};

class RecordingGooglePlus : public NGooglePlus {
public:
    std::vector<std::string> calls;
    bool OpenURL(const char* url, const char* source, const char* annotation) override {
        calls.push_back(std::string("OpenURL ") + url);
        return true;
    }
};

}  // namespace testsupport
