// Download-to-file of a 300 MB body from a loopback server, against curl on
// the same server in the same run. The server runs in its own thread.
//   build/bench/download/bench_download
// Prints the time ratio (goal: ours no slower than curl) and the peak memory
// growth of this process during our download (goal: under 32 MB).
// Our download ends with a data sync of the file before it replaces the
// target (curl does none); TMPDIR=/dev/shm takes the disk out of both.
#include "net/download_to_file.h"
#include "support/loopback_http_server.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

constexpr qint64 kBodySize = 300LL * 1024 * 1024;

LoopbackHttpServerThread *server = nullptr;
QTemporaryDir *scratch = nullptr;

std::vector<double> oursSeconds;
std::vector<double> curlSeconds;
double worstGrowthMb = 0;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
qint64 statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Starts a new peak (VmHWM) from the current resident size.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void BM_DownloadToFile(benchmark::State &state)
{
    const QString target = scratch->filePath(QStringLiteral("ours.bin"));
    for (auto _ : state) {
        QFile::remove(target);
        const qint64 rssBefore = statusKb("VmRSS");
        resetPeak();
        DownloadToFile download;
        download.setStatusText(QStringLiteral("Download: "), QStringLiteral(" Complete"));
        QEventLoop loop;
        bool ok = false;
        QObject::connect(&download, &DownloadToFile::finished, &loop, [&](bool good) {
            ok = good;
            loop.quit();
        });
        const auto start = std::chrono::steady_clock::now();
        download.start(server->url(QStringLiteral("/big")).toString(), target);
        loop.exec();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double growthMb = double(statusKb("VmHWM") - rssBefore) / 1024.0;
        state.SetIterationTime(seconds);
        if (!ok || QFileInfo(target).size() != kBodySize) {
            state.SkipWithError("download failed");
            return;
        }
        oursSeconds.push_back(seconds);
        worstGrowthMb = std::max(worstGrowthMb, growthMb);
        state.counters["peak_growth_MB"] = growthMb;
    }
    state.SetBytesProcessed(state.iterations() * kBodySize);
}

void BM_Curl(benchmark::State &state)
{
    const QString target = scratch->filePath(QStringLiteral("curl.bin"));
    for (auto _ : state) {
        QFile::remove(target);
        QProcess curl;
        const auto start = std::chrono::steady_clock::now();
        curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), target,
                                            server->url(QStringLiteral("/big")).toString()});
        const bool finished = curl.waitForFinished(600000);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (!finished || curl.exitCode() != 0 || QFileInfo(target).size() != kBodySize) {
            state.SkipWithError("curl failed");
            return;
        }
        curlSeconds.push_back(seconds);
    }
    state.SetBytesProcessed(state.iterations() * kBodySize);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    scratch = &dir;
    LoopbackHttpServerThread thread([](LoopbackHttpServer &s) {
        s.addRoute(QStringLiteral("/big"), LoopbackRoute::generated(kBodySize));
    });
    server = &thread;
    // Alternate the two, so drift in the machine's load and in the disk's
    // write-back hits both alike; compare medians.
    for (int round = 0; round < 7; ++round) {
        benchmark::RegisterBenchmark("curl", BM_Curl)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("DownloadToFile", BM_DownloadToFile)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!oursSeconds.empty() && !curlSeconds.empty()) {
        const double ours = median(oursSeconds);
        const double curl = median(curlSeconds);
        std::printf(
            "\nmedian of %zu: ours %.3f s, curl %.3f s, ratio ours/curl %.2f (goal <= 1.00)\n",
            oursSeconds.size(), ours, curl, ours / curl);
        std::printf("peak memory growth during our downloads: %.1f MB at most (goal < 32 MB)\n",
                    worstGrowthMb);
    }
    server = nullptr;
    return 0;
}
