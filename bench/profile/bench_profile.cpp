// Profile file reads on a big channel list and on a games list.
//   build/bench/profile/bench_profile
#include "profile/cds_cini.h"
#include "profile/profile_cache.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// With these counts the channel list holds 200 sections of 1,000 channels, each channel giving
// three keys, so a section read returns 3,000 keys.
constexpr int sectionCount = 200;
constexpr int channelsPerSection = 1000;
constexpr int gameCount = 5000;

// Owns the temporary folder and the paths of the two test files; the folder and files go when
// main's instance ends, after every benchmark has run.
struct Files {
    QTemporaryDir dir;
    QString channels;
    QString games;
};

// Set by main before any benchmark runs; every benchmark reads its file paths through it.
Files *files = nullptr;

// Builds the same name for writing and for lookups, e.g. section 150 is "Country 150".
QString sectionName(int s)
{
    return QStringLiteral("Country %1").arg(s);
}

// Succeeds only when the file opens and every byte is written; a short write counts as failure.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A .chn list: [VersionInfo], then per section channels of three lines.
QByteArray channelList()
{
    QByteArray out = "[VersionInfo]\r\nVERSION=2.0.1\r\nRATING=5\r\n";
    // Most channels use three-digit numbers and take 56 bytes (14 for SIT, 21 each for URL and
    // WEB), so 200,000 channels come to about 11 MB; 12 MB avoids regrowing while appending.
    out.reserve(12 * 1024 * 1024);
    for (int s = 0; s < sectionCount; ++s) {
        out += "[" + sectionName(s).toUtf8() + "]\r\n";
        for (int c = 1; c <= channelsPerSection; ++c) {
            const QByteArray n = QByteArray::number(c);
            out += "SIT" + n + "=Ch" + n + "\r\nURL" + n + "=http://s/" + n + "\r\nWEB" + n +
                   "=http://w/" + n + "\r\n";
        }
    }
    return out;
}

QByteArray gamesList()
{
    QByteArray out = "[Games]\r\n";
    for (int g = 0; g < gameCount; ++g) {
        const QByteArray n = QByteArray::number(g);
        // For g = 7 this writes "Game7=Game number 7|Puzzle|game7.swf" with CRLF, all under the
        // single [Games] section.
        out += "Game" + n + "=Game number " + n + "|Puzzle|game" + n + ".swf\r\n";
    }
    return out;
}

// Each benchmark gets its own reader of the channel list; the shared cache is what Cold benchmarks
// clear.
CDS_CIni channelsIni()
{
    CDS_CIni ini;
    ini.setFilename(files->channels);
    return ini;
}

void BM_ReadValueCold(benchmark::State &state)
{
    CDS_CIni ini = channelsIni();
    QString value;
    for (auto _ : state) {
        // Clearing the shared cache each round makes every read parse the file again, which is
        // what the Cold figure measures.
        ProfileCache::shared().clear();
        value.clear();
        if (!ini.ReadValue(sectionName(150), "URL500", value))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ReadValueCold)->Unit(benchmark::kMillisecond);

void BM_ReadValueRepeated(benchmark::State &state)
{
    CDS_CIni ini = channelsIni();
    // Keys spread over every section; each section's key table built once first.
    std::vector<std::pair<QString, QString>> lookups;
    for (int s = 0; s < sectionCount; ++s)
        lookups.emplace_back(sectionName(s), QStringLiteral("WEB%1").arg(1 + (s * 37) % 1000));
    QString value;
    for (const auto &[section, key] : lookups)
        ini.ReadValue(section, key, value);
    size_t i = 0;
    for (auto _ : state) {
        // Cycles through all 200 lookups in order, so repeated reads spread over every section
        // rather than hitting one.
        const auto &[section, key] = lookups[i++ % lookups.size()];
        if (!ini.ReadValue(section, key, value))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ReadValueRepeated)->Unit(benchmark::kMicrosecond);

void BM_ReadSectionCold(benchmark::State &state)
{
    CDS_CIni ini = channelsIni();
    QStringList keys, values;
    for (auto _ : state) {
        ProfileCache::shared().clear();
        // 3,000 keys means all 1,000 channels with their three keys each were returned.
        if (!ini.ReadSection(sectionName(99), keys, values) || keys.size() != 3000)
            state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_ReadSectionCold)->Unit(benchmark::kMillisecond);

void BM_ReadSectionRepeated(benchmark::State &state)
{
    CDS_CIni ini = channelsIni();
    QStringList keys, values;
    int s = 0;
    for (auto _ : state) {
        // Without a cache clear this walks the sections in turn, measuring reads served from the
        // cache.
        if (!ini.ReadSection(sectionName(s++ % sectionCount), keys, values) || keys.size() != 3000)
            state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_ReadSectionRepeated)->Unit(benchmark::kMicrosecond);

void BM_EnumSectionNamesCold(benchmark::State &state)
{
    CDS_CIni ini = channelsIni();
    QStringList names;
    for (auto _ : state) {
        ProfileCache::shared().clear();
        // 201 names: the 200 channel sections plus [VersionInfo].
        if (!ini.Enum_SectionNames(names) || names.size() != sectionCount + 1)
            state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_EnumSectionNamesCold)->Unit(benchmark::kMillisecond);

void BM_EnumSectionNamesRepeated(benchmark::State &state)
{
    CDS_CIni ini = channelsIni();
    QStringList names;
    for (auto _ : state) {
        if (!ini.Enum_SectionNames(names) || names.size() != sectionCount + 1)
            state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_EnumSectionNamesRepeated)->Unit(benchmark::kMicrosecond);

// The games window reads each game's line by key: 5,000 reads of one file.
void BM_GamesList5000Reads(benchmark::State &state)
{
    CDS_CIni ini;
    ini.setFilename(files->games);
    std::vector<QString> keys;
    for (int g = 0; g < gameCount; ++g)
        keys.push_back(QStringLiteral("Game%1").arg(g));
    QString value;
    for (auto _ : state) {
        for (const QString &key : keys) {
            // One timed iteration is all 5,000 lookups, so the figure is for the whole list, not
            // one read.
            if (!ini.ReadValue(QStringLiteral("Games"), key, value))
                state.SkipWithError("read failed");
        }
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_GamesList5000Reads)->Unit(benchmark::kMillisecond);

// A write replaces the whole file (temporary file, sync, rename). Last, as a
// freshly written file is re-checked by content for a moment.
void BM_WriteValue(benchmark::State &state)
{
    CDS_CIni ini = channelsIni();
    int n = 0;
    for (auto _ : state) {
        // The value changes each round so every write has new content to replace.
        if (!ini.WriteValue(sectionName(10), "SIT1", QStringLiteral("Renamed %1").arg(n++)))
            state.SkipWithError("write failed");
    }
}
// Only 10 iterations, as each one rewrites the whole 11 MB file.
BENCHMARK(BM_WriteValue)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    Files f;
    files = &f;
    f.channels = f.dir.filePath("Big.chn");
    f.games = f.dir.filePath("Gme.dll");
    const QByteArray list = channelList();
    // Paths are joined before validity is known; the check fails the run if the folder could not
    // be made.
    if (!f.dir.isValid() || !writeBytes(f.channels, list) || !writeBytes(f.games, gamesList())) {
        std::fprintf(stderr, "cannot write the test files\n");
        return 1;
    }
    std::printf("channel list: %.1f MB, %d sections x %d channels\n", list.size() / 1048576.0,
                sectionCount, channelsPerSection);
    // The cache checks a file changed moments ago by content until its
    // timestamps can be trusted; measure the steady state after that.
    std::this_thread::sleep_for(std::chrono::nanoseconds(ProfileCache::racyWindowNs) +
                                std::chrono::milliseconds(100));

    // Benchmark arguments are parsed only after the files are ready; leftover unknown arguments
    // end the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
