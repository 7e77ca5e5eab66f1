#include "assets/SpriteAtlas.h"

#include <algorithm>
#include <numeric>

#include "assets/Paint.h"

namespace assets {

SpriteAtlas::SpriteAtlas(std::string name, std::vector<SpriteSpec> specs, int width, int padding)
    : specs_(std::move(specs)), places_(specs_.size()) {
    std::vector<std::size_t> order(specs_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return specs_[a].height > specs_[b].height; });
    // Skyline packing: each sprite goes where its top is highest, leftmost on a tie. Shelves left
    // the space beside short sprites on a tall shelf empty, more than half of the image.
    std::vector<int> sky(static_cast<std::size_t>(width), padding);  // first free row of each column
    int bottom = padding;
    for (std::size_t i : order) {
        const SpriteSpec& s = specs_[i];
        const int span = std::min(width - padding, s.width + padding);  // the sprite and the gap on its right
        int bestX = padding, bestY = -1;
        for (int x = padding; x + span <= width; ++x) {
            if (x > padding && sky[static_cast<std::size_t>(x)] == sky[static_cast<std::size_t>(x - 1)]) continue;
            const int y = *std::max_element(sky.begin() + x, sky.begin() + x + span);
            if (bestY < 0 || y < bestY) {
                bestX = x;
                bestY = y;
            }
        }
        if (bestY < 0) bestY = bottom;  // an atlas narrower than its padding: below everything
        places_[i] = glm::ivec2(bestX, bestY);
        const int top = bestY + s.height + padding;
        std::fill(sky.begin() + bestX, sky.begin() + std::min(width, bestX + span), top);
        bottom = std::max(bottom, top);
    }
    const int height = (bottom + 3) / 4 * 4;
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
