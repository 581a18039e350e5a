// Writing the save file (temporary file, fsync, backup link, rename, folder fsync) and
// reading it back as the start-up does.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "app/user/LocalUserData.h"
#include "app/user/MGameUser.h"
#include "app/user/UserDataFile.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "harness/Harness.h"

namespace {

struct DataFolder {
    DataFolder() : path(engine::test::MakeTempDir("ls-save-bench-")) {
        engine::Application::SetPersistentDataPath(path);
    }
    ~DataFolder() { engine::test::RemoveDir(path); }
    std::string path;
};

game::MLocalUserData TypicalUser() {
    game::MLocalUserData d;
    d.InitTestData();
    d.coin = 12345.5f;
    d.level = 37;
    d.loginDays = 21;
    d.skins = std::vector<int>{2, 3, 5};
    d.curRoleId = 3;
    return d;
}

void BM_WriteSaveFile(benchmark::State& state) {
    DataFolder folder;
    auto data = TypicalUser();
    for (auto _ : state) {
        data.coin += 1;
        if (!game::UserDataFile::Write(data)) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WriteSaveFile)->Unit(benchmark::kMicrosecond);

void BM_ReadSaveFile(benchmark::State& state) {
    DataFolder folder;
    game::UserDataFile::Write(TypicalUser());
    for (auto _ : state) {
        auto data = game::UserDataFile::LoadOrCreate();
        benchmark::DoNotOptimize(data.coin);
    }
}
BENCHMARK(BM_ReadSaveFile)->Unit(benchmark::kMicrosecond);

// The part of a write that is ours rather than the disk's.
void BM_SerialiseSaveFile(benchmark::State& state) {
    auto data = TypicalUser();
    for (auto _ : state) {
        std::string text = game::ToJson(data);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_SerialiseSaveFile)->Unit(benchmark::kMicrosecond);

}  // namespace
