// Cost of changing label text, as the HUD and the loading screen do every frame: a TTF
// label redrawn with new text (rasterising a CJK line), and a bitmap-font score label
// laid out again and drawn.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"
#include "engine/platform/Image.h"
#include "engine/render/DrawList.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"

namespace {

using namespace engine;

void BM_TtfLabelNewText(benchmark::State& state) {
    RefPtr<LabelTTF> label = LabelTTF::create("资源加载中 0%", "Thonburi", 30);
    int percent = 0;
    for (auto _ : state) {
        label->setString("资源加载中 " + std::to_string(percent++ % 100) + "%");
        benchmark::DoNotOptimize(label->getTexture());
    }
    AutoreleasePool::shared().drain();
}
BENCHMARK(BM_TtfLabelNewText);

// A ten-digit font on one 160 × 16 page.
std::string writeDigitFont() {
    std::string dir = (std::filesystem::temp_directory_path() / "zx-bench-fnt-XXXXXX").string();
    if (!mkdtemp(dir.data())) return "";
    Image page;
    page.width = 160;
    page.height = 16;
    page.pixels.assign(160 * 16 * 4, 255);
    page.savePng(dir + "/digits.png");
    std::ofstream fnt(dir + "/digits.fnt");
    fnt << "common lineHeight=16 base=13 scaleW=160 scaleH=16\npage id=0 file=\"digits.png\"\n";
    for (int d = 0; d < 10; ++d) {
        fnt << "char id=" << 48 + d << " x=" << d * 16
            << " y=0 width=14 height=16 xoffset=1 yoffset=0 xadvance=15\n";
    }
    return dir + "/digits.fnt";
}

void BM_BitmapScoreLabelNewText(benchmark::State& state) {
    const std::string fnt = writeDigitFont();
    RefPtr<LabelBMFont> label = LabelBMFont::create("0", fnt);
    DrawList list;
    int score = 1234567;
    for (auto _ : state) {
        label->setString(std::to_string(score++));
        list.clear();
        label->visit(list, AffineTransform::identity(), 255, colors::white);
        benchmark::DoNotOptimize(list.quadCount());
    }
    AutoreleasePool::shared().drain();
    std::filesystem::remove_all(std::filesystem::path(fnt).parent_path());
}
BENCHMARK(BM_BitmapScoreLabelNewText);

}  // namespace

BENCHMARK_MAIN();
