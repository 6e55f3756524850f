// Starts transfers and leaves main at once, while the transfer worker is still failing them and handing
// their completions to the main queue. The exit test runs it many times: it must always exit cleanly.
// With "sound" it instead leaves main while a looping sound plays on a device, and checks at the very end
// that the device was closed before the process took down what it mixes.
#include <SDL.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/HttpClient.h"
#include "net/NHttpConnector.h"

namespace {

// A loopback port that nobody listens on: every transfer to it fails at once.
int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(a);
    int port = 1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

// Half a second of 16-bit mono silence.
bool WriteWave(const std::string& path) {
    const uint32_t rate = 22050, samples = rate / 2, data = samples * 2;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(data);
    for (uint32_t i = 0; i < samples; ++i) u16(0);
    return std::fclose(f) == 0;
}

// Registered before the engine's own exit work, so it runs after it.
void DeviceClosedAtExit() {
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
        std::fputs("the sound device is still open at exit\n", stderr);
        std::_Exit(4);
    }
}

int PlaySoundAndLeave(const char* folder) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string wave = std::string(folder) + "/loop.wav";
    if (!WriteWave(wave)) return 5;
    std::atexit(DeviceClosedAtExit);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (audio->isSilent()) return 6;  // no device to leave open
    if (audio->playEffect(wave, true) == 0) return 7;
    std::puts("playing");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "sound") == 0) return PlaySoundAndLeave(argv[2]);
    const std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
    // Through the game's connector, whose singleton owns the transfer client; the POSTs to one page go one
    // after another, so completions keep coming while the program exits.
    g_Http->SetWebInfo(url.c_str());
    for (int i = 0; i < 400; ++i) {
        auto* request = new engine::HttpRequest();
        request->setUrl(url);
        request->setRequestType(engine::HttpRequest::Type::POST);
        request->setRequestData("x", 1);
        request->setResponseCallback(g_Http, httpresponse_selector(NHttpConnector::RecvPhoto));
        engine::HttpClient::getInstance()->send(request);
        request->release();
    }
    std::puts("sent");
    return 0;
}
