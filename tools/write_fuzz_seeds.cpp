// Writes the seeds of the fuzz targets that the stand-in game server's answers and state make: one answer
// of every request it knows (as the wire carries it) after a guest log-in, and its fresh and played state.
//   write_fuzz_seeds DATA_TABLES_FOLDER FUZZ_CORPUS_FOLDER
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "net/NHttpConnector.h"
#include "net/NPacketCodec.h"
#include "tools/lib/StandInGameServer.h"

namespace {

bool Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s COMPILED_TABLES_FOLDER FUZZ_CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path corpus = argv[2];
    std::filesystem::create_directories(corpus / "answer_path");
    std::filesystem::create_directories(corpus / "standin_state");
    const std::string statePath =
        (std::filesystem::temp_directory_path() / ("qb_seed_state_" + std::to_string(::getpid()) + ".json"))
            .string();
    testsupport::StandInTables tables;
    if (!tables.Load(argv[1])) {
        std::fprintf(stderr, "write_fuzz_seeds: cannot read the tables in %s\n", argv[1]);
        return 1;
    }
    testsupport::StandInWorld world(tables, statePath);
    world.SetNow(1700000000);
    world.SeedRandom(1);
    if (!world.Open()) return 1;
    Write(corpus / "standin_state" / "fresh", Read(statePath));

    // A guest logs in and picks a starter, so that the answers carry an account.
    NJson::Value request(NJson::objectValue);
    NJson::Value guest;
    NJsonParse(testsupport::StandInAnswer(world, eHttp_CreateGuestAccount, request), guest);
    request["Account"] = guest["gid"];
    testsupport::StandInAnswer(world, eHttp_LoginGameAccount, request);
    NJson::Value pick(NJson::objectValue);
    pick["nID"] = "1";
    testsupport::StandInAnswer(world, eHttp_CharSelect, pick);
    for (const auto& [number, handler] : testsupport::StandInHandlers()) {
        const std::string result =
            testsupport::StandInAnswer(world, number, NJson::Value(NJson::objectValue));
        const std::vector<char> wire = NPacketCodec::WrapAnswer(number + 1, result);
        Write(corpus / "answer_path" / ("standin_" + std::to_string(number + 1)),
              std::string(wire.begin(), wire.end()));
    }
    Write(corpus / "standin_state" / "played", Read(statePath));
    std::error_code ec;
    std::filesystem::remove(statePath, ec);
    std::filesystem::remove(statePath + ".lock", ec);
    return 0;
}
