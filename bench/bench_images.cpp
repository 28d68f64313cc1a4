// Decoding downloaded pictures straight to the thumbnail a card shows.
#include "benchrun.h"
#include "imageloader.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace
{

// A photo-like picture (gradient and noise), so the encoder cannot shrink it to nothing.
QByteArray photo(QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(40, 60, 120));
    gradient.setColorAt(1, QColor(200, 120, 60));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    // The fixed seed gives the same noise, and so the same input, on each run.
    QRandomGenerator random(7);
    // Noise goes on every second row. bounded(0x1f) yields 0 to 30, and the multiplication copies
    // that value into red, green and blue: 5 becomes 0x050505. XOR carries nothing from one
    // channel into the next and leaves the top byte alone.
    for (int y = 0; y < size.height(); y += 2) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] ^= random.bounded(0x1f) * 0x010101;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 85);
    return bytes;
}

void jpegBackdropToCard(benchmark::State &state)
{
    // Encoded before the loop, so the timing covers only downsample(); the same holds for the two
    // benchmarks below.
    const QByteArray data = photo({ 4000, 3000 }, "JPG");
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageLoader::downsample(data, 300));
    BenchRun::input(state, data.size(), 1);
}

void jpegPosterToCard(benchmark::State &state)
{
    const QByteArray data = photo({ 600, 900 }, "JPG");
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageLoader::downsample(data, 348));
    BenchRun::input(state, data.size(), 1);
}

void pngLogoToRow(benchmark::State &state)
{
    const QByteArray data = photo({ 512, 512 }, "PNG");
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageLoader::downsample(data, 160));
    BenchRun::input(state, data.size(), 1);
}

} // namespace

BENCHMARK(jpegBackdropToCard)->Unit(benchmark::kMillisecond);
BENCHMARK(jpegPosterToCard)->Unit(benchmark::kMillisecond);
BENCHMARK(pngLogoToRow)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Must be set before QGuiApplication is constructed, which picks its platform plugin then;
    // with offscreen the benchmark runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return BenchRun::run(argc, argv);
}
