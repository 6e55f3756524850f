// Writes the game's configuration file as after a first run in which a language was chosen, so that a
// scripted start goes past the language window. The file goes where the game keeps it (QB_DATA_DIR).
//   seed_game_config [--language N]   N: 0 English, 1 Japanese, 2 simplified, 3 traditional Chinese, 4 Korean
#include <cstdio>
#include <cstdlib>

#include "model/NGameConfig.h"
#include "tools/lib/StandInMain.h"

int main(int argc, char** argv) {
    if (standin::WantsHelp(argc, argv, "usage: seed_game_config [--language N]\n")) return 0;
    const int language = std::atoi(standin::Option(argc, argv, "--language", "0").c_str());
    if (language < eLANGUAGE_TYPE_EN || language > eLANGUAGE_TYPE_KR) {
        std::fprintf(stderr, "seed_game_config: --language wants 0 to 4\n");
        return 2;
    }
    g_pNGameConfig->Init();
    g_pNGameConfig->SetLanguage(language, false);
    g_pNGameConfig->SetFirst(false);
    std::printf("seed_game_config: %s\n", NGameConfig::GetConfigPath().c_str());
    return 0;
}
