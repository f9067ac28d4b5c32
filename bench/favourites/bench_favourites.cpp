// Listing the favourites of a list that holds many of them (what the
// favourites window does when it opens or a list is chosen).
//   build/bench/favourites/bench_favourites
#include "favourites/favourites_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kFavourites = 20000;

void listFavourites(benchmark::State &state)
{
    QTemporaryDir dir;
    setenv("TUNELOOM_APP_DIR", QFile::encodeName(dir.path()).constData(), 1);
    QByteArray text = "[Web TV]\r\n";
    for (int i = 0; i < kFavourites; ++i)
        text += "Channel number " + QByteArray::number(i) + "=/opt/tuneloom/TV.chn\r\n";
    QFile file(dir.filePath(QStringLiteral("Favourites.fav")));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        state.SkipWithError("cannot write the favourites");
        return;
    }
    file.close();
    for (auto _ : state) {
        const std::optional<QStringList> names = FavouritesFile::names(QStringLiteral("Web TV"));
        if (!names || names->size() != kFavourites)
            state.SkipWithError("wrong list");
        benchmark::DoNotOptimize(names);
    }
    unsetenv("TUNELOOM_APP_DIR");
}
BENCHMARK(listFavourites)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
