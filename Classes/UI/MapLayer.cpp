#include "Classes/UI/MapLayer.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

MapLayer* MapLayer::create(engine::Size size) {
    return engine::finishCreate(new (std::nothrow) MapLayer(), [&](MapLayer* layer) {
        // White at full opacity: the layer's displayed colour and opacity reach the battle objects on it, so
        // nothing tints or fades them; the fill itself is never drawn.
        if (!layer->init({255, 255, 255, 255}, size))
            return false;
        layer->setAnchorPoint({0.0f, 0.0f});
        layer->setPosition(0.0f, 0.0f);
        return true;
    });
}

int MapLayer::tileBackground(const std::string& picture) {
    engine::Sprite* probe = picture.empty() ? nullptr : engine::Sprite::create(picture);
    const float tileWidth = probe ? probe->boundingBox().size.width : 0.0f;
    if (tileWidth <= 0.0f) {
        ENGINE_LOG_WARN("battle", "MapLayer: background '%s' cannot be shown; the map stays bare",
                        picture.c_str());
        return 0;
    }
    const int count = static_cast<int>(contentSize().width / tileWidth) + 1;
    for (int k = 0; k < count; ++k) {
        engine::Sprite* tile = k == 0 ? probe : engine::Sprite::create(picture);
        if (!tile)
            continue;
        tile->setAnchorPoint({0.0f, 0.0f});
        tile->setPosition(static_cast<float>(k) * tileWidth, 0.0f);
        tile->setFlippedX(k % 2 == 1);
        addChild(tile, kBackgroundZOrder);
    }
    return count;
}

void MapLayer::draw(engine::Renderer& /*renderer*/, const engine::Transform2D& /*world*/) {}
