#include "assets/SpriteAtlas.h"

#include <algorithm>
#include <numeric>

#include "assets/Paint.h"

namespace assets {

SpriteAtlas::SpriteAtlas(std::string name, std::vector<SpriteSpec> specs, int width, int padding)
    : specs_(std::move(specs)), places_(specs_.size()) {
    std::vector<std::size_t> order(specs_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return specs_[a].height > specs_[b].height; });
    int x = padding, y = padding, shelf = 0;
    for (std::size_t i : order) {
        const SpriteSpec& s = specs_[i];
        if (x + s.width + padding > width) {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        places_[i] = glm::ivec2(x, y);
        x += s.width + padding;
        shelf = std::max(shelf, s.height);
    }
    const int height = (y + shelf + padding + 3) / 4 * 4;
    auto image = std::make_shared<eng::Image>(width, height, eng::Image::SizeOnly{});
    image->name = name;
    texture_ = eng::makeTexture(image, name);
    for (std::size_t i = 0; i < specs_.size(); ++i) {
        auto sp = std::make_shared<eng::Sprite>();
        sp->texture = texture_;
        sp->rect = glm::vec4(places_[i].x, places_[i].y, specs_[i].width, specs_[i].height);
        sp->border = specs_[i].border;
        sp->pixelsPerUnit = specs_[i].pixelsPerUnit;
        sp->name = specs_[i].name;
        sprites_.push_back(sp);
    }
}

void SpriteAtlas::paint(std::size_t i) {
    const SpriteSpec& s = specs_[i];
    if (s.prepare) s.prepare();
    paint::fillPremultiplied(*texture_->image, places_[i].x, places_[i].y, s.width, s.height, s.bleed, s.paint);
}

}  // namespace assets
