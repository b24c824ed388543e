// A screen of 300 widgets (a scrolling shop list of 50 rows, each a button background, an
// icon, a coin, a name, a price and a button): layout after a change, draw-list building,
// and the draw commands it takes per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Builds the scene in its constructor and clears the world in its destructor, so only one may
// exist at a time. The sprites point into the textures owned here, and the images are given the
// addresses of these sprite members, so the struct has to stay in place for as long as the scene
// lives.
struct Screen300 {
    std::unique_ptr<Texture2D> atlas, icons;
    Sprite frame, coin, icon;
    RectTransform* content = nullptr;
    std::vector<Text*> prices;
    int widgets = 0;

    Screen300() {
        AppOptions o;
        o.headless = true;
        App::Boot(o);
        Screen::SetResolution(540, 960);
        atlas = std::make_unique<Texture2D>(256, 256);
        icons = std::make_unique<Texture2D>(256, 256);
        // The frame and coin share one texture while the icon uses another, so every row mixes two
        // textures in the draw list.
        frame = {"frame", atlas.get(), {0, 0, 64, 64}, {0.5f, 0.5f}, {16, 16, 16, 16}, 100};
        coin = {"coin", atlas.get(), {64, 0, 32, 32}, {0.5f, 0.5f}, {0, 0, 0, 0}, 100};
        icon = {"icon", icons.get(), {0, 0, 128, 128}, {0.5f, 0.5f}, {0, 0, 0, 0}, 100};
        GameObject* ui = RectTransform::CreateUIObject("UILayer");
        ui->AddComponent<Canvas>();
        ui->AddComponent<CanvasScaler>();
        RectTransform* view = Make(ui->transform(), "Scroll View", {0, 0}, {700, 1200});
        view->gameObject()->AddComponent<Image>()->set_sprite(&frame);
        view->gameObject()->AddComponent<Mask>();
        auto* sr = view->gameObject()->AddComponent<ScrollRect>();
        content = Make(view, "Content", {0, 0}, {680, 100});
        // With the pivot and both anchors at the top centre, the content hangs from the top edge
        // of the view and grows downwards as rows are added.
        content->set_pivot({0.5f, 1});
        content->set_anchorMin({0.5f, 1});
        content->set_anchorMax({0.5f, 1});
        sr->set_content(content);
        auto* vl = content->gameObject()->AddComponent<VerticalLayoutGroup>();
        vl->spacing = 10;
        // Rows keep their own height of 120, so the fitter should arrive at 50 * 120 + 49 * 10 =
        // 6490, replacing the initial 100.
        vl->childControlHeight = false;
        vl->childForceExpandHeight = false;
        content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        // Starts at 1 for the scroll view. Each row then adds its background, two images, level
        // text, button and price, which makes 1 + 50 * 6 = 301; the content object draws nothing
        // and is left out.
        widgets = 1;
        for (int i = 0; i < 50; ++i) {
            RectTransform* row = Make(content, "item", {0, 0}, {680, 120});
            auto* bg = row->gameObject()->AddComponent<Image>();
            bg->set_sprite(&frame);
            bg->set_type(Image::Type::Sliced);
            Make(row, "car", {-250, 0}, {100, 100})->gameObject()->AddComponent<Image>()->set_sprite(&icon);
            Make(row, "Image", {120, 0}, {40, 40})->gameObject()->AddComponent<Image>()->set_sprite(&coin);
            Label(row, "Text_lv", {-80, 20}, "Lv." + std::to_string(i + 1));
            RectTransform* btn = Make(row, "btn_buy", {230, 0}, {160, 70});
            btn->gameObject()->AddComponent<Image>()->set_sprite(&frame);
            btn->gameObject()->AddComponent<Button>();
            // Kept so that BM_BuildAfterTextChange can rewrite single prices without searching the
            // scene.
            prices.push_back(Label(btn, "Text", {0, 0}, std::to_string(1000 * (i + 1))));
            widgets += 6;
        }
        // Settles the first layout during setup, which keeps it out of the timed loops.
        Canvas::ForceUpdateCanvases();
    }
    // The body runs before the members are destroyed, so the scene is gone before the sprites and
    // textures it points to are released.
    ~Screen300() { App::ResetWorld(); }

    // Leaves the anchors and pivot as CreateUIObject made them; a caller that needs others, as the
    // content does, sets them afterwards.
    static RectTransform* Make(Transform* parent, const char* name, Vector2 pos, Vector2 size) {
        RectTransform* rt = RectTransform::Of(RectTransform::CreateUIObject(name, parent));
        rt->set_sizeDelta(size);
        rt->set_anchoredPosition(pos);
        return rt;
    }
    static Text* Label(Transform* parent, const char* name, Vector2 pos, const std::string& s) {
        Text* t = Make(parent, name, pos, {150, 40})->gameObject()->AddComponent<Text>();
        t->set_fontSize(28);
        t->set_alignment(TextAnchor::MiddleCenter);
        t->set_text(s);
        return t;
    }
};

void BM_LayoutAfterChange(benchmark::State& state) {
    Screen300 s;
    std::vector<UIDrawList> lists;
    // An untimed first build takes the one-off work out of the loop.
    CanvasRegistry::BuildDrawLists(lists);
    // The first pass has i = 0 and sets 660 against the initial 680, and the widths alternate from
    // there, so each pass really changes the layout.
    int i = 0;
    for (auto _ : state) {
        // The list's width changes: every row restretches and the fitter resizes the content.
        s.content->set_sizeDelta({(i++ & 1) ? 680.0f : 660.0f, s.content->sizeDelta().y});
        CanvasRegistry::UpdateLayout();
    }
    state.counters["widgets"] = s.widgets;
}
BENCHMARK(BM_LayoutAfterChange);

void BM_BuildDrawCommands(benchmark::State& state) {
    Screen300 s;
    std::vector<UIDrawList> lists;
    CanvasRegistry::BuildDrawLists(lists);
    for (auto _ : state) {
        // Nothing in the scene changes between passes and the same vector is reused, so this is
        // the cost of building from a settled screen.
        CanvasRegistry::BuildDrawLists(lists);
        benchmark::DoNotOptimize(lists.data());
    }
    state.counters["widgets"] = s.widgets;
    // Taken from the last build and from the first list only; the scene creates a single canvas.
    state.counters["commands"] = double(lists.empty() ? 0 : lists[0].commands.size());
    state.counters["vertices"] = double(lists.empty() ? 0 : lists[0].vertices.size());
}
BENCHMARK(BM_BuildDrawCommands);

void BM_BuildAfterTextChange(benchmark::State& state) {
    Screen300 s;
    std::vector<UIDrawList> lists;
    CanvasRegistry::BuildDrawLists(lists);
    int i = 0;
    for (auto _ : state) {
        // Walks the 50 prices in turn. At i = 50 it is back at the first label and replaces "0"
        // with "50", so a label never receives the text it already shows.
        s.prices[size_t(i % 50)]->set_text(std::to_string(i));
        ++i;
        CanvasRegistry::BuildDrawLists(lists);
        benchmark::DoNotOptimize(lists.data());
    }
    state.counters["commands"] = double(lists.empty() ? 0 : lists[0].commands.size());
}
BENCHMARK(BM_BuildAfterTextChange);

}  // namespace

BENCHMARK_MAIN();
